/*
 * Turns paths into their "/" form and then asks QFileInfo or the system calls about them, copies,
 * moves, deletes or creates. A failed system call's errno goes through gfnFileSystemError, whose
 * number decides what follows: a refused access is thrown as 70 or told as message 92, while
 * another failed delete ends the program. One hook, shared by the whole process, is asked before
 * the real call when reading, copying or deleting, and a number from it stands for the failure. A
 * caller with several files to delete runs checkDeletable over them before the first
 * gsbDeleteFile.
 */
#include "core/mdlFile.h"

#include "core/SharedProgramState.h"
#include "core/QvrError.h"
#include "core/mdlErrorReport.h"
#include "core/mdlMsg.h"
#include "platform/Database.h"
#include "platform/FileNames.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <limits>
#include <utility>
#include <sys/stat.h>
#include <unistd.h>

namespace {
constexpr int kMsgFolderUnusable = 92;

// Stops at one character, so the root "/" survives; "/a//" becomes "/a".
QString withoutTrailingSeparator(QString path)
{
    while (path.size() > 1 && path.endsWith(QLatin1Char('/')))
        path.chop(1);
    return path;
}

// Without a separator lastIndexOf gives -1, so mid(0) is the whole text; a path ending in "/"
// gives an empty name.
QString lastComponent(const QString &path) { return path.mid(path.lastIndexOf(QLatin1Char('/')) + 1); }

// Keeps the closing "/", so that folderPart + lastComponent is the path again: "a/b.txt" gives
// "a/", and "b.txt" gives an empty text.
QString folderPart(const QString &path) { return path.left(path.lastIndexOf(QLatin1Char('/')) + 1); }

// The empty text makes gsbErrorReport report `error` itself, under number 75 whatever the cause
// was.
[[noreturn]] void fatalFileError(const QString &what, const QString &path)
{
    const ErrorInfo error{FileErr::PathFileAccess, what + QStringLiteral(": ") + path};
    gsbErrorReport(QString(), true, error);
    std::abort(); // not reached: a fatal report ends the program
}

// The hook is built at the first call, so it exists however early it is set. The reference lets
// gsbSetFileAccessFault swap it in place.
FileSystemFault &fileSystemFault()
{
    static FileSystemFault fault;
    return fault;
}

// Throws the refused delete of `path` (QvrError 70 with the system's cause) when `failure`, a
// system error number, is a refused access.
void throwIfRefused(int failure, const QString &path)
{
    // 0 stands for no failure, so checkDeletable can hand on deleteRefusal's answer unexamined.
    if (!failure)
        return;
    const ErrorInfo error = gfnFileSystemError(failure);
    // Any other failure returns quietly: gsbDeleteFile goes on to its fatal report, checkDeletable
    // to the next file.
    if (error.number == FileErr::PermissionDenied)
        throw QvrError(error.number, error.description + QStringLiteral(": ") + path, path, failure);
}

// Why the account may not delete the file, as the system's error number; 0 when it may. The
// folder must take changes, and a folder with the sticky bit (a shared folder) lets only the
// owner of the file or of the folder remove it. The file-system seam answers first.
int deleteRefusal(const QString &path)
{
    if (const int fault = gfniFileSystemFault(path, FileAccess::Delete))
        return fault;
    const QByteArray folder = QFile::encodeName(withoutTrailingSeparator(folderPart(path)));
    // Removing a name changes its folder, so the folder's write and search rights count, not the
    // file's own. A missing folder gives ENOENT here, which throwIfRefused lets pass.
    if (::access(folder.constData(), W_OK | X_OK) != 0)
        return errno;
    struct stat folderStat {};
    struct stat fileStat {};
    // lstat, because unlink removes a link itself: the link's owner counts, not its target's.
    if (::stat(folder.constData(), &folderStat) != 0 || ::lstat(QFile::encodeName(path).constData(), &fileStat) != 0)
        return 0; // nothing there to refuse: the delete itself will tell
    const uid_t account = ::geteuid();
    // In a sticky folder of user 0, account 1000 is refused a file of user 1001 but may delete its
    // own; account 0 passes.
    if ((folderStat.st_mode & S_ISVTX) && account != 0 && fileStat.st_uid != account && folderStat.st_uid != account)
        return EPERM;
    return 0;
}
} // namespace

FileSystemFault gsbSetFileAccessFault(FileSystemFault fault)
{
    return std::exchange(fileSystemFault(), std::move(fault));
}

void gsbSetFileSystemFault(std::function<int(const QString &path)> fault)
{
    // An empty function must not be wrapped: the lambda around it would count as a hook, and
    // calling it would throw std::bad_function_call.
    if (!fault) {
        gsbSetFileAccessFault({});
        return;
    }
    gsbSetFileAccessFault([fault = std::move(fault)](const QString &path, FileAccess access) {
        return access == FileAccess::Read ? 0 : fault(path);
    });
}

int gfniFileSystemFault(const QString &path, FileAccess access)
{
    return fileSystemFault() ? fileSystemFault()(path, access) : 0;
}

ReadFailure gfnOpenForReading(QFile &file)
{
    if (const int fault = gfniFileSystemFault(file.fileName(), FileAccess::Read))
        return {fault, gfnFileSystemError(fault).description};
    // Cleared first, so that a number left by an earlier call is not taken for this one's. If the
    // open fails without setting errno, EIO stands in, since a ReadFailure with error 0 reads as
    // success.
    errno = 0;
    if (file.open(QIODevice::ReadOnly))
        return {};
    return {errno ? errno : EIO, file.errorString()};
}

ErrorInfo gfnFileSystemError(int error)
{
    constexpr int kDiskFull = 61;
    // Errors not listed below keep 75. throwIfRefused and gfnfCreateFolder tell a refusal by 70
    // alone, so moving a case changes which failures are fatal.
    int number = FileErr::PathFileAccess;
    switch (error) {
    case EACCES:
    case EPERM:
    case EROFS: number = FileErr::PermissionDenied; break;
    case ENOENT:
    case ENOTDIR: number = FileErr::PathNotFound; break;
    case ENOSPC:
    case EDQUOT: number = kDiskFull; break;
    case EEXIST: number = FileErr::FileAlreadyExists; break;
    default: break;
    }
    return {number, QString::fromLocal8Bit(std::strerror(error))};
}

QString gfnsNormalPath(const QString &path)
{
    QString normal = path;
    normal.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return normal;
}

QString gfnsFileName(const QString &path, bool withExtension, bool evenWhenMissing)
{
    const QString normal = gfnsNormalPath(path);
    // A folder counts as missing here too, since gfnfFileExists takes files alone.
    if (!evenWhenMissing && !gfnfFileExists(normal))
        return {};
    QString name = lastComponent(normal);
    if (!withExtension) {
        // The last point counts: "a.tar.gz" becomes "a.tar", and ".cfg" becomes empty.
        const int dot = name.lastIndexOf(QLatin1Char('.'));
        if (dot >= 0)
            name.truncate(dot);
    }
    return name;
}

QString gfnsFileExt(const QString &path)
{
    // The point is sought in the last component, so "v1.2/readme" has no extension.
    const QString name = lastComponent(gfnsNormalPath(path));
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? QString() : name.mid(dot + 1).toLower();
}

QString gfnsFileDateText(const QString &path)
{
    const QFileInfo info(gfnsNormalPath(path));
    if (!info.isFile())
        return {};
    return info.lastModified().toString(QStringLiteral("yyyy/MM/dd HH:mm:ss"));
}

QString gfnsParentFolder(const QString &path, bool appFolderWhenMissing)
{
    const QString normal = gfnsNormalPath(path);
    // An existing file's folder comes back absolute even for a relative path; the last fallback
    // just cuts the text.
    if (gfnfFileExists(normal))
        return gfnsAddBackslash(QFileInfo(normal).absolutePath());
    if (appFolderWhenMissing)
        return gfnsAddBackslash(gfnsNormalPath(gShared().gsAppPath));
    return gfnsAddBackslash(folderPart(normal));
}

QString gfnsAddBackslash(const QString &path)
{
    const QString normal = gfnsNormalPath(path);
    return normal.endsWith(QLatin1Char('/')) ? normal : normal + QLatin1Char('/');
}

bool gfnfFileExists(const QString &path) { return QFileInfo(gfnsNormalPath(path)).isFile(); }

bool gfnfFolderExists(const QString &path) { return QFileInfo(gfnsNormalPath(path)).isDir(); }

bool gfnfFileWritable(const QString &path)
{
    const QFileInfo info(gfnsNormalPath(path));
    return info.isFile() && !info.isSymLink() && (info.permissions() & QFileDevice::WriteOwner);
}

std::int32_t gfnlFileSize(const QString &path)
{
    const QFileInfo info(gfnsNormalPath(path));
    if (!info.isFile())
        return -1;
    // Tested before the cast, which would otherwise lose the upper bits: 2147483647 is returned,
    // 2147483648 throws.
    if (info.size() > std::numeric_limits<std::int32_t>::max())
        throw QvrError(ErrNo::Overflow, QStringLiteral("file too large: %1").arg(info.filePath()));
    return static_cast<std::int32_t>(info.size());
}

void gsbCopyOrMoveFile(const QString &source, const QString &target, bool copy)
{
    const QString from = gfnsNormalPath(source);
    const QString to = gfnsNormalPath(target);
    if (!QFileInfo(from).isFile())
        throw QvrError(FileErr::FileNotFound, QStringLiteral("file not found: %1").arg(from));
    if (!copy) {
        if (QFileInfo::exists(to))
            throw QvrError(FileErr::FileAlreadyExists, QStringLiteral("file already exists: %1").arg(to));
        QFile file(from);
        if (!file.rename(to))
            throw QvrError(FileErr::PathFileAccess, file.errorString());
        return;
    }
    if (QFileInfo::exists(to)) {
        QFile existing(to);
        existing.setPermissions(existing.permissions() | QFileDevice::WriteOwner);
        if (!existing.remove())
            throw QvrError(FileErr::PermissionDenied, existing.errorString());
    }
    if (const int refused = gfniFileSystemFault(from, FileAccess::Read)) {
        const ErrorInfo error = gfnFileSystemError(refused);
        throw QvrError(error.number, error.description + QStringLiteral(": ") + from, from, refused);
    }
    QFile file(from);
    if (!file.copy(to))
        throw QvrError(FileErr::PathFileAccess, file.errorString());
}

QString gfnsUnrecognisedFileText(const QString &path)
{
    return QLatin1Char('\'') + path + QStringLiteral("'\rはファイル形式を認識できませんでした。");
}

QStringList filesToDelete(const QString &pathOrPattern)
{
    const QString normal = gfnsNormalPath(pathOrPattern);
    const QString name = lastComponent(normal);
    QStringList victims;
    // Wildcards count in the last component alone; in a folder name they are taken literally.
    if (name.contains(QLatin1Char('*')) || name.contains(QLatin1Char('?'))) {
        const QString folder = folderPart(normal);
        // The matches are bare names, so the folder is put back in front.
        for (const QString &entry : FileNames::matching(folder, name, QDir::Files | QDir::Hidden | QDir::System))
            victims << folder + entry;
    } else if (gfnfFileExists(normal)) {
        victims << normal;
    }
    return victims;
}

void gsbDeleteFile(const QString &pathOrPattern)
{
    // The list is complete before the first delete, so deleting does not disturb the search.
    for (const QString &victim : filesToDelete(pathOrPattern)) {
        // A number from the hook skips unlink, so the file stays in place as after a real refusal.
        int failure = gfniFileSystemFault(victim, FileAccess::Delete);
        if (!failure && ::unlink(QFile::encodeName(victim).constData()) != 0)
            failure = errno;
        if (!failure)
            continue;
        // Another account's file in a shared folder is no fault of the program's.
        throwIfRefused(failure, victim);
        fatalFileError(gfnFileSystemError(failure).description, victim);
    }
}

void checkDeletable(const QStringList &paths)
{
    // Paths are not expanded as patterns; filesToDelete gives a suitable list. The first refusal
    // ends the check.
    for (const QString &path : paths) {
        const QString normal = gfnsNormalPath(path);
        throwIfRefused(deleteRefusal(normal), normal);
    }
}

std::int64_t bytesFreedByDelete(const QString &path)
{
    struct stat file {};
    if (::lstat(QFile::encodeName(gfnsNormalPath(path)).constData(), &file) != 0 || file.st_nlink != 1)
        return 0;
    // st_blocks counts units of 512 bytes whatever the file system's block size: 8 blocks are 4096
    // bytes.
    return std::int64_t(file.st_blocks) * 512;
}

void gsbDeleteDatabaseFile(const QString &path)
{
    // The database goes first: if it is refused, the throw leaves its side files beside it.
    gsbDeleteFile(path);
    for (const QString &side : databaseSideFiles(gfnsNormalPath(path)))
        gsbDeleteFile(side);
}

bool tryDeleteFile(const QString &path)
{
    return ::unlink(QFile::encodeName(gfnsNormalPath(path)).constData()) == 0 || errno == ENOENT;
}

bool tryRenameFile(const QString &from, const QString &to)
{
    // Unlike the move in gsbCopyOrMoveFile, this replaces an existing target. It fails across file
    // systems.
    return std::rename(QFile::encodeName(gfnsNormalPath(from)).constData(),
                       QFile::encodeName(gfnsNormalPath(to)).constData())
           == 0;
}

void gsbDeleteFolder(const QString &path)
{
    const QString folder = withoutTrailingSeparator(gfnsNormalPath(path));
    if (!gfnfFolderExists(folder))
        return;
    // removeRecursively carries on past an entry it cannot delete, so part of the contents may be
    // gone when this reports.
    if (!QDir(folder).removeRecursively())
        fatalFileError(QStringLiteral("cannot delete the folder"), folder);
}

bool gfnfTellRefusedAccess(const QvrError &error)
{
    // A 70 without a system error number is not taken for the file system's refusal and stays with
    // the caller.
    if (error.number() != FileErr::PermissionDenied || error.systemError() == 0)
        return false;
    gfniShowMsg(kMsgFolderUnusable);
    return true;
}

bool gfnfCreateFolder(const QString &path)
{
    const QString folder = withoutTrailingSeparator(gfnsNormalPath(path));
    if (gfnfFolderExists(folder))
        return true;
    const int failure = ::mkdir(QFile::encodeName(folder).constData(), 0777) == 0 ? 0 : errno;
    // Looked at again after a failure, because another process may have made the folder since the
    // first test. A file of that name still fails, with 58; a missing parent gives 76.
    if (failure && !gfnfFolderExists(folder)) {
        const ErrorInfo error = gfnFileSystemError(failure);
        if (error.number == FileErr::PermissionDenied) {
            gfniShowMsg(kMsgFolderUnusable);
            return false;
        }
        throw QvrError(error.number, error.description + QStringLiteral(": ") + folder);
    }
    return true;
}
