#pragma once
// Single-instance forms: loaded on first use, reached through one accessor, unloaded by their
// users (and between tests). A form derives from SingleInstance<itself>.

#include <QPointer>

template <class Form>
class SingleInstance {
public:
    static Form *loaded() { return instance.data(); }
    static Form *load()
    {
        if (!instance)
            instance = new Form();
        return instance.data();
    }
    static void unload() { delete instance.data(); }

private:
    inline static QPointer<Form> instance;
};
