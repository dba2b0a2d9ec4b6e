// The month calendars, the reduced calendar and the annual schedule form as drawn on a page,
// and every layout's largest page inside the printable frame of A4.
#include "core/ProgramState.h"
#include "platform/MsgBoxCodes.h"
#include "platform/PromptSeam.h"
#include "printing/mdlMonthPages.h"
#include "printing/mdlPrintHolidayList.h"
#include "printing/mdlPrintPattern.h"
#include "printing/mdlPrintMonthCalendar.h"
#include "printing/mdlPrintScheduleForm.h"
#include "printing/mdlRuledList.h"
#include "schedule/mdlCalendar.h"
#include "schedule/mdlMonthCalendar.h"
#include "tests/printing/RecordingPage.h"
#include "tests/schedule/ProjectFixture.h"

#include <gtest/gtest.h>

namespace {

// Prints calendars and schedule forms through a recording target and checks the texts, boxes and
// rules it captured. Each test fills the fixture's project tables, sets up a recorded job, runs a
// print function on it and then searches the recorded page. Expected positions are not fixed
// numbers: they are rebuilt from the origin 1418, 1500 and from text widths asked of the same
// target. Such widths depend on the font currently set, so the font has to be set again before
// measuring.
const QString kGothic = QStringLiteral("ＭＳ ゴシック");

class PrintCalendarTest : public ProjectFixture {
protected:
    // The pattern number decides what the day shows: 7 prints as "7", 0 prints as "OFF", and on
    // the schedule form 255 leaves the pattern column without text.
    void addSpecialDay(int year, int month, int day, int pattern, const QString &comment = QString())
    {
        project.execute(QStringLiteral("INSERT INTO tblYear (fldYear, fldMonth, fldDay, fldPattern, fldComment) VALUES (?, ?, ?, ?, ?)"),
                        {year, month, day, pattern, comment});
    }
    // The row holds no year, so the holiday is found by month and day alone.
    void addHoliday(int month, int day, int pattern, const QString &comment)
    {
        project.execute(QStringLiteral("INSERT INTO tblHoliday (fldMonth, fldDay, fldPattern, fldComment) VALUES (?, ?, ?, ?)"),
                        {month, day, pattern, comment});
    }
    // The month-calendar measures: t, h, p, q, c at `points`.
    struct Measures {
        // t is the width of one digit, h a row of 1.3 text heights, p and q the inset of a text
        // from its cell's left and top, and c a day column five N wide.
        int t, h, p, q, c;
    };
    static Measures measures(PrintTarget &target, double points)
    {
        // Changes the target's current font and leaves it changed, so the tests call this after
        // printing, when the drawing is already recorded.
        target.setFont(kGothic, points);
        const int t = gfniRoundEven(target.textWidth(QStringLiteral("1")));
        const int h = gfniRoundEven(1.3 * target.textHeight(QStringLiteral("1")));
        // p and q derive from the already rounded t and h, not from the raw widths: t = 110 and h
        // = 286 give p = 55 and q = 29 (from 28.6).
        return {t, h, gfniRoundEven(0.5 * t), gfniRoundEven(0.1 * h), gfniRoundEven(target.textWidth(QStringLiteral("NNNNN")))};
    }
    // The day-number texts of one month block: those in Arial between the block's title and the next.
    static std::vector<const DrawnText *> dayNumbers(const RecordingPage &page, int sheet)
    {
        // Selects by sheet and bold type alone, so a sheet with several months yields all their
        // numbers in drawing order. The pointers refer to texts held by the page, which must
        // outlive the result.
        std::vector<const DrawnText *> out;
        for (const DrawnText &t : page.engine.texts)
            if (t.page == sheet && t.bold)
                out.push_back(&t);
        return out;
    }
};

TEST_F(PrintCalendarTest, MonthBlocksStandTwoAcrossThreeDownWithTitleWeekdaysAndDays)
{
    RecordedJob recorded;
    // The arguments are first year, last year, first month, last month: November 2025 to May 2026
    // is seven months, and at six a page May falls alone on page 2.
    ASSERT_TRUE(fnfPrintMonthCalendar(recorded.job, project, 2025, 2026, 11, 5, 0));
    EXPECT_EQ(recorded.job.giPageCount, 2);
    EXPECT_EQ(recorded.headers, 2);
    const Measures m = measures(recorded.target, 11);
    // Block k at left + ((k-1) mod 2) × 8c, y0 + ((k-1) \ 2) × 15h; Nov 2025 is block 1, Apr 2026 block 6.
    const QString titles[] = {"２０２５年　１１月", "２０２５年　１２月", "２０２６年　　１月", "２０２６年　　２月", "２０２６年　　３月",
                              "２０２６年　　４月"};
    // k counts from 0 here, so k % 2 is the column and k / 2 the row. February 2026 is k = 3,
    // expected at 1418 + 8c + p and 1500 + 15h + q.
    for (int k = 0; k < 6; ++k) {
        const DrawnText *title = recorded.page.find(titles[k], 1);
        ASSERT_NE(title, nullptr) << k;
        EXPECT_NEAR(title->x, 1418 + (k % 2) * 8 * m.c + m.p, 0.5) << k;
        EXPECT_NEAR(title->y, 1500 + (k / 2) * 15 * m.h + m.q, 0.5) << k;
    }
    const DrawnText *may = recorded.page.find(QStringLiteral("２０２６年　　５月"), 2);
    ASSERT_NE(may, nullptr);
    EXPECT_NEAR(may->x, 1418 + m.p, 0.5);
    EXPECT_NEAR(may->y, 1500 + m.q, 0.5);
    for (const char *number : {"1／2", "2／2"}) {
        const DrawnText *label = recorded.page.find(QString::fromUtf8(number));
        ASSERT_NE(label, nullptr);
        // Sizes are recorded at 20 units a point, so 200 is 10 pt. The label's middle must lie
        // within 10 units of half the page width, 11907.
        EXPECT_EQ(label->pixelSize, 200);
        EXPECT_NEAR(label->x + label->width / 2, 11907 / 2.0, 10);
    }

    // Weekday row of the first block: seven 13h boxes, names centred.
    const QStringList weekdays = recorded.page.rowOf(QStringLiteral("日"), 1).mid(0, 7);
    // The neighbouring block's weekday names share the same top, so the row is cut to its first
    // seven texts.
    EXPECT_EQ(weekdays, (QStringList{"日", "月", "火", "水", "木", "金", "土"}));
    int boxes = 0;
    for (const DrawnRect &r : recorded.page.engine.rects)
        boxes += r.page == 1 && qRound(r.rect.height()) == 13 * m.h && qRound(r.rect.width()) == m.c;
    // Six blocks of seven weekday columns make 42 boxes. The 36 rules, each seven columns wide,
    // are six to a block.
    EXPECT_EQ(boxes, 42);
    EXPECT_EQ(recorded.page.rulesOf(7 * m.c, 1), 36);

    // 1 November 2025 is a Saturday: its number in the last column of the first week row, in Arial bold 11 pt.
    const DrawnText *first = dayNumbers(recorded.page, 1).front();
    EXPECT_EQ(first->text, QStringLiteral("1"));
    EXPECT_TRUE(first->family.contains(QStringLiteral("Arial")));
    EXPECT_EQ(first->pixelSize, 220);
    // Saturday is the seventh column, hence 6c. The first week starts 2h below the block's top,
    // under the title and the weekday row.
    EXPECT_NEAR(first->x, 1418 + 6 * m.c + m.p, 0.5);
    EXPECT_NEAR(first->y, 1500 + 2 * m.h + m.q, 0.5);
}

TEST_F(PrintCalendarTest, DayRowsFollowTheMonthsLengthAndFirstWeekday)
{
    struct Case {
        // lastRow is the last week's offset in units of h: weeks start at 2 and take 2 each.
        // August 2025 starts on a Friday, so 5 blank cells + 31 days need six weeks and the last
        // starts at 2 + 5 × 2 = 12. February 2026 starts on a Sunday and fills four weeks, giving
        // 8.
        int year, month, lastDay, lastRow;
    } cases[] = {{2025, 8, 31, 12}, {2024, 2, 29, 10}, {2026, 2, 28, 8}};
    for (const Case &c : cases) {
        RecordedJob recorded;
        ASSERT_TRUE(fnfPrintMonthCalendar(recorded.job, project, c.year, c.year, c.month, c.month, 0));
        const Measures m = measures(recorded.target, 11);
        const auto numbers = dayNumbers(recorded.page, 1);
        ASSERT_EQ(static_cast<int>(numbers.size()), c.lastDay) << c.month;
        EXPECT_NEAR(numbers.back()->y, 1500 + c.lastRow * m.h + m.q, 0.5) << c.month;
    }
}

TEST_F(PrintCalendarTest, SpecialDayCalendarShowsOnlySpecialDaysAndAFreshMonthShowsOffWithoutFilter)
{
    // No base rows: only the special days and the holiday decide a pattern.
    addSpecialDay(2025, 3, 3, 7);
    addSpecialDay(2025, 4, 10, 0);
    addHoliday(4, 11, 9, QStringLiteral("休"));
    RecordedJob special;
    ASSERT_TRUE(fnfPrintMonthCalendar(special.job, project, 2025, 2025, 3, 4, dcSpecialDay));
    // Pattern texts are picked out as 10 pt and not bold. The page number has the same size and
    // weight, so it is excluded by its full-width slash.
    QStringList patterns;
    for (const DrawnText &t : special.page.engine.texts)
        if (!t.bold && t.pixelSize == 200 && !t.text.contains(QChar(0xFF0F)))
            patterns << t.text;
    // The holiday's 9 on 11 April must be absent: the filter passes rows of tblYear only. 10 April
    // is such a row, so its pattern 0 still prints "OFF".
    EXPECT_EQ(patterns, (QStringList{"7", "OFF"}));

    RecordedJob all;
    ASSERT_TRUE(fnfPrintMonthCalendar(all.job, project, 2025, 2025, 4, 4, 0));
    int offs = 0;
    for (const DrawnText &t : all.page.engine.texts)
        offs += t.text == QStringLiteral("OFF");
    // 28 days read "OFF" because nothing sets a pattern for them, and 10 April because its special
    // day has pattern 0.
    EXPECT_EQ(offs, 29); // every April day but the holiday
    EXPECT_TRUE(all.page.find(QStringLiteral("9")));
}

TEST_F(PrintCalendarTest, SpecialDayCalendarOfAnEmptyYearTableAsksBeforeDrawing)
{
    RecordedJob declined;
    // The answer must be queued before the call, because the prompt comes up inside the print
    // function.
    PromptSeam::queueAnswer(mbrNo);
    EXPECT_FALSE(fnfPrintMonthCalendar(declined.job, project, 2025, 2025, 1, 12, dcSpecialDay));
    EXPECT_EQ(PromptSeam::shown().back().number, 28);
    EXPECT_TRUE(declined.page.engine.texts.empty());

    // Previews page 2 only. With six months a page it begins at July, and one header is drawn
    // although the year takes two pages.
    RecordedJob preview(true, 2);
    PromptSeam::queueAnswer(mbrYes);
    EXPECT_TRUE(fnfPrintMonthCalendar(preview.job, project, 2025, 2025, 1, 12, dcSpecialDay));
    EXPECT_EQ(preview.headers, 1);
    EXPECT_TRUE(preview.page.find(QStringLiteral("２０２５年　　７月")));
    EXPECT_FALSE(preview.page.find(QStringLiteral("OFF")));

    RecordedJob unfiltered;
    EXPECT_TRUE(fnfPrintMonthCalendar(unfiltered.job, project, 2025, 2025, 1, 1, 0));
    // The prompts of all three jobs accumulate here, so a count still at 2 shows that the
    // unfiltered calendar asked nothing.
    EXPECT_EQ(PromptSeam::shown().size(), 2u);
}

TEST_F(PrintCalendarTest, ReducedCalendarPrintsAYearAPageInThreeColumnsOfFourRows)
{
    addWeekdayBase(3);
    RecordedJob recorded;
    ASSERT_TRUE(fnfPrintReducedCalendar(recorded.job, project, 2026, 2027));
    EXPECT_EQ(recorded.job.giPageCount, 2);
    EXPECT_TRUE(PromptSeam::shown().empty());
    const Measures m = measures(recorded.target, 8);
    for (int month = 1; month <= 12; ++month) {
        const DrawnText *title = recorded.page.find(gfnsMonthTitle(2027, month), 2);
        ASSERT_NE(title, nullptr) << month;
        EXPECT_EQ(title->pixelSize, 200);
        // % and * group from the left, so the column is (month - 1) % 3, and below the integer
        // division comes before the factor 16. August gives column 1, row 2: x = 1418 + 7c + 2t +
        // p, y = 1500 + 32h + q.
        EXPECT_NEAR(title->x, 1418 + (month - 1) % 3 * (7 * m.c + 2 * m.t) + m.p, 0.5) << month;
        EXPECT_NEAR(title->y, 1500 + (month - 1) / 3 * 16 * m.h + m.q, 0.5) << month;
    }
    const auto numbers = dayNumbers(recorded.page, 1);
    EXPECT_EQ(numbers.size(), 365u);
    EXPECT_EQ(numbers.front()->pixelSize, 160);
    EXPECT_TRUE(recorded.page.find(QStringLiteral("1／2"), 1));
    EXPECT_EQ(recorded.page.find(QStringLiteral("2／2"), 2)->pixelSize, 180);
    // 1 January 2026, a Thursday: its pattern two q below the cell's lower half.
    const DrawnText *pattern = nullptr;
    // Day numbers are bold, so skipping bold texts keeps 3 January's number from matching. The
    // first hit is the pattern of 1 January.
    for (const DrawnText &t : recorded.page.engine.texts)
        if (t.page == 1 && t.text == QStringLiteral("3") && !t.bold && !pattern)
            pattern = &t;
    ASSERT_NE(pattern, nullptr);
    EXPECT_NEAR(pattern->y, 1500 + 3 * m.h + 2 * m.q, 0.5);
    // Patterns are right-aligned: Thursday is the fifth column, so the text ends p short of 5c.
    EXPECT_NEAR(pattern->x + pattern->width, 1418 + 5 * m.c - m.p, 0.5);
}

TEST_F(PrintCalendarTest, ScheduleFormTotalsTheDaysThatRunAPatternWithTime)
{
    gState().gfSchoolMode = true;
    // The totals expected below follow from these minutes: 19 × 360 + 365 = 7205 minutes, or 120
    // hours 5 minutes over 20 days. 21 June runs a pattern without time and 22 June has 255, so
    // neither counts.
    addPattern(1, QStringLiteral("通常"), true, 360);
    addPattern(2, QStringLiteral("長い日"), true, 365);
    addPattern(3, QStringLiteral("空"), false, 0);
    for (int day = 1; day <= 19; ++day)
        addSpecialDay(2025, 6, day, 1, QStringLiteral("通常日"));
    addSpecialDay(2025, 6, 20, 2, QStringLiteral("ＡＢＣＤＥＦＧＨＩＪＫＬＭＮＯ"));
    addSpecialDay(2025, 6, 21, 3);
    addSpecialDay(2025, 6, 22, 255);
    RecordedJob recorded;
    recorded.turnLandscape();
    ASSERT_TRUE(fnfPrintScheduleForm(recorded.job, project, 2025, 2025, 6, 6, true));
    EXPECT_EQ(recorded.job.giPageCount, 1);
    const DrawnText *days = recorded.page.find(QStringLiteral("総授業日数　：　　２０日"));
    const DrawnText *time = recorded.page.find(QStringLiteral("総授業時間　：　１２０時間 　５分"));
    ASSERT_NE(days, nullptr);
    ASSERT_NE(time, nullptr);
    // The widths below must be taken in the 11 pt font of the totals, since each total's underline
    // is its text width plus one digit.
    recorded.target.setFont(kGothic, 11);
    const int t11 = gfniRoundEven(recorded.target.textWidth(QStringLiteral("1")));
    EXPECT_EQ(recorded.page.rulesOf(recorded.target.textWidth(days->text) + t11), 1);
    EXPECT_EQ(recorded.page.rulesOf(recorded.target.textWidth(time->text) + t11), 1);

    // 20 June 2025 is a Friday; its fifteen-letter comment is drawn whole.
    EXPECT_EQ(recorded.page.rowOf(QStringLiteral("20")), (QStringList{"20", "金", "ＡＢＣＤＥＦＧＨＩＪＫＬＭＮＯ", "2"}));
    EXPECT_EQ(recorded.page.rowOf(QStringLiteral("22")), (QStringList{"22", "日"}));
    // 23 June has no row at all and reads "OFF", unlike 22 June, whose 255 prints nothing.
    EXPECT_EQ(recorded.page.rowOf(QStringLiteral("23")), (QStringList{"23", "月", "OFF"}));
    for (const char *header : {"日", "曜日", "コメント", "ﾊﾟﾀｰﾝ"})
        EXPECT_TRUE(recorded.page.find(QString::fromUtf8(header))) << header;

    // 30 days, 31 ruled rows under the header.
    recorded.target.setFont(kGothic, 9);
    int table = 0;
    // Each column is rounded before adding, as rounding the sum once could miss the ruled width by
    // a unit.
    for (const QString &sample : QStringList{gfnsNarrowSample(3), gfnsWideSample(2), gfnsWideSample(15), gfnsNarrowSample(6)})
        table += gfniRoundEven(recorded.target.textWidth(sample));
    EXPECT_EQ(recorded.page.rulesOf(table), 31);
    EXPECT_FALSE(recorded.page.find(QStringLiteral("31")));
}

TEST_F(PrintCalendarTest, ScheduleFormOfFourMonthsTakesTwoPagesAndCountsNothingWithoutTime)
{
    RecordedJob recorded;
    recorded.turnLandscape();
    ASSERT_TRUE(fnfPrintScheduleForm(recorded.job, project, 2025, 2026, 11, 2, false));
    EXPECT_EQ(recorded.job.giPageCount, 2);
    const DrawnText *february = recorded.page.find(QStringLiteral("２０２６年　　２月"), 2);
    ASSERT_NE(february, nullptr);
    // Three months fit on a page, so February opens page 2 and its title stands near the left
    // margin.
    EXPECT_LT(february->x, 1418 + 300);
    EXPECT_EQ(recorded.page.textsOn(2).count(QStringLiteral("総稼動日数　：　　　０日")), 1);
    // No pattern is defined, so all three months on page 1 print the same zero total.
    EXPECT_EQ(recorded.page.textsOn(1).count(QStringLiteral("総稼動時間　：　　　０時間 　０分")), 3);
}

// Each layout at its largest case, on A4 with the default margins: nothing outside the frame,
// and the tables end above the page number.
TEST_F(PrintCalendarTest, LargestPagesStayInsideThePrintableFrame)
{
    addWeekdayBase(12);
    // Spreads 55 distinct dates over days 1 to 5 of months 1 to 11; the last, i = 54, is 5
    // November.
    for (int i = 0; i < 55; ++i)
        addHoliday(1 + i / 5, 1 + i % 5, 99, QStringLiteral("ＡＢＣＤＥＦＧＨＩＪＫＬＭＮＯ"));
    addPattern(5, QStringLiteral("ＡＢＣＤＥＦＧＨＩＪＫＬＭＮＯ"), true);
    for (int i = 0; i < 64; ++i)
        project.execute(QStringLiteral("INSERT INTO tblBroadcast (fldPatternNo, fldHour, fldMinute, fldComment, fldChime, "
                                       "fldMessage, fldMesRepeat) VALUES (5, ?, ?, 'ＡＢＣＤＥＦＧＨＩＪＫＬＭＮＯ', 31, 99, 9)"),
                        {8 + i / 60, i % 60});
    project.execute(QStringLiteral("INSERT INTO tblBgm (fldPatternNo, fldStartHour, fldStartMinute, fldStartSecond, fldEndHour, "
                                   "fldEndMinute, fldComment, fldMessage) VALUES (5, 12, 0, 30, 13, 0, 'ＡＢＣＤＥＦＧＨＩＪ', 99)"));
    struct Layout {
        const char *name;
        bool landscape;
        std::function<bool(PrintJob &)> print;
    } layouts[] = {
        {"content page", true, [this](PrintJob &job) { return fnfPrintOnePatternPage(job, project, 5); }},
        {"month calendar", false, [this](PrintJob &job) { return fnfPrintMonthCalendar(job, project, 2025, 2025, 1, 6, 0); }},
        {"reduced calendar", false, [this](PrintJob &job) { return fnfPrintReducedCalendar(job, project, 2025, 2025); }},
        {"schedule form", true, [this](PrintJob &job) { return fnfPrintScheduleForm(job, project, 2025, 2025, 1, 3, true); }},
        {"holiday list", false, [this](PrintJob &job) { return fnfPrintHolidays(job, project); }},
    };
    // Each layout gets its own job, so nothing recorded for one is measured against the next one's
    // page number.
    for (const Layout &layout : layouts) {
        RecordedJob recorded;
        if (layout.landscape)
            recorded.turnLandscape();
        ASSERT_TRUE(layout.print(recorded.job)) << layout.name;
        const QStringList outside = recorded.outsideTheFrame();
        EXPECT_TRUE(outside.isEmpty()) << layout.name << ": " << outside.join(QStringLiteral("; ")).toStdString();
        // Finding "1／1" also proves that the largest case still fits on a single page.
        const DrawnText *number = recorded.page.find(QStringLiteral("1／1"));
        ASSERT_NE(number, nullptr) << layout.name;
        for (const DrawnLine &l : recorded.page.engine.lines)
            EXPECT_LE(std::max(l.line.y1(), l.line.y2()), number->y + 0.5) << layout.name;
        for (const DrawnRect &r : recorded.page.engine.rects)
            EXPECT_LE(r.rect.bottom(), number->y + 0.5) << layout.name;
    }
}

} // namespace
