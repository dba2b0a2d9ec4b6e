/*
 * Builds the month calendar's controls and keeps them showing one month. sbShowMonthCalendar
 * computes and marks the cells, stores them in mCells and has draw copy them to the grid. Mouse
 * moves take a separate path: PointerFilter catches them on the viewport and passes them to
 * showDayTip, which reads the day texts from the same mCells.
 */
#include "live/ShiftPauseCalendar.h"

#include "platform/SpreadGrid.h"
#include "schedule/mdlYearSchedule.h"

#include "core/ScreenKit.h"

#include <QLabel>
#include <QMouseEvent>
#include <functional>

namespace {

// Mouse moves over the grid's cells, handed on in the grid's own coordinates.
class PointerFilter : public QObject {
public:
    PointerFilter(SpreadGrid *grid, std::function<void(QPoint)> moved)
        : QObject(grid), mGrid(grid), mMoved(std::move(moved))
    {
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        // The event's position is relative to the viewport, so it is mapped to the grid, whose
        // coordinates the tip code expects.
        if (event->type() == QEvent::MouseMove)
            mMoved(mGrid->viewport()->mapTo(mGrid, static_cast<QMouseEvent *>(event)->position().toPoint()));
        // False lets the grid handle the event as usual; the filter only watches.
        return false;
    }

private:
    SpreadGrid *mGrid;
    std::function<void(QPoint)> mMoved;
};

} // namespace

MonthCalendarControls gfnBuildMonthCalendar(QWidget *picMonth)
{
    const int width = picMonth->width();
    MonthCalendarControls c;
    c.lblMonth = named(new QLabel(picMonth), "lblMonth", {0, 0, width, 24});
    c.lblMonth->setAlignment(Qt::AlignCenter);
    c.sstMonth = named(new SpreadGrid(picMonth), "sstMonth", {0, 28, width, picMonth->height() - 28});
    return c;
}

ShiftPauseCalendar::ShiftPauseCalendar(const MonthCalendarControls &controls)
    : mControls(controls)
{
    gsbSetUpMonthGrid(*mControls.sstMonth);
    gsbSpreadCellMetrics(*mControls.sstMonth, mMetrics);
    // Without tracking, Qt reports moves only while a button is held, and no tip would follow a
    // free pointer.
    mControls.sstMonth->setMouseTracking(true);
    mTipFilter = new PointerFilter(mControls.sstMonth, [this](QPoint at) { showDayTip(float(at.x()), float(at.y())); });
    mControls.sstMonth->viewport()->installEventFilter(mTipFilter);
}

// The filter's callback holds `this`, so it must not outlive the calendar. If the grid, its
// parent, was destroyed first, the QPointer is already null and the delete does nothing.
ShiftPauseCalendar::~ShiftPauseCalendar() { delete mTipFilter.data(); }

void ShiftPauseCalendar::sbShowMonthCalendar(Database &schedule, int year, int month, const CalendarMarkSource &marks)
{
    mControls.lblMonth->setText(gfnsCalendarMonthCaption(year, month));
    const QString key = gfnsCalendarMonthKey(year, month);
    if (key == mShownMonth)
        return;
    // mShownMonth is set only after reading and marking succeed, so after an exception here the
    // next call for this month tries again.
    MonthCalendarCells cells = gfnMonthCalendarCells(year, month, gfnReadCalendarSources(schedule));
    sbMarkCalendar(cells, marks);
    mCells = std::move(cells);
    mShownMonth = key;
    mTipDay = 0;
    // For May 2024 the tag is "2024/5/", without a zero before the month.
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
