/*
 * Translates between the cells of three editor grids and the rows of tblBase. gridRows picks the
 * rows that belong to a grid, and cellKey turns a cell into the three-field key of its row.
 * Reading applies that mapping backwards; writing looks up each cell's key in a recordset opened
 * once for the whole block, and reports each change through the callback.
 */
#include "editors/mdlBaseSchedule.h"

#include "platform/Recordset.h"

namespace {

constexpr int kSaturdayMonth = 20;
constexpr int kSaturday = 7;

// The part of tblBase a grid shows.
QString gridRows(BaseGridKind kind)
{
    switch (kind) {
    case bgMonth:
        return QStringLiteral("WHERE fldMonth = 0");
    case bgWeek:
        return QStringLiteral("WHERE fldWeekNo = 0");
    case bgSaturday:
        break;
    }
    return QStringLiteral("WHERE fldMonth = 20 AND fldWeek = 7");
}

// The key of a cell's row: fldMonth, fldWeekNo, fldWeek.
struct BaseKey {
    int month;
    int weekNo;
    int week;
};

// Inverse of the placement in gfnReadBaseCells; the two must change together. Row 2, column 5
// gives {0, 2, 5} for bgMonth and {2, 0, 5} for bgWeek, while column 3 gives {20, 3, 7} for
// bgSaturday, whatever the row.
BaseKey cellKey(BaseGridKind kind, int row, int col)
{
    switch (kind) {
    case bgMonth:
        return {0, row, col};
    case bgWeek:
        return {row, 0, col};
    case bgSaturday:
        break;
    }
    return {kSaturdayMonth, col, kSaturday};
}

int field(const Recordset &rows, const char *name) { return rows.value(QLatin1String(name)).toInt(); }

bool findCell(Recordset &rows, const BaseKey &key)
{
    return rows.findFirst([&key](const Recordset &r) {
        return field(r, "fldMonth") == key.month && field(r, "fldWeekNo") == key.weekNo && field(r, "fldWeek") == key.week;
    });
}

} // namespace

std::vector<StoredCell> gfnReadBaseCells(Database &gdbSchedule, BaseGridKind kind)
{
    std::vector<StoredCell> cells;
    Recordset rows(gdbSchedule, QStringLiteral("tblBase"), gridRows(kind));
    for (rows.moveFirst(); !rows.eof(); rows.moveNext()) {
        const int row = kind == bgWeek ? field(rows, "fldMonth") : kind == bgMonth ? field(rows, "fldWeekNo") : 1;
        const int col = kind == bgSaturday ? field(rows, "fldWeekNo") : field(rows, "fldWeek");
        cells.push_back({row, col, field(rows, "fldPattern"), rows.value(QStringLiteral("fldComment")).toString()});
    }
    return cells;
}

bool gfnWriteBaseCells(Database &gdbSchedule, BaseGridKind kind, const CellBlock &block, bool registering,
                       int pattern, const QString &comment, const CellWritten &written)
{
    bool missingRow = false;
    Recordset rows(gdbSchedule, QStringLiteral("tblBase"), gridRows(kind));
    forEachCell(block, [&](int row, int col) {
        // forEachCell cannot be left early, so after a missing row the remaining visits do
        // nothing. Cells written before it keep their new values.
        if (missingRow)
            return;
        const BaseKey key = cellKey(kind, row, col);
        const bool found = findCell(rows, key);
        if (registering) {
            if (found) {
                rows.edit();
            } else if (kind == bgSaturday) {
                rows.addNew();
                // A new row needs its whole key, or findCell would not find it on the next paint.
                rows.setValue(QStringLiteral("fldMonth"), key.month);
                rows.setValue(QStringLiteral("fldWeekNo"), key.weekNo);
                rows.setValue(QStringLiteral("fldWeek"), key.week);
            } else {
                missingRow = true;
                return;
            }
            rows.setValue(QStringLiteral("fldComment"), comment);
            rows.setValue(QStringLiteral("fldPattern"), pattern);
            rows.update();
            // Reported only after update(), so the screen does not mark a cell whose write failed.
            written({row, col, comment});
            return;
        }
        if (!found)
            return;
        if (kind == bgSaturday) {
            rows.remove();
        } else {
            rows.edit();
            rows.setValue(QStringLiteral("fldComment"), QString());
            rows.setValue(QStringLiteral("fldPattern"), 0);
            rows.update();
        }
        written({row, col, QString()});
    });
    return !missingRow;
}
