#pragma once
// Database helpers every screen uses on the program's database files ("QVR-PC.dat",
// "Master.dat", "Comment.dat", the session copies), and the common failure report of the
// settings store.

#include <QString>
#include <functional>

class Database;
struct ErrorInfo;

// Opens the file shared and writable into db. A failure (a missing, held, failing or damaged
// file) throws its DbError, for the caller to tell (tellStorageFault) and to go on without it.
void gsbOpenDatabase(Database &db, const QString &path);

// Closes what db holds; never reports, so a db without an open database is harmless.
void gsbCloseDatabase(Database &db) noexcept;

// Moves a finished scratch file over its target; false when it could not.
using FileReplacer = std::function<bool(const QString &from, const QString &to)>;

// Compacts the closed database file at path through "Temp.dat" in the program folder, after
// rolling back a journal an interrupted run left beside it; the journals of both files go with
// them. The compacted copy replaces the file in one rename, so every failure (a file that will not open
// or is held by another, a copy that cannot be placed) leaves the file exactly as it was and is
// not reported. Returns whether the file was compacted. The last step is one atomic rename
// unless replace is given (tests hand in one that fails).
bool gsbCompactDatabase(const QString &path, const FileReplacer &replace = {});

// How a failure around the program's database files is reported, by its error number: the
// engine's "cannot open", "no such table" and "not a database" quietly (shown only in debug
// mode), the internal cancel (a failed check, a missing row) not at all beyond its own text,
// anything else as a fatal error. The settings store and the start-up checks report alike.
enum class DbFailureReport { None, NonFatal, Fatal };
DbFailureReport dbFailureReport(int errorNumber);
// Hands the error to the error reporter as dbFailureReport classes it.
void reportDbFailure(const ErrorInfo &error);

// The common failure report of the settings store: itemText (a missing row's text, or empty)
// is reported in debug mode, then the error by reportDbFailure.
void gsbSettingDbError(const QString &itemText, int errorNumber, const QString &description);
