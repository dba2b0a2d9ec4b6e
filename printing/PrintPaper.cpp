/*
 * Maps paper codes to millimetre sizes for the dialogs and to Qt page sizes for the printer; the
 * two lists of codes must be kept in step.
 */
#include "printing/PrintPaper.h"

#include <QSizeF>
#include <algorithm>

std::optional<PaperSize> gfnPaperOfCode(int code)
{
    static const PaperSize papers[] = {
        {9, QStringLiteral("Ａ４（210×297mm）"), 210, 297},
        {11, QStringLiteral("Ａ５（148×210mm）"), 148, 210},
        {12, QStringLiteral("Ｂ４（250×354mm）"), 250, 354},
        {13, QStringLiteral("Ｂ５（182×257mm）"), 182, 257},
    };
    for (const PaperSize &paper : papers)
        if (paper.code == code)
            return paper;
    return std::nullopt;
}

QPageSize gfnPageSizeOfCode(int code, int widthTwips, int heightTwips)
{
    switch (code) {
    case 9: return QPageSize(QPageSize::A4);
    case 11: return QPageSize(QPageSize::A5);
    case 12: return QPageSize(QPageSize::B4);
    case 13: return QPageSize(QPageSize::B5);
    default:
        // A point is 20 twips: 16838 by 11906 twips becomes 595.3 by 841.9 points, upright.
        // ExactMatch keeps Qt from swapping in a standard size that is merely close.
        return QPageSize(QSizeF(std::min(widthTwips, heightTwips) / 20.0, std::max(widthTwips, heightTwips) / 20.0),
                         QPageSize::Point, QString(), QPageSize::ExactMatch);
    }
}
