#pragma once
// QVR-PC's numbered message catalogue. A caller names a message by its number; the catalogue
// builds the request (text, icon, buttons, default button) and the program's message box
// shows it. Numbers the catalogue lacks give an empty box with the star picture and OK.

#include "core/HandledError.h"
#include "platform/MsgBoxCodes.h"

// The request of message `number`. Messages 44, 45 and 84 read the edition, 145 the maximum
// recording time, and 100 shows `handling`: by default the exception being caught.
MsgBoxRequest gfnMsgRequest(int number, const ErrorInfo &handling = handledError());

// Shows message `number` of the running program's catalogue (gProgram()) and returns the
// pressed button (MsgResult).
int gfniShowMsg(int number, const ErrorInfo &handling = handledError());
