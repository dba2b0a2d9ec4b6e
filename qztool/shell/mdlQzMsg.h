#pragma once
// The adapter tool's numbered message catalogue. resetQzProgramState() registers it, so the
// shared gfniShowMsg (core/mdlMsg.h) shows these texts in the tool, also when the core pieces
// the tool carries ask for a message (64 media not ready, 92 folder unusable, 117-119 print).
// Numbers the catalogue lacks give an empty box with the star picture and OK.

#include "core/HandledError.h"
#include "platform/MsgBoxCodes.h"

// Message numbers the tool's own code names.
enum QzMsg : int {
    qmAlreadyRunning = 101,
    qmDebugMode = 102,
    qmDateSeparator = 103,
    qmTimeSeparator = 104,
    qmNotJapanese = 161,
};

// The request of message `number`; 100 shows `handling` (by default the exception being caught).
MsgBoxRequest gfnQzMsgRequest(int number, const ErrorInfo &handling = handledError());
