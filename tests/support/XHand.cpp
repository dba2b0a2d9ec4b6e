/*
 * Turns gestures into device input through XDisplay and keeps the test in step with the program. A
 * gesture first queues its events, then settle() waits for the server to take them in, marks the
 * root window and runs the event loop until MarkWatch has seen that mark. The overloads for a
 * control work out a screen point and go the same way. An application with its event dispatcher
 * must exist, and available() must hold, before any input is sent.
 */
#include "tests/support/XHand.h"

#include "tests/support/XDisplay.h"

#include <QAbstractEventDispatcher>
#include <QAbstractNativeEventFilter>
#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QHash>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

#include <xcb/xproto.h>

namespace {

// Keysyms of the keys the hand presses (X11/keysymdef.h).
const QHash<int, unsigned long> &keysyms()
{
    // Backtab has the keysym of Tab; key() adds the Shift that tells them apart.
    static const QHash<int, unsigned long> table{
        {Qt::Key_Return, 0xff0d}, {Qt::Key_Enter, 0xff0d}, {Qt::Key_Escape, 0xff1b}, {Qt::Key_Tab, 0xff09},
        {Qt::Key_Backtab, 0xff09}, {Qt::Key_Left, 0xff51}, {Qt::Key_Up, 0xff52}, {Qt::Key_Right, 0xff53},
        {Qt::Key_Down, 0xff54}, {Qt::Key_Home, 0xff50}, {Qt::Key_End, 0xff57}, {Qt::Key_PageUp, 0xff55},
        {Qt::Key_PageDown, 0xff56}, {Qt::Key_Delete, 0xffff}, {Qt::Key_Backspace, 0xff08}, {Qt::Key_Space, 0x20},
        {Qt::Key_Shift, 0xffe1}, {Qt::Key_Control, 0xffe3}, {Qt::Key_Alt, 0xffe9},
    };
    return table;
}

unsigned long keysymOf(Qt::Key key)
{
    // The function keys' keysyms are consecutive: F5 gives 0xffbe + 4 = 0xffc2.
    if (key >= Qt::Key_F1 && key <= Qt::Key_F12)
        return 0xffbe + (key - Qt::Key_F1);
    // Letters map to the lower-case keysym, so that Shift is pressed only when the caller asks for
    // it: Key_C gives 'c'.
    if (key >= Qt::Key_A && key <= Qt::Key_Z)
        return 'a' + (key - Qt::Key_A);
    if (key >= Qt::Key_0 && key <= Qt::Key_9)
        return key;
    // A key missing from the table gives 0.
    return keysyms().value(key);
}

// Sees the hand's marks among the events the server sends the program.
class MarkWatch : public QAbstractNativeEventFilter {
public:
    // Atoms and window numbers belong to the server, not to a connection, so those fetched over
    // the tests' connection also match in events that reach Qt's.
    MarkWatch() : m_atom(XDisplay::markAtom()), m_root(XDisplay::rootWindow())
    {
        QAbstractEventDispatcher::instance()->installNativeEventFilter(this);
    }
    quint32 seen() const { return m_seen; }

    bool nativeEventFilter(const QByteArray &type, void *message, qintptr *) override
    {
        const auto *event = static_cast<const xcb_generic_event_t *>(message);
        // The top bit of the response type only tells that a client sent the event, so it is
        // masked off before comparing.
        if (type == "xcb_generic_event_t" && (event->response_type & 0x7f) == XCB_PROPERTY_NOTIFY) {
            const auto *change = static_cast<const xcb_property_notify_event_t *>(message);
            if (change->window == m_root && change->atom == m_atom)
                ++m_seen;   // the marks come in the order they were made
        }
        // Returning false leaves the event to Qt as well.
        return false;
    }
    quint32 next() { return ++m_sent; }

private:
    quint32 m_atom;
    quint32 m_root;
    quint32 m_sent = 0;
    quint32 m_seen = 0;
};

// Waits until the program has had all the input sent so far, then lets it handle what that
// input posted.
void settle()
{
    // One watch serves the whole process, as its two counts must run on together: a mark's serial
    // is its place in the order.
    static MarkWatch watch;
    // Example: a press gets serial 5 and opens a modal window, in which another gesture gets 6. By
    // the time the outer wait resumes, 6 marks have been seen, and 6 >= 5 ends it.
    const quint32 serial = watch.next();
    if (!XDisplay::awaitInputTaken())
        ADD_FAILURE() << "the X server never took in the hand's input";
    XDisplay::mark(serial);
    // A mark made later (by a hand inside a modal window this input opened) comes after this one.
    if (!QTest::qWaitFor([&] { return watch.seen() >= serial; }, 10000))
        ADD_FAILURE() << "the program never received the hand's input";
    // The mark proves that the input has arrived; events posted while handling it may still be
    // queued and are run here.
    QCoreApplication::processEvents();
}

constexpr int buttonOf(Qt::MouseButton button)
{
    // X numbers the buttons 1 left, 2 middle, 3 right; any other Qt button is sent as the left
    // one.
    return button == Qt::RightButton ? 3 : button == Qt::MiddleButton ? 2 : 1;
}

// The modifier keys held down (true) or let go, in the order a hand presses them.
void hold(Qt::KeyboardModifiers modifiers, bool down)
{
    // Other modifiers, such as Meta, send nothing. The keyboard must have the keys asked for, as
    // the lookup is used unchecked.
    const std::pair<Qt::KeyboardModifier, Qt::Key> keys[]{
        {Qt::ShiftModifier, Qt::Key_Shift}, {Qt::ControlModifier, Qt::Key_Control}, {Qt::AltModifier, Qt::Key_Alt}};
    for (const auto &[modifier, key] : keys)
        if (modifiers & modifier)
            XDisplay::fakeKey(XDisplay::keyFor(keysymOf(key))->code, down);
}

// One key, without waiting for the program.
bool stroke(unsigned long keysym, Qt::KeyboardModifiers modifiers)
{
    const std::optional<XDisplay::Key> key = XDisplay::keyFor(keysym);
    if (!key)
        return false;
    // Shift joins the caller's modifiers, so it is pressed once even if both want it. An 'A' typed
    // this way sends four events: Shift down, key down, key up, Shift up.
    if (key->shift)
        modifiers |= Qt::ShiftModifier;
    hold(modifiers, true);
    XDisplay::fakeKey(key->code, true);
    XDisplay::fakeKey(key->code, false);
    hold(modifiers, false);
    return true;
}

} // namespace

namespace XHand {

bool available() { return XDisplay::available(); }

void move(QPoint global)
{
    XDisplay::fakeMotion(global);
    settle();
}

void press(QPoint global, Qt::MouseButton button)
{
    // The motion goes first, so that the button acts at the new point.
    XDisplay::fakeMotion(global);
    XDisplay::fakeButton(buttonOf(button), true);
    settle();
}

void release(QPoint global, Qt::MouseButton button)
{
    XDisplay::fakeMotion(global);
    XDisplay::fakeButton(buttonOf(button), false);
    settle();
}

void click(QPoint global, Qt::MouseButton button, Qt::KeyboardModifiers modifiers)
{
    XDisplay::fakeMotion(global);
    hold(modifiers, true);
    XDisplay::fakeButton(buttonOf(button), true);
    XDisplay::fakeButton(buttonOf(button), false);
    hold(modifiers, false);
    settle();
}

void doubleClick(QPoint global)
{
    XDisplay::fakeMotion(global);
    for (bool down : {true, false, true, false})
        XDisplay::fakeButton(1, down);
    settle();
}

void wheel(QPoint global, int notches)
{
    XDisplay::fakeMotion(global);
    for (int i = 0; i < std::abs(notches); ++i) {
        // X has no wheel event of its own in this protocol: a notch is a press and release of
        // button 4 (up) or 5 (down). Three notches down make six events.
        XDisplay::fakeButton(notches > 0 ? 4 : 5, true);
        XDisplay::fakeButton(notches > 0 ? 4 : 5, false);
    }
    settle();
}

QPoint on(const QWidget *control, QPoint at)
{
    // (-1, -1) stands for the middle, so that exact point cannot be asked for.
    return control->mapToGlobal(at == QPoint(-1, -1) ? control->rect().center() : at);
}

void click(const QWidget *control, QPoint at, Qt::MouseButton button) { click(on(control, at), button); }

void doubleClick(const QWidget *control, QPoint at) { doubleClick(on(control, at)); }

void key(Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    if (key == Qt::Key_Backtab)
        modifiers |= Qt::ShiftModifier;
    if (!stroke(keysymOf(key), modifiers))
        ADD_FAILURE() << "the keyboard has no key " << key;
    settle();
}

void type(const QString &text)
{
    // Space to '~' counts as typable. A single character outside it, a line break included, sends
    // the whole text through the clipboard.
    const bool ascii = std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() >= 0x20 && c.unicode() < 0x7f; });
    if (!ascii) {
        QGuiApplication::clipboard()->setText(text);
        // key() settles by itself, so the early return leaves nothing unawaited.
        key(Qt::Key_V, Qt::ControlModifier);
        return;
    }
    for (QChar c : text)
        if (!stroke(c.unicode(), {}))
            ADD_FAILURE() << "the keyboard has no key for " << c.toLatin1();
    settle();
}

} // namespace XHand
