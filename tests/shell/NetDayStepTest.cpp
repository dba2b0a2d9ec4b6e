// Today's schedule on the unit, opened from the main menu against the fake unit over TCP: the
// day read into the session database, edited, previewed and sent back, the check-only use,
// and the unit's refusals and faults.

#include "core/FileHeader.h"
#include "core/HandledError.h"
#include "core/ProgramState.h"
#include "core/ProjectSchema.h"
#include "core/mdlErrorReport.h"
#include "core/mdlFile.h"
#include "core/mdlLocalSetting.h"
#include "link/LanFrame.h"
#include "live/TodayScheduleData.h"
#include "live/frmNetDayStep.h"
#include "platform/DatabaseFault.h"
#include "platform/SpreadGrid.h"
#include "schedule/mdlDayStep.h"
#include "session/frmNetLog.h"
#include "shell/StartRoutine.h"
#include "shell/frmMain.h"
#include "shell/frmMainMenu.h"
#include "tests/shell/LiveUnitFixture.h"
#include "tests/shell/NetDayStepFixture.h"
#include "tests/support/Bytes.h"
#include "tests/support/FakeUnit.h"
#include "tests/support/HeldDatabase.h"
#include "tests/support/StorageFault.h"
#include "tests/support/TestWait.h"

#include <QApplication>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QScopeGuard>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>
#include <algorithm>
#include <memory>
#include <optional>
#include <sqlite3.h>

namespace {

using From = FakeUnitFrame::From;

class NetDayStepTest : public NetDayStepFixture {};

TEST_F(NetDayStepTest, StartUpReadsTodayIntoAWorkingPattern)
{
    openDay();
    QTRY_COMPARE(sent(LanCommand::cmdTodayRecv).size(), 1);
    const QList<quint8> commands = sentCommands();
    const qsizetype request = commands.indexOf(LanCommand::cmdTodayRecvRq);
    ASSERT_GE(request, 2);
    EXPECT_EQ(commands.mid(commands.indexOf(LanCommand::cmdFileInfoRq), 1).value(0), LanCommand::cmdFileInfoRq);
    EXPECT_EQ(commands[request - 1], LanCommand::cmdConnKeep);
    EXPECT_EQ(commands.value(request + 1), LanCommand::cmdTodayRecv);

    const QByteArray dayRequest = sent(LanCommand::cmdTodayRecvRq).front().bytes;
    EXPECT_EQ(dayRequest.size(), 25);
    EXPECT_EQ(dayRequest.mid(21), todayBcd());
    EXPECT_EQ(unit.recorder().framesOf(From::Unit, LanCommand::cmdTodayRecv).front().bytes.size(), 466);
    EXPECT_EQ(sent(LanCommand::cmdTodayRecv).front().bytes.mid(20), bytes({0x42, 0xF0, 0x00}));

    EXPECT_EQ(screen->windowTitle(), QStringLiteral("本日スケジュール"));
    EXPECT_EQ(screen->lblPatternNo2->text(), QStringLiteral("7"));
    EXPECT_EQ(screen->EditPatternNo, 107);
    EXPECT_EQ(rowsOf(107), (QStringList{QStringLiteral("8|30|0|0|朝の会|1|0|1"), QStringLiteral("12|0|0|0|昼食|2|5|2")}));
    EXPECT_EQ(screen->sstBroadcast->GetText(2, 1), QStringLiteral("朝の会"));
    EXPECT_TRUE(boxesShown().empty());

    click(screen->cmdBack);
    QTRY_VERIFY(screen.isNull());
    EXPECT_EQ(rowsAbove100(), 0);
    QTRY_VERIFY(frmMainMenu::loaded()->isVisible());
}

// While the day is on its way the screen stands disabled and empty: the pickers and the name
// list, which open only when an input asks for them, are not left standing in its corner.
TEST_F(NetDayStepTest, TheScreenWaitingForTheDayShowsNoPopup)
{
    prepareUnit();
    startProgram();
    pressMenu(12);
    screen = frmNetDayStep::loaded();
    ASSERT_FALSE(screen.isNull());
    ASSERT_TRUE(screen->isVisible());
    ASSERT_FALSE(screen->isEnabled());
    ASSERT_TRUE(sent(LanCommand::cmdTodayRecvRq).isEmpty());
    for (QWidget *popup : std::initializer_list<QWidget *>{screen->lstComment2, screen->fraInputChime, screen->fraInputMessage})
        EXPECT_FALSE(popup->isVisible()) << popup->objectName().toStdString();
    waitIdle();
}

TEST_F(NetDayStepTest, AChangedDayIsMarkedAndSentBackAsChanged)
{
    prepareUnit();
    // A pause is set for today: the day counts as changed, no comments are looked up.
    unit.state().setShiftPauseTable(QByteArray(100, char(0xFF)) + (todayBcd() + bytes({0x15, 0, 0, 0})));
    startProgram();
    open();
    EXPECT_EQ(screen->lblPatternNo2->text(), QStringLiteral("7*"));
    EXPECT_EQ(rowsOf(107).front(), QStringLiteral("8|30|0|0||1|0|1"));
    EXPECT_TRUE(boxesShown().empty());

    editFirstStepChime(QStringLiteral("2"));
    sendDay(152);
    EXPECT_EQ(sent(LanCommand::cmdTodaySend).front().bytes.at(26), char(4));
    EXPECT_EQ(unit.state().storedDay(), sent(LanCommand::cmdTodaySend).front().bytes.mid(21));
    // The unit dropped today's pause with the new day; the screen shows the day read back.
    EXPECT_EQ(screen->lblPatternNo2->text(), QStringLiteral("7*"));
    EXPECT_EQ(rowsOf(107).front(), QStringLiteral("8|30|0|0||2|0|1"));
}

TEST_F(NetDayStepTest, AStepMissingFromTheStoredPatternIsToldOnce)
{
    prepareUnit(kPattern, false);
    startProgram();
    PromptSeam::queueAnswer(mbrOk);
    open();
    ASSERT_EQ(boxesShown().size(), 1u);
    EXPECT_EQ(boxesShown().front().text, QStringLiteral("定時放送が編集されています。"));
    EXPECT_EQ(boxesShown().front().icon, 16);
    EXPECT_EQ(screen->lblPatternNo2->text(), QStringLiteral("7*"));
}

// The day's time window kept back by a lock, a failing disk or a damaged master database: told
// once by its cause and the file, the screen closes with its session and the menu comes back;
// the program goes on.
TEST_F(NetDayStepTest, ATimeWindowTheStorageKeepsBackIsToldAndTheScreenCloses)
{
    prepareUnit();
    startProgram();
    const QString master = programFile(QStringLiteral("Master.dat"));
    // The lock is met once, at the screen's own read: a lock that lasts is told again by every
    // later reader.
    auto refused = std::make_shared<bool>(false);
    setDatabaseFault([master, refused](const QString &file, const QString &, DbAccess access) {
        return access == DbAccess::Open && file == master && !std::exchange(*refused, true) ? SQLITE_BUSY : 0;
    });
    PromptSeam::queueAnswer(mbrOk);
    pressMenu(12);
    QPointer<frmNetDayStep> opened = frmNetDayStep::loaded();
    QTRY_VERIFY(opened.isNull());
    setDatabaseFault({});
    ASSERT_EQ(boxesShown().size(), 1u);
    EXPECT_EQ(boxesShown().front().text, gfnsHeldFileCause() + QStringLiteral(": ") + master);
    QTRY_VERIFY(frmMainMenu::loaded()->findChild<QPushButton *>(QStringLiteral("cmdMenu_12"))->isEnabled());
    QTRY_COMPARE(sent(LanCommand::cmdDisconnect).size(), 1);
}

// The session's copy of the unit's day that cannot be opened or read while the screen loads (a
// lock, lasting or not, a failing disk, a damaged file), and a lock on the master database that
// lasts: told once by its cause and the file, the screen closes with its session (the disconnect
// sent) and the menu can be pressed again.
TEST_F(NetDayStepTest, ADayTheStorageKeepsBackWhileLoadingIsToldOnceAndTheScreenCloses)
{
    const QString net = QStringLiteral("QVR-NET.dat");
    const struct {
        QString file;
        DbAccess access;
        QString table;   // a read of this table alone; empty: every access of its kind
        bool lasting;
        int code;
        QString cause;
    } cases[] = {
        {net, DbAccess::Open, {}, false, SQLITE_BUSY, gfnsHeldFileCause()},
        // The settings' read meets it first, then the chime list's.
        {net, DbAccess::Read, QStringLiteral("tblSetting"), true, SQLITE_BUSY, gfnsHeldFileCause()},
        {net, DbAccess::Read, QStringLiteral("tblChime"), false, SQLITE_IOERR, gfnFileSystemError(EIO).description},
        {net, DbAccess::Read, QStringLiteral("tblDayPattern"), false, SQLITE_NOTADB, gfnsDamagedDatabaseCause()},
        {QStringLiteral("Master.dat"), DbAccess::Open, {}, true, SQLITE_BUSY, gfnsHeldFileCause()},
    };
    prepareUnit();
    startProgram();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.file.toStdString() + " " + c.table.toStdString() + " " + std::to_string(c.code));
        const QString path = programFile(c.file);
        const auto disconnects = sent(LanCommand::cmdDisconnect).size();
        const auto boxes = boxesShown().size();
        setDatabaseFault(storageFault(path, c.access, c.table, c.lasting, c.code));
        const auto cleared = qScopeGuard([] { setDatabaseFault({}); });
        PromptSeam::queueAnswer(mbrOk);
        pressMenu(12);
        QPointer<frmNetDayStep> opened = frmNetDayStep::loaded();
        QTRY_VERIFY(opened.isNull());
        QTRY_VERIFY(frmMainMenu::loaded()->findChild<QPushButton *>(QStringLiteral("cmdMenu_12"))->isEnabled());
        ASSERT_EQ(boxesShown().size(), boxes + 1);
        EXPECT_EQ(boxesShown().back().text, c.cause + QStringLiteral(": ") + path);
        QTRY_COMPARE(sent(LanCommand::cmdDisconnect).size(), disconnects + 1);
    }
}

// 転送 whose day the session's copy cannot give: told by its cause and the file, nothing is asked
// of the unit, the edits stay and the screen stays usable; the day goes once the lock is gone.
TEST_F(NetDayStepTest, ADayTheStorageKeepsBackOnSendingIsToldAndNothingIsAsked)
{
    openDay();
    editFirstStepChime(QStringLiteral("2"));
    const QString net = programFile(QStringLiteral("QVR-NET.dat"));
    setDatabaseFault([net](const QString &file, const QString &sql, DbAccess access) {
        return file == net && access == DbAccess::Read && sql.contains(QLatin1String("tblInterval")) ? SQLITE_BUSY : 0;
    });
    const auto cleared = qScopeGuard([] { setDatabaseFault({}); });
    const auto boxes = boxesShown().size();
    const auto keepAlives = sent(LanCommand::cmdConnKeep).size();
    PromptSeam::queueAnswer(mbrYes);
    PromptSeam::queueAnswer(mbrOk);
    click(screen->cmdSend);
    ASSERT_EQ(boxesShown().size(), boxes + 2);
    EXPECT_EQ(boxesShown().back().text, gfnsHeldFileCause() + QStringLiteral(": ") + net);
    // A later keep-alive reaching the unit shows the press asked nothing of it.
    ASSERT_TRUE(testWaitFor([&] { return sent(LanCommand::cmdConnKeep).size() > keepAlives; }, 5000));
    EXPECT_TRUE(sent(LanCommand::cmdTodaySendRq).isEmpty());
    EXPECT_TRUE(screen->isEnabled() && screen->cmdSend->isEnabled());
    EXPECT_TRUE(gfnfIsStepEdited());
    EXPECT_EQ(frmNetLog::loaded()->NetMode, NetModeCode::nmNone);

    setDatabaseFault({});
    sendDay(47);
    EXPECT_EQ(unit.state().storedDay(), sent(LanCommand::cmdTodaySend).front().bytes.mid(21));
}

// 戻る while the session's copy cannot be read: the cause is told and the screen closes.
TEST_F(NetDayStepTest, BackLeavesWhenTheSessionCopyCannotBeRead)
{
    openDay();
    const QString net = programFile(QStringLiteral("QVR-NET.dat"));
    setDatabaseFault([net](const QString &file, const QString &, DbAccess access) {
        return file == net && access == DbAccess::Read ? SQLITE_IOERR : 0;
    });
    const auto cleared = qScopeGuard([] { setDatabaseFault({}); });
    const auto boxes = boxesShown().size();
    PromptSeam::queueAnswer(mbrOk);
    click(screen->cmdBack);
    QTRY_VERIFY(screen.isNull());
    ASSERT_EQ(boxesShown().size(), boxes + 1);
    EXPECT_EQ(boxesShown().back().text, gfnFileSystemError(EIO).description + QStringLiteral(": ") + net);
}

TEST_F(NetDayStepTest, SendingAsksByTheDaysFlagsAndSendsNothingOnNo)
{
    openDay();
    PromptSeam::queueAnswer(mbrOk);
    click(screen->cmdSend);
    EXPECT_EQ(boxesShown().back().number, 51);
    editFirstStepChime(QStringLiteral("2"));
    const auto keepAlives = sent(LanCommand::cmdConnKeep).size();
    PromptSeam::queueAnswer(mbrNo);
    click(screen->cmdSend);
    EXPECT_EQ(boxesShown().back().number, 47);
    EXPECT_EQ(boxesShown().back().text, QStringLiteral("本体のスケジュールを編集内容で更新します。"));
    // A later keep-alive reaching the unit shows the click wrote nothing before it (frames keep
    // their order on the link).
    ASSERT_TRUE(testWaitFor([&] { return sent(LanCommand::cmdConnKeep).size() > keepAlives; }, 5000));
    EXPECT_TRUE(sent(LanCommand::cmdTodaySendRq).isEmpty());

    sendDay(47);
    ASSERT_EQ(sent(LanCommand::cmdTodaySendRq).size(), 1);
    EXPECT_EQ(sent(LanCommand::cmdTodaySendRq).front().bytes.size(), 25);
    const QByteArray day = sent(LanCommand::cmdTodaySend).front().bytes;
    EXPECT_EQ(day.size(), 466);
    EXPECT_EQ(day.at(26), char(4));
    EXPECT_EQ(unit.state().storedDay(), day.mid(21));
    const QList<quint8> commands = sentCommands();
    const qsizetype at = commands.indexOf(LanCommand::cmdTodaySend);
    EXPECT_EQ(commands.mid(at + 1).indexOf(LanCommand::cmdFileInfoRq) >= 0, true);
    EXPECT_EQ(rowsOf(107).front(), QStringLiteral("8|30|0|0||2|0|1"));
    EXPECT_EQ(screen->lblPatternNo2->text(), QStringLiteral("7*"));
    EXPECT_FALSE(gfnfIsStepEdited());
}

TEST_F(NetDayStepTest, SendingChoosesItsQuestionByTheShiftAndPauseFlags)
{
    const QByteArray date = todayBcd();
    const QByteArray shift = date + bytes({0x10, 0, 0, 2, 10});
    const QByteArray pause = date + bytes({0x15, 0, 0, 0});
    const struct {
        QByteArray table;
        int question;
    } cases[] = {
        {shift.leftJustified(100, char(0xFF)) + QByteArray(80, char(0xFF)), 143},
        {QByteArray(100, char(0xFF)) + pause.leftJustified(80, char(0xFF)), 152},
        {shift.leftJustified(100, char(0xFF)) + pause.leftJustified(80, char(0xFF)), 144},
    };
    prepareUnit();
    startProgram();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.question);
        unit.state().setShiftPauseTable(c.table);
        open();
        editFirstStepChime(QStringLiteral("2"));
        PromptSeam::queueAnswer(mbrNo);
        click(screen->cmdSend);
        EXPECT_EQ(boxesShown().back().number, c.question);
        PromptSeam::queueAnswer(mbrYes);
        click(screen->cmdBack);
        QTRY_VERIFY(screen.isNull());
        QTRY_VERIFY(frmMainMenu::loaded()->isVisible());
    }
    EXPECT_TRUE(sent(LanCommand::cmdTodaySendRq).isEmpty());
}

TEST_F(NetDayStepTest, ReloadAsksBeforeDroppingEdits)
{
    openDay();
    editFirstStepChime(QStringLiteral("2"));
    const int requests = sent(LanCommand::cmdTodayRecvRq).size();
    const auto keepAlives = sent(LanCommand::cmdConnKeep).size();
    PromptSeam::queueAnswer(mbrNo);
    click(screen->cmdReload);
    EXPECT_EQ(boxesShown().back().number, 48);
    // A later keep-alive reaching the unit shows the click wrote nothing before it (frames keep
    // their order on the link).
    ASSERT_TRUE(testWaitFor([&] { return sent(LanCommand::cmdConnKeep).size() > keepAlives; }, 5000));
    EXPECT_EQ(sent(LanCommand::cmdTodayRecvRq).size(), requests);

    PromptSeam::queueAnswer(mbrYes);
    click(screen->cmdReload);
    ASSERT_TRUE(testWaitFor([&] { return sent(LanCommand::cmdTodayRecvRq).size() == requests + 1; }, 5000));
    waitIdle();
    EXPECT_FALSE(gfnfIsStepEdited());
    EXPECT_EQ(rowsOf(107).front(), QStringLiteral("8|30|0|0|朝の会|1|0|1"));
}

TEST_F(NetDayStepTest, TheCheckUseDisconnectsOnceTheDayIsShownAndReconnectsToReload)
{
    openDay(false, 16);
    ASSERT_TRUE(testWaitFor([&] { return sent(LanCommand::cmdDisconnect).size() == 1; }, 5000));
    QTRY_VERIFY(screen->isEnabled() && screen->cmdReload->isEnabled());
    EXPECT_EQ(screen->windowTitle(), QStringLiteral("スケジュール確認"));
    EXPECT_FALSE(screen->cmdSend->isVisible());
    EXPECT_FALSE(screen->tabSet->isVisible());
    // The next request after the day's acknowledgement; a keep-alive due meanwhile may go first.
    QList<quint8> commands = sentCommands();
    commands.removeAll(LanCommand::cmdConnKeep);
    EXPECT_EQ(commands.indexOf(LanCommand::cmdDisconnect), commands.indexOf(LanCommand::cmdTodayRecv) + 1);
    EXPECT_EQ(sent(LanCommand::cmdConnectAuth).front().bytes.at(21), char(ConnectModeCode::cmReadOnly));

    click(screen->cmdReload);
    ASSERT_TRUE(testWaitFor([&] { return sent(LanCommand::cmdDisconnect).size() == 2; }, 5000));
    EXPECT_EQ(sent(LanCommand::cmdConnectAuth).size(), 2);
    EXPECT_EQ(sent(LanCommand::cmdConnectAuth).back().bytes.at(21), char(1));
    EXPECT_EQ(sent(LanCommand::cmdTodayRecvRq).size(), 2);
    QTRY_VERIFY(screen->isEnabled());
    click(screen->cmdBack);
    QTRY_VERIFY(screen.isNull());
    EXPECT_EQ(rowsAbove100(), 0);
}

TEST_F(NetDayStepTest, ADayOutsideTheSchedulesYearsClosesTheScreen)
{
    prepareUnit();
    startProgram();
    unit.scenario().on(LanCommand::cmdTodayRecvRq).reply(LanResult::resNoSchedule);
    PromptSeam::queueAnswer(mbrOk);
    open();
    QTRY_VERIFY(screen.isNull());
    EXPECT_EQ(boxesShown().back().number, 159);
    EXPECT_EQ(boxesShown().back().text, QStringLiteral("スケジュールが期間外です。スケジュールを更新してください。"));
    QTRY_VERIFY(frmMainMenu::loaded()->isVisible());
}

class NetDayStepNoPatternTest : public NetDayStepTest, public testing::WithParamInterface<bool> {};

// The unit's day without a pattern as its schedule gives it (empty records), or with records
// left from another day behind the pattern byte 0 (a message byte 50 that names no channel).
TEST_P(NetDayStepNoPatternTest, ADayWithoutAPatternClosesTheScreenWritingNothing)
{
    prepareUnit(0);
    if (GetParam()) {
        QByteArray day(TodayBlock::Size, char(0xFF));
        const auto date = gfnTodayDayBytes(unit.state().today());
        day.replace(TodayBlock::Day, 4, QByteArray(reinterpret_cast<const char *>(date.data()), 4));
        day[TodayBlock::PatternNo] = 0;
        day[TodayBlock::Flags] = 0;
        day.replace(TodayBlock::Steps, 6, bytes({0x08, 0x00, 0x00, 0x01, 0x32, 0x01}));
        unit.state().setStoredDay(day);
    }
    startProgram();
    PromptSeam::queueAnswer(mbrOk);
    open();
    QTRY_VERIFY(screen.isNull());
    EXPECT_EQ(boxesShown().back().number, 137);
    EXPECT_EQ(rowsAbove100(), 0);
}

INSTANTIATE_TEST_SUITE_P(EmptyOrLeftOver, NetDayStepNoPatternTest, testing::Bool());

// The operator reads 137 while the keep-alive goes out and is answered: the answer is taken
// while the box is open, so the link's wait for it ends there, and OK still closes the screen at
// once, politely.
TEST_F(NetDayStepTest, AMessageReadSlowlyOnADayWithoutAPatternStillEndsThePoliteWay)
{
    prepareUnit(0);
    startProgram();
    QVRTcpipSocket *link = frmNetLog::loaded()->tcpSock;
    QSignalSpy linkErrors(link, &QVRTcpipSocket::Error);
    QSignalSpy taken(link, &QVRTcpipSocket::ReceiveComplete);
    const auto keepAlivesTaken = [&] {
        return std::count_if(taken.begin(), taken.end(), [](const QList<QVariant> &args) {
            return lanCommandOf(args.at(1).toByteArray()) == LanCommand::cmdConnKeep;
        });
    };
    PromptSeam::queueInteraction([&](QWidget *box) {
        const auto before = keepAlivesTaken();
        EXPECT_TRUE(testWaitFor([&] { return keepAlivesTaken() > before || !linkErrors.isEmpty(); }, 5000));
        EXPECT_GT(keepAlivesTaken(), before);
        box->findChild<QPushButton *>(QStringLiteral("cmdResult_1"))->click();
    });
    open(16);
    ASSERT_TRUE(testWaitFor([&] { return screen.isNull(); }, 2000));
    EXPECT_TRUE(testWaitFor([&] { return sent(LanCommand::cmdDisconnect).size() == 1; }, 2000));
    ASSERT_EQ(boxesShown().size(), 1u);
    EXPECT_EQ(boxesShown()[0].number, 137);
    EXPECT_TRUE(linkErrors.isEmpty());
}

TEST_F(NetDayStepTest, ALinkLostDuringAReloadLeavesNoWorkingRows)
{
    openDay();
    unit.scenario().on(LanCommand::cmdFileInfoRq).drop();
    PromptSeam::queueAnswer(mbrOk);
    click(screen->cmdReload);
    QTRY_VERIFY_WITH_TIMEOUT(screen.isNull(), 5000);
    EXPECT_EQ(rowsAbove100(), 0);
}

TEST_F(NetDayStepTest, SoundsTheUnitLacksAreRefusedBeforeStoring)
{
    openDay(true);
    screen->tabSet->setCurrentIndex(0);
    screen->txtHour[0]->setText(QStringLiteral("10"));
    screen->txtChime->setText(QStringLiteral("16"));
    PromptSeam::queueAnswer(mbrOk);
    click(screen->cmdBroadcastInsert);
    EXPECT_EQ(boxesShown().back().number, 154);
    EXPECT_EQ(boxesShown().back().text, QStringLiteral("音声の無いチャンネルが指定されました。"));
    EXPECT_EQ(screen->focusWidget(), screen->txtChime);
    EXPECT_EQ(rowsOf(107).size(), 2);

    // Chime 0, the external chime and message 0 need no sound; the built-in chimes are the unit's.
    const struct {
        const char *hour, *chime, *message;
    } passing[] = {{"10", "0", "5"}, {"11", "31", "0"}, {"12", "1", "0"}, {"13", "15", "0"}};
    for (const auto &p : passing) {
        screen->txtHour[0]->setText(QLatin1String(p.hour));
        screen->txtChime->setText(QLatin1String(p.chime));
        screen->txtMessage[0]->setText(QLatin1String(p.message));
        click(screen->cmdBroadcastInsert);
    }
    EXPECT_EQ(rowsOf(107).size(), 6);

    // The interval row's messages are checked left to right.
    screen->tabStep->setCurrentIndex(1);
    screen->view().setText(DayStepControl::lblStepNo, QStringLiteral("7"));
    screen->txtMessage[1]->setText(QStringLiteral("5"));
    screen->txtMessage[3]->setText(QStringLiteral("8"));
    PromptSeam::queueAnswer(mbrOk);
    click(screen->cmdStepSet);
    EXPECT_EQ(boxesShown().back().number, 154);
    EXPECT_EQ(screen->focusWidget(), screen->txtMessage[3]);
}

TEST_F(NetDayStepTest, TheShiftTabOfADayTimedToTheSecondOffersThePauseOnly)
{
    useSecond = 1;
    openDay(true);
    screen->tabSet->setCurrentIndex(1);
    EXPECT_TRUE(screen->optTimeMove[2]->isChecked());
    EXPECT_FALSE(screen->optTimeMove[0]->isEnabled());
    EXPECT_FALSE(screen->optTimeMove[1]->isEnabled());
    EXPECT_FALSE(screen->txtMoveMin->isEnabled());
    for (const auto &[typed, kept] : {std::pair{"0", "1"}, std::pair{"75", "60"}}) {
        screen->txtMoveMin->setText(QLatin1String(typed));
        EXPECT_EQ(screen->txtMoveMin->text(), QLatin1String(kept));
    }
}

// Releasing the mouse on a tab puts the focus where the work of that page starts; a click on a
// frame of the screen closes an open picker.
TEST_F(NetDayStepTest, TabClicksMoveTheFocusAndAFrameClickClosesThePicker)
{
    openDay(true);
    QApplication::setActiveWindow(screen->window());
    ASSERT_TRUE(QTest::qWaitForWindowActive(screen->window()));
    const auto clickTab = [](QTabWidget *tabs, int index) {
        QTabBar *bar = tabs->tabBar();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(index).center());
        EXPECT_EQ(tabs->currentIndex(), index);
        return QApplication::focusWidget();
    };
    EXPECT_EQ(clickTab(screen->tabSet, 1), screen->txtHour[3]);
    EXPECT_EQ(clickTab(screen->tabSet, 0), screen->txtHour[0]);
    EXPECT_EQ(clickTab(screen->tabStep, 1), screen->txtHour[1]);   // today's schedule: the start hour
    EXPECT_EQ(clickTab(screen->tabStep, 0), screen->sstBroadcast);

    click(screen->cmdShowChime);
    ASSERT_TRUE(screen->fraInputChime->isVisible());
    QTest::mouseClick(screen->fraTotal, Qt::LeftButton, {}, QPoint(4, screen->fraTotal->height() - 4));
    EXPECT_FALSE(screen->fraInputChime->isVisible());
}

// Outside today's edit use the BGM and interval tab leads to its list.
TEST_F(NetDayStepTest, TheCheckUsesBgmTabFocusesItsList)
{
    openDay(true, 16);
    QTRY_VERIFY(screen->isEnabled() && screen->cmdReload->isEnabled());
    QApplication::setActiveWindow(screen->window());
    ASSERT_TRUE(QTest::qWaitForWindowActive(screen->window()));
    QTabBar *bar = screen->tabStep->tabBar();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(1).center());
    ASSERT_EQ(screen->tabStep->currentIndex(), 1);
    EXPECT_EQ(QApplication::focusWidget(), screen->sstStep);
}

TEST_F(NetDayStepTest, APreviewThatChangesNothingLeavesTheDayAsItWas)
{
    openDay();
    const QStringList before = rowsOf(107);
    screen->tabSet->setCurrentIndex(1);
    for (QPushButton *finish : {screen->cmdUpDownCancel, screen->cmdUpDownSet}) {
        screen->txtHour[3]->setText(QStringLiteral("23"));
        click(screen->cmdShowSchedule);
        ASSERT_TRUE(screen->cmdUpDownSet->isVisible());
        EXPECT_TRUE(screen->fraUpDown->isVisible());
        EXPECT_EQ(screen->EditPatternNo, 250);
        click(finish);
        EXPECT_EQ(screen->EditPatternNo, 107);
        EXPECT_EQ(rowsOf(107), before);
        EXPECT_TRUE(rowsOf(250).isEmpty());
        EXPECT_FALSE(gfnfIsStepEdited());
    }
}

TEST_F(NetDayStepTest, APendingPreviewBlocksSendingAndAsksOnLeaving)
{
    openDay();
    screen->tabSet->setCurrentIndex(1);
    screen->txtHour[3]->setText(QStringLiteral("8"));
    click(screen->cmdShowSchedule);
    EXPECT_EQ(rowsOf(250).front(), QStringLiteral("8|40|0|0|朝の会|1|0|1"));
    EXPECT_EQ(screen->sstBroadcast->GetText(1, 1).trimmed(), QStringLiteral("8:40"));
    EXPECT_FALSE(screen->lblUpDownMsg[0]->isHidden());
    PromptSeam::queueAnswer(mbrOk);
    click(screen->cmdSend);
    EXPECT_EQ(boxesShown().back().number, 87);
    PromptSeam::queueAnswer(mbrNo);
    click(screen->cmdBack);
    EXPECT_EQ(boxesShown().back().number, 49);
    EXPECT_FALSE(screen.isNull());

    click(screen->cmdUpDownSet);
    EXPECT_EQ(rowsOf(107).front(), QStringLiteral("8|40|0|0|朝の会|1|0|1"));
    EXPECT_TRUE(gfnfIsStepEdited());
}

TEST_F(NetDayStepTest, ASendRefusedWhileTheUnitBroadcastsGoesAgainInStandby)
{
    openDay();
    unit.state().setMode(0x11);
    editFirstStepChime(QStringLiteral("2"));
    sendDay(47);
    EXPECT_EQ(sent(LanCommand::cmdTodaySendRq).size(), 2);
    EXPECT_EQ(sent(LanCommand::cmdTodaySend).size(), 1);
    EXPECT_EQ(unit.state().storedDay(), sent(LanCommand::cmdTodaySend).front().bytes.mid(21));
}

// The reload after the send cannot switch automatic broadcast back on (a channel the unit has
// no sound for): the keep-alive that follows the refusal ends the reload, the unit's day is
// read again, and the screen is the operator's.
TEST_F(NetDayStepTest, AReturnToAutomaticBroadcastRefusedAfterASendReadsTheUnitAgain)
{
    openDay();
    unit.state().setMode(0x11);
    unit.scenario().on(LanCommand::cmdActModeChange).after(1).reply(LanResult::resNoSchedule, 3);
    editFirstStepChime(QStringLiteral("2"));
    PromptSeam::queueAnswer(mbrYes); // 47
    PromptSeam::queueAnswer(mbrOk);  // 158
    click(screen->cmdSend);
    ASSERT_TRUE(testWaitFor([&] { return sent(LanCommand::cmdTodayRecvRq).size() == 2; }, 5000));
    waitIdle();
    EXPECT_EQ(boxesShown().back().number, 158);
    EXPECT_EQ(sentAfterLast(LanCommand::cmdActModeChange).value(0), LanCommand::cmdTodayRecvRq);
    EXPECT_TRUE(screen->cmdBack->isEnabled());
    EXPECT_EQ(frmNetLog::loaded()->NetMode, NetModeCode::nmNone);
}

TEST_F(NetDayStepTest, ALinkLostAfterTheSendAnswerKeepsTheUnitsDay)
{
    openDay();
    editFirstStepChime(QStringLiteral("2"));
    unit.scenario().on(LanCommand::cmdTodaySend).drop();
    PromptSeam::queueAnswer(mbrYes);
    PromptSeam::queueAnswer(mbrOk);
    click(screen->cmdSend);
    QTRY_VERIFY_WITH_TIMEOUT(screen.isNull(), 5000);
    EXPECT_TRUE(unit.state().storedDay().isEmpty());
    EXPECT_EQ(rowsAbove100(), 0);
}

TEST_F(NetDayStepTest, SilenceOnTheDayEndsTheScreenWithTheTimeOut)
{
    openDay();
    frmNetLog::loaded()->tcpSock->setReceiveInterval(300);
    editFirstStepChime(QStringLiteral("2"));
    unit.scenario().on(LanCommand::cmdTodaySend).silent();
    PromptSeam::queueAnswer(mbrYes);
    PromptSeam::queueAnswer(mbrOk);
    click(screen->cmdSend);
    QTRY_VERIFY_WITH_TIMEOUT(screen.isNull(), 5000);
    EXPECT_EQ(boxesShown().back().text, QStringLiteral("6 : 受信タイムアウトしました。"));
}

TEST_F(NetDayStepTest, ADayThatIsNotTheUnitsTodayIsRefused)
{
    prepareUnit();
    unit.state().setClock(QDateTime(QDate::currentDate().addDays(1), QTime(9, 0)));
    startProgram();
    PromptSeam::queueAnswer(mbrOk);
    open();
    QTRY_VERIFY(screen.isNull());
    EXPECT_TRUE(boxesShown().back().text.startsWith(QStringLiteral("本体とパソコンの日付が違います。")));
}

TEST_F(NetDayStepTest, AFailureWhileBuildingTheDaySendsNothingAndKeepsTheEdits)
{
    openDay();
    editFirstStepChime(QStringLiteral("2"));
    // A damaged row the day frame cannot carry.
    session().execute(QStringLiteral("INSERT INTO tblBroadcast (fldPatternNo, fldHour, fldChime) VALUES (107, 9, 300)"));
    const auto keepAlives = sent(LanCommand::cmdConnKeep).size();
    PromptSeam::queueAnswer(mbrYes);
    click(screen->cmdSend);
    // A later keep-alive reaching the unit shows the press asked nothing of it.
    ASSERT_TRUE(testWaitFor([&] { return sent(LanCommand::cmdConnKeep).size() > keepAlives; }, 5000));
    EXPECT_TRUE(sent(LanCommand::cmdTodaySendRq).isEmpty());
    EXPECT_TRUE(screen->isEnabled());
    EXPECT_TRUE(gfnfIsStepEdited());
    EXPECT_EQ(frmNetLog::loaded()->NetMode, NetModeCode::nmNone);

    session().execute(QStringLiteral("DELETE FROM tblBroadcast WHERE fldChime = 300"));
    sendDay(47);
    EXPECT_EQ(sent(LanCommand::cmdTodaySendRq).size(), 1);
    EXPECT_EQ(unit.state().storedDay(), sent(LanCommand::cmdTodaySend).front().bytes.mid(21));
}

TEST_F(NetDayStepTest, ADayTheUnitCannotHaveSentIsRefusedAndNothingIsWritten)
{
    prepareUnit();
    QByteArray schedule = unit.state().schedule();
    schedule[9102 + 384 * (kPattern - 1) + 4] = char(50);   // a message byte naming no channel
    unit.state().setSchedule(schedule);
    startProgram();
    PromptSeam::queueAnswer(mbrOk);
    open();
    QTRY_VERIFY(screen.isNull());
    EXPECT_EQ(boxesShown().back().icon, 16);
    EXPECT_EQ(rowsAbove100(), 0);
    EXPECT_EQ(sent(LanCommand::cmdTodayRecv).size(), 1);
}

// Another program holds the session database while the day is stored: the clerk is told the
// cause and the file, not that the unit sent a bad day, and the screen closes as for any day
// it cannot store, writing nothing.
TEST_F(NetDayStepTest, ADayTheSessionDatabaseCannotStoreIsToldByItsCause)
{
    const ShortBusyTimeout shortWait;
    prepareUnit();
    startProgram();
    const QString copy = programFile(QStringLiteral("QVR-NET.dat"));
    std::optional<HeldDatabase> other;
    unit.scenario().on(LanCommand::cmdTodayRecvRq).when([&](const QByteArray &) {
        if (!other)
            other.emplace(copy, HeldDatabase::Hold::Writing);
        return false;
    });
    PromptSeam::queueAnswer(mbrOk);
    open();
    QTRY_VERIFY(screen.isNull());
    other.reset();
    ASSERT_FALSE(PromptSeam::shown().empty());
    EXPECT_EQ(PromptSeam::shown().back().text, heldFileText(copy));
    EXPECT_EQ(rowsAbove100(), 0);
    QTRY_VERIFY(frmMainMenu::loaded()->isVisible());
}

// A reload whose first write the session database refuses (here another program holds it) is
// told by that cause, and the screen closes as when the day cannot be stored: it is not left
// waiting, disabled, for a day it never asked for.
TEST_F(NetDayStepTest, AReloadTheSessionDatabaseRefusesIsToldByItsCauseAndTheScreenCloses)
{
    const ShortBusyTimeout shortWait;
    openDay();
    const QString copy = programFile(QStringLiteral("QVR-NET.dat"));
    const auto requests = sent(LanCommand::cmdFileInfoRq).size();
    {
        const HeldDatabase other(copy, HeldDatabase::Hold::Writing);
        PromptSeam::queueAnswer(mbrOk);
        click(screen->cmdReload);
        ASSERT_FALSE(PromptSeam::shown().empty());
        EXPECT_EQ(PromptSeam::shown().back().text, heldFileText(copy));
    }
    QTRY_VERIFY_WITH_TIMEOUT(screen.isNull(), 5000);
    QTRY_VERIFY(frmMainMenu::loaded()->isVisible() && frmMainMenu::loaded()->isEnabled());
    EXPECT_EQ(sent(LanCommand::cmdFileInfoRq).size(), requests);
}

} // namespace
