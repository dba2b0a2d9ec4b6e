#include "shell/ProgramDrive.h"

#include <QFile>
#include <QStorageInfo>
#include <sys/statvfs.h>

double programDriveFreeSpace(const QString &path)
{
    struct statvfs info {};
    if (statvfs(QFile::encodeName(path).constData(), &info) != 0)
        return -1;
    // Blocks an unprivileged writer may use, not those kept back for the superuser.
    return double(info.f_bavail) * double(info.f_frsize);
}

QString programDriveRoot(const QString &path) { return QStorageInfo(path).rootPath(); }
