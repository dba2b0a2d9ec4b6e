// The unit's annual schedule, opened from the main menu against the fake unit over TCP: the
// start-up exchange and its merge, painting and sending the changed days with the rebuilt
// schedule file, reload and zoom, and the unit's refusals and faults.

#include "core/ProgramState.h"
#include "core/mdlCodec.h"
#include "core/mdlLocalSetting.h"
#include "link/LanFrame.h"
#include "live/frmNetYear.h"
#include "platform/DatabaseFault.h"
#include "platform/SpreadGrid.h"
#include "schedule/frmInputPattern.h"
#include "session/frmNetLog.h"
#include "shell/frmMain.h"
#include "shell/frmMainMenu.h"
#include "tests/shell/NetYearFixture.h"
#include "tests/support/Bytes.h"
#include "tests/support/HeldDatabase.h"
#include "tests/support/TestWait.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QCursor>
#include <QLabel>
#include <QPointer>
#include <QScopeGuard>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>
#include <QtEndian>
#include <functional>
#include <sqlite3.h>

namespace {

using namespace LanCommand;
using From = FakeUnitFrame::From;

class NetYearTest : public NetYearFixture {
protected:
    // The unit accepts a request of the start-up but says it holds no schedule: told once, with
    // nothing read after it from a copy the session never received, and the menu comes back.
    void expectNoScheduleToldOnceAfter(quint8 request)
    {
        prepare();
        unit.scenario().on(request).reply(LanResult::resNoSchedule);
        PromptSeam::queueAnswer(mbrOk);
        const std::size_t before = boxesShown().size();
        pressMenu(17);
        screen = frmNetYear::loaded();
        waitClosed();
        ASSERT_EQ(boxesShown().size(), before + 1);
        EXPECT_EQ(boxesShown().back().number, 83);
        EXPECT_FALSE(QFile::exists(programFile(QStringLiteral("QVR-NET.dat"))));
        QTRY_VERIFY(frmMainMenu::loaded() && frmMainMenu::loaded()->isEnabled());
    }
};

TEST_F(NetYearTest, StartUpAsksForTheTablesInOrderAndWritesNothingWhenTheyAgree)
{
    prepare();
    open();
    ASSERT_FALSE(screen.isNull());
    const QList<quint8> commands = sentCommands();
    const qsizetype year = commands.indexOf(cmdYearRecvRq);
    ASSERT_GT(year, 0);
    EXPECT_EQ(commands.at(year - 1), cmdConnKeep);
    EXPECT_EQ(commands.mid(year, 6), (QList<quint8>{cmdYearRecvRq, cmdYearRecv, cmdTodayRecvRq, cmdTodayRecv,
                                                    cmdShiftRecvRq, cmdShiftRecv}));
    EXPECT_LT(commands.indexOf(cmdFileInfoRq), year);
    EXPECT_EQ(sentFrames(cmdYearRecvRq).value(0).size(), 21);
    for (quint8 ack : {cmdYearRecv, cmdTodayRecv, cmdShiftRecv})
        EXPECT_EQ(sentFrames(ack).value(0), sentFrames(ack).value(0).left(21) + bytes({0xF0, 0x00})) << int(ack);
    EXPECT_EQ(sentFrames(cmdTodayRecvRq).value(0).mid(21), todayBcd());

    EXPECT_EQ(screen->cmdToday->text(), QStringLiteral("今日　") + QDate::currentDate().toString(QStringLiteral("yyyy/M/d")));
    EXPECT_EQ(screen->cboYear->count(), 10);
    EXPECT_EQ(screen->cboYear->itemData(0).toInt(), QDate::currentDate().year());
    EXPECT_TRUE(frmInputPattern::loaded() && frmInputPattern::loaded()->isVisible());
    EXPECT_EQ(specialDays(QStringLiteral("TempNET.dat")), 0);
    EXPECT_FALSE(screen->edited());

    // Nothing to send.
    PromptSeam::queueAnswer(mbrOk);
    click(screen->cmdSend);
    EXPECT_EQ(boxesShown().back().number, 51);
    EXPECT_EQ(boxesShown().back().text, QStringLiteral("スケジュールが編集されていません。"));
    EXPECT_TRUE(sent(cmdYearSendRq).isEmpty());
}

// The unit's schedule, like every one made from a new project, has no row for pattern 0: the
// palette still offers it first and takes it as it loads, and a day painted with it is a
// special day without broadcasts.
TEST_F(NetYearTest, ThePaletteOffersTheDayWithoutBroadcastsFirst)
{
    prepare();
    open();
    const SpreadGrid *list = frmInputPattern::loaded()->sstDayPattern;
    EXPECT_EQ((QStringList{list->GetText(1, 1), list->GetText(1, 2), list->GetText(1, 3)}),
              (QStringList{QStringLiteral("0"), QStringLiteral("3"), QStringLiteral("7")}));
    EXPECT_EQ(gState().giPalettePattern, 0);
    const QDate day = otherDay();
    paint(day, 0);
    EXPECT_TRUE(screen->edited());
    Database copy(programFile(QStringLiteral("TempNET.dat")));
    EXPECT_EQ(copy.scalar(QStringLiteral("SELECT fldPattern FROM tblYear WHERE fldYear = ? AND fldMonth = ? AND fldDay = ?"),
                          {day.year(), day.month(), day.day()})
                  .toString(),
              QStringLiteral("0"));
}

// The palette floats beside the calendar without taking the operator's place: the year box
// keeps the focus once the palette shows, as on the offline annual screen.
TEST_F(NetYearTest, TheYearKeepsTheFocusWithThePaletteShown)
{
    prepare();
    open();
    ASSERT_FALSE(screen.isNull());
    ASSERT_TRUE(frmInputPattern::loaded() && frmInputPattern::loaded()->isVisible());
    // Whatever the window system made of the palette's showing has arrived.
    QCoreApplication::processEvents();
    QTRY_VERIFY(QApplication::focusWidget() == screen->cboYear);
    EXPECT_EQ(QApplication::activeWindow(), screen->window());

    // The palette shown again (as after an exchange) and activated late by the window manager,
    // with the pointer resting where the palette shows: the calendar gets back its year box.
    QWidget *palette = frmInputPattern::loaded();
    QObject watcher;
    QList<QWindow *> activated;
    QObject::connect(qApp, &QGuiApplication::focusWindowChanged, &watcher, [&activated](QWindow *w) { activated << w; });
    QCursor::setPos(palette->frameGeometry().center());
    palette->hide();
    palette->show();
    palette->activateWindow();
    QTRY_VERIFY(activated.contains(palette->windowHandle()));
    QTRY_COMPARE(QApplication::activeWindow(), screen->window());
    QTRY_VERIFY(QApplication::focusWidget() == screen->cboYear);
    // The operator's own choices then stay: the month box keeps the focus over a switch to the
    // palette and back.
    screen->cboMonth->setFocus();
    palette->activateWindow();
    QTRY_COMPARE(QApplication::activeWindow(), palette);
    screen->window()->activateWindow();
    QTRY_COMPARE(QApplication::activeWindow(), screen->window());
    EXPECT_EQ(QApplication::focusWidget(), screen->cboMonth);
}

TEST_F(NetYearTest, APaintedDayGoesAloneAndTheRebuiltFileFollowsInChunks)
{
    prepare();
    open();
    const QDate day = otherDay();
    paint(day, 3);
    EXPECT_EQ(shown(day), QStringLiteral("3"));
    EXPECT_TRUE(screen->edited());
    const QByteArray before = readWholeFile(programFile(QStringLiteral("network.tmp")));
    const QDateTime clicked = QDateTime::currentDateTime().addSecs(-1);
    const int fileInfoRequests = int(sent(cmdFileInfoRq).size());
    send();
    ASSERT_FALSE(screen.isNull());
    EXPECT_EQ(boxesShown().back().number, 47);
    EXPECT_EQ(boxesShown().back().text, QStringLiteral("本体のスケジュールを編集内容で更新します。"));

    // The changed day alone, in 0x64.
    ASSERT_EQ(sent(cmdYearSendRq).size(), 1);
    ASSERT_EQ(sentFrames(cmdYearSend).size(), 1);
    const QByteArray table = sentFrames(cmdYearSend).front();
    ASSERT_EQ(table.size(), 3675);
    EXPECT_EQ(quint8(table[21]), gfnbToBcd(QDate::currentDate().year() - 2000));
    for (int slot = 0; slot < 3653; ++slot)
        ASSERT_EQ(quint8(table[22 + slot]), slot == slotOf(day) ? 3 : 0xFF) << "slot " << slot;

    // Then the file, chunk after chunk, each only after the answer to the one before.
    const QList<quint8> commands = sentCommands();
    const qsizetype request = commands.indexOf(cmdScheduleSendRqYear);
    ASSERT_GT(request, commands.indexOf(cmdYearSend));
    const QList<QByteArray> chunks = sentFrames(cmdScheduleSendYear);
    ASSERT_GE(chunks.size(), 2);
    const QList<FakeUnitFrame> all = unit.recorder().frames();
    QByteArray stored;
    for (int n = 0; n < chunks.size(); ++n) {
        const QByteArray &chunk = chunks.at(n);
        EXPECT_EQ(qFromLittleEndian<quint16>(chunk.constData() + 21), n + 1);
        const bool last = n + 1 == chunks.size();
        EXPECT_EQ(quint8(chunk[23]), last ? 0xF0 : 0x01);
        if (!last) {
            EXPECT_EQ(chunk.size(), 24 + 102400);
        }
        stored += chunk.mid(24);
    }
    for (qsizetype i = 0, answered = 0; i < all.size(); ++i) {
        if (all[i].command != cmdScheduleSendYear)
            continue;
        if (all[i].from == From::Unit) {
            ++answered;
        } else {
            EXPECT_EQ(qFromLittleEndian<quint16>(all[i].bytes.constData() + 21), answered + 1) << "chunk before the answer";
        }
    }
    // After the last answer: the reload, with no download of what was just sent.
    const QList<quint8> after = commands.mid(commands.lastIndexOf(cmdScheduleSendYear));
    EXPECT_TRUE(after.contains(cmdFileInfoRq));
    EXPECT_FALSE(after.contains(cmdScheduleRecvRq));
    EXPECT_EQ(int(sent(cmdFileInfoRq).size()), fileInfoRequests + 1);

    // The unit stored the file as sent: the unit's file with the new time, span and days.
    EXPECT_EQ(unit.state().schedule(), stored);
    EXPECT_EQ(stored.left(8), QByteArray("QVR-X740"));
    EXPECT_EQ(stored.mid(8, 8), before.mid(8, 8));
    EXPECT_EQ(stored.mid(16, 4), bytes({0xC0, 0xFF, 0x00, 0x00}));
    const QDateTime made = gfndBytesToDate(QByteArrayView(stored).sliced(24, 7), true);
    EXPECT_GE(made, clicked.addMSecs(-clicked.time().msec()));
    EXPECT_LE(made, QDateTime::currentDateTime());
    const int year = QDate::currentDate().year();
    EXPECT_EQ(qFromLittleEndian<quint16>(stored.constData() + 56), year);
    EXPECT_EQ(qFromLittleEndian<quint16>(stored.constData() + 58), year + 9);
    EXPECT_EQ(qFromLittleEndian<quint32>(stored.constData() + 60), quint32(stored.size()));
    EXPECT_EQ(stored.mid(31, kDayTable - 31).replace(56 - 31, 8, QByteArray(8, 0)),
              before.mid(31, kDayTable - 31).replace(56 - 31, 8, QByteArray(8, 0)));
    EXPECT_EQ(stored.mid(kDayTable + 3654, 65536 - kDayTable - 3654), before.mid(kDayTable + 3654, 65536 - kDayTable - 3654));
    const int spanDays = int(QDate(year, 1, 1).daysTo(QDate(year + 10, 1, 1)));
    for (int slot = 0; slot < 3653; ++slot) {
        const int expected = slot == slotOf(day) ? 3 : slot < spanDays ? 0 : 0xFF;
        ASSERT_EQ(quint8(stored[kDayTable + 1 + slot]), expected) << "slot " << slot;
    }

    // What was sent became the session's copies, and the screen shows it unedited.
    EXPECT_EQ(readWholeFile(programFile(QStringLiteral("network.tmp"))), stored);
    EXPECT_EQ(readWholeFile(programFile(QStringLiteral("QVR-NET.dat"))), stored.mid(65536));
    EXPECT_FALSE(QFile::exists(programFile(QStringLiteral("Work.dat"))));
    EXPECT_FALSE(screen->edited());
    EXPECT_EQ(shown(day), QStringLiteral("3"));
}

TEST_F(NetYearTest, PaintingTodaySendsItsPatternAndDropsItsMark)
{
    // The unit reports today's schedule as changed (today is starred), and runs pattern 3 today
    // where its schedule file says 7: the merge makes today a special day.
    unit.state().setStoredDay((todayBcd() + bytes({3, 0x01})).leftJustified(445, char(0xFF)));
    prepare();
    const QDate today = QDate::currentDate();
    unit.state().setChangedDay(today, 3);
    open();
    EXPECT_EQ(shown(today), QStringLiteral("*  3"));
    EXPECT_EQ(specialDays(QStringLiteral("TempNET.dat")), 1);
    EXPECT_FALSE(screen->edited());
    paint(today, 7);
    EXPECT_EQ(shown(today), QStringLiteral("7"));
    send();
    ASSERT_EQ(sentFrames(cmdYearSend).size(), 1);
    const QByteArray table = sentFrames(cmdYearSend).front();
    EXPECT_EQ(table[22 + slotOf(today)], 7);
    EXPECT_EQ(table.count(char(0xFF)), 3675 - 21 - 2) << "today alone changed";
}

TEST_F(NetYearTest, AZoomedMonthHoldsBackSendingReloadingAndNavigation)
{
    prepare();
    open();
    const QList<QWidget *> held{screen->cmdSend, screen->cmdReload, screen->cboYear, screen->cboMonth,
                                screen->cmdBeforeMonth, screen->cmdNextMonth, screen->cmdToday, screen->cmdAllDelete};
    click(screen->lblZoom[0]);
    ASSERT_TRUE(screen->screen().mfZoomUp);
    for (QWidget *control : held)
        EXPECT_FALSE(control->isEnabled()) << control->objectName().toStdString();
    EXPECT_TRUE(screen->cmdBack->isEnabled());
    click(screen->lblZoom[0]);
    for (QWidget *control : std::initializer_list<QWidget *>{screen->cmdSend, screen->cmdReload, screen->cboYear})
        EXPECT_TRUE(control->isEnabled()) << control->objectName().toStdString();
}

// At the ends of the ten-year span there are no six months further. 自動放送 keeps the months
// shown and leaves the button toward the end disabled; 再読込 shows the current six months again,
// whose buttons follow the same rule.
TEST_F(NetYearTest, AnExchangeKeepsTheSixMonthButtonsShutAtTheEndsOfTheSpan)
{
    prepare();
    open();
    for (const Qt::Key end : {Qt::Key_End, Qt::Key_Home}) {
        const bool last = end == Qt::Key_End;   // the last year, a month after July: July
        SCOPED_TRACE(last ? "last year" : "first year");
        for (QComboBox *list : {screen->cboYear, screen->cboMonth}) {
            list->setFocus();
            QTest::keyClick(list, end);
        }
        waitIdle();
        ASSERT_EQ(screen->screen().miNowMonth, last ? 7 : 1);
        PromptSeam::queueAnswer(mbrYes);
        click(frmMain::loaded()->cmdActMode);
        waitIdle();
        EXPECT_EQ(screen->screen().miNowMonth, last ? 7 : 1);
        EXPECT_EQ(screen->cmdNextMonth->isEnabled(), !last);
        EXPECT_EQ(screen->cmdBeforeMonth->isEnabled(), last);
    }
    click(screen->cmdReload);
    waitIdle();
    const QDate today = QDate::currentDate();
    ASSERT_EQ(screen->screen().miNowYear, today.year());
    ASSERT_EQ(screen->screen().miNowMonth, today.month());
    EXPECT_EQ(screen->cmdBeforeMonth->isEnabled(), today.month() != 1);
    EXPECT_TRUE(screen->cmdNextMonth->isEnabled());
}

TEST_F(NetYearTest, ReloadAsksBeforeItDropsTheEdits)
{
    prepare();
    open();
    const QDate day = otherDay();
    paint(day, 3);
    const int requests = int(sent(cmdYearRecvRq).size());
    PromptSeam::queueAnswer(mbrNo);
    click(screen->cmdReload);
    EXPECT_EQ(boxesShown().back().number, 48);
    EXPECT_EQ(boxesShown().back().text, QStringLiteral("編集した内容を破棄して再読み込みします。"));
    EXPECT_TRUE(screen->edited());

    PromptSeam::queueAnswer(mbrYes);
    click(screen->cmdReload);
    waitIdle();
    EXPECT_EQ(int(sent(cmdYearRecvRq).size()), requests + 1);
    EXPECT_EQ(shown(day), QStringLiteral("OFF"));
    EXPECT_FALSE(screen->edited());
    EXPECT_EQ(specialDays(QStringLiteral("TempNET.dat")), 0);

    // Leaving with edits asks too.
    paint(day, 3);
    PromptSeam::queueAnswer(mbrNo);
    click(screen->cmdBack);
    EXPECT_EQ(boxesShown().back().number, 49);
    EXPECT_FALSE(screen.isNull());
    PromptSeam::queueAnswer(mbrYes);
    click(screen->cmdBack);
    QTRY_VERIFY(screen.isNull());
    EXPECT_FALSE(QFile::exists(programFile(QStringLiteral("TempNET.dat"))));
    EXPECT_FALSE(frmInputPattern::loaded());
}

TEST_F(NetYearTest, ALinkLostAmidTheFileKeepsEveryFileAndTheUnitKeepsTheDays)
{
    prepare();
    open();
    const QDate day = otherDay();
    unit.scenario().on(cmdScheduleSendYear).when(isChunk(2)).drop();
    const Before before = paintAndSend(day);
    PromptSeam::queueAnswer(mbrOk);   // the link's error
    waitClosed();
    EXPECT_EQ(boxesShown().back().text, QStringLiteral("本体から通信が切断されました。"));
    expectUnchanged(before);
    // The unit took the day with 0x64: the next load merges it in.
    open();
    EXPECT_EQ(shown(day), QStringLiteral("3"));
    EXPECT_FALSE(screen->edited());
}

// The unit ends the link just as the clerk ends a drag over two days: the paint stops at its
// first yield, so after the link's one message nothing of it is written, neither into the
// session's copy nor into a working copy made anew.
TEST_F(NetYearTest, ABlockPaintedAsTheLinkEndsWritesNothing)
{
    prepare();
    open();
    pickPattern(3);
    const QDate first = QDate::currentDate().addMonths(1);
    const Cell from = cellOf(QDate(first.year(), first.month(), 8));
    const Cell to = cellOf(QDate(first.year(), first.month(), 9));
    ASSERT_TRUE(from.grid && from.grid == to.grid);
    const auto centre = [](const Cell &c) { return c.grid->visualRect(c.grid->model()->index(c.row - 1, c.col - 1)).center(); };
    const QByteArray session = readWholeFile(programFile(QStringLiteral("QVR-NET.dat")));
    const size_t boxes = boxesShown().size();
    PromptSeam::queueAnswer(mbrOk);   // the link's end
    QTest::mousePress(from.grid->viewport(), Qt::LeftButton, {}, centre(from));
    QTest::mouseMove(from.grid->viewport(), centre(to));
    unit.dropConnections();
    QTest::mouseRelease(from.grid->viewport(), Qt::LeftButton, {}, centre(to));
    waitClosed();
    ASSERT_EQ(boxesShown().size(), boxes + 1) << shownTexts().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(boxesShown().back().number, 86);
    EXPECT_EQ(readWholeFile(programFile(QStringLiteral("QVR-NET.dat"))), session);
    EXPECT_FALSE(QFile::exists(programFile(QStringLiteral("TempNET.dat"))));
}

TEST_F(NetYearTest, ARefusedLastChunkLeavesTheUnitsFileAndRunsNoClosingSteps)
{
    prepare();
    open();
    unit.scenario().on(cmdScheduleSendYear).when([](const QByteArray &frame) {
        return frame.size() > 24 && quint8(frame[23]) == LanChunkFlag::cfLast;
    }).reply(LanResult::resDataError);
    const Before before = paintAndSend(otherDay());
    PromptSeam::queueAnswer(mbrOk);
    waitClosed();
    EXPECT_TRUE(boxesShown().back().text.startsWith(QStringLiteral("データエラーが発生しました。")))
        << boxesShown().back().text.toStdString();
    expectUnchanged(before);
}

TEST_F(NetYearTest, ASendRefusedOnAirGoesAgainAfterTheSwitchToStandby)
{
    prepare();
    unit.state().setMode(0x11);   // a day-pattern broadcast of the automatic broadcast
    open();
    paint(otherDay(), 3);
    send();
    ASSERT_FALSE(screen.isNull());
    EXPECT_EQ(sent(cmdYearSendRq).size(), 2);
    EXPECT_EQ(sent(cmdYearSend).size(), 1);
    EXPECT_EQ(sent(cmdScheduleSendRqYear).size(), 1);
    EXPECT_EQ(unit.state().schedule(), readWholeFile(programFile(QStringLiteral("network.tmp"))));
    // The reload switched the automatic broadcast back on.
    const QList<FakeUnitFrame> modes = sent(cmdActModeChange);
    ASSERT_EQ(modes.size(), 2);
    EXPECT_EQ(modes.at(0).bytes.at(21), 0);
    EXPECT_EQ(modes.at(1).bytes.at(21), 1);
}

// The reload after the send cannot switch automatic broadcast back on (a channel the unit has
// no sound for): once its message is closed the unit is read again as in every reload, and the
// calendar is the operator's.
TEST_F(NetYearTest, AReturnToAutomaticBroadcastRefusedAfterASendReadsTheUnitAgain)
{
    prepare();
    unit.state().setMode(0x11);
    unit.scenario().on(cmdActModeChange).after(1).reply(LanResult::resNoSchedule, 3);
    open();
    paint(otherDay(), 3);
    PromptSeam::queueAnswer(mbrYes); // 47
    PromptSeam::queueAnswer(mbrOk);  // 158
    click(screen->cmdSend);
    ASSERT_TRUE(testWaitFor([&] { return sent(cmdActModeChange).size() == 2; }, 5000));
    waitIdle();
    EXPECT_EQ(boxesShown().back().number, 158);
    const QList<quint8> after = sentAfterLast(cmdActModeChange);
    EXPECT_EQ(after.value(0), cmdFileInfoRq);
    EXPECT_GT(after.indexOf(cmdYearRecvRq), 0);
    EXPECT_EQ(unit.state().schedule(), readWholeFile(programFile(QStringLiteral("network.tmp"))));
    ASSERT_FALSE(screen.isNull());
    EXPECT_TRUE(screen->isEnabled());
    EXPECT_TRUE(screen->cmdBack->isEnabled());
}

TEST_F(NetYearTest, AFileGoneBeforeAChunkClosesTheScreen)
{
    prepare();
    open();
    QObject::connect(&unit.recorder(), &FakeUnitRecorder::recorded, &unit, [this](const FakeUnitFrame &frame) {
        if (frame.from == From::Client && frame.command == cmdScheduleSendYear)
            QFile::remove(programFile(QStringLiteral("Work.dat")));
    });
    paintAndSend(otherDay());
    PromptSeam::queueAnswer(mbrOk);
    waitClosed();
    EXPECT_EQ(boxesShown().back().number, 133);
    EXPECT_EQ(boxesShown().back().text, QStringLiteral("指定したパスからスケジュールファイルが削除されました。"));
    // The unit waiting for chunk 2 hears the upload end.
    ASSERT_EQ(sent(cmdScheduleSendYear).size(), 2);
    EXPECT_EQ(sent(cmdScheduleSendYear).at(1).bytes.mid(21), bytes({2, 0, LanChunkFlag::cfAbort}));
}

TEST_F(NetYearTest, AFileThatCannotBeBuiltIsNotSentAndTheEditsStay)
{
    prepare();
    open();
    const QDate day = otherDay();
    const QByteArray networkTmp = readWholeFile(programFile(QStringLiteral("network.tmp")));
    QFile::remove(programFile(QStringLiteral("network.tmp")));
    paintAndSend(day);
    PromptSeam::queueAnswer(mbrOk);   // the file cannot be made
    waitIdle();
    ASSERT_FALSE(screen.isNull());
    EXPECT_EQ(boxesShown().back().icon, mbiCritical);
    EXPECT_TRUE(boxesShown().back().text.startsWith(QStringLiteral("本体に転送するスケジュールファイルを作成できませんでした。")));
    EXPECT_TRUE(sent(cmdScheduleSendRqYear).isEmpty());
    EXPECT_FALSE(QFile::exists(programFile(QStringLiteral("Work.dat"))));
    EXPECT_TRUE(screen->edited());
    EXPECT_TRUE(screen->isEnabled());
    EXPECT_TRUE(frmInputPattern::loaded()->isVisible());
    EXPECT_EQ(shown(day), QStringLiteral("3"));

    // Once the file is back, a second 転送 sends the same days and the file.
    writeProgramFile(QStringLiteral("network.tmp"), networkTmp);
    send();
    ASSERT_EQ(sent(cmdYearSend).size(), 2);
    EXPECT_EQ(sent(cmdYearSend).at(0).bytes.mid(21), sent(cmdYearSend).at(1).bytes.mid(21));
    EXPECT_EQ(sent(cmdScheduleSendRqYear).size(), 1);
    EXPECT_EQ(unit.state().schedule(), readWholeFile(programFile(QStringLiteral("network.tmp"))));
    EXPECT_FALSE(screen->edited());
}

TEST_F(NetYearTest, AMergeThatFailsSaysSoAndCloses)
{
    prepare();
    open();
    click(screen->cmdBack);
    waitClosed();
    // The next session finds the unit's file unchanged and downloads nothing: without
    // "network.tmp" there is nothing to merge against.
    QFile::remove(programFile(QStringLiteral("network.tmp")));
    PromptSeam::queueAnswer(mbrOk);
    pressMenu(17);
    screen = frmNetYear::loaded();
    waitClosed();
    EXPECT_TRUE(boxesShown().back().text.startsWith(QStringLiteral("本体の年間スケジュールを読み込めませんでした。")));
    EXPECT_TRUE(sent(cmdTodayRecvRq).size() == 1) << "no day request after the failed merge";
    EXPECT_FALSE(QFile::exists(programFile(QStringLiteral("TempNET.dat"))));
}

TEST_F(NetYearTest, AUnitWithoutAnnualTableSaysSoAndCloses)
{
    prepare();
    unit.scenario().on(cmdYearRecvRq).reply(LanResult::resNoSchedule);
    PromptSeam::queueAnswer(mbrOk);
    pressMenu(17);
    screen = frmNetYear::loaded();
    waitClosed();
    EXPECT_EQ(boxesShown().back().number, 83);
    EXPECT_EQ(boxesShown().back().text, QStringLiteral("本体にスケジュールが登録されていません。"));
}

TEST_F(NetYearTest, FileInformationWithoutAScheduleIsToldOnce) { expectNoScheduleToldOnceAfter(cmdFileInfoRq); }

TEST_F(NetYearTest, ADownloadAcceptedWithoutDataIsToldOnce) { expectNoScheduleToldOnceAfter(cmdScheduleRecvRq); }

// A paint the session's working copy refuses (another program holds it) is told by its cause
// and file, and the screen stays as it was for another try.
TEST_F(NetYearTest, APaintTheWorkingCopyRefusesIsToldByItsCause)
{
    prepare();
    open();
    ASSERT_TRUE(screen);
    const QString working = programFile(QStringLiteral("TempNET.dat"));
    setDatabaseWriteFault([&working](const QString &path, const QString &) {
        return QFileInfo(path) == QFileInfo(working) ? SQLITE_BUSY : 0;
    });
    const auto noFault = qScopeGuard([] { setDatabaseWriteFault({}); });
    const std::size_t before = boxesShown().size();
    PromptSeam::queueAnswer(mbrOk);
    paint(otherDay(), 3);
    ASSERT_EQ(boxesShown().size(), before + 1);
    EXPECT_EQ(boxesShown().back().text, heldFileText(working));
    EXPECT_TRUE(screen && screen->isEnabled());
}

} // namespace
