#include "platform/PromptSeam.h"
#include "platform/PromptWatcher.h"

namespace PromptSeam {
namespace {
struct Queued {
    QVariant value;
    Interaction interaction;
};

bool scripted = false;
std::function<void(const QString &)> unexpectedHandler;
std::deque<Queued> answers;
std::vector<Prompt> shownPrompts;
Watcher watcher;

QString describe(const Prompt &prompt)
{
    return QStringLiteral("%1 prompt (no. %2): %3").arg(prompt.kind).arg(prompt.number).arg(prompt.text);
}
}

void setScripted(bool on, std::function<void(const QString &)> onUnexpected)
{
    scripted = on;
    unexpectedHandler = std::move(onUnexpected);
}

bool isScripted() { return scripted; }

void setWatcher(Watcher w) { watcher = std::move(w); }

void queueAnswer(const QVariant &answer) { answers.push_back({answer, {}}); }

void queueInteraction(Interaction drive) { answers.push_back({{}, std::move(drive)}); }

int pendingAnswers() { return static_cast<int>(answers.size()); }

void clear()
{
    answers.clear();
    shownPrompts.clear();
}

void reportUnexpected(const QString &what)
{
    if (unexpectedHandler)
        unexpectedHandler(what);
}

Reply reply(const Prompt &prompt, const QVariant &fallback)
{
    if (!scripted)
        return {};
    shownPrompts.push_back(prompt);
    Reply r{true, fallback, {}};
    if (!answers.empty())
        r = {true, answers.front().value, answers.front().interaction};
    if (watcher && watcher(prompt, r))
        return r;
    if (answers.empty())
        reportUnexpected(QStringLiteral("unexpected ") + describe(prompt));
    else
        answers.pop_front();
    return r;
}

QVariant answer(const Prompt &prompt, const QVariant &fallback)
{
    Reply r = reply(prompt, fallback);
    if (r.interaction) {
        reportUnexpected(QStringLiteral("an interaction was queued for a ") + describe(prompt)
                         + QStringLiteral(", which cannot show itself in a test"));
        return fallback;
    }
    return r.value;
}

const std::vector<Prompt> &shown() { return shownPrompts; }

} // namespace PromptSeam
