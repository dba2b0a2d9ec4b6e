#pragma once
// The one page layout of the adapter tool: the list of adapter numbers 1-50 with each adapter's
// addresses, remote numbers and comment from tblSettingQZ, under the tool's own page header
// (the title, and the time of printing beside it on the second line or under it where the paper
// is too narrow for both; no file name). Drawn the same on the printer and on the preview's
// page, all of it inside the printable frame.

class Database;
struct PrintJob;

// fniPrintPageHeader: starts the page and draws the header; the y just below it.
int fniPrintPageHeader(PrintJob &job, bool marginFrame, bool debugMode);

// fnfPrintAdapterList: draws the list (in a preview only page job.giPageNo) and sets
// giPageCount; false when the table is empty and the operator declines message 28. The table is
// drawn in 10 pt, or smaller where its columns would be wider than the printable width; it ends
// half a row above the page number. Its rows close up slightly where that keeps the list on one
// page (A4 at the usual margins); rows that still do not fit continue on a further page with the
// same header and column titles.
bool fnfPrintAdapterList(PrintJob &job, Database &work);
