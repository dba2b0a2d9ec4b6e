/*
 * These tests run the adapter tool's start, frmMain::Main, against the fixture's program folder
 * and start environment. Each one prepares the data file, the environment or a queued message
 * answer, calls Main, and then looks at the window, the messages shown and the calls recorded by
 * the fixture's links. No real session runs: a start with monitoring on only records that a
 * session was asked for, and the test feeds the unit's frames into the window itself. Whatever a
 * test arranges must stand before Main is called, because the checks, the work database and the
 * first session all happen inside that call.
 */
#include "core/HandledError.h"
#include "core/mdlErrorReport.h"
#include "core/mdlFile.h"
#include "platform/DatabaseFault.h"
#include "platform/MsgBoxCodes.h"
#include "platform/PromptSeam.h"
#include "tests/qztool/shell/QzStartFixture.h"
#include "tests/support/WindowSystemClose.h"

#include <QAction>
#include <QPushButton>
#include <QSystemTrayIcon>
#include <QDateTime>
#include <QFile>
#include <QGroupBox>
#include <QLocale>
#include <QLockFile>
#include <cerrno>
#include <sqlite3.h>

namespace {

// The using lines make protected fixture members public, because the arrange functions of the
// failed-check table are lambdas outside the class and reach them through a QzStartTest reference.
class QzStartTest : public QzStartFixture {
public:
    // What a failed-check case arranges.
    using QzStartFixture::environment;
    using QzStartFixture::freeBytes;
    using QzStartFixture::programFile;
    using QzStartFixture::setOption;
    using QzStartFixture::writeProgramFile;
};

TEST_F(QzStartTest, FirstStartRebuildsTheWorkDatabaseAndOpensTheOptionDialog)
{
    // The text is no database, so finding a table in the file after the start proves that the file
    // was replaced and not merely opened.
    writeProgramFile(QStringLiteral("QZTemp.dat"), "stale");
    ASSERT_TRUE(frmMain::Main(environment));
    frmMain *window = frmMain::loaded();
    ASSERT_NE(window, nullptr);
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(optionDialogShown, 1);
    EXPECT_FALSE(window->popupEnabled()); // the option dialog unlocks it when it closes
    EXPECT_TRUE(sessions.empty());
    EXPECT_EQ(window->iconIndex(), ticStandby);
    EXPECT_TRUE(window->trayIcon->isVisible());
    EXPECT_EQ(window->trayIcon->toolTip(), QStringLiteral("QVR-QZ290設定ソフト"));
    Database work(programFile(QStringLiteral("QZTemp.dat")));
    EXPECT_TRUE(work.tableExists(QStringLiteral("tblSettingQZ")));
    const QString log = QString::fromUtf8(readWholeFile(programFile(QStringLiteral("Log/APP_LOG.txt"))));
    EXPECT_TRUE(log.contains(QStringLiteral("\t 情報 \t〓〓〓〓〓　アプリケーション起動　〓〓〓〓〓\r\n")));
}

TEST_F(QzStartTest, AnyFirstStartValueWithoutANumberCountsAsFirstStart)
{
    // What counts is the number at the front of the value: none ("" and "abc") or zero means a
    // first start, while "1" and "2x", which begins with 2, do not.
    const std::pair<const char *, bool> cases[] = {{"", true}, {"abc", true}, {"0", true}, {"1", false}, {"2x", false}};
    for (const auto &[value, first] : cases) {
        SCOPED_TRACE(value);
        optionDialogShown = 0;
        setOption(QStringLiteral("初回起動"), QString::fromUtf8(value));
        ASSERT_TRUE(frmMain::Main(environment));
        EXPECT_EQ(optionDialogShown, first ? 1 : 0);
        // The window goes before the next value is set, so that each value gets a whole start of
        // its own.
        frmMain::unload();
    }
}

TEST_F(QzStartTest, NullFirstStartValueCountsAsFirstStart)
{
    {
        // The inner block ends this Database object before the start opens the same file.
        Database db(programFile(QStringLiteral("Mastqz.dat")));
        db.execute(QStringLiteral("UPDATE tblOption SET fldOptionValue = NULL WHERE fldOptionItem = '初回起動'"));
    }
    ASSERT_TRUE(frmMain::Main(environment));
    EXPECT_EQ(optionDialogShown, 1);
}

TEST_F(QzStartTest, WithMonitoringOffTheMenuIsUnlockedAtOnce)
{
    // With monitoring off there is no registration to wait for, so nothing holds the menu locked
    // after Main returns.
    normalStart(false);
    ASSERT_TRUE(frmMain::Main(environment));
    frmMain *window = frmMain::loaded();
    EXPECT_TRUE(window->popupEnabled());
    EXPECT_TRUE(window->cmdEnd->isEnabled());
    EXPECT_FALSE(window->mnuMonitor->isEnabled());
    EXPECT_FALSE(window->cmdMonitor->isEnabled());
    EXPECT_TRUE(sessions.empty());
}

TEST_F(QzStartTest, WithMonitoringOnTheRegistrationRunsAndItsEndUnlocksTheMenu)
{
    normalStart(true);
    ASSERT_TRUE(frmMain::Main(environment));
    frmMain *window = frmMain::loaded();
    ASSERT_EQ(sessions.size(), 1u);
    EXPECT_EQ(sessions[0], std::make_pair(int(cmMonitor), int(nmInitialize)));
    EXPECT_FALSE(window->popupEnabled());

    // This frame differs from the disconnect answer only in its last byte, 0x82 in place of 0xFE,
    // so the menu staying locked shows that this byte decides.
    QByteArray other = disconnectAnswer();
    other[20] = char(0x82); // frames other than the disconnect answer are the hub's
    window->tcpSock_ReceiveComplete(other.size(), other);
    EXPECT_FALSE(window->popupEnabled());

    // The disconnect answer is what ends the registration: in one step the hub is unloaded, the
    // monitor is loaded and the menu is unlocked.
    window->tcpSock_ReceiveComplete(21, disconnectAnswer());
    EXPECT_EQ(hubUnloaded, 1);
    EXPECT_TRUE(monitorLoaded); // loaded hidden: it listens for the status datagrams
    EXPECT_TRUE(window->popupEnabled());
    EXPECT_TRUE(window->mnuMonitor->isEnabled());
}

TEST_F(QzStartTest, LinkErrorKeepsTheHubAndTheMonitorAlone)
{
    normalStart(true);
    ASSERT_TRUE(frmMain::Main(environment));
    frmMain *window = frmMain::loaded();
    // The error comes before the same answer that ends a good registration, and must keep that
    // answer from unloading the hub and loading the monitor.
    window->tcpSock_Error(10061, QStringLiteral("refused"), 0);
    window->tcpSock_ReceiveComplete(21, disconnectAnswer());
    EXPECT_EQ(hubUnloaded, 0);
    EXPECT_FALSE(monitorLoaded);
}

TEST_F(QzStartTest, SecondInstanceIsRefused)
{
    // Another account's copy, started from the same folder long before, holds the lock.
    QLockFile first(programFile(QStringLiteral("QVR-PCQZ.lock")));
    ASSERT_TRUE(first.tryLock(0));
    // QLockFile by default takes a lock file older than 30 seconds as stale. An hour is far beyond
    // that, so the refusal shows that age alone does not give the lock away.
    const QDateTime longAgo = QDateTime::currentDateTime().addSecs(-3600);
    QFile lockFile(programFile(QStringLiteral("QVR-PCQZ.lock")));
    // ReadWrite leaves the lock's contents in place, where opening for writing alone would empty
    // the file.
    ASSERT_TRUE(lockFile.open(QIODevice::ReadWrite) && lockFile.setFileTime(longAgo, QFileDevice::FileModificationTime));
    lockFile.close();
    PromptSeam::queueAnswer(mbrOk);
    EXPECT_FALSE(frmMain::Main(environment));
    EXPECT_EQ(frmMain::loaded(), nullptr);
    ASSERT_EQ(PromptSeam::shown().size(), 1u);
    EXPECT_EQ(PromptSeam::shown()[0].number, 101);
    // The refusal must come before the work database is built, since that file would be the
    // running copy's.
    EXPECT_FALSE(QFile::exists(programFile(QStringLiteral("QZTemp.dat"))));
}

TEST_F(QzStartTest, DebugSwitchInAnyCaseAskedAndShownOnlyWithTheMarkerFile)
{
    // The switch stands after another argument and in mixed case, so the start has to search the
    // whole command line without regard to case.
    environment.commandLine = QStringLiteral("-x /DeBuGging");
    PromptSeam::queueAnswer(mbrNo);
    ASSERT_TRUE(frmMain::Main(environment));
    frmMain *window = frmMain::loaded();
    EXPECT_EQ(PromptSeam::shown().back().number, 102);
    EXPECT_TRUE(gQz().gfDebugMode);
    EXPECT_FALSE(window->isVisible()); // no "frmMain.frm"
    EXPECT_TRUE(window->fraDebug->isVisibleTo(window));
    EXPECT_TRUE(QFile::exists(programFile(QStringLiteral("QVR-PCQZ.log"))));
    frmMain::unload();

    // The file is empty: its presence alone makes the window show.
    writeProgramFile(QStringLiteral("frmMain.frm"), "");
    PromptSeam::queueAnswer(mbrNo);
    ASSERT_TRUE(frmMain::Main(environment));
    EXPECT_TRUE(frmMain::loaded()->isVisible());
    frmMain::unload();

    // The flag is global state that outlives the window, so it is put back by hand before the next
    // start.
    gQz().gfDebugMode = false;
    PromptSeam::queueAnswer(mbrYes); // leaves debug mode again, and the frame is cut off
    ASSERT_TRUE(frmMain::Main(environment));
    window = frmMain::loaded();
    EXPECT_FALSE(gQz().gfDebugMode);
    EXPECT_FALSE(window->isVisible());
    EXPECT_FALSE(window->fraDebug->isVisibleTo(window));
    // The window ends above the lower edge of the debug frame, which is how the frame is cut off.
    EXPECT_LT(window->height(), window->fraDebug->y() + window->fraDebug->height());
}

TEST_F(QzStartTest, WithoutANotificationAreaTheWindowIsShownInstead)
{
    // With no icon to click, the window's own buttons are the way to work the tool, so the start
    // has to show it.
    environment.trayAvailable = false;
    normalStart(false);
    ASSERT_TRUE(frmMain::Main(environment));
    frmMain *window = frmMain::loaded();
    EXPECT_TRUE(window->isVisible());
    EXPECT_FALSE(window->trayIcon->isVisible());
    EXPECT_TRUE(window->cmdEnd->isEnabled());
    // The window has no Close: the program ends only through its End button.
    EXPECT_FALSE(windowSystemClose(*window));
    EXPECT_TRUE(window->isVisible());
}

// One way to make the start fail. The arrange function runs after the fixture's SetUp and spoils a
// single thing in a setup that would otherwise start. The text is compared in part because the
// messages about the data file carry its folder, which the table cannot know.
struct FailedCheck {
    // It becomes part of the test's name, where GoogleTest takes only letters, digits and
    // underscores.
    const char *name;
    std::function<void(QzStartTest &)> arrange;
    const char *textPart;
};

class QzFailedCheckTest : public QzStartTest, public testing::WithParamInterface<FailedCheck> {};

// One answer is queued and one message expected, so a start that went on to a further check after
// the first failure would be noticed.
TEST_P(QzFailedCheckTest, EndsTheStartWithItsText)
{
    GetParam().arrange(*this);
    PromptSeam::queueAnswer(mbrOk);
    EXPECT_FALSE(frmMain::Main(environment));
    EXPECT_EQ(frmMain::loaded(), nullptr);
    ASSERT_EQ(PromptSeam::shown().size(), 1u);
    EXPECT_TRUE(PromptSeam::shown()[0].text.contains(QString::fromUtf8(GetParam().textPart)))
        << PromptSeam::shown()[0].text.toStdString();
}

// The space limit is itself refused: 5.0 * 1048576 is 5242880 bytes, and only a larger number
// passes.
INSTANTIATE_TEST_SUITE_P(
    Each, QzFailedCheckTest,
    testing::Values(
        FailedCheck{"DriveRoot", [](QzStartTest &t) { t.environment.programFolder = QStringLiteral("/"); },
                    "ドライブのルートディレクトリでは使用できません。"},
        FailedCheck{"Missing", [](QzStartTest &t) { QFile::remove(t.programFile(QStringLiteral("Mastqz.dat"))); },
                    "/Mastqz.dat)が見つかりません。"},
        FailedCheck{"ExactlyFiveMegabytes", [](QzStartTest &t) { t.freeBytes = 5.0 * 1048576; }, "の空容量が少ない為、"},
        FailedCheck{"Damaged", [](QzStartTest &t) { t.writeProgramFile(QStringLiteral("Mastqz.dat"), "not a database"); },
                    "/Mastqz.dat)が壊れている可能性があります。"},
        FailedCheck{"OtherProgram", [](QzStartTest &t) { t.setOption(QStringLiteral("ソフト名"), QStringLiteral("QVR-X740")); },
                    "/Mastqz.dat)の内容が違います。"},
        FailedCheck{"OtherVersion", [](QzStartTest &t) { t.setOption(QStringLiteral("バージョン"), QStringLiteral("101")); },
                    "/Mastqz.dat)のバージョンが違います。"},
        // An account with no locale set is told what it needs, and nothing of the separators.
        FailedCheck{"NoLocale", [](QzStartTest &t) { t.environment.setLocale(QLocale::c()); },
                    "地域設定が日本語以外に設定されています。\rこの設定では、アプリケーションが正しく動作しません。\r"
                    "環境変数 LANG を ja_JP.UTF-8 に設定してから起動してください。\r"}),
    [](const testing::TestParamInfo<FailedCheck> &info) { return std::string(info.param.name); });

TEST_F(QzStartTest, JustOverFiveMegabytesAndUnusualSeparatorsOnlyWarn)
{
    // That is 5242881 bytes, one more than the amount that ends the start, so the only message
    // left is the one about the separators.
    freeBytes = 5.0 * 1048576 + 1;
    environment.dateSeparator = QLatin1Char('.');
    environment.timeSeparator = QLatin1Char('_'); // usual enough
    PromptSeam::queueAnswer(mbrOk);
    ASSERT_TRUE(frmMain::Main(environment));
    ASSERT_EQ(PromptSeam::shown().size(), 1u);
    EXPECT_EQ(PromptSeam::shown()[0].number, 103);
}

// The work database is built at each start: one its storage refuses ends the start, told by the
// cause and the file, with nothing half built left behind.
TEST_F(QzStartTest, AWorkDatabaseItsStorageRefusesEndsTheStartToldByItsCause)
{
    // The work database is built under this name, so the fault has to be aimed here and not at
    // QZTemp.dat.
    const QString scratch = programFile(QStringLiteral("QZTemp.dat.part"));
    // Each row pairs the SQLite result with the cause the message must give; the I/O error is told
    // in the words used for the system's EIO.
    const struct {
        int code;
        QString cause;
    } cases[] = {{SQLITE_NOTADB, gfnsDamagedDatabaseCause()},
                 {SQLITE_BUSY, gfnsHeldFileCause()},
                 {SQLITE_IOERR, gfnFileSystemError(EIO).description}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.code);
        // The list of shown messages grows over the cases, so each case counts from where the one
        // before it ended.
        const size_t from = PromptSeam::shown().size();
        PromptSeam::queueAnswer(mbrOk);
        // Only opening the scratch file fails. Returning 0 for other paths and accesses lets the
        // start read Mastqz.dat and get as far as building the work database.
        setDatabaseFault([&](const QString &path, const QString &, DbAccess access) {
            return path == scratch && access == DbAccess::Open ? c.code : 0;
        });
        // The result is kept and the fault lifted before anything is checked, so that a failed
        // expectation cannot leave the fault in force.
        const bool started = frmMain::Main(environment);
        setDatabaseFault({});
        EXPECT_FALSE(started);
        ASSERT_EQ(PromptSeam::shown().size(), from + 1);
        EXPECT_EQ(PromptSeam::shown().back().text, c.cause + QStringLiteral(": ") + scratch);
        EXPECT_FALSE(QFile::exists(scratch));
        frmMain::unload();
    }
}

TEST_F(QzStartTest, MissingSettingsRowEndsTheStart)
{
    // Monitoring is on, so a start that got past the missing row would have asked for a session;
    // the empty list shows that it stopped before that.
    normalStart(true);
    {
        Database db(programFile(QStringLiteral("Mastqz.dat")));
        db.execute(QStringLiteral("DELETE FROM tblLocalSetting WHERE fldSettingNo = 7"));
    }
    EXPECT_FALSE(frmMain::Main(environment));
    EXPECT_TRUE(sessions.empty());
}

} // namespace
