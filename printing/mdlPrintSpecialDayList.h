#pragma once
// The special-day list: the days of tblYear from the first day of the first month to the last
// day of the last month, both included, in date order, 55 numbered rows a page. False only
// when no special day lies in the range and the operator declined to print anyway (message 28).

class Database;
struct PrintJob;

bool fnfPrintSpecialDayList(PrintJob &job, Database &project, int firstYear, int lastYear, int firstMonth, int lastMonth);
