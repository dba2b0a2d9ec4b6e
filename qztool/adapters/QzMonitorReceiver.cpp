/*
 * Receives status datagrams, answers the accepted ones after a delay and turns their data into
 * calls on the host. A datagram passes from udpSock_ReadyRead through receive into m_pending; when
 * m_ackDelay runs out, ackDelay_Timeout acknowledges it, applies it and reads on. m_pending is the
 * gate: while it is set, nothing more is taken from the socket. msAdapterState and mbLastSeq let
 * repeated data be acknowledged without being applied again.
 */
#include "qztool/adapters/QzMonitorReceiver.h"

#include "core/QvrError.h"
#include "core/SafeFileWrite.h"
#include "core/mdlErrorReport.h"
#include "link/SocketCodes.h"

#include <QDir>
#include <QNetworkDatagram>
#include <QNetworkProxy>

namespace {

const QString udpLogName = QStringLiteral("/UdpLog.log");

QString socketLogFolder(const QString &programFolder)
{
    return programFolder + QStringLiteral("/SocketLog");
}

} // namespace

// The host is held by reference and must outlive this object. msAdapterState has one byte for each
// adapter, with adapter n at index n - 1.
QzMonitorReceiver::QzMonitorReceiver(QzMonitorHost &host, QzMonitorReceiverSettings settings, QObject *parent)
    : QObject(parent), m_host(host), m_settings(std::move(settings)),
      msAdapterState(QzMonitorLayout::AdapterCount, '\0')
{
    udpSock.setObjectName(QStringLiteral("udpSock"));
    // The adapters send straight to this computer on the LAN: a desktop proxy is not theirs.
    udpSock.setProxy(QNetworkProxy::NoProxy);
    m_ackDelay.setSingleShot(true);
    m_ackDelay.setInterval(kAckDelayMs);
    connect(&udpSock, &QUdpSocket::readyRead, this, &QzMonitorReceiver::udpSock_ReadyRead);
    connect(&udpSock, &QUdpSocket::errorOccurred, this, &QzMonitorReceiver::udpSock_Error);
    connect(&m_ackDelay, &QTimer::timeout, this, &QzMonitorReceiver::ackDelay_Timeout);
}

QString QzMonitorReceiver::bindSocket(quint16 port)
{
    // A datagram still waiting is dropped unanswered. The timer must stop along with it, because
    // ackDelay_Timeout uses m_pending without testing that it is set.
    m_ackDelay.stop();
    m_pending.reset();
    udpSock.close();
    // The port belongs to this monitor alone: a second program bound to it would take its datagrams.
    if (udpSock.bind(QHostAddress::AnyIPv4, port, QAbstractSocket::DontShareAddress))
        return {};
    const SocketFailure failure = socketFailureOf(udpSock.error(), false);
    if (udpSock.error() == QAbstractSocket::AddressInUseError)
        return QStringLiteral("アドレス、またはポートが使用されているため接続できません。");
    return udpSock.errorString() + QStringLiteral("( %1 )").arg(failure.number);
}

QString QzMonitorReceiver::rebindIfPortChanged(quint16 port)
{
    // A socket that is not bound, for instance after a failed bind, is bound again even if the
    // port is the same.
    if (udpSock.state() == QAbstractSocket::BoundState && udpSock.localPort() == port)
        return {};
    return bindSocket(port);
}

void QzMonitorReceiver::reset()
{
    // The socket and a waiting datagram are left alone, so a datagram received before the reset
    // can still be applied after it.
    msAdapterState.fill('\0');
    mbLastSeq = 0;
}

void QzMonitorReceiver::udpSock_ReadyRead()
{
    // One datagram at a time: while one waits for its acknowledgement the rest stay queued.
    while (!m_pending && udpSock.hasPendingDatagrams()) {
        const QNetworkDatagram datagram = udpSock.receiveDatagram();
        receive(datagram.data(), datagram.senderAddress(), quint16(datagram.senderPort()));
    }
}

void QzMonitorReceiver::receive(const QByteArray &datagram, const QHostAddress &sender, quint16 senderPort)
{
    // Logged before any check, so in debug mode the log also shows the datagrams dropped below.
    msbWriteUdpLog(datagram);
    // Another host on the network must not drive the monitor of the school's broadcasts.
    const QHostAddress unit = m_host.unitAddress();
    // The null test is needed by itself: toIPv4Address gives 0 for a null address and also for a
    // sender that is not IPv4, so the two would compare equal.
    if (unit.isNull() || sender.toIPv4Address() != unit.toIPv4Address())
        return;
    QzDatagramCheck check = qzCheckDatagram(datagram);
    if (!check.frame) {
        m_host.msbWriteLog({check.errorText, QzLogCategory::Error});
        return;
    }
    // This comes after the check, so a malformed datagram from the unit is logged even while the
    // PC is not registered.
    if (!m_host.monitorEntry())
        return;
    // The unit's address and the port are kept with the frame, so the answer goes to where the
    // datagram came from even if the settings change during the wait.
    m_pending = Pending{std::move(*check.frame), unit, senderPort};
    m_ackDelay.start();
}

void QzMonitorReceiver::ackDelay_Timeout()
{
    const Pending pending = std::move(*m_pending);
    // Emptied before the datagram is handled, because the read at the end takes nothing while
    // m_pending is set.
    m_pending.reset();
    // The registration may have ended while the datagram waited; then it no longer counts.
    if (m_host.monitorEntry()) {
        // The answer goes out before the data are compared with the last ones, so a repeated
        // datagram is acknowledged too.
        msbSendUdpAck(pending.frame.command, pending.unit, pending.port);
        m_host.msbDatagramAccepted(QDateTime::currentDateTime(), qzMonitorCommandLabel(pending.frame.command));
        if (pending.frame.command == qmMonitorInfo)
            msbApplyMonitorInfo(pending.frame.data);
        else
            msbApplyStateChange(pending.frame.data);
    }
    // Qt does not signal readyRead again for datagrams left unread, so those queued during the
    // wait must be fetched here, or reception would stall.
    udpSock_ReadyRead();
}

void QzMonitorReceiver::msbSendUdpAck(std::uint8_t command, const QHostAddress &unit, quint16 port)
{
    const QByteArray ack = qzBuildMonitorAck(command, m_settings.versionByte);
    udpSock.writeDatagram(ack, unit, port);
    msbWriteUdpLog(ack);
}

void QzMonitorReceiver::msbApplyMonitorInfo(const QByteArray &data)
{
    if (data == msAdapterState)
        return;
    m_host.msbReadSetting();
    // One changed byte is enough to report all the adapters again, not just the changed one. The
    // check has made sure of 50 bytes, so adapter 50 reads index 49.
    for (int adapter = 1; adapter <= QzMonitorLayout::AdapterCount; ++adapter)
        m_host.msbAdapterEvent(adapter, static_cast<std::uint8_t>(data[adapter - 1]), 0, 0);
    // Stored after the loop, so adapterStates() still gives the previous states while the host
    // handles the events.
    msAdapterState = data;
}

void QzMonitorReceiver::msbApplyStateChange(const QByteArray &data)
{
    const QzStateChange change = qzReadStateChange(data);
    // Only equality with the last sequence byte counts, so the step from 255 to 0 needs no special
    // case.
    if (change.sequence == mbLastSeq)
        return; // acknowledged already
    mbLastSeq = change.sequence;
    if (change.adapter >= 1)
        m_host.msbSetTile(change.adapter, change.state);
    switch (change.state) {
    case qasNone:
    case qasNormal:
    case qasStartDetected:
    case qasIpDuplicate:
    case qasMacChanged:
    case qasConnectError:
        m_host.msbAdapterEvent(change.adapter, change.state, change.param1, change.param2);
        break;
    case qasBroadcast:
        // The whole record goes along because the source (param2) and the originator's address are
        // in it.
        m_host.msbRemoteEvent(change.adapter, change.param1, change);
        break;
    case qasScheduleChanged:
        m_host.msbWriteLog({QStringLiteral("スケジュールデータが変更されました。"), QzLogCategory::Info});
        break;
    case qasSoundChanged:
        m_host.msbWriteLog({QStringLiteral("音源データが変更されました。(%1)").arg(change.param2), QzLogCategory::Info});
        break;
    case qasMonitorCancelled:
        m_host.msbMonitorCancelled(change.param1, true);
        break;
    default:
        m_host.msbWriteLog({QStringLiteral("不明な状態変化通知（%1）").arg(QString::number(change.state, 16).toUpper()),
                            QzLogCategory::Fault});
        // Returns instead of breaking, so an unknown state is not stored in msAdapterState.
        return;
    }
    // Adapter 0 would give index -1. The upper end needs no test here, since qzCheckDatagram
    // refuses numbers above 50.
    if (change.adapter >= 1)
        msAdapterState[change.adapter - 1] = static_cast<char>(change.state);
}

void QzMonitorReceiver::msbWriteUdpLog(QByteArrayView datagram)
{
    if (!m_settings.debugMode)
        return;
    gsbOpenLogFile(socketLogFolder(m_settings.programFolder), udpLogName,
                   (qzUdpLogLine(datagram, QTime::currentTime()) + QStringLiteral("\r\n")).toUtf8());
    m_host.msbWriteDebugLog(qzUdpDebugLine(datagram));
}

void QzMonitorReceiver::udpSock_Error(QAbstractSocket::SocketError error)
{
    // The socket stays bound; the monitor's watchdog decides what a silence means.
    if (!m_settings.debugMode)
        return;
    const QString folder = socketLogFolder(m_settings.programFolder);
    QDir().mkpath(folder);
    const SocketFailure failure = socketFailureOf(error, false);
    const QStringList fields{QTime::currentTime().toString(QStringLiteral("HH:mm:ss.zzz")),
                             QString::number(failure.number), udpSock.errorString(),
                             QString::number(failure.sCode), udpSock.objectName()};
    try {
        gsbAppendToFile(folder + udpLogName, (fields.join(QLatin1Char('\t')) + QStringLiteral("\r\n")).toUtf8());
    } catch (const QvrError &) {
        // Dropped unseen, as it always was: the socket's error is the watchdog's to judge, and a
        // box at each failing datagram would bury the screen.
    }
}
