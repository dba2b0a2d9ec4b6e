// The unit-settings screen driven as the operator drives it: a project made from the shipped
// templates, the screen opened as the menu opens it, rows chosen in its list, editors clicked
// and typed into, prompts answered through the seam; then the stored rows are checked.
#include "core/ProgramState.h"
#include "core/ProjectSchema.h"
#include "devicedata/frmSetSetting.h"
#include "platform/Database.h"
#include "platform/MsgBoxCodes.h"
#include "platform/Printers.h"
#include "platform/PromptSeam.h"
#include "platform/SpreadGrid.h"
#include "platform/SystemBeep.h"
#include "printing/frmSetPrinter.h"
#include "tests/devicedata/SetSettingFixture.h"
#include "tests/support/SmallDisk.h"

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <cerrno>
#include <gtest/gtest.h>

namespace {

// Lets texts kept as char16_t pointers, as in the case tables below, be compared with a QString.
// No length is passed, so the text must end in a null character.
QString u16(const char16_t *text) { return QString::fromUtf16(text); }

using SetSettingTest = SetSettingFixture;

// No row is stored before open(), so the values checked here are the ones the fixture's project
// starts with.
TEST_F(SetSettingTest, OpensOnTheFirstRowWithItsHintAndTheRowsInUse)
{
    open();
    EXPECT_EQ(form->windowTitle(), QStringLiteral("装置設定"));
    EXPECT_EQ(shownRow(), 1);
    EXPECT_TRUE(control<QGroupBox>(QStringLiteral("fraSet_0"))->isVisible());
    EXPECT_FALSE(control<QGroupBox>(QStringLiteral("fraSet_1"))->isVisible());
    EXPECT_EQ(control<QLineEdit>(QStringLiteral("txtSecond"))->text(), QStringLiteral("3"));
    EXPECT_TRUE(control<QLabel>(QStringLiteral("lblHint"))->text().startsWith(QStringLiteral("放送を開始する前に")));
    EXPECT_TRUE(button(QStringLiteral("optTenKey_0"))->hasFocus());
    EXPECT_TRUE(control<QPushButton>(QStringLiteral("cmdPrint"))->isEnabled());
    // Working bytes are the developer's: hidden outside debug mode.
    for (int col = 4; col <= 9; ++col)
        EXPECT_TRUE(grid()->ColHidden(col)) << col;
    EXPECT_EQ(content(5), QStringLiteral("なし"));
    // The template uses five remote broadcasts, named as terminals.
    EXPECT_TRUE(rowShown(17));
    // Remote broadcast n sits in row 12 + n, so five of them fill rows 13 to 17 and row 18 is the
    // first hidden one.
    EXPECT_FALSE(rowShown(18));
    EXPECT_EQ(item(13), QStringLiteral("リモート放送端子１"));
    // Row 7 (NTP server) is greyed while the correction is not by NTP.
    EXPECT_EQ(itemColour(7), 0x808080u);
    // Opening fills the editors by program; that must not count as an edit by the operator.
    EXPECT_FALSE(gState().gfEdited);
}

// Each press is stored at once, after the number has been brought into the row's range. In row 1,
// with 5 stored, 1 replaces the 5 and 8 makes 18, which is cut to 15 with a beep. In row 4 a 0
// becomes 1 with a beep but is left unselected, so 2 and 0 then extend it to 12 and 120. Index 10
// clears the number, and row 4 then falls back to its lowest value, 1, without a beep.
TEST_F(SetSettingTest, TenKeyPadClampsAndStoresAsItGoes)
{
    const struct {
        int row;
        SettingValues before;
        std::vector<int> keys;          // ten-key indexes pressed in turn
        QString text;
        bool selected;                  // the next digit starts a new number
        int beeps;
        SettingValues after;
        const char16_t *content;
    } cases[] = {
        {1, {5, 255, 255, 255}, {1, 8}, QStringLiteral("15"), true, 1, {15, 255, 255, 255}, u"　１５秒"},
        {4, {44, 1, 255, 255}, {0}, QStringLiteral("1"), false, 1, {1, 0, 255, 255}, u"　　１秒"},
        {4, {44, 1, 255, 255}, {0, 2, 0}, QStringLiteral("120"), true, 1, {120, 0, 255, 255}, u"１２０秒"},
        {4, {5, 0, 255, 255}, {10}, QStringLiteral("1"), true, 0, {1, 0, 255, 255}, u"　　１秒"},
    };
    for (const auto &c : cases) {
        // The row is written before open(), so that the screen starts from this case's values. In
        // row 4 the second value is 1 beforehand in two of the cases and must be 0 after any
        // press.
        setStored(c.row, c.before);
        open();
        chooseRow(c.row);
        ASSERT_EQ(shownRow(), c.row);
        // Counted after the row is chosen, so a beep made while moving to the row is not taken for
        // one of the pad's.
        const int beeps = SystemBeep::count();
        for (int key : c.keys)
            QTest::mouseClick(button(QStringLiteral("optTenKey_%1").arg(key)), Qt::LeftButton);
        auto *box = control<QLineEdit>(QStringLiteral("txtSecond"));
        EXPECT_EQ(box->text(), c.text) << c.row;
        // The box counts as selected when its whole text is. An empty box would compare equal too,
        // but the check above has already fixed the text.
        EXPECT_EQ(box->selectedText() == box->text(), c.selected) << c.row;
        EXPECT_EQ(SystemBeep::count() - beeps, c.beeps) << c.row;
        EXPECT_EQ(stored(c.row), c.after) << c.row;
        EXPECT_EQ(content(c.row), u16(c.content)) << c.row;
        // The screen is dropped so that the next case opens a fresh one on its own stored row.
        frmSetSetting::unload();
    }
}

// A write refused for lack of room must leave three places agreeing on the old number: the box,
// the list and the project file. The edited flag must stay down as well, because nothing was
// changed.
TEST_F(SetSettingTest, ADigitTheProgramFolderRefusesIsToldOnceAndTheBoxShowsTheStoredNumber)
{
    SmallDisk disk("1m");
    if (!disk.mounted())
        GTEST_SKIP() << "a tmpfs cannot be mounted here (needs root and mount rights)";
    setStored(4, {5, 0, 255, 255});
    ASSERT_TRUE(disk.holdProgramFolder());
    const QString working = disk.filePath(QStringLiteral("QVR-PC.dat"));
    open();
    chooseRow(4);
    // Filled only after the screen is open and the row chosen, so these steps still have room and
    // the refused write is the one made by the digit.
    ASSERT_TRUE(disk.fill());

    // Remembers how many prompts came before, so that the check looks only at those the click
    // causes.
    const size_t from = PromptSeam::shown().size();
    // Queued before the click, because the prompt is raised and answered while the click is still
    // being handled.
    PromptSeam::queueAnswer(mbrOk);
    QTest::mouseClick(button(QStringLiteral("optTenKey_2")), Qt::LeftButton);
    EXPECT_TRUE(toldRefusedWrite(from, ENOSPC, working));
    EXPECT_EQ(control<QLineEdit>(QStringLiteral("txtSecond"))->text(), QStringLiteral("5"));
    EXPECT_EQ(content(4), QStringLiteral("　　５秒"));
    EXPECT_FALSE(gState().gfEdited);
    // Read through a separate read-only connection, so the 5 comes from the file and not from
    // anything the screen holds.
    EXPECT_EQ(Database(working, Database::Mode::ReadOnly)
                  .scalar(QStringLiteral("SELECT fldValue1 FROM tblSetting WHERE fldSettingNo = 4"))
                  .toInt(),
              5);
}

// A digit key acts as a click on the button of that number and moves the focus there. Keys after
// the first are therefore sent to whichever widget has the focus, not to the button the test began
// with.
TEST_F(SetSettingTest, DigitKeysOnThePadPressTheirButtons)
{
    open();
    auto *zero = button(QStringLiteral("optTenKey_0"));
    zero->setFocus();
    QTest::keyClick(zero, Qt::Key_1);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_2);
    EXPECT_TRUE(button(QStringLiteral("optTenKey_2"))->hasFocus());
    // 1 replaces the stored number and 2 extends it to 12, which is still within row 1's limit of
    // 15.
    EXPECT_EQ(stored(1)[0], 12);
    // Backspace stands for button 10, the clearing one. Row 1 may hold 0, so the number drops from
    // 12 to 0, where row 4 would show 1.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backspace);
    EXPECT_TRUE(button(QStringLiteral("optTenKey_10"))->hasFocus());
    EXPECT_EQ(stored(1)[0], 0);
}

TEST_F(SetSettingTest, ChoosingAChoiceStoresItOnlyWhenItChanges)
{
    open();
    chooseRow(5);
    ASSERT_TRUE(control<QGroupBox>(QStringLiteral("fraSet_1"))->isVisible());
    EXPECT_EQ(button(QStringLiteral("optMode_1"))->text(), QStringLiteral("あり"));
    // This row offers two choices, so the third button of the shared group stays hidden.
    EXPECT_FALSE(button(QStringLiteral("optMode_2"))->isVisible());
    // The row already holds 0. Choosing it again must write nothing, which the edited flag shows.
    choose(0);
    EXPECT_FALSE(gState().gfEdited);

    choose(1);
    EXPECT_EQ(stored(5), (SettingValues{1, 255, 255, 255}));
    EXPECT_TRUE(gState().gfEdited);
    EXPECT_EQ(content(5), QStringLiteral("あり"));
}

// Rows kept for the general edition cannot be entered in the school edition: the selection moves
// down to the next usable row with one beep for each row passed. Their stored values are left
// alone, although the list shows a fixed text in their place.
TEST_F(SetSettingTest, EnterWalksTheRowsAndSkipsTheGeneralOnesInTheSchoolEdition)
{
    gState().gfSchoolMode = true;
    setStored(9, {1, 255, 255, 255});
    open();
    EXPECT_EQ(content(2), QStringLiteral("（一般用のみ）"));
    EXPECT_EQ(content(9), QStringLiteral("（一般用のみ）"));

    int beeps = SystemBeep::count();
    // Rows 9, 10 and 11 are passed over, hence three beeps and a stop at row 12.
    chooseRow(9);
    EXPECT_EQ(shownRow(), 12);
    EXPECT_EQ(SystemBeep::count() - beeps, 3);

    chooseRow(8);
    // Counted again after row 8 is chosen, so only the beeps of the Enter below are measured.
    beeps = SystemBeep::count();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(shownRow(), 12);
    EXPECT_EQ(SystemBeep::count() - beeps, 3);
    EXPECT_EQ(stored(9), (SettingValues{1, 255, 255, 255}));
    // The last row in use: Enter goes no further.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(shownRow(), 13);
    // Four of the six presses go from row 13 to row 17; the other two must leave the selection
    // there.
    for (int i = 0; i < 6; ++i)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(shownRow(), 17);
}

// Enter moves on only when the screen has seen both its press and its release. If a release alone
// were enough, closing a message with Enter would also move the operator off the row being edited.
TEST_F(SetSettingTest, EnterThatAnsweredABoxDoesNotWalkOnWhenReleasedOverTheScreen)
{
    open();
    chooseRow(5);
    QWidget *choice = QApplication::focusWidget();
    ASSERT_NE(choice, nullptr);

    // The press went to a box over the screen, which it closed; the release comes to the choice
    // that has the focus again.
    QWidget box;
    box.show();
    QTest::keyPress(&box, Qt::Key_Return);
    box.close();
    QTest::keyRelease(choice, Qt::Key_Return);
    EXPECT_EQ(shownRow(), 5);

    // Pressed and released over the screen, Enter walks on as before.
    QTest::keyClick(choice, Qt::Key_Return);
    EXPECT_EQ(shownRow(), 6);
}

// Row 6 holds the correction method, where 2 is NTP, and row 8 the time as start hour, start
// minute, end hour and end minute. Changing to or from NTP asks first and then resets row 8; it
// also opens or closes row 7, the server's address.
TEST_F(SetSettingTest, SwitchingToNtpAndBackResetsTheCorrectionTime)
{
    open();
    int beeps = SystemBeep::count();
    // Row 7 is greyed, so the selection passes it with one beep and stops at row 8.
    chooseRow(7);
    EXPECT_EQ(shownRow(), 8);
    EXPECT_EQ(SystemBeep::count() - beeps, 1);
    EXPECT_EQ(control<QLabel>(QStringLiteral("lblAdjustTime"))->text(), QStringLiteral("修正時刻範囲"));

    chooseRow(6);
    PromptSeam::queueAnswer(mbrYes);
    choose(2);
    EXPECT_EQ(shownMessages(), QStringList{u16(u"修正する時刻範囲を初期値に設定します。\r\nよろしいですか？")});
    EXPECT_EQ(stored(6)[0], 2);
    // With NTP, start and end are both 1:00 and the list shows a single time. Without it the
    // default runs from 0:50 to 1:10 and is shown as a span.
    EXPECT_EQ(stored(8), (SettingValues{1, 0, 1, 0}));
    EXPECT_EQ(content(8), u16(u"　１時　０分"));
    EXPECT_EQ(shownRow(), 6);
    EXPECT_EQ(itemColour(7), SpreadGrid::Black);
    chooseRow(7);
    EXPECT_EQ(shownRow(), 7);
    EXPECT_TRUE(control<QGroupBox>(QStringLiteral("fraSet_5"))->isVisible());

    chooseRow(6);
    PromptSeam::queueAnswer(mbrYes);
    choose(1);
    EXPECT_EQ(PromptSeam::shown().back().text, u16(u"修正する時刻を初期値に設定します。\r\nよろしいですか？"));
    EXPECT_EQ(stored(6)[0], 1);
    EXPECT_EQ(stored(8), (SettingValues{0, 50, 1, 10}));
    EXPECT_EQ(content(8), u16(u"　０時５０分～　１時１０分"));

    // Between the two other methods nothing is asked.
    choose(0);
    // Still the two prompts from the changes to and from NTP; going from method 1 to 0 adds none.
    EXPECT_EQ(PromptSeam::shown().size(), 2u);
    EXPECT_EQ(stored(6)[0], 0);
    EXPECT_EQ(itemColour(7), 0x808080u);
    chooseRow(7);
    EXPECT_EQ(shownRow(), 8);
}

// The click has already moved the mark to the refused choice, so after a No the screen must check
// the old button again as well as leave rows 6 and 8 as they were.
TEST_F(SetSettingTest, AnsweringNoKeepsTheCorrectionMethod)
{
    open();
    chooseRow(6);
    PromptSeam::queueAnswer(mbrNo);
    choose(2);
    EXPECT_EQ(stored(6)[0], 0);
    EXPECT_EQ(stored(8), (SettingValues{0, 50, 1, 10}));
    EXPECT_TRUE(button(QStringLiteral("optMode_0"))->isChecked());
    EXPECT_FALSE(gState().gfEdited);
    // Row 7 is still passed over, which shows that the refused method did not open it.
    chooseRow(7);
    EXPECT_EQ(shownRow(), 8);
}

// When one end of the range is moved past the other, the other end follows it, so the stored start
// is never later than the stored end.
TEST_F(SetSettingTest, TheCorrectionRangeNeverEndsBeforeItStarts)
{
    setStored(8, {8, 0, 9, 0});
    open();
    chooseRow(8);
    // QComboBox emits activated only for a choice made by the user, not for setCurrentIndex, so
    // the signal is sent by hand. This local name hides the fixture's choose() within the test.
    auto choose = [](QComboBox *combo, int index) {
        combo->setCurrentIndex(index);
        emit combo->activated(index);
    };
    EXPECT_EQ(control<QComboBox>(QStringLiteral("cboAdjustHour_0"))->currentText(), u16(u"　８"));
    // The start moves from 8:00 to 10:00, past the end at 9:00, so the end is pulled up to 10:00.
    choose(control<QComboBox>(QStringLiteral("cboAdjustHour_0")), 10);
    EXPECT_EQ(stored(8), (SettingValues{10, 0, 10, 0}));
    // Now the end goes back to 7:00, before the start at 10:00, and the start is pulled down with
    // it.
    choose(control<QComboBox>(QStringLiteral("cboAdjustHour_1")), 7);
    EXPECT_EQ(stored(8), (SettingValues{7, 0, 7, 0}));
    // 7:00 to 7:30 is in order, so the start is not touched.
    choose(control<QComboBox>(QStringLiteral("cboAdjustMinute_1")), 30);
    EXPECT_EQ(stored(8), (SettingValues{7, 0, 7, 30}));
    EXPECT_EQ(content(8), u16(u"　７時　０分～　７時３０分"));
}

// Row 9 allows seconds and row 10 time signals. While a step of a daily pattern uses one of them,
// its row cannot be set to 0: a message is shown, the stored 1 stays, the button for 1 is checked
// again and the matching program flag remains set.
TEST_F(SetSettingTest, StepsThatUseSecondsOrTimeSignalsKeepTheirSetting)
{
    const struct {
        int row;
        const char *field;
        const char16_t *message;
    } cases[] = {
        {9, "fldSecond", u"日課パターンに秒が指定されています。"},
        {10, "fldTimeStamp", u"日課パターンに時報が指定されています。"},
    };
    for (const auto &c : cases) {
        setStored(c.row, {1, 255, 255, 255});
        addStep(QLatin1String(c.field));
        open();
        chooseRow(c.row);
        PromptSeam::queueAnswer(mbrOk);
        choose(0);
        EXPECT_EQ(PromptSeam::shown().back().text, u16(c.message));
        EXPECT_EQ(stored(c.row)[0], 1) << c.row;
        EXPECT_TRUE(button(QStringLiteral("optMode_1"))->isChecked()) << c.row;
        EXPECT_TRUE(c.row == 9 ? gState().gfUseSecond : gState().gfUseTimeSignal) << c.row;
        // The next case stores a different row, which a newly opened screen has to read.
        frmSetSetting::unload();
    }
}

// The address is written as a whole when the box loses the focus, when another row is chosen or
// when Enter moves on, and it must land in row 7 even though the selection is already leaving it.
TEST_F(SetSettingTest, AddressIsStoredWhenTheOperatorLeavesTheBox)
{
    // Method 2 is NTP; with another method row 7 could not be entered.
    setStored(6, {2, 255, 255, 255});
    open();
    chooseRow(7);
    ASSERT_EQ(shownRow(), 7);
    ASSERT_NE(form->findChild<QWidget *>(QStringLiteral("ucIpAddress")), nullptr);
    // Moving from octet to octet is not leaving the box: only the finished address is stored.
    typeAddress("10.0.0.1");
    EXPECT_EQ(stored(7), (SettingValues{0, 0, 0, 0}));
    grid()->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(stored(7), (SettingValues{10, 0, 0, 1}));
    EXPECT_EQ(content(7), u16(u"　１０.　　０.　　０.　　１"));
    EXPECT_TRUE(PromptSeam::shown().empty());

    // A first octet above 223 is put back to 223 with a message; the other octets stay.
    PromptSeam::queueAnswer(mbrOk);
    // The third digit completes the octet, so it is checked at once, before the box is left.
    typeAddress("250");
    EXPECT_EQ(shownMessages(), QStringList{u16(u"250 の入力は無効です。0 と 223 の間の値を指定してください。")});
    EXPECT_EQ(octetBox(0)->text(), QStringLiteral("223"));
    chooseRow(8); // leaving the box for another row stores it in its own row
    EXPECT_EQ(stored(7), (SettingValues{223, 0, 0, 1}));
    // Row 8 is the row being entered; it must not receive the octets.
    EXPECT_EQ(stored(8), (SettingValues{0, 50, 1, 10}));

    // Shown again, the box holds the stored octets; an octet still being typed when Enter
    // moves on is checked before the address is stored.
    chooseRow(7);
    const QStringList shownOctets{octetBox(0)->text(), octetBox(1)->text(), octetBox(2)->text(), octetBox(3)->text()};
    EXPECT_EQ(shownOctets, (QStringList{"223", "0", "0", "1"}));
    typeAddress("192.168.1.10");
    // Two digits do not complete the octet, and the 9 put in front of them makes 925 without a
    // check. The number is therefore still out of range when Enter is pressed, and only the check
    // made on leaving can bring it to 223.
    typeAddress("25");
    QTest::keyClick(octetBox(0), Qt::Key_Home);
    QTest::keyClick(octetBox(0), '9');
    ASSERT_EQ(octetBox(0)->text(), QStringLiteral("925"));
    PromptSeam::queueAnswer(mbrOk);
    QTest::keyClick(octetBox(0), Qt::Key_Return);
    EXPECT_EQ(shownRow(), 8);
    EXPECT_EQ(PromptSeam::shown().back().text, u16(u"925 の入力は無効です。0 と 223 の間の値を指定してください。"));
    EXPECT_EQ(stored(7), (SettingValues{223, 168, 1, 10}));
    EXPECT_EQ(stored(8), (SettingValues{0, 50, 1, 10}));

    chooseRow(7);
    // The clearing button stores at once, without the box being left. Four zeros count as no
    // address, and the list says so in words.
    QTest::mouseClick(button(QStringLiteral("optClearIP")), Qt::LeftButton);
    EXPECT_EQ(stored(7), (SettingValues{0, 0, 0, 0}));
    EXPECT_EQ(content(7), QStringLiteral("設定なし"));
    EXPECT_EQ(octetBox(3)->text(), QStringLiteral("0"));
}

// The editor shown depends on the row's stored mode, not on its number: with mode 10, row 5 is
// edited through the chime list instead of its usual two choices.
TEST_F(SetSettingTest, AChimeRowIsChosenFromTheChimeList)
{
    {
        // The mode is changed by SQL because setStored() is given only the row's values. The block
        // ends this connection before the screen opens the project.
        Database project(programFile(QStringLiteral("QVR-PC.dat")));
        project.execute(QStringLiteral("UPDATE tblSetting SET fldMode = 10, fldValue1 = 3 WHERE fldSettingNo = 5"));
    }
    open();
    chooseRow(5);
    ASSERT_TRUE(control<QGroupBox>(QStringLiteral("fraSet_2"))->isVisible());
    EXPECT_EQ(grid("sstChime")->ActiveRow(), 3); // row c is channel c
    clickCell(grid("sstChime"), 7);
    EXPECT_EQ(stored(5), (SettingValues{7, 255, 255, 255}));
    EXPECT_EQ(content(5), u16(u"７ｃｈ"));
}

TEST_F(SetSettingTest, DebugModeShowsTheWorkingBytesAndControls)
{
    gState().gfDebugMode = true;
    open();
    for (int col = 4; col <= 9; ++col)
        EXPECT_FALSE(grid()->ColHidden(col)) << col;
    EXPECT_EQ(grid()->GetText(9, 4), QStringLiteral("2")); // the duration's kind
    for (const char *name : {"lblSettingNo", "txtSecond"})
        EXPECT_TRUE(control<QWidget>(QLatin1String(name))->isVisible()) << name;
}

// --- remote broadcasts ---

TEST_F(SetSettingTest, TheCountOfRemoteBroadcastsDecidesTheRowsShown)
{
    // Row 20 is remote broadcast 8, outside the five in use at first. Its values must survive
    // being shown and then hidden again.
    setStored(20, {3, 2, 1, 1});
    open();
    chooseRow(12);
    // Choice 2 brings 31 broadcasts into use, rows 13 to 43, and their names lose the word for
    // terminal. Choice 1 goes back to five, and choice 0 leaves none.
    choose(2);
    EXPECT_EQ(stored(12)[0], 2);
    EXPECT_TRUE(rowShown(43));
    EXPECT_FALSE(rowShown(44));
    EXPECT_EQ(item(13), QStringLiteral("リモート放送１"));
    EXPECT_EQ(item(43), QStringLiteral("リモート放送３１"));
    EXPECT_EQ(grid()->VisibleRows(), 21);
    // A row listed without "端子" is still found by its stored name, for its hint and its write.
    chooseRow(43);
    EXPECT_TRUE(control<QLabel>(QStringLiteral("lblHint"))->text().startsWith(QStringLiteral("リモート入力で起動")));
    // Row 1 of the message list means no message, so row 2 is message 1. It is stored with a
    // repeat count of 1 and no chimes.
    clickCell(grid("sstMessage"), 2);
    EXPECT_EQ(stored(43), (SettingValues{1, 1, 0, 0}));
    chooseRow(12);

    choose(1);
    EXPECT_FALSE(rowShown(18));
    EXPECT_EQ(item(17), QStringLiteral("リモート放送端子５"));
    // Using fewer broadcasts hides rows but does not clear what they hold.
    EXPECT_EQ(stored(20), (SettingValues{3, 2, 1, 1}));

    choose(0);
    EXPECT_FALSE(rowShown(13));
    // No remote broadcast in use: row 12 is the last, Enter stays there with its editor.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(shownRow(), 12);
    EXPECT_TRUE(control<QGroupBox>(QStringLiteral("fraSet_1"))->isVisible());
}

// The clock device and the external chime, channel 31, exclude each other among the broadcasts in
// use. The rule is checked from both sides: when more broadcasts are taken into use while the
// device is on, and when the device is switched on while a broadcast uses that chime.
TEST_F(SetSettingTest, TheClockDeviceKeepsTheExternalChimeOutOfRemoteBroadcasts)
{
    setStored(11, {1, 255, 255, 255});
    setStored(32, {1, 1, 0, 31}); // remote broadcast 20 ends with the external chime
    gState().gfUseClockDevice = true;
    open();
    chooseRow(12);
    PromptSeam::queueAnswer(mbrOk);
    // Five broadcasts are in use, so number 20 does not matter yet. Choice 2 would bring it in
    // with its closing chime 31, and the change is refused.
    choose(2);
    EXPECT_EQ(shownMessages(), QStringList{u16(u"リモート放送で外部チャイムが設定されています。")});
    EXPECT_EQ(stored(12)[0], 1);
    EXPECT_TRUE(button(QStringLiteral("optMode_1"))->isChecked());
    EXPECT_FALSE(rowShown(18));

    // The clock device itself cannot be switched on over an external chime in use.
    setStored(11, {0, 255, 255, 255});
    // Row 13 is the first broadcast and so among the five in use; here the external chime is its
    // opening one.
    setStored(13, {0, 1, 31, 0});
    // The screen is closed and opened again so that it starts from the rows and the flag just set.
    frmSetSetting::unload();
    gState().gfUseClockDevice = false;
    open();
    chooseRow(11);
    PromptSeam::queueAnswer(mbrOk);
    choose(2);
    EXPECT_EQ(stored(11)[0], 0);
    EXPECT_FALSE(gState().gfUseClockDevice);
    EXPECT_TRUE(button(QStringLiteral("optMode_0"))->isChecked());
}

// The four stored values are message, repeat count, opening chime and closing chime. Message 2,
// three times, with opening chime 5 and no closing chime is therefore {2, 3, 5, 0}.
TEST_F(SetSettingTest, ARemoteBroadcastIsEditedWithItsMessageRepeatAndChimes)
{
    open();
    chooseRow(13);
    ASSERT_TRUE(control<QGroupBox>(QStringLiteral("fraSet_3"))->isVisible());
    EXPECT_EQ(content(13), QStringLiteral("ＯＦＦ"));
    // No message is chosen yet, so there is nothing to repeat and the nine repeat buttons are
    // locked.
    for (int i = 0; i < 9; ++i)
        EXPECT_FALSE(button(QStringLiteral("optRepeat_%1").arg(i))->isEnabled()) << i;

    clickCell(grid("sstMessage"), 3); // message 2
    EXPECT_TRUE(button(QStringLiteral("optRepeat_2"))->isEnabled());
    // Button n stands for n + 1 times, so this one stores 3.
    QTest::mouseClick(button(QStringLiteral("optRepeat_2")), Qt::LeftButton);
    type("txtChime_0", QStringLiteral("5"));
    EXPECT_EQ(stored(13), (SettingValues{2, 3, 5, 0}));
    EXPECT_EQ(content(13), u16(u"開始:　５ch　ﾒｯｾｰｼﾞ:　２ch／３回　終了:－－  　"));

    type("txtChime_1", QStringLiteral("31"));
    // Channel 31 is shown as a word in the box, while the number is what gets stored.
    EXPECT_EQ(control<QLineEdit>(QStringLiteral("txtChime_1"))->text(), QStringLiteral("外部"));
    EXPECT_EQ(stored(13)[3], 31);

    // No message plays once: the repeat count goes back to 1 and is locked.
    clickCell(grid("sstMessage"), 1);
    EXPECT_EQ(stored(13), (SettingValues{0, 1, 5, 31}));
    EXPECT_TRUE(button(QStringLiteral("optRepeat_0"))->isChecked());
    EXPECT_FALSE(button(QStringLiteral("optRepeat_0"))->isEnabled());

    // Showing another remote row and coming back shows what was stored.
    chooseRow(14);
    chooseRow(13);
    EXPECT_EQ(control<QLineEdit>(QStringLiteral("txtChime_0"))->text(), QStringLiteral("5"));
    EXPECT_EQ(control<QLineEdit>(QStringLiteral("txtChime_1"))->text(), QStringLiteral("外部"));
}

// The refused number must leave no trace: the box goes back to channel 4, and the stored value was
// never replaced.
TEST_F(SetSettingTest, WithTheClockDeviceTheExternalChimeIsRefusedInABox)
{
    setStored(11, {1, 255, 255, 255});
    setStored(13, {1, 1, 4, 0});
    gState().gfUseClockDevice = true;
    open();
    chooseRow(13);
    PromptSeam::queueAnswer(mbrOk);
    type("txtChime_0", QStringLiteral("31"));
    EXPECT_EQ(shownMessages(), QStringList{u16(u"ミレトーンを使用する設定のため、外部チャイムは設定できません。")});
    EXPECT_EQ(control<QLineEdit>(QStringLiteral("txtChime_0"))->text(), QStringLiteral("4"));
    EXPECT_EQ(stored(13)[2], 4);
}

TEST_F(SetSettingTest, TheChimePickerPutsTheChosenChannelInItsBox)
{
    setStored(13, {1, 1, 4, 0});
    open();
    chooseRow(13);
    QTest::mouseClick(button(QStringLiteral("cmdShowChime_0")), Qt::LeftButton);
    auto *picker = control<QWidget>(QStringLiteral("fraInputChime"));
    ASSERT_TRUE(picker->isVisible());
    // The whole list shows inside the screen, its scroll bar too.
    EXPECT_TRUE(picker->parentWidget()->rect().contains(picker->geometry())) << picker->x() << "+" << picker->width();
    // Row 1 of this list means no chime, so channel 4 is in row 5. The list for a chime row has no
    // such entry, and there the row and the channel are the same.
    EXPECT_EQ(grid("sstChimeList")->ActiveRow(), 5);
    // Choosing a row also closes the picker; row 1 stores 0, and the list then shows dashes for
    // the opening chime.
    clickCell(grid("sstChimeList"), 1);
    EXPECT_FALSE(picker->isVisible());
    EXPECT_EQ(stored(13)[2], 0);
    EXPECT_TRUE(content(13).startsWith(u16(u"開始:－－  　ﾒｯｾｰｼﾞ:")));
}

// --- printing ---

TEST_F(SetSettingTest, PrintButtonPrintsTheSettingsAsTheScreenLeftThem)
{
    QTemporaryDir pdfs;
    // One made-up printer replaces the system's, and what is printed goes to PDF files in the
    // temporary folder.
    Printers::replaceForTest({{QStringLiteral("Office"), QStringLiteral("USB001")}}, pdfs.path());
    open();
    chooseRow(12);
    choose(3);   // fifty remote inputs: the list takes two pages
    QString caption;
    // The click on the print button does not return until the print dialog is closed, so the
    // dialog is worked from a timer that fires inside the dialog's own event loop. The captured
    // references stay valid because the test is still waiting in that click.
    QTimer::singleShot(0, [&] {
        caption = frmSetPrinter::loaded()->windowTitle();
        PromptSeam::queueAnswer(mbrOk);
        QTest::mouseClick(frmSetPrinter::loaded()->cmdPrint, Qt::LeftButton);
    });
    QTest::mouseClick(button(QStringLiteral("cmdPrint")), Qt::LeftButton);
    // The list of files is taken first and the printers are restored before any ASSERT, since a
    // failing ASSERT leaves the test at once and would skip the restoring.
    const QStringList written = Printers::writtenForTest();
    Printers::restorePlatform();

    EXPECT_EQ(caption, QStringLiteral("印刷 - 装置設定"));
    EXPECT_EQ(frmSetPrinter::loaded(), nullptr);
    ASSERT_FALSE(PromptSeam::shown().empty());
    EXPECT_EQ(PromptSeam::shown().back().number, 120);
    ASSERT_EQ(written.size(), 1);
    const QByteArray pdf = readWholeFile(written.front());
    // Page objects are counted by what follows the word Page, so that the "/Type /Pages" node of
    // the page tree is not counted with them.
    EXPECT_EQ(pdf.count("/Type /Page\n") + pdf.count("/Type /Page>>") + pdf.count("/Type /Page "), 2);
}

} // namespace
