/*
 * Moves the holidays of tblHoliday to and from a grid with months as rows and days as columns.
 * Reading places each row by its month and day. Writing clips the block to real dates, looks up
 * each date in one open recordset, then adds, edits or deletes its row and reports the change.
 */
#include "editors/mdlHolidaySchedule.h"

#include "platform/Recordset.h"
#include "schedule/mdlCalendar.h"

#include <algorithm>

namespace {

int field(const Recordset &rows, const char *name) { return rows.value(QLatin1String(name)).toInt(); }

} // namespace

bool gfnfHolidayDateExists(int month, int day)
{
    // The month is tested first, so gfniDaysInMonth is asked only about months 1 to 12. Year 0
    // stands for a leap year.
    return month >= 1 && month <= 12 && day >= 1 && day <= gfniDaysInMonth(month, 0);
}

std::vector<StoredCell> gfnReadHolidayCells(Database &gdbSchedule)
{
    std::vector<StoredCell> cells;
    Recordset rows(gdbSchedule, QStringLiteral("tblHoliday"));
    for (rows.moveFirst(); !rows.eof(); rows.moveNext())
        cells.push_back({field(rows, "fldMonth"), field(rows, "fldDay"), field(rows, "fldPattern"),
                         rows.value(QStringLiteral("fldComment")).toString()});
    return cells;
}

void gfnWriteHolidayCells(Database &gdbSchedule, const CellBlock &block, bool registering, int pattern,
                          const QString &comment, const CellWritten &written)
{
    Recordset rows(gdbSchedule, QStringLiteral("tblHoliday"));
    for (int month = std::max(block.row1, 1); month <= std::min(block.row2, 12); ++month) {
        // The last column depends on the month, so the block is clipped row by row: days 28 to 31
        // painted in February write only 28 and 29.
        const int lastDay = std::min(block.col2, gfniDaysInMonth(month, 0));
        for (int day = std::max(block.col1, 1); day <= lastDay; ++day) {
            const bool found = rows.findFirst(
                [month, day](const Recordset &r) { return field(r, "fldMonth") == month && field(r, "fldDay") == day; });
            if (registering) {
                if (found) {
                    rows.edit();
                } else {
                    rows.addNew();
                    rows.setValue(QStringLiteral("fldMonth"), month);
                    rows.setValue(QStringLiteral("fldDay"), day);
                }
                rows.setValue(QStringLiteral("fldComment"), comment);
                rows.setValue(QStringLiteral("fldPattern"), pattern);
                rows.update();
                written({month, day, comment});
            } else if (found) {
                rows.remove();
                written({month, day, QString()});
            }
        }
    }
}
