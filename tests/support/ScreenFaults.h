#pragma once
// What a person would see wrong on a screen: visible controls that stick out of the control
// holding them (so out of the screen), texts cut short by their control or cell (a value in a
// list or grid, free text apart), grids that show an empty strip or a cut column; and, apart,
// controls that cover a frame's caption.

#include <QStringList>

class QWidget;

// One line per fault, naming the control; empty for a screen that shows whole.
QStringList screenFaults(QWidget *screen);
// One line per control that covers the letters of its frame's caption.
QStringList captionFaults(QWidget *screen);
