#include "session/frmNetLog.h"

#include "core/ProgramState.h"
#include "core/frmDlgConnecting.h"
#include "core/frmMsgBox.h"
#include "core/mdlMsg.h"
#include "session/NetStatusStrip.h"
#include "session/mdlNetLog.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>

frmNetLog::frmNetLog()
{
    attachLink(tcpSock, tmrConnKeep);
    session.setView(this);

    connect(cmdConnect, &QPushButton::clicked, this, &frmNetLog::cmdConnect_Click);
    connect(cmdDisconnect, &QPushButton::clicked, this, &frmNetLog::cmdDisconnect_Click);
    connect(tcpSock, &QVRTcpipSocket::StateChange, this, &frmNetLog::tcpSock_StateChange);
    connect(&session, &LanSession::unloaded, this, &frmNetLog::unloaded);
}

frmNetLog::~frmNetLog() { session.setView(nullptr); }

QString frmNetLog::netModeWord() const { return gfnsNetModeWord(session.NetMode); }

void frmNetLog::cmdConnect_Click() { session.connectByHand(chkInitMode->isChecked()); }

// ---- what the session shows and asks ----

int frmNetLog::showMessage(int number) { return gfniShowMsg(number); }

void frmNetLog::showLinkText(const QString &text) { frmMsgBox::ShowModeless(text, mbiCritical, mbbOk, mbdFirst); }

bool frmNetLog::messageBoxOpen() const { return frmMsgBox::isLoaded(); }

void frmNetLog::closeMessageBox() { frmMsgBox::unload(); }

void frmNetLog::reportNoOwner()
{
    show();
    frmMsgBox::ShowModeless(QStringLiteral("呼び出し元フォーム未設定"), mbiCritical, mbbOk, mbdFirst);
}

void frmNetLog::showConnecting(Connecting step)
{
    switch (step) {
    case Connecting::Load:
        frmDlgConnecting::load();
        break;
    case Connecting::Unload:
        frmDlgConnecting::unload();
        break;
    case Connecting::Show:
        if (frmDlgConnecting *dialog = frmDlgConnecting::loaded())
            dialog->show();
        break;
    case Connecting::Hide:
        if (frmDlgConnecting *dialog = frmDlgConnecting::loaded(); dialog && dialog->isVisible())
            dialog->hide();
        break;
    }
}

void frmNetLog::showUnitMode(qint32 modeStatus, quint8 connectMode) { gsbShowUnitModeStrip(modeStatus, connectMode); }

void frmNetLog::restoreCursor() { gsbRestoreStripCursor(); }

void frmNetLog::sessionEnded()
{
    if (gState().gfDebugMode)
        appendLogFile(QString());
    gsbHideStrip();
    hide();
}

void frmNetLog::showKeepAlive(bool running) { showKeepAlivePicture(running); }

void frmNetLog::enableInitMode(bool enabled)
{
    chkInitMode->setEnabled(enabled);
    if (!enabled)
        chkInitMode->setChecked(false);
}

void frmNetLog::tcpSock_StateChange(qint16 State)
{
    // The label has been named by the log window already.
    if (const NetStatusStrip *strip = gNetStatusStrip(); strip && strip->lblUpdateTime)
        strip->lblUpdateTime->setToolTip(lblStateSock->text());
    gsbShowConnectState(State);
}

// ---- log window ----

void frmNetLog::msbSocketLogMemo(const QString &sLogText)
{
    if (gState().gfDebugMode)
        appendLogFile(sLogText);
}

void frmNetLog::logDataError(const QByteArray &frame, const QString &description)
{
    writeLogRow(QStringLiteral("エラー"), msbSplitFrameFields(frame, false), description);
}

void frmNetLog::logLinkError(qint32 sCode, qint16 number, const QString &text)
{
    writeLogRow(QStringLiteral("エラー"),
                NetLogFields{QString::number(sCode), QString::number(number), sCode, number, QStringLiteral(" "),
                             QStringLiteral(" ")},
                text);
}

void frmNetLog::msbLogFrame(const QByteArray &frame, bool sent, const QString &eventText)
{
    if (!gState().gfDebugMode)
        return;
    writeLogRow(sent ? QStringLiteral("送信==>") : QStringLiteral("<--受信"), msbSplitFrameFields(frame, sent),
                gfnsFrameDetail(frame, sent, eventText));
}
