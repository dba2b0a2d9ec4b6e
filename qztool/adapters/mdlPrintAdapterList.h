#pragma once
// The one page layout of the adapter tool: the list of adapter numbers 1-50 with each adapter's
// addresses, remote numbers and comment from tblSettingQZ, under the tool's own page header
// (title, and the time of printing on the second line; no file name). Drawn the same on the
// printer and on the preview's page.

class Database;
struct PrintJob;

// fniPrintPageHeader: starts the page and draws the header; the y just below it.
int fniPrintPageHeader(PrintJob &job, bool marginFrame, bool debugMode);

// fnfPrintAdapterList: draws the list (in a preview only page job.giPageNo) and sets
// giPageCount; false when the table is empty and the operator declines message 28. The rows
// keep the fixed height of the page; those that do not fit above the bottom margin continue on
// a further page with the same header and column titles (A4 at the usual margins is one page).
bool fnfPrintAdapterList(PrintJob &job, Database &work);
