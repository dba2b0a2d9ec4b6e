#pragma once
// The one way the screens open the print dialog for their job.

#include <QString>

// Opens the print dialog modally for the job iPrintMode (a PrintModeCode); iPatternNo > 0 names
// the day pattern of a content-page job (0 keeps the one named last). Without any printer on
// the computer, message 118 instead. The layouts read `databasePath` (empty: the open project,
// "QVR-PC.dat"). Returns when the dialog has closed.
void gsbShowPrintSetting(int iPrintMode, int iPatternNo, const QString &databasePath = QString());
