// The chime and message lists as drawn on a page.
#include "platform/MsgBoxCodes.h"
#include "platform/PromptSeam.h"
#include "printing/mdlPrintList.h"
#include "printing/mdlRuledList.h"
#include "tests/printing/RecordingPage.h"
#include "tests/schedule/ProjectFixture.h"

#include <gtest/gtest.h>

namespace {

// Prints the chime and message lists onto a recording page, then reads back the drawn texts,
// rectangles and page numbers. The fixture fills the project's tables with blank rows, the helpers
// put names and labels into them, and each test hands the project and a fresh `RecordedJob` to a
// print function. An answer to a question must be queued before the print call, because the
// question comes up during it. Positions are worked out again from the font metrics of the same
// target that was printed on.
class PrintListTest : public ProjectFixture {
protected:
    // The base `SetUp` has to come first because the inserts below need its `project`. Blank names
    // make the tables count as having nothing registered until a test adds something.
    void SetUp() override
    {
        ProjectFixture::SetUp();
        for (int ch = 0; ch <= 31; ++ch)
            project.execute(QStringLiteral("INSERT INTO tblChime (fldCh, fldRepeat, fldComment, fldCommentQVR) VALUES (?, 1, '', '')"), {ch});
        project.execute(QStringLiteral("INSERT INTO tblMessage (fldCh, fldComment, fldCommentQVR) VALUES (0, '', '')"));
    }
    // This only updates, so it relies on the row made in `SetUp`. For a channel outside 0 to 31,
    // or one whose row was deleted, it would change nothing and report nothing.
    void setChime(int ch, int repeat, const QString &name, const QString &label)
    {
        project.execute(QStringLiteral("UPDATE tblChime SET fldRepeat = ?, fldComment = ?, fldCommentQVR = ? WHERE fldCh = ?"),
                        {repeat, name, label, ch});
    }
    // This inserts, unlike `setChime`, since `SetUp` makes a message row for channel 0 alone.
    void addMessage(int ch, const QString &name, const QString &label)
    {
        project.execute(QStringLiteral("INSERT INTO tblMessage (fldCh, fldComment, fldCommentQVR) VALUES (?, ?, ?)"), {ch, name, label});
    }
};

TEST_F(PrintListTest, ChimeListPrintsEveryChannelWithTheExternalChimeUnnumbered)
{
    setChime(1, 2, QStringLiteral("予鈴"), QStringLiteral("ﾖﾚｲ"));
    setChime(31, 1, QStringLiteral("外部チャイム"), QStringLiteral("ｶﾞｲﾌﾞ"));
    // Leaves a gap in the table, to show that the list runs over channel numbers and not over the
    // rows it finds.
    project.execute(QStringLiteral("DELETE FROM tblChime WHERE fldCh = 7"));
    RecordedJob recorded;
    // A leftover page number from an earlier job; printing has to start again at 1, as checked
    // below.
    recorded.job.giPageNo = 3;
    ASSERT_TRUE(fnfPrintChimeList(recorded.job, project));

    EXPECT_EQ(recorded.job.giPageCount, 1);
    EXPECT_EQ(recorded.job.giPageNo, 1);
    EXPECT_EQ(recorded.headers, 1);
    EXPECT_EQ(recorded.page.rowOf(QStringLiteral("予鈴")),
              (QStringList{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("予鈴"), QStringLiteral("ﾖﾚｲ")}));
    // Channel 31 is the external chime: two cells instead of four, with neither number nor repeat
    // count.
    EXPECT_EQ(recorded.page.rowOf(QStringLiteral("外部チャイム")), (QStringList{QStringLiteral("外部チャイム"), QStringLiteral("ｶﾞｲﾌﾞ")}));
    EXPECT_EQ(recorded.page.rowOf(QStringLiteral("7")).size(), 2);   // a channel without row: number and repeat 1
    EXPECT_TRUE(recorded.page.find(QStringLiteral("30")));
    EXPECT_TRUE(recorded.page.find(QStringLiteral("1／1")));
    for (const char *title : {"ch", "送出回数", "チャイム名", "装置表示"})
        EXPECT_TRUE(recorded.page.find(QString::fromUtf8(title))) << title;

    // Geometry: rows one row height apart from the header's y, the first column at the margin,
    // the channel number right-aligned in it, the name left-aligned half a character in.
    recorded.target.setFont(QStringLiteral("ＭＳ ゴシック"), 10);
    // Metrics and text widths depend on the font currently set, so `setFont` must come before this
    // and before every `textWidth` below.
    const RuledMetrics m = gfnRuledMetrics(recorded.target);
    const DrawnText *name = recorded.page.find(QStringLiteral("予鈴"));
    // 1500 is the top of the title row. Channel 1 is the first row under it, hence exactly one row
    // height.
    EXPECT_NEAR(name->y, 1500 + m.rowHeight + m.textOffset, 0.5);
    const int chWidth = gfniRoundEven(recorded.target.textWidth(gfnsNarrowSample(3)));
    const int repeatWidth = gfniRoundEven(recorded.target.textWidth(gfnsWideSample(4)));
    // 1418 is the left margin; the name column starts after the number and repeat columns. Each
    // width is rounded on its own before adding, as one rounded sum could differ by a unit.
    EXPECT_NEAR(name->x, 1418 + chWidth + repeatWidth + m.halfChar, 0.5);
    const DrawnText *ten = recorded.page.find(QStringLiteral("10"));
    // Right-aligned: the column's right edge, less half a character, less the width of the text
    // itself.
    EXPECT_NEAR(ten->x, 1418 + chWidth - m.halfChar - recorded.target.textWidth(QStringLiteral("10")), 0.5);
    int columnBoxes = 0;
    // The comparison adds 1 or 0. A column box spans 32 rows, the title row and channels 1 to 31,
    // and there is one box for each of the four columns.
    for (const DrawnRect &r : recorded.page.engine.rects)
        columnBoxes += qRound(r.rect.height()) == 32 * m.rowHeight;
    EXPECT_EQ(columnBoxes, 4);
}

TEST_F(PrintListTest, ChimeListWithNothingRegisteredAsksAndHonoursTheAnswer)
{
    {
        RecordedJob recorded;
        // The extra scope gives the declined and the accepted run a recorder each, so texts of one
        // cannot satisfy checks of the other.
        PromptSeam::queueAnswer(mbrNo);
        EXPECT_FALSE(fnfPrintChimeList(recorded.job, project));
        EXPECT_TRUE(recorded.page.engine.texts.empty());
        EXPECT_EQ(PromptSeam::shown().back().number, 28);
    }
    RecordedJob recorded;
    PromptSeam::queueAnswer(mbrYes);
    EXPECT_TRUE(fnfPrintChimeList(recorded.job, project));
    // After Yes the blank list is still drawn in full, down to the last numbered channel.
    EXPECT_TRUE(recorded.page.find(QStringLiteral("30")));
    EXPECT_TRUE(recorded.page.find(QStringLiteral("1／1")));
}

TEST_F(PrintListTest, MessageListPrintsTwoPagesOfEveryChannel)
{
    // Channels 1 and 50 fall on different pages, and channel 2 stays without a row so that a bare
    // number can be checked.
    addMessage(1, QStringLiteral("朝の会"), QStringLiteral("ｱｻﾉｶｲ"));
    addMessage(3, QStringLiteral("下校"), QStringLiteral("ｹﾞｺｳ"));
    addMessage(50, QStringLiteral("清掃"), QStringLiteral("ｾｲｿｳ"));
    RecordedJob recorded;
    ASSERT_TRUE(fnfPrintMessageList(recorded.job, project));

    EXPECT_EQ(recorded.job.giPageCount, 2);
    EXPECT_EQ(recorded.target.pagesBegun(), 2);
    const QStringList first = recorded.page.textsOn(1);
    const QStringList second = recorded.page.textsOn(2);
    EXPECT_TRUE(first.contains(QStringLiteral("49")));
    EXPECT_FALSE(first.contains(QStringLiteral("50")));
    EXPECT_TRUE(first.contains(QStringLiteral("1／2")));
    EXPECT_TRUE(second.contains(QStringLiteral("50")));
    EXPECT_TRUE(second.contains(QStringLiteral("99")));
    EXPECT_TRUE(second.contains(QStringLiteral("2／2")));
    EXPECT_EQ(recorded.page.rowOf(QStringLiteral("朝の会"), 1),
              (QStringList{QStringLiteral("1"), QStringLiteral("朝の会"), QStringLiteral("ｱｻﾉｶｲ")}));
    EXPECT_EQ(recorded.page.rowOf(QStringLiteral("清掃"), 2).front(), QStringLiteral("50"));
    EXPECT_EQ(recorded.page.rowOf(QStringLiteral("2"), 1), QStringList{QStringLiteral("2")});

    recorded.target.setFont(QStringLiteral("ＭＳ ゴシック"), 10);
    const int rowHeight = gfnRuledMetrics(recorded.target).rowHeight;
    std::map<int, int> boxesByPage;
    // Page 1 has a title row and channels 1 to 49, so 50 rows; page 2 has a title row and 50 to
    // 99, so 51. Comparing whole maps also fails if a box of that height turns up on a further
    // page.
    for (const DrawnRect &r : recorded.page.engine.rects)
        if (qRound(r.rect.height()) == (r.page == 1 ? 50 : 51) * rowHeight)
            ++boxesByPage[r.page];
    EXPECT_EQ(boxesByPage, (std::map<int, int>{{1, 3}, {2, 3}}));
}

TEST_F(PrintListTest, MessageListPreviewDrawsOnlyTheRequestedPage)
{
    addMessage(2, QStringLiteral("朝の会"), QString());
    // A preview of page 2. The message sits on channel 2, so its name would show up if page 1 were
    // drawn as well.
    RecordedJob recorded(true, 2);
    ASSERT_TRUE(fnfPrintMessageList(recorded.job, project));
    EXPECT_EQ(recorded.headers, 1);
    const QStringList texts = recorded.page.textsOn();
    EXPECT_FALSE(texts.contains(QStringLiteral("朝の会")));
    EXPECT_TRUE(texts.contains(QStringLiteral("50")));
    // The total still counts both pages although one is drawn.
    EXPECT_TRUE(texts.contains(QStringLiteral("2／2")));
    EXPECT_FALSE(texts.contains(QStringLiteral("49")));
}

TEST_F(PrintListTest, MessageListWithNoMessageAsksAndPrintsNothingOnNo)
{
    RecordedJob recorded;
    // The blank channel 0 row from `SetUp` does not count as a message, so the question still
    // comes up.
    PromptSeam::queueAnswer(mbrNo);
    EXPECT_FALSE(fnfPrintMessageList(recorded.job, project));
    EXPECT_TRUE(recorded.page.engine.texts.empty());
    EXPECT_EQ(PromptSeam::shown().back().number, 28);
}

} // namespace
