#include "core/mdlSub.h"

#include "core/ProgramState.h"
#include "core/QvrError.h"
#include "platform/Database.h"

#include <QDir>
#include <QFile>
#include <cstdio>
#include <cstdlib>

namespace {

// Hands a failure to the program's error reporter. A fatal report ends the program.
void report(const QString &text, int number, const QString &description, bool fatal)
{
    // The error reporter with its debug log and message boxes is not on this branch yet; until
    // it is, the report goes to the standard error stream.
    std::fprintf(stderr, "%s No.%d %s\n", qPrintable(text), number, qPrintable(description));
    if (fatal)
        std::exit(EXIT_FAILURE);
}

QString scratchPath() { return QDir(gState().gsAppPath).filePath(QStringLiteral("Temp.dat")); }

bool renameOver(const QString &from, const QString &to)
{
    // rename(2) replaces the target in one step: the file is either the old one or the new one.
    return std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
}

} // namespace

void gsbOpenDatabase(Database &db, const QString &path)
{
    try {
        db.open(path, Database::Mode::ReadWrite);
    } catch (const DbError &e) {
        report(QString(), e.number(), e.description(), true);
    }
}

void gsbCloseDatabase(Database &db) noexcept { db.close(); }

bool gsbCompactDatabase(const QString &path, const FileReplacer &replace)
{
    const QString scratch = scratchPath();
    if (QFile::exists(scratch) && !QFile::remove(scratch)) {
        report(QStringLiteral("Temp.dat を削除できない"), 0, QString(), true);
        return false;
    }
    try {
        Database db(path, Database::Mode::ReadOnly);
        db.compactInto(scratch);
    } catch (const DbError &) {
        QFile::remove(scratch);
        return false;
    }
    if (!(replace ? replace(scratch, path) : renameOver(scratch, path))) {
        QFile::remove(scratch);
        return false;
    }
    return true;
}

SettingErrorReport settingDbErrorReport(int errorNumber)
{
    switch (errorNumber) {
    case DbErrorNo::FileInUse:
    case DbErrorNo::TableNotFound:
    case DbErrorNo::NotADatabase:
        return SettingErrorReport::NonFatal;
    case ErrNo::InternalCancel:
        return SettingErrorReport::None;
    default:
        return SettingErrorReport::Fatal;
    }
}

void gsbSettingDbError(const QString &itemText, int errorNumber, const QString &description)
{
    if (!itemText.isEmpty() && gState().gfDebugMode)
        report(itemText, errorNumber, description, false);
    switch (settingDbErrorReport(errorNumber)) {
    case SettingErrorReport::None:
        break;
    case SettingErrorReport::NonFatal:
        report(QString(), errorNumber, description, false);
        break;
    case SettingErrorReport::Fatal:
        report(QString(), errorNumber, description, true);
        break;
    }
}
