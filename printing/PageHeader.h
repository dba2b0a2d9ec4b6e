#pragma once
// The page header of both programs: the job's title in 14 pt at the top-left margin corner and,
// right-aligned at the right limit, 9-pt side lines (the file name, the time of printing) beside
// it. On paper too narrow for a side line to keep a blank's width from the title, all of them go
// under the title instead, so the title is never printed over. A text wider than the printing
// width is broken at that width onto as many lines as it needs, the lines after it lower, so
// nothing of the header is lost or printed outside the margins.

#include <QStringList>
#include <vector>

class PrintTarget;
struct PrintJob;

struct HeaderLine {
    double x;
    int y;
    QString text;
};

struct PageHeaderLayout {
    std::vector<HeaderLine> title; // 14 pt
    std::vector<HeaderLine> side;  // 9 pt
    int bottom = 0;                // below the last side line: where the page body starts
};

// The header laid out: the side texts, where they go beside the title, start on 9-pt header
// line `firstLine` (1.2 × the em at 9 pt each) below the top margin; else at the title's bottom.
// Leaves the target's font at 9 pt.
PageHeaderLayout headerLayout(const PrintJob &job, PrintTarget &target, const QStringList &sideTexts, int firstLine);

// Prints the laid-out header and returns where the page body starts. Leaves the font at 9 pt.
int printHeader(PrintTarget &target, const PageHeaderLayout &layout);
