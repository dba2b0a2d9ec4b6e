/*
 * Passes what a link session reports on to the message box, the dialogs and the log window. Sent
 * and received frames, data errors and link errors all end in writeRow, which writes the row and
 * then calls rowWritten; outside debug mode it does neither. How a frame is split and described is
 * left to the derived window's splitFrame and frameDetail.
 */
#include "link/LanSessionWindow.h"

#include "core/AfterBoxes.h"
#include "core/SharedProgramState.h"
#include "core/frmDlgConnecting.h"
#include "core/frmDlgProgress.h"
#include "core/frmMsgBox.h"
#include "core/mdlMsg.h"

#include <QCheckBox>
#include <QPushButton>

int LanSessionWindow::showMessage(int number) { return gfniShowMsg(number); }

void LanSessionWindow::showLinkText(const QString &text)
{
    frmMsgBox::ShowModeless(text, mbiCritical, mbbOk, mbdFirst);
}

bool LanSessionWindow::messageBoxOpen() const { return frmMsgBox::isLoaded(); }

void LanSessionWindow::showMessageAfterBoxes(int number)
{
    // The number is captured by value because the box may open long after this call has returned.
    gsbAfterLastBox([number] { gfniShowMsg(number); });
}

void LanSessionWindow::closeMessageBox() { frmMsgBox::unload(); }

void LanSessionWindow::reportNoOwner()
{
    show();
    showLinkText(QStringLiteral("呼び出し元フォーム未設定"));
}

bool LanSessionWindow::watchCancel(const std::function<void()> &cancel)
{
    frmDlgProgress *progress = frmDlgProgress::loaded();
    if (!progress)
        return false;
    if (progress->mfCancel)
        return true;
    // Only one watch stays connected: without this, a second call would leave the earlier one in
    // place and one press would run both callbacks. On the first call the handle is empty and
    // nothing happens.
    disconnect(m_cancelWatch);
    // Queued, so cancel runs from the event loop and not inside the click; with this window as
    // context, it is dropped if the window is destroyed.
    m_cancelWatch = connect(progress->cmdCancel, &QPushButton::clicked, this, cancel, Qt::QueuedConnection);
    return false;
}

void LanSessionWindow::showConnecting(Connecting step)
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

void LanSessionWindow::sessionEnded()
{
    if (gShared().gfDebugMode)
        appendLogFile(QString());
    hide();
}

void LanSessionWindow::enableInitMode(bool enabled)
{
    chkInitMode->setEnabled(enabled);
    // Enabling the box again does not bring the tick back.
    if (!enabled)
        chkInitMode->setChecked(false);
}

void LanSessionWindow::logFrame(const QByteArray &frame, bool sent, const QString &eventText)
{
    // writeRow tests this too; testing here spares splitting and describing each frame when no row
    // will be written.
    if (!gShared().gfDebugMode)
        return;
    writeRow(sent ? QStringLiteral("送信==>") : QStringLiteral("<--受信"), splitFrame(frame, sent),
             frameDetail(frame, sent, eventText));
}

void LanSessionWindow::logDataError(const QByteArray &frame, const QString &description)
{
    writeRow(QStringLiteral("エラー"), splitFrame(frame, false), description);
}

void LanSessionWindow::logLinkError(qint32 sCode, qint16 number, const QString &text)
{
    writeRow(QStringLiteral("エラー"),
             NetLogFields{QString::number(sCode), QString::number(number), sCode, number, QStringLiteral(" "),
                          QStringLiteral(" ")},
             text);
}

void LanSessionWindow::logLine(const QString &line)
{
    if (gShared().gfDebugMode)
        appendLogFile(line);
}

void LanSessionWindow::writeRow(const QString &direction, const NetLogFields &fields, const QString &detail)
{
    if (!gShared().gfDebugMode)
        return;
    writeLogRow(direction, fields, detail);
    rowWritten(direction, fields, detail);
}
