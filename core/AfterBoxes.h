#pragma once
// What has to wait until the program's message boxes are answered: the box a screen showed
// stays in front, and what comes after it (the end of a link the unit closed meanwhile) shows
// once it has closed.

#include <functional>

// Runs `step` once no message box is showing any more, after the handlers that waited in the
// boxes have returned (in the next turn of the event loop; at once then when none is showing).
void gsbAfterLastBox(std::function<void()> step);
