#include "core/mdlErrorReport.h"
#include "core/ErrorReportWatcher.h"
#include "core/FileCauseWatch.h"

#include "core/SharedProgramState.h"
#include "core/QvrError.h"
#include "core/ScreenLifetime.h"
#include "core/MsgBoxShow.h"
#include "core/mdlFile.h"
#include "core/SafeFileWrite.h"
#include "platform/Database.h"
#include "platform/MsgBoxCodes.h"
#include "platform/StdDialogs.h"

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <cerrno>
#include <cstdio>
#include <cstdlib>

namespace {
constexpr int kGenerations = 10;
// The database engine's "cannot open the file": its description says all there is to say.
constexpr int kDbCannotOpen = 3051;

// Generation n of a log: the name, "_", two digits, then the extension in lower case.
QString generationPath(const QString &path, int n)
{
    const QString ext = gfnsFileExt(path);
    const QString stem = ext.isEmpty() ? path : path.left(path.size() - ext.size() - 1);
    const QString number = QStringLiteral("_%1").arg(n, 2, 10, QLatin1Char('0'));
    return ext.isEmpty() ? stem + number : stem + number + QLatin1Char('.') + ext;
}

// Moves every generation one up and the log to generation 01. The oldest, and any written
// before the end of the day three days ago, are deleted instead. A generation that stays where
// it is only keeps the log growing: the line still goes.
void rotate(const QString &path)
{
    const QString limit = QDate::currentDate().addDays(-3).toString(QStringLiteral("yyyy/MM/dd")) + QStringLiteral(" 23:59:59");
    for (int n = kGenerations; n >= 1; --n) {
        const QString generation = generationPath(path, n);
        if (!QFile::exists(generation))
            continue;
        if (n == kGenerations || gfnsFileDateText(generation) < limit) {
            tryDeleteFile(generation);
        } else {
            tryDeleteFile(generationPath(path, n + 1));
            tryRenameFile(generation, generationPath(path, n + 1));
        }
    }
    tryDeleteFile(generationPath(path, 1));
    tryRenameFile(path, generationPath(path, 1));
}

void showStandard(const QString &text) { StdDialogs::messageBox(text, mbiExclamation, mbbOk); }

void tellLogFailure(const QString &name, const QvrError &failure)
{
    gfniShowBox({QStringLiteral("ログファイル(") + name + QStringLiteral(")作成時にエラーが発生しました。\r\n")
                     + failure.description() + QStringLiteral("(%1)").arg(failure.number()),
                 mbiCritical, mbbOk, mbdFirst},
                0);
}

// The logs whose failure has been told since they last took a line.
QSet<QString> &failingLogs()
{
    static QSet<QString> paths;
    return paths;
}
} // namespace

bool gsbOpenLogFile(const QString &folder, const QString &name, QByteArrayView bytes,
                    const std::function<void(const QvrError &failure)> &alsoTell)
{
    const QString path = QFileInfo(gfnsNormalPath(folder + name)).absoluteFilePath();
    try {
        const QString parent = QFileInfo(path).absolutePath();
        if (!QFileInfo(parent).isDir())
            QDir().mkpath(parent); // a folder that could not be made fails the append, by its cause
        if (QFileInfo(path).size() > kLogRotateBytes)
            rotate(path);
        gsbAppendToFile(path, bytes);
        failingLogs().remove(path);
        return true;
    } catch (const QvrError &failure) {
        if (failingLogs().contains(path))
            return false;
        failingLogs().insert(path);
        tellLogFailure(name, failure);
        if (alsoTell)
            alsoTell(failure);
        return false;
    }
}

void gsbWriteDebugLog(const QString &text)
{
    if (!gShared().gfDebugMode)
        return;
    const QString line = QDateTime::currentDateTime().toString(QStringLiteral("yyyy/MM/dd HH:mm:ss ")) + text
                         + QStringLiteral("\r\n");
    gsbOpenLogFile(gShared().gsAppPath, gProgram().debugLogName, line.toUtf8());
}

void gsbLogHandledError(int number, const QString &description)
{
    gsbWriteDebugLog(QStringLiteral("エラー！\tNo.%1\t").arg(number) + description);
}

namespace {
std::function<void(const QString &, bool)> &reportWatcher()
{
    static std::function<void(const QString &, bool)> watcher;
    return watcher;
}
} // namespace

void gsbSetErrorReportWatcher(std::function<void(const QString &report, bool fatal)> watcher)
{
    reportWatcher() = std::move(watcher);
}

void gsbErrorReport(const QString &text, bool fatal, const ErrorInfo &handling)
{
    if (reportWatcher())
        reportWatcher()(text.isEmpty() ? QStringLiteral("No.%1 %2").arg(handling.number).arg(handling.description) : text,
                        fatal);
    const QString error = QStringLiteral("エラー！");
    if (!text.isEmpty()) {
        gsbWriteDebugLog(error + QLatin1Char('\t') + text);
        if (fatal)
            showStandard(QStringLiteral("内部エラーが発生しました。"));
        if (gShared().gfDebugMode)
            showStandard(error + QStringLiteral("\r\r") + text);
    } else {
        gsbLogHandledError(handling.number, handling.description);
        if (fatal || gShared().gfDebugMode)
            showStandard(handling.number == kDbCannotOpen
                             ? handling.description
                             : QStringLiteral("重大なエラー\rNo.%1\r").arg(handling.number) + handling.description);
    }
    if (fatal) {
        // Each log line is closed as it is written, so nothing is lost by skipping every
        // closing step of the program.
        std::fflush(nullptr);
        std::_Exit(EXIT_FAILURE);
    }
}

namespace {
// The program folder's own databases: the working project, the scratch file beside it, the
// session's copy of the unit's database, the working copy a live screen edits, the adapter
// tool's work database, and the master database.
bool isProgramFile(const QFileInfo &file)
{
    static const QStringList workDatabases = {QStringLiteral("QVR-PC.dat"), QStringLiteral("Temp.dat"),
                                              QStringLiteral("QVR-NET.dat"), QStringLiteral("TempNET.dat"),
                                              QStringLiteral("QZTemp.dat")};
    const QString name = file.fileName();
    // The scratch file may be gone by now: its folder is compared.
    return QFileInfo(file.absolutePath()).canonicalFilePath() == QFileInfo(gShared().gsAppPath).canonicalFilePath()
           && (workDatabases.contains(name) || name == gProgram().masterDatabase);
}

QString systemCause(int systemError)
{
    return systemError == 0 ? QString() : gfnFileSystemError(systemError).description;
}

// `cause` is empty where neither the file system nor another program is at fault.
bool tellRefused(const QString &cause, const QString &path, int number, const QString &description)
{
    const QFileInfo file(path);
    if (cause.isEmpty() || !isProgramFile(file))
        return false;
    gsbLogHandledError(number, description);
    tellFileCause(cause, file.filePath());
    return true;
}
} // namespace

namespace {
int toldOnceScopes = 0;
QSet<QString> toldInScope;
int causesTold = 0;   // every cause told, shown or left out as told already
} // namespace

FileCauseToldOnce::FileCauseToldOnce() { ++toldOnceScopes; }

FileCauseToldOnce::~FileCauseToldOnce()
{
    if (--toldOnceScopes == 0)
        toldInScope.clear();
}

FileCauseWatch::FileCauseWatch() : mToldBefore(causesTold) {}

bool FileCauseWatch::told() const { return causesTold != mToldBefore; }

void tellFileCause(const QString &cause, const QString &path)
{
    const QString text = cause + QStringLiteral(": ") + path;
    ++causesTold;
    if (toldOnceScopes > 0) {
        if (toldInScope.contains(text))
            return;
        toldInScope.insert(text);
    }
    StdDialogs::messageBox(text, mbiExclamation, mbbOk);
}

bool tellRefusedWrite(const DbError &error)
{
    return tellRefused(error.heldByAnother() ? gfnsHeldFileCause() : systemCause(error.systemError()), error.file(),
                       error.number(), error.description());
}

bool tellRefusedWrite(std::exception_ptr error)
{
    try {
        std::rethrow_exception(error);
    } catch (const DbError &e) {
        return tellRefusedWrite(e);
    } catch (const QvrError &e) {
        return tellRefused(systemCause(e.systemError()), e.file(), e.number(), e.description());
    } catch (...) {
        return false;
    }
}

QString gfnsDamagedDatabaseCause() { return QStringLiteral("データベースが壊れています"); }

bool tellStorageFault(std::exception_ptr error)
{
    try {
        std::rethrow_exception(error);
    } catch (const DbError &e) {
        const bool damaged = e.number() == DbErrorNo::NotADatabase || e.number() == DbErrorNo::Corrupted;
        const QString cause = e.heldByAnother()  ? gfnsHeldFileCause()
                              : e.systemError()  ? systemCause(e.systemError())
                              : damaged          ? gfnsDamagedDatabaseCause()
                                                 : QString();
        if (cause.isEmpty() || e.file().isEmpty())
            return false;
        gsbLogHandledError(e.number(), e.description());
        tellFileCause(cause, e.file());
        return true;
    } catch (const QvrError &e) {
        if (!e.systemError() || e.file().isEmpty())
            return false;
        gsbLogHandledError(e.number(), e.description());
        tellFileCause(systemCause(e.systemError()), e.file());
        return true;
    } catch (...) {
        return false;
    }
}

bool tellStorageTrouble(std::exception_ptr error) { return tellRefusedWrite(error) || tellStorageFault(error); }

void gsbTellStorageOrReport(bool fatal)
{
    if (!tellStorageTrouble(std::current_exception()))
        gsbErrorReport(QString(), fatal);
}

void gsbTellCaughtError() { gsbTellStorageOrReport(false); }

void gsbRunGuarded(const std::function<void()> &handler)
{
    try {
        try {
            handler();
        } catch (const InternalCancel &) {
        } catch (const ScreenUnloaded &) {
        } catch (...) {
            gsbTellCaughtError();
        }
    } catch (const ScreenUnloaded &) {
        // The screen was unloaded while the report's box was open: nothing more to do.
    }
}

void gsbRunGuarded(const QObject *receiver, const std::function<void()> &handler)
{
    const RunningHandler runs(receiver);
    gsbRunGuarded(handler);
}
