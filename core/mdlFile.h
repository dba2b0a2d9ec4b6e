#pragma once
// File and folder helpers.
//
// Path convention: the program composes paths with "/" (gsAppPath + "/QVR-PC.dat"), but a path
// that arrives in the Windows form, with "\" separators (stored settings, callers written as
// gsAppPath + "\QVR-PC.log"), is accepted by every helper here: each passes its path through
// gfnsNormalPath once, which turns every "\" into "/". Results use "/".
//
// Failures that a helper does not handle itself throw QvrError with the file error number
// (53 file not found, 58 file already exists, 70 permission denied, 75 path/file access
// error, 76 path not found) for the caller's own handling.

#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>

class QFile;

class QvrError;

namespace FileErr {
constexpr int FileNotFound = 53;
constexpr int FileAlreadyExists = 58;
constexpr int PermissionDenied = 70;
constexpr int PathFileAccess = 75;
constexpr int PathNotFound = 76;
}

#include "core/HandledError.h"

// The error number and text of a failed system call's errno.
ErrorInfo gfnFileSystemError(int error);

// "\" separators become "/".
QString gfnsNormalPath(const QString &path);

// The last component, with or without its extension; empty when the file is missing, unless
// evenWhenMissing.
QString gfnsFileName(const QString &path, bool withExtension, bool evenWhenMissing);
// The text after the last point of the last component, in lower case; empty without one.
QString gfnsFileExt(const QString &path);
// Last-modified local time "yyyy/MM/dd hh:mm:ss" of an existing file; empty otherwise.
QString gfnsFileDateText(const QString &path);
// The folder of the path ending in "/": the folder of an existing file; for a missing one the
// program folder when appFolderWhenMissing, else the folder part of the text.
QString gfnsParentFolder(const QString &path, bool appFolderWhenMissing);
// The path ending in the separator; an empty text gives "/".
QString gfnsAddBackslash(const QString &path);

bool gfnfFileExists(const QString &path);
bool gfnfFolderExists(const QString &path);
// True for an existing regular file that is neither read-only nor a link.
bool gfnfFileWritable(const QString &path);
// Size in bytes, -1 when missing; a size beyond 32 bits throws the overflow error.
std::int32_t gfnlFileSize(const QString &path);

// What the operator is told of a file the program would not take as its project: "'" + path +
// "'" CR "はファイル形式を認識できませんでした。".
QString gfnsUnrecognisedFileText(const QString &path);

// Copy overwrites an existing target; move refuses one (error 58).
void gsbCopyOrMoveFile(const QString &source, const QString &target, bool copy);
// The files gsbDeleteFile would delete for the path or pattern.
QStringList filesToDelete(const QString &pathOrPattern);
// Deletes one file, or every file matching a pattern with "*" or "?" in its last component
// (matched without regard to case, as the removable media's file system does); read-only files
// too. A missing file or a pattern without matches is no failure. A refused access (another
// account's file in a shared folder, a folder not the account's) throws QvrError 70 naming the
// file and the system's cause, with the files before it deleted; any other failure is fatal.
void gsbDeleteFile(const QString &pathOrPattern);
// Checks before deleting that the account may delete every one of these files (the folder takes
// changes; in a shared folder with the sticky bit, the file or the folder is the account's), so
// that nothing is deleted when one of them would be refused: a refusal throws the QvrError 70
// gsbDeleteFile would throw for it. The file-system seam answers first.
void checkDeletable(const QStringList &paths);
// The bytes a delete of the file gives back to its file system: its allocated blocks, or 0 when
// another name keeps them.
std::int64_t bytesFreedByDelete(const QString &path);
// Deletes a database file of the program's and the journal SQLite may have left beside it, as
// gsbDeleteFile does (`path` names one file).
void gsbDeleteDatabaseFile(const QString &path);
// A delete or rename whose failure the caller tolerates: a file the program made for itself and no
// longer needs (a scratch or staging file, a probe, a log's old generation) is in nobody's way and
// goes the next time; a compaction not renamed into place leaves the old file whole. False when it
// failed; nothing is told or logged (the debug log rotates through these). A missing file is no
// failure of a delete. No step of the file-system seam: nothing the operator keeps hangs on it.
bool tryDeleteFile(const QString &path);
bool tryRenameFile(const QString &from, const QString &to);
// Deletes a folder with everything in it; a missing one is left alone. A failure is fatal.
void gsbDeleteFolder(const QString &path);
// A delete or replace the file system refused to the program's account (QvrError 70 of
// gsbDeleteFile or core/SafeFileWrite.h) is told as a folder that cannot be used, message 92,
// as gfnfCreateFolder tells one: the operator's folder is at fault, not the program. True when
// told; false for any other error, left to the caller.
bool gfnfTellRefusedAccess(const QvrError &error);
// Creates one missing folder level; true when the folder exists afterwards. A refused access
// shows message 92 and gives false; any other failure (a file of that name, a full or failing
// medium, no parent) throws QvrError with the file system's error number, for the caller's
// failure handling to tell in its own way.
bool gfnfCreateFolder(const QString &path);

// Tests make the file system refuse as it refuses another account's file, where a test run as
// root would be let through, or fail as a failing medium does: a read (gfnOpenForReading), a
// delete (gsbDeleteFile), a replace or an append (core/SafeFileWrite.h) of a path for which the
// hook gives a system error number fails with that number; a read that can do without an old file's content
// takes the file as unreadable. An empty hook removes it. Gives back the hook it replaces, so that
// a test can put its own refusals in front of another's.
enum class FileAccess { Read, Replace, Delete, Append };
using FileSystemFault = std::function<int(const QString &path, FileAccess access)>;
FileSystemFault gsbSetFileAccessFault(FileSystemFault fault);
// The hook for replaces, appends and deletes alone: reads go through.
void gsbSetFileSystemFault(std::function<int(const QString &path)> fault);
// The hook's error number for `path`; 0 without a hook.
int gfniFileSystemFault(const QString &path, FileAccess access = FileAccess::Replace);

// Why a file could not be opened for reading: the system's error number and what is told of it.
struct ReadFailure {
    int error = 0;
    QString text;
    explicit operator bool() const { return error != 0; }
};
// Opens the file for reading. The file-system seam answers first, told in the system's text of
// its number; a real failure is told in the file's own errorString().
ReadFailure gfnOpenForReading(QFile &file);
