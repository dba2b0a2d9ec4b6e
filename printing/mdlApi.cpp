/*
 * Turns Qt's page layout, given in device pixels and points, into twips and millimetres. Offsets
 * start as pixels between the paper's corner and the printable area's corner and are scaled by the
 * resolution. The property list combines these with text measures taken from the print target, so
 * the target must belong to the same printer for the two to agree. Nothing is cached: each call
 * reads the printer's current layout and resolution.
 */
#include "printing/mdlApi.h"

#include "platform/Printers.h"
#include "printing/PrintTarget.h"

#include <QFontDatabase>
#include <QPageLayout>
#include <QPrinter>

namespace {
// 1440 twips to the inch over 25.4 mm, rounded. The A4 figures in the strip functions use this
// same factor (210 × 56.7 = 11907, 297 × 56.7 = 16839.9), so change them together.
constexpr double kTwipsPerMm = 56.7;

QString yesNo(bool value) { return value ? QStringLiteral("True") : QStringLiteral("False"); }

// At 600 dpi a pixel is 2.4 twips.
double twipsPerPixel(const QPrinter &printer) { return 1440.0 / printer.resolution(); }

// The printable area's corner in device pixels, measured from the paper's corner.
QPoint physicalOffset(const QPrinter &printer)
{
    // Both rectangles must be taken at the same resolution, or their corners can't be subtracted.
    const QPageLayout layout = printer.pageLayout();
    return layout.paintRectPixels(printer.resolution()).topLeft() -
           layout.fullRectPixels(printer.resolution()).topLeft();
}

int paperSizeCode(const QPageSize &size)
{
    // Goes by Qt's named size, so a sheet that Qt holds as a custom size gives 256.
    switch (size.id()) {
    case QPageSize::A4: return 9;
    case QPageSize::A5: return 11;
    case QPageSize::B4: return 12;
    case QPageSize::B5: return 13;
    default: return 256;
    }
}
}

// 100 pixels at 2.4 twips each give 240.
int gfniDeviceOffsetTwips(int pixels, double twipsPerPixel) { return gfniRoundEven(pixels * twipsPerPixel); }

int gfniPrinterOffsetX(const QPrinter &printer)
{
    return gfniDeviceOffsetTwips(physicalOffset(printer).x(), twipsPerPixel(printer));
}

int gfniPrinterOffsetY(const QPrinter &printer)
{
    return gfniDeviceOffsetTwips(physicalOffset(printer).y(), twipsPerPixel(printer));
}

// A printable width of 11340 and a left offset of 283.5 leave 283.5 twips, which is 5 mm. Paper
// wider than A4 can make the result negative.
double gfndRightStripMm(double scaleWidth, double offsetLeft) { return (11907 - scaleWidth - offsetLeft) / kTwipsPerMm; }

double gfndBottomStripMm(double scaleHeight, double offsetTop) { return (16839.9 - scaleHeight - offsetTop) / kTwipsPerMm; }

void gsbGetPrinterInfo(QPrinter &oPrinter, PrintTarget &target, PrinterInfo &sInfo)
{
    sInfo[0] = Printers::deviceName(oPrinter);
    // Has to come before the entries below that read the font name, size and text measures from
    // the target.
    target.setFont(QStringLiteral("ＭＳ ゴシック"), 11);

    const double perPixel = twipsPerPixel(oPrinter);
    const QPageLayout layout = oPrinter.pageLayout();
    const QRectF paper = layout.fullRectPoints();
    const QRectF printable = layout.paintRectPoints();
    const QStringList families = QFontDatabase::families();
    const QFont font(target.fontName());
    // Six significant digits at most, the default of QString::number: 4.708994 becomes "4.70899".
    const auto num = [](double value) { return QString::number(value); };

    sInfo[1] = oPrinter.outputFormat() == QPrinter::PdfFormat ? QStringLiteral("PDF") : QStringLiteral("Native");
    sInfo[2] = num(13);   // copy pen
    sInfo[3] = num(0);    // solid lines
    sInfo[4] = num(target.lineWidth());
    sInfo[5] = num(oPrinter.colorMode() == QPrinter::Color ? 2 : 1);
    sInfo[6] = num(static_cast<int>(oPrinter.duplex()) + 1);
    sInfo[7] = num(0);    // black
    sInfo[8] = num(1);    // transparent fill
    sInfo[9] = yesNo(font.bold());
    sInfo[10] = yesNo(font.italic());
    sInfo[11] = yesNo(font.strikeOut());
    sInfo[12] = yesNo(font.underline());
    sInfo[13] = num(families.size());
    sInfo[14] = target.fontName();
    // The second installed family; value() gives an empty text when there are fewer than two.
    sInfo[15] = families.value(1);
    sInfo[16] = num(target.fontSize());
    sInfo[17] = yesNo(true);
    // A point is 20 twips: an A4 height of 842 points gives 16840.
    sInfo[18] = num(gfniRoundEven(paper.height() * 20));
    sInfo[19] = num(gfniRoundEven(paper.width() * 20));
    sInfo[20] = num(layout.orientation() == QPageLayout::Portrait ? 1 : 2);
    sInfo[21] = num(static_cast<int>(oPrinter.paperSource()));
    sInfo[22] = num(paperSizeCode(layout.pageSize()));
    sInfo[23] = num(oPrinter.resolution());
    sInfo[24] = yesNo(false);
    // Kept as numbers because the right and bottom strips below are reckoned from them.
    const double scaleHeight = gfniRoundEven(printable.height() * 20);
    const double scaleWidth = gfniRoundEven(printable.width() * 20);
    sInfo[25] = num(scaleHeight);
    sInfo[26] = num(scaleWidth);
    sInfo[27] = num(0);
    sInfo[28] = num(0);
    sInfo[29] = num(1);   // twips
    sInfo[30] = yesNo(true);
    sInfo[31] = num(perPixel);
    sInfo[32] = num(perPixel);
    sInfo[33] = num(100);
    sInfo[34] = num(target.textHeight(QStringLiteral("Ｗ")));
    sInfo[35] = num(target.textWidth(QStringLiteral("Ｗ")));
    sInfo[36] = num(target.textHeight(QStringLiteral("N")));
    sInfo[37] = num(target.textWidth(QStringLiteral("N")));
    sInfo[38] = num(target.textWidth(QString(10, QChar(0xFF37))));
    sInfo[39] = num(target.textWidth(QString(10, QLatin1Char('N'))));
    const QPoint offset = physicalOffset(oPrinter);
    // Left unrounded, unlike gfniPrinterOffsetX and gfniPrinterOffsetY, so the millimetre values
    // can differ slightly from theirs.
    const double left = offset.x() * perPixel;
    const double top = offset.y() * perPixel;
    sInfo[40] = num(left / kTwipsPerMm);
    sInfo[41] = num(top / kTwipsPerMm);
    sInfo[42] = num(gfndRightStripMm(scaleWidth, left));
    sInfo[43] = num(gfndBottomStripMm(scaleHeight, top));
}
