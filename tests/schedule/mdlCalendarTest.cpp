/*
 * Checks the calendar rules by comparing them with dates counted through Qt's QDate, with plain
 * arithmetic and with fixed expected days. Weekdays run from 1 for Sunday to 7 for Saturday
 * throughout, and a day of 0 means that there is no such date. The equinox error test and the
 * remote input tests use the program folder fixture, because they depend on program state, queued
 * prompt answers or a database file.
 */
#include "schedule/mdlCalendar.h"

#include "core/ProgramState.h"
#include "platform/Database.h"
#include "platform/MsgBoxCodes.h"
#include "platform/PromptSeam.h"
#include "tests/support/ProgramFolderTest.h"

#include <QDate>
#include <gtest/gtest.h>

namespace {

TEST(CalendarRules, NthWeekdayMatchesCountingTheDaysOfEveryMonth)
{
    for (int year = kFirstCalendarYear; year <= kLastCalendarYear; ++year)
        for (int month = 1; month <= 12; ++month) {
            // Both arrays are indexed by weekday from 1, so slot 0 stays unused. A fifth weekday
            // that the month lacks keeps its initial 0, which is the result expected from
            // gfniNthWeekday.
            std::array<int, 8> seen{};
            std::array<std::array<int, 6>, 8> expected{};
            const int days = QDate(year, month, 1).daysInMonth();
            for (int day = 1; day <= days; ++day) {
                // Qt counts Monday as 1 and Sunday as 7; the remainder turns Sunday into 1, Monday
                // into 2 and Saturday into 7.
                const int weekday = QDate(year, month, day).dayOfWeek() % 7 + 1;
                expected[weekday][++seen[weekday]] = day;
            }
            for (int weekday = 1; weekday <= 7; ++weekday)
                for (int n = 1; n <= 5; ++n)
                    ASSERT_EQ(gfniNthWeekday(year, month, n, weekday), expected[weekday][n])
                        << year << '-' << month << " n=" << n << " weekday=" << weekday;
        }
}

TEST(CalendarRules, NthWeekdayEdgesAndBadArguments)
{
    // April 2024 starts on a Monday; February 2026 has four Sundays.
    EXPECT_EQ(gfniNthWeekday(2024, 4, 1, 2), 1);
    EXPECT_EQ(gfniNthWeekday(2024, 4, 1, 1), 7);
    EXPECT_EQ(gfniNthWeekday(2026, 2, 5, 1), 0);
    for (const auto &[year, month, n, weekday] : std::vector<std::array<int, 4>>{
             {1899, 4, 1, 2}, {2100, 4, 1, 2}, {2024, 0, 1, 2}, {2024, 13, 1, 2},
             {2024, 4, 0, 2}, {2024, 4, 6, 2}, {2024, 4, 1, 0}, {2024, 4, 1, 8}})
        EXPECT_EQ(gfniNthWeekday(year, month, n, weekday), 0) << year << ' ' << month << ' ' << n << ' ' << weekday;
}

TEST(CalendarRules, DaysInMonthAndLeapYears)
{
    // Year 0 is accepted and gives February 29 days, while other years outside the calendar range,
    // and bad months, give 31.
    struct Case { int month, year, days; };
    for (const Case c : {Case{2, 1900, 28}, {2, 2000, 29}, {2, 2024, 29}, {2, 2023, 28}, {2, 0, 29},
                         {2, 2100, 31}, {2, 1899, 31}, {13, 2024, 31}, {0, 2024, 31}, {4, 2024, 30},
                         {11, 0, 30}, {12, 2099, 31}})
        EXPECT_EQ(gfniDaysInMonth(c.month, c.year), c.days) << c.month << '/' << c.year;

    EXPECT_FALSE(gfnfIsLeapYear(1900));
    EXPECT_TRUE(gfnfIsLeapYear(2000));
    EXPECT_FALSE(gfnfIsLeapYear(2100));
    // 1896 was a leap year, but it lies before the calendar range and so gives false.
    EXPECT_FALSE(gfnfIsLeapYear(1896));
    // Starts after 1900, the one year in the range that divides by 4 without being a leap year;
    // 2000 divides by 400 and fits the simple rule.
    for (int year = 1901; year <= kLastCalendarYear; ++year)
        ASSERT_EQ(gfnfIsLeapYear(year), year % 4 == 0) << year;
}

TEST(CalendarRules, EquinoxDays)
{
    EXPECT_EQ(gfniVernalEquinoxDay(2000), 20);
    EXPECT_EQ(gfniVernalEquinoxDay(2023), 21);
    EXPECT_EQ(gfniVernalEquinoxDay(2024), 20);
    EXPECT_EQ(gfniVernalEquinoxDay(2092), 19);
    EXPECT_EQ(gfniVernalEquinoxDay(2099), 20);
    EXPECT_EQ(gfniAutumnalEquinoxDay(1900), 23);
    EXPECT_EQ(gfniAutumnalEquinoxDay(2024), 22);
    EXPECT_EQ(gfniAutumnalEquinoxDay(2025), 23);
    EXPECT_EQ(gfniAutumnalEquinoxDay(2099), 23);
    for (int year = kFirstCalendarYear; year <= kLastCalendarYear; ++year) {
        EXPECT_GE(gfniVernalEquinoxDay(year), 19);
        EXPECT_LE(gfniVernalEquinoxDay(year), 22);
        EXPECT_GE(gfniAutumnalEquinoxDay(year), 22);
        EXPECT_LE(gfniAutumnalEquinoxDay(year), 24);
    }
}

class EquinoxReportTest : public ProgramFolderTest {};

TEST_F(EquinoxReportTest, YearOutsideTheRangeIsReportedAndGivesNoDay)
{
    gState().gfDebugMode = true; // so the non-fatal report shows itself
    // Each failing call shows one message, so two answers must be queued before the calls.
    PromptSeam::queueAnswer(mbrOk);
    PromptSeam::queueAnswer(mbrOk);
    EXPECT_EQ(gfniVernalEquinoxDay(1899), 0);
    EXPECT_EQ(gfniAutumnalEquinoxDay(2100), 0);
    // Stops the test here if a message is missing, since the next lines index both entries.
    ASSERT_EQ(PromptSeam::shown().size(), 2u);
    EXPECT_EQ(PromptSeam::shown()[0].text, QStringLiteral("エラー！\r\r春分の日エラー"));
    EXPECT_EQ(PromptSeam::shown()[1].text, QStringLiteral("エラー！\r\r秋分の日エラー"));
}

TEST(CalendarRules, WeekRowPutsEveryDayInItsCalendarWeek)
{
    // The 31st of a 31-day month that starts on a Saturday lies in the sixth week.
    EXPECT_EQ(gfniWeekRow(31, 7, 3), 12);
    for (int first = 1; first <= 7; ++first) {
        EXPECT_EQ(gfniWeekRow(1, first, first), 2);
        for (int day = 1; day <= 31; ++day) {
            const int weekday = (first - 1 + day - 1) % 7 + 1;
            // Each week takes two rows and this is the second of them: with first 4, day 5 is a
            // Sunday and (3 + 4) / 7 + 1 = 2, giving row 4.
            EXPECT_EQ(gfniWeekRow(day, first, weekday), ((first - 1 + day - 1) / 7 + 1) * 2)
                << "day " << day << " first " << first;
        }
    }
}

class RemoteInputCountTest : public ProgramFolderTest {};

TEST_F(RemoteInputCountTest, MapsTheRemoteSettingAndDefaultsToNone)
{
    Database project(programFile(QStringLiteral("QVR-PC.dat")), Database::Mode::Create);
    project.execute(QStringLiteral("CREATE TABLE tblSetting (fldSettingNo INTEGER, fldValue1 INTEGER)"));
    // Row 11 holds a code that would give 50, so reading the wrong row would show up as a nonzero
    // count.
    project.execute(QStringLiteral("INSERT INTO tblSetting VALUES (11, 3)"));
    EXPECT_EQ(gfnbRemoteInputCount(project), 0) << "no row 12";

    project.execute(QStringLiteral("INSERT INTO tblSetting VALUES (12, 0)"));
    // Codes 4 and -1 lie outside the known settings and fall back to 0.
    for (const auto &[code, count] : std::vector<std::pair<int, int>>{{0, 0}, {1, 5}, {2, 31}, {3, 50}, {4, 0}, {-1, 0}}) {
        project.execute(QStringLiteral("UPDATE tblSetting SET fldValue1 = ? WHERE fldSettingNo = 12"), {code});
        EXPECT_EQ(gfnbRemoteInputCount(project), count) << "code " << code;
    }
}

TEST_F(RemoteInputCountTest, MissingTableGoesToTheCaller)
{
    // The new database has no tblSetting, so the query itself fails, unlike the missing row above,
    // which gives 0.
    Database project(programFile(QStringLiteral("QVR-PC.dat")), Database::Mode::Create);
    try {
        gfnbRemoteInputCount(project);
        FAIL() << "no error";
    } catch (const DbError &e) {
        EXPECT_EQ(e.number(), DbErrorNo::TableNotFound);
    }
}

} // namespace
