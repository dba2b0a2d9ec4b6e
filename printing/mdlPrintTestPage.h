#pragma once
// QVR-PC's printer test page: the chime list page with the printer test page's marks, ruler,
// samples, margins and properties on it. True when the chime list was drawn; the page itself is
// drawn also when the operator declined the empty chime list.

#include "printing/PrinterTestPage.h"

class Database;
class QPrinter;
struct PrintJob;

bool fnfPrintTestPage(PrintJob &job, Database &project, QPrinter &printer, const TestPageBoxes &boxes, bool landscape);
