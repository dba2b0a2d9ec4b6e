/*
 * Answers prompts from a queue in scripted mode and keeps a record of them. Each prompt passes
 * through reply(), which looks at the front of the queue, lets the watcher see or change the
 * result, and only then takes the entry or reports that none fitted. The state is shared by the
 * whole process, so a test has to clear what it queued before the next one starts.
 */
#include "platform/PromptSeam.h"
#include "platform/PromptWatcher.h"

namespace PromptSeam {
namespace {
struct Queued {
    QVariant value;
    Interaction interaction;
    QString forKind;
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

void queueAnswer(const QVariant &answer) { answers.push_back({answer, {}, {}}); }

void queueInteraction(Interaction drive, const QString &forKind) { answers.push_back({{}, std::move(drive), forKind}); }

int pendingAnswers() { return static_cast<int>(answers.size()); }

void clear()
{
    // The scripted mode, the handler and the watcher stay as they are.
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
    // Only the front entry is looked at: one meant for another kind holds back those behind it,
    // which keeps the answers in order.
    const bool queued = !answers.empty() && (answers.front().forKind.isEmpty() || answers.front().forKind == prompt.kind);
    // Copied, not moved, because the entry must stay whole if the watcher answers the prompt
    // itself.
    if (queued)
        r = {true, answers.front().value, answers.front().interaction};
    if (watcher && watcher(prompt, r))
        return r;
    // A watcher that returned false may still have changed the reply; the queue is treated as if
    // it had not.
    if (!queued)
        reportUnexpected(QStringLiteral("unexpected ") + describe(prompt));
    else
        answers.pop_front();
    return r;
}

QVariant answer(const Prompt &prompt, const QVariant &fallback)
{
    Reply r = reply(prompt, fallback);
    if (r.interaction) {
        // reply() has already taken the interaction off the queue, so the next prompt does not
        // meet it again.
        reportUnexpected(QStringLiteral("an interaction was queued for a ") + describe(prompt)
                         + QStringLiteral(", which cannot show itself in a test"));
        return fallback;
    }
    return r.value;
}

const std::vector<Prompt> &shown() { return shownPrompts; }

} // namespace PromptSeam
