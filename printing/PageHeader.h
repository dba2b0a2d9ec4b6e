#pragma once
// Where the right-hand lines of a page header go. Both programs head their pages with the job's
// title in 14 pt at the top-left margin corner and, right-aligned at the right limit, 9-pt
// lines (the file name, the time of printing) beside it. On paper too narrow for a line to keep
// a blank's width from the title, all of them go under the title instead, so the title is never
// printed over.

#include <QStringList>

class PrintTarget;
struct PrintJob;

// The height of one 9-pt header line: 1.2 × the em at 9 pt. Leaves the target's font at 9 pt.
int headerLineHeight(PrintTarget &target);

// The y of the first of `sideLines` (9-pt texts on consecutive header lines): `firstLine` header
// lines below the top margin when each of them, ending at the right limit, keeps a blank's width
// from the title's end; else the bottom of the title. Leaves the target's font at 9 pt.
int headerSideTop(const PrintJob &job, PrintTarget &target, const QStringList &sideLines, int firstLine);
