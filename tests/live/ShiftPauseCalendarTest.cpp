// The shift and pause lists read back as entries, and the month calendar they mark: where the
// days fall, which cells get a star, what a day's tip says, and how far the months step.
#include "core/ProgramState.h"
#include "live/mdlShiftPauseCalendar.h"

#include <gtest/gtest.h>

namespace {

ShiftPauseRow shiftRow(const char *date, const char *time, int kind, int minutes)
{
    return {QString::fromLatin1(date), QString::fromLatin1(time), QString(), QString::number(minutes), QString::number(kind)};
}
ShiftPauseRow pauseRow(const char *date, const char *time)
{
    ShiftPauseRow row;
    row.date = QString::fromLatin1(date);
    row.time = QString::fromLatin1(time);
    return row;
}

// Every weekday of March 2025 runs pattern 5, weekends nothing (general edition, every week).
CalendarSources weekdayFives()
{
    CalendarSources sources;
    for (int week = 1; week <= 7; ++week)
        for (int n = 1; n <= 5; ++n)
            sources.base.push_back({0, n, week, week == 1 || week == 7 ? 0 : 5, QString()});
    sources.specialDays.push_back({2025, 3, 20, 7, QStringLiteral("記念日")});
    return sources;
}

class ShiftPauseCalendarTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        gState() = ProgramState();
        gState().gfSchoolMode = false;
    }
};

TEST_F(ShiftPauseCalendarTest, AListRowReadsBackAsItsEntry)
{
    QDateTime when;
    int minutes = 99;
    EXPECT_EQ(fnbGetListEntry(shiftRow("2025/06/10", "07:30", 1, 15), ShiftPauseList::Shifts, when, minutes), 1);
    EXPECT_EQ(when, QDateTime(QDate(2025, 6, 10), QTime(7, 30)));
    EXPECT_EQ(minutes, -15);
    EXPECT_EQ(fnbGetListEntry(shiftRow("2025/06/10", "07:30:45", 2, 10), ShiftPauseList::Shifts, when, minutes), 2);
    EXPECT_EQ(when.time(), QTime(7, 30, 45));
    EXPECT_EQ(minutes, 10);
    EXPECT_EQ(fnbGetListEntry(shiftRow("2025/06/11", "08:00", 3, 10), ShiftPauseList::Shifts, when, minutes), 0);
    EXPECT_EQ(fnbGetListEntry(pauseRow("2025/06/12", "09:00:00"), ShiftPauseList::Pauses, when, minutes), 9);
    EXPECT_EQ(minutes, 0);

    // A row without its kind (or an empty row) is not complete: the outputs stay.
    ShiftPauseRow noKind = shiftRow("2025/06/13", "10:00", 1, 5);
    noKind.kind.clear();
    EXPECT_EQ(fnbGetListEntry(noKind, ShiftPauseList::Shifts, when, minutes), 0);
    EXPECT_EQ(fnbGetListEntry({}, ShiftPauseList::Pauses, when, minutes), 0);
    EXPECT_EQ(when.date(), QDate(2025, 6, 12));
}

TEST_F(ShiftPauseCalendarTest, FindsTheFirstRowOfADateSkippingOne)
{
    const std::vector<ShiftPauseRow> rows{pauseRow("2025/06/10", "07:30"), {}, pauseRow("2025/06/10", "09:30")};
    EXPECT_EQ(fnlFindDateRow(rows, QDate(2025, 6, 10), -1), 1);
    EXPECT_EQ(fnlFindDateRow(rows, QDate(2025, 6, 10), 1), 3);
    EXPECT_EQ(fnlFindDateRow(rows, QDate(2025, 6, 11), -1), -1);
}

TEST_F(ShiftPauseCalendarTest, AMonthOfSixWeeksFromTheEngine)
{
    const MonthCalendarCells cells = gfnMonthCalendarCells(2025, 3, weekdayFives());   // the 1st is a Saturday
    EXPECT_EQ(cells.text[1][7], QStringLiteral("1"));
    EXPECT_EQ(cells.foreColour[1][7], 0xFF0000u);   // Saturday blue
    EXPECT_EQ(cells.foreColour[3][1], 0x0000FFu);   // Sunday the 2nd red
    EXPECT_EQ(cells.text[2][7], QStringLiteral("OFF"));
    EXPECT_EQ(cells.text[11][1], QStringLiteral("30"));
    EXPECT_EQ(cells.text[11][2], QStringLiteral("31"));
    EXPECT_EQ(cells.text[12][2], QStringLiteral("5"));
    EXPECT_TRUE(cells.text[11][3].isEmpty());
    // The special day on its colour, with its comment as the tip.
    EXPECT_EQ(fniCalendarPattern(cells, 20), 7);
    EXPECT_EQ(cells.backColour[8][5], std::uint32_t(dcSpecialDay));
    EXPECT_EQ(cells.msDayText[20], QStringLiteral("記念日"));
    EXPECT_EQ(gfnsCalendarMonthCaption(2025, 3), QStringLiteral("２０２５年　３月"));
    EXPECT_EQ(gfnsCalendarMonthKey(2025, 3), QStringLiteral("2025/03/"));
}

TEST_F(ShiftPauseCalendarTest, EntriesAndTodayStarTheirDays)
{
    MonthCalendarCells cells = gfnMonthCalendarCells(2025, 3, weekdayFives());
    const std::vector<ShiftPauseRow> shifts{shiftRow("2025/03/20", "08:00", 1, 10), shiftRow("2025/03/20", "09:00", 1, 5),
                                            shiftRow("2025/03/08", "08:00", 2, 10),   // a Saturday: OFF
                                            shiftRow("2025/03/12", "08:00", 0, 10),   // kind 0: listed, not marked
                                            shiftRow("2025/04/01", "08:00", 2, 10)};
    const std::vector<ShiftPauseRow> pauses{pauseRow("2025/03/20", "15:00")};
    sbMarkCalendar(cells, {&shifts, &pauses, QDate(2025, 3, 4), 2});

    EXPECT_EQ(cells.text[8][5], QStringLiteral("*  7"));
    EXPECT_EQ(fniCalendarPattern(cells, 20), 7);   // still read through the star
    EXPECT_EQ(cells.msDayText[20], QStringLiteral("記念日 繰上げ 休止"));
    EXPECT_EQ(cells.text[4][7], QStringLiteral("OFF"));
    EXPECT_EQ(fniCalendarPattern(cells, 12), 5);
    EXPECT_TRUE(cells.msDayText[12].isEmpty());
    EXPECT_EQ(cells.text[4][3], QStringLiteral("*  5"));   // today, flags set: a star, no word
    EXPECT_TRUE(cells.msDayText[4].isEmpty());

    MonthCalendarCells unflagged = gfnMonthCalendarCells(2025, 3, weekdayFives());
    sbMarkCalendar(unflagged, {nullptr, nullptr, QDate(2025, 3, 4), 0});
    EXPECT_EQ(unflagged.text[4][3], QStringLiteral("5"));
}

TEST_F(ShiftPauseCalendarTest, StepsStayWithinTheListedYears)
{
    EXPECT_EQ(gfndStepCalendarMonth(QDate(2025, 1, 1), -1, 2025, 2034), QDate(2025, 1, 1));
    EXPECT_EQ(gfndStepCalendarMonth(QDate(2034, 12, 1), 1, 2025, 2034), QDate(2034, 12, 1));
    EXPECT_EQ(gfndStepCalendarMonth(QDate(2025, 12, 1), 1, 2025, 2034), QDate(2026, 1, 1));
    EXPECT_EQ(fniCalendarPattern(gfnMonthCalendarCells(2028, 2, weekdayFives()), 30), 0);
}

} // namespace
