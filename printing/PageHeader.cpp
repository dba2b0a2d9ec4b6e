#include "printing/PageHeader.h"

#include "printing/PrintJob.h"
#include "printing/PrintTarget.h"

namespace {
const QString kGothic = QStringLiteral("ＭＳ ゴシック");
}

int headerLineHeight(PrintTarget &target)
{
    target.setFont(kGothic, 9);
    return gfniRoundEven(1.2 * target.textHeight(QStringLiteral("1")));
}

int headerSideTop(const PrintJob &job, PrintTarget &target, const QStringList &sideLines, int firstLine)
{
    target.setFont(kGothic, 14);
    const double titleRight = job.miMarginLeft + target.textWidth(job.msPrintTitle);
    const int titleBottom = job.miMarginTop + int(target.textHeight(job.msPrintTitle));
    const int line = headerLineHeight(target);
    const double clearance = target.textWidth(QStringLiteral(" "));
    for (const QString &text : sideLines)
        if (job.miPrintRight - target.textWidth(text) < titleRight + clearance)
            return titleBottom;
    return job.miMarginTop + firstLine * line;
}
