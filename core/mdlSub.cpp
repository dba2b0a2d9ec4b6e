#include "core/mdlSub.h"

#include "core/SharedProgramState.h"
#include "core/QvrError.h"
#include "core/mdlErrorReport.h"
#include "core/mdlFile.h"
#include "platform/Database.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cstdio>
#include <exception>

namespace {

// Hands a failure to the program's error reporter. A fatal report ends the program.
void report(const QString &text, int number, const QString &description, bool fatal)
{
    gsbErrorReport(text, fatal, ErrorInfo{number, description});
}

QString scratchPath() { return QDir(gShared().gsAppPath).filePath(QStringLiteral("Temp.dat")); }

bool renameOver(const QString &from, const QString &to)
{
    // One rename replaces the target: the file is either the old one or the new one. A compaction
    // that did not take place leaves the old file, whole: its failure is tolerated.
    return tryRenameFile(from, to);
}

} // namespace

void gsbOpenDatabase(Database &db, const QString &path)
{
    // A file the storage keeps back is no fault of the program: it must not end it.
    db.open(path, Database::Mode::ReadWrite);
    if (gProgram().logRoutineUse)
        gsbWriteDebugLog(QStringLiteral("Database Open : ") + QFileInfo(path).absoluteFilePath());
}

void gsbCloseDatabase(Database &db) noexcept
{
    try {
        if (gProgram().logRoutineUse)
            gsbWriteDebugLog(QStringLiteral("Database Close"));
    } catch (...) {
        // Closing never reports, not even a log that could not be written.
    }
    db.close();
}

bool gsbCompactDatabase(const QString &path, const FileReplacer &replace)
{
    const QString scratch = scratchPath();
    if (!removeDatabaseFile(scratch)) {
        report(QStringLiteral("Temp.dat を削除できない"), 0, QString(), true);
        return false;
    }
    try {
        // Opened writable, as every helper opens the program's files: a journal an interrupted
        // run left beside the file is rolled back first, and the copy is of the last committed
        // state.
        Database db(path, Database::Mode::ReadWrite);
        db.compactInto(scratch);
    } catch (const DbError &) {
        removeDatabaseFile(scratch);
        return false;
    }
    if (!removeDatabaseSideFiles(path) || !(replace ? replace(scratch, path) : renameOver(scratch, path))) {
        removeDatabaseFile(scratch);
        return false;
    }
    return true;
}

DbFailureReport dbFailureReport(int errorNumber)
{
    switch (errorNumber) {
    case DbErrorNo::FileInUse:
    case DbErrorNo::TableNotFound:
    case DbErrorNo::NotADatabase:
        return DbFailureReport::NonFatal;
    case ErrNo::InternalCancel:
        return DbFailureReport::None;
    default:
        return DbFailureReport::Fatal;
    }
}

void reportDbFailure(const ErrorInfo &error)
{
    const DbFailureReport kind = dbFailureReport(error.number);
    if (kind != DbFailureReport::None)
        gsbErrorReport(QString(), kind == DbFailureReport::Fatal, error);
}

void gsbSettingDbError(const QString &itemText, int errorNumber, const QString &description)
{
    if (!itemText.isEmpty() && gShared().gfDebugMode)
        report(itemText, errorNumber, description, false);
    // Inside the failure's catch, a lock, a failing disk or a file that is no database is told
    // by its cause and the file rather than reported as the program's fault.
    if (dbFailureReport(errorNumber) == DbFailureReport::NonFatal && std::current_exception()) {
        gsbTellCaughtError();
        return;
    }
    reportDbFailure(ErrorInfo{errorNumber, description});
}
