#pragma once
// The wheel hook of the screens: while a grid of a screen has the focus, the mouse wheel
// anywhere over that screen scrolls the grid one line per notch (over the grid itself it
// always does). One hook exists at a time: a second hook while one is in place is ignored, so
// a screen's grid gets the wheel only once the previous hook was released. A hook whose
// screen or grid is gone counts as released.

class QAbstractScrollArea;
class QWidget;

void gsbWheelHook(QWidget *form, QAbstractScrollArea *grid);
// Releases the hook; without one it does nothing.
void gsbWheelUnhook();
