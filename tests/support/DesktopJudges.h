#pragma once
// The desktop's judges: what a clerk would see wrong with the program's windows on a real X
// desktop (tests/support/XDisplay.h), after any action. Each gives one line per fault, naming the
// window, the control (by object name) and what is wrong; none where all is well. A window is
// named by its object name, or its class where it has none, and its title.

#include <QStringList>

// Every window the program shows is mapped and viewable on the X server (within a second, as the
// window manager maps it) where the program has it, and no window of the program's that it closed
// or hid stays there.
QStringList mappedFaults();
// Every window the program shows, and every visible, enabled control of it, lies inside the work
// area (the screen less the panel's strip), and every such control inside what holds it: a box,
// button or grid that its panel, frame or scroll area cuts is a fault.
QStringList wholeFaults();
// Every button, label, tab, column header and cell of a list, picker or grid the program shows
// holds its whole text.
QStringList readableFaults();
// The keyboard focus (within a second) is on a visible, enabled control of the active window, and
// the X server gives the keys to that window.
QStringList focusFaults();

// What the clerk can observe of the program now, one line each: the windows it shows, and their
// named controls' texts, checked states, current choices, pages and rows. Two snapshots compare
// equal where an action changed nothing a clerk sees (so the second press of a double click can be
// held against a single press).
QStringList observableState();
