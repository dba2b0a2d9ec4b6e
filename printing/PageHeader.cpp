/*
 * Measures the header first and draws it later: headerLayout wraps the texts and fixes their
 * positions, and printHeader replays them unchanged. Both set the same two font sizes in the same
 * order, because a width or line height measured in one size does not hold in the other.
 */
#include "printing/PageHeader.h"

#include "platform/TextWrap.h"
#include "printing/PrintJob.h"
#include "printing/PrintTarget.h"

#include <algorithm>

namespace {
const QString kGothic = QStringLiteral("ＭＳ ゴシック");
constexpr double kTitlePoints = 14;
constexpr double kSidePoints = 9;

// One line of the current font: 1.2 × its em.
int lineHeight(const PrintTarget &target) { return gfniRoundEven(1.2 * target.textHeight(QStringLiteral("1"))); }

// The text in the target's current font broken at the printing width.
QStringList wrapped(const PrintJob &job, const PrintTarget &target, const QString &text)
{
    return wrapToWidth(text, job.miPrintRight - job.miMarginLeft, [&target](const QString &t) { return target.textWidth(t); });
}
}

PageHeaderLayout headerLayout(const PrintJob &job, PrintTarget &target, const QStringList &sideTexts, int firstLine)
{
    PageHeaderLayout layout;
    target.setFont(kGothic, kTitlePoints);
    double titleRight = job.miMarginLeft;
    int y = job.miMarginTop;
    for (const QString &text : wrapped(job, target, job.msPrintTitle)) {
        // y moves between title lines and not after the last, so it ends at the top of the last
        // line; titleBottom then adds that line's height.
        if (!layout.title.empty())
            y += lineHeight(target);
        layout.title.push_back({double(job.miMarginLeft), y, text});
        titleRight = std::max(titleRight, job.miMarginLeft + target.textWidth(text));
    }
    const int titleBottom = y + int(target.textHeight(job.msPrintTitle));

    target.setFont(kGothic, kSidePoints);
    const int h = lineHeight(target);
    const double clearance = target.textWidth(QStringLiteral(" "));
    QStringList pieces;
    for (const QString &text : sideTexts)
        pieces << wrapped(job, target, text);
    // A wrapped title rules out the place beside it, and one side piece too wide moves them all
    // below. With the right limit at 10000, the title ending at 7000 and a blank of 90, a piece
    // 2910 wide still fits and one of 2911 does not.
    bool beside = layout.title.size() == 1;
    for (const QString &piece : pieces)
        beside = beside && job.miPrintRight - target.textWidth(piece) >= titleRight + clearance;
    y = beside ? job.miMarginTop + firstLine * h : titleBottom;
    for (const QString &piece : pieces) {
        layout.side.push_back({job.miPrintRight - target.textWidth(piece), y, piece});
        y += h;
    }
    layout.bottom = y;
    return layout;
}

int printHeader(PrintTarget &target, const PageHeaderLayout &layout)
{
    target.setFont(kGothic, kTitlePoints);
    for (const HeaderLine &line : layout.title)
        target.printText(line.x, line.y, line.text);
    target.setFont(kGothic, kSidePoints);
    for (const HeaderLine &line : layout.side)
        target.printText(line.x, line.y, line.text);
    return layout.bottom;
}
