#pragma once
// The program's main window, registered by the shell once it exists: message boxes are modal
// over it, the progress and communicating dialogs are its children and centre in it. Null
// before the shell registers it (boxes then stand alone).

#include <functional>

class QWidget;

void setMainWindow(QWidget *window);
QWidget *mainWindow();

// The main window's client area, where the child screens stand; null without a main window.
QWidget *mainClientArea();
// The window that frames a screen: its sub-window in the main window, or the screen itself.
QWidget *childWindowFrame(QWidget *screen);

// Places a child dialog in the middle of the main window's client area (nothing without one).
void centreInMainWindow(QWidget *dialog);

// Shows a screen as a child window in the main window's work area (on its own when there is
// no main window, as in a test of one screen), centred, in a frame sized to it that follows it
// (hidden and shown with it, deleted with it, never minimised); the frame has a close box only
// with `closeBox`. The screen is destroyed when it closes, and
// the handler the shell registered then runs (right after, from the event loop), so the main
// menu comes back, unless a screen opened meanwhile in its place is still open.
// With backToMenu false the screen opens in front of another screen, which takes control back
// itself when it closes: the menu does not return then.
void showChildWindow(QWidget *screen, bool backToMenu = true, bool closeBox = false);
// Closes a screen shown so that could not open, from the handler that opened it: the menu comes
// back before that handler returns, not after it.
void closeUnopenedScreen(QWidget *screen);
// Places a screen that outlives its showings (it is hidden, not closed, between them) in the
// main window's work area, centred, as a frame without window buttons that follows it, and
// leaves it hidden: showing, hiding and deleting the screen does the same to its frame.
void placeChildWindow(QWidget *screen);
void setChildWindowClosedHandler(std::function<void()> handler);
