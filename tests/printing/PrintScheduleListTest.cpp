// The base schedule, holiday and special-day lists as drawn on a page.
#include "core/ProgramState.h"
#include "platform/MsgBoxCodes.h"
#include "platform/PromptSeam.h"
#include "printing/mdlPrintBaseList.h"
#include "printing/mdlPrintHolidayList.h"
#include "printing/mdlPrintSpecialDayList.h"
#include "printing/mdlRuledList.h"
#include "tests/printing/RecordingPage.h"
#include "tests/schedule/ProjectFixture.h"

#include <functional>
#include <gtest/gtest.h>

namespace {

// Prints the monthly and weekly base schedules, the national holidays, the holidays and the
// special days, and checks the drawn rows, page breaks and ruling. The helpers insert rows
// straight into the tables of `project`; a test then prints into a `RecordedJob` and reads rows
// back by one known text. In the pattern columns 0 prints as OFF and 255 as an empty cell, which
// leaves no entry in the row. For the ruling, the expected table width is measured on the same
// target and used to pick out the horizontal lines.
class PrintScheduleListTest : public ProjectFixture {
protected:
    // Month 0 marks a row of the monthly list. Months 1 to 12 and 20 belong to the weekly list, 20
    // being used for the numbered Saturdays. Weekday 1 is Sunday and 7 is Saturday.
    void addBase(int month, int weekNo, int week, int pattern, const QString &comment = QString())
    {
        project.execute(QStringLiteral("INSERT INTO tblBase (fldMonth, fldWeekNo, fldWeek, fldPattern, fldComment) VALUES (?, ?, ?, ?, ?)"),
                        {month, weekNo, week, pattern, comment});
    }
    // Both trailing values default to 255, which prints nothing, so a test names them only when it
    // checks those columns.
    void addRule(int month, int day, const QString &name, int holiday, int monday = 255, int sunday = 255)
    {
        project.execute(QStringLiteral("INSERT INTO tblSyukujitu (fldMonth, fldDay, fldName, fldSyukujitu, fldMonday, fldSunday) "
                                       "VALUES (?, ?, ?, ?, ?, ?)"),
                        {month, day, name, holiday, monday, sunday});
    }
    void addHoliday(int month, int day, int pattern, const QString &comment = QString())
    {
        project.execute(QStringLiteral("INSERT INTO tblHoliday (fldMonth, fldDay, fldPattern, fldComment) VALUES (?, ?, ?, ?)"),
                        {month, day, pattern, comment});
    }
    void addSpecialDay(int year, int month, int day, int pattern, const QString &comment = QString())
    {
        project.execute(QStringLiteral("INSERT INTO tblYear (fldYear, fldMonth, fldDay, fldPattern, fldComment) VALUES (?, ?, ?, ?, ?)"),
                        {year, month, day, pattern, comment});
    }
    // The table width of a list's columns in its font.
    static int tableWidth(PrintTarget &target, double points, std::vector<RuledColumn> columns)
    {
        // The font comes first because the columns are measured in it. It stays set on the target
        // afterwards.
        target.setFont(QStringLiteral("ＭＳ ゴシック"), points);
        // Fills in the widths of the local copy; the caller's columns stay as they were. Titles
        // play no part in the sum, so callers pass them empty.
        gsbMeasureColumns(target, columns);
        int width = 0;
        for (const RuledColumn &c : columns)
            width += c.width;
        return width;
    }
    // Also leaves the target in the given font, so later measurements use it unless they set their
    // own.
    static int rowHeight(PrintTarget &target, double points)
    {
        target.setFont(QStringLiteral("ＭＳ ゴシック"), points);
        return gfnRuledMetrics(target).rowHeight;
    }
};

TEST_F(PrintScheduleListTest, MonthlyBaseIsOnePageOfThirtyFiveRulesInAThirtySixRowFrame)
{
    // All 35 rules get pattern 1 except three in the first week: Sunday 0, Monday 12 and Tuesday
    // 255. The comment holds week number and weekday, so c12 is the first Monday.
    for (int weekNo = 1; weekNo <= 5; ++weekNo)
        for (int week = 1; week <= 7; ++week)
            addBase(0, weekNo, week, weekNo == 1 && week == 2 ? 12 : weekNo == 1 && week == 1 ? 0 : weekNo == 1 && week == 3 ? 255 : 1,
                    QStringLiteral("c%1%2").arg(weekNo).arg(week));
    // Pattern 9 is used nowhere else, so the absence of that text proves this row was left out.
    addBase(4, 0, 2, 9); // a school row is not part of the monthly list
    RecordedJob recorded;
    ASSERT_TRUE(fnfPrintMonthlyBase(recorded.job, project));

    EXPECT_EQ(recorded.job.giPageCount, 1);
    EXPECT_EQ(recorded.target.pagesBegun(), 1);
    EXPECT_TRUE(recorded.page.find(QStringLiteral("1／1")));
    EXPECT_EQ(recorded.page.rowOf(QStringLiteral("第１月曜日")), (QStringList{"第１月曜日", "12", "c12"}));
    EXPECT_EQ(recorded.page.rowOf(QStringLiteral("第１日曜日")), (QStringList{"第１日曜日", "OFF", "c11"}));
    // Pattern 255 leaves its cell empty, so the comment moves up to second place.
    EXPECT_EQ(recorded.page.rowOf(QStringLiteral("第１火曜日")), (QStringList{"第１火曜日", "c13"}));
    EXPECT_TRUE(recorded.page.find(QStringLiteral("第５土曜日")));
    EXPECT_FALSE(recorded.page.find(QStringLiteral("9")));

    // The samples must match the list's own columns; with another width no line would be counted.
    const int width = tableWidth(recorded.target, 10, {{"", gfnsWideSample(5)}, {"", gfnsNarrowSample(6)}, {"", gfnsWideSample(15)}});
    const int h = rowHeight(recorded.target, 10);
    // A frame of 36 rows, title and 35 rules, has 35 lines inside it; the outer edges belong to
    // the frame.
    EXPECT_EQ(recorded.page.rulesOf(width), 35);
    int frames = 0;
    // Each of the three columns has a box of its own over the full height.
    for (const DrawnRect &r : recorded.page.engine.rects)
        frames += qRound(r.rect.height()) == 36 * h;
    EXPECT_EQ(frames, 3);
}

TEST_F(PrintScheduleListTest, WeeklyBaseRunsFortyNineRowsAPageAndRulesTheRestUnnumbered)
{
    // 12 months × 7 weekdays, then 5 numbered Saturdays: 89 rows.
    for (int month = 1; month <= 12; ++month)
        for (int week = 1; week <= 7; ++week)
            addBase(month, 0, week, month);
    // Patterns 31 to 35 differ from the month numbers used above, so 32 can only be the second
    // Saturday.
    for (int n = 1; n <= 5; ++n)
        addBase(20, n, 7, 30 + n);
    RecordedJob recorded;
    ASSERT_TRUE(fnfPrintWeeklyBase(recorded.job, project));
    // 89 rows at 49 a page make 49 and 40.
    EXPECT_EQ(recorded.job.giPageCount, 2);
    EXPECT_TRUE(recorded.page.find(QStringLiteral("1／2"), 1));
    EXPECT_TRUE(recorded.page.find(QStringLiteral("2／2"), 2));
    // One-digit months are padded with a full-width blank, so the column lines up with the
    // two-digit ones.
    EXPECT_TRUE(recorded.page.find(QStringLiteral("　４月月曜日")));
    EXPECT_TRUE(recorded.page.find(QStringLiteral("１１月金曜日")));
    EXPECT_EQ(recorded.page.rowOf(QStringLiteral("第２土曜日")), (QStringList{"第２土曜日", "32"}));
    // Row 49 is July's Saturday, row 50 August's Sunday.
    EXPECT_TRUE(recorded.page.find(QStringLiteral("　７月土曜日"), 1));
    EXPECT_TRUE(recorded.page.find(QStringLiteral("　８月日曜日"), 2));

    const int width = tableWidth(recorded.target, 10, {{"", gfnsWideSample(6)}, {"", gfnsNarrowSample(6)}, {"", gfnsWideSample(15)}});
    EXPECT_EQ(recorded.page.rulesOf(width, 1), 49);
    EXPECT_EQ(recorded.page.rulesOf(width, 2), 49); // 40 rows and 9 ruled empty rows
    EXPECT_FALSE(recorded.page.find(QStringLiteral("41"), 2));

    RecordedJob preview(true, 2);
    ASSERT_TRUE(fnfPrintWeeklyBase(preview.job, project));
    EXPECT_EQ(preview.headers, 1);
    // Texts 0 to 2 are the three column titles. `value` gives an empty string if fewer texts were
    // drawn, so the check fails without reading out of range.
    EXPECT_EQ(preview.page.textsOn().value(3), QStringLiteral("　８月日曜日")); // the first row, after the column titles
}

TEST_F(PrintScheduleListTest, WeeklyBaseWithoutRowsIsOneEmptyRuledPageWithoutAQuestion)
{
    RecordedJob recorded;
    ASSERT_TRUE(fnfPrintWeeklyBase(recorded.job, project));
    // Unlike the holiday lists, an empty weekly list prints straight away, without asking first.
    EXPECT_TRUE(PromptSeam::shown().empty());
    EXPECT_EQ(recorded.job.giPageCount, 1);
    EXPECT_TRUE(recorded.page.find(QStringLiteral("1／1")));
    const int width = tableWidth(recorded.target, 10, {{"", gfnsWideSample(6)}, {"", gfnsNarrowSample(6)}, {"", gfnsWideSample(15)}});
    // The full page is ruled even without data: one line under the title and 48 between the 49
    // empty rows.
    EXPECT_EQ(recorded.page.rulesOf(width), 49);
}

TEST_F(PrintScheduleListTest, NationalHolidaysShowTheRuleTextsAndNoSubstituteForNthWeekdayRules)
{
    // 0 prints as OFF and the final 255 leaves the last column empty, which is why the row has
    // five entries and not six.
    addRule(1, 1, QStringLiteral("元日"), 0, 5, 255);
    // Day values above 31 stand for rules and not dates: 52 prints as the second Monday, and 35 in
    // the next row as the 20th or 21st.
    addRule(1, 52, QStringLiteral("成人の日"), 3, 4, 5);
    addRule(3, 35, QStringLiteral("春分の日"), 255, 7, 8);
    RecordedJob recorded;
    ASSERT_TRUE(fnfPrintNationalHolidays(recorded.job, project, false));
    EXPECT_EQ(recorded.job.giPageCount, 1);
    EXPECT_EQ(recorded.page.rowOf(QStringLiteral("元日")), (QStringList{"1", "　１月 　　　１日", "元日", "OFF", "5"}));
    // The stored 4 and 5 are not shown: a rule for the nth weekday gets a dash in both substitute
    // columns.
    EXPECT_EQ(recorded.page.rowOf(QStringLiteral("成人の日")), (QStringList{"2", "　１月 第２月曜日", "成人の日", "3", "－", "－"}));
    // Here the holiday pattern itself is 255, so the substitute values follow directly after the
    // name.
    EXPECT_EQ(recorded.page.rowOf(QStringLiteral("春分の日")), (QStringList{"3", "　３月２０,２１日", "春分の日", "7", "8"}));
    // Three rules are stored, but the numbering fills the page up to row 25.
    EXPECT_EQ(recorded.page.rowOf(QStringLiteral("25")), QStringList{"25"});
    EXPECT_FALSE(recorded.page.find(QStringLiteral("26")));
    for (const char *title : {"No.", "日付", "祝日名", "祝日", "振替休日", "日曜祝日"})
        EXPECT_TRUE(recorded.page.find(QString::fromUtf8(title))) << title;
    // The target has 20 units to a point, so 10 points are 200.
    EXPECT_EQ(recorded.page.find(QStringLiteral("元日"))->pixelSize, 200); // 10 pt

    RecordedJob school;
    // The last argument selects the school form, which drops both substitute columns and with them
    // the dashes.
    ASSERT_TRUE(fnfPrintNationalHolidays(school.job, project, true));
    EXPECT_EQ(school.page.rowOf(QStringLiteral("成人の日")), (QStringList{"2", "　１月 第２月曜日", "成人の日", "3"}));
    EXPECT_FALSE(school.page.find(QStringLiteral("振替休日")));
    const int width = tableWidth(school.target, 10, {{"", gfnsNarrowSample(4)}, {"", gfnsWideSample(9)}, {"", gfnsWideSample(15)},
                                                     {"", gfnsWideSample(8)}});
    EXPECT_EQ(school.page.rulesOf(width), 25);
}

TEST_F(PrintScheduleListTest, NationalHolidaysBeyondTwentyFiveRulesContinueOnAFurtherPage)
{
    // Spreads 27 rules over months 1 to 9, three to a month, with rising days. The list order is
    // then the insertion order, and rule 26 is the first on page 2.
    for (int i = 1; i <= 27; ++i)
        addRule(1 + (i - 1) / 3, i, QStringLiteral("祝日%1").arg(i), 1);
    RecordedJob recorded;
    ASSERT_TRUE(fnfPrintNationalHolidays(recorded.job, project, false));
    EXPECT_EQ(recorded.job.giPageCount, 2);
    EXPECT_EQ(recorded.page.rowOf(QStringLiteral("祝日26")).value(0), QStringLiteral("26"));
    EXPECT_TRUE(recorded.page.find(QStringLiteral("祝日26"), 2));
    // The second page is also filled with numbers, up to 2 × 25.
    EXPECT_TRUE(recorded.page.find(QStringLiteral("50"), 2));
    EXPECT_TRUE(recorded.page.find(QStringLiteral("2／2"), 2));
    // Lower edge of the table: the title row and 25 rows below 1500. A page that ran on too far
    // would draw texts below it.
    const int bottom = 1500 + 26 * rowHeight(recorded.target, 10);
    for (const DrawnText &t : recorded.page.engine.texts)
        if (!t.text.contains(QChar(0xFF0F))) {
            EXPECT_LT(t.y, bottom) << t.text.toStdString();
        }
}

TEST_F(PrintScheduleListTest, HolidaysRunFiftyFiveNumberedRowsAPageInNinePoint)
{
    // Five days in each of the twelve months give 60 holidays, and every third one has pattern 0.
    for (int i = 0; i < 60; ++i)
        addHoliday(1 + i / 5, 1 + i % 5, i % 3 == 0 ? 0 : 2, QStringLiteral("h%1").arg(i + 1));
    project.execute(QStringLiteral("UPDATE tblHoliday SET fldMonth = 4 WHERE fldMonth = 13"));
    // One row is added and h60, the fifth of December, is removed, so the count stays at 60 and
    // this entry, the latest date, becomes the last.
    addHoliday(12, 29, 255, QStringLiteral("年末"));
    project.execute(QStringLiteral("DELETE FROM tblHoliday WHERE fldComment = 'h60'"));
    RecordedJob recorded;
    ASSERT_TRUE(fnfPrintHolidays(recorded.job, project));
    EXPECT_EQ(recorded.job.giPageCount, 2);
    EXPECT_EQ(recorded.page.rowOf(QStringLiteral("h1")), (QStringList{"1", "　１月 　１日", "OFF", "h1"}));
    // Sixty rows at 55 a page put this one on page 2 with its number running on from page 1. The
    // 255 leaves no pattern entry.
    EXPECT_EQ(recorded.page.rowOf(QStringLiteral("年末")), (QStringList{"60", "１２月 ２９日", "年末"}));
    EXPECT_TRUE(recorded.page.find(QStringLiteral("56"), 2));
    // The empty rows are numbered too, up to 2 × 55.
    EXPECT_TRUE(recorded.page.find(QStringLiteral("110"), 2));
    EXPECT_FALSE(recorded.page.find(QStringLiteral("111"), 2));
    EXPECT_EQ(recorded.page.find(QStringLiteral("h1"))->pixelSize, 180); // 9 pt

    RecordedJob preview(true, 2);
    ASSERT_TRUE(fnfPrintHolidays(preview.job, project));
    EXPECT_FALSE(preview.page.find(QStringLiteral("h1")));
    // The preview starts at page 2 but keeps the numbering of the full list.
    EXPECT_EQ(preview.page.rowOf(QStringLiteral("年末")).value(0), QStringLiteral("60"));
}

TEST_F(PrintScheduleListTest, EmptyHolidayTablesAskFirstAndPrintTheEmptyFrameOnYes)
{
    // The wrappers bind the differing arguments, so one loop can run the same checks on all three
    // lists.
    const std::function<bool(PrintJob &)> lists[] = {
        [this](PrintJob &job) { return fnfPrintNationalHolidays(job, project, false); },
        [this](PrintJob &job) { return fnfPrintHolidays(job, project); },
        [this](PrintJob &job) { return fnfPrintSpecialDayList(job, project, 2025, 2025, 1, 12); }};
    for (const auto &print : lists) {
        RecordedJob declined;
        // Each list takes exactly two answers, No and then Yes, each queued right before its own
        // call.
        PromptSeam::queueAnswer(mbrNo);
        EXPECT_FALSE(print(declined.job));
        EXPECT_EQ(PromptSeam::shown().back().number, 28);
        EXPECT_TRUE(declined.page.engine.texts.empty());

        RecordedJob accepted;
        PromptSeam::queueAnswer(mbrYes);
        EXPECT_TRUE(print(accepted.job));
        EXPECT_EQ(accepted.job.giPageCount, 1);
        EXPECT_TRUE(accepted.page.find(QStringLiteral("1／1")));
        // 25 is the last row of the national holiday list and lies within the 55 rows of the other
        // two, so it holds for all three.
        EXPECT_TRUE(accepted.page.find(QStringLiteral("25")));
    }
}

TEST_F(PrintScheduleListTest, SpecialDaysListTheRangeFromItsFirstToItsLastDayInDateOrder)
{
    // One day before the range and, further down, one day after it, to test both ends. January is
    // stored ahead of December, so the order must come from the dates.
    addSpecialDay(2020, 10, 31, 1, QStringLiteral("before"));
    addSpecialDay(2020, 11, 1, 0, QStringLiteral("first"));
    addSpecialDay(2021, 1, 15, 3, QStringLiteral("january"));
    addSpecialDay(2020, 12, 31, 255, QStringLiteral("december"));
    addSpecialDay(2021, 2, 28, 2, QStringLiteral("last"));
    addSpecialDay(2021, 3, 1, 2, QStringLiteral("after"));
    addSpecialDay(2024, 2, 29, 4, QStringLiteral("leap"));
    RecordedJob recorded;
    // The arguments are both years first and then both months: November 2020 to February 2021. The
    // end month may therefore be smaller than the start month.
    ASSERT_TRUE(fnfPrintSpecialDayList(recorded.job, project, 2020, 2021, 11, 2));
    EXPECT_EQ(recorded.page.rowOf(QStringLiteral("first")), (QStringList{"1", "２０２０年 １１月 　１日", "OFF", "first"}));
    EXPECT_EQ(recorded.page.rowOf(QStringLiteral("december")), (QStringList{"2", "２０２０年 １２月 ３１日", "december"}));
    EXPECT_EQ(recorded.page.rowOf(QStringLiteral("january")).value(0), QStringLiteral("3"));
    EXPECT_EQ(recorded.page.rowOf(QStringLiteral("last")).value(0), QStringLiteral("4"));
    EXPECT_FALSE(recorded.page.find(QStringLiteral("before")));
    EXPECT_FALSE(recorded.page.find(QStringLiteral("after")));

    RecordedJob leap;
    // The range has to end on the 29th in a leap year; stopping at the 28th would lose this row.
    ASSERT_TRUE(fnfPrintSpecialDayList(leap.job, project, 2024, 2024, 2, 2));
    EXPECT_EQ(leap.page.rowOf(QStringLiteral("leap")), (QStringList{"1", "２０２４年 　２月 ２９日", "4", "leap"}));
}

TEST_F(PrintScheduleListTest, FiftySixSpecialDaysTakeTwoPages)
{
    // 28 days each in January and February make 56, one more than a page holds.
    for (int i = 0; i < 56; ++i)
        addSpecialDay(2025, 1 + i / 28, 1 + i % 28, 1, QStringLiteral("s%1").arg(i + 1));
    RecordedJob recorded;
    ASSERT_TRUE(fnfPrintSpecialDayList(recorded.job, project, 2025, 2025, 1, 12));
    EXPECT_EQ(recorded.job.giPageCount, 2);
    // The numbering runs on across the page break, so the only stored row on page 2 is 56.
    EXPECT_EQ(recorded.page.rowOf(QStringLiteral("s56"), 2).value(0), QStringLiteral("56"));
    EXPECT_TRUE(recorded.page.find(QStringLiteral("57"), 2));
    EXPECT_TRUE(recorded.page.find(QStringLiteral("110"), 2));
}

} // namespace
