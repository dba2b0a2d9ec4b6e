/*
 * Wraps a message number or an error text in a PromptSeam prompt of the matching kind; only the
 * numbered message uses the answer.
 */
#include "schedule/DayStepPrompt.h"

#include "platform/PromptSeam.h"

namespace DayStepPrompt {

int showMsg(int number)
{
    PromptSeam::Prompt prompt;
    prompt.kind = QStringLiteral("msgbox");
    prompt.number = number;
    return PromptSeam::answer(prompt, No).toInt();
}

void reportError(const QString &text)
{
    PromptSeam::Prompt prompt;
    prompt.kind = QStringLiteral("errorreport");
    prompt.text = text;
    PromptSeam::answer(prompt, 0);
}

} // namespace DayStepPrompt
