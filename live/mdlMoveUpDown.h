#pragma once
// The rules of the time-shift screen apart from its widgets: the years its entry offers and
// the date it proposes, the date checks of a set or a preview, the list row a set writes, and
// what the preview of a day hands to the today's-schedule screen.

#include "live/mdlShiftPause.h"

#include <QDate>
#include <QDateTime>
#include <array>
#include <vector>

// The years of the entry: from today's to the last year of the unit's schedule (start year + 9).
std::vector<int> gfnMoveUpDownYears(const QDate &today, int startYear);

// The message that refuses a date, 0 when it may be used: 52 today, 53 a day before today,
// 54 (only with `rows`) a row of the list other than `activeRow` (1-based) already holds it.
// Only the day counts, never the time.
int fniCheckInputDate(const QDate &date, const QDate &today, const std::vector<ShiftPauseRow> *rows, int activeRow);

// The row a set writes: date and time, and for a shift its kind (1 earlier, 2 later, 0 when no
// direction is chosen, whose kind column stays empty) and minutes.
ShiftPauseRow gfnEnteredRow(const QDateTime &when, ShiftPauseList list, int kind, const QString &minutes);

// What the entry holds when a day is previewed.
struct PreviewEntry {
    ShiftPauseList tab = ShiftPauseList::Shifts;
    QDateTime when;          // the entered date and time
    bool earlier = false;    // "繰上げ" chosen (shift tab)
    int minutes = 0;         // the minutes box (shift tab)
    std::array<int, 2> activeRow{1, 1};   // the selected row of each list, 1-based
};

// The arguments of the today's-schedule screen's reference preview.
struct PreviewArguments {
    int eUpDown = 0;
    int eSuspend = 0;
    QDateTime dUpDownTime;
    int iAddMinute = 0;
    QDateTime dSuspendTime;
    int EditPatternNo = 0;
};

// The entered shift with the listed pause of its day, or the entered pause with the listed
// shift of its day; the working pattern is 200 + the shift row or 210 + the pause row.
PreviewArguments gfnPreviewArguments(const PreviewEntry &entry, const std::array<std::vector<ShiftPauseRow>, 2> &rows);
