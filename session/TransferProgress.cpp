/*
 * Drives the progress dialog through a chunked transfer. gsbTransferProgressShow loads and resets
 * it, then each gfnbTransferProgressStep moves it on; the count lives in the caller's variable and
 * the maximum in the bar itself. Both let events run before they return, so other handlers can run
 * in between.
 */
#include "session/TransferProgress.h"

#include "core/ProgramState.h"
#include "core/ScreenLifetime.h"
#include "core/frmDlgProgress.h"
#include "link/LanFrame.h"

#include <QLabel>
#include <QProgressBar>

using namespace LanCommand;

QString gfnsTransferPhaseText(quint8 command)
{
    switch (command) {
    case cmdScheduleRecv: return QStringLiteral("スケジュールファイル受信中");
    case cmdScheduleSend:
    case cmdScheduleSendYear: return QStringLiteral("スケジュールファイル送信中");
    case cmdSoundRecv: return QStringLiteral("音声ファイル受信中");
    case cmdSoundSend: return QStringLiteral("音声ファイル送信中");
    case cmdSoundDelete: return QStringLiteral("音声ファイル削除中");
    case cmdRemoteLogRecv: return QStringLiteral("リモート放送履歴受信中");
    default: return {};
    }
}

void gsbTransferProgressShow(qint16 &counter, qint16 max)
{
    counter = 0;
    // A dialog already loaded keeps its cancel flag: only a new load clears it.
    frmDlgProgress *dialog = frmDlgProgress::load();
    dialog->setWindowTitle(QStringLiteral("ファイル転送中"));
    dialog->pgbWorking->setRange(0, max);
    dialog->pgbWorking->setValue(0);
    dialog->setModal(false);
    dialog->show();
    yieldToEvents();
}

quint8 gfnbTransferProgressStep(qint16 &counter, quint8 command, const QString &detail, qint16 seq)
{
    frmDlgProgress *dialog = frmDlgProgress::loaded();
    const int max = dialog ? dialog->pgbWorking->maximum() : 0;
    // With a maximum of 10, 9 becomes 10 and 10 stays 10. Without a dialog the maximum is 0, which
    // pulls the counter to 0.
    counter = qint16(qMin(counter + 1, max));
    if (dialog && gState().gfDebugMode) {
        dialog->lblSeq->setText(QString::number(seq));
        dialog->lblValue->setText(QString::number(counter) + QLatin1Char('/'));
        dialog->lblMax->setText(QString::number(max));
    }
    const QString phase = gfnsTransferPhaseText(command);
    // The counter has already gone up here, but the cancel state is not asked for.
    if (phase.isEmpty()) {
        yieldToEvents();
        return LanResult::resOK;
    }
    // The answer is taken before the events below run, so a press handled there shows in the next
    // step's result.
    const bool cancelled = frmDlgProgress::mfnfWorking(counter, phase + detail);
    yieldToEvents();
    return cancelled ? LanResult::resAbort : LanResult::resOK;
}
