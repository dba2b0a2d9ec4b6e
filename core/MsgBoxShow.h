#pragma once
// The program's own message box for code without widgets. The box is a window (frmMsgBox),
// which the programs' application object registers when it starts (GuardedApplication), so
// every showing goes to it. Without it, in a program or test that has no widgets, the prompt
// seam answers: the queued answer in scripted mode, else the box's focused button.

#include "platform/MsgBoxCodes.h"

#include <functional>

// Shows the box and returns the pressed button's MsgResult; catalogueNumber names the
// catalogue message to a test (0 when composed).
int gfniShowBox(const MsgBoxRequest &request, int catalogueNumber);

using MsgBoxWindow = std::function<int(const MsgBoxRequest &request, int catalogueNumber)>;
void setMsgBoxWindow(MsgBoxWindow window);

// A scripted answer as the box gives it back; an answer that is no button of the box's set
// (nor 0, closed unanswered) is reported to the test.
int msgScriptedAnswer(int answer, const MsgBoxRequest &request);
