#pragma once
// Helpers for the month grids of the calendar screens: a header row (row 0), seven day columns
// (column 1 Sunday to 7 Saturday) and two rows per calendar week, the day number above the
// pattern. Each month grid carries its month in its tag as "yyyy/m/".

#include <QString>
#include <array>

class SpreadGrid;

// Sizes of a month grid in pixels, measured once when the screen lays its grids out. Row
// heights and column widths of the grid include its grid lines.
struct CalendarCellMetrics {
    int headerHeight = 0; // row 0
    int weekHeight = 0;   // the two rows of one week
    int dayWidth = 0;     // one day column
};

void gsbSpreadCellMetrics(const SpreadGrid &grid, CalendarCellMetrics &metrics);

// On a mouse move over a month grid: shows the text of the day under the pointer (x, y in the
// grid's own coordinates) as the grid's tool tip. lastDay remembers the day the tip was set
// for, so the tip is not set again while the pointer stays on one day; it is 0 after the
// pointer was over the header. Cells outside the month show no tip.
void gsbCalendarCellTip(SpreadGrid &grid, float x, float y, const CalendarCellMetrics &metrics,
                        const std::array<QString, 32> &dayTexts, int &lastDay);

// The day shown in a cell of a month grid: week 1-6, weekday of the 1st and column 1-7 (both
// 1 Sunday - 7 Saturday). Cells before the 1st give 0 or less, cells after the month's end
// more than its length.
int gfniGridCellDay(int week, int firstWeekday, int column);
