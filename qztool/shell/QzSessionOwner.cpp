#include "qztool/shell/QzSessionOwner.h"

#include <QMetaObject>
#include <QObject>

void QzSessionOwner::unloadForSession()
{
    // Closed once the handler that decided it has returned.
    if (QObject *form = sessionForm())
        QMetaObject::invokeMethod(form, "close", Qt::QueuedConnection);
}
