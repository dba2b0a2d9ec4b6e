#pragma once
// The variables of a running print job, in twips, and the two services of the print dialog that
// every page layout calls. The dialog fills them before it calls a layout; a layout draws on
// `moPrintTarget` inside the printable frame (miMarginLeft, miMarginTop)-(miPrintRight,
// miPrintBottom), sets giPageCount, and in a preview draws page giPageNo only.

#include <QString>
#include <functional>

class PrintTarget;
class QPrinter;

struct PrintJob {
    int giPrintMode = 0;
    int giPageCount = 0;
    int giPageNo = 1;
    QString msPrintTitle;
    int miMarginLeft = 0;
    int miMarginTop = 0;
    int miMarginRight = 0;
    int miMarginBottom = 0;
    int miPrintRight = 0;
    int miPrintBottom = 0;
    int miPaperSize = 9;
    int miPaperWidth = 0;
    int miPaperHeight = 0;
    int miLineWidth = 1;
    bool mfPreview = false;
    PrintTarget *moPrintTarget = nullptr;
    QPrinter *moPrinter = nullptr;   // the printer of a printer run; null in a preview

    // Draws the page header and returns the y at which the page body starts.
    std::function<int()> fniPrintHeader;
    // Shows the page in hand; throws the internal cancel when the operator stopped the job.
    std::function<void(int iPage, int iPageCount)> sbShowPrintProgress;
};
