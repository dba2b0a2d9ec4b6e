#pragma once
// Printer metrics: the unprintable strip at the left and top of the page, and the list of the
// printer's properties and text measures that the printer test page prints.

#include <QString>
#include <array>

class PrintTarget;
class QPrinter;

using PrinterInfo = std::array<QString, 44>;

// A device offset in pixels as twips, rounded (halves to even).
int gfniDeviceOffsetTwips(int pixels, double twipsPerPixel);
// The printer's physical left and top offsets in twips, as it is set up at the call.
int gfniPrinterOffsetX(const QPrinter &printer);
int gfniPrinterOffsetY(const QPrinter &printer);

// Fills sInfo with the printer's properties; sets the target's font to "ＭＳ ゴシック" 11 pt
// first, which stays set.
void gsbGetPrinterInfo(QPrinter &oPrinter, PrintTarget &target, PrinterInfo &sInfo);

// The unprintable right and bottom strips in millimetres, reckoned on an A4 portrait sheet
// (11907 × 16839.9 twips) whatever the paper: from the printable width and height and the left
// and top offsets, all in twips.
double gfndRightStripMm(double scaleWidth, double offsetLeft);
double gfndBottomStripMm(double scaleHeight, double offsetTop);
