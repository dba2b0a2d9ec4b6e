#pragma once
// A window that opens link sessions (gsbNetSessionOpen). The hub puts its link control into
// tcpSock, and the window then hears the control's answers, errors and close, each after the
// hub has handled it.

#include "link/QVRTcpipSocket.h"

#include <QPointer>

class QObject;

class QzSessionOwner {
public:
    virtual ~QzSessionOwner() = default;

    // The window itself: its name, and the object whose end ends its hearing of the session.
    virtual QObject *sessionForm() = 0;
    virtual void tcpSock_ReceiveComplete(qint32 bytesTotal, const QByteArray &RecvData) = 0;
    virtual void tcpSock_Error(qint16 Number, const QString &Description, qint32 sCode) = 0;
    // The link ended from the unit's side (after the session has handled it).
    virtual void tcpSock_Closed() {}
    // The unit refused the session (0xF6), told in the hub's box: the window goes on as after
    // a link error of its session, through its error handler.
    virtual void sessionRefused(const QString &text);
    // The session ended the window's work (the unit holds no schedule): it closes.
    virtual void unloadForSession();

    QPointer<QVRTcpipSocket> tcpSock;
};
