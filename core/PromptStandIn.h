#pragma once
// Stand-in for the message catalogue and the standard message box until they are merged: the
// prompts go through the seam only. Replaced by the catalogue and the standard box wrapper once merged.

#include "platform/PromptSeam.h"

constexpr int standInMsgYes = 6;

inline int standInShowMsg(int number)
{
    PromptSeam::Prompt prompt;
    prompt.kind = QStringLiteral("msgbox");
    prompt.number = number;
    return PromptSeam::answer(prompt, 0).toInt();
}

inline void standInErrorBox(const QString &title, const QString &text)
{
    PromptSeam::Prompt prompt;
    prompt.kind = QStringLiteral("stdmsgbox");
    prompt.text = title.isEmpty() ? text : title + QLatin1Char('\n') + text;
    prompt.icon = 16;
    PromptSeam::answer(prompt, 1);
}
