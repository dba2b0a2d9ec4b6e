#include "live/ShiftPauseCalendar.h"

#include "platform/SpreadGrid.h"
#include "schedule/mdlYearSchedule.h"

#include <QLabel>

ShiftPauseCalendar::ShiftPauseCalendar(const MonthCalendarControls &controls)
    : mControls(controls)
{
    gsbSetUpMonthGrid(*mControls.sstMonth);
    gsbSpreadCellMetrics(*mControls.sstMonth, mMetrics);
}

void ShiftPauseCalendar::sbShowMonthCalendar(Database &schedule, int year, int month, const CalendarMarkSource &marks)
{
    mControls.lblMonth->setText(gfnsCalendarMonthCaption(year, month));
    const QString key = gfnsCalendarMonthKey(year, month);
    if (key == mShownMonth)
        return;
    MonthCalendarCells cells = gfnMonthCalendarCells(year, month, gfnReadCalendarSources(schedule));
    sbMarkCalendar(cells, marks);
    mCells = std::move(cells);
    mShownMonth = key;
    mTipDay = 0;
    mControls.sstMonth->setTag(QStringLiteral("%1/%2/").arg(year).arg(month));   // the tips' month
    draw();
}

void ShiftPauseCalendar::draw()
{
    SpreadGrid &grid = *mControls.sstMonth;
    grid.setReDraw(false);
    for (int row = 1; row <= kCalendarRows; ++row)
        for (int col = 1; col <= kCalendarCols; ++col) {
            grid.setRow(row);
            grid.setCol(col);
            grid.setText(mCells.text[row][col]);
            grid.setForeColor(mCells.foreColour[row][col]);
            grid.setBackColor(mCells.backColour[row][col]);
        }
    grid.setReDraw(true);
}

void ShiftPauseCalendar::showDayTip(float x, float y)
{
    gsbCalendarCellTip(*mControls.sstMonth, x, y, mMetrics, mCells.msDayText, mTipDay);
}
