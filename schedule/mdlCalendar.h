#pragma once
// Date rules shared by every calendar of the program: month lengths, leap years, the n-th
// weekday of a month, the equinox days, the grid row of a day in a month grid, and the number
// of remote inputs the unit settings allow. The calendar rules hold for 1900-2099; outside that
// range they give their neutral value instead of raising.
//
// Weekdays are numbered 1 Sunday to 7 Saturday, as in every table and grid of the program.

#include <QString>
#include <cstdint>

class Database;

constexpr int kFirstCalendarYear = 1900;
constexpr int kLastCalendarYear = 2099;

// The day of the month that is the n-th (1-5) given weekday, or 0 when there is none.
int gfniNthWeekday(int year, int month, int n, int weekday);
// 28-31. Year 0 stands for any year (29 February allowed); other years outside 1900-2099 and
// months outside 1-12 give 31.
int gfniDaysInMonth(int month, int year);
bool gfnfIsLeapYear(int year);
// Day of March / September, or 0 (reported as a non-fatal error) outside 1900-2099.
int gfniVernalEquinoxDay(int year);
int gfniAutumnalEquinoxDay(int year);
// Grid row (2, 4, 6, ...) of the pattern cell of a day, given the weekday of the 1st and of
// the day; the day number stands one row above.
int gfniWeekRow(int day, int firstWeekday, int weekday);
// Weekday (1 Sunday - 7 Saturday) of a date, or 0 when it is not one.
int gfniWeekday(int year, int month, int day);
// 0, 5, 31 or 50 from the remote-input setting (row 12 of tblSetting) of a project database.
std::uint8_t gfnbRemoteInputCount(Database &project);
// The number of remote broadcasts a count code (row 12, V1) puts in use: 0, 5, 31 or 50.
std::uint8_t gfnbRemoteCountOfCode(int countCode);

// Hands a bad calendar rule to the error reporter as a non-fatal error; the calendar goes on.
void gsbReportCalendarError(const QString &text);

namespace CalendarRules {
// The equinox formulas without the error report, for callers that report on their own.
int vernalEquinoxDay(int year);
int autumnalEquinoxDay(int year);
bool inCalendarRange(int year);
}
