#include "qztool/shell/QzSessionOwner.h"

#include "link/LanFrame.h"

#include <QMetaObject>
#include <QObject>

void QzSessionOwner::unloadForSession()
{
    // Closed once the handler that decided it has returned.
    if (QObject *form = sessionForm())
        QMetaObject::invokeMethod(form, "close", Qt::QueuedConnection);
}

void QzSessionOwner::sessionRefused(const QString &text) { tcpSock_Error(LanErrorCode::leResult, text, 0); }
