#include "qztool/shell/QzSessionOwner.h"

#include <QMetaObject>
#include <QWidget>

void QzSessionOwner::unloadForSession()
{
    // Closed once the handler that decided it has returned.
    if (QWidget *form = sessionForm())
        QMetaObject::invokeMethod(form, "close", Qt::QueuedConnection);
}
