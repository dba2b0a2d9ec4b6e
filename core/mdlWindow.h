#pragma once
// Window helpers: keeping a window above all others, and taking items (minimise, maximise,
// close) off a window's frame. A window without its Close item refuses the window system's
// close requests (title-bar button, keyboard, task bar); the program's own close() still works.

#include <cstdint>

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
