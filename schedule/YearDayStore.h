#pragma once
// Special days (tblYear): one row per date overrides every other source of that date's pattern.
// The annual calendars paint them in blocks of a month grid; this file stores and deletes the
// days of such a block, deletes them all, and decides which days ask before a broadcast pattern
// is put on them.

#include <QString>
#include <vector>

class Database;
struct HolidayCheck;
struct MonthCalendar;

// Which sources of a day without broadcast (pattern 0) ask before a pattern is painted on it:
// the non-broadcast-day warning of the settings, one flag per source.
struct RestDayWarnFlags {
    bool base = false;
    bool nationalHoliday = false;
    bool yearlyHoliday = false;
    bool specialDay = false;

    bool any() const { return base || nationalHoliday || yearlyHoliday || specialDay; }
};

// A source warns when the warning is on (1) and its own value is 1.
RestDayWarnFlags gfnRestDayWarnFlags(const HolidayCheck &check);

// A block of a month grid: weeks 1-6 by columns 1-7 (Sunday to Saturday). Positions before
// the 1st or after the month's last day hold no date and are skipped.
struct YearDayBlock {
    int year = 0;
    int month = 0;
    int week1 = 1;
    int week2 = 1;
    int col1 = 1;
    int col2 = 1;

    // The real days of the block, week by week, left to right.
    std::vector<int> days() const;
};

// True when painting a broadcast pattern on the day asks first: the day runs no broadcast
// (pattern 0) and the warning flag of the source that decided it is set. `month` is the
// computed month the day belongs to.
bool gfnfIsWarnedRestDay(const RestDayWarnFlags &flags, const MonthCalendar &month, int day);

// Writes the pattern and comment to every day of the block. A broadcast pattern on warned rest
// days asks message 46 once for the whole block; No writes nothing. True when a row was
// written; `edited` is then set.
bool gfnfStoreYearDays(Database &project, const RestDayWarnFlags &flags, const YearDayBlock &block,
                       const QString &comment, int pattern, bool &edited);
// Deletes the special days of the block. True (and `edited` set) when a row was deleted.
bool gfnfDeleteYearDays(Database &project, const YearDayBlock &block, bool &edited);
// Asks message 8 and on Yes deletes every special day. True when a row was deleted.
bool gfnfDeleteAllYearDays(Database &project);
