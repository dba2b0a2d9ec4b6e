/*
 * Checks an entered date, builds the list row for it and gathers the arguments of a day's preview.
 * The preview pairs the entered shift or pause with the entry the opposite list holds for the same
 * day, found through the calendar module's row search and row reader. Row numbers are 1-based
 * throughout, while the vectors behind them start at 0.
 */
#include "live/mdlMoveUpDown.h"

#include "live/mdlShiftPauseCalendar.h"

namespace {

constexpr int kShiftPreviewBase = 200;
constexpr int kPausePreviewBase = 210;

} // namespace

// With start year 2020 and today in 2023 this gives 2023 to 2029; once today lies beyond the last
// year the list is empty.
std::vector<int> gfnMoveUpDownYears(const QDate &today, int startYear)
{
    std::vector<int> years;
    for (int year = today.year(); year <= startYear + 9; ++year)
        years.push_back(year);
    return years;
}

int fniCheckInputDate(const QDate &date, const QDate &today, const std::vector<ShiftPauseRow> *rows, int activeRow)
{
    if (date == today)
        return 52;
    if (date < today)
        return 53;
    // The active row is skipped because setting it again replaces its own date, which is no clash.
    if (rows && fnlFindDateRow(*rows, date, activeRow) != -1)
        return 54;
    return 0;
}

ShiftPauseRow gfnEnteredRow(const QDateTime &when, ShiftPauseList list, int kind, const QString &minutes)
{
    ShiftPauseRow row;
    row.date = when.toString(QStringLiteral("yyyy/MM/dd"));
    row.time = when.toString(QStringLiteral("HH:mm"));
    if (list == ShiftPauseList::Shifts) {
        row.kindText = gfnsShiftKindWord(kind);
        row.kind = QString::number(kind);
        row.minutes = minutes;
    }
    return row;
}

PreviewArguments gfnPreviewArguments(const PreviewEntry &entry, const std::array<std::vector<ShiftPauseRow>, 2> &rows)
{
    PreviewArguments a;
    const QDate day = entry.when.date();
    if (entry.tab == ShiftPauseList::Shifts) {
        a.eUpDown = entry.earlier ? skEarlier : skLater;
        a.dUpDownTime = entry.when;
        // The sign carries the direction: 10 minutes earlier becomes -10, matching what the row
        // reader returns for a listed shift.
        a.iAddMinute = entry.earlier ? -entry.minutes : entry.minutes;
        const int pauseRow = fnlFindDateRow(rows[1], day, -1);
        int unused = 0;
        if (pauseRow != -1)
            a.eSuspend = fnbGetListEntry(rows[1][pauseRow - 1], ShiftPauseList::Pauses, a.dSuspendTime, unused);
        // A usable pause decides the number: pause row 3 gives 213, otherwise shift row 4 gives
        // 204. An incomplete pause row reads as 0 and so falls back to the shift number.
        a.EditPatternNo = a.eSuspend == skPause ? kPausePreviewBase + pauseRow : kShiftPreviewBase + entry.activeRow[0];
        return a;
    }
    const int shiftRow = fnlFindDateRow(rows[0], day, -1);
    if (shiftRow != -1)
        a.eUpDown = fnbGetListEntry(rows[0][shiftRow - 1], ShiftPauseList::Shifts, a.dUpDownTime, a.iAddMinute);
    a.eSuspend = skPause;
    a.dSuspendTime = entry.when;
    a.EditPatternNo = kPausePreviewBase + entry.activeRow[1];
    return a;
}
