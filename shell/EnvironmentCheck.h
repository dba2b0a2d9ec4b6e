#pragma once
// The checks the start-up makes of the program folder, the shipped databases and the system
// before anything else runs. A failed check tells the operator what is wrong and how to mend
// it; the program then ends.

struct StartEnvironment;

// Runs every check against gsAppPath (the comments where they were installed) in turn. True
// when the program may go on (separator warnings do not stop it); false once a check failed and
// was told.
bool sbCheckEnvironment(const StartEnvironment &environment);
