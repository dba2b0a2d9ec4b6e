#include "devicedata/mdlTargetDrive.h"

#include "core/ProgramState.h"
#include "core/TargetFolder.h"
#include "core/QvrError.h"
#include "core/ScreenLifetime.h"
#include "core/frmDlgProgress.h"
#include "core/frmMsgBox.h"
#include "core/mdlDrive.h"
#include "core/mdlFile.h"
#include "core/mdlMsg.h"
#include "devicedata/ScheduleImage.h"
#include "devicedata/SoundFile.h"
#include "devicedata/mdlSoundFile.h"
#include "devicedata/mdlSoundGrid.h"
#include "platform/FileNames.h"
#include "platform/MsgBoxCodes.h"
#include "platform/SpreadGrid.h"

namespace {

constexpr int kMsgNoSpace = 61;
constexpr int kLastSoundId = 199;

QString scheduleFileName() { return QStringLiteral("SCHEDULE.DAT"); }

void deleteAssignedSoundFiles(int gridType, const SpreadGrid &grid, const QString &folder)
{
    for (int row = 1; row <= grid.MaxRows(); ++row) {
        QString name;
        if (gfnfSoundFileExists(gridType, grid, folder, row, name))
            gsbDeleteFile(folder + name);
    }
}

bool anyOldSoundFile(const QString &folder)
{
    for (int id = 1; id <= kLastSoundId; ++id)
        if (gfnfFileExists(FileNames::inFolder(folder, gfnsSoundFileName(id))))
            return true;
    return false;
}

void clearOldSoundFiles(const TargetDriveJob &job)
{
    if (job.chimeCount + job.messageCount == 0 || !anyOldSoundFile(job.folder))
        return;
    const int answer = frmMsgBox::ShowModeless(QStringLiteral("古い音声ファイルが存在します。\r\n"
                                                              "すべて消去する場合は［はい]を、上書きする場合は［いいえ］を押してください。"),
                                               mbiQuestion, mbbYesNoCancel, mbdFirst);
    if (answer == mbrYes) {
        gsbDeleteFile(job.folder + QStringLiteral("ONGEN*.DAT"));
    } else if (answer == mbrNo) {
        if (job.chimeCount > 0 && job.chimes)
            deleteAssignedSoundFiles(sgChime, *job.chimes, job.folder);
        if (job.messageCount > 0 && job.messages)
            deleteAssignedSoundFiles(sgMessage, *job.messages, job.folder);
    } else {
        throw InternalCancel();
    }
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

bool gfnfCheckTargetDrive(const TargetDriveJob &job, QWidget *owner)
{
    if (frmDlgProgress::mfnfWorking(5, QString()))
        throw InternalCancel();
    const OldFileQuestion oldSchedule{scheduleFileName(),
                                      QStringLiteral("古いスケジュールファイルが存在します。\r\n"
                                                     "古いファイルを消去して、新しいファイルを書き込みますか？")};
    gsbWaitForUsableFolder(job.root, job.folder, owner, job.schedule ? &oldSchedule : nullptr);
    clearOldSoundFiles(job);
    const std::int64_t needed = gfnlNeededSpace(job, gfnlClusterSize(job.root));
    if (double(needed) > gfndblDriveFreeSpace(job.root)) {
        gfniShowMsg(kMsgNoSpace);
        throw InternalCancel();
    }
    yieldToEvents();
    return true;
}
