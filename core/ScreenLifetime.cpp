#include "core/ScreenLifetime.h"

#include <QObject>
#include <QPointer>
#include <algorithm>
#include <vector>

namespace {
// The receivers of the handlers running now, innermost last. Only compared, never reached
// through: a receiver deleted by its own handler stays listed until that handler returns.
thread_local std::vector<const void *> running;
// Objects whose deletion waits for their receivers' handlers.
thread_local std::vector<QPointer<QObject>> held;
// Objects unloaded while they still exist.
thread_local std::vector<QPointer<QObject>> unloaded;
std::vector<std::function<void(QObject *)>> heldHooks;
std::vector<std::function<void(QObject *)>> unloadHooks;

bool holdsRunning(const QObject *object)
{
    return std::any_of(running.cbegin(), running.cend(), [object](const void *receiver) { return holdsReceiver(object, receiver); });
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

void runHooks(const std::vector<std::function<void(QObject *)>> &hooks, QObject *object)
{
    const auto now = hooks; // a hook may add hooks
    for (const auto &hook : now)
        hook(object);
}

void hold(QObject *object)
{
    noteUnloaded(object);
    if (listOnce(held, object))
        runHooks(heldHooks, object);
}

// Asks again for the deletions no running handler holds back any more.
void releaseHeld()
{
    prune(held);
    const std::vector<QPointer<QObject>> waiting = held;
    for (const QPointer<QObject> &object : waiting) {
        if (holdsRunning(object))
            continue;
        std::erase(held, object);
        object->deleteLater();
    }
}
} // namespace

RunningHandler::RunningHandler(const QObject *receiver) { running.push_back(receiver); }

RunningHandler::~RunningHandler()
{
    running.pop_back();
    if (!held.empty())
        releaseHeld();
}

bool holdDeletion(QObject *object)
{
    if (running.empty() || !holdsRunning(object))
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
    if (listOnce(unloaded, object))
        runHooks(unloadHooks, object);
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

void addUnloadHook(std::function<void(QObject *)> hook) { unloadHooks.push_back(std::move(hook)); }

const void *runningReceiver() { return running.empty() ? nullptr : running.back(); }

bool holdsReceiver(const QObject *holder, const void *receiver)
{
    if (holder == receiver)
        return true;
    const QList<QObject *> inside = holder->findChildren<QObject *>();
    return std::find(inside.cbegin(), inside.cend(), receiver) != inside.cend();
}

void stopIfUnloaded()
{
    if (running.empty())
        return;
    prune(unloaded);
    const void *innermost = running.back();
    if (std::any_of(unloaded.cbegin(), unloaded.cend(), [innermost](const QPointer<QObject> &gone) { return holdsReceiver(gone, innermost); }))
        throw ScreenUnloaded();
}
