#pragma once
// A close request as the window system sends it (title bar, keyboard, task bar): marked
// spontaneous, unlike the program's own close(), so a window can tell the operator's request
// from its program's.

#include <QApplication>
#include <QCloseEvent>
#include <QWidget>
#include <QtTest/qtestspontaneevent.h>

// Delivers the request and tells whether the window accepted it.
inline bool windowSystemClose(QWidget &window)
{
    QCloseEvent event;
    QSpontaneKeyEvent::setSpontaneous(&event);
    qApp->notify(&window, &event);   // as the window system delivers it: sendEvent would clear the mark
    return event.isAccepted();
}
