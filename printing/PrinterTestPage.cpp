#include "printing/PrinterTestPage.h"

#include "printing/PrintJob.h"
#include "printing/PrintTarget.h"
#include "printing/mdlApi.h"

#include <algorithm>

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

    // A sheet of its own after the list, so nothing of it is printed over the list's texts.
    if (target.isActive())
        target.newPage();
    const double width = target.scaleWidth();
    const double height = target.scaleHeight();
    cornerMark(target, 0, 0, 1, 1);
    cornerMark(target, width, 0, -1, 1);
    cornerMark(target, 0, height, 1, -1);
    cornerMark(target, width, height, -1, -1);

    target.setFont(target.fontName(), 8);
    const int l = gfniRoundEven(1.2 * target.textHeight(QStringLiteral("Ｗ")));
    const int h = gfniRoundEven(target.textHeight(QStringLiteral("N")));
    // The block from the ruler down starts 100 mm down, or higher (not above the top margin)
    // where the paper is too short for it there; where it is still too tall or too wide for the
    // margins it is scaled down into them.
    const int properties = landscape ? 1 : static_cast<int>(info.size());
    const int blockHeight = 3 * l + (1 + properties) * h;
    const int top = std::max(job.miMarginTop, std::min(kRulerTop, job.miPrintBottom - blockHeight));
    target.holdDrawing();
    target.printText(kLeft, top, QStringLiteral("    1         2         3         4         5"));

    int y = top + l;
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
    for (int i = 1; i < properties; ++i)
        property(i);
    target.placeHeldInside(QRectF(QPointF(kLeft, top), QPointF(job.miPrintRight, job.miPrintBottom)));
}
