#include "schedule/mdlCalendarGrid.h"

int gfniGridCellDay(int week, int firstWeekday, int column)
{
    return (week - 1) * 7 + column - firstWeekday + 1;
}
