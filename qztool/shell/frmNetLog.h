#pragma once
// The adapter tool's session hub as a window: the communication log "通信ログ" of debug mode
// over the tool's link session (QzSession), never shown in normal use. It shows what the
// session shows (message boxes, the communicating dialog, the tray icon, the log) and keeps
// the hub's members as the tool's windows call them, each a thin forward to the session.
//
// Kept apart from QVR-PC's hub of the same name: the two programs never share a binary, and
// the namespace keeps an accidental link from mixing them.

#include "core/SingleInstance.h"
#include "link/LanSessionWindow.h"
#include "qztool/shell/QzSession.h"

namespace qz {

class frmNetLog : public LanSessionWindow, public SingleInstance<frmNetLog>, private QzTrayView {
    Q_OBJECT
public:
    frmNetLog();
    ~frmNetLog() override;

    // A session's end. Form_Unload returns false when it only started the polite disconnect
    // (0xFE): the session unloads itself on the answer.
    bool Form_Unload() { return session.unload(); }
    bool isLoaded() const { return session.isLoaded(); }

    QzSession session{this}; // a child, so that the link is found among the window's objects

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
    // The tool's windows stay open when the unit ends the link, and a window's box open then
    // (its failed exchange, say) is the last word; the end under the session's own question is
    // told once that is answered.
    void showMessageAfterBoxes(int number) override;
    // What the session shows besides the log window's part.
    NetLogFields splitFrame(const QByteArray &frame, bool sent) const override;
    QString frameDetail(const QByteArray &frame, bool sent, const QString &eventText) const override;
    // Frame and error rows go to the debug log too.
    void rowWritten(const QString &direction, const NetLogFields &fields, const QString &detail) override;
    void showTrayIcon(int icon, bool restart) override;
    void enableTrayMenu() override;
};

// Opens a session for the window (QzSession::open on the hub's session).
void gsbNetSessionOpen(QzSessionOwner &frmForm, quint8 bMode, qint32 eMode);

} // namespace qz
