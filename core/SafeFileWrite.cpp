#include "core/SafeFileWrite.h"

#include "core/QvrError.h"
#include "core/mdlErrorReport.h"
#include "core/mdlFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// Every failure names the file the caller asked for, never the scratch copy behind it, and
// keeps the system's cause.
[[noreturn]] void throwErrno(int error, const QString &path)
{
    const ErrorInfo info = gfnFileSystemError(error);
    throw QvrError(info.number, info.description + QStringLiteral(": ") + path, path, error);
}

// Flushes a file, or a folder's list of names, to the disk.
bool syncToDisk(const QByteArray &path, int &error)
{
    const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        error = errno;
        return false;
    }
    const bool synced = ::fsync(fd) == 0;
    error = errno;
    ::close(fd);
    return synced;
}

// The permissions the new file gets: the old file's, else what a plain create would give.
mode_t newFileMode(const QByteArray &target)
{
    struct stat old {};
    if (::stat(target.constData(), &old) == 0)
        return old.st_mode & 07777;
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

// Removes the scratch file unless it has been renamed into place.
class ScratchFile {
public:
    explicit ScratchFile(QByteArray path) : m_path(std::move(path)) {}
    ~ScratchFile()
    {
        if (!m_placed)
            ::unlink(m_path.constData());
    }
    void placed() { m_placed = true; }

private:
    QByteArray m_path;
    bool m_placed = false;
};

// A run killed between creating its scratch file and renaming it leaves the file behind.
// Before the target is written again, that target's own leftovers go; one that cannot be
// removed (a write-protected stick) stands in nobody's way and is only logged.
void removeLeftoverScratchFiles(const QFileInfo &target, const QString &suffix)
{
    const QRegularExpression scratchName(QStringLiteral("^\\.~") + QRegularExpression::escape(target.completeBaseName())
                                         + QStringLiteral("-[A-Za-z0-9]{6}") + QRegularExpression::escape(suffix)
                                         + QStringLiteral("$"));
    const QDir folder(target.absolutePath());
    const QStringList candidates =
        folder.entryList({QStringLiteral(".~*")}, QDir::Files | QDir::Hidden | QDir::System);
    for (const QString &name : candidates) {
        if (!scratchName.match(name).hasMatch())
            continue;
        QFile leftover(folder.filePath(name));
        if (!leftover.remove())
            gsbWriteDebugLog(QStringLiteral("残った一時ファイルを削除できない\t") + leftover.fileName() + QLatin1Char('\t')
                             + leftover.errorString());
    }
}

// Writes every byte; the system's error number, or 0.
int writeAllError(int fd, QByteArrayView bytes)
{
    const char *data = bytes.data();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t written = ::write(fd, data, size_t(left));
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        data += written;
        left -= written;
    }
    return 0;
}

void writeAll(int fd, QByteArrayView bytes, const QString &path)
{
    if (const int error = writeAllError(fd, bytes))
        throwErrno(error, path);
}

// Writes the file where it stands, from its start or at its end. A failure leaves no part of
// the write: a file it made goes, a file it truncated goes (its old contents are lost with the
// truncation), a file it appended to is cut back to its old length.
void writeInPlace(const QString &path, QByteArrayView bytes, bool append)
{
    const QByteArray name = QFile::encodeName(path);
    struct stat before {};
    const bool cutBack = append && ::stat(name.constData(), &before) == 0;
    const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_CLOEXEC | (append ? O_APPEND : O_TRUNC), 0666);
    if (fd < 0)
        throwErrno(errno, path);
    int error = writeAllError(fd, bytes);
    if (::close(fd) != 0 && !error)
        error = errno;
    if (!error)
        return;
    if (cutBack)
        (void)::truncate(name.constData(), before.st_size);
    else
        ::unlink(name.constData());
    throwErrno(error, path);
}
} // namespace

void gsbWriteFileReplacing(const QString &target, const QByteArray &bytes,
                           const std::function<void(const QString &scratchPath)> &finish)
{
    gsbWriteFileReplacingStreamed(target, [&](const ScratchSink &sink) { sink(bytes); }, finish);
}

void gsbWriteFileReplacingStreamed(const QString &target, const std::function<void(const ScratchSink &)> &produce,
                                   const std::function<void(const QString &scratchPath)> &finish)
{
    const QString normal = gfnsNormalPath(target);
    const QFileInfo info(normal);
    const QByteArray targetName = QFile::encodeName(info.absoluteFilePath());
    const QString suffix = info.suffix().isEmpty() ? QString() : QLatin1Char('.') + info.suffix();
    // The scratch name keeps the extension, so whatever finishes the file treats it as the target.
    removeLeftoverScratchFiles(info, suffix);
    QByteArray pattern = QFile::encodeName(info.absolutePath() + QStringLiteral("/.~") + info.completeBaseName() +
                                           QStringLiteral("-XXXXXX") + suffix);
    const int fd = ::mkstemps(pattern.data(), int(QFile::encodeName(suffix).size()));
    if (fd < 0)
        throwErrno(errno, normal);
    ScratchFile scratch(pattern);
    const QString scratchPath = QFile::decodeName(pattern);
    try {
        ::fchmod(fd, newFileMode(targetName));
        produce([&](QByteArrayView block) { writeAll(fd, block, normal); });
    } catch (...) {
        ::close(fd);
        throw;
    }
    if (::close(fd) != 0)
        throwErrno(errno, normal);
    if (finish) {
        try {
            finish(scratchPath);
        } catch (const QvrError &e) {
            QString description = e.description();
            throw QvrError(e.number(), description.replace(scratchPath, normal));
        }
    }
    gsbReplaceWithFile(scratchPath, normal);
    scratch.placed();
}

void gsbReplaceWithFile(const QString &staged, const QString &target)
{
    const QString normal = gfnsNormalPath(target);
    const QFileInfo info(normal);
    const QByteArray stagedName = QFile::encodeName(gfnsNormalPath(staged));
    // The contents must be on the disk before the name points at them, or a power cut could
    // leave an empty file where the old one was.
    int error = 0;
    if (!syncToDisk(stagedName, error))
        throwErrno(error, normal);
    if (const int refused = gfniFileSystemFault(normal))
        throwErrno(refused, normal);
    if (std::rename(stagedName.constData(), QFile::encodeName(info.absoluteFilePath()).constData()) != 0)
        throwErrno(errno, normal);
    // The new name reaches the disk with its folder. Should that fail, a power cut gives back
    // the old file, which is whole too; the replace itself has been done.
    syncToDisk(QFile::encodeName(info.absolutePath()), error);
}

void gsbWriteScratchFile(const QString &path, QByteArrayView bytes, ScratchWrite how)
{
    writeInPlace(gfnsNormalPath(path), bytes, how == ScratchWrite::Append);
}

void gsbOpenScratchForUpdate(QFile &file)
{
    errno = 0;
    if (!file.open(QIODevice::ReadWrite))
        throwErrno(errno ? errno : EIO, file.fileName());
}

void gsbSyncFile(const QString &path)
{
    const QString normal = gfnsNormalPath(path);
    int error = 0;
    if (!syncToDisk(QFile::encodeName(normal), error))
        throwErrno(error, normal);
}

void gsbAppendToFile(const QString &path, QByteArrayView bytes)
{
    const QString normal = gfnsNormalPath(path);
    if (const int refused = gfniFileSystemFault(normal, FileAccess::Append))
        throwErrno(refused, normal);
    writeInPlace(normal, bytes, true);
}
