#pragma once
// The month calendar of the shift and pause screens on its grid: `lblMonth` over `sstMonth`
// (seven weekday columns, a day-number row and a pattern row per week). It remembers the month
// it shows, so asking again for that month draws nothing, and gives each day's text as the
// grid's tool tip, following the pointer.

#include "live/mdlShiftPauseCalendar.h"
#include "schedule/mdlCalendarGrid.h"

#include <QPointer>
#include <QString>

class Database;
class QLabel;
class QObject;
class QWidget;
class SpreadGrid;

struct MonthCalendarControls {
    QLabel *lblMonth = nullptr;
    SpreadGrid *sstMonth = nullptr;
};

// The calendar inside its picture box: `lblMonth` over `sstMonth`, as wide as the box.
MonthCalendarControls gfnBuildMonthCalendar(QWidget *picMonth);

class ShiftPauseCalendar {
public:
    // Gives the grid its calendar design, measures its cells for the tips and follows the
    // pointer over it.
    explicit ShiftPauseCalendar(const MonthCalendarControls &controls);
    ~ShiftPauseCalendar();
    ShiftPauseCalendar(const ShiftPauseCalendar &) = delete;
    ShiftPauseCalendar &operator=(const ShiftPauseCalendar &) = delete;

    // Shows the month: computed from the project's calendar tables and marked from `marks`,
    // unless it is the month already shown.
    void sbShowMonthCalendar(Database &schedule, int year, int month, const CalendarMarkSource &marks);
    // The next showing draws afresh (after the lists changed).
    void forget() { mShownMonth.clear(); }
    // The remembered month, "yyyy/mm/"; empty when none is shown.
    const QString &shownMonth() const { return mShownMonth; }
    const MonthCalendarCells &cells() const { return mCells; }

private:
    // A mouse move over the grid (its own coordinates): the day's text becomes the tool tip.
    void showDayTip(float x, float y);
    void draw();

    MonthCalendarControls mControls;
    QString mShownMonth;
    MonthCalendarCells mCells;
    CalendarCellMetrics mMetrics;
    int mTipDay = 0;
    QPointer<QObject> mTipFilter;
};
