#pragma once
// The adapter tool's session hub: the hidden window that runs one link session at a time for
// the window that opened it (gsbNetSessionOpen). It connects, announces the session, runs the
// whole exchange of the session's purpose from the unit's answers (registration for status
// datagrams, its cancel, the registration file to the unit, the registration data and
// remote-broadcast registrations from it, the connection test), handles refusals, bad frames
// and link errors, and ends the session with the disconnect command. The owner hears the same
// events after the hub. In debug mode the window is the communication log "通信ログ".
//
// Kept apart from QVR-PC's hub of the same name: the two programs never share a binary, and
// the namespace keeps an accidental link from mixing them.

#include "core/SingleInstance.h"
#include "link/LanHubCore.h"
#include "link/LanLogWindow.h"

#include <QPointer>
#include <functional>

class QzSessionOwner;

namespace qz {

class frmNetLog : public LanLogWindow, public SingleInstance<frmNetLog> {
    Q_OBJECT
public:
    // The hub's waits between frames, shortened by tests.
    struct Timing {
        int deferredMs = 150;  // tmrSendInterval: the disconnect after cmdDisconnect
        int stepMs = 100;      // before the next request of a flow
        int afterStopMs = 200; // 0xFB after the answer to a broadcast stop
    };

    frmNetLog();
    ~frmNetLog() override;

    // A session's start and end. Form_Unload returns false when it only started the polite
    // disconnect (0xFE): the hub unloads itself on the answer.
    void Form_Load();
    bool Form_Unload();
    bool isLoaded() const { return core.sessionOpen(); }

    // The link control, frame writer, keep-alive and deferred command of the session.
    LanHubCore core;
    QVRTcpipSocket *const tcpSock = core.tcpSock;
    QTimer *const tmrConnKeep = core.tmrConnKeep;
    QTimer *const tmrSendInterval = core.tmrSendInterval;

    quint8 ConnectMode = 0;
    qint32 NetMode = 0;
    bool ActModeBack = false;
    qint32 ModeStatus() const { return m_modeStatus; }
    // True while connected and no keep-alive is waiting: an exchange is under way.
    bool NetworkActive() const;

    void msbConnect() { tcpSock->Connect(); }
    void msbSendCommand(quint8 bCommand) { core.msbSendCommand(bCommand); }
    void msbSendResult(quint8 bCommand, quint8 bResult) { core.msbSendResult(bCommand, bResult); }
    void msbSendResultSeq(quint8 bCommand, quint8 bResult, qint16 iSeq, bool fLast)
    {
        core.msbSendResultSeq(bCommand, bResult, iSeq, fLast);
    }
    void msbSendData(quint8 bCommand, const QByteArray &bSend) { core.msbSendData(bCommand, bSend); }
    // The frame last handed to the link control.
    const QByteArray &lastSent() const { return core.lastSent(); }

    QzSessionOwner *ParentForm() const;
    void setParentForm(QzSessionOwner *owner);
    // The owner's window name, taken at load.
    const QString &ownerName() const { return msOwnerName; }

    void msbReload();
    void msbSocketLogMemo(const QString &sLogText);
    void msbLogFrame(const QByteArray &frame, bool sent, const QString &eventText = {});
    void msbLogRow(const QString &direction, const NetLogFields &fields, const QString &detail);

    // A refused request held for a re-send; empty when none.
    const QByteArray &heldFrame() const { return mbHeldFrame; }
    quint8 lastQzSettingResult() const { return mbQzSettingResult; }
    bool closing() const { return mfClosing; }

    Timing timing;

signals:
    // The hub has been unloaded (its session is over).
    void unloaded();

protected:
    QString netModeWord() const override;

private slots:
    void cmdConnect_Click();
    void cmdDisconnect_Click();
    void tmrConnKeep_Timer();
    void tcpSock_Connected();
    void tcpSock_ReceiveComplete(qint32 bytesTotal, const QByteArray &RecvData);
    void tcpSock_SendComplete(const QByteArray &SendData);
    void tcpSock_ReceiveNowOnAir(quint8 Result, const QByteArray &RecvData);
    void tcpSock_ReceiveModeChange(quint8 Command, quint8 Result, const QByteArray &RecvData);
    void tcpSock_ReceiveConnectNG(quint8 Command, const QByteArray &RecvData, quint8 SubCode);
    void tcpSock_ReceiveDataError(qint16 Number, const QString &Description, const QByteArray &RecvData);
    void tcpSock_Error(qint16 Number, const QString &Description, qint32 sCode);
    void tcpSock_Closed();

private:
    void dispatch(const QByteArray &frame);
    void afterConnectAuth();
    void onRegistrationData(const QByteArray &frame);
    void onMonitorEntryAnswer();
    void onRemoteEntries(const QByteArray &frame);
    bool msbSaveRegData(const QByteArray &frame);
    void handleLinkError(qint16 Number, const QString &Description, qint32 sCode, bool showBox);
    void reportToMonitor(const QString &text);
    void unlockOwnerAfterFailure();
    bool ownerIsMainOrMonitor() const;
    void later(int ms, std::function<void()> action) { core.later(ms, std::move(action)); }
    bool sessionStill(quint64 session) const { return isLoaded() && session == m_session; }
    void pressDisconnect();
    void closeSession();
    void hideConnecting();

    quint64 m_session = 0; // counts loads, so a step of an ended session never runs
    qint32 m_modeStatus = 0;
    QzSessionOwner *m_owner = nullptr;
    QPointer<QObject> m_ownerGuard;
    QString msOwnerName;
    bool mfReRead = false;
    bool mfClosing = false;
    bool mfErrorHandled = false;
    QByteArray mbHeldFrame;
    quint8 mbQzSettingResult = 0;
};

// Opens a session for the window: any running session is closed first (its disconnect
// answered), then the hub loads with the owner, mode and purpose, connects and shows the
// connecting dialog.
void gsbNetSessionOpen(QzSessionOwner &frmForm, quint8 bMode, qint32 eMode);

} // namespace qz
