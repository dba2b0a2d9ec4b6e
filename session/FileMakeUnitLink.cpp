/*
 * Runs the file-making screen's session with a connected unit: it reads the unit's sounds into the
 * two source grids, plans and starts a write, and tells its result. Received frames are offered
 * first to the upload, which drives a running write, and then handled here. File information is
 * only stored on arrival; the next keep-alive puts it on the screen, and the hub's NetMode decides
 * what a keep-alive does. A write ends in sbWriteFinished, which reloads the unit unless the
 * schedule was refused, and mfResultPending holds the result back until the reloaded sounds are
 * shown.
 */
#include "session/FileMakeUnitLink.h"

#include "core/ProgramState.h"
#include "core/ScreenLifetime.h"
#include "core/SoundIcon.h"
#include "core/UnitBuildFolder.h"
#include "core/frmDlgConnecting.h"
#include "core/frmDlgProgress.h"
#include "core/frmMsgBox.h"
#include "core/mdlDisplayText.h"
#include "core/mdlErrorReport.h"
#include "core/mdlFile.h"
#include "core/mdlMsg.h"
#include "devicedata/frmFileMake.h"
#include "devicedata/mdlSoundFile.h"
#include "devicedata/mdlSoundGrid.h"
#include "link/LanFrame.h"
#include "platform/Database.h"
#include "platform/MsgBoxCodes.h"
#include "platform/SpreadGrid.h"
#include "session/NetStatusStrip.h"
#include "session/NetworkToolbar.h"
#include "session/TransferProgress.h"
#include "session/frmNetLog.h"
#include "session/mdlNetReceive.h"
#include "session/mdlNetwork.h"

#include <QCheckBox>
#include <QLabel>
#include <utility>

using namespace LanCommand;

namespace {

constexpr int kMsgWriteDone = 80;
constexpr int kMsgWriteAborted = 81;
constexpr int kMsgWriteFailed = 82;
constexpr int kMsgNoRoom = 74;
constexpr int kMsgScheduleTaken = 164;
constexpr int kMsgMakeFailed = 59;

// Columns of the unit's sounds: chime grid, message grid.
constexpr std::array<int, 2> kUnitNameCol{3, 2};
constexpr std::array<int, 2> kRecordStateCol{4, 3};
// Holds the playing time as plain milliseconds; the record-state column shows the same time as
// readable text.
constexpr std::array<int, 2> kUnitTimeCol{10, 9};
constexpr std::array<int, 2> kUnitKindCol{11, 10};

// Null while the log screen is not loaded, so callers test it each time instead of keeping the
// pointer.
frmNetLog *hub() { return frmNetLog::loaded(); }

void setNetMode(qint32 mode)
{
    if (frmNetLog *h = hub())
        h->NetMode = mode;
}

// Without a hub the mode reads as nmNone, for which onKeepAlive does nothing.
qint32 netMode() { return hub() ? hub()->NetMode : NetModeCode::nmNone; }

void showConnecting() { frmDlgConnecting::load()->show(); }

void hideConnecting()
{
    if (frmDlgConnecting *dialog = frmDlgConnecting::loaded(); dialog && dialog->isVisible())
        dialog->hide();
}

QString programFile(const QString &name) { return gState().gsAppPath + u'/' + name; }

// The same write error means different things by command: a schedule command gives
// kMsgScheduleTaken, a sound kMsgNoRoom, anything else the general failure. Results not listed
// count as failures too.
int resultMessage(quint8 command, quint8 result)
{
    switch (result) {
    case LanResult::resOK:
        return kMsgWriteDone;
    case LanResult::resAbort:
        return kMsgWriteAborted;
    case LanResult::resWriteError:
        if (command == cmdScheduleSendRq || command == cmdScheduleSend)
            return kMsgScheduleTaken;
        if (command == cmdSoundSend)
            return kMsgNoRoom;
        return kMsgWriteFailed;
    default:
        return kMsgWriteFailed;
    }
}

} // namespace

// The transfer and the upload get functions rather than paths, because the build folder is made
// later and may be replaced between writes; an early copy of the path would be empty.
FileMakeUnitLink::FileMakeUnitLink(frmFileMake &screen)
    : m_screen(&screen),
      m_transfer(SoundTransfer::Lists{}, 0, [this] { return buildFolder(); }),
      m_upload(m_transfer, {[this] { return buildFolder() + QStringLiteral("SCHEDULE.DAT"); },
                            [this](quint8 command, quint8 result) { sbWriteFinished(command, result); },
                            [this] { unloadScreen(); }})
{
    netTool = new NetworkToolbar(&screen);
    netTool->setObjectName(QStringLiteral("netTool"));
    connect(netTool, &NetworkToolbar::NetToolClickReload, this, &FileMakeUnitLink::netTool_NetToolClickReload);
    connect(netTool, &NetworkToolbar::NetToolClickActMode, this, &FileMakeUnitLink::netTool_NetToolClickActMode);
    connect(netTool, &NetworkToolbar::NetToolClickCancel, this, &FileMakeUnitLink::netTool_NetToolClickCancel);
    connect(screen.chkNetLog, &QCheckBox::clicked, this, [this] { gsbNetLogShow(m_screen); });
    // The unit's sound on a channel is drawn with its kind's icon.
    for (int grid = 0; grid < 2; ++grid)
        gsbDrawSoundCell(*screen.sstSource[grid], *screen.ilsSound, kRecordStateCol[grid], kUnitKindCol[grid]);
}

FileMakeUnitLink::~FileMakeUnitLink() = default;

std::unique_ptr<FileMakeUnitPart> FileMakeUnitLink::create(frmFileMake &screen)
{
    return std::make_unique<FileMakeUnitLink>(screen);
}

// The screen is shown disabled and stays so until onKeepAlive has filled in the unit's sounds and
// hands it back. A result pending from an earlier session is dropped first.
void FileMakeUnitLink::openSession()
{
    mfResultPending = false;
    m_screen->setEnabled(false);
    m_screen->show();
    showConnecting();
    tcpSock = gsbNetSessionOpen(m_screen, ConnectModeCode::cmReadWrite);
    // The screen is the context: closing its session disconnects it.
    connect(tcpSock, &QVRTcpipSocket::ReceiveComplete, m_screen.data(),
            [this](qint32 total, const QByteArray &frame) { gsbRunGuarded(m_screen, [&] { tcpSock_ReceiveComplete(total, frame); }); });
    connect(tcpSock, &QVRTcpipSocket::SendComplete, m_screen.data(),
            [this](const QByteArray &frame) { tcpSock_SendComplete(frame); });
}

// Remembers the latest command sent during a write, leaving out keep-alives, so that a write the
// operator cancels can be reported under the request it stopped at.
void FileMakeUnitLink::tcpSock_SendComplete(const QByteArray &SendData)
{
    if (m_writing && SendData.size() > LanFrameLayout::CommandOffset
        && quint8(SendData.at(LanFrameLayout::CommandOffset)) != cmdConnKeep)
        m_writeFrame = quint8(SendData.at(LanFrameLayout::CommandOffset));
}

// Drops the old folder before making a new one, so one exists at most. An empty string means
// failure, and the operator has already been told.
QString FileMakeUnitLink::makeBuildFolder()
{
    dropBuildFolder();
    auto folder = std::make_unique<UnitBuildFolder>();
    if (!folder->isValid()) {
        gfniShowMsg(kMsgMakeFailed);
        return QString();
    }
    m_buildRoot = std::move(folder);
    return buildFolder();
}

QString FileMakeUnitLink::buildFolder() const
{
    return m_buildRoot ? m_buildRoot->path() : QString();
}

void FileMakeUnitLink::dropBuildFolder() { m_buildRoot.reset(); }

// Returns 0 for an id outside the table. The sign is tested before the cast, which would turn a
// negative id into a huge index.
qint32 FileMakeUnitLink::unitSoundLength(int id) const
{
    return id >= 0 && size_t(id) < mlUnitSoundLength.size() ? mlUnitSoundLength[size_t(id)] : 0;
}

bool FileMakeUnitLink::linkUp() const { return hub() && hub()->isLoaded() && hub()->tcpSock->State() == 7; }

// The toolbar goes off only when both flags are false; during playing it stays usable although
// fEnable is false.
void FileMakeUnitLink::enableControls(bool fEnable, bool fPlaying)
{
    netTool->setToolbarEnabled(fEnable || fPlaying);
    gsbNetToolbarState(QStringLiteral("frmFileMake"), fEnable || fPlaying);
}

// m_closing is set before the session is closed, so a call that comes back here meanwhile returns
// at once and the session is closed a single time.
void FileMakeUnitLink::closeSession()
{
    if (m_closing)
        return;
    m_closing = true;
    dropBuildFolder();
    gsbNetSessionClose(m_screen, true);
}

// Gathers what is selected on the screen, has gfnPlanUnitWrite judge it, and hands the resulting
// sound list to the transfer. False means that nothing may be sent; `steps` is then not
// necessarily set.
bool FileMakeUnitLink::fnfMakeTransferList(qint16 &steps)
{
    UnitWriteJob job;
    job.folder = buildFolder();
    job.schedule = m_screen->chkSchedule->isChecked();
    job.chimeCount = m_screen->lblSelCnt[0]->text().toInt();
    job.messageCount = m_screen->lblSelCnt[1]->text().toInt();
    for (int grid = 0; grid < 2; ++grid) {
        const int rows = m_screen->sstSource[grid]->MaxRows();
        for (int row = 1; row <= rows; ++row) {
            // Chime rows are shifted by kChimeRowOffset to reach their channel, the reverse of
            // sbFillUnitSounds; a message row is its own channel.
            const int channel = grid == 0 ? row + kChimeRowOffset : row;
            if (m_screen->fnfIsSoundAssigned(grid, channel))
                (grid == 0 ? job.chimes : job.messages) << channel;
        }
    }
    // Free space and sound lengths come from the last sbFillUnitSounds, so the plan is only as
    // fresh as the latest read of the unit.
    job.freeSpace = mlUnitFreeSpace;
    job.unitLength = mlUnitSoundLength;
    const UnitWritePlan plan = gfnPlanUnitWrite(job);
    // The screen (and this part of it) may go while a message is open.
    const QPointer<frmFileMake> screen = m_screen;
    // The messages are shown whether or not the plan allows the write; plan.go alone decides that.
    // If the screen closes meanwhile, the function leaves without touching its members, which may
    // be gone with it.
    for (int message : plan.messages) {
        gfniShowMsg(message);
        if (!screen)
            return false;
    }
    m_transfer.mbSoundList = plan.soundList;
    // Starts at 1, in line with startWrite, which sends sounds only when the list has more than
    // one entry.
    m_transfer.miSoundIndex = 1;
    steps = plan.steps;
    return plan.go;
}

bool FileMakeUnitLink::startWrite()
{
    frmNetLog *h = hub();
    if (!h)
        return false;
    h->ActModeBack = false;
    showConnecting();
    qint16 steps = 0;
    const QPointer<frmFileMake> screen = m_screen;
    if (!fnfMakeTransferList(steps)) {
        if (!screen)
            return false;
        // nmChange together with m_planRefused lets the next keep-alive return the mode to nmNone,
        // without taking the refusal for a cancelled write.
        h->NetMode = NetModeCode::nmChange;
        m_planRefused = true;
        hideConnecting();
        dropBuildFolder();
        return false;
    }
    hideConnecting();
    gsbTransferProgressShow(m_transfer.miProgressCount, steps);
    h->NetMode = NetModeCode::nmSend;
    m_planRefused = false;
    // Set before the first command goes out, so that tcpSock_SendComplete records that command as
    // well.
    m_writing = true;
    // A schedule goes first when it is ticked. Without one, the write begins by deleting sounds,
    // provided there are sounds in the list.
    if (m_screen->chkSchedule->isChecked())
        h->msbSendCommand(cmdScheduleSendRq);
    else if (m_transfer.mbSoundList.size() > 1)
        m_transfer.sbSendSoundDelete();
    return true;
}

void FileMakeUnitLink::unloadScreen()
{
    if (m_screen)
        closeSoon(m_screen.data());
}

void FileMakeUnitLink::tcpSock_ReceiveComplete(qint32, const QByteArray &RecvData)
{
    if (RecvData.size() <= LanFrameLayout::CommandOffset || !m_screen)
        return;
    // A frame the upload takes as its own ends here; the cases below see only the rest.
    if (m_upload.handle(RecvData))
        return;
    // A frame of 21 bytes or fewer has no result byte and counts as 0.
    const quint8 result = RecvData.size() > 21 ? quint8(RecvData.at(21)) : 0;
    switch (quint8(RecvData.at(LanFrameLayout::CommandOffset))) {
    case cmdManualBroadcast:
        hideConnecting();
        return;
    case cmdFileInfoRq:
        // Kept for the cmdFileInfo frame and for sbFillUnitSounds, which both ask whether the unit
        // has a schedule.
        mbFileInfoResult = result;
        return;
    case cmdFileInfo:
        if (mbFileInfoResult != LanResult::resNoSchedule) {
            const UnitScheduleLabels labels = gfnUnitScheduleLabels(RecvData, gState().gfDebugMode);
            m_screen->lblScheduleFile->setText(labels.file);
            m_screen->lblScheduleType->setText(labels.type);
            m_screen->lblScheduleVersion->setText(labels.version);
            m_screen->lblScheduleUpdate->setText(labels.update);
        }
        // The whole frame is kept, since the sounds are read from it later, in onKeepAlive.
        msFileInfoFrame = RecvData;
        return;
    case cmdConnKeep:
        onKeepAlive();
        return;
    default:
        return;
    }
}

// Settles the session's state at each keep-alive, according to NetMode: it finishes a read of the
// unit, clears the connecting dialog during a write, or resolves a change that did not go ahead.
void FileMakeUnitLink::onKeepAlive()
{
    switch (netMode()) {
    case NetModeCode::nmInitialize:
        // A stored frame shows that the unit's information has arrived. It is cleared after use,
        // so later keep-alives do not fill the grids again.
        if (!msFileInfoFrame.isEmpty()) {
            sbFillUnitSounds(msFileInfoFrame);
            msFileInfoFrame.clear();
            hideConnecting();
            setNetMode(NetModeCode::nmNone);
            giveBack();
            // The result of a write comes last, when the grids already show what the unit holds
            // after it.
            if (mfResultPending)
                sbShowWriteResult();
        } else if (!frmMsgBox::isLoaded()) {
            // A reload that could not switch automatic broadcast back on (its message closed by
            // now) reads the unit again. Not through the toolbar: its buttons are off while
            // the write's reload holds the screen.
            netTool_NetToolClickReload();
        }
        return;
    case NetModeCode::nmSend:
        hideConnecting();
        return;
    case NetModeCode::nmChange:
        // The flag is used up here, so the next nmChange is again taken as a broadcast the
        // operator would not stop.
        if (std::exchange(m_planRefused, false)) {
            setNetMode(NetModeCode::nmNone);
            return;
        }
        // The operator would not stop a broadcast for a request of the write: the write ends
        // as cancelled, after a reload, since sounds may already be gone from the unit.
        if (m_writing) {
            sbWriteFinished(m_writeFrame, LanResult::resAbort);
            return;
        }
        // No write was running, so the screen is simply handed back; while a sound plays, just the
        // controls meant for playing are enabled.
        setNetMode(NetModeCode::nmNone);
        m_screen->setEnabled(true);
        if (m_screen->fnfPlaying())
            m_screen->sbEnableControls(false, true);
        else
            m_screen->sbEnableControls(true, false);
        hideConnecting();
        frmDlgProgress::unload();
        return;
    default:
        return;
    }
}

void FileMakeUnitLink::sbFillUnitSounds(const QByteArray &frame)
{
    std::array<SpreadGrid *, 2> grids{m_screen->sstSource[0], m_screen->sstSource[1]};
    // Names are taken from the session copy only if the unit reported a schedule and the file is
    // there.
    if (mbFileInfoResult != LanResult::resNoSchedule && QFile::exists(programFile(QStringLiteral("QVR-NET.dat"))))
        fillScheduleNames();
    const UnitFileInfo info = gfnUnitFileInfo(frame);
    mlUnitFreeSpace = info.freeSpace;
    for (int id = 1; id <= kUnitSoundIds; ++id) {
        // Ids 16 to 30 are chimes and go to grid 0. Other ids up to kMessageIdBase have no row and
        // are passed over; those above it are messages, and id kMessageIdBase + 1 lands in row 1
        // of grid 1.
        const bool chime = id >= 16 && id <= 30;
        if (!chime && id <= kMessageIdBase)
            continue;
        const int grid = chime ? 0 : 1;
        const int row = chime ? id - kChimeRowOffset : id - kMessageIdBase;
        const UnitSound &sound = info.sounds.at(size_t(id));
        SpreadGrid &target = *grids[grid];
        // Stored under the sound's id, not its row; unitSoundLength and the write plan read it
        // from there.
        mlUnitSoundLength.at(size_t(id)) = sound.length;
        target.SetText(kUnitNameCol[grid], row, sound.name);
        target.SetText(kUnitTimeCol[grid], row, QString::number(sound.ms));
        target.SetText(kUnitKindCol[grid], row, QString::number(sound.kind));
        // Only what the unit holds now: a channel emptied on the unit shows blank again.
        target.SetText(kRecordStateCol[grid], row, sound.ms > 0 ? gfnsMsecToText(sound.ms, false) : QString());
    }
    // The counts are renewed after both grids are filled, and fnfMakeTransferList later reads its
    // numbers from the count labels.
    m_screen->sbUpdateSelectCount(0);
    m_screen->sbUpdateSelectCount(1);
}

void FileMakeUnitLink::fillScheduleNames()
{
    try {
        Database schedule(programFile(QStringLiteral("QVR-NET.dat")));
        m_screen->sbFillSoundNames(schedule);
    } catch (...) {
        // A session copy that a lock or the disk keeps back is told once, by its cause and the
        // file, and the unit's sounds are shown without its names: the write builds from the
        // project, so the session goes on. Any other error is the program's own.
        if (!tellRefusedWrite(std::current_exception()) && !tellStorageFault(std::current_exception()))
            throw;
    }
}

// Ends a write, whatever its outcome. The writing flag, mode, progress dialog and build folder are
// cleared first, so that commands of the reload are not recorded as part of the write.
void FileMakeUnitLink::sbWriteFinished(quint8 command, quint8 result)
{
    mfResultPending = true;
    m_writing = false;
    setNetMode(NetModeCode::nmNone);
    frmDlgProgress::unload();
    dropBuildFolder();
    // Kept in members because the message may appear only after the reload. Without a hub it stays
    // pending and nothing more happens here.
    mbWriteCommand = command;
    mbWriteResult = result;
    frmNetLog *h = hub();
    if (!h)
        return;
    // No switch back to automatic broadcast after a failed or aborted write.
    if (result != LanResult::resOK)
        h->ActModeBack = false;
    // Only a refused schedule leaves the unit as it was: no reload then.
    if (result == LanResult::resWriteError && (command == cmdScheduleSendRq || command == cmdScheduleSend)) {
        // A keep-alive goes out in place of the reload, and the result is shown at once.
        h->NetMode = NetModeCode::nmNone;
        h->msbSendCommand(cmdConnKeep);
        sbShowWriteResult();
    } else {
        // mfResultPending stays set on this path, and onKeepAlive shows the result once the new
        // contents are in the grids.
        showConnecting();
        h->msbReload();
    }
}

void FileMakeUnitLink::sbShowWriteResult()
{
    // Cleared before the message opens, so a keep-alive arriving while it is up does not show the
    // result a second time.
    mfResultPending = false;
    setNetMode(NetModeCode::nmNone);
    hideConnecting();
    const QPointer<frmFileMake> screen = m_screen;
    // If another message is already open, the result is not shown and the screen is just handed
    // back. The screen is checked afterwards, as it may close while the message waits.
    if (frmMsgBox::isLoaded() || gfniShowMsg(resultMessage(mbWriteCommand, mbWriteResult)) == mbrOk) {
        if (screen)
            giveBack();
    }
}

void FileMakeUnitLink::giveBack()
{
    if (!m_screen)
        return;
    m_screen->sbEnableControls(true, false);
    m_screen->setEnabled(true);
}

// Holds the screen from a toolbar request until onKeepAlive gives it back. An old plan refusal is
// forgotten, or the next nmChange would be swallowed and the screen would stay locked.
void FileMakeUnitLink::lockForSession()
{
    m_planRefused = false;
    showConnecting();
    m_screen->sbEnableControls(false, false);
    m_screen->setEnabled(false);
}

// Also called directly by onKeepAlive, so it must not depend on the toolbar being enabled.
void FileMakeUnitLink::netTool_NetToolClickReload()
{
    lockForSession();
    if (frmNetLog *h = hub())
        h->msbReload();
}

void FileMakeUnitLink::netTool_NetToolClickActMode()
{
    lockForSession();
    gsbActModeToggle();
}

void FileMakeUnitLink::netTool_NetToolClickCancel()
{
    lockForSession();
    if (frmNetLog *h = hub())
        h->msbBroadCancel();
}
