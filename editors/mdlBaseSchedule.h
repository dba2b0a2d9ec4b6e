#pragma once
// The base schedule in tblBase: which day pattern each place in the week and month gives a day
// before holidays and special days override it.
//
// General edition: one permanent row per weekday and occurrence in the month (fldMonth 0,
// fldWeekNo 1-5). School edition: one permanent row per month and weekday (fldWeekNo 0), and
// optional rows for the n-th Saturday of every month (fldMonth 20, fldWeekNo n, fldWeek 7),
// which exist only while painted. Permanent rows are edited in place, never added or deleted.

#include "editors/mdlCalendarCells.h"

class Database;

// The grids of the base schedule editor, each over its part of tblBase.
enum BaseGridKind {
    bgMonth,      // general: row = fldWeekNo 1-5, column = fldWeek 1-7
    bgWeek,       // school: row = fldMonth 1-12, column = fldWeek 1-7
    bgSaturday,   // school: row 1, column = fldWeekNo 1-5 of the n-th Saturday rows
};

// The rows of a grid's part of tblBase, placed on its cells.
std::vector<StoredCell> gfnReadBaseCells(Database &gdbSchedule, BaseGridKind kind);

// Paints a block of a grid, cell by cell in row-major order, each cell's row found and written
// at once and then passed to `written`. Register: the pattern and comment go into the cell's row
// (an n-th Saturday row is added when missing). Erase: a permanent row gets pattern 0 ("OFF")
// and no comment, an n-th Saturday row is deleted; a cell without a row is skipped. False when
// a register met a cell whose permanent row is gone: writing stopped there.
bool gfnWriteBaseCells(Database &gdbSchedule, BaseGridKind kind, const CellBlock &block, bool registering,
                       int pattern, const QString &comment, const CellWritten &written);
