#include "qztool/shell/frmNetLog.h"

#include "core/WaitCursor.h"
#include "core/frmDlgConnecting.h"
#include "core/frmMsgBox.h"
#include "core/mdlMsg.h"
#include "qztool/shell/QzProgramState.h"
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
    connect(cmdConnect, &QPushButton::clicked, this, [this] { session.connectByHand(chkInitMode->isChecked()); });
    connect(cmdDisconnect, &QPushButton::clicked, this, [this] { session.pressDisconnect(); });
}

frmNetLog::~frmNetLog() { session.setView(nullptr); }

QString frmNetLog::netModeWord() const { return gfnsNetModeWord(session.NetMode); }

// ---- what the session shows and asks ----

int frmNetLog::showMessage(int number) { return gfniShowMsg(number); }

void frmNetLog::showLinkText(const QString &text) { frmMsgBox::ShowModeless(text, mbiCritical, mbbOk, mbdFirst); }

bool frmNetLog::messageBoxOpen() const { return frmMsgBox::isLoaded(); }

void frmNetLog::closeMessageBox() { frmMsgBox::unload(); }

void frmNetLog::reportNoOwner()
{
    show();
    showLinkText(QStringLiteral("呼び出し元フォーム未設定"));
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
        if (frmDlgConnecting *dialog = frmDlgConnecting::loaded())
            dialog->hide();
        break;
    }
}

void frmNetLog::restoreCursor() { restoreNormalCursor(); }

void frmNetLog::sessionEnded()
{
    if (gQz().gfDebugMode)
        appendLogFile(QString());
    hide();
}

void frmNetLog::enableInitMode(bool enabled)
{
    chkInitMode->setEnabled(enabled);
    if (!enabled)
        chkInitMode->setChecked(false);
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

// ---- log ----

void frmNetLog::logLine(const QString &line)
{
    if (gQz().gfDebugMode)
        appendLogFile(line);
}

void frmNetLog::logFrame(const QByteArray &frame, bool sent, const QString &eventText)
{
    if (!gQz().gfDebugMode)
        return;
    msbLogRow(sent ? QStringLiteral("送信==>") : QStringLiteral("<--受信"), msbSplitFrameFields(frame, sent),
              gfnsFrameDetail(frame, sent, eventText));
}

void frmNetLog::logDataError(const QByteArray &frame, const QString &description)
{
    msbLogRow(QStringLiteral("エラー"), msbSplitFrameFields(frame, false), description);
}

void frmNetLog::logLinkError(qint32 sCode, qint16 number, const QString &text)
{
    msbLogRow(QStringLiteral("エラー"),
              NetLogFields{QString::number(sCode), QString::number(number), sCode, number, QStringLiteral(" "),
                           QStringLiteral(" ")},
              text);
}

void frmNetLog::msbLogRow(const QString &direction, const NetLogFields &fields, const QString &detail)
{
    if (!gQz().gfDebugMode)
        return;
    writeLogRow(direction, fields, detail);
    gsbWriteDebugLog(direction + QLatin1Char(' ') + fields.command + QLatin1Char(' ') + fields.commandName
                     + QLatin1Char(' ') + detail);
}

} // namespace qz
