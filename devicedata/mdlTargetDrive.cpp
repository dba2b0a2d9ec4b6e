#include "devicedata/mdlTargetDrive.h"

#include "core/ProgramState.h"
#include "core/TargetFolder.h"
#include "core/QvrError.h"
#include "core/ScreenLifetime.h"
#include "core/frmDlgProgress.h"
#include "core/frmMsgBox.h"
#include "core/mdlDrive.h"
#include "core/mdlErrorReport.h"
#include "core/mdlFile.h"
#include "core/mdlMsg.h"
#include "devicedata/ScheduleImage.h"
#include "devicedata/SoundFile.h"
#include "devicedata/mdlSoundFile.h"
#include "devicedata/mdlSoundGrid.h"
#include "platform/FileNames.h"
#include "platform/MsgBoxCodes.h"
#include "platform/SpreadGrid.h"

#include <cerrno>

namespace {

constexpr int kMsgNoSpace = 61;
constexpr int kLastSoundId = 199;

QString scheduleFileName() { return QStringLiteral("SCHEDULE.DAT"); }

// The old files of the grid's assigned rows, which the make overwrites.
QStringList assignedSoundFiles(int gridType, const SpreadGrid &grid, const QString &folder)
{
    QStringList files;
    for (int row = 1; row <= grid.MaxRows(); ++row) {
        QString name;
        if (gfnfSoundFileExists(gridType, grid, folder, row, name))
            files << folder + name;
    }
    return files;
}

bool anyOldSoundFile(const QString &folder)
{
    for (int id = 1; id <= kLastSoundId; ++id)
        if (gfnfFileExists(FileNames::inFolder(folder, gfnsSoundFileName(id))))
            return true;
    return false;
}

// The old sound files the operator lets go: every one on Yes, on No those the make overwrites;
// any other answer ends the make.
QStringList oldSoundFilesToDelete(const TargetDriveJob &job)
{
    const QString &folder = job.target.folder;
    if (job.chimeCount + job.messageCount == 0 || !anyOldSoundFile(folder))
        return {};
    const int answer = frmMsgBox::ShowModeless(QStringLiteral("古い音声ファイルが存在します。\r\n"
                                                              "すべて消去する場合は［はい]を、上書きする場合は［いいえ］を押してください。"),
                                               mbiQuestion, mbbYesNoCancel, mbdFirst);
    if (answer == mbrYes)
        return filesToDelete(folder + QStringLiteral("ONGEN*.DAT"));
    if (answer != mbrNo)
        throw InternalCancel();
    QStringList files;
    if (job.chimeCount > 0 && job.chimes)
        files << assignedSoundFiles(sgChime, *job.chimes, folder);
    if (job.messageCount > 0 && job.messages)
        files << assignedSoundFiles(sgMessage, *job.messages, folder);
    return files;
}

// The room the build needs against the free room and what the old files' deletes give back. The
// private build folder has no medium to change: its shortage is told by its cause and folder.
void checkSpace(const TargetDriveJob &job, const QStringList &deletes)
{
    std::int64_t freed = 0;
    for (const QString &file : deletes)
        freed += bytesFreedByDelete(file);
    const std::int64_t needed = gfnlNeededSpace(job, gfnlClusterSize(job.target.root));
    if (double(needed) <= gfndblDriveFreeSpace(job.target.root) + double(freed))
        return;
    if (job.buildFolder)
        tellFileCause(gfnFileSystemError(ENOSPC).description, job.target.folder);
    else
        gfniShowMsg(kMsgNoSpace);
    throw InternalCancel();
}

} // namespace

std::int64_t gfnlNeededSpace(const TargetDriveJob &job, std::int32_t clusterSize)
{
    std::int64_t needed = 0;
    if (job.schedule) {
        const std::int32_t database = qMax(0, gfnlFileSize(gState().gsAppPath + QStringLiteral("/QVR-PC.dat")));
        needed += gfnlRoundUpUnit(ScheduleImageOffset::Size + database, clusterSize);
    }
    if (job.chimes)
        needed += gfnlSoundFilesSize(*job.chimes, SoundGridCol::ChimeDuration, clusterSize);
    if (job.messages)
        needed += gfnlSoundFilesSize(*job.messages, SoundGridCol::MessageDuration, clusterSize);
    return needed;
}

QStringList gfnfCheckTargetDrive(const TargetDriveJob &job, QWidget *owner)
{
    if (frmDlgProgress::mfnfWorking(5, QString()))
        throw InternalCancel();
    const OldFileQuestion oldSchedule{scheduleFileName(),
                                      QStringLiteral("古いスケジュールファイルが存在します。\r\n"
                                                     "古いファイルを消去して、新しいファイルを書き込みますか？")};
    QStringList deletes;
    if (consentToReplaceOldFile(job.target, owner, job.schedule ? &oldSchedule : nullptr))
        deletes << FileNames::inFolder(job.target.folder, scheduleFileName());
    // A file the account may not delete ends the make at the answer that would delete it.
    checkDeletable(deletes);
    const QStringList oldSounds = oldSoundFilesToDelete(job);
    checkDeletable(oldSounds);
    deletes << oldSounds;
    checkSpace(job, deletes);
    yieldToEvents();
    return deletes;
}

void gsbLetOldFilesGo(const QStringList &files)
{
    for (const QString &file : files)
        gsbDeleteFile(file);
}
