/*
 * Keeps which program's state and identity the shared code sees, with gState as the fallback.
 */
#include "core/SharedProgramState.h"

#include "core/ProgramState.h"

namespace {
SharedProgramState *registered = nullptr;

ProgramIdentity &identity()
{
    static ProgramIdentity current;
    return current;
}
} // namespace

SharedProgramState &gShared() { return registered ? *registered : gState(); }

const ProgramIdentity &gProgram() { return identity(); }

// Only the pointer is kept, so the state must outlive its use.
void setSharedProgramState(SharedProgramState *state) { registered = state; }

void setProgramIdentity(const ProgramIdentity &newIdentity) { identity() = newIdentity; }
