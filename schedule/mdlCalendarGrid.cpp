#include "schedule/mdlCalendarGrid.h"

#include "platform/SpreadGrid.h"
#include "schedule/mdlCalendar.h"

#include <QDate>
#include <QHeaderView>
#include <cmath>

namespace {

// The date of a day of the grid's month, from its tag "yyyy/m/"; invalid when there is none.
QDate gridDate(const SpreadGrid &grid, int day)
{
    return QDate::fromString(grid.Tag() + QString::number(day), QStringLiteral("yyyy/M/d"));
}

// Pixels are whole numbers; a pointer position between two is rounded half to even.
int roundHalfEven(float value) { return static_cast<int>(std::nearbyint(value)); }

} // namespace

void gsbSpreadCellMetrics(const SpreadGrid &grid, CalendarCellMetrics &metrics)
{
    metrics.headerHeight = grid.RowHeight(0);
    metrics.weekHeight = grid.RowHeight(1) + grid.RowHeight(2);
    metrics.dayWidth = grid.ColWidth(1);
}

int gfniGridCellDay(int week, int firstWeekday, int column)
{
    return (week - 1) * 7 + column - firstWeekday + 1;
}

void gsbCalendarCellTip(SpreadGrid &grid, float x, float y, const CalendarCellMetrics &metrics,
                        const std::array<QString, 32> &dayTexts, int &lastDay)
{
    // The cells start inside the frame, right of the row headers when those are shown.
    const float left = grid.frameWidth() + (grid.verticalHeader()->isVisible() ? grid.ColWidth(0) : 0);
    const float top = grid.frameWidth();
    x -= left;
    y -= top;

    const QDate first = gridDate(grid, 1);
    if (y < metrics.headerHeight || !first.isValid() || metrics.weekHeight <= 0 || metrics.dayWidth <= 0) {
        grid.setToolTip(QString());
        lastDay = 0;
        return;
    }
    const int week = roundHalfEven(y - metrics.headerHeight) / metrics.weekHeight + 1;
    const int column = roundHalfEven(x) / metrics.dayWidth + 1;
    const int day = gfniGridCellDay(week, gfniWeekday(first.year(), first.month(), 1), column);
    if (day == lastDay)
        return;
    grid.setToolTip(QString());
    if (day >= 1 && day <= 31 && gridDate(grid, day).isValid())
        grid.setToolTip(dayTexts[day]);
    lastDay = day;
}
