#pragma once
// The adapter status monitor's side of the UDP status protocol: the socket on the monitor
// port, the check and acknowledgement of every datagram, and the protocol state the monitor
// keeps (the last known state of each adapter and the sequence byte of the last state change).
// What a datagram means for the tiles, the event list and the logs goes to the monitor window
// through QzMonitorHost, so the protocol runs without it.

#include "qztool/adapters/QzMonitorDatagram.h"
#include "qztool/adapters/QzMonitorEvent.h"

#include <QByteArray>
#include <QDateTime>
#include <QHostAddress>
#include <QObject>
#include <QTimer>
#include <QUdpSocket>
#include <optional>

// What the monitor window does with the datagrams that count.
class QzMonitorHost {
public:
    virtual ~QzMonitorHost() = default;
    // The PC is registered at the unit for status datagrams (gfMonitorEntry).
    virtual bool monitorEntry() const = 0;
    // The main unit as the settings name it now: datagrams from any other address are dropped
    // unanswered. Asked for each datagram, so a unit changed in the options counts at once.
    virtual QHostAddress unitAddress() const = 0;
    // A datagram was acknowledged: the watchdog starts again, the notification icon shows
    // reception, the last error text is emptied; `when` and the command's label are shown.
    virtual void msbDatagramAccepted(const QDateTime &when, const QString &commandLabel) = 0;
    // Reloads the tiles' numbers, comments and addresses from the registered adapter list.
    virtual void msbReadSetting() = 0;
    virtual void msbSetTile(int adapter, std::uint8_t state) = 0;
    virtual void msbAdapterEvent(int adapter, std::uint8_t state, std::uint8_t param1, std::uint8_t param2) = 0;
    virtual void msbRemoteEvent(int adapter, std::uint8_t remoteNo, const QzStateChange &change) = 0;
    virtual void msbMonitorCancelled(std::uint8_t reason, bool popup) = 0;
    // A line for the debug log and the application log with its category.
    virtual void msbWriteLog(const QzMonitorEvent &event) = 0;
    // A line for the debug log alone (written in debug mode only).
    virtual void msbWriteDebugLog(const QString &text) = 0;
};

struct QzMonitorReceiverSettings {
    QString programFolder;          // "SocketLog/UdpLog.log" lies below it
    bool debugMode = false;         // the datagram log is written in debug mode only
    std::uint8_t versionByte = 0x10; // the program's version as the acknowledgement gives it
};

class QzMonitorReceiver : public QObject {
    Q_OBJECT
public:
    // The unit acknowledges nothing, so the tool waits this long before it answers.
    static constexpr int kAckDelayMs = 100;

    QzMonitorReceiver(QzMonitorHost &host, QzMonitorReceiverSettings settings, QObject *parent = nullptr);

    // Binds the socket to the monitor port (0 picks a free one). Returns the text of the
    // monitor's event when that fails, else an empty text.
    QString bindSocket(quint16 port);
    // Binds again when a registration names a port other than the one bound.
    QString rebindIfPortChanged(quint16 port);
    quint16 localPort() const { return udpSock.localPort(); }

    // Forgets the adapters' states and the last sequence byte (the tiles were reset).
    void reset();
    const QByteArray &adapterStates() const { return msAdapterState; }
    std::uint8_t lastSequence() const { return mbLastSeq; }

private slots:
    void udpSock_ReadyRead();
    void udpSock_Error(QAbstractSocket::SocketError error);
    void ackDelay_Timeout();

private:
    void receive(const QByteArray &datagram, const QHostAddress &sender, quint16 senderPort);
    void msbSendUdpAck(std::uint8_t command, const QHostAddress &unit, quint16 port);
    void msbWriteUdpLog(QByteArrayView datagram);
    void msbApplyMonitorInfo(const QByteArray &data);
    void msbApplyStateChange(const QByteArray &data);

    QzMonitorHost &m_host;
    QzMonitorReceiverSettings m_settings;
    QUdpSocket udpSock;
    // A checked datagram waiting for its acknowledgement; later ones wait in the socket.
    struct Pending {
        QzMonitorFrame frame;
        QHostAddress unit;
        quint16 port = 0;
    };
    std::optional<Pending> m_pending;
    QTimer m_ackDelay;
    QByteArray msAdapterState;
    std::uint8_t mbLastSeq = 0;
};
