/*
 * Ties the LAN session to its log window and to the status strip. The constructor attaches the
 * socket and timer, registers this window as the session's view and connects the buttons; the
 * session's calls are then passed on to the strip functions.
 */
#include "session/frmNetLog.h"

#include "core/ProgramState.h"
#include "session/NetStatusStrip.h"
#include "session/mdlNetLog.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>

frmNetLog::frmNetLog()
{
    // Qt runs slots in the order they were connected, so whatever this attaches to the socket runs
    // ahead of tcpSock_StateChange.
    attachLink(tcpSock, tmrConnKeep);
    session.setView(this);

    connect(cmdConnect, &QPushButton::clicked, this, &frmNetLog::cmdConnect_Click);
    connect(cmdDisconnect, &QPushButton::clicked, this, &frmNetLog::cmdDisconnect_Click);
    connect(tcpSock, &QVRTcpipSocket::StateChange, this, &frmNetLog::tcpSock_StateChange);
    connect(&session, &LanSession::unloaded, this, &frmNetLog::unloaded);
}

// The session must not keep a pointer to a window that is gone.
frmNetLog::~frmNetLog() { session.setView(nullptr); }

QString frmNetLog::netModeWord() const { return gfnsNetModeWord(session.NetMode); }

void frmNetLog::cmdConnect_Click() { session.connectByHand(chkInitMode->isChecked()); }

// ---- what the session shows besides the log window ----

void frmNetLog::showUnitMode(qint32 modeStatus, quint8 connectMode) { gsbShowUnitModeStrip(modeStatus, connectMode); }

void frmNetLog::restoreCursor() { gsbRestoreStripCursor(); }

void frmNetLog::sessionEnded()
{
    // This version replaces the base one, so the base handling has to be called by name.
    LanSessionWindow::sessionEnded();
    gsbHideStrip();
}

// Without a strip or its time label just the tooltip is left out; the connect state is passed on
// regardless.
void frmNetLog::tcpSock_StateChange(qint16 State)
{
    // The label has been named by the log window already.
    if (const NetStatusStrip *strip = gNetStatusStrip(); strip && strip->lblUpdateTime)
        strip->lblUpdateTime->setToolTip(lblStateSock->text());
    gsbShowConnectState(State);
}

// ---- log window ----

NetLogFields frmNetLog::splitFrame(const QByteArray &frame, bool sent) const { return msbSplitFrameFields(frame, sent); }

QString frmNetLog::frameDetail(const QByteArray &frame, bool sent, const QString &eventText) const
{
    return gfnsFrameDetail(frame, sent, eventText);
}
