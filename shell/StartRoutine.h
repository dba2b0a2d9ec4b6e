#pragma once
// The start of QVR-PC: the main window with its checks and choices, the password prompt when
// passwords are in use, then the main menu with the project the run starts with.

struct StartEnvironment;

// True when the program is up and its event loop should run; false when the start-up ended
// the program (the operator has been told why, or cancelled the password prompt).
bool gfnfStartProgram(const StartEnvironment &environment);
