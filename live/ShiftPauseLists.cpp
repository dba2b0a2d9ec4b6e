/*
 * Creates the shift and pause grids and fills them from list rows. One row writer serves both,
 * because the pause columns are the first two of the shift columns.
 */
#include "live/ShiftPauseLists.h"

#include "core/ScreenKit.h"
#include "live/UtilScreenParts.h"
#include "platform/SpreadGrid.h"

SpreadGrid *gfnShiftPauseListGrid(QWidget *parent, int list, const QRect &place)
{
    QStringList columns{QStringLiteral("日付"), QStringLiteral("時刻")};
    if (list == 0)
        columns << QStringLiteral("種別") << QStringLiteral("時間") << QStringLiteral("ﾌﾗｸﾞ");
    SpreadGrid *grid = gfnHeadedGrid(parent, indexedName("sstUpDown", list), place, columns, {}, ShiftPause::Records,
                                     QStringLiteral("登録するステップを選択してください。"), SpreadGrid::OpSingleSelect);
    // Indexed by col - 1, so a grid may have at most five columns here; the pause list uses just
    // 84 and 66.
    const int widths[] = {84, 66, 60, 40, 40};
    for (int col = 1; col <= grid->MaxCols(); ++col)
        grid->setColWidth(col, widths[col - 1]);
    fillGridWidth(grid, list == 0 ? 3 : 2);
    fillGridHeight(grid);   // the ten slots show without scrolling
    return grid;
}

void gsbShowShiftPauseRow(SpreadGrid &grid, int row, const ShiftPauseRow &entry)
{
    // The order must match the headings. A pause grid stops after date and time.
    const QString texts[] = {entry.date, entry.time, entry.kindText, entry.minutes, entry.kind};
    for (int col = 1; col <= grid.MaxCols(); ++col)
        grid.SetText(col, row, texts[col - 1]);
}

void gsbShowShiftPauseRows(SpreadGrid &grid, const std::vector<ShiftPauseRow> &rows)
{
    grid.setReDraw(false);
    // Grid rows past the end of the list get a blank entry, which wipes what a longer list left
    // there.
    for (int row = 1; row <= grid.MaxRows(); ++row)
        gsbShowShiftPauseRow(grid, row, row <= int(rows.size()) ? rows[size_t(row - 1)] : ShiftPauseRow{});
    grid.setRow(1);
    grid.setCol(1);
    grid.setAction(SpreadGrid::ActionActiveCell);
    grid.setReDraw(true);
}
