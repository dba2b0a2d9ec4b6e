#include "devicedata/mdlTargetDrive.h"

#include "core/ProgramState.h"
#include "core/QvrError.h"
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
#include "platform/MsgBoxCodes.h"
#include "platform/SpreadGrid.h"

#include <QCoreApplication>
#include <QFile>
#include <QGuiApplication>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr int kMsgFolderUnusable = 92;
constexpr int kMsgWriteProtected = 65;
constexpr int kMsgNoSpace = 61;
constexpr int kLastSoundId = 199;

namespace ProbeErr {
constexpr int DeviceIo = 57;
constexpr int DeviceUnavailable = 68;
constexpr int DiskNotReady = 71;
}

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
        if (gfnfFileExists(folder + gfnsSoundFileName(id)))
            return true;
    return false;
}

// The loop of readiness, folder, protection and the old schedule file: it starts again after
// the operator unprotected the medium or let the old file go.
void waitForUsableFolder(const TargetDriveJob &job, QWidget *owner)
{
    for (;;) {
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        const bool ready = gfnfMediaReady(job.root, owner, true);
        QGuiApplication::restoreOverrideCursor();
        if (!ready)
            throw InternalCancel();
        if (!gfnfFolderExists(job.folder)) {
            gfniShowMsg(kMsgFolderUnusable);
            throw InternalCancel();
        }
        if (!gfnfFolderWriteTest(job.folder))
            throw InternalCancel();
        if (gfnfIsWriteProtected(job.folder)) {
            gfniShowMsg(kMsgWriteProtected);
            continue;
        }
        if (job.schedule && gfnfFileExists(job.folder + scheduleFileName())) {
            const int answer = frmMsgBox::ShowModeless(QStringLiteral("古いスケジュールファイルが存在します。\r\n"
                                                                      "古いファイルを消去して、新しいファイルを書き込みますか？"),
                                                       mbiQuestion, mbbYesNo, mbdFirst);
            if (answer != mbrYes)
                throw InternalCancel();
            gsbDeleteFile(job.folder + scheduleFileName());
            continue;
        }
        return;
    }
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

bool gfnfIsWriteProtected(const QString &folder)
{
    const QByteArray probe = QFile::encodeName(gfnsAddBackslash(gfnsNormalPath(folder)) + QStringLiteral("Test.txt"));
    const int fd = ::open(probe.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
    if (fd >= 0) {
        ::close(fd);
        if (::unlink(probe.constData()) == 0)
            return false;
    }
    const int error = errno;
    const QString text = QString::fromLocal8Bit(std::strerror(error));
    switch (error) {
    case EACCES:
    case EPERM:
    case EROFS: return true;
    case EMFILE:
    case ENFILE: return false;
    case EIO: throw QvrError(ProbeErr::DeviceIo, text);
    case ENODEV:
    case ENXIO: throw QvrError(ProbeErr::DeviceUnavailable, text);
    case ENOMEDIUM: throw QvrError(ProbeErr::DiskNotReady, text);
    case ENOENT:
    case ENOTDIR: throw QvrError(FileErr::PathNotFound, text);
    case ENAMETOOLONG:
    case ELOOP:
    case EISDIR: throw QvrError(FileErr::PathFileAccess, text);
    default: gsbErrorReport(QString(), false, {FileErr::PathFileAccess, text}); return false;
    }
}

bool gfnfCheckTargetDrive(const TargetDriveJob &job, QWidget *owner)
{
    if (frmDlgProgress::mfnfWorking(5, QString()))
        throw InternalCancel();
    waitForUsableFolder(job, owner);
    clearOldSoundFiles(job);
    const std::int64_t needed = gfnlNeededSpace(job, gfnlClusterSize(job.root));
    if (double(needed) > gfndblDriveFreeSpace(job.root)) {
        gfniShowMsg(kMsgNoSpace);
        throw InternalCancel();
    }
    QCoreApplication::processEvents();
    return true;
}
