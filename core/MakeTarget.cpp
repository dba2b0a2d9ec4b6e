/*
 * Normalises the folder first, so the drive lookup and the returned value share one path.
 */
#include "core/MakeTarget.h"

#include "core/mdlFile.h"
#include "platform/DriveTable.h"

MakeTarget makeTargetOf(const QString &folder)
{
    const QString normal = gfnsAddBackslash(folder);
    const std::optional<DriveInfo> drive = DriveTable::driveOf(normal);
    return {normal, drive ? drive->root : QString()};
}
