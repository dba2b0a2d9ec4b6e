#pragma once
// The month-calendar engine: the one definition of which day pattern the main unit runs on
// which day. Each day of a month takes its pattern from four sources, a later one overriding
// an earlier one: the base schedule, the national holidays (with substitute and in-between
// holidays), the yearly holidays and the special days. Calendars show the result and the
// schedule image turns 120 months of it into the unit's ten-year day table.
//
// The rules work on plain rows, read once from the project database, so that a caller that
// composes many months reads the tables only once.

#include "schedule/mdlCalendar.h"

#include <QByteArray>
#include <QString>
#include <array>
#include <cstdint>
#include <functional>
#include <vector>

class Database;

// Cell colour of a day by the source that decided its pattern, as 0x00BBGGRR.
enum DayColour : std::uint32_t {
    dcBase = 0xFFFFFF,
    dcNationalHoliday = 0xC0C0FF,
    dcHoliday = 0xC0E0FF,
    dcSpecialDay = 0xC0FFC0,
};

// Holiday mark of a national, substitute or in-between holiday; calendars also draw the day
// number in this colour (red).
constexpr std::int32_t kHolidayMark = 255;
// A national-holiday pattern field that is not set: the day keeps the pattern it has.
constexpr int kPatternNotSet = 255;

inline const QString &substituteHolidayName()
{
    static const QString name = QStringLiteral("振替休日");
    return name;
}

// One month, indexed by day 1-31 (index 0 unused). The engine writes only the days a source
// covers, so a caller passes it fresh (or resets what it wants reset) before each month.
struct MonthCalendar {
    std::array<std::uint8_t, 32> pattern{};
    std::array<QString, 32> name;
    std::array<std::int32_t, 32> holidayMark{};
    std::array<std::uint32_t, 32> colour{};
};

// tblBase: general edition rows have month 0 and the count 1-5 of the weekday in the month;
// school edition rows are weekly per month 1-12 (week number 0), or month 20 for the Saturday
// rows by week number that hold in every month.
struct BaseRow {
    int month = 0;
    int weekNo = 0;
    int week = 0; // 1 Sunday - 7 Saturday
    int pattern = 0;
    QString comment;
};

// tblSyukujitu: day is a HolidayDayCode (1-31 fixed, 35 equinox, 36 the in-between rule in
// month 13, 41-87 the n-th weekday as 10 x (n + 3) + weekday). Patterns 0-99 or 255.
struct NationalHolidayRow {
    int month = 0;
    int day = 0;
    QString name;
    int syukujitu = kPatternNotSet; // on the holiday
    int monday = kPatternNotSet;    // on its substitute holiday (general edition)
    int sunday = kPatternNotSet;    // on the holiday when it is a Sunday (general edition)
};

// tblHoliday: the same date every year.
struct YearlyHolidayRow {
    int month = 0;
    int day = 0;
    int pattern = 0;
    QString comment;
};

// tblYear: one date.
struct SpecialDayRow {
    int year = 0;
    int month = 0;
    int day = 0;
    int pattern = 0;
    QString comment;
};

// The four sources, each in its table's order (national holidays by month, then day code).
struct CalendarSources {
    std::vector<BaseRow> base;
    std::vector<NationalHolidayRow> nationalHolidays;
    std::vector<YearlyHolidayRow> yearlyHolidays;
    std::vector<SpecialDayRow> specialDays;
};

CalendarSources gfnReadCalendarSources(Database &project);

// Receives the text of each bad national-holiday row met; the row is skipped.
using CalendarErrorSink = std::function<void(const QString &text)>;

// Fills one month (year 1900-2099) from the rows, for the edition in gState().gfSchoolMode.
void gsbMakeMonthCalendar(int year, int month, MonthCalendar &calendar, const CalendarSources &sources,
                          const CalendarErrorSink &reportError = gsbReportCalendarError);
// The pattern byte of every day of a year, from 1 January on (365 or 366 bytes), each month
// composed afresh: a day no source reaches, or one left not set, is 0 (OFF). The unit's
// ten-year day table is ten of these.
QByteArray gfnYearDayBytes(int year, const CalendarSources &sources);
// The same over the tables of an open project database; bad rows go to the error reporter.
void gsbMakeMonthCalendar(int year, int month, MonthCalendar &calendar, Database &project);
