#pragma once
// The yearly holidays in tblHoliday: dates by month and day that recur every year, each with
// its day pattern and comment. A date has a row only while it is painted.

#include "editors/mdlCalendarCells.h"

class Database;

// Whether a date exists in some year: February has 29 days here.
bool gfnfHolidayDateExists(int month, int day);

// The rows placed on the year grid: row = fldMonth, column = fldDay.
std::vector<StoredCell> gfnReadHolidayCells(Database &gdbSchedule);

// Paints a block of the year grid (months 1-12 by days 1-31), cell by cell in row-major
// order, each date's row found and written at once and then passed to `written`; days a month
// does not have are never written. Register: the row is added when missing, and takes the
// pattern and the comment. Erase: the row is deleted; a date without one is skipped.
void gfnWriteHolidayCells(Database &gdbSchedule, const CellBlock &block, bool registering, int pattern,
                          const QString &comment, const CellWritten &written);
