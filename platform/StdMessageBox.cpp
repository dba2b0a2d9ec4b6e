// The standard message box as code without widgets reaches it: the scripted answer, or the
// window registered at start.
#include "platform/StdDialogs.h"

#include "platform/PromptSeam.h"

#include <algorithm>

namespace StdDialogs {
namespace {
MessageBoxWindow window;
}

void setMessageBoxWindow(MessageBoxWindow shown) { window = std::move(shown); }

int messageBox(const QString &text, int iMsgIcon, int iButtons, int iDefButton, const QString &title)
{
    // This button serves twice: it is handed to the seam as the fallback answer, and it is the
    // result when no window is registered.
    const int focus = msgFocusButton(iButtons, iDefButton);
    const PromptSeam::Prompt prompt{QStringLiteral("stdmsgbox"), text, 0, iMsgIcon, iButtons, iDefButton};
    const PromptSeam::Reply reply = PromptSeam::reply(prompt, focus);
    // A reply that carries an interaction holds no answer, so it falls through to the window,
    // which passes the interaction on to the real box.
    if (reply.scripted && !reply.interaction) {
        const int answer = reply.value.toInt();
        const std::vector<int> set = msgButtonSet(iButtons);
        // An answer outside the button set is reported but still returned unchanged.
        if (std::find(set.begin(), set.end(), answer) == set.end())
            PromptSeam::reportUnexpected(QStringLiteral("answer %1 is no button of standard box: %2").arg(answer).arg(text));
        return answer;
    }
    return window ? window(text, iMsgIcon, iButtons, iDefButton, title, reply.interaction) : focus;
}

} // namespace StdDialogs
