/*
 * Holds the one state object; a reset assigns over it, so references from gState() stay valid.
 */
#include "core/ProgramState.h"

namespace {
ProgramState state;
}

ProgramState &gState() { return state; }

void resetProgramState() { state = ProgramState{}; }
