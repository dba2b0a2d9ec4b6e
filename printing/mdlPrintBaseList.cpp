/*
 * Describes the monthly and weekly base schedules as ruled lists and leaves paging and drawing to
 * gfnfPrintRuledPages. Both come from tblBase: rows with month 0 form the monthly base, the others
 * the weekly one. baseList sets what the two share, and each print function then adds its own page
 * length before printing.
 */
#include "printing/mdlPrintBaseList.h"

#include "core/mdlDisplayText.h"
#include "platform/Database.h"
#include "printing/PrintJob.h"
#include "printing/mdlRuledList.h"

namespace {
// Being above 12, it also sorts these rows after the twelve months.
constexpr int kSaturdayRows = 20; // fldMonth of the numbered Saturdays

// "第１月曜日" for a week count, "　４月月曜日" for a month.
QString dateText(bool byWeekCount, int month, int weekNo, int week)
{
    // The week number is used in the first form and the month in the second; the other value is
    // ignored.
    const QString lead = byWeekCount ? QStringLiteral("第") + gfnsWidePicture(weekNo, 1) : gfnsWidePicture(month, 2) + QStringLiteral("月");
    return lead + gfnsWeekdayName(week);
}

RuledPagedList baseList(Database &project, bool weekly)
{
    RuledPagedList list;
    list.fontPoints = 10;
    list.columns = {{QStringLiteral("日付"), gfnsWideSample(weekly ? 6 : 5), CellAlign::Right},
                    {QStringLiteral("ﾊﾟﾀｰﾝ"), gfnsNarrowSample(6), CellAlign::Centre},
                    {QStringLiteral("コメント"), gfnsWideSample(15), CellAlign::Left}};
    // An empty table prints its frame without a question to the operator.
    list.askWhenEmpty = false;
    const QString sql = weekly ? QStringLiteral("SELECT * FROM tblBase WHERE fldMonth <> 0 ORDER BY fldMonth, fldWeekNo, fldWeek")
                               : QStringLiteral("SELECT * FROM tblBase WHERE fldMonth = 0 ORDER BY fldWeekNo, fldWeek");
    gsbSetRuledRows(list, gfnRuledRows(project, sql, [weekly](const Statement &row) {
        const int month = row.value(QStringLiteral("fldMonth")).toInt();
        // Monthly rows go by week count, and so do weekly rows with month 20; months 1 to 12 show
        // the month name.
        return QStringList{dateText(!weekly || month == kSaturdayRows, month, row.value(QStringLiteral("fldWeekNo")).toInt(),
                                    row.value(QStringLiteral("fldWeek")).toInt()),
                           gfnsOffOrNumber(row.value(QStringLiteral("fldPattern")).toInt()),
                           row.value(QStringLiteral("fldComment")).toString()};
    }));
    return list;
}
}

bool fnfPrintMonthlyBase(PrintJob &job, Database &project)
{
    // One page whose frame holds the five weeks; no rules below the last row.
    RuledPagedList list = baseList(project, false);
    // Five weeks of seven weekdays.
    list.rowsPerPage = 35;
    list.fillUp = false;
    return gfnfPrintRuledPages(job, list);
}

bool fnfPrintWeeklyBase(PrintJob &job, Database &project)
{
    RuledPagedList list = baseList(project, true);
    list.rowsPerPage = 49;
    return gfnfPrintRuledPages(job, list);
}
