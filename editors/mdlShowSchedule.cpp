/*
 * Computes what the schedule view shows, without writing to the database. The pattern totals are
 * read once and passed to gfnShowMonth for each month, which composes the calendar and adds up its
 * days. The remaining functions turn numbers into Japanese captions or step the window of months.
 */
#include "editors/mdlShowSchedule.h"

#include "core/Cp932.h"
#include "schedule/mdlCalendar.h"

#include <QDate>
#include <QLocale>

PatternTotals gfnShowPatternTotals(Database &gdbSchedule)
{
    PatternTotals totals{};
    gsbGetPatternTotalTime(gdbSchedule, totals);
    return totals;
}

ShownMonth gfnShowMonth(int year, int month, int offset, const CalendarSources &sources, const PatternTotals &totals)
{
    // Counting from day 1 lets addMonths cross a year end without shortening a day: 2024/11 with
    // offset 3 gives 2025/2.
    const QDate first = QDate(year, month, 1).addMonths(offset);
    ShownMonth shown;
    shown.year = first.year();
    shown.month = first.month();
    shown.days = gfniDaysInMonth(shown.month, shown.year);
    gsbMakeMonthCalendar(shown.year, shown.month, shown.calendar, sources);
    for (int day = 1; day <= shown.days; ++day) {
        const int pattern = shown.calendar.pattern[day];
        // The bound check keeps 255, a day without a pattern, from indexing past the totals.
        const int minutes = pattern < static_cast<int>(totals.size()) ? totals[pattern] : 0;
        if (minutes != 0) {
            ++shown.dayCount;
            shown.minutes += minutes;
        }
    }
    return shown;
}

QString gfnsShowYearMonth(int year, int month)
{
    return Cp932::toFullWidth(QStringLiteral("%1年　%2月").arg(year).arg(month));
}

QString gfnsShowWeekday(int year, int month, int day)
{
    // The locale is fixed, so the name is Japanese whatever the system's language.
    return QLocale(QLocale::Japanese, QLocale::Japan).toString(QDate(year, month, day), QStringLiteral("ddd"));
}

QString gfnsShowDayCount(int days) { return QString::number(days) + QStringLiteral("日"); }

QString gfnsShowTotalTime(std::int32_t minutes)
{
    // Hours do not roll over into days: 1500 gives 25 hours and 0 minutes.
    return QStringLiteral("%1時間 %2分").arg(minutes / 60).arg(minutes % 60, 2);
}

QString gfnsShowDayCaption(bool schoolMode)
{
    return schoolMode ? QStringLiteral("総授業日数") : QStringLiteral("総稼動日数");
}

QString gfnsShowTimeCaption(bool schoolMode)
{
    return schoolMode ? QStringLiteral("総授業時間") : QStringLiteral("総稼動時間");
}

void gsbShowStepMonths(int year, int month, bool forward, int &toYear, int &toMonth)
{
    // From 2024/11 the target is 2025/3 forward and 2024/7 back, before clamping.
    const QDate target = QDate(year, month, 1).addMonths(forward ? kShownMonths : -kShownMonths);
    gsbClampYearMonth(target.toString(QStringLiteral("yyyy/M/d")), toYear, toMonth, kLastShownFirstMonth);
}
