/*
 * Works a shown grid through its properties, its actions and simulated mouse and wheel input, then
 * reads back texts, colours, selection and signals. The grid's own calls count rows and columns
 * from 1 and use 0 for the headers, while the Qt items beneath count from 0, so the tests convert
 * wherever they touch an item. Colours and actions apply to the cell or block named beforehand
 * with setRow and setCol, so the order of these calls matters. Each test starts from the fixture's
 * 20 by 4 sheet.
 */
#include "platform/SpreadGrid.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QHeaderView>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QWheelEvent>
#include <QtMath>
#include <gtest/gtest.h>

namespace {

// A shown grid with every cell's text "r<row>c<col>", so moved and dropped cells are visible.
class SpreadGridTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        grid.setMaxRows(20);
        grid.setMaxCols(4);
        for (int r = 1; r <= 20; ++r)
            for (int c = 1; c <= 4; ++c)
                grid.SetText(c, r, QStringLiteral("r%1c%2").arg(r).arg(c));
        // Row -1 stands for all rows. Twenty rows of 20 pixels need 400, and the grid is 160 high,
        // so there is something to scroll.
        grid.setRowHeight(-1, 20);
        grid.resize(300, 160);
        grid.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
    }

    QPoint cellCentre(int col, int row) const
    {
        // Takes the column first, as the grid's own calls do, and turns it round for Qt:
        // cellCentre(3, 4) is item(3, 2). The point is in viewport coordinates, and is only within
        // reach of a click while the cell is scrolled into view.
        return grid.visualItemRect(grid.item(row - 1, col - 1)).center();
    }

    void wheel(int notches, int deltaPerEvent = 120)
    {
        // A notch is 120 units. Two notches in steps of 30 make 2 * 120 / 30 = 8 events.
        const int events = std::abs(notches) * 120 / deltaPerEvent;
        for (int i = 0; i < events; ++i) {
            const QPoint at(10, 10);
            QWheelEvent event(at, grid.viewport()->mapToGlobal(at), QPoint(),
                              QPoint(0, notches > 0 ? deltaPerEvent : -deltaPerEvent), Qt::NoButton,
                              Qt::NoModifier, Qt::NoScrollPhase, false);
            // Sent directly and not queued, so the top row can be read as soon as this returns.
            QApplication::sendEvent(grid.viewport(), &event);
        }
    }

    SpreadGrid grid;
};

TEST_F(SpreadGridTest, HeadersAreRowAndColumnZero)
{
    // The column comes first: column 2 of row 0 is item 1 of the horizontal header, and column 0
    // of row 3 is item 2 of the vertical one.
    grid.SetText(2, 0, QStringLiteral("パターン名"));
    grid.SetText(0, 3, QStringLiteral("総授業日数"));
    EXPECT_EQ(grid.horizontalHeaderItem(1)->text(), QStringLiteral("パターン名"));
    EXPECT_EQ(grid.verticalHeaderItem(2)->text(), QStringLiteral("総授業日数"));
    EXPECT_EQ(grid.GetText(0, 4), QStringLiteral("4"));   // untouched rows keep their number
    EXPECT_EQ(grid.GetText(2, 3), QStringLiteral("r3c2"));
}

TEST_F(SpreadGridTest, OperatorBlockSelectionReportsItsBoundsWithMinusOneForWholeRowsAndColumns)
{
    QSignalSpy blocks(&grid, &SpreadGrid::BlockSelected);
    struct Case {
        const char *what;
        std::function<void()> select;
        QList<QVariant> expected;   // col, row, col2, row2
    };
    const std::vector<Case> cases{
        {"cell block",
         [&] {
             // The first click sets one corner and the click with Shift the opposite one. Only one
             // signal may come of the two, so the plain click must not report a block.
             QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, cellCentre(2, 1));
             QTest::mouseClick(grid.viewport(), Qt::LeftButton, Qt::ShiftModifier, cellCentre(3, 4));
         },
         {2, 1, 3, 4}},
        {"whole row",
         [&] {
             // Section 2 is sheet row 3; 5 pixels past its top edge lands inside it.
             const int y = grid.verticalHeader()->sectionViewportPosition(2) + 5;
             QTest::mouseClick(grid.verticalHeader()->viewport(), Qt::LeftButton, {}, QPoint(5, y));
         },
         {-1, 3, -1, 3}},
        {"whole column",
         [&] {
             const int x = grid.horizontalHeader()->sectionViewportPosition(1) + 5;
             QTest::mouseClick(grid.horizontalHeader()->viewport(), Qt::LeftButton, {}, QPoint(x, 5));
         },
         {2, -1, 2, -1}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Drops the signals of the case before, so the count below belongs to this one.
        blocks.clear();
        c.select();
        ASSERT_EQ(blocks.count(), 1);
        EXPECT_EQ(blocks.first(), c.expected);
        // The grid's properties must give the same bounds as the signal.
        EXPECT_EQ((QList<QVariant>{grid.SelBlockCol(), grid.SelBlockRow(), grid.SelBlockCol2(), grid.SelBlockRow2()}),
                  c.expected);
    }
}

TEST_F(SpreadGridTest, ReadOnlyGridClicksWithoutSelecting)
{
    grid.setOperationMode(SpreadGrid::OpReadOnly);
    QSignalSpy clicks(&grid, &SpreadGrid::Click);
    QSignalSpy blocks(&grid, &SpreadGrid::BlockSelected);
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, cellCentre(3, 2));
    // Reading the first signal needs one to be there, so the test stops here without it.
    ASSERT_EQ(clicks.count(), 1);
    EXPECT_EQ(clicks.first(), (QList<QVariant>{3, 2}));
    EXPECT_TRUE(grid.selectedRanges().isEmpty());
    EXPECT_EQ(blocks.count(), 0);
}

TEST_F(SpreadGridTest, InsertRowShiftsRowsDownAndDropsTheLast)
{
    // The row inserted at 3 is empty and the old row 3 becomes row 4. The sheet keeps its 20 rows,
    // so the old row 19 ends up last and the old row 20 is lost.
    grid.setRow(3);
    grid.setAction(SpreadGrid::ActionInsertRow);
    EXPECT_EQ(grid.MaxRows(), 20);
    EXPECT_EQ(grid.GetText(1, 2), QStringLiteral("r2c1"));
    EXPECT_EQ(grid.GetText(1, 3), QString());
    EXPECT_EQ(grid.GetText(4, 4), QStringLiteral("r3c4"));
    EXPECT_EQ(grid.GetText(1, 20), QStringLiteral("r19c1"));

    // Deleting goes the other way: row 2 moves up to 1, and an empty row fills the end.
    grid.setRow(1);
    grid.setAction(SpreadGrid::ActionDeleteRow);
    EXPECT_EQ(grid.MaxRows(), 20);
    EXPECT_EQ(grid.GetText(1, 1), QStringLiteral("r2c1"));
    EXPECT_EQ(grid.GetText(1, 20), QString());
}

TEST_F(SpreadGridTest, ClearTextActsOnTheBlockAndKeepsColours)
{
    // In block mode the colour and the action apply to the whole block: rows 2 to 3, and columns 2
    // to the last, which -1 stands for.
    grid.setBlockMode(true);
    grid.setRow(2);
    grid.setRow2(3);
    grid.setCol(2);
    grid.setCol2(-1);
    grid.setBackColor(0xE2E2E2);
    grid.setAction(SpreadGrid::ActionClearText);
    // Block mode has to end before the loop, which reads one cell at a time.
    grid.setBlockMode(false);

    for (int r = 1; r <= 4; ++r) {
        for (int c = 1; c <= 4; ++c) {
            SCOPED_TRACE(QStringLiteral("cell %1,%2").arg(c).arg(r).toStdString());
            const bool inBlock = r >= 2 && r <= 3 && c >= 2;
            EXPECT_EQ(grid.GetText(c, r).isEmpty(), inBlock);
            // BackColor answers for the current cell, so row and column are set first.
            grid.setRow(r);
            grid.setCol(c);
            EXPECT_EQ(grid.BackColor(), inBlock ? 0xE2E2E2u : SpreadGrid::White);
        }
    }
    // Colours are BGR: red 0xFF stays red on screen.
    grid.setRow(1);
    grid.setCol(1);
    grid.setForeColor(0x0000FF);
    EXPECT_EQ(grid.item(0, 0)->foreground().color(), QColor(255, 0, 0));
    EXPECT_EQ(grid.ForeColor(), 0x0000FFu);
}

TEST_F(SpreadGridTest, SortsByKeyColumnsWithEmptyKeysLast)
{
    // The pairs fill the two key columns. The third column gets each row's first position, which
    // shows where the row went.
    const std::vector<std::pair<QString, QString>> rows{
        {QStringLiteral("13:30:15"), QStringLiteral("2")}, {QString(), QString()},
        {QStringLiteral(" 8:05:00"), QStringLiteral("10")}, {QStringLiteral("13:30:15"), QStringLiteral("1")},
        {QStringLiteral(" 8:05:00"), QStringLiteral("9")}};
    grid.setMaxRows(static_cast<int>(rows.size()));
    for (int r = 1; r <= grid.MaxRows(); ++r) {
        grid.SetText(1, r, rows[r - 1].first);
        grid.SetText(2, r, rows[r - 1].second);
        grid.SetText(3, r, QStringLiteral("step%1").arg(r));
    }
    grid.setRow(3);
    grid.setCol(3);
    grid.setBackColor(0xC0FFC0);   // travels with its row

    // The times come first, then the second key by its value as a number: "9" goes before "10",
    // which comparing as text would reverse. So step5 and step3 lead, step4 and step1 follow, and
    // step2, without keys, is last.
    grid.Sort({{1}, {2}});

    const QStringList expected{QStringLiteral("step5"), QStringLiteral("step3"), QStringLiteral("step4"),
                               QStringLiteral("step1"), QStringLiteral("step2")};
    for (int r = 1; r <= grid.MaxRows(); ++r)
        EXPECT_EQ(grid.GetText(3, r), expected[r - 1]) << "row " << r;
    // The coloured step3 is now in row 2, and its colour must be there with it.
    grid.setRow(2);
    EXPECT_EQ(grid.BackColor(), 0xC0FFC0u);

    // Both keys descending: of the two rows at 13:30:15 the one with "2" comes first, which is
    // step1.
    grid.Sort({{1, false}, {2, false}});
    EXPECT_EQ(grid.GetText(3, 1), QStringLiteral("step1"));
    EXPECT_EQ(grid.GetText(3, 5), QStringLiteral("step2"));   // still last: no key
}

TEST_F(SpreadGridTest, EachWheelNotchScrollsOneLine)
{
    ASSERT_GT(grid.VisibleRows(), 3);
    EXPECT_EQ(grid.TopRow(), 1);
    // Three notches from row 1 make row 4 the top.
    wheel(-3);   // towards the operator: down
    EXPECT_EQ(grid.TopRow(), 4);
    wheel(3);
    EXPECT_EQ(grid.TopRow(), 1);
    // Eight events of 30 units add up to two notches, so the top goes from 1 to 3. Scrolling a
    // line for each event would go too far.
    wheel(-2, 30);   // a fine-grained wheel scrolls once a whole notch has turned
    EXPECT_EQ(grid.TopRow(), 3);
}

TEST_F(SpreadGridTest, TopRowSkipsHiddenRowsAndVisibleRowsFollowsTheHeight)
{
    // With row 2 hidden, row 5 is only the fourth row to be seen; the top row must still be given
    // by its number in the sheet.
    grid.setRowHiddenAt(2, true);
    grid.setTopRow(5);
    EXPECT_EQ(grid.TopRow(), 5);
    grid.setVisibleRows(4);
    EXPECT_EQ(grid.VisibleRows(), 4);
    grid.setVisibleRows(6);
    EXPECT_EQ(grid.VisibleRows(), 6);
}

// A value with a pixel of room at either side draws whole in its cell, as in a wide one: not
// cut short with "…". The active cell, scrolled away, is brought back into view.
TEST_F(SpreadGridTest, ANarrowCellDrawsAValueWholeAndTheActiveCellComesIntoView)
{
    const QString value = QStringLiteral("OFF");
    grid.SetText(1, 1, value);
    grid.SetText(2, 1, value);
    // The width may be a fraction of a pixel, so it is rounded up to leave the text all its room.
    const int text = qCeil(QFontMetricsF(grid.font()).horizontalAdvance(value));
    // The header's own minimum could keep the column wider than the width this test is about.
    grid.horizontalHeader()->setMinimumSectionSize(1);
    grid.setColWidth(1, text + 3);   // the text, a pixel either side and the grid line
    grid.setColWidth(2, text + 40);
    // Qt's own call counts from 0, so this is row 6, away from the row compared.
    grid.setCurrentCell(5, 1);   // neither compared cell highlighted
    const QImage shown = grid.viewport()->grab().toImage();
    const QRect narrow = grid.visualItemRect(grid.item(0, 0));
    const QRect wide = grid.visualItemRect(grid.item(0, 1));
    // Compares the narrow cell with an equally large piece from the left of the wide one. They
    // match only if the narrow cell draws the same text at the same place.
    EXPECT_EQ(shown.copy(narrow), shown.copy(wide.x(), wide.y(), narrow.width(), narrow.height()));

    grid.setRow(20);
    grid.setCol(4);
    grid.setAction(SpreadGrid::ActionActiveCell);
    // Scrolls the active cell out of view without changing which one it is, so the next action
    // must scroll although nothing else changes.
    grid.setTopRow(1);
    grid.setAction(SpreadGrid::ActionActiveCell);   // the same cell, active already
    EXPECT_TRUE(grid.viewport()->rect().contains(grid.visualItemRect(grid.item(19, 3))));
}

// The grid always has an active cell: the first one until it is moved, never the header row,
// also once the sheet was emptied and grew again; only a sheet without rows has none.
TEST_F(SpreadGridTest, ActiveCellIsTheFirstUntilMoved)
{
    // The pairs hold the row first, while cellCentre takes the column first: a click at (3, 4)
    // gives (4, 3).
    EXPECT_EQ(std::pair(grid.ActiveRow(), grid.ActiveCol()), std::pair(1, 1));
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, cellCentre(3, 4));
    EXPECT_EQ(std::pair(grid.ActiveRow(), grid.ActiveCol()), std::pair(4, 3));
    // Emptying the sheet takes the active cell away, and 0 says so. It must not stay at the row
    // clicked before, which would be wrong once the sheet grows again.
    grid.setMaxRows(0);
    EXPECT_EQ(grid.ActiveRow(), 0);
    grid.setMaxRows(5);
    EXPECT_EQ(std::pair(grid.ActiveRow(), grid.ActiveCol()), std::pair(1, 1));
}

TEST_F(SpreadGridTest, RowSelectionListsSelectedRowsAndActiveCellLeavesThemAlone)
{
    grid.setOperationMode(SpreadGrid::OpExtendedSelect);
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, cellCentre(1, 5));
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, Qt::ControlModifier, cellCentre(2, 2));
    // Row 5 was clicked before row 2, so the list is in row order, not in the order of the clicks.
    EXPECT_EQ(grid.SelectedRows(), (QList<int>{2, 5}));
    EXPECT_EQ(grid.SelModeSelCount(), 2);

    // Making row 7 active must not select it or drop the rows that are selected.
    grid.setRow(7);
    grid.setCol(1);
    grid.setAction(SpreadGrid::ActionActiveCell);
    EXPECT_EQ(grid.ActiveRow(), 7);
    EXPECT_EQ(grid.SelectedRows(), (QList<int>{2, 5}));

    // The program can change single rows of the selection: 5 leaves, 7 joins and 2 stays.
    grid.setSelModeSelected(5, false);
    grid.setSelModeSelected(7, true);
    EXPECT_EQ(grid.SelectedRows(), (QList<int>{2, 7}));
    EXPECT_TRUE(grid.SelModeSelected(7));
}

} // namespace
