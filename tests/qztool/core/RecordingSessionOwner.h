#pragma once
// An owner of the adapter tool's link sessions for tests: a window (`Form` = QWidget) or an
// object without one (QObject), recording what its link control told it after the session.

#include "link/LanFrame.h"
#include "qztool/shell/QzSessionOwner.h"

#include <QList>
#include <functional>

template <class Form>
class RecordingSessionOwner : public Form, public QzSessionOwner {
public:
    explicit RecordingSessionOwner(const QString &name) { this->setObjectName(name); }
    Form *sessionForm() override { return this; }
    void tcpSock_ReceiveComplete(qint32, const QByteArray &RecvData) override
    {
        received << lanCommandOf(RecvData);
        if (onFrame)
            onFrame(RecvData);
    }
    void tcpSock_Error(qint16 Number, const QString &, qint32) override { errors << Number; }

    QList<quint8> received;
    QList<int> errors;
    std::function<void(const QByteArray &)> onFrame;
};
