/*
 * Sends made-up input to the X server and asks it what it shows, over a connection of its own
 * apart from Qt's. fakeMotion, fakeButton and fakeKey note what they sent; awaitInputTaken then
 * waits until the server has reported the buttons and keys back and has the pointer where it was
 * sent. The window queries and the root window mark share that connection. Call available() first:
 * the other functions use the connection without checking it for null.
 */
#include "tests/support/XDisplay.h"

#include <QDeadlineTimer>
#include <QGuiApplication>

#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XInput2.h>
#include <X11/extensions/XTest.h>
#include <memory>
#include <poll.h>

namespace {

struct Closer {
    void operator()(Display *display) const { XCloseDisplay(display); }
};

// The input extension's number on this connection, which tells its events apart.
int gInputOpcode = 0;

// Opened at first use, for the process; null off X or without XTest. It hears every button and
// key the server takes from any device (raw events), so that it can tell when the server has
// taken in what was sent.
Display *display()
{
    // The result is kept for the process, a failure too: a later call gets the same null without
    // another try.
    static const std::unique_ptr<Display, Closer> connection = []() -> std::unique_ptr<Display, Closer> {
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            return nullptr;
        std::unique_ptr<Display, Closer> opened(XOpenDisplay(nullptr));
        // Raw events reach a client of version 2.1 or later whatever grab is active.
        int event = 0, error = 0, major = 2, minor = 2;
        // The checks run left to right and stop at the first that fails, so no extension is
        // queried on a null connection.
        if (!opened || !XTestQueryExtension(opened.get(), &event, &error, &major, &minor)
            || !XQueryExtension(opened.get(), "XInputExtension", &gInputOpcode, &event, &error)
            || XIQueryVersion(opened.get(), &major, &minor) != Success)
            return nullptr;
        unsigned char bits[XIMaskLen(XI_LASTEVENT)] = {};
        for (int type : {XI_RawKeyPress, XI_RawKeyRelease, XI_RawButtonPress, XI_RawButtonRelease})
            XISetMask(bits, type);
        XIEventMask mask{XIAllMasterDevices, int(sizeof bits), bits};
        XISelectEvents(opened.get(), DefaultRootWindow(opened.get()), &mask, 1);
        // The round trip makes sure the server has the event selection before the first input goes
        // out; a key sent earlier would go unheard and leave the count above zero.
        XSync(opened.get(), False);
        return opened;
    }();
    return connection.get();
}

// Buttons and keys sent and not yet heard back, and where the pointer was sent last.
int gUnheard = 0;
// (-1, -1) means that no motion is awaited.
QPoint gPointerSent(-1, -1);

// Whether the server has taken in all the input sent: every button and key heard back, the
// pointer where it was sent.
bool inputTaken()
{
    // XPending does not block, so this drains what has arrived and no more. A plain click counts
    // two, its press and its release, and two raw events bring it back to 0. The selection holds
    // nothing but raw key and button events, so the extension number is enough to recognise one.
    while (gUnheard > 0 && XPending(display())) {
        XEvent event;
        XNextEvent(display(), &event);
        if (event.type == GenericEvent && event.xcookie.extension == gInputOpcode)
            --gUnheard;
    }
    if (gUnheard > 0)
        return false;
    Window root = 0, child = 0;
    int x = 0, y = 0, windowX = 0, windowY = 0;
    unsigned buttons = 0;
    // Without a motion to wait for, the pointer query is skipped.
    return gPointerSent == QPoint(-1, -1)
           || (XQueryPointer(display(), DefaultRootWindow(display()), &root, &child, &x, &y, &windowX, &windowY, &buttons)
               && QPoint(x, y) == gPointerSent);
}

Atom atom(const char *name) { return XInternAtom(display(), name, False); }

// A property of `window` as 32-bit items (longs in Xlib's hands); empty where it has none.
std::vector<long> cardinals(Window window, const char *name, Atom type)
{
    Atom actualType = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char *data = nullptr;
    std::vector<long> items;
    // For format 32 Xlib hands out an array of long, which is 8 bytes an item on 64-bit Linux,
    // hence the cast to long and not to a 32-bit type.
    if (XGetWindowProperty(display(), window, atom(name), 0, 1024, False, type, &actualType, &format, &count, &after, &data)
            == Success
        && data && format == 32)
        items.assign(reinterpret_cast<long *>(data), reinterpret_cast<long *>(data) + count);
    if (data)
        XFree(data);
    return items;
}

// Walks the window tree depth first. A window that is not viewable ends its branch, as nothing
// below it can be viewable either. A window with the wanted pid is taken and its children are left
// out, so a program's top-level window counts once, even inside a window manager's frame.
void collectViewable(Window window, long pid, QList<quint64> &found)
{
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display(), window, &attributes) || attributes.map_state != IsViewable)
        return;
    const std::vector<long> owner = cardinals(window, "_NET_WM_PID", XA_CARDINAL);
    if (!owner.empty() && owner.front() == pid) {
        found.append(window);
        return;
    }
    Window root = 0, parent = 0;
    Window *children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(display(), window, &root, &parent, &children, &count))
        return;
    for (unsigned i = 0; i < count; ++i)
        collectViewable(children[i], pid, found);
    if (children)
        XFree(children);
}

} // namespace

namespace XDisplay {

bool available() { return display() != nullptr; }

void fakeMotion(QPoint global)
{
    // Screen -1 means the screen the pointer is on.
    XTestFakeMotionEvent(display(), -1, global.x(), global.y(), CurrentTime);
    gPointerSent = global;
}

void fakeButton(int button, bool down)
{
    XTestFakeButtonEvent(display(), unsigned(button), down, CurrentTime);
    // Press and release count separately, as the server reports a raw event for either.
    ++gUnheard;
}

void fakeKey(unsigned keycode, bool down)
{
    XTestFakeKeyEvent(display(), keycode, down, CurrentTime);
    ++gUnheard;
}

bool awaitInputTaken()
{
    XFlush(display());
    QDeadlineTimer deadline(10000);
    while (!inputTaken()) {
        if (deadline.hasExpired())
            return false;
        // Sleeps until the server sends something, but at most 5 ms: raw motion is not selected,
        // so the pointer's arrival wakes nobody and has to be asked for again.
        pollfd connection{ConnectionNumber(display()), POLLIN, 0};
        poll(&connection, 1, 5);
    }
    gUnheard = 0;
    // Forgets the position, so that a later wait for keys alone does not depend on where the
    // pointer is by then.
    gPointerSent = QPoint(-1, -1);
    return true;
}

std::optional<Key> keyFor(unsigned long keysym)
{
    const KeyCode code = XKeysymToKeycode(display(), keysym);
    if (!code)
        return std::nullopt;
    // Level 0 is the plain key, level 1 the key with Shift. On a US layout 'a' is found at level 0
    // and 'A' at level 1 of the same key. A keysym that needs another level or layout group gives
    // none.
    if (XkbKeycodeToKeysym(display(), code, 0, 0) == keysym)
        return Key{code, false};
    if (XkbKeycodeToKeysym(display(), code, 0, 1) == keysym)
        return Key{code, true};
    return std::nullopt;
}

quint32 markAtom() { return quint32(atom("_QVR_TEST_HAND_MARK")); }

quint32 rootWindow() { return quint32(DefaultRootWindow(display())); }

void mark(quint32 serial)
{
    // Xlib reads 32-bit property items from longs, so the serial is widened before its address is
    // passed.
    const long value = serial;
    XChangeProperty(display(), DefaultRootWindow(display()), markAtom(), XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char *>(&value), 1);
    XSync(display(), False);
}

void unmap(quint64 window)
{
    XUnmapWindow(display(), Window(window));
    XSync(display(), False);
}

bool viewable(quint64 window)
{
    XWindowAttributes attributes;
    // IsViewable asks more than being mapped: the window's ancestors must be mapped as well.
    return XGetWindowAttributes(display(), Window(window), &attributes) && attributes.map_state == IsViewable;
}

quint64 inputFocus()
{
    Window focus = 0;
    int revert = 0;
    // The answer can also be 0 (no focus) or 1 (focus follows the pointer's root), which are not
    // client windows.
    XGetInputFocus(display(), &focus, &revert);
    return focus;
}

QList<quint64> viewableWindowsOf(qint64 pid)
{
    QList<quint64> found;
    collectViewable(DefaultRootWindow(display()), long(pid), found);
    return found;
}

QString windowName(quint64 window)
{
    XTextProperty text{};
    QString name;
    // A window without the property leaves the value null and the name empty.
    if (XGetTextProperty(display(), Window(window), &text, atom("_NET_WM_NAME")) && text.value)
        name = QString::fromUtf8(reinterpret_cast<const char *>(text.value), int(text.nitems));
    if (text.value)
        XFree(text.value);
    return name;
}

QPoint origin(quint64 window)
{
    int x = 0, y = 0;
    Window child = 0;
    XTranslateCoordinates(display(), Window(window), DefaultRootWindow(display()), 0, 0, &x, &y, &child);
    return {x, y};
}

QRect workArea()
{
    // The property holds x, y, width and height for one desktop after another; the first four are
    // the first desktop's.
    const std::vector<long> area = cardinals(DefaultRootWindow(display()), "_NET_WORKAREA", XA_CARDINAL);
    if (area.size() < 4)
        return {};
    return {int(area[0]), int(area[1]), int(area[2]), int(area[3])};
}

} // namespace XDisplay
