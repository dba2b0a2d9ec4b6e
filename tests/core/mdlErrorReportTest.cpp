/*
 * Checks how errors become log lines, message boxes and process ends, and how the debug log
 * rotates. Tests switch gfDebugMode on where a log line is expected, queue an answer for a coming
 * box, call the reporter, and then compare the log in the program folder with the boxes PromptSeam
 * recorded. Fatal reports run in a child process, so their boxes are read from its stderr, while
 * the log they write is found on disk by the parent. Faults of the disk and the database come from
 * hooks, a second connection or a small mounted disk.
 */
#include "core/mdlErrorReport.h"
#include "core/ErrorReportWatcher.h"

#include "core/ProgramState.h"
#include "core/QvrError.h"
#include "core/SharedProgramState.h"
#include "core/mdlFile.h"
#include "platform/Database.h"
#include "platform/DatabaseFault.h"
#include "platform/MsgBoxCodes.h"
#include "platform/PromptSeam.h"
#include "tests/support/ProgramFolderTest.h"
#include "tests/support/SmallDisk.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QScopeGuard>
#include <cerrno>
#include <cstdio>
#include <functional>
#include <sqlite3.h>

namespace {

class ErrorReportTest : public ProgramFolderTest {
protected:
    QString logPath() const { return programFile(QStringLiteral("QVR-PC.log")); }
    // Pads the number to two digits: 1 gives QVR-PC_01.log and 10 gives QVR-PC_10.log.
    QString generation(int n) const { return programFile(QStringLiteral("QVR-PC_%1.log").arg(n, 2, 10, QLatin1Char('0'))); }

    // A file of the given content whose last write lies `daysAgo` days back at noon.
    void writeAged(const QString &path, const QByteArray &content, int daysAgo) const
    {
        // The content goes in first, because a write after setFileTime would renew the
        // modification time. The helper takes a name within the program folder, hence the path is
        // cut to its file name.
        writeProgramFile(QFileInfo(path).fileName(), content);
        QFile file(path);
        // QFile can set a file time only while the file is open.
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.setFileTime(QDateTime(QDate::currentDate().addDays(-daysAgo), QTime(12, 0)),
                                     QFileDevice::FileModificationTime));
    }
};

// Logs one line in debug mode and returns the whole log.
QByteArray logLine(const QString &path, const QString &text)
{
    gsbWriteDebugLog(text);
    return readWholeFile(path);
}

TEST_F(ErrorReportTest, OutsideDebugModeNothingIsLoggedOrShown)
{
    gsbWriteDebugLog(QStringLiteral("x"));
    gsbErrorReport(QStringLiteral("ignored"), false);
    gsbErrorReport(QString(), false, {75, QStringLiteral("d")});
    EXPECT_FALSE(QFile::exists(logPath()));
    EXPECT_TRUE(PromptSeam::shown().empty());
}

TEST_F(ErrorReportTest, DebugLogLinesAreTimeStampedAndAppended)
{
    gState().gfDebugMode = true;
    logLine(logPath(), QStringLiteral("起動"));
    const QString log = QString::fromUtf8(logLine(logPath(), QStringLiteral("終了")));
    // The pattern is anchored at both ends, so it also proves that the second line was added after
    // the first, that each ends in CR LF, and that nothing else was written.
    static const QRegularExpression pattern(QStringLiteral(
        "^\\d{4}/\\d\\d/\\d\\d \\d\\d:\\d\\d:\\d\\d 起動\r\n\\d{4}/\\d\\d/\\d\\d \\d\\d:\\d\\d:\\d\\d 終了\r\n$"));
    EXPECT_TRUE(pattern.match(log).hasMatch()) << log.toStdString();
}

TEST_F(ErrorReportTest, NonFatalReportsInDebugModeAreLoggedAndShown)
{
    gState().gfDebugMode = true;
    // A given text is shown under a general heading. Without one the error speaks: 75 is shown
    // with a heading and its number, while 3051 is shown by its description alone. The log line
    // carries the number in both of these cases.
    const struct {
        const char *text;
        ErrorInfo error;
        const char *logged;
        const char *shown;
    } cases[] = {
        {"missing row", {}, "エラー！\tmissing row", "エラー！\r\rmissing row"},
        {"", {75, QStringLiteral("パス名が無効です。")}, "エラー！\tNo.75\tパス名が無効です。",
         "重大なエラー\rNo.75\rパス名が無効です。"},
        {"", {3051, QStringLiteral("ファイルを開けません。")}, "エラー！\tNo.3051\tファイルを開けません。",
         "ファイルを開けません。"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.logged);
        // Log and prompts start empty in each case, so that the count of one box and the log's
        // ending belong to this case alone.
        QFile::remove(logPath());
        PromptSeam::clear();
        PromptSeam::queueAnswer(mbrOk);
        gsbErrorReport(QString::fromUtf8(c.text), false, c.error);
        EXPECT_TRUE(readWholeFile(logPath()).endsWith(QByteArray(c.logged) + "\r\n"));
        ASSERT_EQ(PromptSeam::shown().size(), 1u);
        EXPECT_EQ(PromptSeam::shown()[0].kind, QStringLiteral("stdmsgbox"));
        EXPECT_EQ(PromptSeam::shown()[0].text, QString::fromUtf8(c.shown));
        EXPECT_EQ(PromptSeam::shown()[0].icon, mbiExclamation);
    }
}

TEST_F(ErrorReportTest, ReportWithoutTextTakesTheExceptionBeingCaught)
{
    gState().gfDebugMode = true;
    PromptSeam::queueAnswer(mbrOk);
    try {
        throw QvrError(13, QStringLiteral("型が一致しません。"));
    } catch (const QvrError &) {
        // Called inside the handler because an exception counts as current only until its catch
        // block is left; neither a text nor an ErrorInfo is passed, so number 13 can come from
        // nowhere else.
        gsbErrorReport(QString(), false);
    }
    EXPECT_EQ(PromptSeam::shown().back().text, QStringLiteral("重大なエラー\rNo.13\r型が一致しません。"));
}

// The reporter ends the process, so it runs in a child; the child prints every box it would
// have shown, and the parent reads them from its output and the log from the program folder.
void reportFatally(const QString &text, const ErrorInfo &error)
{
    // EXPECT_EXIT matches the child's stderr, and what PromptSeam records in the child's memory is
    // lost to the parent, so each box is printed there in brackets.
    PromptSeam::setScripted(true, [](const QString &what) { std::fprintf(stderr, "[%s]\n", what.toUtf8().constData()); });
    gsbErrorReport(text, true, error);
    // Reached only if the reporter returns, which fails the test, since the child then does not
    // end with EXIT_FAILURE of its own accord.
    std::fprintf(stderr, "still running\n");
}

TEST_F(ErrorReportTest, FatalReportShowsTheInternalErrorAndEndsTheProcess)
{
    // The closing anchor right after the first box proves that outside debug mode no second box
    // follows.
    EXPECT_EXIT(reportFatally(QStringLiteral("壊れた設定"), {}), testing::ExitedWithCode(EXIT_FAILURE),
                "^\\[[^]]*: 内部エラーが発生しました。\\]\n$");
    EXPECT_FALSE(QFile::exists(logPath()));

    gState().gfDebugMode = true;
    // In debug mode the details come as a second box after the general one, and the child's log
    // line stays on disk for the parent to read.
    EXPECT_EXIT(reportFatally(QStringLiteral("壊れた設定"), {}), testing::ExitedWithCode(EXIT_FAILURE),
                "^\\[[^]]*: 内部エラーが発生しました。\\]\n\\[[^]]*: エラー！\r\r壊れた設定\\]\n$");
    EXPECT_TRUE(readWholeFile(logPath()).endsWith("エラー！\t壊れた設定\r\n"));

    gState().gfDebugMode = false;
    // With no text and error 3051, the description takes the place of the internal error message.
    EXPECT_EXIT(reportFatally(QString(), {3051, QStringLiteral("ファイルを開けません。")}),
                testing::ExitedWithCode(EXIT_FAILURE), "^\\[[^]]*: ファイルを開けません。\\]\n$");
}

// A program's database that another program holds past the wait is told in Japanese, naming
// the cause and the file: as a refused write, and where it ends the program (a print preview's
// page) in the fatal report's box.
TEST_F(ErrorReportTest, AFileAnotherProgramHoldsIsToldInJapaneseNamingTheFile)
{
    const QString path = programFile(QStringLiteral("QVR-NET.dat"));
    Database(path, Database::Mode::Create).execute(QStringLiteral("CREATE TABLE t (n INTEGER)"));
    // The short wait is set just around the opening of the connection that will be refused, then
    // the normal value is put back for later connections.
    Database::setBusyTimeout(50);
    Database program(path);
    Database::setBusyTimeout(Database::kBusyTimeoutMs);
    Database other(path);
    // An exclusive transaction keeps other connections from writing until it ends. It stays open
    // to the end of the test, so the insert below runs out of its wait.
    other.execute(QStringLiteral("BEGIN EXCLUSIVE"));
    const QString told = QStringLiteral("他のアプリケーションが使用中です: ") + path;
    try {
        program.execute(QStringLiteral("INSERT INTO t VALUES (1)"));
        FAIL() << "the write went through";
    } catch (const DbError &) {
        // Must be asked within the catch block, as handledError takes no argument and describes
        // the exception in hand.
        EXPECT_EQ(handledError().description, told);
        PromptSeam::queueAnswer(mbrOk);
        EXPECT_TRUE(tellRefusedWrite(std::current_exception()));
        EXPECT_EXIT(reportFatally(QString(), handledError()), testing::ExitedWithCode(EXIT_FAILURE),
                    "^\\[[^]]*: " + told.toStdString() + "\\]\n$");
    }
    // The one box comes from tellRefusedWrite; the fatal report's box was shown in the child and
    // is not counted here.
    ASSERT_EQ(PromptSeam::shown().size(), 1u);
    EXPECT_EQ(PromptSeam::shown()[0].text, told);
    EXPECT_EQ(PromptSeam::shown()[0].icon, mbiExclamation);
}

// A storage fault that no handler told reaches the boundary: a file that is no database, or a
// disk failing under any file, is told by its cause and the file, not as a program fault; any
// other error is still reported.
TEST_F(ErrorReportTest, AStorageFaultAtTheBoundaryIsToldByItsCauseAndTheFile)
{
    const QString clerkFile = QDir::temp().filePath(QStringLiteral("clerk.dat"));
    const struct {
        std::function<void()> fail;
        QString told;
    } cases[] = {
        {[&] { throw DbError(DbErrorNo::NotADatabase, QStringLiteral("file is not a database (open)"), clerkFile, 0); },
         QStringLiteral("データベースが壊れています: ") + clerkFile},
        {[&] { throw QvrError(FileErr::PathFileAccess, QStringLiteral("read"), clerkFile, EIO); },
         gfnFileSystemError(EIO).description + QStringLiteral(": ") + clerkFile},
    };
    QStringList reports;
    gsbSetErrorReportWatcher([&](const QString &report, bool) { reports << report; });
    // The watcher writes to reports by reference. Declared after that list, the guard is destroyed
    // before it, so the watcher is gone before the list is.
    const auto unwatch = qScopeGuard([] { gsbSetErrorReportWatcher({}); });
    for (const auto &c : cases) {
        PromptSeam::queueAnswer(mbrOk);
        // Nothing may escape this call: the guard catches what the case throws and shows the box.
        gsbRunGuarded(c.fail);
        ASSERT_FALSE(PromptSeam::shown().empty());
        EXPECT_EQ(PromptSeam::shown().back().text, c.told);
    }
    EXPECT_TRUE(reports.isEmpty()) << reports.join('|').toStdString();
    // A duplicate key is no storage fault, so it reaches the watcher as a report; the list was
    // empty before, hence exactly one.
    gsbRunGuarded([] { throw DbError(DbErrorNo::DuplicateKey, QStringLiteral("UNIQUE constraint failed")); });
    EXPECT_EQ(reports.size(), 1);
}

// A program's database that the disk refuses (full, read-only) ends the program, where its
// write cannot be done without, in a box that names the cause and the file in Japanese, not in
// SQLite's English.
TEST_F(ErrorReportTest, AFatalRefusedWriteNamesTheCauseAndTheFileInJapanese)
{
    const QString path = programFile(QStringLiteral("QZTemp.dat"));
    Database db(path, Database::Mode::Create);
    db.execute(QStringLiteral("CREATE TABLE t (n INTEGER)"));
    for (const int code : {SQLITE_FULL, SQLITE_READONLY}) {
        SCOPED_TRACE(code);
        // The hook answers a write with the SQLite code in place of running it. Its guard ends
        // with the loop pass, so the next code starts without a fault.
        setDatabaseWriteFault([code](const QString &, const QString &) { return code; });
        const auto noFault = qScopeGuard([] { setDatabaseWriteFault({}); });
        try {
            db.execute(QStringLiteral("INSERT INTO t VALUES (1)"));
            FAIL() << "the write went through";
        } catch (const DbError &e) {
            const QString told = gfnFileSystemError(e.systemError()).description + QStringLiteral(": ") + path;
            // The expected text is built from this same number, so the comparison alone would not
            // show that a system cause was present at all.
            EXPECT_NE(e.systemError(), 0);
            EXPECT_EQ(handledError().description, told);
            EXPECT_EXIT(reportFatally(QString(), handledError()), testing::ExitedWithCode(EXIT_FAILURE),
                        told.toStdString() + "\\]");
        }
    }
}

TEST_F(ErrorReportTest, LogOfExactlyTheLimitIsAppendedToOneByteMoreRotates)
{
    gState().gfDebugMode = true;
    const QByteArray full(kLogRotateBytes, 'a');
    writeProgramFile(QStringLiteral("QVR-PC.log"), full);
    // The added line has 23 bytes: 19 for the date and time, one space, the letter x, and CR LF. A
    // log of exactly kLogRotateBytes therefore still grows in place.
    EXPECT_EQ(logLine(logPath(), QStringLiteral("x")).size(), kLogRotateBytes + 23);
    EXPECT_FALSE(QFile::exists(generation(1)));

    writeProgramFile(QStringLiteral("QVR-PC.log"), full + 'b');
    // One byte over the limit moves the old log whole to generation 1, and the new log holds just
    // the 23-byte line.
    EXPECT_EQ(logLine(logPath(), QStringLiteral("x")).size(), 23);
    EXPECT_EQ(readWholeFile(generation(1)), full + 'b');
}

TEST_F(ErrorReportTest, RotationMovesFreshGenerationsUpAndDropsTheTenth)
{
    gState().gfDebugMode = true;
    // Each generation holds its own number as content, so a file's move can be read from it: after
    // one rotation, file 2 must hold 1 and file 10 must hold 9. The former tenth has nowhere to
    // go.
    for (int n = 1; n <= 10; ++n)
        writeProgramFile(QFileInfo(generation(n)).fileName(), QByteArray::number(n));
    writeProgramFile(QStringLiteral("QVR-PC.log"), QByteArray(kLogRotateBytes + 1, 'L'));
    logLine(logPath(), QStringLiteral("x"));
    EXPECT_EQ(readWholeFile(generation(1)).size(), kLogRotateBytes + 1);
    for (int n = 2; n <= 10; ++n)
        EXPECT_EQ(readWholeFile(generation(n)), QByteArray::number(n - 1)) << n;
    EXPECT_FALSE(QFile::exists(generation(11)));
}

TEST_F(ErrorReportTest, RotationDeletesGenerationsWrittenBeforeTheEndOfThreeDaysAgo)
{
    gState().gfDebugMode = true;
    // The files are new apart from their set times, and noon keeps them clear of a day boundary.
    // Three days ago at noon lies before the end of that day, so that file goes too; the two-day
    // one survives and moves from 1 to 2.
    writeAged(generation(1), "two days", 2);
    writeAged(generation(2), "three days", 3);
    writeAged(generation(3), "four days", 4);
    writeProgramFile(QStringLiteral("QVR-PC.log"), QByteArray(kLogRotateBytes + 1, 'L'));
    logLine(logPath(), QStringLiteral("x"));
    EXPECT_EQ(readWholeFile(generation(2)), "two days");
    EXPECT_FALSE(QFile::exists(generation(3)));
    EXPECT_FALSE(QFile::exists(generation(4)));
}

TEST_F(ErrorReportTest, ALineTheDiskRefusesIsToldOnceAndLeavesTheLogAsItWas)
{
    const struct {
        const char *what;
        int cause;
        std::function<bool(SmallDisk &)> refuse;
    } cases[] = {{"full", ENOSPC, [](SmallDisk &disk) { return disk.fill(); }},
                 {"read-only", EROFS, [](SmallDisk &disk) { return disk.remountReadOnly(); }}};
    // The log follows the program folder onto the small disk, so the original path is kept and put
    // back before each pass sets up its own disk.
    const QString programFolderPath = gShared().gsAppPath;
    for (const auto &c : cases) {
        gShared().gsAppPath = programFolderPath;
        SmallDisk disk("1m");
        if (!disk.mounted())
            GTEST_SKIP() << "a tmpfs cannot be mounted here (needs root and mount rights)";
        ASSERT_TRUE(disk.holdProgramFolder());
        gState().gfDebugMode = true;
        // A first line is written while the disk still accepts it, so that there is a log whose
        // bytes can be compared after the refusal.
        gsbWriteDebugLog(QStringLiteral("first"));
        const QString log = disk.filePath(QStringLiteral("QVR-PC.log"));
        const QByteArray before = readWholeFile(log);
        ASSERT_FALSE(before.isEmpty());
        ASSERT_TRUE(c.refuse(disk)) << c.what;

        // Longer than the room left in the log's last block: a part of each would fit.
        const std::size_t from = PromptSeam::shown().size();
        // A single answer for two refused lines: the second must be dropped without a box.
        PromptSeam::queueAnswer(mbrOk);
        gsbWriteDebugLog(QString(6000, QLatin1Char('x')));
        gsbWriteDebugLog(QString(6000, QLatin1Char('y')));
        EXPECT_EQ(readWholeFile(log), before) << c.what;
        ASSERT_EQ(PromptSeam::shown().size(), from + 1) << c.what;
        const ErrorInfo cause = gfnFileSystemError(c.cause);
        EXPECT_EQ(PromptSeam::shown().back().text, QStringLiteral("ログファイル(\\QVR-PC.log)作成時にエラーが発生しました。\r\n")
                                                        + cause.description + QStringLiteral(": ") + log
                                                        + QStringLiteral("(%1)").arg(cause.number))
            << c.what;
        EXPECT_EQ(PromptSeam::shown().back().icon, mbiCritical);
        gState().gfDebugMode = false;
    }
}

TEST_F(ErrorReportTest, MissingLogFolderIsCreatedAndAnUnopenableLogIsToldOnce)
{
    // Both parts use backslashes and SocketLog does not exist yet, so the call must convert the
    // path and create the folder before it opens the log.
    ASSERT_TRUE(gsbOpenLogFile(programFolder.path() + QStringLiteral("\\SocketLog"), QStringLiteral("\\TcpLog.log"), "x\r\n"));
    EXPECT_TRUE(QFile::exists(programFile(QStringLiteral("SocketLog/TcpLog.log"))));

    // A folder where the log should be: the line is dropped after one message, nothing thrown.
    gState().gfDebugMode = true;
    // A folder of the log's name makes opening fail whatever rights the user has, even for the
    // superuser.
    ASSERT_TRUE(QDir(programFolder.path()).mkdir(QStringLiteral("QVR-PC.log")));
    PromptSeam::queueAnswer(mbrOk);
    EXPECT_NO_THROW(gsbWriteDebugLog(QStringLiteral("lost")));
    ASSERT_EQ(PromptSeam::shown().size(), 1u);
    EXPECT_EQ(PromptSeam::shown()[0].kind, QStringLiteral("msgbox"));
    EXPECT_EQ(PromptSeam::shown()[0].icon, mbiCritical);
    EXPECT_TRUE(PromptSeam::shown()[0].text.startsWith(
        QStringLiteral("ログファイル(\\QVR-PC.log)作成時にエラーが発生しました。\r\n")));
}

} // namespace
