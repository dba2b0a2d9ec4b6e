// Time shifts and pauses on the unit, opened from the main menu against the fake unit over
// TCP: the table read at start-up into the two lists, entries set and deleted with their
// checks, the table sent back in date order, the preview of a day on the today's-schedule
// screen, and the unit's refusals and faults.

#include "core/HandledError.h"
#include "core/MainWindowRef.h"
#include "core/ProgramState.h"
#include "core/frmDlgConnecting.h"
#include "core/mdlErrorReport.h"
#include "core/mdlFile.h"
#include "link/LanFrame.h"
#include "link/QVRTcpipSocket.h"
#include "live/frmNetDayStep.h"
#include "live/frmNetMoveUpDown.h"
#include "platform/DatabaseFault.h"
#include "platform/SpreadGrid.h"
#include "session/frmNetLog.h"
#include "shell/frmMainMenu.h"
#include "tests/shell/LiveUnitFixture.h"
#include "tests/shell/NetMoveUpDownFixture.h"
#include "tests/support/Bytes.h"
#include "tests/support/StorageFault.h"
#include "tests/support/TestWait.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

#include <sqlite3.h>

namespace {

using From = FakeUnitFrame::From;

// Clicks through the screen as the operator would and checks three sides of the result: the rows
// and boxes of the screen, the frames the fake unit recorded, and the table the unit then holds. A
// test first arranges the unit's table, its mode or a fault, then opens the screen, and takes
// counts of reads or boxes before an action so that what opening already produced is not mistaken
// for its effect. An answer has to be queued before the click that raises its box. Tests in which
// the screen closes during start-up repeat the opening steps by hand, because open() asserts a
// live screen and an acknowledged table.
class NetMoveUpDownTest : public NetMoveUpDownFixture {};

// Follows one table through its whole round: decoded into rows, shown in the entry, sent back
// after an edit, and the session closed. Dates of 2025 are fixed on purpose, since received
// records are listed without the checks that a set makes against today.
TEST_F(NetMoveUpDownTest, StartUpReadsTodayThenTheTableIntoTheLists)
{
    // Written out by hand because shiftRecord() puts 0 in the seconds byte, and this record needs
    // 0x45 there. Date and time are BCD, but the minutes to shift are plain binary: 0x0F is listed
    // as 15.
    const QByteArray received = table({bytes({0x20, 0x25, 0x06, 0x10, 0x07, 0x30, 0x45, 0x00, 0x02, 0x0F}),
                                       shiftRecord(QDateTime(QDate(2025, 7, 1), QTime(8, 0)), 3, 20)},
                                      {pauseRecord(QDateTime(workday(3), QTime(13, 5)))});
    open(received);
    EXPECT_EQ(screen->windowTitle(), QStringLiteral("繰上げ・繰下げ、休止"));

    const QList<quint8> commands = sentCommands();
    // The index must be at least 1, because the next check looks at the command just before the
    // day request.
    const qsizetype dayRequest = commands.indexOf(LanCommand::cmdTodayRecvRq);
    ASSERT_GE(dayRequest, 1);
    EXPECT_EQ(commands[dayRequest - 1], LanCommand::cmdConnKeep);
    EXPECT_EQ(commands.mid(dayRequest, 4), (QList<quint8>{LanCommand::cmdTodayRecvRq, LanCommand::cmdTodayRecv,
                                                          LanCommand::cmdShiftRecvRq, LanCommand::cmdShiftRecv}));
    // Data begins at byte 21 of a frame, so the request is 21 bytes plus the four BCD bytes of the
    // day (century, year, month, day).
    EXPECT_EQ(sent(LanCommand::cmdTodayRecvRq).front().bytes.size(), 25);
    EXPECT_EQ(sent(LanCommand::cmdTodayRecvRq).front().bytes.mid(21), todayBcd());
    EXPECT_EQ(sent(LanCommand::cmdTodayRecv).front().bytes.mid(20), bytes({0x42, 0xF0, 0x00}));
    EXPECT_EQ(sent(LanCommand::cmdShiftRecvRq).front().bytes.size(), 21);
    // The unit's frame is 21 bytes, then ten shifts of 10 bytes and ten pauses of 8: 21 + 100 + 80
    // = 201.
    EXPECT_EQ(unit.recorder().framesOf(From::Unit, LanCommand::cmdShiftRecv).front().bytes.size(), 201);
    EXPECT_EQ(sent(LanCommand::cmdShiftRecv).front().bytes.mid(20), bytes({0x52, 0xF0, 0x00}));

    EXPECT_EQ(rowTexts(0, 1), (QStringList{"2025/06/10", "07:30", "繰下げ", "15", "2"}));
    // Kind 3 has no direction text, so it is listed as hexadecimal. The hidden fifth column keeps
    // the raw kind, which lets the record go back to the unit unchanged further down.
    EXPECT_EQ(rowTexts(0, 2), (QStringList{"2025/07/01", "08:00", "0x3", "20", "3"}));
    EXPECT_EQ(rowTexts(1, 1), (QStringList{dateText(workday(3)), "13:05"}));
    EXPECT_TRUE(screen->sstUpDown[0]->ColHidden(5));
    EXPECT_FALSE(screen->edited());
    // Row 1 is selected: the entry shows it, and it can be deleted.
    EXPECT_EQ(screen->tabMode->currentIndex(), 0);
    // 2025 is no year of the list: the year stays the proposed one.
    EXPECT_EQ(screen->cboYear->currentData().toInt(), today().addDays(1).year());
    // Month and day come from the record even though its year could not be chosen. The list texts
    // are padded to two places, hence the blank before the 6.
    EXPECT_EQ(screen->cboMonth->currentText(), QStringLiteral(" 6月"));
    EXPECT_EQ(screen->cboDay->currentText(), QStringLiteral("10日"));
    EXPECT_EQ(screen->txtHour->text(), QStringLiteral("7"));
    EXPECT_EQ(screen->txtMinute->text(), QStringLiteral("30"));
    EXPECT_TRUE(screen->optTimeMove[1]->isChecked());
    EXPECT_EQ(screen->txtMoveMin->text(), QStringLiteral("15"));
    EXPECT_TRUE(screen->cmdDel->isEnabled());

    // The received entries go back as they came, without their seconds.
    showTab(0);
    // Some edit is needed, because 転送 on unedited lists shows a message and sends nothing. Row 3
    // is the first free row, so both received shifts stay as they were.
    setInto(3, workday(2));
    sendLists();
    const QByteArray sentTable = sent(LanCommand::cmdShiftSend).front().bytes;
    // Shifts start at byte 21 and take 10 bytes, so the second is at 31 and the pauses begin at 21
    // + 100 = 121. The first record differs from what came in by its seconds alone, 0x45 having
    // become 0.
    EXPECT_EQ(sentTable.mid(21, 10), bytes({0x20, 0x25, 0x06, 0x10, 0x07, 0x30, 0x00, 0x00, 0x02, 0x0F}));
    EXPECT_EQ(sentTable.mid(31, 10), shiftRecord(QDateTime(QDate(2025, 7, 1), QTime(8, 0)), 3, 20));
    EXPECT_EQ(sentTable.mid(121, 8), pauseRecord(QDateTime(workday(3), QTime(13, 5))));

    click(screen->cmdBack);
    QTRY_VERIFY(screen.isNull());
    QTRY_VERIFY(frmMainMenu::loaded()->isVisible());
    EXPECT_EQ(sentCommands().back(), LanCommand::cmdDisconnect);
}

// The unit answers the day request at once, and the pause before the table request is shorter
// than the gap between frames: the day's acknowledgement still reaches the unit before the table
// request, at opening and at the reload after a send.
TEST_F(NetMoveUpDownTest, TheDaysAcknowledgementGoesOutBeforeTheTableRequest)
{
    // The steps of open() are written out because the link's timing has to be set between the
    // program's start and the menu click.
    prepareUnit();
    unit.state().setShiftPauseTable(table({}));
    startProgram();
    // The link's real gap, with the hub's own pauses as real as the gap they keep apart.
    frmNetLog::loaded()->timing = {};
    frmNetLog::loaded()->tcpSock->setFrameGap(QVRTcpipSocket::FrameGapMs);
    frmNetMoveUpDown::load()->shiftRequestDelayMs = 5;
    pressMenu(13);
    screen = frmNetMoveUpDown::loaded();
    ASSERT_FALSE(screen.isNull());
    ASSERT_TRUE(waitWhileTheLinkMoves([&] { return !sent(LanCommand::cmdShiftRecv).isEmpty(); }));
    waitIdle();
    setInto(2, workday(9), 8, 0);
    sendLists();

    QList<quint8> commands = sentCommands();
    // Keep-alives are dropped from the copy, so that one falling between two requests does not
    // shift the three-command window compared below.
    commands.removeAll(LanCommand::cmdConnKeep);
    // One table request belongs to the opening and one to the reload after the send. Without this
    // count the loop would pass on an empty list.
    ASSERT_EQ(commands.count(LanCommand::cmdShiftRecvRq), 2);
    // The search resumes one past the last match, and indexOf gives -1 when no further request is
    // found, which ends the loop.
    for (qsizetype at = 0; (at = commands.indexOf(LanCommand::cmdShiftRecvRq, at)) >= 0; ++at)
        EXPECT_EQ(commands.mid(at - 2, 3), (QList<quint8>{LanCommand::cmdTodayRecvRq, LanCommand::cmdTodayRecv,
                                                          LanCommand::cmdShiftRecvRq}));
}

// An empty slot ends its own list and not the other one.
TEST_F(NetMoveUpDownTest, EachListEndsAtItsOwnFirstEmptySlot)
{
    // Slot 1 is empty and slot 2 is filled, so the shift in slot 2 must not be listed, while the
    // pause in slot 1 of the second half still is.
    QByteArray received = table({kEmptyShift, shiftRecord(QDateTime(workday(2), QTime(9, 0)), 1, 5)},
                                {pauseRecord(QDateTime(workday(4), QTime(10, 0)))});
    open(received);
    for (int row = 1; row <= 10; ++row)
        EXPECT_TRUE(screen->rows()[0][size_t(row - 1)].date.isEmpty()) << row;
    EXPECT_EQ(rowTexts(1, 1).front(), dateText(workday(4)));
    // Row 1 is the selected row after opening and holds nothing, so there is nothing to delete.
    EXPECT_FALSE(screen->cmdDel->isEnabled());
}

// Four dates are refused with their own messages and leave the lists untouched; the same listed
// day is then accepted where the rules allow it.
TEST_F(NetMoveUpDownTest, ASetIsCheckedAgainstTodayTheListAndTheCalendar)
{
    open(table({shiftRecord(QDateTime(workday(5), QTime(8, 0)), 2, 10)}));
    // A copy taken before the attempts, so that each refusal is compared with the list as it was
    // received.
    const auto before = screen->rows();
    const struct {
        QDate day;
        int message;
    } refused[] = {{today(), 52}, {today().addDays(-1), 53}, {workday(5), 54}, {nextSunday(), 50}};
    for (const auto &c : refused) {
        SCOPED_TRACE(c.message);
        PromptSeam::queueAnswer(mbrOk);
        setInto(2, c.day, 10, 0);
        EXPECT_EQ(lastMessage(), c.message);
        EXPECT_EQ(screen->rows(), before);
        EXPECT_FALSE(screen->edited());
        EXPECT_TRUE(screen->isEnabled());
    }
    const std::vector<PromptSeam::Prompt> shown = boxesShown();
    // Counted from the back: the four refusals are the latest boxes, in the order of the table
    // above, whatever was shown earlier.
    EXPECT_EQ(shown[shown.size() - 4].text, QStringLiteral("本日スケジュールの変更は『本日スケジュール』画面で行ってください。"));
    EXPECT_EQ(shown[shown.size() - 3].text, QStringLiteral("指定した日付は過去日です。"));
    EXPECT_EQ(shown[shown.size() - 2].text, QStringLiteral("すでに設定されている日付です。"));
    EXPECT_EQ(shown[shown.size() - 1].text, QStringLiteral("指定された日付は放送休止日です。"));

    // A listed day may be set again into its own row, after the question; a pause may share it.
    PromptSeam::queueAnswer(mbrYes);
    setInto(1, workday(5), 11, 30);
    EXPECT_EQ(lastMessage(), 5);
    EXPECT_EQ(boxesShown().back().text, QStringLiteral("上書きしますか？"));
    // Selecting row 1 loaded its direction and its 10 minutes into the entry, and setInto()
    // changes the date and time alone, so those two values carry over.
    EXPECT_EQ(rowTexts(0, 1), (QStringList{dateText(workday(5)), "11:30", "繰下げ", "10", "2"}));
    EXPECT_TRUE(screen->edited());
    showTab(1);
    setInto(1, workday(5), 14, 0);
    EXPECT_EQ(rowTexts(1, 1), (QStringList{dateText(workday(5)), "14:00"}));
    // The calendar stars the day, and still reads its pattern.
    EXPECT_EQ(screen->calendar().shownMonth(), workday(5).toString(QStringLiteral("yyyy/MM/")));
    // The lookup must still give 5 for the day that now has a shift and a pause, since a mark that
    // hid the pattern would make a working day look like one without broadcasts.
    EXPECT_EQ(fniCalendarPattern(screen->calendar().cells(), workday(5).day()), 5);
}

// The calendar that a set and a preview read from the session copy, kept back by the storage: told
// by its cause and file, the entry and the lists kept, the form usable again; once the copy reads
// again, the set goes through.
TEST_F(NetMoveUpDownTest, ACalendarTheStorageKeepsBackIsToldAndTheFormComesBack)
{
    open();
    const QString net = programFile(QStringLiteral("QVR-NET.dat"));
    // The fault hits reads of the session copy whose SQL names tblBase. Other statements get 0 and
    // go through, so the screen stays in use while its calendar cannot be read.
    setDatabaseFault([net](const QString &file, const QString &sql, DbAccess access) {
        return file == net && access == DbAccess::Read && sql.contains(QLatin1String("tblBase")) ? SQLITE_IOERR : 0;
    });
    // Clears the fault if an assertion leaves the test early. It is dismissed at the end, where
    // the fault is lifted by hand before the last set.
    auto cleared = qScopeGuard([] { setDatabaseFault({}); });
    const auto before = screen->rows();
    const QString told = gfnFileSystemError(EIO).description + QStringLiteral(": ") + net;
    // The order matters: the failed set leaves workday(5) at 10:00 in the entry, and that is the
    // day the preview then asks the calendar about.
    for (QPushButton *button : {screen->cmdSet, screen->cmdShowSchedule}) {
        SCOPED_TRACE(button->objectName().toStdString());
        const auto boxes = boxesShown().size();
        PromptSeam::queueAnswer(mbrOk);
        if (button == screen->cmdSet)
            setInto(1, workday(5), 10, 0);
        else
            click(button);
        ASSERT_EQ(boxesShown().size(), boxes + 1);
        EXPECT_EQ(boxesShown().back().text, told);
        EXPECT_EQ(screen->rows(), before);
        EXPECT_TRUE(screen->isEnabled());
        EXPECT_TRUE(screen->cmdSet->isEnabled());
        EXPECT_FALSE(screen->isHidden());
        // The dialog may be unloaded or merely hidden; either way it no longer covers the form.
        const frmDlgConnecting *connecting = frmDlgConnecting::loaded();
        EXPECT_TRUE(!connecting || connecting->isHidden());
    }
    cleared.dismiss();
    setDatabaseFault({});
    setInto(1, workday(5), 10, 0);
    EXPECT_EQ(rowTexts(0, 1).front(), dateText(workday(5)));
}

// The second row is there to show that a deletion leaves a gap and does not move later rows up.
TEST_F(NetMoveUpDownTest, DeletingEmptiesTheRowInPlaceAfterTheQuestion)
{
    open(table({shiftRecord(QDateTime(workday(2), QTime(8, 0)), 1, 5),
                shiftRecord(QDateTime(workday(5), QTime(8, 0)), 2, 5)}));
    selectRow(0, 1);
    PromptSeam::queueAnswer(mbrNo);
    click(screen->cmdDel);
    EXPECT_EQ(lastMessage(), 1);
    EXPECT_EQ(boxesShown().back().defaultButton, 256);   // No
    // No leaves the row and the edited state as they were, so a following 転送 would still find
    // nothing to send.
    EXPECT_EQ(rowTexts(0, 1).front(), dateText(workday(2)));
    EXPECT_FALSE(screen->edited());

    PromptSeam::queueAnswer(mbrYes);
    click(screen->cmdDel);
    EXPECT_EQ(rowTexts(0, 1), (QStringList{"", "", "", "", ""}));
    EXPECT_EQ(rowTexts(0, 2).front(), dateText(workday(5)));
    EXPECT_TRUE(screen->edited());
    // The emptied row stays selected, and an empty row cannot be deleted.
    EXPECT_FALSE(screen->cmdDel->isEnabled());
}

// Rows 2, 5 and 9 are filled out of date order and with gaps between them. They must reach the
// unit as slots 1 to 3 without gaps, because reading a list stops at its first empty slot.
TEST_F(NetMoveUpDownTest, SentRowsGoOutSortedAndAreReadBack)
{
    open();
    setInto(2, workday(9), 8, 0);
    setInto(5, workday(2), 12, 15);
    setInto(9, workday(6), 7, 45);
    const QByteArray before = unit.state().shiftPauseTable();
    sendLists();

    const QList<quint8> commands = sentCommands();
    const qsizetype request = commands.indexOf(LanCommand::cmdShiftSendRq);
    ASSERT_GE(request, 0);
    EXPECT_EQ(commands.value(request + 1), LanCommand::cmdShiftSend);
    EXPECT_EQ(sent(LanCommand::cmdShiftSendRq).front().bytes.size(), 21);
    const QByteArray frame = sent(LanCommand::cmdShiftSend).front().bytes;
    ASSERT_EQ(frame.size(), 201);
    // Days 9, 2 and 6 become 2, 6 and 9. Kind 2 and 10 minutes are what the entry proposes, since
    // setInto() touches neither the direction nor the minutes.
    const QByteArray expected = table({shiftRecord(QDateTime(workday(2), QTime(12, 15)), 2, 10),
                                       shiftRecord(QDateTime(workday(6), QTime(7, 45)), 2, 10),
                                       shiftRecord(QDateTime(workday(9), QTime(8, 0)), 2, 10)});
    EXPECT_EQ(frame.mid(21), expected);
    // Guards the next check: the unit's table was different before, so finding the expected one
    // proves that the send stored it.
    EXPECT_NE(before, expected);
    EXPECT_EQ(unit.state().shiftPauseTable(), expected);
    // The unit's file information is read again, then today and the table.
    const QList<quint8> after = commands.mid(request + 2);
    const qsizetype info = after.indexOf(LanCommand::cmdFileInfoRq);
    ASSERT_GE(info, 0);
    EXPECT_GT(after.indexOf(LanCommand::cmdTodayRecvRq), info);
    EXPECT_GT(sentCommands().lastIndexOf(LanCommand::cmdShiftRecvRq), request);
    // The rows now stand where the unit returned them: the entry typed into row 5 is in row 1, and
    // the one from row 2 is in row 3.
    EXPECT_EQ(rowTexts(0, 1).mid(0, 2), (QStringList{dateText(workday(2)), "12:15"}));
    EXPECT_EQ(rowTexts(0, 3).front(), dateText(workday(9)));
    EXPECT_TRUE(rowTexts(0, 4).front().isEmpty());
    EXPECT_FALSE(screen->edited());
}

// Unedited lists make 転送 a plain message, while 再読込 and the way back ask nothing.
TEST_F(NetMoveUpDownTest, WithoutChangesNothingIsAskedOrSent)
{
    open();
    PromptSeam::queueAnswer(mbrOk);
    click(screen->cmdSend);
    EXPECT_EQ(lastMessage(), 51);
    EXPECT_EQ(boxesShown().back().text, QStringLiteral("スケジュールが編集されていません。"));
    // Counted after message 51, so a question raised by the reload or by going back would show up
    // as one box more.
    const auto shown = boxesShown().size();
    const auto reads = sent(LanCommand::cmdShiftRecv).size();
    click(screen->cmdReload);
    ASSERT_TRUE(testWaitFor([&] { return sent(LanCommand::cmdShiftRecv).size() > reads; }, 5000));
    waitIdle();
    EXPECT_EQ(boxesShown().size(), shown);
    EXPECT_TRUE(sent(LanCommand::cmdShiftSendRq).isEmpty());
    click(screen->cmdBack);
    QTRY_VERIFY(screen.isNull());
    EXPECT_EQ(boxesShown().size(), shown);
}

// Refusing either question must leave the screen open, the edit in its row and the link without a
// new read; agreeing to the reload brings back the unit's empty table.
TEST_F(NetMoveUpDownTest, ChangesAreDroppedOnlyWhenTheOperatorAgrees)
{
    open();
    setInto(1, workday(2));
    const auto reads = sent(LanCommand::cmdShiftRecv).size();
    PromptSeam::queueAnswer(mbrNo);
    click(screen->cmdReload);
    EXPECT_EQ(lastMessage(), 48);
    EXPECT_EQ(boxesShown().back().text, QStringLiteral("編集した内容を破棄して再読み込みします。"));
    PromptSeam::queueAnswer(mbrNo);
    click(screen->cmdBack);
    EXPECT_EQ(lastMessage(), 49);
    EXPECT_EQ(boxesShown().back().text, QStringLiteral("編集した内容を破棄して画面を閉じます。"));
    EXPECT_FALSE(screen.isNull());
    EXPECT_TRUE(screen->isEnabled());
    EXPECT_EQ(sent(LanCommand::cmdShiftRecv).size(), reads);
    EXPECT_EQ(rowTexts(0, 1).front(), dateText(workday(2)));

    PromptSeam::queueAnswer(mbrYes);
    click(screen->cmdReload);
    ASSERT_TRUE(testWaitFor([&] { return sent(LanCommand::cmdShiftRecv).size() > reads; }, 5000));
    waitIdle();
    EXPECT_TRUE(rowTexts(0, 1).front().isEmpty());
    EXPECT_FALSE(screen->edited());
}

// The unit answers a keep-alive late, and the answer leaves it just as 再読込 hands the link the
// file-information request: the answer is read and the request goes out in the same turn of
// the event loop. The answer is stray and only logged; the screen's requests wait for the end
// of the reload, so the unit, slow with the file information too, hears nothing in between.
TEST_F(NetMoveUpDownTest, AKeepAliveAnsweredAsAReloadGoesOutDoesNotEndTheReload)
{
    open();
    unit.scenario().on(LanCommand::cmdConnKeep).delay(200);
    unit.scenario().on(LanCommand::cmdFileInfoRq).delay(50);
    int clicks = 0;
    // The click is made while the unit's first keep-alive answer is being recorded, which puts the
    // reload's request and that answer in the same turn. The counter keeps later keep-alive
    // answers from starting another reload.
    QObject::connect(&unit.recorder(), &FakeUnitRecorder::recorded, &unit, [&](const FakeUnitFrame &frame) {
        if (frame.from == From::Unit && frame.command == LanCommand::cmdConnKeep && clicks++ == 0)
            click(screen->cmdReload);
    });
    QSignalSpy strays(frmNetLog::loaded()->tcpSock, &QVRTcpipSocket::ReceiveDataError);
    const auto shown = boxesShown().size();
    const auto reads = sent(LanCommand::cmdShiftRecv).size();
    // Nothing is clicked here. Waiting runs the event loop until a keep-alive falls due, and its
    // answer sets off the reload.
    ASSERT_TRUE(testWaitFor([&] { return sent(LanCommand::cmdShiftRecv).size() > reads; }, 5000));
    waitIdle();
    ASSERT_EQ(strays.size(), 1);
    // The received code is the keep-alive's and the sent one the file-information request's: the
    // link already counted the new request as outstanding when the late answer was read.
    EXPECT_EQ(strays[0].at(1).toString(), QStringLiteral("受信コマンドが不正です。(受信：0xFB , 送信：0xA1)"));
    EXPECT_EQ(boxesShown().size(), shown);
    // The exact list shows that the reload ran through once: no request was repeated, and the day
    // was not asked for before the file information had come.
    EXPECT_EQ(sentAfterLast(LanCommand::cmdFileInfoRq),
              (QList<quint8>{LanCommand::cmdFileInfo, LanCommand::cmdTodayRecvRq, LanCommand::cmdTodayRecv,
                             LanCommand::cmdShiftRecvRq, LanCommand::cmdShiftRecv}));
    EXPECT_FALSE(screen->edited());
}

// With seconds in use the screen opens on the pauses even though the unit holds a shift, and a
// click on the shift tab is answered with a message and undone.
TEST_F(NetMoveUpDownTest, ADayTimedToTheSecondTakesPausesOnly)
{
    // Has to be set before open(), which prepares the unit and starts the program.
    useSecond = 1;
    open(table({shiftRecord(QDateTime(workday(2), QTime(8, 0)), 1, 5)}));
    EXPECT_EQ(screen->tabMode->currentIndex(), 1);
    EXPECT_FALSE(screen->optTimeMove[0]->isVisible());
    PromptSeam::queueAnswer(mbrOk);
    showTab(0);
    EXPECT_EQ(boxesShown().back().text, QStringLiteral("時刻の最小単位が「秒」の場合、繰上げ・繰下げは登録できません。"));
    EXPECT_EQ(boxesShown().back().icon, 48);
    EXPECT_EQ(screen->tabMode->currentIndex(), 1);
    EXPECT_TRUE(screen->sstUpDown[1]->isEnabled());
    EXPECT_FALSE(screen->sstUpDown[0]->isEnabled());
}

TEST_F(NetMoveUpDownTest, ARowWithoutADirectionSetsKindZero)
{
    open(table({shiftRecord(QDateTime(workday(2), QTime(8, 0)), 0, 5)}));
    EXPECT_FALSE(screen->optTimeMove[0]->isChecked());
    EXPECT_FALSE(screen->optTimeMove[1]->isChecked());
    // Row 2 is empty, and selecting it leaves the entry as row 1 filled it: no direction and 5
    // minutes. The set therefore stores kind 0 with an empty direction text.
    setInto(2, workday(5), 9, 0);
    EXPECT_EQ(rowTexts(0, 2), (QStringList{dateText(workday(5)), "09:00", "", "5", "0"}));
}

TEST_F(NetMoveUpDownTest, TheDateListsFollowTheScheduleYearsAndTheMonth)
{
    open();
    // The schedule covers ten years from its start year, but the list begins at the current year
    // because earlier days could not be set.
    const int last = gState().giStartYear + 9;
    ASSERT_GT(screen->cboYear->count(), 0);
    EXPECT_EQ(screen->cboYear->itemData(0).toInt(), today().year());
    EXPECT_EQ(screen->cboYear->itemText(0), QStringLiteral("%1年").arg(today().year()));
    EXPECT_EQ(screen->cboYear->itemData(screen->cboYear->count() - 1).toInt(), last);
    // The proposal is tomorrow.
    const QDate tomorrow = today().addDays(1);
    EXPECT_EQ(screen->cboMonth->currentData().toInt(), tomorrow.month());
    EXPECT_EQ(screen->cboDay->currentData().toInt(), tomorrow.day());
    EXPECT_EQ(screen->cboMonth->itemText(0), QStringLiteral(" 1月"));
    EXPECT_EQ(screen->cboDay->itemText(0), QStringLiteral(" 1日"));
    // The leap-year steps need 2028 in the list, so they are skipped when the schedule does not
    // reach it or the year has passed.
    if (last < 2028 || today().year() > 2028)
        GTEST_SKIP() << "2028 is not a year of the schedule";
    screen->cboYear->setCurrentIndex(screen->cboYear->findData(2028));
    screen->cboMonth->setCurrentIndex(0);
    // Index 30 is the 31st, which exists because January was chosen first. Changing to February
    // 2028 leaves 29 entries, and the choice falls back from 31 to 29, the last day left.
    screen->cboDay->setCurrentIndex(30);
    screen->cboMonth->setCurrentIndex(1);
    EXPECT_EQ(screen->cboDay->count(), 29);
    EXPECT_EQ(screen->cboDay->currentData().toInt(), 29);
}

// The preview takes the shift from the entry, without a set, and adds the pause listed for the
// same day.
TEST_F(NetMoveUpDownTest, ThePreviewShowsTheEnteredShiftWithTheDaysPause)
{
    const QDate day = workday(3);
    // The day's pause stands in the third slot behind two later days, so it has to be found by its
    // date and not by its position.
    open(table({}, {pauseRecord(QDateTime(workday(6), QTime(9, 0))), pauseRecord(QDateTime(workday(7), QTime(9, 0))),
                    pauseRecord(QDateTime(day, QTime(15, 30)))}));
    selectRow(0, 4);
    enter(day, 10, 20);
    click(screen->optTimeMove[0]);
    screen->txtMoveMin->setText(QStringLiteral("15"));
    click(screen->cmdShowSchedule);
    frmNetDayStep *preview = frmNetDayStep::loaded();
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(preview->ShowMode, ShowModeCode::smReference);
    EXPECT_EQ(preview->ShowDate, day);
    EXPECT_EQ(preview->ShowPatternNo, 5);
    EXPECT_EQ(preview->EditPatternNo, 213);
    EXPECT_EQ(preview->lblMoveMode[0]->text(), QStringLiteral("繰上げ"));
    EXPECT_EQ(preview->lblMoveTime[0]->text(), QStringLiteral("10:20"));
    EXPECT_EQ(preview->lblMoveMinute->text(), QStringLiteral("15分"));
    EXPECT_EQ(preview->lblMoveMode[1]->text(), QStringLiteral("休止"));
    EXPECT_EQ(preview->lblMoveTime[1]->text(), QStringLiteral("15:30"));
    EXPECT_TRUE(screen->isHidden());
    EXPECT_TRUE(preview->isVisible());

    click(preview->cmdBack);
    QTRY_VERIFY(frmNetDayStep::loaded() == nullptr);
    EXPECT_TRUE(screen->isVisible());
    EXPECT_TRUE(screen->isEnabled());
    EXPECT_TRUE(childWindowFrame(screen)->isVisible());
    QTRY_COMPARE(screen->focusWidget(), screen->cmdSet);
    // The preview ran under pattern number 213. After it closes, no row with a pattern above 100
    // may be left in these tables of the session copy.
    Database db = session();
    for (const char *table : {"tblBroadcast", "tblInterval", "tblBgm"})
        EXPECT_EQ(db.scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE fldPatternNo > 100").arg(QLatin1String(table))).toInt(), 0);
}

// The reverse of the preview above: the pause comes from the entry in an empty row, the shift from
// the other list.
TEST_F(NetMoveUpDownTest, ThePreviewOfAPauseCarriesTheDaysListedShift)
{
    const QDate day = workday(3);
    open(table({shiftRecord(QDateTime(day, QTime(8, 10)), 2, 10)}));
    showTab(1);
    selectRow(1, 2);
    enter(day, 12, 0);
    click(screen->cmdShowSchedule);
    frmNetDayStep *preview = frmNetDayStep::loaded();
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(preview->EditPatternNo, 212);
    EXPECT_EQ(preview->lblMoveMode[0]->text(), QStringLiteral("繰下げ"));
    // The preview pads the hour with a blank, where the lists write a leading zero.
    EXPECT_EQ(preview->lblMoveTime[0]->text(), QStringLiteral(" 8:10"));
    EXPECT_EQ(preview->lblMoveMinute->text(), QStringLiteral("10分"));
    EXPECT_EQ(preview->lblMoveMode[1]->text(), QStringLiteral("休止"));
    EXPECT_EQ(preview->lblMoveTime[1]->text(), QStringLiteral("12:00"));

    // Closing the time-shift screen closes the preview with it.
    screen->close();
    QTRY_VERIFY(screen.isNull() && frmNetDayStep::loaded() == nullptr);
}

// ---- the unit's refusals and faults

TEST_F(NetMoveUpDownTest, ASendRefusedWhileTheUnitBroadcastsGoesAgainInStandby)
{
    open();
    setInto(1, workday(2));
    unit.state().setMode(0x11);
    sendLists();
    // The first request is refused and the second accepted, but the table itself goes out once,
    // after the accepted request.
    EXPECT_EQ(sent(LanCommand::cmdShiftSendRq).size(), 2);
    EXPECT_EQ(sent(LanCommand::cmdShiftSend).size(), 1);
    EXPECT_EQ(unit.state().shiftPauseTable(), sent(LanCommand::cmdShiftSend).front().bytes.mid(21));
    EXPECT_EQ(rowTexts(0, 1).front(), dateText(workday(2)));
}

// The reload after the send cannot switch automatic broadcast back on: the keep-alive that
// follows the refusal ends the reload, the unit's day and table are read again, and the screen
// is the operator's.
TEST_F(NetMoveUpDownTest, AReturnToAutomaticBroadcastRefusedAfterASendReadsTheUnitAgain)
{
    open();
    setInto(1, workday(2));
    unit.state().setMode(0x11);
    // The mode change that precedes the send is let through; the refusal meets the later one,
    // which would bring automatic broadcast back.
    unit.scenario().on(LanCommand::cmdActModeChange).after(1).reply(LanResult::resNoSchedule, 3);
    const auto reads = sent(LanCommand::cmdShiftRecv).size();
    // Two boxes follow the one click, so both answers are queued in their order. sendLists()
    // queues just the Yes.
    PromptSeam::queueAnswer(mbrYes); // 47
    PromptSeam::queueAnswer(mbrOk);  // 158
    click(screen->cmdSend);
    ASSERT_TRUE(testWaitFor([&] { return sent(LanCommand::cmdShiftRecv).size() > reads; }, 5000));
    waitIdle();
    EXPECT_EQ(lastMessage(), 158);
    EXPECT_EQ(sentAfterLast(LanCommand::cmdActModeChange).mid(0, 3),
              (QList<quint8>{LanCommand::cmdTodayRecvRq, LanCommand::cmdTodayRecv, LanCommand::cmdShiftRecvRq}));
    EXPECT_TRUE(screen->cmdBack->isEnabled());
}

TEST_F(NetMoveUpDownTest, ALinkLostAfterTheSendAnswerKeepsTheUnitsTable)
{
    const QByteArray old = table({shiftRecord(QDateTime(workday(4), QTime(8, 0)), 1, 5)});
    open(old);
    setInto(2, workday(2));
    // The link goes down at the table frame, after the send request has been accepted. The unit
    // must then still hold the old table and not a part of the new one.
    unit.scenario().on(LanCommand::cmdShiftSend).drop();
    PromptSeam::queueAnswer(mbrYes);
    PromptSeam::queueAnswer(mbrOk);
    click(screen->cmdSend);
    QTRY_VERIFY_WITH_TIMEOUT(screen.isNull(), 5000);
    EXPECT_EQ(lastMessage(), 86);   // "本体から通信が切断されました。"
    EXPECT_EQ(unit.state().shiftPauseTable(), old);
    QTRY_VERIFY(frmMainMenu::loaded()->isVisible());
}

// The length is checked before the acknowledgement: a table one byte short, 200 bytes in place of
// 201, is not acknowledged, and the screen closes with an error.
TEST_F(NetMoveUpDownTest, ATableOfTheWrongLengthClosesTheScreenSendingNothing)
{
    prepareUnit();
    startProgram();
    unit.scenario().on(LanCommand::cmdShiftRecvRq).shortData(1);
    // load() creates the screen ahead of the menu click, so the shorter delay is already in place
    // when the start-up requests begin.
    frmNetMoveUpDown::load()->shiftRequestDelayMs = 5;
    PromptSeam::queueAnswer(mbrOk);
    pressMenu(13);
    screen = frmNetMoveUpDown::loaded();
    QTRY_VERIFY_WITH_TIMEOUT(screen.isNull(), 5000);
    EXPECT_EQ(unit.recorder().framesOf(From::Unit, LanCommand::cmdShiftRecv).front().bytes.size(), 200);
    EXPECT_TRUE(sent(LanCommand::cmdShiftRecv).isEmpty());
    EXPECT_TRUE(sent(LanCommand::cmdShiftSendRq).isEmpty());
    EXPECT_EQ(boxesShown().back().icon, 16);
}

// A refusal in place of the table ends the session with a message of its own, and the menu comes
// back.
TEST_F(NetMoveUpDownTest, AUnitWithoutATableClosesTheScreenWithMessage83)
{
    prepareUnit();
    startProgram();
    unit.scenario().on(LanCommand::cmdShiftRecvRq).reply(LanResult::resNoSchedule);
    frmNetMoveUpDown::load()->shiftRequestDelayMs = 5;
    PromptSeam::queueAnswer(mbrOk);
    pressMenu(13);
    screen = frmNetMoveUpDown::loaded();
    QTRY_VERIFY_WITH_TIMEOUT(screen.isNull(), 5000);
    EXPECT_EQ(lastMessage(), 83);
    EXPECT_EQ(boxesShown().back().text, QStringLiteral("本体にスケジュールが登録されていません。"));
    QTRY_VERIFY(frmMainMenu::loaded()->isVisible());
}

// The session copy kept back by the storage at start-up: told once by its cause and file, and the
// screen closes with its session instead of waiting disabled for ever.
TEST_F(NetMoveUpDownTest, ASessionCopyTheStorageKeepsBackAtStartUpIsToldOnceAndTheScreenCloses)
{
    const QString net = QStringLiteral("QVR-NET.dat");
    const struct {
        bool lasting;
        int code;
        QString cause;
    } cases[] = {
        {true, SQLITE_BUSY, gfnsHeldFileCause()},
        {false, SQLITE_IOERR, gfnFileSystemError(EIO).description},
        {false, SQLITE_NOTADB, gfnsDamagedDatabaseCause()},
    };
    prepareUnit();
    startProgram();
    // The program is started once and the screen opened anew for each fault, so a case also
    // depends on the one before it having closed its session properly.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.code);
        const QString path = programFile(net);
        const auto disconnects = sent(LanCommand::cmdDisconnect).size();
        const auto boxes = boxesShown().size();
        setDatabaseFault(storageFault(path, DbAccess::Open, {}, c.lasting, c.code));
        // Declared inside the loop, so the fault is lifted at the end of each round, before the
        // next path and counts are taken.
        const auto cleared = qScopeGuard([] { setDatabaseFault({}); });
        PromptSeam::queueAnswer(mbrOk);
        pressMenu(13);
        screen = frmNetMoveUpDown::loaded();
        QTRY_VERIFY_WITH_TIMEOUT(screen.isNull(), 5000);
        // The next round presses this button, which must be enabled again by then.
        QTRY_VERIFY(frmMainMenu::loaded()->findChild<QPushButton *>(QStringLiteral("cmdMenu_13"))->isEnabled());
        ASSERT_EQ(boxesShown().size(), boxes + 1);
        EXPECT_EQ(boxesShown().back().text, c.cause + QStringLiteral(": ") + path);
        // No round gets as far as asking for the day, so the list stays empty over the whole loop.
        EXPECT_TRUE(sent(LanCommand::cmdTodayRecvRq).isEmpty());
        QTRY_COMPARE(sent(LanCommand::cmdDisconnect).size(), disconnects + 1);
    }
}

TEST_F(NetMoveUpDownTest, ARecordNoCalendarCanHoldClosesTheScreenSendingNothing)
{
    prepareUnit();
    // 0xA0 is not a BCD byte, its upper digit being ten, so the record has no valid year although
    // the table has the right length.
    unit.state().setShiftPauseTable(table({bytes({0xA0, 0x25, 0x06, 0x10, 0x07, 0x30, 0x00, 0x00, 0x02, 0x0F})}));
    startProgram();
    frmNetMoveUpDown::load()->shiftRequestDelayMs = 5;
    PromptSeam::queueAnswer(mbrOk);
    pressMenu(13);
    screen = frmNetMoveUpDown::loaded();
    QTRY_VERIFY_WITH_TIMEOUT(screen.isNull(), 5000);
    EXPECT_EQ(boxesShown().back().text, QStringLiteral("本体から受信した繰上げ・繰下げ、休止の内容が正しくありません。"));
    // In contrast to a table of the wrong length, this one is acknowledged first; its contents are
    // refused afterwards.
    EXPECT_EQ(sent(LanCommand::cmdShiftRecv).front().bytes.mid(20), bytes({0x52, 0xF0, 0x00}));
    EXPECT_TRUE(sent(LanCommand::cmdShiftSendRq).isEmpty());
}

TEST_F(NetMoveUpDownTest, AReloadAfterMidnightEndsWithTheDateChange)
{
    const QDate opened = today().addDays(-1);
    // The screen is opened as of yesterday, so on 1 January that day would fall in the year
    // before.
    if (opened.year() != today().year())
        GTEST_SKIP() << "yesterday lies outside the schedule's years";
    // Unit and screen must agree on yesterday while opening, or the first day request would
    // already be refused. The screen gets the same day through its clock.
    unit.state().setClock(QDateTime(opened, QTime(23, 59)));
    open(table({}), opened);
    EXPECT_EQ(screen->today(), opened);
    // The edit makes the reload ask message 48 first, which is why two answers are queued below.
    setInto(1, workday(2));
    // Midnight passes on the unit: it refuses the day the screen still asks for.
    unit.state().setClock(QDateTime(today(), QTime(0, 0, 5)));
    PromptSeam::queueAnswer(mbrYes);
    PromptSeam::queueAnswer(mbrOk);
    click(screen->cmdReload);
    QTRY_VERIFY_WITH_TIMEOUT(screen.isNull(), 5000);
    const std::vector<PromptSeam::Prompt> shown = boxesShown();
    ASSERT_GE(shown.size(), 2u);
    EXPECT_EQ(shown[shown.size() - 2].number, 48);
    EXPECT_TRUE(shown.back().text.startsWith(QStringLiteral("日付が替わりました。"))) << shown.back().text.toStdString();
    // The last day request still carries the day the screen was opened on, as four BCD bytes: 9
    // June 2025 would be 20 25 06 09. The unit's refusal of that day is what leads to the
    // date-change message.
    EXPECT_EQ(sent(LanCommand::cmdTodayRecvRq).back().bytes.mid(21),
              bytes({quint8(bcdOf(opened.year() / 100)), quint8(bcdOf(opened.year() % 100)), quint8(bcdOf(opened.month())),
                     quint8(bcdOf(opened.day()))}));
    QTRY_VERIFY(frmMainMenu::loaded()->isVisible());
}

} // namespace
