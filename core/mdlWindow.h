#pragma once
// Window helpers: keeping a window above all others, and taking items (minimise, maximise,
// close) off a window's frame. A window without its Close item refuses the window system's
// close requests (title-bar button, keyboard, task bar), and one without its minimise or
// maximise item is put back when the window system minimises or maximises it anyway; the
// program's own close() and window states still work.

#include <cstdint>

class QAbstractButton;
class QWidget;

namespace SystemMenuItem {
constexpr int Minimize = 0;
constexpr int Maximize = 1;
constexpr int Close = 2;
constexpr int Restore = 3;
}

// Mode 1 puts the window above all others, mode 0 back among them; either way it keeps its
// place and size and is shown. Any other mode changes nothing and gives 0, else 1.
std::int32_t gfnlSetTopMost(QWidget *form, int mode);

// enable False removes the item; enable True does not bring a removed item back. Gives 1 when
// the window had the item, 0 otherwise (restore has no item of its own here).
std::int32_t gfnlSystemMenuItem(QWidget *form, int index, bool enable);

// Takes Close off the window's frame, and has the window system's close requests press
// `wayBack`, the window's own way out, once the request has been answered (a button disabled
// then does nothing): the window closes only as that button closes it.
void routeCloseRequestTo(QWidget *form, QAbstractButton *wayBack);
