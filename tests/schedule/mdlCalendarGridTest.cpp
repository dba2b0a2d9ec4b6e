#include "schedule/mdlCalendarGrid.h"

#include "schedule/mdlCalendar.h"

#include <gtest/gtest.h>

namespace {

TEST(CalendarGrid, CellDayAgreesWithTheWeekRowOfEveryDay)
{
    // A month starting on a Wednesday.
    EXPECT_EQ(gfniGridCellDay(1, 4, 4), 1);
    EXPECT_EQ(gfniGridCellDay(1, 4, 1), -2);
    EXPECT_EQ(gfniGridCellDay(5, 4, 7), 32);
    // Every day sits in the cell whose week is the one its pattern row belongs to.
    for (int first = 1; first <= 7; ++first)
        for (int day = 1; day <= 31; ++day) {
            const int column = (first - 1 + day - 1) % 7 + 1;
            EXPECT_EQ(gfniGridCellDay(gfniWeekRow(day, first, column) / 2, first, column), day);
        }
}

} // namespace
