#include "printing/PrinterTestPage.h"

#include "printing/PrintJob.h"
#include "printing/PrintTarget.h"
#include "printing/mdlApi.h"

namespace {
constexpr int kLeft = 1701;      // 30 mm
constexpr int kRulerTop = 5670;  // 100 mm
constexpr int kMarkLength = 250;
constexpr int kMarkDiagonal = 400;

const char *const kPropertyLabels[] = {
    "DeviceName", "DriverName", "DrawMode", "DrawStyle", "DrawWidth ", "ColorMode", "Duplex", "FillColor", "FillStyle",
    "FontBold", "FontItalic", "FontStrikethru", "FontUnderline", "FontCount", "FontName", "Fonts", "FontSize",
    "FontTransparent", "Height", "Width", "Orientation", "PaperBin", "PaperSize", "PrintQuality", "RightToLeft",
    "ScaleHeight", "ScaleWidth", "ScaleLeft", "ScaleTop", "ScaleMode", "TrackDefault", "TwipsPerPixelX",
    "TwipsPerPixelY", "Zoom", "TextHeight_W", "TextWidth_W", "TextHeight_N", "TextWidth_N", "TextWidth_10W",
    "TextWidth_10N", "Left_Margin", "Top_Margin", "Right_Margin", "Bottom_Margin",
};
static_assert(std::size(kPropertyLabels) == std::tuple_size_v<PrinterInfo>);

// Three lines from a corner inwards: along each edge and the diagonal; dx, dy point inwards.
void cornerMark(PrintTarget &target, double x, double y, int dx, int dy)
{
    target.line(x, y, dx * kMarkLength, 0);
    target.line(x, y, 0, dy * kMarkLength);
    target.line(x, y, dx * kMarkDiagonal, dy * kMarkDiagonal);
}
}

void gsbPrintPrinterTestPage(PrintJob &job, QPrinter &printer, const TestPageBoxes &boxes, bool landscape)
{
    PrintTarget &target = *job.moPrintTarget;
    PrinterInfo info;
    gsbGetPrinterInfo(printer, target, info);

    const double width = target.scaleWidth();
    const double height = target.scaleHeight();
    cornerMark(target, 0, 0, 1, 1);
    cornerMark(target, width, 0, -1, 1);
    cornerMark(target, 0, height, 1, -1);
    cornerMark(target, width, height, -1, -1);

    // The block from the ruler down is scaled to the printable area where the paper is too short
    // for all of it (A5 portrait).
    target.holdDrawing();
    target.setFont(target.fontName(), 8);
    const int l = gfniRoundEven(1.2 * target.textHeight(QStringLiteral("Ｗ")));
    const int h = gfniRoundEven(target.textHeight(QStringLiteral("N")));
    target.printText(kLeft, kRulerTop, QStringLiteral("    1         2         3         4         5"));

    int y = kRulerTop + l;
    const int lineWidth = target.lineWidth();
    for (int k = 1; k <= 5; ++k) {
        target.setLineWidth(k);
        target.line(kLeft + 5 * h * (k - 1), y, 4 * h, 0);
    }
    target.setLineWidth(lineWidth);

    // Each text moves the next one line down; the margin and device lines a further L each.
    y += l;
    target.printText(kLeft, y, QStringLiteral("左余白：") + boxes.left + QStringLiteral("　右余白：") + boxes.right
                                   + QStringLiteral("　上余白：") + boxes.top + QStringLiteral("　下余白：") + boxes.bottom
                                   + QStringLiteral("　罫線幅：") + boxes.lineWidth);
    y += h + l;
    const auto property = [&](int i) {
        target.printText(kLeft, y, QString::fromLatin1(kPropertyLabels[i]).leftJustified(20) + info[i]);
        y += h;
    };
    property(0);
    job.sbShowPrintProgress(job.giPageNo, job.giPageCount);
    if (!landscape)
        for (int i = 1; i < static_cast<int>(info.size()); ++i)
            property(i);
    target.placeHeldInside(QRectF(kLeft, kRulerTop, width - kLeft, height - kRulerTop));
}
