#pragma once
// Where the focus goes when a screen of the work area opens, or is enabled again once its load
// is over: to the control the screen names, else its first entry field, else its first list
// or grid, else its default button. It never stays on the main window or nowhere; focus
// already inside the screen, or in a modal dialog in front of it, stays where it is.

#include <QList>

class QWidget;

// The screen's controls that can take the focus, in the order the Tab key visits them (a spin
// box's, a combo box's or a list's parts count as that control).
QList<QWidget *> screenTabStops(QWidget *screen);

// The control that takes the focus when the screen opens.
void setOpeningFocus(QWidget *screen, QWidget *control);

// Has a dialog about to run modally focus its opening control as it shows, whether or not the
// window system activates it.
void focusWhenShown(QWidget *dialog);

// Focuses the screen's opening control when the focus is nowhere, on the screen itself or
// elsewhere in the main window.
void focusOpeningControl(QWidget *screen);
