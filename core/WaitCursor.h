#pragma once
// The busy pointer, shown for as long as an object of this class lives: a screen or a step
// owns one, so the pointer comes back on every way out, the owner's destruction included.
// It is the main window's pointer once that window is up (the screens stand in it; a box or
// dialog over it keeps the arrow); before then, and in a program without one, the whole
// program's. Holders may overlap and end in any order: the pointer is normal again when the
// last one ends. A holder made inside a screen's handler also ends when that screen is unloaded,
// though the handler may still wait in a box and the screen's deletion with it
// (core/ScreenLifetime.h).

#include "core/ScreenLifetime.h"

#include <QPointer>
#include <qnamespace.h>

class QWidget;

class WaitCursor {
public:
    explicit WaitCursor(Qt::CursorShape shape = Qt::WaitCursor);
    ~WaitCursor();
    WaitCursor(const WaitCursor &) = delete;
    WaitCursor &operator=(const WaitCursor &) = delete;

private:
    void release();

    QPointer<QWidget> m_window;
    bool m_programWide = false;
    bool m_released = false;
    EndsWithUnload m_unload; // last: what it runs uses the members above
};
