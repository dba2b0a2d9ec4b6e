#pragma once
// The printer test page's own part, which both programs print after their first list, on a
// sheet of its own so that none of its texts covers the list's: corner marks at the printable
// area's corners, a ruler, line-width samples, the margins as the operator typed them and the
// printer's properties (only the device name on a landscape page), all inside the margins.

#include <QString>

class PrintTarget;
class QPrinter;
struct PrintJob;

// The margin and line-width boxes' texts as typed.
struct TestPageBoxes {
    QString left, right, top, bottom, lineWidth;
};

// Draws on the page the run has open; the progress call may end the run.
void gsbPrintPrinterTestPage(PrintJob &job, QPrinter &printer, const TestPageBoxes &boxes, bool landscape);
