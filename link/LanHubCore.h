#pragma once
// What the session hubs of both programs share: the one link control of their sessions, the
// frame writer behind the four send members (header, last frame kept), the keep-alive timer
// that every send stops and that an answer ending an exchange starts again, the deferred
// command, and waits that die with the session that asked for them. Each program's hub adds
// what its sessions do with the frames; this class decides nothing about them.

#include "link/QVRTcpipSocket.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QTimer>
#include <functional>
#include <memory>

class LanHubCore : public QObject {
    Q_OBJECT
public:
    explicit LanHubCore(std::unique_ptr<const LanResultPolicy> policy, QObject *parent = nullptr);
    ~LanHubCore() override;

    // A session is open between these two; the writer sends nothing outside one, and a wait
    // or deferred command of an ended session never runs.
    void beginSession();
    void endSession();
    bool sessionOpen() const { return m_open; }
    // Drops the deferred command and the waits asked for so far, the session staying open:
    // nothing they would send may follow (or, held by the link, replace) a closing frame.
    void dropPending();

    // The four send members. Each builds the frame's body, the writer completes its header,
    // stops a running keep-alive and hands the frame to the link control.
    void msbSendCommand(quint8 bCommand);
    void msbSendResult(quint8 bCommand, quint8 bResult);
    void msbSendResultSeq(quint8 bCommand, quint8 bResult, qint16 iSeq, bool fLast);
    // `bSend` holds at least the 21-byte header; its bytes 0-19 are overwritten.
    void msbSendData(quint8 bCommand, const QByteArray &bSend);
    // Sends a frame again exactly as it went before: no header, no keep-alive stop, no memo.
    void resendAsIs(const QByteArray &frame);

    // What the unit owes the session: nothing, the answer to the frame last handed to the link
    // (a request, or the acknowledgement of a chunk that is not the last), or the data an
    // accepted answer announced. The sends set it, and each frame the unit sends.
    enum class Owed { Nothing, Answer, Data };
    Owed owed() const { return m_owed; }
    // The unit sent a frame: an accepted answer to a request for data announces that data.
    void unitSent(quint8 command, bool accepted);

    // The frame last handed to the link control (byte 20 its command, 23 a chunk's flag).
    const QByteArray &lastSent() const { return mbSendData; }
    // fLast of the last chunk acknowledgement sent.
    bool lastChunkAcknowledged() const { return mfLastChunk; }

    // Keep-alive: running exactly while no exchange is under way.
    void startKeepAlive(quint8 command, const QString &memo);
    void stopKeepAlive();
    // A phase that ends without an exchange (a read served from the session's own copy) has
    // nothing to restart the keep-alive, and a keep-alive answered during it restarted none:
    // the keep-alive goes on from its end, unless one is out or an answer is owed.
    void resumeKeepAlive();
    // The last frame handed to the link is a keep-alive whose answer has not been taken: a
    // second one would make the unit's late answer to the first pass for the answer to it.
    bool keepAliveUnanswered() const { return m_keepAliveUnanswered; }
    void keepAliveAnswered() { m_keepAliveUnanswered = false; }
    // Whether a received command (or the working code a hub puts in its place) ends an
    // exchange, so that the keep-alive starts: low four bits 4, 5, 0xA, 0xB or 0xC.
    static bool endsExchange(int workingCode);

    // The deferred command: sent once the timer's interval has passed; a later one replaces
    // an earlier one that has not gone yet.
    void deferCommand(quint8 command);
    quint8 deferredCommand() const { return m_deferred; }

    // Runs `action` once after `ms`, unless the session has ended meanwhile.
    void later(int ms, std::function<void()> action);

    QVRTcpipSocket *const tcpSock;
    QTimer *const tmrConnKeep;      // keep-alive, 1,000 ms by default
    QTimer *const tmrSendInterval;  // deferred command, 150 ms by default

protected:
    // Sends the deferred command once its wait has passed.
    virtual void sendDeferred(quint8 command) { msbSendCommand(command); }

signals:
    // The keep-alive picture: running or stopped.
    void keepAliveShown(bool running);
    // A memo row of the communication log ("送信直前", "送信完了", "受信完了").
    void memoAdded(quint8 command, const QString &memo);

private:
    void msbSendFrame(Owed owed);
    void tmrSendInterval_Timer();

    QByteArray mbSendData;
    bool mfLastChunk = false;
    bool m_keepAliveUnanswered = false;
    Owed m_owed = Owed::Nothing;
    quint8 m_deferred = 0;
    bool m_open = false;
    quint64 m_session = 0; // counts sessions, so that waits of an ended one do nothing
};
