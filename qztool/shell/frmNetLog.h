#pragma once
// The adapter tool's session hub as a window: the communication log "通信ログ" of debug mode
// over the tool's link session (QzSession), never shown in normal use. It shows what the
// session shows (message boxes, the communicating dialog, the tray icon, the log) and keeps
// the hub's members as the tool's windows call them, each a thin forward to the session.
//
// Kept apart from QVR-PC's hub of the same name: the two programs never share a binary, and
// the namespace keeps an accidental link from mixing them.

#include "core/SingleInstance.h"
#include "link/LanLogWindow.h"
#include "qztool/shell/QzSession.h"

namespace qz {

class frmNetLog : public LanLogWindow, public SingleInstance<frmNetLog>, private QzSessionView {
    Q_OBJECT
public:
    frmNetLog();
    ~frmNetLog() override;

    // A session's end. Form_Unload returns false when it only started the polite disconnect
    // (0xFE): the session unloads itself on the answer.
    bool Form_Unload() { return session.unload(); }
    bool isLoaded() const { return session.isLoaded(); }

    QzSession session;

    // The hub's members, as the tool's windows use them.
    quint8 &ConnectMode = session.ConnectMode;
    qint32 &NetMode = session.NetMode;
    bool &ActModeBack = session.ActModeBack;
    void msbReload() { session.msbReload(); }
    QzSession::Timing &timing = session.timing;
    QVRTcpipSocket *const tcpSock = session.tcpSock;
    QTimer *const tmrConnKeep = session.tmrConnKeep;

protected:
    QString netModeWord() const override;

private:
    // What the session shows and asks.
    int showMessage(int number) override;
    void showLinkText(const QString &text) override;
    bool messageBoxOpen() const override;
    void closeMessageBox() override;
    void reportNoOwner() override;
    void showConnecting(Connecting step) override;
    void restoreCursor() override;
    void sessionStarted() override { resetLogWindow(); }
    void sessionEnded() override;
    void showKeepAlive(bool running) override { showKeepAlivePicture(running); }
    void enableInitMode(bool enabled) override;
    void logFrame(const QByteArray &frame, bool sent, const QString &eventText) override;
    void logDataError(const QByteArray &frame, const QString &description) override;
    void logLinkError(qint32 sCode, qint16 number, const QString &text) override;
    void logMemo(quint8 command, const QString &memo) override { writeMemoRow(command, memo); }
    void logLine(const QString &line) override;
    void showTrayIcon(int icon, bool restart) override;
    void enableTrayMenu() override;

    // One frame or error row: the list, "TcpLog.log" and the debug log.
    void msbLogRow(const QString &direction, const NetLogFields &fields, const QString &detail);
};

// Opens a session for the window (QzSession::open on the hub's session).
void gsbNetSessionOpen(QzSessionOwner &frmForm, quint8 bMode, qint32 eMode);

} // namespace qz
