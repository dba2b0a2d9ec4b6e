#pragma once
// The print button of the calendar screens that show the pattern palette: while the print
// dialog is open the screen is disabled and the palette hidden; afterwards the palette shows
// again (when `paletteAgain` says so) and the screen is enabled.

#include <QString>
#include <functional>

class QWidget;

void gsbPrintBehindPalette(QWidget &screen, int iPrintMode, const std::function<bool()> &paletteAgain = {},
                           const QString &databasePath = QString());
