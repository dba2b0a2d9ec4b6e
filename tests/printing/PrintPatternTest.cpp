// The day-pattern name list and content pages as drawn on a page.
#include "core/ProgramState.h"
#include "platform/MsgBoxCodes.h"
#include "platform/PromptSeam.h"
#include "printing/mdlPrintPattern.h"
#include "printing/mdlRuledList.h"
#include "tests/printing/RecordingPage.h"
#include "tests/schedule/ProjectFixture.h"

#include <gtest/gtest.h>

namespace {

// Prints the day-pattern name list and the content pages onto a recording page and compares the
// drawn rows, titles and positions with what was stored. Tests put patterns, steps, BGM periods
// and intervals into `project`, set the edition or seconds switch in `gState()`, queue answers,
// and only then print, since the print functions read all of these while they run. Rows are found
// through one known text and read from left to right, so an empty cell simply leaves no entry and
// later cells move up. This constant is the full-width blank that pads one-digit hours, minutes
// and numbers.
const QString kFullBlank = QStringLiteral("　");

// The helpers write steps directly to the table and rebuild drawn rows; the patterns themselves
// come from the `addPattern` of the base fixture.
class PrintPatternTest : public ProjectFixture {
protected:
    // `joinSeq` tells apart steps that share one time: 0 for the first, 1 for a step joined to it.
    // The bound values must stay in the order of the column list.
    void addStep(int pattern, int hour, int minute, int second, int joinSeq, const QString &comment, int chime,
                 int message, int repeat, int timeStamp = 0)
    {
        project.execute(QStringLiteral("INSERT INTO tblBroadcast (fldPatternNo, fldHour, fldMinute, fldSecond, fldJoinSeq, "
                                       "fldComment, fldChime, fldMessage, fldMesRepeat, fldTimeStamp) "
                                       "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                        {pattern, hour, minute, second, joinSeq, comment, chime, message, repeat, timeStamp});
    }
    // The texts drawn on one row (same top) as the text `anchorText`, left to right.
    static QStringList rowOf(const RecordingPage &page, const QString &anchorText, int sheet = 0)
    {
        // Cells are taken from the page on which this text was found, so rows at the same height
        // on two pages do not mix.
        const DrawnText *anchor = page.find(anchorText, sheet);
        // An empty list makes the caller's comparison fail with a readable message instead of
        // reading through a null pointer.
        if (!anchor)
            return {};
        std::vector<const DrawnText *> cells;
        for (const DrawnText &t : page.engine.texts)
            if (t.page == anchor->page && qAbs(t.y - anchor->y) < 0.5)
                cells.push_back(&t);
        // Texts are recorded in drawing order, which need not be column order, so they are sorted
        // by x. The pointers stay valid because the recorded texts are not changed here.
        std::sort(cells.begin(), cells.end(), [](const DrawnText *a, const DrawnText *b) { return a->x < b->x; });
        QStringList row;
        for (const DrawnText *t : cells)
            row << t->text;
        return row;
    }
    static QString hhmm(const QString &hours, const QString &minutes)
    {
        return hours + QStringLiteral("時間 ") + minutes + QStringLiteral("分");
    }
};

TEST_F(PrintPatternTest, NameListAsksForTheEmptySecondPageAndHonoursTheAnswer)
{
    // The total is in minutes: 386 = 6 × 60 + 26, which is expected further down as 6 hours 26
    // minutes.
    addPattern(1, QStringLiteral("通常"), true, 386);
    addPattern(2, QStringLiteral("短縮"), true, 300);
    // Two edge cases: pattern 5 has a null name but a display name, and pattern 7 has a row in
    // which both are empty.
    project.execute(QStringLiteral("INSERT INTO tblDayPattern (fldPatternNo, fldPatternName, fldPatternNameQVR, fldTotalTime) "
                                   "VALUES (5, NULL, 'ﾃｽﾄ', 0), (7, '', '', 0)"));
    {
        RecordedJob recorded;
        PromptSeam::queueAnswer(mbrNo);
        // No still returns true here: it drops the empty second page, and the first is printed and
        // numbered as the only one.
        ASSERT_TRUE(fnfPrintPatternList(recorded.job, project));
        EXPECT_EQ(PromptSeam::shown().back().number, 34);
        EXPECT_EQ(recorded.job.giPageCount, 1);
        EXPECT_EQ(recorded.headers, 1);
        EXPECT_TRUE(recorded.page.find(QStringLiteral("1／1")));
        EXPECT_FALSE(recorded.page.find(QStringLiteral("50")));
    }
    RecordedJob recorded;
    PromptSeam::queueAnswer(mbrYes);
    ASSERT_TRUE(fnfPrintPatternList(recorded.job, project));
    EXPECT_EQ(recorded.target.pagesBegun(), 2);
    const QStringList second = recorded.page.textsOn(2);
    EXPECT_TRUE(recorded.page.find(QStringLiteral("1／2"), 1));
    EXPECT_TRUE(second.contains(QStringLiteral("2／2")));
    EXPECT_TRUE(second.contains(QStringLiteral("50")));
    EXPECT_TRUE(second.contains(QStringLiteral("99")));
    EXPECT_FALSE(second.contains(QStringLiteral("49")));
    // A zero total is printed in full, with both digits padded, and not left blank.
    const QString zero = hhmm(kFullBlank + QStringLiteral("０"), kFullBlank + QStringLiteral("０"));
    // Pattern 99 has no row, so the list shows its number and the zero total, with no entry for
    // the two name columns.
    EXPECT_EQ(rowOf(recorded.page, QStringLiteral("99"), 2), (QStringList{QStringLiteral("99"), zero}));

    // OFF has no number of its own and stands first, ahead of pattern 1, as the height check below
    // confirms.
    EXPECT_EQ(rowOf(recorded.page, QStringLiteral("OFF"), 1), (QStringList{QStringLiteral("OFF"), zero}));
    EXPECT_EQ(rowOf(recorded.page, QStringLiteral("通常"), 1),
              (QStringList{QStringLiteral("1"), QStringLiteral("通常"), QStringLiteral("P1"),
                           hhmm(kFullBlank + QStringLiteral("６"), QStringLiteral("２６"))}));
    // Registered by its unit display name alone; a row with nothing at all is not.
    EXPECT_EQ(rowOf(recorded.page, QStringLiteral("ﾃｽﾄ"), 1), (QStringList{QStringLiteral("5"), QStringLiteral("ﾃｽﾄ"), zero}));
    // An empty row reads just like a missing one: number and zero total.
    EXPECT_EQ(rowOf(recorded.page, QStringLiteral("7"), 1), (QStringList{QStringLiteral("7"), zero}));
    EXPECT_TRUE(recorded.page.find(QStringLiteral("総稼動時間")));

    // Geometry: the number centred in its column, the total ending half a character inside the table.
    recorded.target.setFont(QStringLiteral("ＭＳ ゴシック"), 10);
    const RuledMetrics m = gfnRuledMetrics(recorded.target);
    // The four samples must match the columns of the printed list. Each width is rounded before it
    // is added, in the same way as the list's own columns.
    const int numberWidth = gfniRoundEven(recorded.target.textWidth(gfnsNarrowSample(6)));
    const int tableWidth = numberWidth + gfniRoundEven(recorded.target.textWidth(gfnsWideSample(15))) +
                           gfniRoundEven(recorded.target.textWidth(gfnsNarrowSample(19))) +
                           gfniRoundEven(recorded.target.textWidth(gfnsWideSample(8)));
    const DrawnText *off = recorded.page.find(QStringLiteral("OFF"));
    // The rounded difference is halved as an integer, so an odd remainder loses its half: 101 left
    // over gives 50.
    EXPECT_NEAR(off->x, 1418 + gfniRoundEven(numberWidth - recorded.target.textWidth(QStringLiteral("OFF"))) / 2, 0.5);
    EXPECT_NEAR(off->y, 1500 + m.rowHeight + m.textOffset, 0.5);
    const DrawnText *total = recorded.page.find(hhmm(kFullBlank + QStringLiteral("６"), QStringLiteral("２６")));
    // The text is right-aligned, so its end is checked and not its start.
    EXPECT_NEAR(total->x + recorded.target.textWidth(total->text), 1418 + tableWidth - m.halfChar, 0.5);
    int columnBoxes = 0;
    // 51 rows are the title, OFF and patterns 1 to 49. Page 1 is tested explicitly because the
    // second page has boxes of its own.
    for (const DrawnRect &r : recorded.page.engine.rects)
        columnBoxes += r.page == 1 && qRound(r.rect.height()) == 51 * m.rowHeight;
    EXPECT_EQ(columnBoxes, 4);
}

TEST_F(PrintPatternTest, NameListWithNothingRegisteredAsksOnlyWhetherToPrint)
{
    {
        RecordedJob recorded;
        PromptSeam::queueAnswer(mbrNo);
        // Declining this question cancels the whole job, unlike declining the one about the second
        // page.
        EXPECT_FALSE(fnfPrintPatternList(recorded.job, project));
        EXPECT_TRUE(recorded.page.engine.texts.empty());
        EXPECT_EQ(PromptSeam::shown().back().number, 28);
    }
    // Switched only after the first block, so the declined run uses the normal edition. In school
    // mode the total column has a different title, checked at the end.
    gState().gfSchoolMode = true;
    RecordedJob recorded;
    // One answer is enough: with nothing registered, Yes covers both pages.
    PromptSeam::queueAnswer(mbrYes);
    ASSERT_TRUE(fnfPrintPatternList(recorded.job, project));
    EXPECT_EQ(PromptSeam::shown().back().number, 28); // no question about the second page
    EXPECT_EQ(recorded.target.pagesBegun(), 2);
    EXPECT_TRUE(recorded.page.find(QStringLiteral("2／2"), 2));
    EXPECT_TRUE(recorded.page.find(QStringLiteral("総授業時間")));
}

TEST_F(PrintPatternTest, NameListPreviewOfPageTwoNeitherAsksNorDrawsPageOne)
{
    addPattern(3, QStringLiteral("通常"), true, 10);
    // Page 2 is empty here, which would raise the question in a real print run; asking for a
    // preview of that page already settles it.
    RecordedJob recorded(true, 2);
    ASSERT_TRUE(fnfPrintPatternList(recorded.job, project));
    EXPECT_TRUE(PromptSeam::shown().empty());
    EXPECT_EQ(recorded.headers, 1);
    EXPECT_TRUE(recorded.page.find(QStringLiteral("2／2")));
    EXPECT_FALSE(recorded.page.find(QStringLiteral("通常")));
}

TEST_F(PrintPatternTest, SelectedNumbersAreCleanedSortedAndUnique)
{
    // Each pair is typed text and cleaned list. Empty parts and repeats go, and sorting is by
    // value, so 4 comes before 12. Halves round to the even number, 2.5 to 2 and 3.5 to 4. A part
    // is read up to where it stops being a number: 7a gives 7 and 1.2.3 gives 1. Full-width digits
    // count, and text without a usable number gives 0.
    const struct {
        const char *typed;
        const char *numbers;
    } cases[] = {
        {" 5,3,3,,7 ", "3,5,7"}, {"0,100", "0"}, {"", "0"},      {"   ", "0"},
        {"99,1", "1,99"},        {"2.5,3.5", "2,4"}, {"0.4,x,7a", "7"}, {"１２,4", "4,12"}, {"1.2.3,5.", "1,5"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(fnsSelectedPatternNumbers(QString::fromUtf8(c.typed)), QString::fromUtf8(c.numbers)) << c.typed;
}

TEST_F(PrintPatternTest, ContentPagesOfChosenPatternsPrintInOrderWithPageNumbers)
{
    // Four patterns with content and one, number 4, without; the numbers have gaps, so a page
    // number cannot be mistaken for a pattern number.
    for (int n : {3, 5, 7, 9})
        addPattern(n, QStringLiteral("名%1").arg(n), true);
    addPattern(4, QStringLiteral("空"), false);
    // Joins the sheet number and the pattern name, so 2名5 means pattern 5 on the second sheet. The
    // number and name fields form one drawn text, which is why it is searched with `contains` and
    // cut after the label.
    const auto titles = [](const RecordedJob &recorded) {
        QStringList names;
        for (const DrawnText &t : recorded.page.engine.texts)
            if (t.text.contains(QStringLiteral("パターン名：")))
                names << QString::number(t.page) + t.text.section(QStringLiteral("パターン名："), 1);
        return names;
    };
    {
        RecordedJob recorded;
        // The typed text becomes 3,4,5,7; pattern 4 has no content and gets no page, which leaves
        // three.
        ASSERT_TRUE(fnfPrintSelectedPatternPages(recorded.job, project, fnsSelectedPatternNumbers(QStringLiteral(" 7,5,4,3,3 "))));
        EXPECT_EQ(titles(recorded), (QStringList{QStringLiteral("1名3"), QStringLiteral("2名5"), QStringLiteral("3名7")}));
        for (int page = 1; page <= 3; ++page)
            EXPECT_TRUE(recorded.page.find(QStringLiteral("%1／3").arg(page), page)) << page;
        EXPECT_EQ(recorded.headers, 3);
        // The counter moves on after each page, so after three pages it stands one past the last.
        EXPECT_EQ(recorded.job.giPageNo, 4);
    }
    {
        RecordedJob recorded;
        ASSERT_TRUE(fnfPrintAllPatternPages(recorded.job, project));
        EXPECT_EQ(recorded.job.giPageCount, 4);
        EXPECT_EQ(titles(recorded).last(), QStringLiteral("4名9"));
    }
    {
        // The preview draws one sheet, so the title is recorded on sheet 1 while the printed page
        // number still reads 2 of 4.
        RecordedJob recorded(true, 2);
        ASSERT_TRUE(fnfPrintAllPatternPages(recorded.job, project));
        EXPECT_EQ(titles(recorded), QStringList{QStringLiteral("1名5")});
        EXPECT_TRUE(recorded.page.find(QStringLiteral("2／4")));
    }
    // The first two clean up to 0, which is no printable pattern, and 4 is a pattern without
    // content. Each ends with a notice and returns false, with nothing drawn.
    for (const char *typed : {"0,100", "", "4"}) {
        RecordedJob recorded;
        PromptSeam::queueAnswer(mbrOk);
        EXPECT_FALSE(fnfPrintSelectedPatternPages(recorded.job, project, fnsSelectedPatternNumbers(QString::fromUtf8(typed))));
        EXPECT_EQ(PromptSeam::shown().back().number, 29) << typed;
        EXPECT_TRUE(recorded.page.engine.texts.empty());
    }
}

TEST_F(PrintPatternTest, ContentPageShowsStepsInTwoTablesAndTheBgmAndIntervalSections)
{
    // Must be set before printing: it makes the step times show seconds, while the BGM times below
    // stay without them.
    gState().gfUseSecond = true;
    addPattern(5, QStringLiteral("通常日"), true);
    // The first four steps each cover one case: a plain step, a step joined to the same time, a
    // time signal, and the external chime 31 with a message.
    addStep(5, 8, 30, 15, 0, QStringLiteral("朝の会"), 3, 7, 2);
    addStep(5, 8, 30, 15, 1, QStringLiteral("続き"), 0, 0, 4);
    addStep(5, 9, 0, 0, 0, QStringLiteral("時報"), 5, 0, 1, 1);
    addStep(5, 9, 5, 0, 0, QStringLiteral("外部"), 31, 12, 3);
    // Adds steps 5 to 45 at 10:04 to 10:44. The name is the step number, i + 1, so S40 is the step
    // at 10:39.
    for (int i = 4; i < 45; ++i)
        addStep(5, 10 + i / 60, i % 60, 0, 0, QStringLiteral("S%1").arg(i + 1), 1, 0, 1);
    // The noon period is inserted before the morning one, so the order on the page can only come
    // from the times.
    project.execute(QStringLiteral("INSERT INTO tblBgm (fldPatternNo, fldStartHour, fldStartMinute, fldStartSecond, fldEndHour, "
                                   "fldEndMinute, fldComment, fldMessage) VALUES (5, 12, 0, 30, 13, 0, '昼', 0), "
                                   "(5, 7, 0, 0, 7, 30, '朝', 9)"));
    RecordedJob recorded;
    recorded.turnLandscape(); // as the dialog prints it
    ASSERT_TRUE(fnfPrintOnePatternPage(recorded.job, project, 5));
    EXPECT_TRUE(PromptSeam::shown().empty());
    EXPECT_EQ(recorded.headers, 1);
    EXPECT_EQ(recorded.target.pagesBegun(), 1);
    EXPECT_TRUE(recorded.page.find(QStringLiteral("1／1")));
    // The number field's trailing blank runs up to where the name field begins, so the two read
    // as one text, half a character after two characters of indent.
    const DrawnText *title = recorded.page.find(QStringLiteral("日課パターン番号：") + kFullBlank + QStringLiteral("５") + kFullBlank +
                                                QStringLiteral("パターン名：通常日"));
    // Stops the test here if the title is absent, because the next check reads through this
    // pointer.
    ASSERT_NE(title, nullptr);
    // The title is set in 10 point and the tables in 9, so the font is set again before each group
    // of measurements.
    recorded.target.setFont(QStringLiteral("ＭＳ ゴシック"), 10);
    const int c10 = gfniRoundEven(recorded.target.textWidth(QStringLiteral("1")));
    EXPECT_NEAR(title->x, 1418 + 2 * c10 + gfniRoundEven(0.5 * c10), 0.5);
    EXPECT_TRUE(recorded.page.find(QStringLiteral("装置表示：P5")));

    // Both tables share row heights, so the row also holds the cells of step 40. `mid` keeps the
    // six cells of the left-hand table.
    EXPECT_EQ(rowOf(recorded.page, QStringLiteral("朝の会")).mid(0, 6),
              (QStringList{QStringLiteral("1"), QStringLiteral(" 8:30:15"), QStringLiteral("朝の会"), QStringLiteral(" 3"),
                           QStringLiteral(" 7"), QStringLiteral("2")}));
    // A joined step keeps its own number but shows an arrow in place of the time.
    EXPECT_EQ(rowOf(recorded.page, QStringLiteral("続き")).mid(0, 3),
              (QStringList{QStringLiteral("2"), QStringLiteral("↓　"), QStringLiteral("続き")}));
    // The fourth cell is the chime column, where a time signal shows its word and not chime number
    // 5. The third cell holds the same text as the step's comment.
    EXPECT_EQ(rowOf(recorded.page, QStringLiteral("時報")).mid(3, 1), QStringList{QStringLiteral("時報")});
    // Message 0 leaves the message and repeat cells empty, so the fifth text already belongs to
    // the right-hand table: row 5 there is step 40 + 4 = 44.
    EXPECT_EQ(rowOf(recorded.page, QStringLiteral("S5")).mid(0, 5),
              (QStringList{QStringLiteral("5"), QStringLiteral("10:04:00"), QStringLiteral("S5"), QStringLiteral(" 1"),
                           QStringLiteral("44")}));
    // Step 40 opens the right-hand table, on the row of step 1; steps 46-64 carry their numbers only.
    EXPECT_EQ(rowOf(recorded.page, QStringLiteral("S40")).mid(6, 3),
              (QStringList{QStringLiteral("40"), QStringLiteral("10:39:00"), QStringLiteral("S40")}));
    EXPECT_TRUE(rowOf(recorded.page, QStringLiteral("S45")).contains(QStringLiteral("45")));
    // Row 46 lies beside step 7, as 46 − 39 = 7. Step 7 has no message and fills four cells, and
    // what follows is the bare number 46.
    EXPECT_EQ(rowOf(recorded.page, QStringLiteral("46")).mid(4), QStringList{QStringLiteral("46")});
    EXPECT_TRUE(recorded.page.find(QStringLiteral("64")));
    EXPECT_FALSE(recorded.page.find(QStringLiteral("65")));
    // The comment and the chime both read 外部: the first is the stored text, the second stands for
    // chime 31.
    EXPECT_EQ(rowOf(recorded.page, QStringLiteral("外部")).mid(2, 3),
              (QStringList{QStringLiteral("外部"), QStringLiteral("外部"), QStringLiteral("12")}));

    // BGM in time order without seconds; a period without message plays the external input.
    EXPECT_EQ(rowOf(recorded.page, QStringLiteral("朝")),
              (QStringList{QStringLiteral("1"), QStringLiteral(" 7:00"), QStringLiteral(" 7:30"), QStringLiteral("朝"),
                           QStringLiteral(" 9")}));
    EXPECT_EQ(rowOf(recorded.page, QStringLiteral("昼")).last(), QStringLiteral("外部"));
    EXPECT_TRUE(recorded.page.find(QStringLiteral("ＢＧＭ")));
    EXPECT_TRUE(recorded.page.find(QStringLiteral("間隔放送")));
    EXPECT_TRUE(recorded.page.find(QStringLiteral("放送６")));

    // Geometry: block 1 begins one block width (six columns and eight characters) to the right.
    recorded.target.setFont(QStringLiteral("ＭＳ ゴシック"), 9);
    const int c9 = gfniRoundEven(recorded.target.textWidth(QStringLiteral("1")));
    // Adds up rounded widths one by one, as the columns are laid out; one missing sample would
    // shift the expected distance by a whole column.
    int block = 8 * c9;
    for (const QString &sample : {gfnsNarrowSample(4), gfnsNarrowSample(9), gfnsWideSample(15), gfnsNarrowSample(9),
                                  gfnsNarrowSample(9), gfnsNarrowSample(9)})
        block += gfniRoundEven(recorded.target.textWidth(sample));
    const DrawnText *s40 = recorded.page.find(QStringLiteral("S40"));
    const DrawnText *s1 = recorded.page.find(QStringLiteral("朝の会"));
    // Taking the difference of two texts in the same column cancels the margin and the indent, so
    // only the block width is left.
    EXPECT_NEAR(s40->x - s1->x, block, 0.5);
    EXPECT_NEAR(s40->y, s1->y, 0.5);
}

TEST_F(PrintPatternTest, ContentPageOfAnEmptyPatternNumbersEveryRow)
{
    // Pattern 8 gets an interval but no pattern row. The minutes and the second broadcast are left
    // out on purpose, to see how unset fields print.
    project.execute(QStringLiteral("INSERT INTO tblInterval (fldPatternNo, fldStartHour, fldEndHour, fldInterval, fldBroadcast1, "
                                   "fldBroadcast3) VALUES (8, 9, 10, 5, 4, 31)"));
    addPattern(6, QStringLiteral("空"), true);
    {
        RecordedJob recorded;
        ASSERT_TRUE(fnfPrintOnePatternPage(recorded.job, project, 6));
        const QStringList texts = recorded.page.textsOn();
        // These are the first and last row numbers of the left-hand and right-hand step tables.
        for (int n : {1, 39, 40, 64})
            EXPECT_TRUE(texts.contains(QString::number(n))) << n;
        // Counting equal texts gives the table lengths: 6 is missing from the interval table and 7
        // from the BGM table, which therefore has six rows. The pattern number in the title is
        // full-width and part of a longer text, so it does not count.
        EXPECT_EQ(texts.count(QStringLiteral("1")), 3); // step, BGM and interval tables
        EXPECT_EQ(texts.count(QStringLiteral("6")), 2); // step and BGM tables
        EXPECT_EQ(texts.count(QStringLiteral("7")), 1);  // step table only
    }
    // A pattern number without a row asks first; printed anyway, the interval row shows.
    {
        RecordedJob recorded;
        PromptSeam::queueAnswer(mbrNo);
        EXPECT_FALSE(fnfPrintOnePatternPage(recorded.job, project, 8));
        EXPECT_EQ(PromptSeam::shown().back().number, 28);
        EXPECT_TRUE(recorded.page.engine.texts.empty());
    }
    RecordedJob recorded;
    PromptSeam::queueAnswer(mbrYes);
    ASSERT_TRUE(fnfPrintOnePatternPage(recorded.job, project, 8));
    // Without a pattern row the name is empty, and the title ends right after its label.
    EXPECT_TRUE(recorded.page.find(QStringLiteral("日課パターン番号：") + kFullBlank + QStringLiteral("８") + kFullBlank +
                                   QStringLiteral("パターン名：")));
    // Unset minutes print as 00. The empty second broadcast leaves no text, so 4 and 31 come next
    // to each other; 31 stays a number here, unlike in the step table.
    EXPECT_EQ(rowOf(recorded.page, QStringLiteral(" 9:00")),
              (QStringList{QStringLiteral("1"), QStringLiteral(" 9:00"), QStringLiteral("10:00"),
                           kFullBlank + QStringLiteral("５分"), QStringLiteral("4"), QStringLiteral("31")}));
}

TEST_F(PrintPatternTest, SchoolEditionContentPageEndsAfterTheStepTables)
{
    // School mode leaves out the BGM and interval sections, while the step tables still run to row
    // 64.
    gState().gfSchoolMode = true;
    addPattern(2, QStringLiteral("授業"), false);
    RecordedJob recorded;
    PromptSeam::queueAnswer(mbrYes);
    ASSERT_TRUE(fnfPrintOnePatternPage(recorded.job, project, 2));
    EXPECT_EQ(PromptSeam::shown().back().number, 28); // a pattern without content asks too
    EXPECT_TRUE(recorded.page.find(QStringLiteral("日課パターン番号：") + kFullBlank + QStringLiteral("２") + kFullBlank +
                                   QStringLiteral("パターン名：授業")));
    EXPECT_TRUE(recorded.page.find(QStringLiteral("定時放送")));
    EXPECT_TRUE(recorded.page.find(QStringLiteral("64")));
    EXPECT_FALSE(recorded.page.find(QStringLiteral("ＢＧＭ")));
    EXPECT_FALSE(recorded.page.find(QStringLiteral("間隔放送")));
}

} // namespace
