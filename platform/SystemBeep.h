#pragma once
// The system beep, by which the program tells refused key presses and corrected numbers.
// Every beep is counted, so tests can check that one sounded (or did not).

namespace SystemBeep {

void beep();
// Beeps sounded since the program started.
int count();

} // namespace SystemBeep
