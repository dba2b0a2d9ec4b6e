// The shared rules of ruled list pages: cell placement, the page number and a paged list.
#include "core/mdlMsg.h"
#include "platform/MsgBoxCodes.h"
#include "platform/PromptSeam.h"
#include "printing/mdlRuledList.h"
#include "tests/printing/RecordingPage.h"
#include "tests/support/ProgramFolderTest.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

using RuledListTest = ProgramFolderTest;

// A holiday-like list: "No." right-aligned, a date and a name, 55 rows a page.
RuledPagedList holidays(int rows)
{
    RuledPagedList list;
    list.fontPoints = 9;
    list.columns = {{QStringLiteral("No."), gfnsNarrowSample(4), CellAlign::Right},
                    {QStringLiteral("日付"), gfnsNarrowSample(10), CellAlign::Centre},
                    {QStringLiteral("名称"), gfnsWideSample(10), CellAlign::Left}};
    list.rowsPerPage = 55;
    // The list numbers column 0 by itself, which is why the cells callback leaves that cell blank.
    // The callback counts rows from 0, so row 0 gives "d1" and "n1", and "d56" is row 55.
    list.numberColumn = 0;
    list.rowCount = rows;
    list.cells = [](int row) { return QStringList{QString(), QStringLiteral("d%1").arg(row + 1), QStringLiteral("n%1").arg(row + 1)}; };
    return list;
}

TEST_F(RuledListTest, CellTextsAreRightLeftOrCentredWithTruncatingDivision)
{
    RecordedJob recorded;
    PrintTarget &target = recorded.target;
    target.setFont(QStringLiteral("ＭＳ ゴシック"), 10);
    const RuledMetrics m = gfnRuledMetrics(target);
    EXPECT_EQ(m.rowHeight, gfniRoundEven(1.4 * target.textHeight(QStringLiteral("1"))));
    EXPECT_EQ(m.halfChar, gfniRoundEven(m.charWidth * 0.5));
    EXPECT_EQ(m.textOffset, gfniRoundEven(m.rowHeight * 0.2));

    const QString text = QStringLiteral("ab");
    const double width = target.textWidth(text);
    EXPECT_DOUBLE_EQ(gfndCellTextX(target, m, 1000, 600, CellAlign::Right, text), 1000 + 600 - m.halfChar - width);
    EXPECT_DOUBLE_EQ(gfndCellTextX(target, m, 1000, 600, CellAlign::Left, text), 1000 + m.halfChar);
    // Halving works on a whole number and drops the odd twip: a rounded slack of 401 puts the text
    // 200 twips into the cell.
    EXPECT_DOUBLE_EQ(gfndCellTextX(target, m, 1000, 600, CellAlign::Centre, text), 1000 + gfniRoundEven(600 - width) / 2);
    // A column one twip wider than its text puts the text at its left edge.
    const int snug = static_cast<int>(std::floor(width + 1.5));
    // With a width of 180.2 the column becomes 181; the slack of 0.8 rounds to 1, and 1 / 2 is 0,
    // so the text stays at x 1000.
    EXPECT_DOUBLE_EQ(gfndCellTextX(target, m, 1000, snug, CellAlign::Centre, text), 1000);
}

// The recorded job's margins are unequal (1418 twips left, 851 right), so centring between them
// would land the number about 283 twips further right than centring on the 11907 of the paper.
TEST_F(RuledListTest, PageNumberIsCentredOnThePaperNotOnTheMargins)
{
    RecordedJob recorded;
    recorded.target.setFont(QStringLiteral("ＭＳ ゴシック"), 10);
    gsbPrintPageNumber(recorded.target, 1, 2, 11907, 15000);
    const DrawnText *number = recorded.page.find(QStringLiteral("1／2"));
    ASSERT_NE(number, nullptr);
    const double width = recorded.target.textWidth(QStringLiteral("1／2"));
    EXPECT_NEAR(number->x, gfniRoundEven(11907 - width) / 2, 0.5);
    // The 15000 handed in is the lower edge of the number, so its top lies one text height above.
    EXPECT_NEAR(number->y, 15000 - recorded.target.textHeight(QStringLiteral("1／2")), 0.5);
}

TEST_F(RuledListTest, PagedListBreaksAfterItsRowsPerPageAndNumbersTheFillUpRows)
{
    // 55 and 110 rows fill their last page exactly and must not open another; 56 and 111 spill a
    // single row onto one more page.
    const struct {
        int rows, pages;
    } cases[] = {{55, 1}, {56, 2}, {110, 2}, {111, 3}};
    for (const auto &c : cases) {
        // A fresh recorder for each case, as headers, sheets and texts add up within one.
        RecordedJob recorded;
        ASSERT_TRUE(gfnfPrintRuledPages(recorded.job, holidays(c.rows)));
        EXPECT_EQ(recorded.job.giPageCount, c.pages) << c.rows;
        EXPECT_EQ(recorded.target.pagesBegun(), c.pages) << c.rows; // no blank sheet after the last
        EXPECT_EQ(recorded.headers, c.pages) << c.rows;
    }

    // With 56 rows the second page holds one real row, the 56th, followed by 54 rows that carry
    // only their number.
    RecordedJob recorded;
    ASSERT_TRUE(gfnfPrintRuledPages(recorded.job, holidays(56)));
    const QStringList second = recorded.page.textsOn(2);
    EXPECT_TRUE(second.contains(QStringLiteral("d56")));
    EXPECT_TRUE(second.contains(QStringLiteral("56")));
    EXPECT_TRUE(second.contains(QStringLiteral("110"))); // the numbered empty rows up to 110
    EXPECT_FALSE(second.contains(QStringLiteral("111")));
    EXPECT_FALSE(second.contains(QStringLiteral("d57")));
    EXPECT_TRUE(second.contains(QStringLiteral("2／2")));
    // Titles and boxes: each column's box spans the title row and 55 rows.
    const RuledMetrics m = gfnRuledMetrics(recorded.target);
    int boxes = 0;
    // 1500 is what the recorded job's header callback returns, so a box counts only if it begins
    // right where the header ends.
    for (const DrawnRect &r : recorded.page.engine.rects)
        if (r.page == 2 && qRound(r.rect.height()) == 56 * m.rowHeight && qRound(r.rect.top()) == 1500)
            ++boxes;
    EXPECT_EQ(boxes, 3);
    // Progress comes twice for each page, and the first call already knows the total of 2, so the
    // pages are counted before any is reported.
    EXPECT_EQ(recorded.progress, (std::vector<std::pair<int, int>>{{1, 2}, {1, 2}, {2, 2}, {2, 2}}));
}

TEST_F(RuledListTest, PreviewDrawsOnlyItsPageNumberedOnFromTheEarlierPages)
{
    // The previewed page 2 is drawn on the recorder's first sheet, because no page turn precedes
    // it; the texts are therefore read without naming a sheet.
    RecordedJob recorded(true, 2);
    ASSERT_TRUE(gfnfPrintRuledPages(recorded.job, holidays(60)));
    EXPECT_EQ(recorded.job.giPageCount, 2);
    EXPECT_EQ(recorded.headers, 1);
    EXPECT_EQ(recorded.target.pagesBegun(), 1);
    const QStringList texts = recorded.page.textsOn();
    // Rows 56 to 60 belong to page 2, so "d60" has to be there while "d1" belongs to the page left
    // out.
    EXPECT_TRUE(texts.contains(QStringLiteral("56")));
    EXPECT_TRUE(texts.contains(QStringLiteral("d60")));
    EXPECT_FALSE(texts.contains(QStringLiteral("d1")));
    EXPECT_TRUE(texts.contains(QStringLiteral("2／2")));
}

TEST_F(RuledListTest, EmptyListAsksFirstAndPrintsAnEmptyNumberedFrameOnYes)
{
    {
        RecordedJob recorded;
        // The answer is queued before the call because the question comes up inside it. On No the
        // call returns false with nothing drawn, not even a title.
        PromptSeam::queueAnswer(mbrNo);
        EXPECT_FALSE(gfnfPrintRuledPages(recorded.job, holidays(0)));
        EXPECT_TRUE(recorded.page.engine.texts.empty());
        EXPECT_EQ(PromptSeam::shown().back().number, 28);
    }
    RecordedJob recorded;
    PromptSeam::queueAnswer(mbrYes);
    EXPECT_TRUE(gfnfPrintRuledPages(recorded.job, holidays(0)));
    EXPECT_EQ(recorded.job.giPageCount, 1);
    const QStringList texts = recorded.page.textsOn();
    // The single page of an empty list is still numbered through to 55, the rows of a full page,
    // but no cell text is asked into it.
    EXPECT_TRUE(texts.contains(QStringLiteral("55")));
    EXPECT_TRUE(texts.contains(QStringLiteral("1／1")));
    EXPECT_FALSE(texts.contains(QStringLiteral("d1")));
}

} // namespace
