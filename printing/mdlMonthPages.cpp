/*
 * Splits a run of months into pages and hands each month to the caller's draw function with its
 * slot, while gsbPrintPagePlan runs the pages.
 */
#include "printing/mdlMonthPages.h"

#include "core/mdlDisplayText.h"
#include "printing/PrintJob.h"
#include "printing/PrintTarget.h"
#include "printing/mdlRuledList.h"

QString gfnsMonthTitle(int year, int month)
{
    return gfnsWidePicture(year, 4) + QStringLiteral("年") + gfnsWidePicture(month, 3) + QStringLiteral("月");
}

void gsbPrintMonthPages(PrintJob &job, int firstYear, int firstMonth, int monthCount, int perPage, double numberPoints,
                        const std::function<void(int slot, int year, int month, int y0)> &drawMonth)
{
    // Rounds up: 13 months at 6 a page make 3 pages. Zero months still give one page.
    gsbPrintPagePlan(job, std::max(1, (monthCount + perPage - 1) / perPage), [&](int page, int y0) {
        const int from = (page - 1) * perPage;
        for (int index = from; index < std::min(monthCount, from + perPage); ++index) {
            // Counts months from year 0 so that the year carries over: April 2025 plus 9 is 24312,
            // giving 2026 and month 1.
            const int months = firstYear * 12 + firstMonth - 1 + index;
            drawMonth(index - from, months / 12, months % 12 + 1, y0);
        }
        // Set after the months, whose drawing may have changed the font.
        job.moPrintTarget->setFont(QStringLiteral("ＭＳ ゴシック"), numberPoints);
    });
}
