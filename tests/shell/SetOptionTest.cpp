// The option dialog opened from the main menu and filled in as the operator does, its range
// check as a table, and its 24-hour chart.
#include "core/ProgramState.h"
#include "platform/SystemBeep.h"
#include "schedule/TimeChartPicture.h"
#include "schedule/TimeChartView.h"
#include "shell/StartRoutine.h"
#include "shell/frmMainMenu.h"
#include "shell/frmSetOption.h"
#include "shell/mdlSetOption.h"
#include "tests/shell/SetOptionFixture.h"
#include "tests/shell/StartUpFixture.h"
#include "tests/support/SmallDisk.h"

#include <QCheckBox>
#include <QLabel>
#include <QSpinBox>
#include <QTabWidget>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QDir>
#include <cerrno>

namespace {

// The day's 1440 minutes span 5400 twips from 120, which is 3.75 twips a minute. 23:59 gives 120 +
// 1439 × 3.75 = 5516.25, rounded to 5516; 8:02 gives 120 + 482 × 3.75 = 1927.5.
TEST(OptionChart, TimesFallOnTheirTwip)
{
    EXPECT_EQ(sbTimeToX(0, 0), 120);
    EXPECT_EQ(sbTimeToX(24, 0), 5520);
    EXPECT_EQ(sbTimeToX(23, 59), 5516);
    EXPECT_EQ(sbTimeToX(8, 2), 1928); // 1927.5: halves go to the even twip
}

TEST(OptionChart, HoursOutsideTheRangeTurnBlue)
{
    TimeChartPicture chart(OptionChart::WidthTwips, OptionChart::HeightTwips);
    const QColor yellow(255, 255, 160);
    const QColor blue(128, 128, 255);
    const int bar = 500;
    // Samples one point at a fixed height inside the bar, so only the time decides which colour is
    // expected.
    const auto at = [&](int hour, int minute) { return chart.pixelAtTwips(sbTimeToX(hour, minute), bar); };

    // The setting is the enable flag followed by start and end, here on with 8:00 to 17:00.
    gsbDrawOptionChartScale(chart, {1, 8, 0, 17, 0});
    EXPECT_EQ(at(3, 0), blue);
    EXPECT_EQ(at(12, 0), yellow);
    EXPECT_EQ(at(20, 0), blue);

    // Drawn over the same chart, so blue left of 8:00 from the first drawing has to be painted
    // back to yellow. The end, 23:59, falls on twip 5516 while 24:00 is at 5520, which leaves a
    // narrow blue strip.
    gsbDrawOptionChartRange(chart, {1, 0, 0, 23, 59});
    EXPECT_EQ(chart.pixelAtTwips(OptionChart::DayLeft, bar), yellow); // nothing before 0:00
    EXPECT_EQ(chart.pixelAtTwips(OptionChart::DayRight - 1, bar), blue); // the last four twips

    // With the flag at 0 the hours no longer matter: 3:00 is yellow although it lies outside 8:00
    // to 17:00.
    gsbDrawOptionChartRange(chart, {0, 8, 0, 17, 0});
    EXPECT_EQ(at(3, 0), yellow);
}

class SetOptionTest : public SetOptionFixture {};

// One row of the table: the hours typed, the box expected in reply and whether the save goes
// through. An invalid answer together with message 0 means that no box may appear.
struct RangeCase {
    const char *name;
    const char *sh, *sm, *eh, *em;
    QVariant answer;  // to the question, when one is asked
    int message;      // catalogue message shown, 0 for none
    QString question; // the question asked, empty for none
    bool stored;
};

class RangeTest : public SetOptionTest, public ::testing::WithParamInterface<RangeCase> {};

TEST_P(RangeTest, ChecksTheBusinessHours)
{
    start(QStringLiteral("/general"));
    const RangeCase &c = GetParam();
    // Kept for the refused cases, where the stored row must come out unchanged.
    const QString before = row(2);
    open([&c](frmSetOption &d) {
        tick(d.chkNightTime);
        setRange(d, c.sh, c.sm, c.eh, c.em);
        // An answer is queued only when a box is expected. A plain message has no answer of its
        // own in the table, so it is closed with OK.
        if (c.answer.isValid() || c.message)
            PromptSeam::queueAnswer(c.answer.isValid() ? c.answer : QVariant(mbrOk));
        QTest::mouseClick(d.cmdSettei, Qt::LeftButton);
        // Checked while the callback still runs: a stored range closes the dialog, a refused or
        // declined one leaves it open.
        EXPECT_EQ(d.isVisible(), !c.stored);
    });
    const std::vector<PromptSeam::Prompt> shown = boxesShown();
    // Exactly one box or none, so a case that shows both a message and a question fails too.
    ASSERT_EQ(shown.size(), (c.message || !c.question.isEmpty()) ? 1u : 0u);
    if (c.message) {
        EXPECT_EQ(shown[0].number, c.message);
    }
    if (!c.question.isEmpty()) {
        EXPECT_EQ(shown[0].text, c.question);
        EXPECT_EQ(shown[0].defaultButton, mbdSecond);
    }
    EXPECT_EQ(row(2), c.stored ? QStringLiteral("1,%1,%2,%3,%4").arg(c.sh, c.sm, c.eh, c.em) : before);
}

// The cases sit on both sides of each limit. 8:00 to 12:59 is 299 minutes and asks, 8:00 to 13:00
// is 300 and does not. A span under an hour is worded without hours, a negative one gives message
// 114 and a zero one 115.
INSTANTIATE_TEST_SUITE_P(
    Table, RangeTest,
    ::testing::Values(
        RangeCase{"FullDay", "8", "0", "17", "0", {}, 0, {}, true},
        RangeCase{"JustUnderFiveHoursAsks", "8", "0", "12", "59", mbrYes, 0,
                  QStringLiteral("業務時間範囲が4時間59分です。\r\nよろしいですか？"), true},
        RangeCase{"FiveHoursDoesNotAsk", "8", "0", "13", "0", {}, 0, {}, true},
        RangeCase{"ShortRangeDeclined", "8", "0", "12", "30", mbrNo, 0,
                  QStringLiteral("業務時間範囲が4時間30分です。\r\nよろしいですか？"), false},
        RangeCase{"MinutesOnly", "9", "0", "9", "45", mbrYes, 0, QStringLiteral("業務時間範囲が45分です。\r\nよろしいですか？"), true},
        RangeCase{"Reversed", "10", "30", "10", "0", {}, 114, {}, false},
        RangeCase{"Empty", "9", "15", "9", "15", {}, 115, {}, false}),
    [](const ::testing::TestParamInfo<RangeCase> &info) { return info.param.name; });

TEST_F(SetOptionTest, TimeBoxesCorrectWhatIsTyped)
{
    start(QStringLiteral("/school"));
    open([](frmSetOption &d) {
        // These captions are checked after a start with /school, whose wording speaks of lessons.
        EXPECT_EQ(d.lblNightTime->text(), QStringLiteral("授業時間範囲"));
        EXPECT_EQ(d.chkHolidayBase->text(), QStringLiteral("週間スケジュール"));
        EXPECT_EQ(d.chkNightTime->text(), QStringLiteral("授業時間範囲外の放送設定時に警告する"));
        // Shipped hours 8:00-17:00, warning off: its boxes are disabled until it is on.
        EXPECT_FALSE(d.txtHour[0]->isEnabled());
        tick(d.chkNightTime);

        // The beep counter is read here and later checks compare against it, so earlier beeps do
        // not count.
        const int beeps = SystemBeep::count();
        type(d.txtHour[1], QStringLiteral("12"));
        // The start hour 14 passes the end hour 12, which is why the end box changes without being
        // typed in.
        type(d.txtHour[0], QStringLiteral("14"));
        EXPECT_EQ(d.txtHour[1]->text(), QStringLiteral("14")); // the end follows the start
        // An hour above 23 is brought back to 23, and an emptied minute box below becomes 0.
        type(d.txtHour[0], QStringLiteral("25"));
        EXPECT_EQ(d.txtHour[0]->text(), QStringLiteral("23"));
        d.txtMinute[1]->selectAll();
        QTest::keyClick(d.txtMinute[1], Qt::Key_Delete);
        EXPECT_EQ(d.txtMinute[1]->text(), QStringLiteral("0"));
        // Two beeps in total for all the edits since the count was taken.
        EXPECT_EQ(SystemBeep::count(), beeps + 2);
        QTest::keyClicks(d.txtMinute[0], QStringLiteral("x"));
        EXPECT_EQ(SystemBeep::count(), beeps + 3); // refused by the digit filter

        // Steps on from the corrected 23, so the spin control has to follow the text box.
        d.updHour[0]->stepDown();
        EXPECT_EQ(d.txtHour[0]->text(), QStringLiteral("22"));
    });
}

// The hours are saved before the holiday kinds are checked. Message 116 therefore stops the second
// half only: row 2 already holds the new flag, while row 3 keeps its old one.
TEST_F(SetOptionTest, NoKindWatchedIsRefusedAfterTheHoursAreStored)
{
    start(QStringLiteral("/general"));
    open([](frmSetOption &d) {
        tick(d.chkNightTime); // on, 8:00-17:00
        d.tabSetting->setCurrentIndex(1);
        // The hours' panel is disabled while the other tab is in front.
        EXPECT_FALSE(d.picNightTime->isEnabled());
        tick(d.chkHoliday);
        // tick toggles a box, so only the kinds that are on are clicked; clicking the others would
        // switch them on.
        for (QCheckBox *kind : {d.chkHolidayBase, d.chkHolidayShukujitu, d.chkHolidayKyujitu, d.chkHolidayTokutei})
            if (kind->isChecked())
                tick(kind);
        PromptSeam::queueAnswer(mbrOk);
        QTest::mouseClick(d.cmdSettei, Qt::LeftButton);
        EXPECT_TRUE(d.isVisible());
    });
    ASSERT_EQ(boxesShown().size(), 1u);
    EXPECT_EQ(boxesShown()[0].number, 116);
    EXPECT_EQ(row(2), QStringLiteral("1,8,0,17,0"));
    EXPECT_EQ(row(3), QStringLiteral("0,1,1,1,1"));
}

TEST_F(SetOptionTest, AWarningOffStoresTheHoursAsTyped)
{
    // Removed before the program starts, so the dialog finds no row 3 when it opens.
    alter(QStringLiteral("Master.dat"), QStringLiteral("DELETE FROM tblLocalSetting WHERE fldSettingNo = 3"));
    start(QStringLiteral("/general"));
    open([](frmSetOption &d) {
        EXPECT_FALSE(d.chkHoliday->isEnabled()); // its row cannot be read
        // The warning is switched on just to enable the boxes. 10:00 to 9:00 would be refused with
        // the warning on, but once it is off again the range check is passed over and the reversed
        // hours are stored.
        tick(d.chkNightTime);
        setRange(d, "10", "0", "9", "0");
        tick(d.chkNightTime); // off again
        QTest::mouseClick(d.cmdSettei, Qt::LeftButton);
        EXPECT_TRUE(d.isVisible()); // row 3 cannot be written: only 戻る leaves
        QTest::mouseClick(d.cmdBack, Qt::LeftButton);
        EXPECT_FALSE(d.isVisible());
    });
    EXPECT_EQ(row(2), QStringLiteral("0,10,0,9,0"));
}

TEST_F(SetOptionTest, ASettingAFullProgramFolderRefusesIsToldAndTheDialogStaysOpen)
{
    start(QStringLiteral("/general"));
    SmallDisk disk("1m");
    if (!disk.mounted())
        GTEST_SKIP() << "a tmpfs cannot be mounted here (needs root and mount rights)";
    // The order matters: the program has started and row 2 has been read before the disk is
    // filled, so the save is what meets the full disk.
    ASSERT_TRUE(disk.holdProgramFolder());
    const QString before = row(2);
    ASSERT_TRUE(disk.fill());

    size_t from = 0;
    open([&from](frmSetOption &d) {
        tick(d.chkNightTime);
        // Marks how many boxes were shown before the save, so the check after the dialog closes
        // looks at later ones only.
        from = PromptSeam::shown().size();
        PromptSeam::queueAnswer(mbrOk);
        QTest::mouseClick(d.cmdSettei, Qt::LeftButton);
        EXPECT_TRUE(d.isVisible());
        // The dialog must accept input again after the failed write, or the click on cmdBack could
        // not close it.
        EXPECT_TRUE(d.isEnabled());
        QTest::mouseClick(d.cmdBack, Qt::LeftButton);
    });
    EXPECT_TRUE(toldRefusedWrite(from, ENOSPC, disk.filePath(QStringLiteral("Master.dat"))));
    EXPECT_EQ(row(2), before);
}

} // namespace
