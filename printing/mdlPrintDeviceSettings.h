#pragma once
// The unit settings list: the settings 1-12 and the remote broadcasts in use, one boxed row
// each with its number, item and content text; with all fifty remote inputs the list breaks
// after remote broadcast 38 (setting 50) onto a second page without a title row.

class Database;
struct PrintJob;

// Draws the list of the project's tblSetting through the job (both pages, or in a preview page
// giPageNo only); `schoolMode` makes the general-only rows read "（一般用のみ）". Always true.
bool fnfPrintDeviceSettings(PrintJob &job, Database &project, bool schoolMode);
