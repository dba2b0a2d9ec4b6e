#pragma once
// The national-holiday list (the rules of tblSyukujitu, 25 numbered rows a page; the general
// edition adds the patterns of the substitute holiday and of a holiday on a Sunday) and the
// yearly-holiday list (the dates of tblHoliday, 55 numbered rows a page). Both return false
// only when the table is empty and the operator declined to print anyway (message 28).

class Database;
struct PrintJob;

bool fnfPrintNationalHolidays(PrintJob &job, Database &project, bool schoolMode);
bool fnfPrintHolidays(PrintJob &job, Database &project);
