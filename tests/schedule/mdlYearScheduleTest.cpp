// The annual calendar driven through a window of named controls: navigation over the ten-year
// span, layout, painting special days, delete-all, zoom, tool tips and the unit's shift marks.

#include "core/ProgramState.h"
#include "core/mdlLocalSetting.h"
#include "platform/MsgBoxCodes.h"
#include "platform/PromptSeam.h"
#include "platform/SpreadGrid.h"
#include "platform/SystemBeep.h"
#include "schedule/frmInputPattern.h"
#include "schedule/mdlMonthCalendar.h"
#include "schedule/mdlPalette.h"
#include "schedule/mdlYearSchedule.h"
#include "tests/schedule/ProjectFixture.h"
#include "tests/support/YearTestWindow.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Colours hold red in the lowest byte and blue in the third, the reverse of the usual RGB
// notation.
constexpr std::uint32_t kRed = 0x0000FF;
constexpr std::uint32_t kBlue = 0xFF0000;

// The span is 2024-2033; the PC's date is 15 April 2026, a Wednesday. Weekdays run pattern 12
// ("平日"), weekends no broadcast; 29 April is a national holiday without broadcast.
class YearScheduleTest : public ProjectFixture {
protected:
    void SetUp() override
    {
        // The base fixture goes first because the rows below are written to its project. The
        // palette values set at the end are what a click on a day writes: pattern 7 with the
        // comment "遠足".
        ProjectFixture::SetUp();
        gState().giStartYear = 2024;
        Transaction rows(project);
        addWeekdayBase(12);
        project.execute(QStringLiteral("INSERT INTO tblSyukujitu (fldMonth, fldDay, fldName, fldSyukujitu, fldMonday, "
                                       "fldSunday) VALUES (4, 29, '昭和の日', 0, 0, 0)"));
        rows.commit();
        gState().giPaletteMode = palRegister;
        gState().giPalettePattern = 7;
        gState().gsPaletteComment = QStringLiteral("遠足");
    }
    void TearDown() override
    {
        // The window was built on the project, so it is destroyed before the fixture tears the
        // project down. The palette form lives outside the window and is unloaded separately.
        window.reset();
        frmInputPattern::Unload();
        ProjectFixture::TearDown();
    }

    // Opens the calendar as the offline screen does: start-up, show, year list (first drawing).
    void open()
    {
        // Rows a test wants in the first drawing must be inserted before open(). A failed
        // ASSERT_TRUE leaves this helper only, not the test that called it.
        window = std::make_unique<YearTestWindow>(project);
        // The clock is replaced before start-up reads it, which keeps "today" at 15 April 2026
        // whatever the PC says.
        screen().clock = [] { return QDate(2026, 4, 15); };
        ASSERT_TRUE(gsbInitYearForm(screen(), schSpecialDay));
        window->show();
        gsbFillYearList(screen());
    }

    YearScreen &screen() { return window->screen(); }
    const YearScreenControls &c() const { return window->controls(); }
    SpreadGrid &grid(int g) { return *c().sstMonth[g]; }

    // The operator picks an entry of a list.
    void pick(QComboBox *list, int index)
    {
        list->setCurrentIndex(index);
        // QComboBox emits activated for a user's choice, not for setCurrentIndex, so the signal is
        // raised by hand.
        emit list->activated(index);
    }
    // Picks the year, then the month, so it can draw twice and beep on the way; callers clear
    // their counters afterwards. The months from August on cannot be reached in 2033, because the
    // calendar moves them to July and the last assertion fails.
    void showMonths(int year, int month)
    {
        pick(c().cboYear, year - 2024);
        pick(c().cboMonth, month - 1);
        ASSERT_EQ(screen().miNowYear, year);
        ASSERT_EQ(screen().miNowMonth, month);
    }
    // Grid rows and columns count from 1, the model's from 0.
    QPoint cellCentre(SpreadGrid &g, int row, int col)
    {
        return g.visualRect(g.model()->index(row - 1, col - 1)).center();
    }
    // Takes row before column, while back and fore take column before row as GetText does.
    void clickCell(int g, int row, int col)
    {
        QTest::mouseClick(grid(g).viewport(), Qt::LeftButton, {}, cellCentre(grid(g), row, col));
    }
    // Moves the grid's current cell, with block mode off so that the colour is that of one cell.
    std::uint32_t back(int g, int col, int row)
    {
        grid(g).setBlockMode(false);
        grid(g).setCol(col);
        grid(g).setRow(row);
        return grid(g).BackColor();
    }
    std::uint32_t fore(int g, int col, int row)
    {
        // Called for its side effect of selecting the cell; its colour is not used.
        back(g, col, row);
        return grid(g).ForeColor();
    }
    int specialDays() { return project.scalar(QStringLiteral("SELECT COUNT(*) FROM tblYear")).toInt(); }
    // Returns the day without month or year, so it identifies dates only while a test keeps its
    // special days in one month.
    QList<int> specialDayList()
    {
        QList<int> days;
        Statement rows(project, QStringLiteral("SELECT fldDay FROM tblYear ORDER BY fldDay"));
        while (rows.next())
            days.append(rows.value(0).toInt());
        return days;
    }
    int timesAsked(int message)
    {
        // Counts all prompts recorded so far in the test, so a second question with the same
        // number makes it 2.
        int count = 0;
        for (const PromptSeam::Prompt &prompt : PromptSeam::shown())
            count += prompt.number == message;
        return count;
    }

    // Null until open() runs. The references from screen(), c() and grid() go through it and are
    // valid only after that.
    std::unique_ptr<YearTestWindow> window;
};

TEST_F(YearScheduleTest, OpensOnTodaysMonthWithTheSpanInTheYearList)
{
    open();
    ASSERT_EQ(c().cboYear->count(), 10);
    EXPECT_EQ(c().cboYear->itemText(0), QStringLiteral("２０２４年"));
    EXPECT_EQ(c().cboYear->itemData(9).toInt(), 2033);
    EXPECT_EQ(screen().miMaxYear, 2033);
    EXPECT_EQ(c().cboMonth->itemText(3), QStringLiteral("　４月"));
    EXPECT_EQ(c().cboMonth->itemText(11), QStringLiteral("１２月"));
    EXPECT_EQ(c().cmdToday->text(), QStringLiteral("今日　2026/4/15"));
    // 2026 - 2024 is entry 2 and April is entry 3. Six months are shown from there, so the last
    // frame is September.
    EXPECT_EQ(c().cboYear->currentIndex(), 2);
    EXPECT_EQ(c().cboMonth->currentIndex(), 3);
    EXPECT_EQ(c().fraMonth[0]->title(), QStringLiteral("２０２６年　４月"));
    EXPECT_EQ(c().fraMonth[5]->title(), QStringLiteral("２０２６年　９月"));
    EXPECT_EQ(grid(5).Tag(), QStringLiteral("2026/9/"));
    EXPECT_TRUE(c().form->isEnabled());
    EXPECT_FALSE(c().picLoadMessage->isVisible());
}

// A week takes two rows, day numbers above patterns, and column 1 is Sunday. Week w therefore uses
// rows 2w - 1 and 2w: the 29th is the Wednesday of week 5, with its number in row 9 and its
// pattern in row 10, both in column 4.
TEST_F(YearScheduleTest, LayoutShowsDayNumbersPatternsColoursAndTips)
{
    open();
    // April 2026 starts on a Wednesday: day 1 in column 4, its pattern below it.
    EXPECT_EQ(grid(0).GetText(4, 1), QStringLiteral("1"));
    EXPECT_EQ(grid(0).GetText(4, 2), QStringLiteral("12"));
    EXPECT_EQ(grid(0).GetText(1, 1), QString());   // before the 1st
    EXPECT_EQ(fore(0, 7, 1), kBlue);                // Saturday the 4th
    EXPECT_EQ(grid(0).GetText(1, 3), QStringLiteral("5"));
    EXPECT_EQ(fore(0, 1, 3), kRed);                 // Sunday the 5th
    EXPECT_EQ(grid(0).GetText(1, 4), QStringLiteral("OFF"));
    EXPECT_EQ(back(0, 1, 4), std::uint32_t(dcBase));
    // The holiday on the 29th: light red cell, red day number, its name as the day's tip.
    EXPECT_EQ(grid(0).GetText(4, 10), QStringLiteral("OFF"));
    EXPECT_EQ(back(0, 4, 10), std::uint32_t(dcNationalHoliday));
    EXPECT_EQ(fore(0, 4, 9), kRed);
    // The first index is the frame and the second the day itself, from 1. A holiday's name takes
    // the place of the base schedule's, which the 28th still shows.
    EXPECT_EQ(screen().DayTipTable[0][29], QStringLiteral("昭和の日"));
    EXPECT_EQ(screen().DayTipTable[0][28], QStringLiteral("平日"));
    // Drawing switches repainting off; if it stayed off the grid would not show what was written.
    EXPECT_TRUE(grid(0).ReDraw());
}

// Each row: where the calendar stands, what the operator does, where it lands and whether it
// beeps. Every move draws exactly once.
TEST_F(YearScheduleTest, NavigationLandsInsideTheSpanAndDrawsOnce)
{
    struct Case {
        const char *what;
        int fromYear, fromMonth;
        int kind;
        // Null leaves the caption of the today button alone.
        const char *today;
        int toYear, toMonth;
        bool beep;
    };
    // Six months on from February 2033 is August, whose six months would run past December, so it
    // becomes July with a beep. From January the move lands on July exactly and is silent. Back
    // from March 2024 would be September 2023, so it stops at January 2024 with a beep.
    const Case cases[] = {
        {"next from February of the last year", 2033, 2, ymNextMonths, nullptr, 2033, 7, true},
        {"next from June of the last year", 2033, 6, ymNextMonths, nullptr, 2033, 7, true},
        {"next from January of the last year", 2033, 1, ymNextMonths, nullptr, 2033, 7, false},
        {"next across a year", 2027, 9, ymNextMonths, nullptr, 2028, 3, false},
        {"previous from March of the first year", 2024, 3, ymBeforeMonths, nullptr, 2024, 1, true},
        {"previous from July of the first year", 2024, 7, ymBeforeMonths, nullptr, 2024, 1, false},
        {"today before the span", 2030, 5, ymToday, "2020/5/3", 2024, 1, true},
        {"today inside the span", 2030, 5, ymToday, "2029/10/2", 2029, 10, false},
        {"today in the last year after July", 2030, 5, ymToday, "2033/9/1", 2033, 7, true},
        {"today after the span", 2030, 5, ymToday, "2040/1/1", 2033, 7, true},
    };
    open();
    QSignalSpy draws(&screen(), &YearScreen::monthsDrawn);
    for (const Case &test : cases) {
        SCOPED_TRACE(test.what);
        showMonths(test.fromYear, test.fromMonth);
        // The button goes to the date in its own caption, so changing the text is enough to
        // simulate another day.
        if (test.today)
            c().cmdToday->setText(QStringLiteral("今日　") + QLatin1String(test.today));
        // Positioning the calendar has drawn already; the count must cover the click alone.
        draws.clear();
        const int beeps = SystemBeep::count();
        QPushButton *button = test.kind == ymToday         ? c().cmdToday
                              : test.kind == ymNextMonths ? c().cmdNextMonth
                                                          : c().cmdBeforeMonth;
        QTest::mouseClick(button, Qt::LeftButton);
        EXPECT_EQ(screen().miNowYear, test.toYear);
        EXPECT_EQ(screen().miNowMonth, test.toMonth);
        EXPECT_EQ(c().cboYear->currentIndex(), test.toYear - 2024);
        EXPECT_EQ(c().cboMonth->currentIndex(), test.toMonth - 1);
        EXPECT_EQ(grid(0).Tag(), QStringLiteral("%1/%2/").arg(test.toYear).arg(test.toMonth));
        // A move changes both lists, and updating them must not cause a drawing of its own.
        EXPECT_EQ(draws.count(), 1);
        EXPECT_EQ(SystemBeep::count() - beeps, test.beep ? 1 : 0);
    }
}

TEST_F(YearScheduleTest, TheEndsOfTheSpanDisableTheirButton)
{
    open();
    // July is the last possible start, since July to December fills the six frames.
    showMonths(2033, 7);
    EXPECT_FALSE(c().cmdNextMonth->isEnabled());
    EXPECT_TRUE(c().cmdBeforeMonth->isEnabled());
    showMonths(2024, 1);
    EXPECT_FALSE(c().cmdBeforeMonth->isEnabled());
    EXPECT_TRUE(c().cmdNextMonth->isEnabled());
    showMonths(2024, 2);
    // One month before February is still inside the span, so the button stays usable although a
    // full step back would be cut short at January.
    EXPECT_TRUE(c().cmdBeforeMonth->isEnabled());
}

TEST_F(YearScheduleTest, ChoosingWhatIsShownDrawsNothing)
{
    open();
    QSignalSpy draws(&screen(), &YearScreen::monthsDrawn);
    // Entries 2 and 3 are 2026 and April, which open() already shows. A list reports a choice even
    // when the entry is unchanged, so the screen has to compare.
    pick(c().cboYear, 2);
    pick(c().cboMonth, 3);
    EXPECT_EQ(draws.count(), 0);
    pick(c().cboMonth, 4);
    EXPECT_EQ(draws.count(), 1);
}

TEST_F(YearScheduleTest, ListsKeepTheLastYearFromJulyOn)
{
    open();
    QSignalSpy draws(&screen(), &YearScreen::monthsDrawn);

    // A month after July while the last year shows.
    showMonths(2033, 4);
    draws.clear();
    int beeps = SystemBeep::count();
    // Entry 8 is September, which cannot start six months within 2033; the calendar settles on
    // July and puts the list back to entry 6.
    pick(c().cboMonth, 8);
    EXPECT_EQ(screen().miNowMonth, 7);
    EXPECT_EQ(c().cboMonth->currentIndex(), 6);
    EXPECT_EQ(SystemBeep::count() - beeps, 1);
    EXPECT_EQ(draws.count(), 1);

    // The last year while a month after July shows.
    showMonths(2030, 10);
    draws.clear();
    beeps = SystemBeep::count();
    // Choosing 2033 while October shows changes year and month together, yet must draw once.
    pick(c().cboYear, 9);
    EXPECT_EQ(screen().miNowYear, 2033);
    EXPECT_EQ(screen().miNowMonth, 7);
    EXPECT_EQ(grid(0).Tag(), QStringLiteral("2033/7/"));
    EXPECT_EQ(SystemBeep::count() - beeps, 1);
    EXPECT_EQ(draws.count(), 1);
}

TEST_F(YearScheduleTest, ClickOnADayNumberPaintsItsPatternCell)
{
    open();
    bool edited = false;
    // Gives the screen a flag of this test's own to set; the block and delete tests read
    // gState().gfEdited instead.
    screen().edited = &edited;
    clickCell(0, 5, 4);   // the number of the 15th
    EXPECT_EQ(specialDayList(), QList<int>{15});
    EXPECT_EQ(project.scalar(QStringLiteral("SELECT fldComment || '/' || fldPattern FROM tblYear")).toString(),
              QStringLiteral("遠足/7"));
    // The click was on row 5, the number; the pattern belongs in row 6 of the same column.
    EXPECT_EQ(grid(0).GetText(4, 6), QStringLiteral("7"));
    EXPECT_EQ(back(0, 4, 6), std::uint32_t(dcSpecialDay));
    EXPECT_EQ(fore(0, 4, 6), kRed);
    EXPECT_EQ(screen().DayTipTable[0][15], QStringLiteral("遠足"));
    EXPECT_TRUE(edited);
    EXPECT_TRUE(screen().mfTodayChanged);   // the 15th is the date on cmdToday
    EXPECT_EQ(grid(0).OperationMode(), SpreadGrid::OpReadOnly);

    // A cell that holds no day does nothing.
    clickCell(0, 2, 1);
    EXPECT_EQ(specialDays(), 1);
}

TEST_F(YearScheduleTest, EraseOnlyTouchesSpecialDays)
{
    // Written before open() so that the first drawing shows the 15th as a special day. The values
    // are year, month, day, comment and pattern.
    project.execute(QStringLiteral("INSERT INTO tblYear VALUES (2026, 4, 15, '遠足', 7)"));
    open();
    ASSERT_EQ(back(0, 4, 6), std::uint32_t(dcSpecialDay));
    gState().giPaletteMode = palDelete;
    gState().giPalettePattern = 255;
    gState().gsPaletteComment.clear();

    clickCell(0, 6, 5);   // the 16th is no special day
    EXPECT_EQ(specialDays(), 1);
    EXPECT_EQ(fore(0, 5, 6), std::uint32_t(SpreadGrid::Black));
    // Repainting must be on again even when the erase finds no row to remove.
    EXPECT_TRUE(grid(0).ReDraw());

    clickCell(0, 6, 4);   // the 15th
    EXPECT_EQ(specialDays(), 0);
    EXPECT_EQ(grid(0).GetText(4, 6), QStringLiteral("12"));
    EXPECT_EQ(back(0, 4, 6), std::uint32_t(dcBase));
    // The cell has its base pattern and base colour back, but red text marks it as changed.
    EXPECT_EQ(fore(0, 4, 6), kRed);
    // Erasing empties the tip and does not bring back "平日", the base schedule's name a fresh
    // layout would give.
    EXPECT_EQ(screen().DayTipTable[0][15], QString());
}

TEST_F(YearScheduleTest, BlocksWriteOnlyTheMonthsOwnDays)
{
    open();
    // A drag over the first two rows, from the cells before the 1st to Saturday the 4th.
    SpreadGrid &april = grid(0);
    QTest::mousePress(april.viewport(), Qt::LeftButton, {}, cellCentre(april, 1, 1));
    QTest::mouseMove(april.viewport(), cellCentre(april, 2, 7));
    QTest::mouseRelease(april.viewport(), Qt::LeftButton, {}, cellCentre(april, 2, 7));
    // The drag covers seven columns, but the first three lie before Wednesday the 1st, so four
    // days are written.
    EXPECT_EQ(specialDayList(), (QList<int>{1, 2, 3, 4}));
    EXPECT_EQ(april.GetText(1, 2), QString());
    EXPECT_EQ(april.GetText(7, 2), QStringLiteral("7"));
    EXPECT_EQ(april.OperationMode(), SpreadGrid::OpReadOnly);

    // A whole column is every week of that weekday: the Mondays.
    project.execute(QStringLiteral("DELETE FROM tblYear"));
    // Header sections count from 0, so section 1 is column 2, Monday.
    const int monday = april.horizontalHeader()->sectionViewportPosition(1) + 5;
    QTest::mouseClick(april.horizontalHeader()->viewport(), Qt::LeftButton, {}, QPoint(monday, 5));
    EXPECT_EQ(specialDayList(), (QList<int>{6, 13, 20, 27}));
    // Waits with the event loop running, because the mode may be restored only after the click has
    // been handled.
    QTRY_COMPARE(april.OperationMode(), int(SpreadGrid::OpReadOnly));

    // Whole rows are all seven weekdays of their weeks.
    project.execute(QStringLiteral("DELETE FROM tblYear"));
    // The arguments are first column, first row, last column and last row, with -1 in both column
    // places for whole rows. Rows 3 and 4 are week 2, the 5th to the 11th.
    emit april.BlockSelected(-1, 3, -1, 4);
    EXPECT_EQ(specialDayList(), (QList<int>{5, 6, 7, 8, 9, 10, 11}));
    EXPECT_TRUE(c().form->isEnabled());
}

TEST_F(YearScheduleTest, RestDaysInABlockAskOnceAndNoChangesNothing)
{
    ASSERT_TRUE(gfnfSetHolidayCheck({1, 1, 0, 0, 0}));   // warn on base-schedule rest days
    open();
    // Weeks 1-2 hold two weekends without broadcast.
    PromptSeam::queueAnswer(mbrNo);
    // The block holds the 1st to the 11th, with rest days on the 4th, 5th and 11th. One question
    // covers all three, and No also leaves the working days unwritten, as the 12 on Monday the 6th
    // shows.
    emit grid(0).BlockSelected(1, 1, 7, 4);
    EXPECT_EQ(timesAsked(46), 1);
    EXPECT_EQ(specialDays(), 0);
    EXPECT_EQ(grid(0).GetText(7, 2), QStringLiteral("OFF"));
    EXPECT_EQ(grid(0).GetText(2, 4), QStringLiteral("12"));
    EXPECT_EQ(back(0, 7, 2), std::uint32_t(dcBase));
    EXPECT_FALSE(gState().gfEdited);

    PromptSeam::queueAnswer(mbrYes);
    emit grid(0).BlockSelected(1, 1, 7, 4);
    EXPECT_EQ(timesAsked(46), 2);
    // Four days of week 1 and seven of week 2.
    EXPECT_EQ(specialDays(), 11);
    EXPECT_TRUE(gState().gfEdited);

    // No broadcast on rest days asks nothing (an unexpected prompt fails the test).
    gState().giPalettePattern = 0;
    emit grid(0).BlockSelected(1, 1, 7, 4);
    // The eleven rows written with pattern 7 now hold 0, so painting a day that is already special
    // replaces its pattern.
    EXPECT_EQ(project.scalar(QStringLiteral("SELECT COUNT(*) FROM tblYear WHERE fldPattern = 0")).toInt(), 11);
    EXPECT_EQ(grid(0).GetText(7, 2), QStringLiteral("OFF"));
}

// A block paint is a busy period: while it asks about rest days nothing else can be started,
// on the screen or on the palette, and afterwards everything is usable again.
TEST_F(YearScheduleTest, ABusyPeriodHoldsEveryControlAndThePalette)
{
    ASSERT_TRUE(gfnfSetHolidayCheck({1, 1, 0, 0, 0}));
    open();
    // April 2026 is away from both ends of the span, so both six-month buttons are usable when
    // idle, which the last loop relies on.
    showMonths(2026, 4);
    const std::vector<QWidget *> controls{c().cboYear,           c().cboMonth,        c().cmdToday,
                                          c().cmdBeforeMonth,    c().cmdNextMonth,    c().cmdAllDelete,
                                          c().cmdShowPrgTunen[0], c().cmdShowPrgTunen[1], c().cmdShowPrgTunen[2],
                                          c().cmdBack,           c().cmdHelp,         c().cmdPrint};
    QStringList usableWhileBusy;
    // Runs while the question is open. It collects names so that a failure lists all the controls
    // left usable.
    PromptSeam::queueInteraction([&](QWidget *) {
        // isEnabledTo leaves the form's own state out. Plain isEnabled would report every control
        // as disabled once the form is, and hide one that had been missed.
        for (QWidget *w : controls)
            if (w->isEnabledTo(c().form))
                usableWhileBusy << w->objectName();
        if (c().form->isEnabled())
            usableWhileBusy << c().form->objectName();
        if (frmInputPattern::load()->isEnabled())
            usableWhileBusy << QStringLiteral("frmInputPattern");
    });
    emit grid(0).BlockSelected(1, 1, 7, 2);   // the first weekend asks message 46
    EXPECT_EQ(timesAsked(46), 1);
    EXPECT_TRUE(usableWhileBusy.isEmpty()) << usableWhileBusy.join(u',').toStdString();
    // A question closed without an answer counts as No, so the block is not written.
    EXPECT_EQ(specialDays(), 0);   // the question went unanswered

    EXPECT_TRUE(c().form->isEnabled());
    EXPECT_TRUE(frmInputPattern::load()->isEnabled());
    for (QWidget *w : controls)
        EXPECT_TRUE(w->isEnabledTo(c().form)) << w->objectName().toStdString();
}

TEST_F(YearScheduleTest, DeleteAllAsksAndRedrawsTheClearedDaysInRed)
{
    open();
    PromptSeam::queueAnswer(mbrYes);
    QTest::mouseClick(c().cmdAllDelete, Qt::LeftButton);
    EXPECT_EQ(timesAsked(8), 1);
    // Even with Yes, an empty table must not mark the project as edited.
    EXPECT_FALSE(gState().gfEdited);   // nothing to delete

    project.execute(QStringLiteral("INSERT INTO tblYear VALUES (2026, 4, 16, '', 3)"));
    // The row was inserted behind the screen's back, so the calendar is redrawn to show the 16th
    // as special before it is deleted.
    gsbRefreshYearSchedule(screen());
    PromptSeam::queueAnswer(mbrNo);
    QTest::mouseClick(c().cmdAllDelete, Qt::LeftButton);
    EXPECT_EQ(specialDays(), 1);

    PromptSeam::queueAnswer(mbrYes);
    QTest::mouseClick(c().cmdAllDelete, Qt::LeftButton);
    EXPECT_EQ(specialDays(), 0);
    EXPECT_TRUE(gState().gfEdited);
    // The flag is for deletions that touch today's date, and the deleted row was the 16th.
    EXPECT_FALSE(screen().mfTodayChanged);   // the 15th had no row
    EXPECT_EQ(grid(0).GetText(5, 6), QStringLiteral("12"));
    EXPECT_EQ(back(0, 5, 6), std::uint32_t(dcBase));
    // Red marks a day whose row was removed; the 15th beside it had none and stays black.
    EXPECT_EQ(fore(0, 5, 6), kRed);
    EXPECT_EQ(fore(0, 4, 6), std::uint32_t(SpreadGrid::Black));
}

TEST_F(YearScheduleTest, ZoomDoublesAMonthAndRestoresItExactlyAsOftenAsWanted)
{
    open();
    showMonths(2024, 1);   // "前の６ヶ月" disabled, "次の６ヶ月" enabled
    QGroupBox *frame = c().fraMonth[1];
    const QRect before = frame->geometry();
    QTest::mouseClick(c().lblZoom[1], Qt::LeftButton);
    ASSERT_TRUE(screen().mfZoomUp);
    EXPECT_EQ(frame->size(), before.size() * 2);
    // Centred across the form at double width. The height below is an integer division, giving 33.
    EXPECT_EQ(frame->x(), (c().form->width() - 2 * before.width()) / 2);
    EXPECT_EQ(frame->y(), 500 / 15);
    EXPECT_FALSE(c().fraMonth[0]->isVisible());
    EXPECT_EQ(grid(1).RowHeight(1), 32);
    // Moving to other months while one frame is enlarged has to be impossible, so every navigation
    // control is off.
    for (QWidget *w : std::initializer_list<QWidget *>{c().cboYear, c().cboMonth, c().cmdToday, c().cmdNextMonth,
                                                       c().cmdBeforeMonth, c().cmdAllDelete})
        EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();

    // A busy period while zoomed keeps navigation off.
    emit grid(1).BlockSelected(1, 1, 2, 2);
    EXPECT_FALSE(c().cmdNextMonth->isEnabled());

    QTest::mouseClick(c().lblZoom[1], Qt::LeftButton);
    EXPECT_FALSE(screen().mfZoomUp);
    EXPECT_EQ(frame->geometry(), before);
    EXPECT_EQ(grid(1).RowHeight(1), 16);
    EXPECT_TRUE(c().fraMonth[0]->isVisible());
    EXPECT_TRUE(c().cmdNextMonth->isEnabled());
    // January 2024 is the start of the span, so this button was off before the zoom and must come
    // back off.
    EXPECT_FALSE(c().cmdBeforeMonth->isEnabled());

    // An even number of clicks, 30 times in and out, ends unzoomed. Any rounding in the sizes
    // would add up and show in the geometry.
    for (int i = 0; i < 60; ++i)
        QTest::mouseClick(c().lblZoom[1], Qt::LeftButton);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(frame->geometry(), before);
}

TEST_F(YearScheduleTest, PointerOverADayShowsItsTip)
{
    open();
    SpreadGrid &april = grid(0);
    QTest::mouseMove(april.viewport(), cellCentre(april, 10, 4));
    EXPECT_EQ(april.toolTip(), QStringLiteral("昭和の日"));
    // Row 1, column 1 lies before the 1st, so the tip of the 29th must be cleared and not left
    // standing.
    QTest::mouseMove(april.viewport(), cellCentre(april, 1, 1));
    EXPECT_EQ(april.toolTip(), QString());
}

TEST_F(YearScheduleTest, EditorButtonsSetTheCalendarAsideAndOpenTheirEditor)
{
    open();
    QTest::mouseClick(c().cmdShowPrgTunen[2], Qt::LeftButton);
    // The window records the index of the button whose editor was requested.
    EXPECT_EQ(window->editors.opened, std::vector<int>{2});
    EXPECT_FALSE(c().form->isEnabled());
    EXPECT_FALSE(c().form->isVisible());   // set aside whole, never left as a collapsed frame
    EXPECT_EQ(c().cmdShowPrgTunen[0]->text(), QStringLiteral("月間スケジュール"));
}

// ---- the unit's shifts and pauses

QByteArray bcd(int year, int month, int day)
{
    // Packs two decimal digits into one byte, so 15 becomes 0x15. It holds for values from 0 to
    // 99, which is why the year is split into 20 and 26.
    const auto b = [](int v) { return char(((v / 10) << 4) | (v % 10)); };
    const char bytes[] = {b(year / 100), b(year % 100), b(month), b(day), 0x08, 0x00, 0x00};
    // The explicit size keeps all seven bytes; without it the array would end at the first zero.
    return QByteArray(bytes, sizeof bytes);
}

// The table as the live screen keeps it: ends of lists where nothing follows.
QByteArray shiftTable()
{
    // Starts with 0xFF throughout, so whatever is not overwritten below reads as the end of a
    // list.
    QByteArray text(210, char(0xFF));
    // Replaces as many bytes as it writes, so the table stays 210 long and later offsets remain
    // right.
    const auto put = [&](int offset, const QByteArray &bytes) { text.replace(offset, bytes.size(), bytes); };
    // A shift record is ten bytes, seven of date and three more. The second of those three tells
    // the direction: 1 is earlier and 2 is later. The length is given because the literal begins
    // with a zero byte.
    put(21, bcd(2026, 4, 15) + QByteArray("\x00\x01\x0A", 3));              // earlier
    // 0x4A and 0x9F contain digits above 9, so they form no month or day and the record must be
    // skipped.
    put(31, QByteArray("\x20\x26\x4A\x9F\x00\x00\x00\x00\x01\x05", 10));   // damaged date
    put(41, bcd(2026, 5, 7) + QByteArray("\x00\x02\x05", 3));               // later
    put(51, bcd(2027, 1, 4) + QByteArray("\x00\x01\x05", 3));               // after the shown months
    put(121, bcd(2026, 4, 15) + QByteArray(1, 0));                          // paused as well
    // Nine bytes from 201 on, so the closing 1 is byte 209, the flag for today's shift.
    put(201, bcd(2026, 4, 20) + QByteArray("\x00\x01", 2));                 // today, flagged
    return text;
}

TEST_F(YearScheduleTest, ShiftedAndPausedDaysAreStarredWithTheirWordsOnce)
{
    project.execute(QStringLiteral("INSERT INTO tblYear VALUES (2026, 5, 7, '', 5)"));
    open();
    // Set after open(), so the first drawing has no stars and the two calls below do the marking.
    screen().UnitShiftText = shiftTable();
    gsbMarkUnitShiftDays(screen(), false);
    // The second call must find the days already marked; otherwise stars and words would be
    // doubled.
    gsbMarkUnitShiftDays(screen(), false);
    EXPECT_EQ(grid(0).GetText(4, 6), QStringLiteral("* 12"));      // the 15th
    // 7 May is the Thursday of the month's second week, column 5 and row 4. The pattern is padded
    // to two places, hence two blanks before the 5.
    EXPECT_EQ(grid(1).GetText(5, 4), QStringLiteral("*  5"));      // 7 May
    EXPECT_EQ(grid(0).GetText(2, 8), QStringLiteral("* 12"));      // today, the 20th
    EXPECT_EQ(screen().DayTipTable[0][15], QStringLiteral("平日 繰上げ 休止"));
    // The special day has an empty comment, so the tip is just the added word with its separating
    // blank.
    EXPECT_EQ(screen().DayTipTable[1][7], QStringLiteral(" 繰下げ"));
    // The record for today adds a star but no word to the tip.
    EXPECT_EQ(screen().DayTipTable[0][20], QStringLiteral("平日"));
    EXPECT_EQ(grid(0).GetText(1, 4), QStringLiteral("OFF"));       // untouched by the damaged record

    // Navigation lays the months out again and marks them again.
    QTest::mouseClick(c().cmdNextMonth, Qt::LeftButton);
    // Six months on and six back return to April 2026 with freshly laid-out grids, so the stars
    // must have been set again from the stored table.
    QTest::mouseClick(c().cmdBeforeMonth, Qt::LeftButton);
    EXPECT_EQ(grid(0).GetText(4, 6), QStringLiteral("* 12"));
    EXPECT_EQ(screen().DayTipTable[0][15], QStringLiteral("平日 繰上げ 休止"));
}

TEST_F(YearScheduleTest, PaintingTodayTakesTodaysStarAway)
{
    open();
    screen().UnitShiftText = shiftTable();
    // Moves today to the 20th, the date of the flagged record, so that painting it counts as a
    // change of today.
    c().cmdToday->setText(QStringLiteral("今日　2026/4/20"));
    gState().giPalettePattern = 3;
    clickCell(0, 8, 2);   // the 20th
    EXPECT_TRUE(screen().mfTodayChanged);
    // Clearing the flag in the stored table, and not just the star in the cell, is what keeps the
    // star away in later markings.
    EXPECT_EQ(screen().UnitShiftText.at(209), 0);
    EXPECT_EQ(grid(0).GetText(2, 8), QStringLiteral("3"));
    // A full layout and a new marking prove it: the 20th stays plain while the 15th, marked from
    // its own records, gets its star again.
    gsbRefreshYearSchedule(screen());
    gsbMarkUnitShiftDays(screen(), false);
    EXPECT_EQ(grid(0).GetText(2, 8), QStringLiteral("3"));
    EXPECT_EQ(grid(0).GetText(4, 6), QStringLiteral("* 12"));
}

} // namespace
