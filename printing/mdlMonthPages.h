#pragma once
// The page plan that the month calendars and the schedule form share: a range of months laid
// out a fixed number to a page in reading order, the page header on top and the page number
// centred on the paper at the bottom edge; a preview draws its one page only.

#include <QString>
#include <functional>

struct PrintJob;

// "２０２５年　　４月".
QString gfnsMonthTitle(int year, int month);

// Draws `monthCount` months from (firstYear, firstMonth), `perPage` a page, through the job:
// `drawMonth(slot, year, month, y0)` draws the month at its slot (0-based on the page) below
// the header ending at y0. The page number is printed in "ＭＳ ゴシック" of `numberPoints`.
void gsbPrintMonthPages(PrintJob &job, int firstYear, int firstMonth, int monthCount, int perPage, double numberPoints,
                        const std::function<void(int slot, int year, int month, int y0)> &drawMonth);
