/*
 * Sends a message box request to the registered window and returns its result directly; with no
 * window set, the prompt seam is asked and only a scripted answer is checked against the box's
 * buttons.
 */
#include "core/MsgBoxShow.h"

#include "platform/PromptSeam.h"

#include <algorithm>

namespace {
MsgBoxWindow window;
}

void setMsgBoxWindow(MsgBoxWindow shown) { window = std::move(shown); }

int gfniShowBox(const MsgBoxRequest &request, int catalogueNumber)
{
    if (window)
        return window(request, catalogueNumber);
    const PromptSeam::Prompt prompt{QStringLiteral("msgbox"), request.sPrompt, catalogueNumber,
                                    request.iMsgIcon, request.iButtons, request.iDefButton};
    const int focus = msgFocusButton(request.iButtons, request.iDefButton);
    const QVariant answer = PromptSeam::answer(prompt, focus);
    // The seam is asked in both modes, but its answer counts only when scripted; otherwise the
    // focused button stands as pressed.
    return PromptSeam::isScripted() ? msgScriptedAnswer(answer.toInt(), request) : focus;
}

int msgScriptedAnswer(int answer, const MsgBoxRequest &request)
{
    const std::vector<int> set = msgButtonSet(request.iButtons);
    if (answer != mbrNone && std::find(set.begin(), set.end(), answer) == set.end())
        PromptSeam::reportUnexpected(QStringLiteral("answer %1 is no button of message box: %2")
                                         .arg(answer).arg(request.sPrompt));
    // A reported answer is still returned unchanged, so the caller sees it.
    return answer;
}
