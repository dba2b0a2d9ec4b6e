#pragma once
// The tests' own connection to the X server the program shows on (its DISPLAY): what the hand
// sends through XTest and what the desktop's judges ask the server. Xlib's names stay inside
// XDisplay.cpp, as its macros clash with Qt's.

#include <QList>
#include <QRect>
#include <QString>
#include <QtGlobal>
#include <optional>

namespace XDisplay {

// Whether the application runs on an X server this connection reaches with XTest.
bool available();

// Input as the server takes it from a device.
void fakeMotion(QPoint global);
void fakeButton(int button, bool down);
void fakeKey(unsigned keycode, bool down);
// The key that gives that keysym, and whether Shift must be held for it; none where the keyboard
// has no such key.
struct Key {
    unsigned code;
    bool shift;
};
std::optional<Key> keyFor(unsigned long keysym);
// Waits until the server has taken in all the input sent (the server queues a device's input and
// takes it in later than the requests that follow it); false when it has not within ten seconds.
bool awaitInputTaken();

// The root window property the hand marks its input with, and marking it: once the server has
// taken in the input, it passes the change on to the program after that input.
quint32 markAtom();
quint32 rootWindow();
void mark(quint32 serial);

// Takes a window off the screen behind the program's back, as a faulty window manager may.
void unmap(quint64 window);

// What the server shows.
bool viewable(quint64 window);
quint64 inputFocus();
// Client windows of the process `pid` (by their _NET_WM_PID) the server shows now.
QList<quint64> viewableWindowsOf(qint64 pid);
QString windowName(quint64 window);
// Where the window's top-left corner is on the screen, as the server has it.
QPoint origin(quint64 window);
// The root window's _NET_WORKAREA (the window manager's, without its docks); none before it set one.
QRect workArea();

} // namespace XDisplay
