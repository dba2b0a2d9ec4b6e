#pragma once
// The session hub as a window: the communication log "通信ログ" of debug mode over QVR-PC's
// link session (LanSession), with the log list and the tuning controls. It shows what the
// session shows (message boxes, the communicating dialog, the main window's strip, the log)
// and keeps the hub's public members as the screens call them, each a thin forward to the
// session. No protocol decision is taken here.
//
// The hub is created once and lives for the run: a session loads and unloads it.

#include "core/SingleInstance.h"
#include "link/LanSessionWindow.h"
#include "session/LanSession.h"

#include <QByteArray>
#include <QPixmap>
#include <QWidget>
#include <array>

class QCheckBox;
class QDateTime;
class QLabel;
class QLineEdit;
class QPushButton;
class QSlider;
class QSpinBox;
class QTreeWidget;

class frmNetLog : public LanSessionWindow, public SingleInstance<frmNetLog> {
    Q_OBJECT
public:
    using Timing = LanSession::Timing;

    frmNetLog();
    ~frmNetLog() override;

    // A session's start and end. Form_Unload returns false when it only started the polite
    // disconnect (0xFE): the hub unloads itself on the answer, an error or a close.
    void Form_Load() { session.load(); }
    bool Form_Unload() { return session.unload(); }
    bool isLoaded() const { return session.isLoaded(); }

    LanSession session{this}; // a child, so that the link is found among the window's objects

    // The hub's public members, as the screens use them.
    QWidget *ParentForm() const { return qobject_cast<QWidget *>(session.ParentForm()); }
    void setParentForm(QWidget *form) { session.setParentForm(form); }
    quint8 &ConnectMode = session.ConnectMode;
    bool NetworkActive() const { return session.NetworkActive(); }
    qint32 ModeStatus() const { return session.ModeStatus(); }
    bool &ActModeBack = session.ActModeBack;
    qint32 &NetMode = session.NetMode;

    void msbConnect() { session.msbConnect(); }
    void msbReload() { session.msbReload(); }
    void msbActModeChange() { session.msbActModeChange(); }
    void msbBroadCancel() { session.msbBroadCancel(); }
    void msbSendTimeAdjust() { session.msbSendTimeAdjust(); }
    void msbSendTimeAdjustAt(const QDateTime &now) { session.msbSendTimeAdjustAt(now); }
    void msbSendCommand(quint8 bCommand) { session.msbSendCommand(bCommand); }
    void msbSendResult(quint8 bCommand, quint8 bResult) { session.msbSendResult(bCommand, bResult); }
    void msbSendResultSeq(quint8 bCommand, quint8 bResult, qint16 iSeq, bool fLast)
    {
        session.msbSendResultSeq(bCommand, bResult, iSeq, fLast);
    }
    void msbSendData(quint8 bCommand, const QByteArray &bSend) { session.msbSendData(bCommand, bSend); }
    void msbSocketLogMemo(const QString &sLogText) { logLine(sLogText); }

    // The frame last handed to the link control.
    const QByteArray &lastSent() const { return session.lastSent(); }
    // A refused frame held for a re-send; empty when none.
    const QByteArray &retryFrame() const { return session.retryFrame(); }

    Timing &timing = session.timing;

    QVRTcpipSocket *const tcpSock = session.tcpSock;
    QTimer *const tmrConnKeep = session.tmrConnKeep;
    QTimer *const tmrSendInterval = session.tmrSendInterval;

signals:
    // The hub has been unloaded (its session is over).
    void unloaded();

protected:
    QString netModeWord() const override;

private slots:
    void cmdConnect_Click();
    void cmdDisconnect_Click() { session.pressDisconnect(); }
    void tcpSock_StateChange(qint16 State);

private:
    // What the session shows besides the log window's part.
    void showUnitMode(qint32 modeStatus, quint8 connectMode) override;
    void restoreCursor() override;
    void sessionEnded() override;
    NetLogFields splitFrame(const QByteArray &frame, bool sent) const override;
    QString frameDetail(const QByteArray &frame, bool sent, const QString &eventText) const override;
};
