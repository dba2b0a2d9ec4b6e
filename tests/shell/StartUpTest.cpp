// The start routine run as the program runs it, in a prepared program folder.
#include "core/CommentSchema.h"
#include "core/MainWindowRef.h"
#include "core/ProgramState.h"
#include "platform/DatabaseFault.h"
#include "platform/DriveTable.h"
#include "shell/EnvironmentCheck.h"
#include "shell/StartRoutine.h"
#include "shell/frmMain.h"
#include "tests/shell/StartUpFixture.h"
#include "tests/support/CaughtReports.h"
#include "tests/support/DamagedPages.h"
#include "tests/support/HotJournal.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QLockFile>
#include <QMdiArea>
#include <QMenu>
#include <QTemporaryDir>
#include <QPushButton>
#include <QToolBar>
#include <sqlite3.h>
#include <functional>

namespace {

// Starts the program against a prepared folder and checks what comes of it: whether the start goes
// on, which messages appear, which files remain and what lands in gState(). A test spoils the
// folder, the StartEnvironment or the database access, queues its answers in PromptSeam, calls the
// start and then compares the recorded prompts. Answers have to be queued before the call, because
// the boxes come up inside it. Faults that end the start with a single box are mostly parameters
// of FailedCheckTest; tests that start the program in a loop call endRun() between rounds.
const QString reinstall = QStringLiteral("\r再インストールしてください。");
// A file of the program folder is named by its full path; "<folder>" stands for the folder in
// texts made before the test's folder is.
const QString folderToken = QStringLiteral("<folder>");
// Joins the common opening, the file's path behind the token, the fault and the advice to
// reinstall. A test must put the real folder in with replace() before it compares, or the texts
// can't match.
QString fileText(const QString &file, const QString &what)
{
    return QStringLiteral("このアプリケーションで使用しているファイル(") + folderToken + QLatin1Char('/') + file
           + QStringLiteral(")") + what + reinstall;
}

using StartUpTest = StartUpFixture;

TEST_F(StartUpTest, ShippedDatabasesPassEveryCheckAndShowTheMainWindow)
{
    // Planted so that its removal can be checked at the end: a start that passes deletes this
    // file, while the refused starts below are checked to leave it in place.
    writeProgramFile(QStringLiteral("QVR-NET.dat"), "left by an earlier session");
    ASSERT_TRUE(gfnfStartProgram(environment()));

    frmMain *main = frmMain::loaded();
    ASSERT_NE(main, nullptr);
    EXPECT_TRUE(main->isVisible());
    EXPECT_TRUE(main->isMaximized());
    EXPECT_EQ(mainWindow(), main);
    EXPECT_EQ(main->centralWidget(), main->findChild<QMdiArea *>(QStringLiteral("mdiArea")));
    EXPECT_EQ(main->miWindowState, Qt::WindowMaximized);
    EXPECT_FALSE(main->windowFlags() & Qt::WindowCloseButtonHint);
    // The start-up placeholders: disabled, and hidden once the main menu brings its own.
    for (QMenu *menu : {main->mnuFile, main->mnSetting, main->mnuHelp}) {
        EXPECT_FALSE(menu->menuAction()->isEnabled());
        EXPECT_FALSE(menu->menuAction()->isVisible());
    }
    EXPECT_FALSE(main->findChild<QToolBar *>(QStringLiteral("picToolbar"))->isVisible());
    for (const char *button : {"cmdActMode", "cmdCancel", "cmdStart", "cmdTimeAdjust"})
        EXPECT_NE(main->findChild<QPushButton *>(QLatin1String(button)), nullptr) << button;

    EXPECT_TRUE(PromptSeam::shown().empty());
    EXPECT_EQ(gState().gsAppPath, programFolder.path());
    EXPECT_TRUE(gState().gfSchoolMode);
    EXPECT_EQ(gState().giUserId, 0);
    EXPECT_FALSE(QFile::exists(programFile(QStringLiteral("QVR-NET.dat"))));
    // The sound options were read on the way: the shipped 60 minutes and no folder of its own.
    EXPECT_EQ(gState().glMaxRecordTime, 3600000);
    EXPECT_EQ(gState().gsSoundFolder, programFolder.path());
}

// A run killed in the commit of a transaction over "Master.dat" and an attached file.
TEST_F(StartUpTest, ATransactionAKillInterruptedInItsCommitIsUndoneBeforeTheChecks)
{
    const QString master = programFile(QStringLiteral("Master.dat"));
    const QString other = programFile(QStringLiteral("Temp.dat"));
    ASSERT_TRUE(QFile::copy(master, other));
    // Kept, the half-written version would fail the start.
    ASSERT_TRUE(leaveHotMasterJournal(
        master, other,
        QStringLiteral("UPDATE main.tblOption SET fldOptionValue = '999' WHERE fldOptionItem = 'バージョン';"
                       "UPDATE other.tblOption SET fldOptionValue = '999' WHERE fldOptionItem = 'バージョン';")));

    // The journal must be rolled back before the version is read. With 999 still in the file the
    // start would stop at the version check, as the case OtherVersion does with 104.
    ASSERT_TRUE(gfnfStartProgram(environment()));
    EXPECT_EQ(option(QStringLiteral("バージョン")), QStringLiteral("103"));
    // SQLite puts -mj and more characters behind the main file's name for the journal that ties
    // several files together. Hidden files are listed too, so that no leftover is missed.
    EXPECT_TRUE(QDir(programFolder.path()).entryList({QStringLiteral("*-mj*")}, QDir::Files | QDir::Hidden).isEmpty());
    EXPECT_FALSE(QFile::exists(master + QStringLiteral("-journal")));
}

TEST_F(StartUpTest, ASecondInstanceIsRefusedBeforeAnyCheck)
{
    QLockFile running(programFile(QStringLiteral("QVR-PC.lock")));
    ASSERT_TRUE(running.tryLock(0));
    QFile::remove(programFile(QStringLiteral("Master.dat"))); // would fail a check, were one made
    writeProgramFile(QStringLiteral("QVR-NET.dat"), "the running instance's");
    PromptSeam::queueAnswer(mbrOk);

    EXPECT_FALSE(gfnfStartProgram(environment()));
    // A single box with number 101 shows that the lock is looked at first; the missing master
    // database would have brought up its own text.
    ASSERT_EQ(PromptSeam::shown().size(), 1u);
    EXPECT_EQ(PromptSeam::shown()[0].number, 101);
    EXPECT_TRUE(QFile::exists(programFile(QStringLiteral("QVR-NET.dat"))));
}

// One way to fail a check. prepare gets the fixture to change files and the environment to change
// what the machine reports, and a case uses the one it needs. text may still hold the folder
// token. number stays 0 where the box carries no message number; the locale case sets it to 161.
struct FailedCheck {
    const char *name;
    std::function<void(StartUpFixture &, StartEnvironment &)> prepare;
    QString text;
    int number = 0;
};

// Test listings and failure messages name a case instead of dumping its bytes.
void PrintTo(const FailedCheck &check, std::ostream *out) { *out << check.name; }

class FailedCheckTest : public StartUpFixture, public ::testing::WithParamInterface<FailedCheck> {};

// The case changes the folder or this test's own copy of the environment, then the start runs
// once. One answer is queued because a failed check must end the start: a second box would mean
// that later checks still ran.
TEST_P(FailedCheckTest, StopsTheStartWithItsText)
{
    StartEnvironment env = environment();
    GetParam().prepare(*this, env);
    writeProgramFile(QStringLiteral("QVR-NET.dat"), "kept: the start stops before");
    PromptSeam::queueAnswer(mbrOk);

    EXPECT_FALSE(gfnfStartProgram(env));
    ASSERT_EQ(PromptSeam::shown().size(), 1u) << shownTexts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(PromptSeam::shown()[0].text, QString(GetParam().text).replace(folderToken, programFolder.path()));
    EXPECT_EQ(PromptSeam::shown()[0].number, GetParam().number);
    EXPECT_EQ(PromptSeam::shown()[0].kind, QStringLiteral("msgbox")); // the program's own box
    EXPECT_TRUE(QFile::exists(programFile(QStringLiteral("QVR-NET.dat"))));
}

// Objects at file level are built in the order they are written. The two damage texts below read
// these names and the token above, so they must stay below them or they would be built from
// strings that do not exist yet.
const QString master = QStringLiteral("Master.dat");
const QString comment = QStringLiteral("Comment.dat");
const QString damagedComment = fileText(comment, QStringLiteral("が壊れている可能性があります。"));
const QString damagedMaster = fileText(master, QStringLiteral("が壊れている可能性があります。"));

// One deviation to a case, so that a text can be tied to its check. The function at the end makes
// the test's name from name, so names must be unique and hold just letters, digits and
// underscores, as gtest demands.
INSTANTIATE_TEST_SUITE_P(
    EveryCheck, FailedCheckTest,
    ::testing::Values(
        FailedCheck{"MasterMissing",
                    [](StartUpFixture &t, StartEnvironment &) {
                        QFile::remove(t.programFile(master));
                    },
                    fileText(master, QStringLiteral("が見つかりません。"))},
        FailedCheck{"CommentMissing",
                    [](StartUpFixture &t, StartEnvironment &) {
                        QFile::remove(t.programFile(comment));
                    },
                    fileText(comment, QStringLiteral("が見つかりません。"))},
        FailedCheck{"ExactlyFiveMegabytesFree",
                    [](StartUpFixture &, StartEnvironment &env) {
                        // The limit itself: exactly 5 × 1048576 = 5242880 bytes is still too
                        // little, so the check asks for more than that.
                        env.freeSpace = [](const QString &) { return 5.0 * 1048576; };
                    },
                    QStringLiteral("このアプリケーションがあるドライブ(/srv)の空容量が少ない為、"
                                   "このアプリケーションで使用する容量が確保できません。\rドライブの空容量を増やしてください。")},
        FailedCheck{"MasterIsNoDatabase",
                    [](StartUpFixture &t, StartEnvironment &) {
                        // The file exists and has content, but lacks SQLite's header. An empty
                        // file would not do, since SQLite takes zero bytes for a new, empty
                        // database.
                        t.writeProgramFile(master, QByteArray(4096, 'x'));
                    },
                    damagedMaster},
        FailedCheck{"SoftNameInFullWidth",
                    [](StartUpFixture &t, StartEnvironment &) {
                        t.alter(
                            master, QStringLiteral("UPDATE tblOption SET fldOptionValue = ? WHERE fldOptionItem = 'ソフト名'"),
                            {QStringLiteral("QVR-X740データ入力ソフト")});
                    },
                    fileText(master, QStringLiteral("の内容が違います。"))},
        FailedCheck{"SoftNameMissing",
                    [](StartUpFixture &t, StartEnvironment &) {
                        t.alter(
                            master, QStringLiteral("DELETE FROM tblOption WHERE fldOptionItem = 'ソフト名'"));
                    },
                    fileText(master, QStringLiteral("の内容が違います。"))},
        FailedCheck{"OtherVersion",
                    [](StartUpFixture &t, StartEnvironment &) {
                        // The shipped value is 103, so a higher version is refused as well: the
                        // check wants the same version, not a minimum.
                        t.alter(
                            master, QStringLiteral("UPDATE tblOption SET fldOptionValue = '104' WHERE fldOptionItem = 'バージョン'"));
                    },
                    fileText(master, QStringLiteral("のバージョンが違います。"))},
        FailedCheck{"TemplateTableMissing",
                    [](StartUpFixture &t, StartEnvironment &) {
                        // Name and version are intact here, so the missing table is what fails,
                        // and it is told as damage rather than as wrong contents.
                        t.alter(master, QStringLiteral("DROP TABLE tblUseMessage"));
                    },
                    damagedMaster},
        FailedCheck{"CommentTableMissing",
                    [](StartUpFixture &t, StartEnvironment &) {
                        t.alter(comment, QStringLiteral("DROP TABLE tblGeneralYear"));
                    },
                    damagedComment},
        FailedCheck{"CommentRowsZeroed",
                    [](StartUpFixture &t, StartEnvironment &) {
                        zeroTablePages(t.programFile(comment), commentTableNames());
                    },
                    damagedComment},
        // An account with no locale set: its date format has no separator, which is not told
        // beside what the account needs.
        FailedCheck{"NoLocale",
                    [](StartUpFixture &, StartEnvironment &env) { env.setLocale(QLocale::c()); },
                    QStringLiteral("地域設定が日本語以外に設定されています。\rこの設定では、アプリケーションが正しく動作しません。\r"
                                   "環境変数 LANG を ja_JP.UTF-8 に設定してから起動してください。\r"
                                   "LC_ALL、LC_MESSAGES、LANGUAGE が他の言語を指定している場合は、それらも外してください。\r"
                                   "ロケール ja_JP.UTF-8 が無いときは、管理者が生成してください（/etc/locale.gen、locale-gen）。"),
                    161}),
    [](const ::testing::TestParamInfo<FailedCheck> &info) { return std::string(info.param.name); });

// Held by another program, the file is sound: the start tells who keeps it, not that it may be
// damaged, and reports no error of its own.
TEST_F(StartUpTest, AMasterHeldByAnotherProgramIsToldByItsCauseAndTheStartEnds)
{
    // A second connection in this process plays the other program. BEGIN EXCLUSIVE takes its lock
    // at once, without a write, and with a rollback journal it keeps other connections from
    // reading as well.
    Database holder(programFile(master));
    holder.execute(QStringLiteral("BEGIN EXCLUSIVE"));
    PromptSeam::queueAnswer(mbrOk);

    EXPECT_FALSE(gfnfStartProgram(environment()));
    EXPECT_EQ(shownTexts(), QStringList{QStringLiteral("他のアプリケーションが使用中です: ") + programFile(master)});
    holder.rollback();
}

TEST_F(StartUpTest, AMasterOnAFailingDiskIsToldByItsCauseAndTheStartEnds)
{
    // The hook decides on a database access: 0 lets it through, another value is the SQLite error
    // it fails with. Here opening a path that ends in Master.dat gives SQLITE_IOERR; the rest goes
    // on as usual.
    setDatabaseFault([](const QString &path, const QString &, DbAccess access) {
        return access == DbAccess::Open && path.endsWith(QLatin1String("Master.dat")) ? SQLITE_IOERR : 0;
    });
    PromptSeam::queueAnswer(mbrOk);
    const bool started = gfnfStartProgram(environment());
    // Cleared before the checks, because a failing ASSERT_EQ leaves the test at once and the fault
    // would still be set.
    setDatabaseFault({});

    EXPECT_FALSE(started);
    ASSERT_EQ(shownTexts().size(), 1) << shownTexts().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(shownTexts()[0].contains(QStringLiteral("入力/出力エラーです")));
    EXPECT_TRUE(shownTexts()[0].contains(programFile(master)));
}

// After the checks, the start's reads of the master database and the working project that a lock
// or a failing disk keeps back: told once by the cause and the file, and no report of the
// program's own (a fatal one would end the process: the watcher stops it there).
TEST_F(StartUpTest, StorageFaultsAfterTheChecksAreToldOnceAndReportNothing)
{
    const struct {
        const char *file;
        QString sql;   // a read holding this text; empty: every access of the file
        int code;
        QString cause;
        bool starts;
    } cases[] = {
        // The last file's read: no master database to work with, the start ends.
        {"Master.dat", QStringLiteral("SELECT fldOptionValue FROM tblOption"), SQLITE_IOERR, QStringLiteral("入力/出力エラーです"), false},
        // A working project another program holds for good: each of the start's reads meets it.
        {"QVR-PC.dat", QString(), SQLITE_BUSY, QStringLiteral("他のアプリケーションが使用中です"), true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.file);
        const QString path = programFile(QLatin1String(c.file));
        // One flag behind a shared pointer: the hook's function may be copied and its captures are
        // const inside the call, yet it has to remember that the fault was given.
        auto met = std::make_shared<bool>(false);
        setDatabaseFault([&c, path, met](const QString &file, const QString &sql, DbAccess access) {
            if (file != path)
                return 0;
            if (c.sql.isEmpty())
                return c.code;
            // exchange() stands last so that it runs only for a read that matches. The first match
            // finds false, sets true and gets the code; a second finds true and passes. Other
            // accesses leave the flag alone.
            return access == DbAccess::Read && sql.contains(c.sql) && !std::exchange(*met, true) ? c.code : 0;
        });
        const CaughtReports caught;
        PromptSeam::queueAnswer(mbrOk);
        bool started = false;
        EXPECT_NO_THROW(started = gfnfStartProgram(environment()));
        setDatabaseFault({});
        EXPECT_EQ(started, c.starts);
        EXPECT_EQ(caught.reports(), QStringList{});
        EXPECT_EQ(shownTexts(), QStringList{c.cause + QStringLiteral(": ") + path});
        // The next row starts the program again within this test. Without the end of the run and
        // the cleared prompts, its list would open with the first row's text.
        endRun();
        PromptSeam::clear();
    }
}

TEST_F(StartUpTest, InDebugModeAFailedCheckAlsoReportsItsDetail)
{
    // An empty log file in the program folder is what turns debug mode on. A wrong name without it
    // brings up one box, as in the cases above.
    writeProgramFile(QStringLiteral("QVR-PC.log"), "");
    alter(master, QStringLiteral("UPDATE tblOption SET fldOptionValue = 'QVR' WHERE fldOptionItem = 'ソフト名'"));
    // Two boxes need two answers: the detail with the value found, QVR, comes first, then the text
    // shown without debug mode.
    PromptSeam::queueAnswer(mbrOk);
    PromptSeam::queueAnswer(mbrOk);

    EXPECT_FALSE(gfnfStartProgram(environment()));
    EXPECT_EQ(shownTexts(), (QStringList{QStringLiteral("エラー！\r\rMaster.datのソフト名エラー QVR"),
                                         fileText(master, QStringLiteral("の内容が違います。"))
                                             .replace(folderToken, programFolder.path())}));
    EXPECT_TRUE(readWholeFile(programFile(QStringLiteral("QVR-PC.log"))).contains("Master.datのソフト名エラー QVR"));
}

TEST_F(StartUpTest, AProgramFolderAtTheRootFailsEvenWithEveryFilePresent)
{
    // The fixture's folder is not the root, so the path is put into the state by hand and the
    // check is called directly instead of through the whole start.
    gState().gsAppPath = QStringLiteral("/");
    PromptSeam::queueAnswer(mbrOk);
    EXPECT_FALSE(sbCheckEnvironment(environment()));
    EXPECT_EQ(shownTexts(), QStringList{QStringLiteral("このアプリケーションは、ドライブのルートディレクトリでは使用できません。") + reinstall});
}

TEST_F(StartUpTest, UnusualSeparatorsWarnAndTheStartGoesOn)
{
    // Date separator, time separator and the warnings they bring, in order. A hyphen or an
    // underscore passes in either place; a point gives 103 for the date and 104 for the time, and
    // both together give 103 first.
    const struct {
        char date, time;
        std::vector<int> messages;
    } cases[] = {{'-', '_', {}}, {'_', '-', {}}, {'.', ':', {103}}, {'/', '.', {104}}, {'.', '.', {103, 104}}};
    for (const auto &c : cases) {
        PromptSeam::clear();
        StartEnvironment env = environment();
        env.dateSeparator = QLatin1Char(c.date);
        env.timeSeparator = QLatin1Char(c.time);
        for (size_t i = 0; i < c.messages.size(); ++i)
            PromptSeam::queueAnswer(mbrOk);
        EXPECT_TRUE(gfnfStartProgram(env)) << c.date << c.time;
        std::vector<int> shown;
        for (const PromptSeam::Prompt &prompt : PromptSeam::shown())
            shown.push_back(prompt.number);
        EXPECT_EQ(shown, c.messages) << c.date << c.time;
        endRun();
    }
}

TEST_F(StartUpTest, TheProgramDriveIsTheDriveTableDriveHoldingTheFolder)
{
    // The drive table is static, so the fake drives would reach later tests. The destructor puts
    // the system's drives back however this test ends.
    struct SystemDrivesAfter {
        ~SystemDrivesAfter() { DriveTable::useSystemDrives(); }
    } restore;
    const QString folder = programFolder.path();
    DriveTable::useFakeDrives({FakeDrive(folder, DriveKind::Fixed)});
    const StartEnvironment system = systemStartEnvironment({QStringLiteral("QVR-PC")}, folder);
    EXPECT_EQ(system.driveName(folder + QStringLiteral("/Master.dat")), folder);
    EXPECT_GT(system.freeSpace(folder), 0);

    // A folder on no drive the table knows cannot show its space: the check fails with its text.
    QTemporaryDir elsewhere;
    DriveTable::useFakeDrives({FakeDrive(elsewhere.path(), DriveKind::Fixed)});
    StartEnvironment env = environment();
    // Just the space comes from the system's environment; the drive name is still the fixture's,
    // which is why the text below says /srv.
    env.freeSpace = system.freeSpace;
    PromptSeam::queueAnswer(mbrOk);
    EXPECT_FALSE(gfnfStartProgram(env));
    EXPECT_EQ(shownTexts(), QStringList{QStringLiteral("このアプリケーションがあるドライブ(/srv)の空容量が少ない為、"
                                                       "このアプリケーションで使用する容量が確保できません。\rドライブの空容量を増やしてください。")});
}

TEST(StartEnvironmentTest, SeparatorsAndLanguageComeFromTheLocale)
{
    EXPECT_EQ(formatSeparator(QStringLiteral("yyyy/MM/dd")), QLatin1Char('/'));
    EXPECT_EQ(formatSeparator(QStringLiteral("dd.MM.yy")), QLatin1Char('.'));
    // Letters of a field, spaces and quoted text do not count as separators: d, the space, 'de'
    // and MMMM are passed over, and the comma is the first character that is left.
    EXPECT_EQ(formatSeparator(QStringLiteral("d 'de' MMMM, yyyy")), QLatin1Char(','));
    EXPECT_EQ(formatSeparator(QStringLiteral("H:mm")), QLatin1Char(':'));
    EXPECT_TRUE(isJapaneseLocale(QLocale(QStringLiteral("ja_JP"))));
    EXPECT_FALSE(isJapaneseLocale(QLocale(QStringLiteral("en_US"))));
    EXPECT_FALSE(isJapaneseLocale(QLocale::c()));
}

// Every test sees the locale the program runs in, whatever locale the caller's shell has.
TEST(StartEnvironmentTest, TheTestsRunInTheProgramsLocale)
{
    EXPECT_EQ(QLocale::system().name(), QStringLiteral("ja_JP"));
    const StartEnvironment system = systemStartEnvironment({QStringLiteral("QVR-PC")}, QDir::tempPath());
    EXPECT_TRUE(system.japaneseLocale);
    EXPECT_EQ(system.dateSeparator, QLatin1Char('/'));
}

} // namespace
