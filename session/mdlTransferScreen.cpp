/*
 * Answers the questions a transfer screen has before and during a receive: may this user replace
 * the schedule, what would be overwritten, and how much free space is needed. The receivable check
 * builds on the others, first requiring the session's copy and then classifying the destination.
 */
#include "session/mdlTransferScreen.h"

#include "core/DocumentsFolder.h"
#include "core/MsgBoxShow.h"
#include "core/ProgramState.h"
#include "core/QvrError.h"
#include "core/mdlErrorReport.h"
#include "core/mdlFile.h"
#include "core/mdlLocalSetting.h"
#include "core/mdlMsg.h"
#include "platform/FileNames.h"

#include <QDir>
#include <QFileInfo>

QString gfnsFileFailureText(const QvrError &error)
{
    return QStringLiteral("%1(%2)").arg(error.description()).arg(error.number());
}

bool gfnfScheduleRight()
{
    // An id of 0 or below passes without its settings being read.
    if (gState().giUserId <= 0)
        return true;
    UserRights user;
    return gfnfGetUserSetting(gState().giUserId, user) && user.right(1) == 1;
}

ScheduleTarget gfnScheduleTarget(const QString &path, const QString &openProject)
{
    if (!gfnfFileExists(path))
        return ScheduleTarget::None;
    // QFileInfo compares the locations, not the spelling, so a relative and an absolute path to
    // the same file match.
    return QFileInfo(path) == QFileInfo(openProject) ? ScheduleTarget::OpenProject : ScheduleTarget::File;
}

bool gfnfSessionScheduleWhole(const QString &programFolder)
{
    const QDir folder(programFolder);
    return gfnfFileExists(folder.filePath(QStringLiteral("network.tmp")))
           && gfnfFileExists(folder.filePath(QStringLiteral("QVR-NET.dat")));
}

std::optional<ScheduleTarget> gfnReceivableScheduleTarget(const QString &path, const QString &openProject,
                                                          bool scheduleRight)
{
    if (!gfnfSessionScheduleWhole(gState().gsAppPath)) {
        gfniShowBox({kSessionScheduleMissing, mbiCritical, mbbOk, mbdFirst}, 0);
        return std::nullopt;
    }
    const ScheduleTarget target = gfnScheduleTarget(path, openProject);
    // The right matters only for the open project; a new file or another existing one is accepted
    // without it.
    if (target == ScheduleTarget::OpenProject && !scheduleRight) {
        gfniShowMsg(128);
        return std::nullopt;
    }
    return target;
}

QString gfnsDocumentsUnitFolder()
{
    const QString path = FileNames::inFolder(documentsFolder(), QStringLiteral("QVR-X740"));
    try {
        gfnfCreateFolder(path);
    } catch (const QvrError &) {
        gsbErrorReport(QString(), false);
    }
    return path;
}

qint64 receiveSpaceNeeded(const std::vector<ReceivedFileSize> &writes)
{
    qint64 changed = 0, peak = 0;
    for (const ReceivedFileSize &file : writes) {
        // The peak is taken before the replaced file's room is given back. Writing 10 over nothing
        // and then 8 over 8 needs 18, though only 10 stays used; in the reverse order 10 is
        // enough. An empty list needs 0.
        peak = qMax(peak, changed + file.written);
        changed += file.written - file.replaced;
    }
    return peak;
}
