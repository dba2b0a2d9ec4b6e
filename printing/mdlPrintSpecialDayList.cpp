/*
 * Reads the special days of a month span from tblYear and prints them as a framed list. The query
 * result is turned into cell texts completely before drawing starts, and the shared paged run then
 * numbers, rules and paginates them.
 */
#include "printing/mdlPrintSpecialDayList.h"

#include "core/mdlDisplayText.h"
#include "platform/Database.h"
#include "printing/PrintJob.h"
#include "printing/mdlRuledList.h"
#include "schedule/mdlCalendar.h"

namespace {
// A date as one comparable number, yyyymmdd.
int dateKey(int year, int month, int day) { return (year * 100 + month) * 100 + day; }
}

bool fnfPrintSpecialDayList(PrintJob &job, Database &project, int firstYear, int lastYear, int firstMonth, int lastMonth)
{
    RuledPagedList list;
    list.fontPoints = 9;
    list.rowsPerPage = 55;
    // Column 0 is filled by the paged run, so each row below leaves its first cell empty.
    list.numberColumn = 0;
    list.columns = {{QStringLiteral("No."), gfnsNarrowSample(6), CellAlign::Right},
                    {QStringLiteral("日付"), gfnsWideSample(12), CellAlign::Right},
                    {QStringLiteral("ﾊﾟﾀｰﾝ"), gfnsNarrowSample(6), CellAlign::Centre},
                    {QStringLiteral("コメント"), gfnsWideSample(15), CellAlign::Left}};
    // Both bounds have the shape the SQL builds from the fields, so plain number order is date
    // order: April 2024 to March 2025 gives 20240401 and 20250331. A span whose end lies before
    // its start matches no row.
    const QVariantList range{dateKey(firstYear, firstMonth, 1),
                             dateKey(lastYear, lastMonth, gfniDaysInMonth(lastMonth, lastYear))};
    gsbSetRuledRows(list, gfnRuledRows(project,
                                       QStringLiteral("SELECT * FROM tblYear WHERE (fldYear * 100 + fldMonth) * 100 + fldDay "
                                                      "BETWEEN ? AND ? ORDER BY fldYear ASC, fldMonth ASC, fldDay ASC"),
                                       [](const Statement &row) {
        const QString date = gfnsWidePicture(row.value(QStringLiteral("fldYear")).toInt(), 4) + QStringLiteral("年 ")
                             + gfnsWidePicture(row.value(QStringLiteral("fldMonth")).toInt(), 2) + QStringLiteral("月 ")
                             + gfnsWidePicture(row.value(QStringLiteral("fldDay")).toInt(), 2) + QStringLiteral("日");
        return QStringList{QString(), date, gfnsOffOrNumber(row.value(QStringLiteral("fldPattern")).toInt()),
                           row.value(QStringLiteral("fldComment")).toString()};
    }, range));
    return gfnfPrintRuledPages(job, list);
}
