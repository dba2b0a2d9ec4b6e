/*
 * Owns the state object as a file-local static and gives the core a pointer to it, then an
 * identity record.
 */
#include "qztool/shell/QzProgramState.h"

#include "qztool/shell/mdlQzMsg.h"

namespace {
QzProgramState state;
}

QzProgramState &gQz() { return state; }

void resetQzProgramState()
{
    // Assigned in place: the address stays the same, so references already taken from gQz() remain
    // valid.
    state = QzProgramState{};
    setSharedProgramState(&state);
    ProgramIdentity identity;
    identity.programName = QStringLiteral("QVR-PCQZ");
    identity.masterDatabase = QStringLiteral("Mastqz.dat");
    identity.debugLogName = QStringLiteral("\\QVR-PCQZ.log");
    identity.msgBoxCaption = QStringLiteral("QVR-QZ290");
    identity.logRoutineUse = true;
    identity.nullOptionReadsEmpty = true;
    identity.catalogue = gfnQzMsgRequest;
    setProgramIdentity(identity);
}
