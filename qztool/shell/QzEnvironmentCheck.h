#pragma once
// The adapter tool's start-up checks: program folder, "Mastqz.dat" (present, whole, naming
// this program and version, its tables readable), free space, the rebuild of "QZTemp.dat",
// the Japanese locale and the date and time separators (warnings only). True when the program
// may go on; false once a check failed and was told.

struct StartEnvironment;

bool sbCheckQzEnvironment(const StartEnvironment &environment);
