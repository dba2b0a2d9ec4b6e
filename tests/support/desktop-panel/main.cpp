// A desktop panel as a clerk's desktop has one: a dock window along the bottom of the screen that
// reserves its strip, so the window manager's work area (and the programs' available geometry)
// ends above it. It runs until it is ended.
//   desktop-panel [height]   (32 pixels by default)
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <cstdio>
#include <cstdlib>

namespace {

void setCardinals(Display *display, Window window, const char *name, const long *values, int count)
{
    XChangeProperty(display, window, XInternAtom(display, name, False), XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char *>(values), count);
}

} // namespace

int main(int argc, char **argv)
{
    const int height = argc > 1 ? std::atoi(argv[1]) : 32;
    Display *display = XOpenDisplay(nullptr);
    if (!display || height <= 0) {
        std::fprintf(stderr, "desktop-panel: no display\n");
        return 1;
    }
    const int screen = DefaultScreen(display);
    const int width = DisplayWidth(display, screen);
    const int top = DisplayHeight(display, screen) - height;
    const Window panel = XCreateSimpleWindow(display, RootWindow(display, screen), 0, top, unsigned(width),
                                             unsigned(height), 0, 0, 0x505860);
    const Atom dock = XInternAtom(display, "_NET_WM_WINDOW_TYPE_DOCK", False);
    XChangeProperty(display, panel, XInternAtom(display, "_NET_WM_WINDOW_TYPE", False), XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char *>(&dock), 1);
    // left, right, top, bottom; then the start and end of each edge's strip
    const long strut[12]{0, 0, 0, height, 0, 0, 0, 0, 0, 0, 0, width - 1};
    setCardinals(display, panel, "_NET_WM_STRUT_PARTIAL", strut, 12);
    setCardinals(display, panel, "_NET_WM_STRUT", strut, 4);
    XStoreName(display, panel, "panel");
    XMapWindow(display, panel);
    for (XEvent event;;)
        XNextEvent(display, &event);
}
