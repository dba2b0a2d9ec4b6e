#pragma once
// QVR-PC's link session with the main unit, without a window: it connects, announces the
// session, checks the unit's file information and downloads its schedule into the session
// files when it changed, keeps the link alive while no exchange runs, follows the unit's
// operation mode, recovers requests refused because a broadcast is on air, reacts to refusals
// and link errors, and disconnects politely. What it shows or asks goes through its view
// (LanSessionView); the screen that owns the session receives every frame after the session
// has handled it.
//
// One session object lives for the run; a screen's session loads and unloads it, and what
// outlives a session (the unit's mode, the last file-information result) stays.

#include "link/LanHubCore.h"
#include "session/LanSessionView.h"

#include <QPointer>

class QDateTime;

// Phases of a session.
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
inline constexpr quint8 cmTest = 255;
}

// The name by which the session knows a screen: its object name, else its class name.
QString gfnsFormName(const QObject *form);

class LanSession : public LanHubCore {
    Q_OBJECT
public:
    // The fixed waits between the session's own frames, shortened by tests.
    struct Timing {
        int deferredMs = 150;        // the deferred command
        int beforeFileInfoMs = 100;  // 0xA1 after the connection answer
        int retryMs = 100;           // re-send of a held refused frame
        int afterStopMs = 200;       // 0xFB after a broadcast stop during a transfer
        int cancelMs = 100;          // 0xFB after a broadcast stop asked by the operator
        int closeSettleMs = 250;     // a screen's session close lets the link settle first
        int closePollMs = 100;       // and then looks at the link this often
    };

    explicit LanSession(QObject *parent = nullptr);

    void setView(LanSessionView *view) { m_view = view; }

    // A session's start and end. unload() returns false when it only started the polite
    // disconnect (0xFE): the session unloads itself on the answer, an error or a close.
    void load();
    bool unload();
    bool isLoaded() const { return sessionOpen(); }

    // The screen that owns the session; it is closed (its close() slot) on every fatal event.
    QObject *ParentForm() const { return m_parentForm.data(); }
    void setParentForm(QObject *form) { m_parentForm = form; }
    quint8 ConnectMode = 0;
    qint32 NetMode = NetModeCode::nmNone;
    bool ActModeBack = false;
    // True while connected and no keep-alive is waiting: an exchange is under way.
    bool NetworkActive() const;
    qint32 ModeStatus() const { return m_modeStatus; }

    void msbConnect();
    void msbReload();
    void msbActModeChange();
    void msbBroadCancel();
    void msbSendTimeAdjust();
    // The clock frame for a given moment (msbSendTimeAdjust sends the PC's clock).
    void msbSendTimeAdjustAt(const QDateTime &now);

    // The unit-wide commands: operation mode 1 (automatic broadcast) or 0 (standby) as 0xAB,
    // automatic broadcast the other way, and the stop of a manual broadcast (0x6C with zeros).
    void sendActMode(quint8 mode);
    void actModeToggle();
    void sendBroadStop();

    // The disconnect button: 0xFE once the deferred-command wait has passed.
    void pressDisconnect();
    // The log window's connect button; with `initMode` the connection runs the start-up.
    void connectByHand(bool initMode);

    // A refused frame held for a re-send; empty when none.
    const QByteArray &retryFrame() const { return msRetryFrame; }

    Timing timing;

signals:
    // The session has been unloaded.
    void unloaded();

private:
    // A frame handler's outcome: the working code of the keep-alive rule, or the end of the
    // handling (no keep-alive rule).
    static constexpr int Ends = -1;
    using Handler = int (LanSession::*)(const QByteArray &frame);
    static Handler handlerOf(quint8 command);

    void tcpSock_Connected();
    void tcpSock_ReceiveComplete(qint32 bytesTotal, const QByteArray &RecvData);
    void tcpSock_SendComplete(const QByteArray &SendData);
    void tcpSock_ReceiveNowOnAir(quint8 Result, const QByteArray &RecvData);
    void tcpSock_ReceiveModeChange(quint8 Command, quint8 Result, const QByteArray &RecvData);
    void tcpSock_ReceiveTakeTime(quint8 Command);
    void tcpSock_ReceiveConnectNG(quint8 Command, const QByteArray &RecvData, quint8 SubCode);
    void tcpSock_ReceiveDataError(qint16 Number, const QString &Description, const QByteArray &RecvData);
    void tcpSock_Error(qint16 Number, const QString &Description, qint32 sCode);
    void tcpSock_Closed();
    void tmrConnKeep_Timer();

    void dispatch(const QByteArray &frame);
    int onScheduleChunk(const QByteArray &frame);
    int onUploadAnswer(const QByteArray &frame);
    int onSoundRequestAnswer(const QByteArray &frame);
    int onHistoryAnswer(const QByteArray &frame);
    int onTodayRequestAnswer(const QByteArray &frame);
    int onBroadcastAnswer(const QByteArray &frame);
    int onFileInfoAnswer(const QByteArray &frame);
    int onFileInfo(const QByteArray &frame);
    int onModeChangeAnswer(const QByteArray &frame);
    int onConnectAnswer(const QByteArray &frame);
    int onKeepAliveAnswer(const QByteArray &frame);
    int onDisconnectAnswer(const QByteArray &frame);

    int mfniCompareFileInfo(const QByteArray &block);
    // False when the chunk could not be written: the download is given up.
    bool msbSaveScheduleChunk(const QByteArray &frame, int seq);
    // Puts a whole download in place; false when the screen cannot go on without it.
    bool mfnfOpenNetDatabase();
    // A download that yields no session database: none is left, and only the screens that
    // can send a schedule go on (true); the others are told (message 69).
    bool goOnWithoutDatabase();
    void msbShowUnitMode();
    void unloadScreen();
    bool screenSendsSchedules() const;
    void hideConnecting();

    LanSessionView *m_view = nullptr;
    LanSessionView m_silent;
    LanSessionView &view() { return m_view ? *m_view : m_silent; }

    QPointer<QObject> m_parentForm;
    qint32 m_modeStatus = 0;
    QByteArray msRetryFrame;
    quint8 mbFileInfoResult = 0;
    bool mfDisconnecting = false;
    bool mfErrorShown = false;
    QByteArray m_newFileInfo;    // the header of the schedule being downloaded
    qint64 m_downloadOffset = 0; // bytes of the schedule file received so far
};
