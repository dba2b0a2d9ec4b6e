/*
 * Mounts a tmpfs over a temporary folder, can move the program's files and an open database onto
 * it, then makes it refuse writes by filling it or remounting it read-only. The errno of such a
 * refusal is matched against the one prompt recorded for it. Callers check mounted() first, since
 * without the mount the same calls act on the ordinary folder.
 */
#include "tests/support/SmallDisk.h"

#include "core/SharedProgramState.h"
#include "platform/Database.h"
#include "platform/MsgBoxCodes.h"
#include "platform/PromptSeam.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cstring>
#include <cerrno>
#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

SmallDisk::SmallDisk(const char *size) : m_options(QByteArray("size=") + size)
{
    const QByteArray where = QFile::encodeName(m_folder.path());
    m_mounted = ::mount("tmpfs", where.constData(), "tmpfs", 0, m_options.constData()) == 0;
}

SmallDisk::~SmallDisk()
{
    // Runs before m_folder removes its directory, which cannot go while it is a mount point; a
    // lazy detach works even with files still open.
    if (m_mounted)
        ::umount2(QFile::encodeName(m_folder.path()).constData(), MNT_DETACH);
}

bool SmallDisk::remountReadOnly()
{
    const QByteArray where = QFile::encodeName(m_folder.path());
    return ::mount(nullptr, where.constData(), nullptr, MS_REMOUNT | MS_RDONLY, m_options.constData()) == 0;
}

bool SmallDisk::holdProgramFolder(Database *open) const
{
    const QString reopened = open ? filePath(QFileInfo(open->path()).fileName()) : QString();
    // If a copy below fails, the database stays closed and gsAppPath keeps the old folder.
    if (open)
        open->close();
    const QDir from(gShared().gsAppPath);
    for (const QString &name : from.entryList(QDir::Files | QDir::Hidden)) {
        if (!QFile::copy(from.filePath(name), filePath(name)))
            return false;
    }
    gShared().gsAppPath = path();
    if (open)
        open->open(reopened);
    return true;
}

::testing::AssertionResult toldRefusedWrite(std::size_t from, int cause, const QString &file)
{
    const std::vector<PromptSeam::Prompt> &shown = PromptSeam::shown();
    if (shown.size() != from + 1)
        return ::testing::AssertionFailure() << shown.size() - from << " prompts shown";
    const QString text = QString::fromLocal8Bit(std::strerror(cause)) + QStringLiteral(": ") + file;
    if (shown.back().icon != mbiExclamation || shown.back().text != text)
        return ::testing::AssertionFailure() << "shown: " << shown.back().text.toStdString();
    return ::testing::AssertionSuccess();
}

bool SmallDisk::fill() const
{
    const int fd = ::open(QFile::encodeName(filePath(QStringLiteral(".filler"))).constData(),
                          O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    const QByteArray block(4096, '\0');
    // Whole blocks first, then the bytes that are left.
    for (qsizetype size = block.size(); size > 0; size /= 2) {
        // A short or failed write moves on to the next smaller size, 4096 down to 1. The 1-byte
        // pass ends on a failed write, whose errno is read before close can change it.
        while (::write(fd, block.constData(), size_t(size)) == size) {
        }
    }
    const bool full = errno == ENOSPC;
    ::close(fd);
    return full;
}

std::vector<SmallDisk::Refusal> SmallDisk::refusals()
{
    // The lambdas hold this object, so they must run while it lives.
    return {{"full", ENOSPC, [this] { return fill(); }}, {"read-only", EROFS, [this] { return remountReadOnly(); }}};
}
