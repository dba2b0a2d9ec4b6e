/*
 * Decides from the event type, its origin and the enabled state of the screen whether to refuse an
 * event; other events pass untouched.
 */
#include "core/DisabledScreenClose.h"

#include <QEvent>
#include <QMdiSubWindow>

bool refusedWhileDisabled(QObject *receiver, QEvent *event)
{
    if (!receiver->isWidgetType())
        return false;
    auto *frame = qobject_cast<QMdiSubWindow *>(receiver);
    switch (event->type()) {
    case QEvent::Close:
        // A close() call in the program is not spontaneous and goes through.
        if (!event->spontaneous())
            return false;
        break;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
        // A disabled control takes no click already; the frame around a screen still would.
        if (!frame)
            return false;
        break;
    default:
        return false;
    }
    // For a frame, the state of the screen inside it decides; an empty frame refuses nothing.
    const QWidget *screen = frame ? frame->widget() : static_cast<QWidget *>(receiver);
    if (!screen || screen->isEnabled())
        return false;
    event->ignore();
    return true;
}
