/*
 * Prints schedule forms, three months side by side on a page, with a line for every day and the
 * month's working days and hours below. The entry point reads pattern times and calendar sources
 * once and measures the columns; the month pager then calls back for each slot, and drawMonth
 * composes the month, draws its table and adds up the totals on the way. Title and totals use an
 * 11-point font and the table 9 points, so measuring and drawing depend on which is set.
 */
#include "printing/mdlPrintScheduleForm.h"

#include "core/mdlDisplayText.h"
#include "platform/Database.h"
#include "printing/PrintJob.h"
#include "printing/PrintTarget.h"
#include "printing/mdlMonthPages.h"
#include "printing/mdlRuledList.h"
#include "schedule/mdlMonthCalendar.h"
#include "schedule/mdlUsage.h"

#include <array>

namespace {
const QString kGothic = QStringLiteral("ＭＳ ゴシック");
constexpr int kDayRows = 31;

struct FormColumns {
    std::array<int, 4> width{}; // day, weekday, comment, pattern
    int table = 0;
    int block = 0;
};

FormColumns measureColumns(PrintTarget &target)
{
    target.setFont(kGothic, 9);
    FormColumns f;
    const QString samples[4] = {gfnsNarrowSample(3), gfnsWideSample(2), gfnsWideSample(15), gfnsNarrowSample(6)};
    for (int j = 0; j < 4; ++j) {
        f.width[j] = gfniRoundEven(target.textWidth(samples[j]));
        f.table += f.width[j];
    }
    // Five digit widths separate neighbouring months, so slot 2 starts two blocks, gaps included,
    // right of the margin.
    f.block = f.table + 5 * gfniRoundEven(target.textWidth(QStringLiteral("1")));
    return f;
}

struct TitleMeasures {
    int t, h, p, q;
};

// Leaves the 11-point font selected; drawMonth counts on that as much as on the measures returned.
TitleMeasures measureTitleFont(PrintTarget &target)
{
    target.setFont(kGothic, 11);
    TitleMeasures m;
    m.t = gfniRoundEven(target.textWidth(QStringLiteral("1")));
    m.h = gfniRoundEven(1.2 * target.textHeight(QStringLiteral("1")));
    m.p = gfniRoundEven(static_cast<float>(0.5 * m.t));
    m.q = gfniRoundEven(0.1 * m.h);
    return m;
}

struct MonthTotals {
    int days = 0;
    int minutes = 0;
};

void drawMonth(PrintTarget &target, const FormColumns &f, const CalendarSources &sources, const PatternTotals &times,
               int year, int month, int x0, int y0, bool schoolMode)
{
    MonthCalendar calendar;
    gsbMakeMonthCalendar(year, month, calendar, sources);
    const int days = gfniDaysInMonth(month, year);

    TitleMeasures tm = measureTitleFont(target);
    target.printText(x0 + tm.p, y0 + tm.q, gfnsMonthTitle(year, month));
    const int top = y0 + tm.h;

    target.setFont(kGothic, 9);
    const int h = gfniRoundEven(1.3 * target.textHeight(QStringLiteral("1")));
    const int p = gfniRoundEven(0.5 * target.textWidth(QStringLiteral("1")));
    const int q = gfniRoundEven(0.15 * h);
    // Measures in the font set at the time of the call, which has to be the one the text is
    // printed in.
    const auto centred = [&](int x, int w, const QString &text) { return x + gfniIntDiv(w - target.textWidth(text), 2); };
    const QString headers[4] = {QStringLiteral("日"), QStringLiteral("曜日"), QStringLiteral("コメント"), QStringLiteral("ﾊﾟﾀｰﾝ")};
    std::array<int, 4> left{};
    // x has to move on by the width of column j before j is raised. A box is 32 rows high, the
    // header and 31 days.
    for (int j = 0, x = x0; j < 4; x += f.width[j], ++j) {
        left[j] = x;
        target.box(x, top, f.width[j], (kDayRows + 1) * h);
        target.printText(centred(x, f.width[j], headers[j]), top + q, headers[j]);
    }

    MonthTotals totals;
    for (int day = 1; day <= kDayRows; ++day) {
        const int y = top + day * h;
        // The line is drawn before the test for the month's end, so a short month keeps its empty
        // ruled rows and the totals stand at the same height in every form.
        target.line(x0, y, f.table, 0);
        if (day > days)
            continue;
        const QString number = QString::number(day);
        // Right-aligned against the weekday column's left edge, p short of it.
        target.printText(left[1] - p - target.textWidth(number), y + q, number);
        const QString weekday = gfnsWeekdayLetter(gfniWeekday(year, month, day));
        target.printText(centred(left[1], f.width[1], weekday), y + q, weekday);
        target.printText(left[2] + p, y + q, calendar.name[day]);
        const int pattern = calendar.pattern[day];
        const QString patternText = gfnsOffOrNumber(pattern);
        target.printText(centred(left[3], f.width[3], patternText), y + q, patternText);
        // A pattern outside 0-99 (255, not set) has no time and is not counted.
        if (pattern < static_cast<int>(times.size()) && times[pattern] != 0) {
            // Only a day whose pattern has time counts. 20 days at 480 minutes make 20 days and
            // 9600 minutes, printed as 160 hours and 0 minutes.
            ++totals.days;
            totals.minutes += times[pattern];
        }
    }

    // Called again to get the 11-point font back after the table; the totals are measured and
    // printed in it.
    tm = measureTitleFont(target);
    const QString lines[2] = {
        (schoolMode ? QStringLiteral("総授業日数") : QStringLiteral("総稼動日数")) + QStringLiteral("　：　　")
            + gfnsWidePicture(totals.days, 2) + QStringLiteral("日"),
        (schoolMode ? QStringLiteral("総授業時間") : QStringLiteral("総稼動時間")) + QStringLiteral("　：　")
            + gfnsWidePicture(totals.minutes / 60, 3) + QStringLiteral("時間 ") + gfnsWidePicture(totals.minutes % 60, 2)
            + QStringLiteral("分")};
    int y = top + (kDayRows + 1) * h;
    for (const QString &text : lines) {
        target.printText(x0 + tm.p, y + tm.q, text);
        y += tm.h;
        // y has already moved down a row, so the line runs under the text; the extra digit width
        // covers the inset at both ends.
        target.line(x0, y, target.textWidth(text) + tm.t, 0);
    }
}
}

bool fnfPrintScheduleForm(PrintJob &job, Database &project, int firstYear, int lastYear, int firstMonth, int lastMonth,
                          bool schoolMode)
{
    PatternTotals times{};
    gsbGetPatternTotalTime(project, times);
    const CalendarSources sources = gfnReadCalendarSources(project);
    PrintTarget &target = *job.moPrintTarget;
    const FormColumns columns = measureColumns(target);
    // Both end months are included: April to the next March gives 12 + 3 - 4 + 1 = 12 months, or
    // four pages.
    const int months = (lastYear - firstYear) * 12 + lastMonth - firstMonth + 1;
    gsbPrintMonthPages(job, firstYear, firstMonth, months, 3, 10, [&](int slot, int year, int month, int y0) {
        drawMonth(target, columns, sources, times, year, month, job.miMarginLeft + slot * columns.block, y0, schoolMode);
    });
    return true;
}
