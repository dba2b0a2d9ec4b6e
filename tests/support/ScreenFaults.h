#pragma once
// What a person would see wrong on a screen: visible controls that stick out of the control
// holding them (so out of the screen), texts cut short by their control, cell or tab (a value in
// a list or grid, free text apart), grids that show an empty strip or a cut column; and, apart,
// controls that cover a frame's caption and columns cut at their view's edge.

#include <QList>
#include <QStringList>
#include <utility>

class QWidget;

// One line per fault, naming the control; empty for a screen that shows whole.
QStringList screenFaults(QWidget *screen);
// The texts alone: one line per button, label, tab or cell whose text is cut short.
QStringList cutTextFaults(QWidget *screen);
// One line per control that covers the letters of its frame's caption.
QStringList captionFaults(QWidget *screen);
// The columns the screen's grids, tables and lists show cut at the right edge of their view or
// out of view across, and the visible ones whose header text does not fit; one line each. With
// `scrollAcross`, columns that begin at or past the right edge of a view that scrolls across to
// them are no fault.
QStringList columnFaults(QWidget *screen, bool scrollAcross);
// The controls a person sees on the screen, each by its name (its class when it has none); the
// parts of a compound control are its own, and a window of its own (a dialog it owns) is not the
// screen's.
QList<std::pair<QWidget *, QString>> shownControls(QWidget *screen);
