#pragma once
// A screen lives as long as its own code runs. A box, prompt or wait runs the event loop, so a
// screen may be unloaded under a handler that waits in one: its close takes every effect at once
// (hidden, session ended, databases closed), but the object is destroyed only once the outermost
// of its running handlers has returned, and a handler that comes back from a box into an unloaded
// screen stops there.
//
// Every handler is noted with its receiver while it runs: each event the application object
// delivers and each handler connected inside the error boundary (core/ScreenKit.h). An object
// "holds" a receiver when it is that receiver or one of its ancestors (a screen holds its
// buttons and timers, a child-window frame its screen).

#include <functional>

class QObject;

// Thrown where a handler comes back into an unloaded screen. It is no error, so handlers that
// catch errors do not take it for one; the error boundary ends the handler quietly on it.
struct ScreenUnloaded {};

// Notes a handler of `receiver` as running for the life of this object.
class RunningHandler {
public:
    explicit RunningHandler(const QObject *receiver);
    ~RunningHandler();
    RunningHandler(const RunningHandler &) = delete;
    RunningHandler &operator=(const RunningHandler &) = delete;
};

// Asked by the application object before it delivers a deferred deletion: true when the object
// holds a receiver whose handler runs. Its deletion is then held (the object counts as unloaded)
// and asked for again once the outermost such handler has returned.
bool holdDeletion(QObject *object);
// Deletes the object at once or, while it holds a running receiver, as holdDeletion does.
void deleteWhenIdle(QObject *object);

// Notes that an object still in existence has been unloaded (a screen whose close went through).
void noteUnloaded(QObject *object);
// True when the object, or one that holds it, has been unloaded.
bool isUnloaded(const QObject *object);
// Runs `hook` with each object as it is unloaded (its close went through, or its deletion was
// held): what it owns that must not wait for the deletion (a busy pointer) ends here.
void addUnloadHook(std::function<void(QObject *unloaded)> hook);
// The receiver of the innermost handler running now, null when none; only to be compared.
const void *runningReceiver();
// True when `holder` is `receiver` or one of its ancestors; `receiver` is only compared.
bool holdsReceiver(const QObject *holder, const void *receiver);
// Runs `hook` with each object whose deletion is held: it is unloaded already, though its
// `destroyed` comes only once its handlers have returned.
void addHeldDeletionHook(std::function<void(QObject *held)> hook);

// Called as a box, prompt or wait returns: throws ScreenUnloaded when the receiver of the
// innermost running handler has been unloaded meanwhile.
void stopIfUnloaded();
