#include "schedule/mdlCalendarGrid.h"

#include "platform/SpreadGrid.h"
#include "schedule/mdlCalendar.h"
#include "schedule/mdlYearSchedule.h"

#include <QHeaderView>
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

// A month grid as the calendar screens set it up, in cells of sizes of its own: April 2026,
// which starts on a Wednesday.
class MonthGridTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        gsbSetUpMonthGrid(grid);
        grid.setRowHeight(0, 20);
        grid.setRowHeight(-1, 19);
        grid.setColWidth(-1, 31);
        grid.setTag(QStringLiteral("2026/4/"));
        grid.resize(260, 260);
        grid.show();
        gsbSpreadCellMetrics(grid, metrics);
        for (int day = 1; day <= 31; ++day)
            texts[day] = QStringLiteral("日%1").arg(day);
    }

    // Moves the pointer to the middle of a cell (row, column counted as the grid counts them),
    // in the grid's own coordinates, as the cell is actually drawn.
    void moveTo(int row, int col)
    {
        const QRect cell = grid.visualRect(grid.model()->index(row - 1, col - 1));
        const QPoint at = grid.viewport()->mapTo(&grid, cell.center());
        gsbCalendarCellTip(grid, at.x(), at.y(), metrics, texts, lastDay);
    }
    void moveToHeader()
    {
        const QPoint at = grid.horizontalHeader()->mapTo(&grid, QPoint(40, 5));
        gsbCalendarCellTip(grid, at.x(), at.y(), metrics, texts, lastDay);
    }

    SpreadGrid grid;
    CalendarCellMetrics metrics;
    std::array<QString, 32> texts;
    int lastDay = 0;
};

TEST_F(MonthGridTest, MetricsAreTheHeaderOneWeekAndOneDayColumn)
{
    EXPECT_EQ(metrics.headerHeight, 20);
    EXPECT_EQ(metrics.weekHeight, 38);
    EXPECT_EQ(metrics.dayWidth, 31);
}

TEST_F(MonthGridTest, TipShowsTheTextOfTheDayUnderThePointer)
{
    struct Case { int row, col, day; };
    // Both rows of a week show the same day; the 30th is the last day of April. The cells are
    // found with or without row headers beside them.
    for (int rowHeaderWidth : {0, 25}) {
        grid.setColWidth(0, rowHeaderWidth);
        for (const Case c : {Case{1, 4, 1}, {2, 4, 1}, {3, 1, 5}, {4, 7, 11}, {9, 5, 30}, {10, 5, 30}}) {
            moveToHeader();
            moveTo(c.row, c.col);
            EXPECT_EQ(lastDay, c.day) << c.row << ',' << c.col << " row headers " << rowHeaderWidth;
            EXPECT_EQ(grid.toolTip(), texts[c.day]);
        }
    }
}

TEST_F(MonthGridTest, CellsOutsideTheMonthShowNoTip)
{
    struct Case { int row, col, day; };
    // Before the 1st; a 31st April (its text exists, the date does not); past the 31st.
    for (const Case c : {Case{1, 1, -2}, {9, 6, 31}, {10, 7, 32}}) {
        moveTo(1, 4);
        moveTo(c.row, c.col);
        EXPECT_EQ(lastDay, c.day);
        EXPECT_EQ(grid.toolTip(), QString());
    }
}

TEST_F(MonthGridTest, TipIsSetOncePerDayAndAgainAfterTheHeader)
{
    moveTo(3, 3); // Tuesday the 7th
    ASSERT_EQ(grid.toolTip(), texts[7]);
    texts[7] = QStringLiteral("変更後");
    moveTo(4, 3); // the pattern row of the same day: nothing is set again
    EXPECT_EQ(grid.toolTip(), QStringLiteral("日7"));

    moveToHeader();
    EXPECT_EQ(grid.toolTip(), QString());
    EXPECT_EQ(lastDay, 0);
    moveTo(4, 3);
    EXPECT_EQ(grid.toolTip(), QStringLiteral("変更後"));
}

TEST_F(MonthGridTest, GridWithoutAMonthShowsNoTip)
{
    grid.setTag(QString());
    moveTo(3, 3);
    EXPECT_EQ(grid.toolTip(), QString());
    EXPECT_EQ(lastDay, 0);
}

} // namespace
