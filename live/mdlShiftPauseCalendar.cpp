/*
 * Lays a month out as grid cells, marks its shift, pause and today entries, and reads pattern
 * numbers back from the cells. The cells are built first, because marking rewrites the pattern
 * text and extends the day text already there. Building, marking and reading all find a day
 * through the same week-row and weekday calculation, so they must agree on the layout. The row
 * reader and date search at the top also serve the preview of a day.
 */
#include "live/mdlShiftPauseCalendar.h"

#include "core/Cp932.h"
#include "core/mdlDisplayText.h"
#include "schedule/UnitShiftMarks.h"

#include <QTime>

namespace {

constexpr std::uint32_t kWhite = 0xFFFFFF;
constexpr std::uint32_t kBlack = 0x000000;
// Colours are stored as blue, green, red from the high byte down, so 0xFF0000 is blue.
constexpr std::uint32_t kBlue = 0xFF0000;
constexpr std::uint32_t kRed = 0x0000FF;

QTime timeOf(const QString &text)
{
    // Rows may carry either time format; seconds are tried first and a text without them falls
    // through to "HH:mm".
    const QTime withSeconds = QTime::fromString(text, QStringLiteral("HH:mm:ss"));
    return withSeconds.isValid() ? withSeconds : QTime::fromString(text, QStringLiteral("HH:mm"));
}

// Qt numbers Monday 1 to Sunday 7, so Sunday gives 7 % 7 + 1 = 1 and Saturday 6 + 1 = 7.
int weekdayOf(const QDate &date) { return date.dayOfWeek() % 7 + 1; }   // 1 Sunday .. 7 Saturday

// Grid row of the pattern cell of a day (the day number stands one row above).
int patternRow(const MonthCalendarCells &cells, int day)
{
    const QDate date(cells.year, cells.month, day);
    return gfniWeekRow(day, weekdayOf(QDate(cells.year, cells.month, 1)), weekdayOf(date));
}

void starDay(MonthCalendarCells &cells, int day)
{
    QString &cell = cells.text[patternRow(cells, day)][weekdayOf(QDate(cells.year, cells.month, day))];
    cell = gfnsStarPatternText(cell);
}

} // namespace

// Returns 0 for a row that cannot be used. An incomplete or unparsable row leaves both outputs
// untouched, but a shift of unknown kind still fills them, so callers have to test the result and
// not the date.
std::uint8_t fnbGetListEntry(const ShiftPauseRow &row, ShiftPauseList list, QDateTime &when, int &minutes)
{
    const bool shifts = list == ShiftPauseList::Shifts;
    if (!gfnfRowComplete(row, list))
        return 0;
    const QDate date = QDate::fromString(row.date, QStringLiteral("yyyy/MM/dd"));
    const QTime time = timeOf(row.time);
    if (!date.isValid() || !time.isValid())
        return 0;
    when = QDateTime(date, time);
    if (!shifts) {
        minutes = 0;
        return skPause;
    }
    const int kind = row.kind.trimmed().toInt();
    const std::uint8_t result = kind == skEarlier || kind == skLater ? std::uint8_t(kind) : 0;
    minutes = row.minutes.trimmed().toInt();
    // An earlier shift of 15 minutes comes back as -15, so the caller can add the value without
    // looking at the kind.
    if (result == skEarlier)
        minutes = -minutes;
    return result;
}

// Returns a 1-based row, so callers subtract 1 to index the vector. A skip row of -1 matches no
// row and searches the whole list.
int fnlFindDateRow(const std::vector<ShiftPauseRow> &rows, const QDate &date, int skipRow)
{
    for (int r = 1; r <= int(rows.size()); ++r) {
        const ShiftPauseRow &row = rows[r - 1];
        if (r != skipRow && !row.date.isEmpty() && QDate::fromString(row.date, QStringLiteral("yyyy/MM/dd")) == date)
            return r;
    }
    return -1;
}

QString gfnsCalendarMonthKey(int year, int month) { return QDate(year, month, 1).toString(QStringLiteral("yyyy/MM/")); }

QString gfnsCalendarMonthCaption(int year, int month)
{
    return Cp932::toFullWidth(QStringLiteral("%1年 %2月").arg(year).arg(month));
}

MonthCalendarCells gfnMonthCalendarCells(int year, int month, const CalendarSources &sources)
{
    MonthCalendarCells cells;
    cells.year = year;
    cells.month = month;
    for (auto &row : cells.backColour)
        row.fill(kWhite);
    MonthCalendar calendar;
    gsbMakeMonthCalendar(year, month, calendar, sources);
    const int days = gfniDaysInMonth(month, year);
    for (int day = 1; day <= days; ++day) {
        const int col = weekdayOf(QDate(year, month, day));
        const int row = patternRow(cells, day);
        cells.text[row - 1][col] = QString::number(day);
        // The weekday sets the default colour, and a non-zero holiday mark replaces it, even on a
        // Saturday or Sunday.
        std::uint32_t dayColour = col == 7 ? kBlue : col == 1 ? kRed : kBlack;
        if (calendar.holidayMark[day] != 0)
            dayColour = std::uint32_t(calendar.holidayMark[day]);
        cells.foreColour[row - 1][col] = dayColour;
        cells.text[row][col] = gfnsOffOrNumber(calendar.pattern[day]);
        // A colour of 0 means none here; copying it would paint the cell black instead of leaving
        // it white.
        if (calendar.colour[day] != kWhite && calendar.colour[day] != 0)
            cells.backColour[row][col] = calendar.colour[day];
        cells.msDayText[day] = calendar.name[day];
    }
    return cells;
}

void sbMarkCalendar(MonthCalendarCells &cells, const CalendarMarkSource &marks)
{
    const auto markList = [&cells](const std::vector<ShiftPauseRow> *rows, ShiftPauseList list) {
        // A null list is simply not marked.
        if (!rows)
            return;
        for (const ShiftPauseRow &row : *rows) {
            QDateTime when;
            int minutes = 0;
            const std::uint8_t kind = fnbGetListEntry(row, list, when, minutes);
            // Rows outside the shown month are passed over, because the day number alone would
            // mark the same day of the wrong month.
            if (kind == 0 || when.date().year() != cells.year || when.date().month() != cells.month)
                continue;
            const int day = when.date().day();
            starDay(cells, day);
            const QString word = kind == skPause ? QStringLiteral("休止") : gfnsShiftKindWord(kind);
            cells.msDayText[day] = gfnsAddTipWord(cells.msDayText[day], word);
        }
    };
    // Shifts go first, so a day in both lists has its shift word added before the pause word.
    markList(marks.shifts, ShiftPauseList::Shifts);
    markList(marks.pauses, ShiftPauseList::Pauses);
    if (marks.todayFlags != 0 && marks.today.year() == cells.year && marks.today.month() == cells.month)
        starDay(cells, marks.today.day());
}

int fniCalendarPattern(const MonthCalendarCells &cells, int day)
{
    // Year 0 means cells that were never filled; the test also keeps an invalid day from producing
    // a grid position outside the month.
    if (cells.year == 0 || day < 1 || day > gfniDaysInMonth(cells.month, cells.year))
        return 0;
    QString text = cells.text[patternRow(cells, day)][weekdayOf(QDate(cells.year, cells.month, day))];
    // The star has to go before conversion, since toInt would return 0 for it; the number is taken
    // from the last three characters. Text that is no number also reads as 0.
    if (text.startsWith(QLatin1Char('*')))
        text = text.right(3);
    return text.trimmed().toInt();
}

QDate gfndStepCalendarMonth(const QDate &shownFirst, int step, int firstYear, int lastYear)
{
    // Stepping back from January 2024 with first year 2024 reaches December 2023 and is held at
    // January 2024; stepping past the last year is held at its December.
    const QDate next = shownFirst.addMonths(step);
    if (next.year() < firstYear)
        return QDate(firstYear, 1, 1);
    if (next.year() > lastYear)
        return QDate(lastYear, 12, 1);
    return QDate(next.year(), next.month(), 1);
}
