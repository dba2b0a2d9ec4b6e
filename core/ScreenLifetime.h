#pragma once
// A screen lives as long as its own code runs. A box, prompt or wait runs the event loop, so a
// screen may be unloaded under a handler that waits in one: its close takes every effect at once
// (hidden, session ended, databases closed), but the object is destroyed only once the outermost
// of its running handlers has returned, and a handler that comes back from a box into an unloaded
// screen stops there, but for a store of the PC's own that the clerk confirmed in the box
// (runConfirmedStore).
//
// Every handler is noted with its receiver while it runs: each event the application object
// delivers and each handler connected inside the error boundary (core/ScreenKit.h). An object
// "holds" a receiver when it is that receiver or one of its ancestors (a screen holds its
// buttons and timers, a child-window frame its screen). The ancestors are those the receiver had
// when its handler began, noted then: the bookkeeping never reaches through a receiver or its
// relatives afterwards, since any of them may be destroyed meanwhile (a handler may delete its
// receiver; a dialog torn down sends events while its children are half destroyed).

#include <functional>
#include <vector>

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
// and asked for again once the outermost such handler has returned, whichever way it returned.
bool holdDeletion(QObject *object);
// Deletes the object at once or, while it holds a running receiver, as holdDeletion does.
void deleteWhenIdle(QObject *object);

// Notes that an object still in existence has been unloaded (a screen whose close went through).
void noteUnloaded(QObject *object);
// True when the object, or one that holds it, has been unloaded.
bool isUnloaded(const QObject *object);
// Runs `hook` with each object whose deletion is held: it is unloaded already, though its
// `destroyed` comes only once its handlers have returned.
void addHeldDeletionHook(std::function<void(QObject *held)> hook);

// Made inside a handler, runs `end` once when an object that holds that handler's receiver is
// unloaded while this lives: what the handler started and must not outlast its screen ends there
// (a busy pointer, a modal wait closed as if cancelled). Made outside any handler, it never runs.
class EndsWithUnload {
public:
    explicit EndsWithUnload(std::function<void()> end);
    ~EndsWithUnload();
    EndsWithUnload(const EndsWithUnload &) = delete;
    EndsWithUnload &operator=(const EndsWithUnload &) = delete;

private:
    friend void noteUnloaded(QObject *object);
    std::vector<const void *> m_chain; // the handler's receiver and its ancestors; only compared
    std::function<void()> m_end;
};

// Called as a box, prompt or wait returns: throws ScreenUnloaded when the receiver of the
// innermost running handler has been unloaded meanwhile, or is to be closed (closeSoon).
void stopIfUnloaded();

// A store of the PC's own files or databases that the clerk confirms in a box: `confirm` asks
// (true for yes, or where nothing needs asking) and `store` makes the store from what the handler
// gathered before the box (true when made; a failure is told by the store). The link's end is
// no reason to lose it: neither stops where the screen was unloaded or is to be closed meanwhile,
// so the store is made, or its failure told, whatever the link did. The handler then stops as
// stopIfUnloaded does, before it touches the screen again. True when the store was made.
bool runConfirmedStore(const std::function<bool()> &confirm, const std::function<bool()> &store);

// A yield inside a handler: lets pending events run (the link's among them), then stops as
// stopIfUnloaded does, before the handler reads anything of a screen that may have gone.
void yieldToEvents(const char *where = __builtin_FUNCTION());

// Closes the screen once the event under way has been handled, so its closing does not run
// inside that event (a session that has ended closes its screen so). Until the close runs, its
// handlers stop at their next wait as if it were unloaded already: what they would do after the
// wait belongs to a session that is over. The close itself runs as any other.
void closeSoon(QObject *screen);
// Whether the screen's close is pending (closeSoon): what it would still do belongs to a session
// that is over.
bool closesSoon(const QObject *screen);
