#pragma once
// The session hub: the one window of QVR-PC that owns the link control to the main unit for a
// session. A network screen loads it; it connects, runs the start-up (connection, file
// information, schedule download), keeps the link alive, shows the unit's mode in the main
// window's strip, handles refusals and link errors, and disconnects politely when unloaded.
// In debug mode the window itself is the communication log "通信ログ".
//
// The hub is created once and lives for the run: a session loads and unloads it, and what
// outlives a session (unit mode, a held refused frame, the last file-information result) stays.

#include "core/SingleInstance.h"
#include "link/LanHubWindow.h"

#include <QByteArray>
#include <QPixmap>
#include <QPointer>
#include <QWidget>
#include <array>

class QCheckBox;
class QDateTime;
class QLabel;
class QLineEdit;
class QPushButton;
class QSlider;
class QSpinBox;
class QTimer;
class QTreeWidget;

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
QString gfnsFormName(const QWidget *form);

class frmNetLog : public LanHubWindow, public SingleInstance<frmNetLog> {
    Q_OBJECT
public:
    // The fixed waits between the hub's own frames, shortened by tests.
    struct Timing {
        int deferredMs = 150;        // tmrSendInterval
        int beforeFileInfoMs = 100;  // 0xA1 after the connection answer
        int retryMs = 100;           // re-send of a held refused frame
        int afterStopMs = 200;       // 0xFB after a broadcast stop during a transfer
        int cancelMs = 100;          // 0xFB after a broadcast stop asked by the operator
        int closeSettleMs = 250;     // a screen's session close lets the link settle first
        int closePollMs = 100;       // and then looks at the link this often
    };

    frmNetLog();
    ~frmNetLog() override;

    // A session's start and end. Form_Unload returns false when it only started the polite
    // disconnect (0xFE): the hub unloads itself on the answer, an error or a close.
    void Form_Load();
    bool Form_Unload();

    QWidget *ParentForm() const { return m_parentForm.data(); }
    void setParentForm(QWidget *form) { m_parentForm = form; }

    void msbReload();
    void msbActModeChange();
    void msbBroadCancel();
    void msbSendTimeAdjust();
    // The clock frame for a given moment (msbSendTimeAdjust sends the PC's clock).
    void msbSendTimeAdjustAt(const QDateTime &now);
    void msbSocketLogMemo(const QString &sLogText);

    // A refused frame held for a re-send; empty when none.
    const QByteArray &retryFrame() const { return msRetryFrame; }

    Timing timing;

signals:
    // The hub has been unloaded (its session is over).
    void unloaded();

protected:
    QString netModeWord() const override;

private slots:
    void tmrConnKeep_Timer();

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
    void tcpSock_StateChange(qint16 State);

private:
    void dispatch(const QByteArray &frame);
    bool onFileInfo(const QByteArray &frame);
    bool onScheduleChunk(const QByteArray &frame);
    void msbSaveScheduleChunk(const QByteArray &frame, int seq, bool last);
    bool mfnfOpenNetDatabase();
    int mfniCompareFileInfo(const QByteArray &block);
    void msbShowUnitMode();
    // Runs once after `ms`, unless the session has ended meanwhile.
    void later(int ms, std::function<void()> action);
    void pressDisconnect();
    void unloadScreen();
    bool screenSendsSchedules() const;

    void msbLogFrame(const QByteArray &frame, bool sent, const QString &eventText);

    quint64 m_session = 0;    // counts loads, so deferred steps of an ended session do nothing
    QPointer<QWidget> m_parentForm;
    QByteArray msRetryFrame;
    quint8 mbFileInfoResult = 0;
    bool mfDisconnecting = false;
    bool mfErrorShown = false;
    bool m_downloadFailed = false;
    qint64 m_downloadOffset = 0; // bytes of the schedule file received so far
};
