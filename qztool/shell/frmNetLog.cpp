/*
 * Joins the link session to its log window and to the tray. The constructor hands the socket and
 * its timer to the window, registers the window as both of the session's views, and wires the two
 * hand buttons. What the session reports comes back through the overrides, which put frames into
 * words, copy rows to the debug log, and pass icon and menu changes to the main window while one
 * is loaded.
 */
#include "qztool/shell/frmNetLog.h"

#include "qztool/shell/frmMain.h"
#include "qztool/shell/mdlQzLog.h"
#include "qztool/shell/mdlQzNetLog.h"

#include <QCheckBox>
#include <QPushButton>

namespace qz {

void gsbNetSessionOpen(QzSessionOwner &frmForm, quint8 bMode, qint32 eMode)
{
    frmNetLog::load()->session.open(frmForm, bMode, eMode);
}

frmNetLog::frmNetLog()
{
    attachLink(tcpSock, tmrConnKeep);
    session.setView(this);
    session.setTrayView(this);
    connect(cmdConnect, &QPushButton::clicked, this, [this] { session.connectByHand(chkInitMode->isChecked()); });
    connect(cmdDisconnect, &QPushButton::clicked, this, [this] { session.pressDisconnect(); });
}

// session is a member, so it is destroyed after this body; both view pointers are cleared here so
// that it keeps none to a window already gone.
frmNetLog::~frmNetLog()
{
    session.setView(nullptr);
    session.setTrayView(nullptr);
}

QString frmNetLog::netModeWord() const { return gfnsNetModeWord(session.NetMode); }

NetLogFields frmNetLog::splitFrame(const QByteArray &frame, bool sent) const
{
    return msbSplitFrameFields(frame, sent);
}

QString frmNetLog::frameDetail(const QByteArray &frame, bool sent, const QString &eventText) const
{
    return gfnsFrameDetail(frame, sent, eventText);
}

void frmNetLog::rowWritten(const QString &direction, const NetLogFields &fields, const QString &detail)
{
    gsbWriteDebugLog(direction + QLatin1Char(' ') + fields.command + QLatin1Char(' ') + fields.commandName
                     + QLatin1Char(' ') + detail);
}

void frmNetLog::showMessageAfterBoxes(int number)
{
    if (session.ownBoxOpen())
        LanSessionWindow::showMessageAfterBoxes(number);
}

void frmNetLog::showTrayIcon(int icon, bool restart)
{
    if (frmMain *main = frmMain::loaded())
        main->msbIconChange(icon, restart);
}

void frmNetLog::enableTrayMenu()
{
    if (frmMain *main = frmMain::loaded())
        main->msbEnablePopupMenu(true);
}

} // namespace qz
