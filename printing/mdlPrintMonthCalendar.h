#pragma once
// Month calendars: six month blocks a page (two columns, three rows), or the reduced calendar
// of one year, twelve smaller blocks a page. A block is the month title, the weekday row and
// six week rows; each day shows its number and, below it, its day pattern as the month-
// calendar engine composes it ("OFF" for 0, nothing when not set). Every month is composed
// afresh, so a day no schedule row covers has pattern 0 and no colour.

#include <cstdint>

class Database;
struct PrintJob;

// The months from (firstYear, firstMonth) to (lastYear, lastMonth), both included. With
// `dayColourFilter` dcSpecialDay only the special days show their pattern, and an empty
// tblYear asks message 28 first: false when the operator declines it, else true.
bool fnfPrintMonthCalendar(PrintJob &job, Database &project, int firstYear, int lastYear, int firstMonth, int lastMonth,
                           std::uint32_t dayColourFilter);
// January of firstYear to December of lastYear, a year a page, every day's pattern shown.
bool fnfPrintReducedCalendar(PrintJob &job, Database &project, int firstYear, int lastYear);
