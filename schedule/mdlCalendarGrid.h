#pragma once
// Helpers for the month grids of the calendar screens: a header row, seven day columns
// (Sunday to Saturday) and two rows per calendar week, the day number above the pattern.

// The day shown in a cell of a month grid: week 1-6, weekday of the 1st and column 1-7 (both
// 1 Sunday - 7 Saturday). Cells before the 1st give 0 or less, cells after the month's end
// more than its length.
int gfniGridCellDay(int week, int firstWeekday, int column);
