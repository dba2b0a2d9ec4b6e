#pragma once
// The clerk's double click at a point of the screen: two presses at the same point within the
// platform's double-click interval, the second landing on whatever lies at that point once the
// first has done its work (the control itself, a box the first press opened over it, or nothing
// the clerk can reach, where a window of the program's holds the screen modal).

#include <QPoint>
#include <Qt>

// One press of the clerk's mouse: where on the screen, which button, with which keys held, and
// when (the event's timestamp, in ms).
struct ScreenPress {
    QPoint global;
    Qt::MouseButton button = Qt::LeftButton;
    Qt::KeyboardModifiers modifiers = {};
    quint64 timestamp = 0;
};

// The widget the window system hands a press at `global`: the child at that point of the window
// in front there (an open pop-up, the program's modal window, the active window, then the others,
// the last shown first); null where nothing of the program lies there.
class QWidget;
QWidget *widgetAtScreenPoint(const QPoint &global);

// The second press of a double click whose first was `first`: at the same point, within the
// double-click interval, as the window system gives it (the double click, then the release) to
// the widget at that point now. Nothing where a modal window or an open pop-up of the program's
// stands over that point's window and would take the press. True when it reached a widget.
bool pressAgainAt(const ScreenPress &first);

// A double click at `global`: a click at that point, then, once that click has been handled (from
// the event loop, so inside any loop the click started), the second press at the same point.
// Returns once the second press has been given.
void doubleClickAt(const QPoint &global, Qt::MouseButton button = Qt::LeftButton, Qt::KeyboardModifiers modifiers = {});
