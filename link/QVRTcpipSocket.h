#pragma once
// The link control: one TCP client connection to the main unit, carrying whole frames. It
// connects and reports the socket's state, sends each frame whole or in pieces with at least a
// fixed gap between frames, watches the connection, each write and each answer with a wait,
// hands every read to the frame receiver and raises what the receiver finds as its events, and
// dumps raw frames in debug mode. It knows nothing of what the frames mean beyond their headers.
//
// Bytes are read as they arrive; the events found in them are raised one at a time from the
// event loop, in arrival order, each once. All handlers of an event run before the next one is
// raised, unless a handler shows a modal box or waits: the event loop then runs inside it, and
// the frames that arrive meanwhile are read and raised there, as the link's timers keep
// running. The unit's close and a socket failure are raised after the frames read before them.
//
// The owner (a session hub) sets the host, port, connect mode and intervals, calls Connect,
// sends with SendBytes and reacts to the events; it alone decides what follows an error.

#include "link/LanReceiver.h"
#include "link/LanResultPolicyPc.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <QTcpSocket>
#include <QTimer>
#include <deque>
#include <functional>
#include <memory>

class QVRTcpipSocket : public QObject {
    Q_OBJECT
public:
    // What the host window stores with the control.
    struct Properties {
        qint16 ConnectInterval = 30000;
        qint16 SendInterval = 30000;
        qint16 ReceiveInterval = 30000;
        qint32 DevideSize = 204800;
        qint16 DevideInterval = 20;
        bool DebugMode = false;
    };
    // The values both programs' session hubs store: a 10 s connect wait, 15 s send and receive
    // waits, 4096-byte pieces 1 ms apart.
    static constexpr Properties HubProperties{10000, 15000, 15000, 4096, 1, false};

    static constexpr qint32 MaxDevideSize = 204800;
    static constexpr qint32 MinDevideSize = 1024;
    // The least time between the end of one frame and the start of the next.
    static constexpr int FrameGapMs = 100;

    // The policy chooses the program's build (its result rows and checks); QVR-PC's by default.
    explicit QVRTcpipSocket(std::unique_ptr<const LanResultPolicy> policy
                            = std::make_unique<LanResultPolicyPc>(),
                            QObject *parent = nullptr);
    ~QVRTcpipSocket() override;

    // Properties read back exactly as stored (the piece size without the clamp of its write).
    void loadProperties(const Properties &stored);

    // The PC's own address on the link, dotted.
    QString LocalIP() const;
    // Host and port are kept while connecting or connected: a write then is dropped.
    void setRemoteHost(const QString &sIpAddress);
    qint32 RemotePort() const { return m_remotePort; }
    void setRemotePort(qint32 port);
    void setConnectMode(quint8 mode) { m_receiver.setConnectMode(mode); }
    // 0 Closed ... 9 Error (SocketCodes.h); after a socket failure 9 until the next Connect or
    // Disconnect.
    qint16 State() const;

    qint16 ConnectInterval() const { return m_connectWait.interval(); }
    void setConnectInterval(qint16 ms) { m_connectWait.setInterval(ms); }
    qint16 SendInterval() const { return m_sendWait.interval(); }
    void setSendInterval(qint16 ms) { m_sendWait.setInterval(ms); }
    qint16 ReceiveInterval() const { return m_receiveWait.interval(); }
    void setReceiveInterval(qint16 ms) { m_receiveWait.setInterval(ms); }
    qint32 DevideSize() const { return m_devideSize; }
    // 0 or more than 204800 stores 204800, less than 1024 stores 1024.
    void setDevideSize(qint32 bytes);
    qint16 DevideInterval() const { return m_devideTimer.interval(); }
    void setDevideInterval(qint16 ms) { m_devideTimer.setInterval(ms); }
    bool DebugMode() const { return m_debugMode; }
    void setDebugMode(bool on) { m_debugMode = on; }

    // Milliseconds since the unit last sent anything on the link, or since the link connected.
    qint64 msSinceHeard() const { return m_heard.isValid() ? m_heard.elapsed() : 0; }

    // The frame that the event being raised answers, as it stood when the answer was read: a
    // refusal's request, whatever was handed over since. Read it before a box lets the next
    // event be raised.
    const QByteArray &answeredRequest() const { return m_answeredRequest; }

    // Shortens the gap between frames, so that tests need not wait it out.
    void setFrameGap(int ms) { m_frameGap.setInterval(ms); }

    // Errors 3 (already connected) and 1 (no host) are raised at once; while connecting it does
    // nothing.
    void Connect();
    // Ends the link without an event: partial frames, waits, pieces and any held frame go.
    void Disconnect();
    // The unit's close or a socket failure has ended the link and is still to be raised.
    bool endUnraised() const { return m_endUnraised; }
    // One whole frame. Raises Error 2 when not connected, unless the unit's close or a socket
    // failure is still to be raised: that event tells the owner. Within the gap after a frame,
    // or while a frame is still going out, it is held and sent when the gap ends; a frame
    // handed over while one is held replaces it, unless the held one acknowledges the unit's
    // data: the new frame then waits behind it for a gap of its own. Throws QvrError when a
    // chunk's sequence number overflows.
    void SendBytes(const QByteArray &bSendData);
    // Whether a frame handed over has still to go out whole (held for the gap, or going out).
    bool sending() const { return !m_outgoing.isEmpty() || !m_held.empty(); }
    // The owner stops waiting for a sound delete's late answer (the operator's 中止): the wait
    // ends and the delete is raised as answered with 0xF1, so the owner's run of deletes ends
    // as cancelled and the link serves the next exchange; the unit's answer, should it still
    // come, is taken in silently. Nothing while no late answer is awaited.
    void giveUpLateSoundDelete();

signals:
    void Connected();
    void Closed();
    void SendProgress(qint32 bytesSent, qint32 bytesRemaining);
    void SendComplete(const QByteArray &SendData);
    void ReceiveProgress(qint32 bytesReceive, qint32 bytesRemaining);
    void ReceiveComplete(qint32 bytesTotal, const QByteArray &RecvData);
    void ReceiveModeChange(quint8 Command, quint8 Result, const QByteArray &RecvData);
    void ReceiveNowOnAir(quint8 Result, const QByteArray &RecvData);
    void ReceiveTakeTime(quint8 Command);
    void ReceiveConnectNG(quint8 Command, const QByteArray &RecvData, quint8 SubCode);
    void ReceiveDataError(qint16 Number, const QString &Description, const QByteArray &RecvData);
    void Error(qint16 Number, const QString &Description, qint32 sCode);
    void StateChange(qint16 State);
    // The adapter tool's check of the unit's version: passed, or the unit is too old (raised
    // before the refusal's Error).
    void UnitVersionChecked(bool supported);

private:
    void raiseOwnError(int number);
    void stopWaits();
    // Closes the socket on our own account, so that its close is not taken for the unit's.
    void closeSocket();
    void transmit(const QByteArray &frame);
    void writePiece();

    void onConnected();
    void onDisconnected();
    void onSocketError(QAbstractSocket::SocketError error);
    void onBytesWritten(qint64 bytes);
    void onReadyRead();
    // Events wait in arrival order and are raised from the event loop; `ending` marks the
    // unit's close or a failure, after which nothing more arrives on this link.
    void post(std::function<void()> raiseIt, bool ending = false);
    void scheduleRaise();
    void raiseNext();
    void dropUnraised();
    void raise(const LanReceiveEvent &ev);
    void onFrameGapOver();
    void onReceiveWaitOver();
    void nameState();

    void dump(const QByteArray &frame, bool sent);

    QTcpSocket m_socket;
    LanReceiver m_receiver;

    QString m_remoteHost;
    qint32 m_remotePort = 0;
    qint32 m_devideSize = MaxDevideSize;
    bool m_debugMode = false;

    QTimer m_connectWait;
    QTimer m_sendWait;
    QTimer m_receiveWait;
    QTimer m_frameGap;
    QTimer m_devideTimer;
    QElapsedTimer m_heard;

    QByteArray m_outgoing;      // the frame being written, whole or piece by piece
    qint64 m_outgoingAt = 0;    // its bytes handed to the socket so far
    qint64 m_pieceUnwritten = 0;// bytes of the last write the socket has still to report
    std::deque<QByteArray> m_held; // frames waiting for the gap to end, oldest first
    QByteArray m_answeredRequest;

    bool m_failed = false;      // a socket failure ended the link
    bool m_selfClosing = false; // our own close is under way
    bool m_naming = false;      // state changes are being reported
    std::deque<std::function<void()>> m_unraised; // events read but not raised yet
    bool m_raiseScheduled = false;
    bool m_endUnraised = false; // the link's end waits among them
    QString m_stateText;
    int m_dumpCount = 0;
    quint64 m_link = 0;         // counts links, so that handlers notice a Disconnect under them
};
