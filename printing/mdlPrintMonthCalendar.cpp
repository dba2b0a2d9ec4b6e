/*
 * Lays out month calendars on the print target in two sizes that share one drawing path. The
 * public functions turn their range into a month count and pick a style; printCalendar reads the
 * calendar sources once and hands the month pager a callback that draws one block. The callback
 * measures the font, places the block by its slot and draws it. Positions come from font measures,
 * so the right font must be set before text is measured or centred.
 */
#include "printing/mdlPrintMonthCalendar.h"

#include "core/mdlDisplayText.h"
#include "core/mdlMsg.h"
#include "platform/Database.h"
#include "platform/MsgBoxCodes.h"
#include "printing/PrintJob.h"
#include "printing/PrintTarget.h"
#include "printing/mdlMonthPages.h"
#include "schedule/mdlMonthCalendar.h"

namespace {
const QString kGothic = QStringLiteral("ＭＳ ゴシック");
const QString kDayFont = QStringLiteral("Arial");

// Where the two calendars differ.
struct CalendarStyle {
    double measurePoints;  // measures, weekday names
    double titlePoints;
    double dayPoints;      // day numbers, "Arial" bold
    double patternPoints;
    int patternDrops;      // the pattern's top lies this many q below the cell's lower half
    int blocksPerRow;
    int blockRowsHigh;     // a block's height in h
    bool wideGap;          // blocks 7c + 2t apart instead of 8c
    double numberPoints;   // page number
};
constexpr CalendarStyle kMonthStyle{11, 11, 11, 10, 1, 2, 15, false, 10};
constexpr CalendarStyle kReducedStyle{8, 10, 8, 8, 2, 3, 16, true, 9};

struct Measures {
    int t, h, p, q, c;
};

// Selects the measuring font itself, because the block drawn before leaves another one set. t is a
// digit's width, h a row's height at 1.3 times the text height, p and q the insets of text from a
// cell's left and top, and c a day column, five capital N wide.
Measures measure(PrintTarget &target, const CalendarStyle &style)
{
    target.setFont(kGothic, style.measurePoints);
    Measures m;
    m.t = gfniRoundEven(target.textWidth(QStringLiteral("1")));
    m.h = gfniRoundEven(1.3 * target.textHeight(QStringLiteral("1")));
    m.p = gfniRoundEven(static_cast<float>(0.5 * m.t));
    m.q = gfniRoundEven(0.1 * m.h);
    m.c = gfniRoundEven(target.textWidth(QStringLiteral("NNNNN")));
    return m;
}

// One month block with its top-left corner at (x0, y0); `filter` 0 shows every pattern.
void drawBlock(PrintTarget &target, const CalendarStyle &style, const Measures &m, const CalendarSources &sources,
               int year, int month, int x0, int y0, std::uint32_t filter)
{
    MonthCalendar calendar;
    gsbMakeMonthCalendar(year, month, calendar, sources);
    const int days = gfniDaysInMonth(month, year);
    const int firstWeekday = gfniWeekday(year, month, 1);

    target.setFont(kGothic, style.titlePoints);
    target.printText(x0 + m.p, y0 + m.q, gfnsMonthTitle(year, month));

    target.setFont(kGothic, style.measurePoints);
    for (int j = 0; j < 7; ++j) {
        const int x = x0 + j * m.c;
        // Row 0 is the title, row 1 the weekday letters and rows 2 to 13 the six weeks at two rows
        // each, so a column box starts at h and is 13h high.
        target.box(x, y0 + m.h, m.c, 13 * m.h);
        const QString name = gfnsWeekdayLetter(j + 1);
        target.printText(x + gfniIntDiv(m.c - target.textWidth(name), 2), y0 + m.h + m.q, name);
    }
    for (int row = 2; row <= 12; row += 2)
        target.line(x0, y0 + row * m.h, 7 * m.c, 0);

    for (int day = 1; day <= days; ++day) {
        // Weekdays run from 1 to 7. With the 1st on weekday 7, day 2 gives (7 + 2 - 2) % 7 + 1 = 1
        // and starts again in the left column.
        const int weekday = (firstWeekday + day - 2) % 7 + 1;
        const int x = x0 + (weekday - 1) * m.c;
        const int y = y0 + gfniWeekRow(day, firstWeekday, weekday) * m.h;
        target.setFont(kDayFont, style.dayPoints, true);
        target.printText(x + m.p, y + m.q, QString::number(day));
        // The day number is already printed, so the filter hides only the pattern; colours are
        // compared for equality, not as bits.
        if (filter != 0 && calendar.colour[day] != filter)
            continue;
        const QString pattern = gfnsOffOrNumber(calendar.pattern[day]);
        target.setFont(kGothic, style.patternPoints);
        target.printText(x + m.c - m.p - target.textWidth(pattern), y + m.h + style.patternDrops * m.q, pattern);
    }
}

void printCalendar(PrintJob &job, Database &project, const CalendarStyle &style, int firstYear, int firstMonth,
                   int monthCount, int perPage, std::uint32_t filter)
{
    const CalendarSources sources = gfnReadCalendarSources(project);
    PrintTarget &target = *job.moPrintTarget;
    gsbPrintMonthPages(job, firstYear, firstMonth, monthCount, perPage, style.numberPoints,
                       [&](int slot, int year, int month, int y0) {
        const Measures m = measure(target, style);
        const int blockWidth = style.wideGap ? 7 * m.c + 2 * m.t : 8 * m.c;
        // Slots fill left to right, then down: slot 5 at two blocks a row is column 1, row 2, so
        // with blocks 15h high it starts 30h below y0.
        drawBlock(target, style, m, sources, year, month, job.miMarginLeft + slot % style.blocksPerRow * blockWidth,
                  y0 + slot / style.blocksPerRow * style.blockRowsHigh * m.h, filter);
    });
}
}

bool fnfPrintMonthCalendar(PrintJob &job, Database &project, int firstYear, int lastYear, int firstMonth, int lastMonth,
                           std::uint32_t dayColourFilter)
{
    if (dayColourFilter == dcSpecialDay && project.scalar(QStringLiteral("SELECT COUNT(*) FROM tblYear")).toInt() == 0
        && gfniShowMsg(28) == mbrNo)
        return false;
    // Both end months count: November to the next February gives 12 + 2 - 11 + 1 = 4.
    const int months = (lastYear - firstYear) * 12 + lastMonth - firstMonth + 1;
    printCalendar(job, project, kMonthStyle, firstYear, firstMonth, months, 6, dayColourFilter);
    return true;
}

bool fnfPrintReducedCalendar(PrintJob &job, Database &project, int firstYear, int lastYear)
{
    printCalendar(job, project, kReducedStyle, firstYear, 1, (lastYear - firstYear + 1) * 12, 12, 0);
    return true;
}
