#pragma once
// What a link session does the same way in both programs, over the hub's link control and
// frame writer: its load and the owner's start memo, the connection command, the keep-alive of
// an idle session, a request refused while a broadcast is on air (the question, the held
// request and its re-send), the answers to a mode change, to a broadcast stop and to the
// disconnect command, the refused mode change, the first steps of a spoilt frame and of a link
// error, the unit closing the link, and the polite disconnect (0xFE) that ends a session whose
// link is up. What it shows or asks goes through its view.
//
// It alone handles the link control's events; each program's session derives from it, and the
// hooks under "Where the programs differ" are the places where the two part, each program's
// answer to them written in its own session.

#include "link/LanHubCore.h"
#include "link/LanSessionView.h"

// Phases of a session (QVR-PC's full list; the adapter tool numbers the shared ones alike).
namespace NetModeCode {
inline constexpr qint32 nmNone = 0;
inline constexpr qint32 nmInitialize = 10;
inline constexpr qint32 nmSend = 20;
inline constexpr qint32 nmReceive = 30;
inline constexpr qint32 nmExecute = 40;
inline constexpr qint32 nmSoundDelete = 45;
inline constexpr qint32 nmCancel = 50;
inline constexpr qint32 nmChange = 60;
}

// How a session announces itself to the unit.
namespace ConnectModeCode {
inline constexpr quint8 cmReadOnly = 1;
inline constexpr quint8 cmManualBroadcast = 16;
inline constexpr quint8 cmReadWrite = 17;
inline constexpr quint8 cmTest = 255; // sent as 1
}

class LanSessionCore : public LanHubCore {
    Q_OBJECT
public:
    // Where the link goes and how its session is recorded, read at each load.
    struct Settings {
        QString unitHost;
        quint16 unitPort = 0;
        bool debugMode = false;
        QString programFolder; // "SocketLog" is made under it in debug mode
        int deferredMs = 150;  // the deferred command's wait
    };

    explicit LanSessionCore(std::unique_ptr<const LanResultPolicy> policy, QObject *parent = nullptr);

    void setView(LanSessionView *view) { m_view = view; }

    // A session's start and end. unload() returns false when it only started the polite
    // disconnect (0xFE), or when the link has ended with its end still to be raised: the
    // session unloads itself on the answer, an error or a close.
    void load();
    bool unload();
    bool isLoaded() const { return sessionOpen(); }
    // The link has ended (the unit's close, an error, a spoilt frame, the disconnect answered):
    // the session is over, though it stays loaded until it is unloaded or the next one opens.
    bool linkHasEnded() const { return m_linkEnded; }

    quint8 ConnectMode = 0;
    qint32 NetMode = NetModeCode::nmNone;
    bool ActModeBack = false;
    qint32 ModeStatus() const { return m_modeStatus; }
    // True while connected and no keep-alive is waiting: an exchange is under way.
    bool NetworkActive() const;
    // The owner's name, taken at load.
    const QString &ownerName() const { return m_ownerName; }
    // True while one of the session's own boxes is open (the on-air question, the refused
    // mode change), as opposed to a box of the owner's.
    bool ownBoxOpen() const { return m_ownBoxOpen; }

    void msbConnect();
    // The start-up again (after a transfer): the unit back to automatic broadcast first when
    // this session switched it to standby, else the first request of the start-up.
    void msbReload();

    // Operation mode 1 (automatic broadcast) or 0 (standby) as 0xAB, and the stop of a manual
    // broadcast (0x6C with zeros, the communicating dialog shown).
    void sendActMode(quint8 mode);
    void sendBroadStop();

    // The disconnect button: 0xFE once the deferred-command wait has passed.
    void pressDisconnect();
    // The polite disconnect (0xFE). A session that switched the unit to standby switches it
    // back to automatic broadcast first, and sends 0xFE on the answer, accepted or refused.
    void sendDisconnect();
    // The log window's connect button; with `initMode` the connection runs the start-up.
    void connectByHand(bool initMode);

    // A refused request held for a re-send; empty when none.
    const QByteArray &retryFrame() const { return msRetryFrame; }
    // The polite disconnect has been sent (or the session was refused): no answer is awaited.
    bool closing() const { return mfDisconnecting; }
    // The event being raised is what the unit still owed a session that is ending: the
    // session took it in without acting on it, and its owner does not act on it either.
    bool eventSetAside() const { return m_setAside; }

signals:
    // The session has been unloaded.
    void unloaded();
    // The session's link has ended, before its end is told.
    void linkEnded();

protected:
    // ---- Where the programs differ ----
    virtual Settings settings() const = 0;
    // The owner of the session, by name (empty: none).
    virtual QString currentOwnerName() const = 0;
    // What a load resets besides the shared state.
    virtual void resetForLoad() {}
    // What an unload releases besides the shared state (the owner).
    virtual void releaseAtUnload() {}
    // The first request of the start-up: after an accepted mode change and at a reload.
    virtual quint8 startUpRequest() const = 0;
    // The memo line of the polite disconnect.
    virtual QString closingMemo() const = 0;
    // The command that follows the message of a refused mode change.
    virtual quint8 afterRefusedModeChange() const = 0;
    // What a reload sends when the unit refused (0xF7) to switch automatic broadcast back on.
    virtual quint8 afterRefusedSwitchBack() const = 0;
    // Whether the keep-alive runs for this owner even while its phase is not nmNone.
    virtual bool keepsAliveInAnyPhase() const { return false; }
    // A frame that passed the link control's checks; the owner hears it after this.
    virtual void dispatch(const QByteArray &frame) = 0;
    // Whether the operator is asked before a request refused for a broadcast on air is
    // recovered (else the recovery starts at once).
    virtual bool asksOnAir(quint8 result) const = 0;
    // No to that question, the held request dropped: how the session goes on.
    virtual void declineOnAir() = 0;
    // The unit refused the session (0xF6), after the frame was logged.
    virtual void onSessionRefused(quint8 command, quint8 subCode) = 0;
    // A frame that failed the link control's checks, and a link error.
    virtual void onSpoiltFrame(qint16 number, const QString &description, const QByteArray &frame) = 0;
    virtual void onLinkError(qint16 number, const QString &description, qint32 sCode) = 0;
    // The unit closed the link outside a polite disconnect: true when the session tells it
    // elsewhere than in message 86 (shown unless a box is open); then what else follows.
    virtual bool tellsClosedElsewhere() { return false; }
    virtual void afterLinkClosed() = 0;

    LanSessionView &view() { return m_view ? *m_view : m_silent; }
    void hideConnecting();
    // The session that is open now; a step saved with it does nothing once it has ended.
    quint64 currentSession() const { return m_sessionCount; }
    bool sessionStill(quint64 session) const { return isLoaded() && session == m_sessionCount; }
    void setModeStatus(const QByteArray &answer);

    // The working codes of the keep-alive rule after an answer: one that keeps it off while an
    // exchange goes on, one that starts it, and the end of a handling (no rule at all).
    static constexpr int NoKeepAlive = 9;
    static constexpr int KeepAlive = 0x0A;
    static constexpr int Ends = -1;
    // Starts the keep-alive after an answer whose working code ends an exchange.
    void applyKeepAliveRule(quint8 command, int workingCode);

    // The answers both sessions treat alike; each returns the working code.
    int onModeChangeAnswer(const QByteArray &frame);
    int onKeepAliveAnswer(const QByteArray &frame, int retryMs);
    int onDisconnectAnswer(const QByteArray &frame);
    // The answer to a broadcast stop in a transfer: 0xFB after `waitMs`. False in other phases.
    bool keepAliveAfterStop(int waitMs);

    // The message number of the question asked when a request is refused for a broadcast on
    // air.
    static int onAirQuestion(quint8 result, quint8 detail, qint32 modeStatus);

    // "セッション数オーバーエラー…" shown, any open message box and the dialog removed first;
    // the text shown.
    QString showSessionOver(quint8 command, quint8 subCode);
    // Every way the link ends (the unit's close, a socket error, a spoilt frame, an error of
    // the link control) starts here: whatever was due for the link is dropped, the keep-alive
    // stops, so that nothing fails on the dead link as a second message, and the communicating
    // dialog goes. False when an end of this session has been told already: no message
    // follows then.
    bool endOfLink();
    // Notes the link's end, once a session, and tells of it (linkEnded).
    void noteLinkEnded();
    // A spoilt frame: logged; false for a late keep-alive answer, which is only logged; else
    // the link is dropped, and true when the description is shown, as the link's end.
    bool takeDataError(qint16 number, const QString &description, const QByteArray &frame);
    // A link error: false when an end of this session's link was handled already. `text`
    // takes the wording of the socket errors; with `closeBoxes` the open message box goes.
    bool beginLinkError(qint16 number, const QString &description, QString &text, bool closeBoxes);
    // Its row in the log and the pointer restored.
    void noteLinkError(qint32 sCode, qint16 number, const QString &text);
    // The link of a session whose link failed, while still connected: a fault of the link
    // itself (a send or receive wait run out, a failure inside the control: `sCode` not 0)
    // leaves the stream out of step, so the link is dropped at once and an answer the unit
    // still sends finds no session to act on or acknowledge it; a refusal (`sCode` 0) is an
    // answer in step, and the polite disconnect follows it.
    void endLinkAfterError(qint32 sCode);
    // The box of a link error: the socket errors and the control's own by their text alone.
    static QString linkErrorBox(qint16 number, qint32 sCode, const QString &text);

    bool mfDisconnecting = false;

    void sendDeferred(quint8 command) override;

private:
    void tcpSock_Connected();
    void tcpSock_SendComplete(const QByteArray &SendData);
    void tcpSock_ReceiveComplete(qint32 bytesTotal, const QByteArray &RecvData);
    void tcpSock_ReceiveTakeTime(quint8 Command);
    void tcpSock_ReceiveNowOnAir(quint8 Result, const QByteArray &RecvData);
    void tcpSock_ReceiveModeChange(quint8 Command, quint8 Result, const QByteArray &RecvData);
    void tcpSock_ReceiveConnectNG(quint8 Command, const QByteArray &RecvData, quint8 SubCode);
    void tcpSock_ReceiveDataError(qint16 Number, const QString &Description, const QByteArray &RecvData);
    void tcpSock_Error(qint16 Number, const QString &Description, qint32 sCode);
    void tcpSock_Closed();
    // The unload asked for while the link's end was still to be raised, once it has been.
    void unloadAfterEnd();
    void tmrConnKeep_Timer();
    // Yes to the on-air question: the unit to standby for an automatic broadcast (switched
    // back at the reload), else the manual broadcast stopped unless the unit is in a mode
    // without one.
    void resumeAfterOnAir(quint8 result);
    // One of the session's own boxes: the button pressed.
    int showOwnBox(int number);
    // The polite disconnect once the unit owes the session nothing more.
    void disconnectWhenSettled();
    // While the disconnect waits: a frame the unit owed, logged and set aside (its data
    // acknowledged), and true; false otherwise.
    bool setAsideOwed(const QByteArray &frame, const QString &eventText, bool dataWasOwed);

    LanSessionView *m_view = nullptr;
    LanSessionView m_silent;
    QString m_ownerName;
    qint32 m_modeStatus = 0;
    QByteArray msRetryFrame;
    bool mfErrorShown = false;
    bool m_linkEnded = false;
    quint64 m_sessionCount = 0;
    bool m_disconnectAfterModeBack = false; // 0xFE follows the answer to the switch back
    bool m_ownBoxOpen = false;
    bool m_disconnectWhenSettled = false; // the disconnect waits for what the unit owes
    bool m_setAside = false;
    bool m_unloadAfterEnd = false; // an unload waits for the link's end to be raised
};
