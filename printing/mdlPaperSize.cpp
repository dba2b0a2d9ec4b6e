#include "printing/mdlPaperSize.h"

#include <QSizeF>
#include <algorithm>

namespace {
constexpr PaperSize kPapers[] = {
    {9, "Ａ４（210×297mm）", 210, 297},
    {11, "Ａ５（148×210mm）", 148, 210},
    {12, "Ｂ４（250×354mm）", 250, 354},
    {13, "Ｂ５（182×257mm）", 182, 257},
};
}

const PaperSize *gfnKnownPaper(int code)
{
    for (const PaperSize &paper : kPapers)
        if (paper.code == code)
            return &paper;
    return nullptr;
}

QPageSize gfnPaperSheet(int code, int widthMm, int heightMm)
{
    if (const PaperSize *paper = gfnKnownPaper(code)) {
        widthMm = paper->width;
        heightMm = paper->height;
    }
    // Millimetres as given: the named sizes of the platform may differ (its B5 is 176 mm wide).
    return QPageSize(QSizeF(std::min(widthMm, heightMm), std::max(widthMm, heightMm)), QPageSize::Millimeter, QString(),
                     QPageSize::ExactMatch);
}
