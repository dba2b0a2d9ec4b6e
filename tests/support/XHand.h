#pragma once
// The clerk's hand on a real desktop: pointer, buttons, keys and the wheel as input devices give
// them, sent through the X server (XTest) at screen coordinates, so that the window manager's
// focus and stacking and the platform's double-click timing are the real ones. Each call returns
// once the program has received and handled what it sent: once the server has taken the input
// in, the hand marks a property of the root window, and the server tells the program of that
// change after the input itself. A press that opens a modal window returns, as QTest's does, once that window closes.
// Only on the X platform (XHand::available()); tests/support/testMain.cpp chooses it when
// QVR_TEST_DISPLAY=x11.

#include <QPoint>
#include <QString>
#include <Qt>

class QWidget;

namespace XHand {

bool available();

void move(QPoint global);
void press(QPoint global, Qt::MouseButton button = Qt::LeftButton);
void release(QPoint global, Qt::MouseButton button = Qt::LeftButton);
void click(QPoint global, Qt::MouseButton button = Qt::LeftButton, Qt::KeyboardModifiers modifiers = {});
// Both presses at the same point, the second well within the platform's double-click interval:
// the server takes all four events at once, as it does from a quick hand while the program is
// busy with the first click.
void doubleClick(QPoint global);
// Wheel notches at the point: positive turns away from the clerk (up), negative towards.
void wheel(QPoint global, int notches);

// At a point of a control (its middle by default), in its own coordinates.
QPoint on(const QWidget *control, QPoint at = QPoint(-1, -1));
void click(const QWidget *control, QPoint at = QPoint(-1, -1), Qt::MouseButton button = Qt::LeftButton);
void doubleClick(const QWidget *control, QPoint at = QPoint(-1, -1));

// A key with modifiers (Shift, Control, Alt): Enter, Esc, Tab, Backtab (Shift+Tab), the arrows,
// Home/End, Page Up/Down, F1-F12, Delete, Backspace, Space, letters and digits.
void key(Qt::Key key, Qt::KeyboardModifiers modifiers = {});
// Text into the focused control: printable ASCII key by key, anything else pasted (Ctrl+V)
// from the clipboard, which then holds it.
void type(const QString &text);

} // namespace XHand
