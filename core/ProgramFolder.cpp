#include "core/ProgramFolder.h"

#include "core/DocumentsFolder.h"
#include "core/QvrError.h"
#include "core/SafeFileWrite.h"
#include "core/SharedProgramState.h"
#include "core/frmMsgBox.h"
#include "core/mdlFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// What keeps the account from writing there: the system's cause and the path, as the
// program's other refused writes are told.
using Refusal = std::optional<QString>;

Refusal refusal(int error, const QString &path) { return gfnFileSystemError(error).description + QStringLiteral(": ") + path; }

// The file system's answer to opening `path` as `flags` ask; the file-system seam answers
// first, as permissions do not bind a test run as root.
int openError(const QString &path, int flags)
{
    if (const int refused = gfniFileSystemFault(path))
        return refused;
    const int fd = ::open(QFile::encodeName(path).constData(), flags | O_CLOEXEC, 0600);
    if (fd < 0)
        return errno;
    ::close(fd);
    return 0;
}

// Whether the account may write the program's files in the folder: make a new file there, and
// change the master database when it is there already.
Refusal refusedFolder(const QDir &folder)
{
    const QString probe = folder.filePath(QStringLiteral(".write-test"));
    if (const int error = openError(probe, O_WRONLY | O_CREAT))
        return refusal(error, folder.path());
    tryDeleteFile(probe);
    const QString master = folder.filePath(gProgram().masterDatabase);
    if (QFileInfo::exists(master))
        if (const int error = openError(master, O_RDWR))
            return refusal(error, master);
    return {};
}

Refusal makeFolder(const QString &path)
{
    if (QFileInfo(path).isDir())
        return {};
    const QString parent = QFileInfo(path).absolutePath();
    if (parent != path)
        if (Refusal refused = makeFolder(parent))
            return refused;
    int error = gfniFileSystemFault(path);
    if (!error && ::mkdir(QFile::encodeName(path).constData(), 0700) != 0 && errno != EEXIST)
        error = errno;
    return error ? refusal(error, path) : Refusal{};
}

// The account's own program folder; its master database comes with the start checks.
Refusal prepareAccountFolder(const QDir &account)
{
    if (Refusal refused = makeFolder(account.path()))
        return refused;
    return refusedFolder(account);
}

bool tellRefused(const QString &cause)
{
    frmMsgBox::ShowModeless(programFolderRefusedText(cause), mbiExclamation, mbbOk, mbdFirst);
    return false;
}

QString ownMaster() { return QDir(gShared().gsAppPath).filePath(gProgram().masterDatabase); }

} // namespace

bool settleProgramFolder(const QString &installedFolder, const QString &dataFolder)
{
    SharedProgramState &state = gShared();
    const QDir installed(installedFolder);
    state.shippedFolder = installed.path();
    state.gsAppPath = installed.path();
    state.accountFolder = false;
    if (!QFileInfo::exists(installed.filePath(kInstalledMarker))) {
        const Refusal refused = refusedFolder(installed);
        if (!refused)
            return true;
        if (dataFolder.isEmpty())
            return tellRefused(*refused);
    }
    const QDir account(QDir(dataFolder).filePath(gProgram().programName));
    if (const Refusal refused = prepareAccountFolder(account))
        return tellRefused(*refused);
    state.gsAppPath = account.path();
    state.accountFolder = true;
    return true;
}

QString shippedFilePath(const QString &name) { return QDir(gShared().shippedFolder).filePath(name); }

bool isAccountProgramFolder(const QString &folder)
{
    return gShared().accountFolder && QDir::cleanPath(folder) == QDir::cleanPath(gShared().gsAppPath);
}

QString clerkFilesFolder() { return gShared().accountFolder ? documentsFolder() : gShared().gsAppPath; }

bool awaitsShippedMaster() { return gShared().accountFolder && !QFileInfo::exists(ownMaster()); }

QString masterDatabaseToCheck()
{
    return awaitsShippedMaster() ? shippedFilePath(gProgram().masterDatabase) : ownMaster();
}

void adoptShippedMaster()
{
    const QString shipped = shippedFilePath(gProgram().masterDatabase);
    QFile file(shipped);
    if (const ReadFailure failed = gfnOpenForReading(file))
        throw QvrError(FileErr::PathFileAccess, *refusal(failed.error, shipped));
    gsbWriteFileReplacing(ownMaster(), file.readAll());
}

QString programFolderRefusedText(const QString &cause)
{
    return QStringLiteral("このアプリケーションで使用するファイルを書き込めません。\r") + cause;
}

bool hasDeveloperMarker() { return gfnfFileExists(shippedFilePath(QStringLiteral("frmMain.frm"))); }
