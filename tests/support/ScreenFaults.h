#pragma once
// What a person would see wrong on a screen: visible controls that stick out of the control
// holding them (so out of the screen), and texts cut short by their control.

#include <QStringList>

class QWidget;

// One line per fault, naming the control; empty for a screen that shows whole.
QStringList screenFaults(QWidget *screen);
