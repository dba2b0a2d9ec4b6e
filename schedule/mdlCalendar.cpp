/*
 * Holds the date arithmetic behind the calendar screens, along with the lookup that turns the
 * remote-input setting into a count. The functions keep no state, and bad input gives a neutral
 * value; only the two global equinox functions also report it.
 */
#include "schedule/mdlCalendar.h"

#include "core/mdlErrorReport.h"
#include "platform/Recordset.h"

#include <QDate>
#include <cmath>

void gsbReportCalendarError(const QString &text) { gsbErrorReport(text, false); }

namespace CalendarRules {

bool inCalendarRange(int year) { return year >= kFirstCalendarYear && year <= kLastCalendarYear; }

namespace {
// Int(a * y - (y \ 4) + b) in double precision, as the published tables are computed.
int equinoxDay(int year, double perYear, double base)
{
    // year / 4 is a whole-number division. For 2024 the March formula gives 490.66 - 506 + 35.84 =
    // 20.50, hence day 20.
    return static_cast<int>(std::floor(perYear * year - (year / 4) + base));
}
}

int vernalEquinoxDay(int year) { return inCalendarRange(year) ? equinoxDay(year, 0.24242, 35.84) : 0; }
int autumnalEquinoxDay(int year) { return inCalendarRange(year) ? equinoxDay(year, 0.24204, 39.01) : 0; }

} // namespace CalendarRules

using CalendarRules::inCalendarRange;

bool gfnfIsLeapYear(int year)
{
    return inCalendarRange(year) && ((year % 4 == 0 && year % 100 != 0) || year % 400 == 0);
}

int gfniDaysInMonth(int month, int year)
{
    // Year 0 passes this test, so its February reaches the 29 below.
    if ((year != 0 && !inCalendarRange(year)) || month < 1 || month > 12)
        return 31;
    switch (month) {
    case 2:
        return (year == 0 || gfnfIsLeapYear(year)) ? 29 : 28;
    case 4: case 6: case 9: case 11:
        return 30;
    default:
        return 31;
    }
}

int gfniWeekday(int year, int month, int day)
{
    const QDate date(year, month, day);
    return date.isValid() ? date.dayOfWeek() % 7 + 1 : 0; // Qt counts Monday 1 .. Sunday 7
}

int gfniNthWeekday(int year, int month, int n, int weekday)
{
    if (!inCalendarRange(year) || month < 1 || month > 12 || n < 1 || n > 5 || weekday < 1 || weekday > 7)
        return 0;
    const int first = gfniWeekday(year, month, 1);
    // When the month starts after the wanted weekday, the first one falls a week later. In a month
    // starting on Monday (2), the second Sunday (1) is 1 + 1 - 2 + 14 = 14, and a fifth would be
    // 35, hence 0.
    const int day = weekday + 1 - first + 7 * (weekday >= first ? n - 1 : n);
    return day <= gfniDaysInMonth(month, year) ? day : 0;
}

int gfniVernalEquinoxDay(int year)
{
    if (!inCalendarRange(year))
        gsbReportCalendarError(QStringLiteral("春分の日エラー"));
    return CalendarRules::vernalEquinoxDay(year);
}

int gfniAutumnalEquinoxDay(int year)
{
    if (!inCalendarRange(year))
        gsbReportCalendarError(QStringLiteral("秋分の日エラー"));
    return CalendarRules::autumnalEquinoxDay(year);
}

int gfniWeekRow(int day, int firstWeekday, int weekday)
{
    // The sum is one more than a multiple of 7 for matching weekdays, so the division counts full
    // weeks. With the 1st on Monday, Sunday the 14th gives 15 / 7 = 2 and row 6.
    return ((day + firstWeekday - weekday) / 7) * 2 + 2;
}

std::uint8_t gfnbRemoteInputCount(Database &project)
{
    constexpr int snRemoteCount = 12;
    Recordset setting(project, QStringLiteral("tblSetting"), QStringLiteral("WHERE fldSettingNo = ?"),
                      {snRemoteCount});
    // A project without this setting row has no remote inputs.
    if (setting.eof())
        return 0;
    return gfnbRemoteCountOfCode(setting.value(QStringLiteral("fldValue1")).toInt());
}

std::uint8_t gfnbRemoteCountOfCode(int countCode)
{
    switch (countCode) {
    case 1: return 5;
    case 2: return 31;
    case 3: return 50;
    default: return 0;
    }
}
