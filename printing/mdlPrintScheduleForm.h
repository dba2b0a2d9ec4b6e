#pragma once
// The annual schedule as a form: three month tables a page, each 31 ruled day rows under the
// column titles (day, weekday, the day's comment, its pattern), and below each table the days
// that run a pattern with broadcast time and the sum of that time. Always true.

class Database;
struct PrintJob;

bool fnfPrintScheduleForm(PrintJob &job, Database &project, int firstYear, int lastYear, int firstMonth, int lastMonth,
                          bool schoolMode);
