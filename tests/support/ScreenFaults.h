#pragma once
// What a person would see wrong on a screen: visible controls that stick out of the control
// holding them (so out of the screen) or cover a frame's caption, texts cut short by their
// control, and grids that show an empty strip or a cut column.

#include <QStringList>

class QWidget;

// One line per fault, naming the control; empty for a screen that shows whole.
QStringList screenFaults(QWidget *screen);
