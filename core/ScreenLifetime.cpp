#include "core/ScreenLifetime.h"

#include "platform/YieldSeam.h"

#include <QCoreApplication>
#include <QObject>
#include <QPointer>
#include <QScopeGuard>
#include <algorithm>
#include <cstddef>
#include <utility>

namespace {
// The receivers of the handlers running now, each followed by its ancestors as they were when
// its handler began, one handler after another, innermost last; `starts` says where each begins.
// Only compared, never reached through.
thread_local std::vector<const void *> chains;
thread_local std::vector<std::size_t> starts;
// Objects whose deletion waits for their receivers' handlers.
thread_local std::vector<QPointer<QObject>> held;
// Objects unloaded while they still exist.
thread_local std::vector<QPointer<QObject>> unloaded;
// Screens whose close is on its way (closeSoon).
thread_local std::vector<QPointer<QObject>> closing;
// What ends with the unload of a running handler's screen.
thread_local std::vector<EndsWithUnload *> endings;
// The running handlers, by their depth, whose confirmed store goes on whatever became of their screen.
thread_local std::vector<std::size_t> confirmedStores;
std::vector<std::function<void(QObject *)>> heldHooks;

// The chain of the running handler `index`, innermost last.
auto chainOf(std::size_t index)
{
    const auto begin = chains.cbegin() + std::ptrdiff_t(starts[index]);
    const auto end = index + 1 < starts.size() ? chains.cbegin() + std::ptrdiff_t(starts[index + 1]) : chains.cend();
    return std::pair{begin, end};
}

bool holdsRunning(const QObject *object)
{
    return std::find(chains.cbegin(), chains.cend(), object) != chains.cend();
}

void prune(std::vector<QPointer<QObject>> &objects)
{
    std::erase_if(objects, [](const QPointer<QObject> &object) { return object.isNull(); });
}

// Lists the object once: true when it was not listed yet.
bool listOnce(std::vector<QPointer<QObject>> &objects, QObject *object)
{
    prune(objects);
    if (std::find(objects.cbegin(), objects.cend(), object) != objects.cend())
        return false;
    objects.emplace_back(object);
    return true;
}

void hold(QObject *object)
{
    noteUnloaded(object);
    if (!listOnce(held, object))
        return;
    const auto hooks = heldHooks; // a hook may add hooks
    for (const auto &hook : hooks)
        hook(object);
}

// Asks again for the deletions no running handler holds back any more, once the handler that
// returned has left the event it handled. Not through deleteLater(): Qt takes an object whose
// deferred deletion it delivered once (and we held) for one whose deletion is still on its way,
// and drops the new request whenever other events wait for the object.
void releaseHeld()
{
    prune(held);
    const std::vector<QPointer<QObject>> waiting = held;
    for (const QPointer<QObject> &object : waiting) {
        if (holdsRunning(object))
            continue;
        std::erase(held, object);
        const auto deleteNow = [object] {
            if (object)
                deleteWhenIdle(object);
        };
        QMetaObject::invokeMethod(QCoreApplication::instance(), deleteNow, Qt::QueuedConnection);
    }
}
} // namespace

RunningHandler::RunningHandler(const QObject *receiver)
{
    starts.push_back(chains.size());
    for (const QObject *o = receiver; o; o = o->parent())
        chains.push_back(o);
}

RunningHandler::~RunningHandler()
{
    chains.resize(starts.back());
    starts.pop_back();
    if (!held.empty())
        releaseHeld();
}

bool holdDeletion(QObject *object)
{
    if (!holdsRunning(object))
        return false;
    hold(object);
    return true;
}

void deleteWhenIdle(QObject *object)
{
    if (holdsRunning(object))
        hold(object);
    else
        delete object;
}

void noteUnloaded(QObject *object)
{
    if (!listOnce(unloaded, object))
        return;
    const std::vector<EndsWithUnload *> now = endings; // an ending may end others
    for (EndsWithUnload *ending : now) {
        if (std::find(endings.cbegin(), endings.cend(), ending) == endings.cend() || !ending->m_end)
            continue;
        if (std::find(ending->m_chain.cbegin(), ending->m_chain.cend(), object) != ending->m_chain.cend())
            std::exchange(ending->m_end, {})();
    }
}

bool isUnloaded(const QObject *object)
{
    prune(unloaded);
    return std::any_of(unloaded.cbegin(), unloaded.cend(), [object](const QPointer<QObject> &gone) {
        for (const QObject *o = object; o; o = o->parent()) {
            if (o == gone)
                return true;
        }
        return false;
    });
}

void addHeldDeletionHook(std::function<void(QObject *)> hook) { heldHooks.push_back(std::move(hook)); }

EndsWithUnload::EndsWithUnload(std::function<void()> end) : m_end(std::move(end))
{
    if (starts.empty())
        return;
    const auto [begin, finish] = chainOf(starts.size() - 1);
    m_chain.assign(begin, finish);
    endings.push_back(this);
}

EndsWithUnload::~EndsWithUnload() { std::erase(endings, this); }

void stopIfUnloaded()
{
    if (starts.empty() || (!confirmedStores.empty() && confirmedStores.back() == starts.size()))
        return;
    prune(unloaded);
    prune(closing);
    const auto chain = chainOf(starts.size() - 1);
    const auto inChain = [&chain](const QPointer<QObject> &object) {
        return std::find(chain.first, chain.second, object.data()) != chain.second;
    };
    if (std::any_of(unloaded.cbegin(), unloaded.cend(), inChain) || std::any_of(closing.cbegin(), closing.cend(), inChain))
        throw ScreenUnloaded();
}

bool runConfirmedStore(const std::function<bool()> &confirm, const std::function<bool()> &store)
{
    bool made = false;
    {
        confirmedStores.push_back(starts.size());
        const auto done = qScopeGuard([] { confirmedStores.pop_back(); });
        made = confirm() && store();
    }
    stopIfUnloaded();
    return made;
}

void yieldToEvents(const char *where)
{
    gsbProcessEvents(QEventLoop::AllEvents, where);
    stopIfUnloaded();
}

void closeSoon(QObject *screen)
{
    listOnce(closing, screen);
    QMetaObject::invokeMethod(
        screen,
        [screen] {
            std::erase(closing, screen);
            QMetaObject::invokeMethod(screen, "close");
        },
        Qt::QueuedConnection);
}

bool closesSoon(const QObject *screen)
{
    prune(closing);
    return std::any_of(closing.cbegin(), closing.cend(), [screen](const QPointer<QObject> &object) { return object == screen; });
}
