#pragma once
// The base schedule lists: the general edition's monthly base (one pattern for each weekday of
// the first to fifth week of a month, one page) and the school edition's weekly base (each
// weekday of each month, then the numbered Saturdays, 49 rows a page with the last page ruled
// to the end). Rows: date, pattern ("OFF" for 0, empty when not set), comment. Both always
// print: a weekly list without rows is one page with the empty ruled frame.

class Database;
struct PrintJob;

bool fnfPrintMonthlyBase(PrintJob &job, Database &project);
bool fnfPrintWeeklyBase(PrintJob &job, Database &project);
