/*
 * Builds the column layout, query and row texts of the two holiday lists and passes them to
 * gfnfPrintRuledPages, whose result is returned as it is. The edition affects the national list
 * alone: its columns and the cells of each row must be extended together, or texts and headings no
 * longer line up.
 */
#include "printing/mdlPrintHolidayList.h"

#include "core/mdlDisplayText.h"
#include "platform/Database.h"
#include "printing/PrintJob.h"
#include "printing/mdlRuledList.h"

namespace {
// An n-th weekday rule has no substitute holiday and never falls on a Sunday.
bool nthWeekdayRule(int dayCode) { return dayCode >= 41 && dayCode <= 87; }

// A pattern field as text; the field name is plain text here and converted for the lookup.
QString intField(const Statement &row, const char *field) { return gfnsOffOrNumber(row.value(QString::fromUtf8(field)).toInt()); }
}

bool fnfPrintNationalHolidays(PrintJob &job, Database &project, bool schoolMode)
{
    RuledPagedList list;
    list.fontPoints = 10;
    list.rowsPerPage = 25;
    // The list numbers its rows in this column itself, so the row functions below leave their
    // first cell empty.
    list.numberColumn = 0;
    // Without the two extra columns the pattern column is eight characters wide instead of four.
    list.columns = {{QStringLiteral("No."), gfnsNarrowSample(4), CellAlign::Right},
                    {QStringLiteral("日付"), gfnsWideSample(9), CellAlign::Right},
                    {QStringLiteral("祝日名"), gfnsWideSample(15), CellAlign::Left},
                    {QStringLiteral("祝日"), gfnsWideSample(schoolMode ? 8 : 4), CellAlign::Centre}};
    if (!schoolMode)
        list.columns.insert(list.columns.end(), {{QStringLiteral("振替休日"), gfnsWideSample(4), CellAlign::Centre},
                                                 {QStringLiteral("日曜祝日"), gfnsWideSample(4), CellAlign::Centre}});
    gsbSetRuledRows(list, gfnRuledRows(project, QStringLiteral("SELECT * FROM tblSyukujitu ORDER BY fldMonth ASC, fldDay ASC"),
                                       [schoolMode](const Statement &row) {
        // Holds either a day of the month or a weekday rule code, so 29 is a date and 41 a rule.
        const int day = row.value(QStringLiteral("fldDay")).toInt();
        QStringList cells{QString(), gfnsHolidayRuleToStr(row.value(QStringLiteral("fldMonth")).toInt(), day),
                          row.value(QStringLiteral("fldName")).toString(), intField(row, "fldSyukujitu")};
        if (!schoolMode) {
            // Shown in place of both patterns for codes 41 to 87, whatever the table holds there.
            // A fixed date such as day 29 shows its stored values.
            const QString none = QStringLiteral("－");
            cells << (nthWeekdayRule(day) ? none : intField(row, "fldMonday"))
                  << (nthWeekdayRule(day) ? none : intField(row, "fldSunday"));
        }
        // Four cells for the school edition and six for the general one, as many as there are
        // columns.
        return cells;
    }));
    return gfnfPrintRuledPages(job, list);
}

bool fnfPrintHolidays(PrintJob &job, Database &project)
{
    RuledPagedList list;
    // Smaller type than the national list, with more than twice as many rows on a page.
    list.fontPoints = 9;
    list.rowsPerPage = 55;
    list.numberColumn = 0;
    list.columns = {{QStringLiteral("No."), gfnsNarrowSample(4), CellAlign::Right},
                    {QStringLiteral("日付"), gfnsWideSample(7), CellAlign::Right},
                    {QStringLiteral("ﾊﾟﾀｰﾝ"), gfnsNarrowSample(6), CellAlign::Centre},
                    {QStringLiteral("コメント"), gfnsWideSample(15), CellAlign::Left}};
    gsbSetRuledRows(list, gfnRuledRows(project, QStringLiteral("SELECT * FROM tblHoliday ORDER BY fldMonth, fldDay"),
                                       [](const Statement &row) {
        return QStringList{QString(),
                           gfnsWidePicture(row.value(QStringLiteral("fldMonth")).toInt(), 2) + QStringLiteral("月 ")
                               + gfnsWidePicture(row.value(QStringLiteral("fldDay")).toInt(), 2) + QStringLiteral("日"),
                           intField(row, "fldPattern"), row.value(QStringLiteral("fldComment")).toString()};
    }));
    return gfnfPrintRuledPages(job, list);
}
