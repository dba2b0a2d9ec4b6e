#pragma once
// Stand-in for the standard message box until its wrapper is merged: the prompt goes through
// the seam only. Replaced by the standard box wrapper once merged.

#include "platform/PromptSeam.h"

inline void standInErrorBox(const QString &title, const QString &text)
{
    PromptSeam::Prompt prompt;
    prompt.kind = QStringLiteral("stdmsgbox");
    prompt.text = title.isEmpty() ? text : title + QLatin1Char('\n') + text;
    prompt.icon = 16;
    PromptSeam::answer(prompt, 1);
}
