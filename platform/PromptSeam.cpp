#include "platform/PromptSeam.h"

namespace PromptSeam {
namespace {
bool scripted = false;
std::function<void(const QString &)> unexpectedHandler;
std::deque<QVariant> answers;
std::vector<Prompt> shownPrompts;
}

void setScripted(bool on, std::function<void(const QString &)> onUnexpected)
{
    scripted = on;
    unexpectedHandler = std::move(onUnexpected);
}

bool isScripted() { return scripted; }

void queueAnswer(const QVariant &answer) { answers.push_back(answer); }

int pendingAnswers() { return static_cast<int>(answers.size()); }

void clear()
{
    answers.clear();
    shownPrompts.clear();
}

QVariant answer(const Prompt &prompt, const QVariant &fallback)
{
    if (!scripted)
        return {};
    shownPrompts.push_back(prompt);
    if (answers.empty()) {
        if (unexpectedHandler)
            unexpectedHandler(QStringLiteral("unexpected %1 prompt (no. %2): %3")
                                  .arg(prompt.kind).arg(prompt.number).arg(prompt.text));
        return fallback;
    }
    QVariant next = answers.front();
    answers.pop_front();
    return next;
}

const std::vector<Prompt> &shown() { return shownPrompts; }

} // namespace PromptSeam
