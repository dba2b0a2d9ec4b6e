#pragma once
// Single-instance forms: loaded on first use, reached through one accessor, unloaded by their
// users (and between tests). A form derives from SingleInstance<itself>; a form whose
// constructor is private befriends SingleInstance<itself>.
//
// A form whose close has gone through, or whose deletion waits for its handlers
// (core/ScreenLifetime.h), is only waiting for its deletion: it no longer counts as loaded, and
// a load in that time lets it go and makes a new one, so that an opener never hands out a
// screen that is about to vanish and the old one's last steps cannot reach the new one.

#include "core/MainWindowRef.h"
#include "core/ScreenLifetime.h"

#include <QPointer>
#include <utility>

class QWidget;

// Lets isClosedForGood tell a close that went through from one the form refused.
void watchClose(QWidget *form);
// True when the form, deleted on close, has been closed and awaits its deletion.
bool isClosedForGood(const QWidget *form);

template <class Form>
class SingleInstance {
public:
    static Form *loaded() { return instance && !gone(instance) ? instance.data() : nullptr; }
    // The form, made from `args` when it is not loaded yet.
    template <class... Args>
    static Form *load(Args &&...args)
    {
        if (instance && gone(instance))
            unload();
        if (!instance) {
            instance = new Form(std::forward<Args>(args)...);
            watchClose(instance);
        }
        return instance.data();
    }
    // Destroys the form, with its child-window frame when it has one: at once, or while one of
    // its handlers runs, once that returns (the form no longer counts as loaded meanwhile).
    static void unload()
    {
        if (Form *form = instance.data()) {
            instance = nullptr;
            deleteWhenIdle(childWindowFrame(form));
        }
    }

private:
    // Closed or unloaded, only waiting for its deletion.
    static bool gone(const Form *form) { return isClosedForGood(form) || isUnloaded(form); }

    inline static QPointer<Form> instance;
};
