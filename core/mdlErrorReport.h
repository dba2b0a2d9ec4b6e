#pragma once
// The error reporter and the debug log. Unexpected errors are logged, shown when fatal or in
// debug mode, and a fatal one ends the program at once. Writing a log never throws to its
// caller: a log that cannot be opened is told once in a message box and the line is dropped.

#include "core/HandledError.h"

#include <QByteArrayView>
#include <QString>
#include <exception>
#include <functional>

class DbError;
class QObject;
class QvrError;

// Log files are kept below this size by moving older contents into generations _01 to _10.
constexpr qint64 kLogRotateBytes = 1048576;

// Reports an unexpected error. With a text, the text is reported; without one, `handling`
// (by default the exception being caught). Returns only when not fatal: a fatal report ends
// the process with a failure status, without any closing step of the program.
void gsbErrorReport(const QString &text, bool fatal, const ErrorInfo &handling = handledError());

// Appends "yyyy/MM/dd hh:mm:ss text" to the program's debug log ("QVR-PC.log") in the program
// folder, in debug mode only.
void gsbWriteDebugLog(const QString &text);
// Writes an error's number and description to the debug log (in debug mode only).
void gsbLogHandledError(int number, const QString &description);

// Appends `bytes` to the log folder + name ("\TcpLog.log" style names are accepted, see
// mdlFile.h) through the file seam (gsbAppendToFile), creating a missing folder and rotating the
// log first when it has grown past the limit. A log is never worth stopping for: a failure, to
// open or to write (a full disk), loses the line and leaves the log as it was. It is told in the
// program's box "ログファイル(" + name + ")作成時にエラーが発生しました。", CR LF, the cause and
// file, "(" number ")", then by `alsoTell` where the caller has its own report; a log that
// keeps failing is told once, until it takes a line again. False when the line was lost.
bool gsbOpenLogFile(const QString &folder, const QString &name, QByteArrayView bytes,
                    const std::function<void(const QvrError &failure)> &alsoTell = {});

// A write to the working project ("QVR-PC.dat"), its scratch file ("Temp.dat"), the session's
// copy of the unit's database ("QVR-NET.dat"), the working copy a live screen edits
// ("TempNET.dat"), the adapter tool's work database ("QZTemp.dat") or the master database that the
// file system refused (a full or read-only program folder), or that another program held locked
// past the wait, is told at once, in any mode, in one message naming the cause and the file: the
// operator must know what was not kept, and that the file they chose is not at fault. True
// when told; false for any other database error, which is left to the caller.
bool tellRefusedWrite(const DbError &error);
// The same for an error of any type as caught (a file the program writes itself throws
// QvrError); false for any that is no refused write.
bool tellRefusedWrite(std::exception_ptr error);

// The one message a file or folder the file system refuses is told with: the cause, in the
// system's words, and the path.
void tellFileCause(const QString &cause, const QString &path);

// While one lives, each such message is shown once: one action that meets the same lock or disk
// at each of its reads tells it once (the repeats are in the debug log).
class FileCauseToldOnce {
public:
    FileCauseToldOnce();
    ~FileCauseToldOnce();
    FileCauseToldOnce(const FileCauseToldOnce &) = delete;
    FileCauseToldOnce &operator=(const FileCauseToldOnce &) = delete;
};

// The cause a database that opens but is no database, or is damaged, is told with.
QString gfnsDamagedDatabaseCause();

// A database or file that failed for a cause of its storage (another program's lock, a disk that
// fails or refuses, a file that is no database), whichever file it is: told by the cause and the
// file, not as a fault of the program. False, and nothing told, for any other error.
bool tellStorageFault(std::exception_ptr error);

// A refused write (tellRefusedWrite) or another storage fault (tellStorageFault) told; false,
// and nothing told, for any other error.
bool tellStorageTrouble(std::exception_ptr error);

// Inside a catch: the error being caught told as a refused write (tellRefusedWrite) or a storage
// fault (tellStorageFault), or else reported (gsbErrorReport), fatal or not.
void gsbTellStorageOrReport(bool fatal);
// The same, where nothing else is fatal.
void gsbTellCaughtError();

// Runs a screen's event handler inside Qt's event delivery, where no exception may pass: an
// internal cancel, or a return into an unloaded screen (core/ScreenLifetime.h), ends the handler
// quietly, a refused write is told (tellRefusedWrite), any other error (of any type) is reported
// as non-fatal.
void gsbRunGuarded(const std::function<void()> &handler);
// The same for a handler of `receiver`, noted as running meanwhile (core/ScreenLifetime.h).
void gsbRunGuarded(const QObject *receiver, const std::function<void()> &handler);
