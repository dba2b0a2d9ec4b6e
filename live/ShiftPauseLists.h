#pragma once
// The two list grids of the shift and pause screens (the live time-shift screen and the
// unit-data view): shifts "日付", "時刻", "種別", "時間", "ﾌﾗｸﾞ" and pauses "日付", "時刻", ten rows
// each, and the list rows shown in them.

#include "live/mdlShiftPause.h"

#include <QRect>
#include <vector>

class QWidget;
class SpreadGrid;

// The list grid `sstUpDown_<list>` (0 shifts, 1 pauses) at `place`, one row selectable.
SpreadGrid *gfnShiftPauseListGrid(QWidget *parent, int list, const QRect &place);

// Shows the rows from row 1 (rows beyond them stay empty) and makes row 1 the active row.
void gsbShowShiftPauseRows(SpreadGrid &grid, const std::vector<ShiftPauseRow> &rows);
// Writes one row's texts into grid row `row` (1-based).
void gsbShowShiftPauseRow(SpreadGrid &grid, int row, const ShiftPauseRow &entry);
