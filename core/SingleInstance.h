#pragma once
// Single-instance forms: loaded on first use, reached through one accessor, unloaded by their
// users (and between tests). A form derives from SingleInstance<itself>; a form whose
// constructor is private befriends SingleInstance<itself>.

#include "core/MainWindowRef.h"

#include <QPointer>
#include <utility>

template <class Form>
class SingleInstance {
public:
    static Form *loaded() { return instance.data(); }
    // The form, made from `args` when it is not loaded yet.
    template <class... Args>
    static Form *load(Args &&...args)
    {
        if (!instance)
            instance = new Form(std::forward<Args>(args)...);
        return instance.data();
    }
    // Destroys the form at once, with its child-window frame when it has one.
    static void unload()
    {
        if (Form *form = instance.data())
            delete childWindowFrame(form);
    }

private:
    inline static QPointer<Form> instance;
};
