/*
 * Runs two layouts in turn on one job and returns the first one's result.
 */
#include "printing/mdlPrintTestPage.h"

#include "printing/mdlPrintList.h"

bool fnfPrintTestPage(PrintJob &job, Database &project, QPrinter &printer, const TestPageBoxes &boxes, bool landscape)
{
    const bool result = fnfPrintChimeList(job, project);
    gsbPrintPrinterTestPage(job, printer, boxes, landscape);
    return result;
}
