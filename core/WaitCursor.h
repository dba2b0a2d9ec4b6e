#pragma once
// The busy pointer, shown for as long as an object of this class lives: a screen or a step
// owns one, so the pointer comes back on every way out, the owner's destruction included.
// It is the main window's pointer once that window is up (the screens stand in it; a box or
// dialog over it keeps the arrow); before then, and in a program without one, the whole
// program's. Holders may overlap and end in any order: the pointer is normal again when the
// last one ends.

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
    QPointer<QWidget> m_window;
    bool m_programWide = false;
};
