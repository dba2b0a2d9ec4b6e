// The two-way transfer screen's display of both sides, the checks before a transfer, the
// switching of its controls, and the exchange with the unit and its endings.
#include "session/frmNetSendReceive.h"

#include "core/ProgramState.h"
#include "core/QvrError.h"
#include "core/ScreenKit.h"
#include "core/ScreenLifetime.h"
#include "core/frmDlgConnecting.h"
#include "core/frmDlgProgress.h"
#include "core/frmMsgBox.h"
#include "core/mdlCodec.h"
#include "core/mdlDrive.h"
#include "core/mdlErrorReport.h"
#include "core/mdlFile.h"
#include "core/mdlInput.h"
#include "core/mdlMsg.h"
#include "devicedata/mdlSoundFile.h"
#include "devicedata/mdlSoundGrid.h"
#include "link/LanFrame.h"
#include "platform/SpreadGrid.h"
#include "session/NetStatusStrip.h"
#include "session/UnitUploadExchange.h"
#include "session/frmNetLog.h"
#include "session/mdlNetSendReceive.h"
#include "session/mdlNetwork.h"
#include "session/mdlSoundList.h"
#include "session/mdlTransferScreen.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

using namespace LanCommand;
using namespace LanResult;

namespace {

constexpr int kNone = 100;
constexpr int kFreeSpaceAt = 6125;

frmNetLog *hub() { return frmNetLog::loaded(); }

void setNetMode(qint32 mode)
{
    if (frmNetLog *h = hub())
        h->NetMode = mode;
}

qint32 netMode() { return hub() ? hub()->NetMode : NetModeCode::nmNone; }

void hideConnecting()
{
    if (frmDlgConnecting *dialog = frmDlgConnecting::loaded(); dialog && dialog->isVisible())
        dialog->hide();
}

QString programFile(const char *name) { return QDir(gState().gsAppPath).filePath(QLatin1String(name)); }

qint64 fileSize(const QString &path) { return gfnfFileExists(path) ? qMax(0, gfnlFileSize(path)) : 0; }

void setLabels(QLabel *file, QLabel *type, QLabel *version, QLabel *update, const UnitScheduleLabels &labels)
{
    file->setText(labels.file);
    type->setText(labels.type);
    version->setText(labels.version);
    update->setText(labels.update);
}

} // namespace

// ---- the controls ------------------------------------------------------------------------

void frmNetSendReceive::sbEnableControls(bool fEnable, bool fKeepForm, int iPlaying)
{
    if (!fEnable)
        mBusy.emplace(Qt::BusyCursor);
    if (fKeepForm)
        setEnabled(true);
    for (QWidget *w : std::initializer_list<QWidget *>{optSendReceive[0], optSendReceive[1], fraSendReceive, fraSoundIcon})
        w->setEnabled(fEnable);
    for (QLabel *note : lblNote)
        if (note)
            note->setEnabled(fEnable);
    if (fEnable)
        optSendReceive_Click(sending() ? 0 : 1);
    for (QWidget *w : std::initializer_list<QWidget *>{cmdLoadFolder, cmdSaveFolder, fraFolderSelect})
        w->setEnabled(fEnable);
    for (QLabel *caption : lblCaption)
        caption->setEnabled(fEnable);
    for (int s = 0; s < 2; ++s) {
        const size_t k = size_t(s);
        for (QWidget *w : std::initializer_list<QWidget *>{chkSchedule[k], lblScheduleFile[k], lblScheduleVersion[k],
                                                           lblScheduleUpdate[k], lblScheduleType[k], sstChime[k], sstMessage[k]})
            w->setEnabled(fEnable);
        if (iPlaying == kNone)
            for (QWidget *w : std::initializer_list<QWidget *>{fraChime[k], fraMessage[k]})
                w->setEnabled(fEnable);
        // A unit list's delete button follows its count.
        cmdDelSound[k]->setEnabled(fEnable && lblSelCnt[k * 2 + 1]->text().toInt() > 0);
    }
    for (int b = 0; b < 4; ++b) {
        const size_t k = size_t(b);
        for (QWidget *w : std::initializer_list<QWidget *>{cmdSelect[k], cmdReverse[k], cmdCancel[k]})
            w->setEnabled(fEnable);
        if (!fEnable) {
            cmdPlay[k]->setEnabled(false);
            // The playing list's stop button stays usable.
            cmdStop[k]->setEnabled(b == iPlaying);
        }
    }
    for (QWidget *w : std::initializer_list<QWidget *>{cmdSend, cmdReload, cmdBack, cmdHelp})
        w->setEnabled(fEnable);
    if (!fKeepForm)
        setEnabled(false);
    gsbNetToolbarState(objectName(), fEnable);
    if (fEnable) {
        mBusy.reset();
        gsbSetFocusSafe(optSendReceive[sending() ? 0 : 1]);
    }
}

// ---- the PC side ---------------------------------------------------------------------------

void frmNetSendReceive::sbShowLocalData()
{
    for (QLabel *label : {lblScheduleType[0], lblScheduleVersion[0], lblScheduleUpdate[0], lblScheduleFile[0]})
        label->clear();
    for (SpreadGrid *grid : {sstChime[0], sstMessage[0]}) {
        for (int row = 1; row <= grid->MaxRows(); ++row) {
            gsbFillSoundRow(*grid, row, {});
            grid->SetText(SoundListCol::Size, row, QString());
        }
    }
    sbSelectRows(0, ssNone);
    sbSelectRows(2, ssNone);
    try {
        if (!gfnfMediaReady(folder(), this, false))
            return;
        if (gfnfFileExists(schedulePath())) {
            const std::optional<UnitScheduleLabels> labels = gfnLocalScheduleLabels(gfnvFileInfoRead(schedulePath()));
            if (!labels) {
                gfniShowMsg(67);
                return;
            }
            setLabels(lblScheduleFile[0], lblScheduleType[0], lblScheduleVersion[0], lblScheduleUpdate[0], *labels);
        } else if (chkSchedule[0]->isChecked()) {
            gfniShowMsg(66);
            return;
        }
        sbFillLocalGrid(*sstChime[0]);
        sbFillLocalGrid(*sstMessage[0]);
    } catch (const ScreenUnloaded &) {
        throw;
    } catch (...) {
        gsbErrorReport(QString(), false);
    }
}

void frmNetSendReceive::sbFillLocalGrid(SpreadGrid &grid)
{
    const bool message = &grid == sstMessage[0];
    const int base = message ? kMessageIdBase : 0;
    grid.setReDraw(false);
    for (int row = 1; row <= grid.MaxRows(); ++row) {
        bool present = false;
        SoundListRow sound = gfnLocalSoundRow(folder(), base + row, present);
        sound.name = fnsLocalSoundName(folder(), base + row);
        gsbFillSoundRow(grid, row, sound);
        // A missing file, or one that is no sound file, shows no figures at all.
        if (!present)
            grid.SetText(SoundListCol::Size, row, QString());
    }
    grid.setReDraw(true);
    sbSelectRows(message ? 2 : 0, ssNone);
    refreshPlayButtons(message ? 2 : 0);
}

// ---- the unit side -------------------------------------------------------------------------

void frmNetSendReceive::showUnitSide()
{
    if (mbFileInfoResult != resNoSchedule && !msFileInfoFrame.isEmpty())
        setLabels(lblScheduleFile[1], lblScheduleType[1], lblScheduleVersion[1], lblScheduleUpdate[1],
                  gfnUnitScheduleLabels(msFileInfoFrame, true));
    mlUnitFreeSpace = msFileInfoFrame.size() >= kFreeSpaceAt + 4 ? gfnlBytesToLong(msFileInfoFrame.mid(kFreeSpaceAt, 4)) : 0;
    lblSoundFreeSize->setText(QString::number(mlUnitFreeSpace));
    sbFillUnitGrids(msFileInfoFrame);
}

void frmNetSendReceive::sbFillUnitGrids(const QByteArray &frame)
{
    for (int message = 0; message < 2; ++message) {
        SpreadGrid &grid = message ? *sstMessage[1] : *sstChime[1];
        for (int row = 1; row <= grid.MaxRows(); ++row) {
            grid.setReDraw(false);
            gsbFillSoundRow(grid, row, gfnUnitSoundRow(frame, row + (message ? kMessageIdBase : 0)));
            grid.setReDraw(true);
        }
    }
}

// ---- the checks ----------------------------------------------------------------------------

int frmNetSendReceive::fnfSoundSpace(const SpreadGrid &source, const SpreadGrid &target, qint32 cluster, qint64 &space,
                                     qint16 &chunks, std::vector<ReceivedFileSize> &writes) const
{
    int marked = 0;
    qint64 sourceSum = 0, targetSum = 0;
    for (int row = 1; row <= source.MaxRows(); ++row) {
        if (!gfnfSoundRowMarked(source, row))
            continue;
        ++marked;
        const qint64 size = source.GetText(SoundListCol::Size, row).toLongLong();
        const ReceivedFileSize file{gfnlRoundUpUnit(qint32(size), cluster),
                                    gfnlRoundUpUnit(target.GetText(SoundListCol::Size, row).toInt(), cluster)};
        sourceSum += file.written;
        targetSum += file.replaced;
        writes.push_back(file);
        chunks = qint16(chunks + gfniSoundSteps(size));
    }
    // The sounds the transfer replaces free their room.
    space += sourceSum - targetSum;
    return marked;
}

bool frmNetSendReceive::fnfCheckTransfer(bool fSend, qint16 &steps)
{
    const size_t s = fSend ? 0 : 1, t = 1 - s;
    const bool schedule = chkSchedule[s]->isChecked();
    const int chimes = lblSelCntChime->text().toInt();
    const int messages = lblSelCntMessage->text().toInt();
    if (!schedule && chimes == 0 && messages == 0) {
        gfniShowMsg(70);
        return false;
    }
    const qint32 cluster = fSend ? 0 : gfnlClusterSize(folder());
    // A receive writes them in this order: the schedule, then the sounds as listed.
    std::vector<ReceivedFileSize> writes;
    if (schedule) {
        if (lblScheduleVersion[s]->text().isEmpty()) {
            gfniShowMsg(71);
            return false;
        }
        writes.push_back({gfnlRoundUpUnit(qint32(fileSize(programFile("network.tmp"))), cluster),
                          gfnlRoundUpUnit(qint32(fileSize(schedulePath())), cluster)});
    }
    qint64 soundSpace = 0;
    qint16 chunks = 0;
    if (chimes > 0 && fnfSoundSpace(*sstChime[s], *sstChime[t], cluster, soundSpace, chunks, writes) == 0) {
        gfniShowMsg(72);
        gsbSetFocusSafe(sstChime[s]);
        return false;
    }
    if (messages > 0 && fnfSoundSpace(*sstMessage[s], *sstMessage[t], cluster, soundSpace, chunks, writes) == 0) {
        gfniShowMsg(73);
        gsbSetFocusSafe(sstMessage[s]);
        return false;
    }
    steps = chunks;
    if (!fSend) {
        if (!gfnfMediaReady(folder(), this, true) || !gfnfFolderWriteTest(folder()))
            return false;
        bool overwrite = false, overwriteProject = false;
        if (schedule) {
            ++steps;
            const std::optional<ScheduleTarget> target =
                gfnReceivableScheduleTarget(schedulePath(), mProject.openFile(), mfScheduleRight);
            if (!target)
                return false;
            overwrite = *target != ScheduleTarget::None;
            overwriteProject = *target == ScheduleTarget::OpenProject;
        }
        for (int message = 0; message < 2; ++message) {
            const SpreadGrid &grid = message ? *sstMessage[1] : *sstChime[1];
            for (int row = 1; row <= grid.MaxRows(); ++row) {
                if (!gfnfSoundRowMarked(grid, row))
                    continue;
                const int id = row + (message ? kMessageIdBase : 0);
                const QString target = chkWaveConv->isChecked() ? mTransfer->fnsWaveFileName(id)
                                                                : mTransfer->soundFilePath(id);
                overwrite = overwrite || gfnfFileExists(target);
            }
        }
        if (gfndblDriveFreeSpace(folder()) < double(receiveSpaceNeeded(writes))) {
            gfniShowMsg(132);
            return false;
        }
        if (overwrite)
            return gfniShowMsg(overwriteProject ? 129 : 131) == mbrYes;
    } else {
        if (!fnfFilesSendable(schedule))
            return false;
        if (mlUnitFreeSpace < soundSpace) {
            gfniShowMsg(74);
            return false;
        }
        if (schedule)
            steps = qint16(steps + gfniSoundSteps(fileSize(schedulePath())));
        steps = qint16(steps + chimes + messages);
    }
    return gfniShowMsg(fSend ? 75 : 76) == mbrYes;
}

// Every file a send would take is checked before anything is deleted on the unit: a damaged
// file must not cost the unit the good one it holds. A schedule that fails is told as a file
// of another kind; a sound that fails is named.
bool frmNetSendReceive::fnfFilesSendable(bool schedule)
{
    if (schedule && !gfnfScheduleFileSendable(schedulePath())) {
        gfniShowMsg(67);
        return false;
    }
    for (int message = 0; message < 2; ++message) {
        const SpreadGrid &grid = message ? *sstMessage[0] : *sstChime[0];
        for (int row = 1; row <= grid.MaxRows(); ++row) {
            if (!gfnfSoundRowMarked(grid, row))
                continue;
            const QString path = mTransfer->soundFilePath(row + (message ? kMessageIdBase : 0));
            if (!gfnfFileExists(path)) {
                gfniShowMsg(122);
                return false;
            }
            if (!gfnfSoundFileSendable(path)) {
                MsgBoxRequest request = gfnMsgRequest(68);
                request.sPrompt = QLatin1Char('\'') + path + QStringLiteral("'\r") + request.sPrompt;
                frmMsgBox::showRequest(request, 68);
                return false;
            }
        }
    }
    return true;
}

// ---- the exchange --------------------------------------------------------------------------

void frmNetSendReceive::startReceive()
{
    setNetMode(NetModeCode::nmReceive);
    mTransferMode = NetModeCode::nmReceive;
    mTransfer->sbMakeSoundList(1);
    sbEnableControls(false, false, kNone);
    if (chkSchedule[1]->isChecked()) {
        // The folder's old schedule stays until the copy is whole.
        try {
            gsbReplaceWithCopy(programFile("network.tmp"), schedulePath());
        } catch (const QvrError &e) {
            frmMsgBox::ShowModeless(gfnsFileFailureText(e), mbiCritical, mbbOk, mbdFirst);
            sbReceiveFinished(0);
            return;
        }
        mTransfer->fnbProgressStep(cmdScheduleRecv, 0);
        if (lblSelCntChime->text().toInt() + lblSelCntMessage->text().toInt() == 0) {
            sbReceiveFinished(resOK);
            return;
        }
    }
    if (mTransfer->mbSoundList.size() > 1)
        mTransfer->sbSendSoundRequest(true);
}

void frmNetSendReceive::tcpSock_ReceiveComplete(qint32, const QByteArray &RecvData)
{
    if (mUpload->handle(RecvData))
        return;
    const quint8 result = RecvData.size() > 21 ? quint8(RecvData.at(21)) : 0;
    switch (lanCommandOf(RecvData)) {
    case cmdSoundRecvRq:
        if (result == resNoSchedule) {
            const bool goOn = mTransfer->fnfGoOnPastMissingSound();
            if (goOn)
                tmrSendInterval->start();
            else
                sbReceiveFinished(0);
        }
        break;
    case cmdSoundRecv:
        onSoundChunk(RecvData);
        break;
    case cmdManualBroadcast:
        hideConnecting();
        break;
    case cmdFileInfoRq:
        mbFileInfoResult = result;
        break;
    case cmdFileInfo:
        msFileInfoFrame = RecvData;
        break;
    case cmdActModeChange:
        // A reload whose return to automatic broadcast the unit refused (its message closed by
        // now) reads the unit again: the keep-alive that followed brought no file information.
        if (result == resNoSchedule && netMode() == NetModeCode::nmInitialize)
            NetToolClickReload();
        break;
    case cmdConnKeep:
        onKeepAlive();
        break;
    default:
        break;
    }
}

void frmNetSendReceive::onSoundChunk(const QByteArray &frame)
{
    const SoundTransfer::ChunkTaken taken = mTransfer->takeSoundChunk(
        frame, [this](const QByteArray &chunk, qint16 q, bool last) { return fnbStoreSoundChunk(chunk, q, last); });
    if (taken.result != resOK) {
        sbReceiveFinished(taken.result);
        return;
    }
    if (!taken.last)
        return;
    ++mTransfer->miSoundIndex;
    if (mTransfer->miSoundIndex < mTransfer->mbSoundList.size())
        tmrSendInterval->start();
    else
        sbReceiveFinished(resOK);
}

quint8 frmNetSendReceive::fnbStoreSoundChunk(const QByteArray &frame, qint16 q, bool last)
{
    try {
        const QString staging = programFile("TempNET.dat");
        gsbStageChunk(staging, frame, q);
        if (!last)
            return resOK;
        const int id = mTransfer->currentSoundId();
        if (chkWaveConv->isChecked())
            gsbSoundFileToWave(staging, mTransfer->fnsWaveFileName(id));
        else
            gsbReplaceWithStaged(staging, mTransfer->soundFilePath(id));
        return resOK;
    } catch (const QvrError &e) {
        frmMsgBox::ShowModeless(gfnsFileFailureText(e), mbiCritical, mbbOk, mbdFirst);
        return resAbort;
    }
}

void frmNetSendReceive::onKeepAlive()
{
    switch (netMode()) {
    case NetModeCode::nmInitialize:
        // The answer to a keep-alive sent before the reload asked for the file information
        // does not end the reload: the unit's side would show what it held before.
        if (msFileInfoFrame.isEmpty())
            break;
        setNetMode(NetModeCode::nmNone);
        if (txtLocalFolder->isVisible())
            sbShowLocalData();
        showUnitSide();
        msFileInfoFrame.clear(); // the next reload waits for its own
        hideConnecting();
        sbEnableControls(true, true, kNone);
        break;
    case NetModeCode::nmSend:
        hideConnecting();
        break;
    case NetModeCode::nmChange:
        setNetMode(NetModeCode::nmNone);
        hideConnecting();
        // A refused recovery ends a transfer under way visibly; the refused frame is gone.
        if (mTransferMode == NetModeCode::nmSend || mTransferMode == NetModeCode::nmSoundDelete)
            sbSendFinished(0, resAbort);
        else if (mTransferMode == NetModeCode::nmReceive)
            sbReceiveFinished(resAbort);
        else
            sbEnableControls(true, true, kNone);
        break;
    default:
        break;
    }
}

void frmNetSendReceive::sbSendFinished(quint8 command, quint8 result)
{
    setNetMode(NetModeCode::nmNone);
    mTransferMode = NetModeCode::nmNone;
    chkSchedule[0]->setChecked(false);
    for (int b : {0, 2, 1, 3})
        sbSelectRows(b, ssNone);
    frmDlgProgress::unload();
    int message = 0;
    if (result == resAbort)
        message = 81;
    else if (result == resWriteError)
        message = command == cmdScheduleSendRq || command == cmdScheduleSend ? 164 : command == cmdSoundSend ? 74 : 0;
    else if (result != resOK)
        message = 82;
    if (message == 0 || gfniShowMsg(message) == mbrOk) {
        frmDlgConnecting::load()->show();
        hub()->msbReload();
    }
}

void frmNetSendReceive::sbReceiveFinished(quint8 result)
{
    tmrSendInterval->stop();
    setNetMode(NetModeCode::nmNone);
    mTransferMode = NetModeCode::nmNone;
    const bool schedule = chkSchedule[1]->isChecked();
    chkSchedule[1]->setChecked(false);
    sbSelectRows(1, ssNone);
    sbSelectRows(3, ssNone);
    sbShowLocalData();
    const auto switchBack = [this] {
        if (gfnfSwitchBackAfterRead()) {
            frmDlgConnecting::load()->show(); // the end of the switch unlocks the screen
        } else {
            sbEnableControls(true, true, kNone);
            gsbSetFocusSafe(optSendReceive[1]);
        }
    };
    // The unit's stream ends with the acknowledgement of its last chunk: nothing overtakes it.
    if (frmNetLog *h = hub())
        mAck.afterLastSent(h->session, switchBack);
    else
        switchBack();
    frmDlgProgress::unload();
    if (result == resAbort) {
        gfniShowMsg(81);
    } else if (result != resOK && result != 0) {
        gfniShowMsg(82);
    } else if (result == resOK && schedule && mfScheduleRight) {
        mProject.offerReceivedSchedule(schedulePath());
    }
}
