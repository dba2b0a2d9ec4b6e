/*
 * Stores and deletes the special days of a calendar block as rows of tblYear. A block given in
 * weeks and columns is first resolved to real dates. Before a broadcast pattern is stored, those
 * dates are checked against the computed month, and the operator may refuse. Block changes are
 * committed together, and the caller's edited flag is raised only after that.
 */
#include "schedule/YearDayStore.h"

#include "core/mdlLocalSetting.h"
#include "core/mdlMsg.h"
#include "platform/Database.h"
#include "schedule/mdlCalendar.h"
#include "schedule/mdlCalendarGrid.h"
#include "schedule/mdlMonthCalendar.h"

namespace {
constexpr int kAskRestDayPattern = 46;
constexpr int kAskDeleteAllSpecialDays = 8;
}

RestDayWarnFlags gfnRestDayWarnFlags(const HolidayCheck &check)
{
    // The master switch gates each source: with on at 0, all four flags are false whatever their
    // own values.
    const bool on = check.on == 1;
    return {on && check.base == 1, on && check.nationalHoliday == 1, on && check.yearlyHoliday == 1,
            on && check.specialDay == 1};
}

std::vector<int> YearDayBlock::days() const
{
    std::vector<int> result;
    // A weekday of 0 leaves the block without days, so nothing is stored or deleted for it.
    const int firstWeekday = gfniWeekday(year, month, 1);
    if (firstWeekday == 0)
        return result;
    const int length = gfniDaysInMonth(month, year);
    for (int week = week1; week <= week2; ++week) {
        for (int col = col1; col <= col2; ++col) {
            const int day = gfniGridCellDay(week, firstWeekday, col);
            // In a month starting on a Wednesday, week 1 with columns 1 to 7 gives only days 1 to
            // 4; the three cells before them are dropped.
            if (day >= 1 && day <= length)
                result.push_back(day);
        }
    }
    return result;
}

bool gfnfIsWarnedRestDay(const RestDayWarnFlags &flags, const MonthCalendar &month, int day)
{
    // The range test precedes the array access. A day that already has a broadcast pattern never
    // asks, whatever its colour.
    if (!flags.any() || day < 1 || day > 31 || month.pattern[day] != 0)
        return false;
    switch (month.colour[day]) {
    case dcBase: return flags.base;
    case dcNationalHoliday: return flags.nationalHoliday;
    case dcHoliday: return flags.yearlyHoliday;
    case dcSpecialDay: return flags.specialDay;
    default: return false;
    }
}

bool gfnfStoreYearDays(Database &project, const RestDayWarnFlags &flags, const YearDayBlock &block,
                       const QString &comment, int pattern, bool &edited)
{
    const std::vector<int> days = block.days();
    // Pattern 0 puts no broadcast on a day, so it skips both the question and the cost of
    // computing the month.
    if (pattern > 0 && flags.any() && !days.empty()) {
        MonthCalendar month;
        // The month is computed before the first write, so the days are judged by what was in
        // force until now.
        gsbMakeMonthCalendar(block.year, block.month, month, project);
        for (int day : days) {
            if (gfnfIsWarnedRestDay(flags, month, day)) {
                if (gfniShowMsg(kAskRestDayPattern) != mbrYes)
                    return false;
                break;   // one answer covers the whole block
            }
        }
    }

    bool written = false;
    Transaction rows(project);
    for (int day : days) {
        project.execute(QStringLiteral("INSERT INTO tblYear (fldYear, fldMonth, fldDay, fldComment, fldPattern) "
                                       "VALUES (?, ?, ?, ?, ?) ON CONFLICT (fldYear, fldMonth, fldDay) "
                                       "DO UPDATE SET fldComment = excluded.fldComment, "
                                       "fldPattern = excluded.fldPattern"),
                        {block.year, block.month, day, comment, pattern});
        written = true;
    }
    rows.commit();
    // The flag is only ever raised here: a block without real days must not clear an earlier edit.
    if (written)
        edited = true;
    return written;
}

bool gfnfDeleteYearDays(Database &project, const YearDayBlock &block, bool &edited)
{
    bool deleted = false;
    Transaction rows(project);
    for (int day : block.days()) {
        // The row count decides the result, so deleting days that have no row reports no change.
        if (project.execute(QStringLiteral("DELETE FROM tblYear WHERE fldYear = ? AND fldMonth = ? AND fldDay = ?"),
                            {block.year, block.month, day}) > 0)
            deleted = true;
    }
    rows.commit();
    if (deleted)
        edited = true;
    return deleted;
}

bool gfnfDeleteAllYearDays(Database &project)
{
    if (gfniShowMsg(kAskDeleteAllSpecialDays) != mbrYes)
        return false;
    // No edited flag is passed in; the caller has to act on the result itself.
    return project.execute(QStringLiteral("DELETE FROM tblYear")) > 0;
}
