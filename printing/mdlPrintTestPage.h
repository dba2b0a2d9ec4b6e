#pragma once
// QVR-PC's printer test page: the chime list page, then the printer test page's marks, ruler,
// samples, margins and properties on the next sheet. True when the chime list was drawn; the
// test part is drawn also when the operator declined the empty chime list (then on the first
// sheet).

#include "printing/PrinterTestPage.h"

class Database;
class QPrinter;
struct PrintJob;

bool fnfPrintTestPage(PrintJob &job, Database &project, QPrinter &printer, const TestPageBoxes &boxes, bool landscape);
