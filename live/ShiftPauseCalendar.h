#pragma once
// The month calendar of the shift and pause screens on its grid: `lblMonth` over `sstMonth`
// (seven weekday columns, a day-number row and a pattern row per week). It remembers the month
// it shows, so asking again for that month draws nothing, and gives each day's text as the
// grid's tool tip.

#include "live/mdlShiftPauseCalendar.h"
#include "schedule/mdlCalendarGrid.h"

#include <QString>

class Database;
class QLabel;
class SpreadGrid;

struct MonthCalendarControls {
    QLabel *lblMonth = nullptr;
    SpreadGrid *sstMonth = nullptr;
};

class ShiftPauseCalendar {
public:
    // Gives the grid its calendar design and measures its cells for the tips.
    explicit ShiftPauseCalendar(const MonthCalendarControls &controls);

    // Shows the month: computed from the project's calendar tables and marked from `marks`,
    // unless it is the month already shown.
    void sbShowMonthCalendar(Database &schedule, int year, int month, const CalendarMarkSource &marks);
    // The next showing draws afresh (after the lists changed).
    void forget() { mShownMonth.clear(); }
    // The remembered month, "yyyy/mm/"; empty when none is shown.
    const QString &shownMonth() const { return mShownMonth; }
    const MonthCalendarCells &cells() const { return mCells; }

    // A mouse move over the grid (its own coordinates): the day's text becomes the tool tip.
    void showDayTip(float x, float y);

private:
    void draw();

    MonthCalendarControls mControls;
    QString mShownMonth;
    MonthCalendarCells mCells;
    CalendarCellMetrics mMetrics;
    int mTipDay = 0;
};
