/*
 * Tries once, without waiting, for the folder's lock file.
 */
#include "core/InstanceLock.h"

#include <QDir>
#include <QLockFile>

bool gfnfLockInstance(std::unique_ptr<QLockFile> &lock, const QString &programFolder, const QString &fileName)
{
    lock = std::make_unique<QLockFile>(QDir(programFolder).filePath(fileName));
    lock->setStaleLockTime(0);
    // Other failures, such as no write permission, return true with `lock` set but unlocked.
    if (lock->tryLock(0) || lock->error() != QLockFile::LockFailedError)
        return true;
    lock.reset();
    return false;
}
