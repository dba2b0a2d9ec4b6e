/*
 * Exercises the usage scans, the pattern, chime and message grid fillers, the pattern totals and
 * the year/month clamp against a project database that each test fills with its own rows. The scan
 * tests call a scan with an output array, then compare the array with the expected use and with
 * the usage table the scan writes back. The grid tests fill a SpreadGrid from the same project and
 * read back texts, colours and hidden columns. Edition and debug mode are read from the global
 * program state, so a test sets them before the call that depends on them.
 */
#include "core/ProgramState.h"
#include "core/QvrError.h"
#include "platform/SpreadGrid.h"
#include "platform/SystemBeep.h"
#include "schedule/mdlUsage.h"
#include "tests/schedule/ProjectFixture.h"

#include <gtest/gtest.h>

namespace {

// Takes row before column, the reverse of GetText and SetText, so cellColour(grid, 4, 1) looks at
// the cell whose text is GetText(1, 4). It moves the grid's current cell as a side effect.
std::uint32_t cellColour(SpreadGrid &grid, int row, int col)
{
    // BackColor answers for the current selection, so block mode goes off first to make row and
    // column address a single cell.
    grid.setBlockMode(false);
    grid.setRow(row);
    grid.setCol(col);
    return grid.BackColor();
}

class UsageTest : public ProjectFixture {};

// Every place a calendar can name a pattern counts, but only the base rows of the edition at
// hand: the school edition's weekly rows carry a month, the general edition's rows month 0.
TEST_F(UsageTest, PatternUsageComesFromEveryCalendarOfTheEdition)
{
    // Week number and weekday are fixed because the month alone decides which edition a base row
    // belongs to.
    const auto base = [&](int month, int pattern) {
        project.execute(QStringLiteral("INSERT INTO tblBase (fldMonth, fldWeekNo, fldWeek, fldPattern) "
                                       "VALUES (?, 1, 2, ?)"),
                        {month, pattern});
    };
    base(0, 5);    // general edition
    base(4, 6);    // school, April
    base(20, 7);   // school, Saturdays
    // The two 255 fields lie outside the pattern numbers 0 to 99 and must add no pattern; 11 is
    // the one number this row contributes.
    project.execute(QStringLiteral("INSERT INTO tblSyukujitu (fldMonth, fldDay, fldSyukujitu, fldMonday, fldSunday) "
                                   "VALUES (13, 36, 255, 255, 11)"));   // in-between rule, Sunday field only
    project.execute(QStringLiteral("INSERT INTO tblHoliday (fldMonth, fldDay, fldPattern) VALUES (8, 15, 12)"));
    project.execute(QStringLiteral("INSERT INTO tblYear (fldYear, fldMonth, fldDay, fldPattern) VALUES (2031, 3, 3, 13)"));
    // A project that lost a usage row gets it back rather than failing.
    project.execute(QStringLiteral("DELETE FROM tblUsePattern WHERE fldPattern = 13"));

    struct Case {
        bool school;
        std::vector<int> used;
    };
    // Both passes run on the same rows without a reset, so the school pass must also take back
    // what the general pass stored: pattern 5 returns to 0 while 6 and 7 become 1.
    for (const Case &c : {Case{false, {5, 11, 12, 13}}, Case{true, {6, 7, 11, 12, 13}}}) {
        SCOPED_TRACE(c.school ? "school" : "general");
        gState().gfSchoolMode = c.school;
        PatternUse used{};
        // Starting from all true catches a scan that sets flags for used patterns but leaves the
        // others as the caller passed them in.
        used.fill(true);
        gsbGetUsePattern(project, used);
        for (int p = 0; p <= 99; ++p) {
            const bool expected = std::find(c.used.begin(), c.used.end(), p) != c.used.end();
            EXPECT_EQ(used[p], expected) << "pattern " << p;
            // Pattern 0 is checked in the array but not in the table, whose 99 rows stand for
            // patterns 1 to 99.
            if (p > 0) {
                EXPECT_EQ(storedUse(QStringLiteral("tblUsePattern"), QStringLiteral("fldPattern"), p), expected ? 1 : 0)
                    << "pattern " << p;
            }
        }
    }
    // The deleted row 13 must come back once. A count of 100 would mean the second pass inserted
    // it again.
    EXPECT_EQ(project.scalar(QStringLiteral("SELECT COUNT(*) FROM tblUsePattern")).toInt(), 99);
}

// Bit 0 for the steps, bit 1 for remote broadcasts within the unit's remote-input count.
TEST_F(UsageTest, ChimeUsageJoinsStepsAndRemoteBroadcastsInTheInputCount)
{
    // The second argument is the chime and the third the message, with 0 for none. setRemote takes
    // the remote number, the message, the start chime and the end chime.
    addStep(1, 3, 0);
    addStep(2, 9, 0);
    setRemote(1, 0, 4, 0);     // chime 4: start chime of remote 1 only
    setRemote(3, 0, 0, 3);     // chime 3: also the end chime of remote 3
    setRemote(6, 0, 9, 0);     // beyond five inputs
    // With its row gone, chime 4 can be read back below only if the scan inserts what it cannot
    // update.
    project.execute(QStringLiteral("DELETE FROM tblUseChime WHERE fldCh = 4"));

    struct Case {
        int setting;
        std::uint8_t chime3, chime4, chime9;
    };
    // Setting 1 gives five inputs, 0 gives none and 2 reaches remote 6. Chime 3 has a step (1) and
    // remote 3 (2), so it is 3 at setting 1 and 1 at setting 0. Chime 9 has a step and remote 6,
    // so it rises from 1 to 3 at setting 2.
    for (const Case &c : {Case{1, 3, 2, 1}, Case{0, 1, 0, 1}, Case{2, 3, 2, 3}}) {
        SCOPED_TRACE(c.setting);
        setRemoteInputs(c.setting);
        ChimeUse used{};
        gsbGetUseChime(project, used);
        EXPECT_EQ(used[3], c.chime3);
        EXPECT_EQ(used[4], c.chime4);
        EXPECT_EQ(used[9], c.chime9);
        // Steps and remotes above hold 0 where they have no chime, and that must not mark channel
        // 0 as used.
        EXPECT_EQ(used[0], 0);
        EXPECT_EQ(used[31], 0);
        EXPECT_EQ(storedUse(QStringLiteral("tblUseChime"), QStringLiteral("fldCh"), 4), c.chime4);
        EXPECT_EQ(storedUse(QStringLiteral("tblUseChime"), QStringLiteral("fldCh"), 3), c.chime3);
    }
}

// BGM periods and interval broadcasts play only in the general edition.
TEST_F(UsageTest, MessageUsageCountsBgmAndIntervalInTheGeneralEditionOnly)
{
    addStep(1, 0, 20);
    project.execute(QStringLiteral("INSERT INTO tblBgm (fldPatternNo, fldMessage) VALUES (1, 21)"));
    // Two separate broadcast columns are filled, so a scan that reads just the first one misses
    // message 23.
    project.execute(QStringLiteral("INSERT INTO tblInterval (fldPatternNo, fldBroadcast1, fldBroadcast6) VALUES (1, 22, 23)"));
    setRemoteInputs(1);
    setRemote(2, 22, 0, 0);
    // Remote 5 is the last one inside the five inputs of setting 1, so message 24 still gets bit
    // 1.
    setRemote(5, 24, 0, 0);

    struct Case {
        bool school;
        std::uint8_t m20, m21, m22, m23, m24;
    };
    // Message 22 has the interval (1) and remote 2 (2), giving 3. In the school edition the
    // interval drops out and 2 remains, while 21 and 23 fall to 0.
    for (const Case &c : {Case{false, 1, 1, 3, 1, 2}, Case{true, 1, 0, 2, 0, 2}}) {
        SCOPED_TRACE(c.school ? "school" : "general");
        gState().gfSchoolMode = c.school;
        MessageUse used{};
        gsbGetUseMessage(project, used);
        EXPECT_EQ((std::array{used[20], used[21], used[22], used[23], used[24]}),
                  (std::array{c.m20, c.m21, c.m22, c.m23, c.m24}));
        EXPECT_EQ(storedUse(QStringLiteral("tblUseMessage"), QStringLiteral("fldCh"), 22), c.m22);
        EXPECT_EQ(used[0], 0);
    }
}

TEST_F(UsageTest, FullPatternGridColoursUseAndContent)
{
    // The arguments are number, name, whether the pattern has content, and optionally its total
    // time. The full grid shows pattern n in row n + 1, so pattern 0 takes row 1 and pattern 99
    // row 100.
    addPattern(0, QStringLiteral("放送なし"), false);
    addPattern(1, QStringLiteral("通常"), true, 390);      // content, no calendar: blue
    addPattern(2, QStringLiteral("短縮"), true);           // content and calendar: blue wins
    addPattern(3, QStringLiteral("未作成"), false);        // calendar only: red
    addPattern(4, QStringLiteral("予備"), false);          // neither: grey
    addPattern(150, QStringLiteral("作業用"), true);       // a live editor's scratch copy
    project.execute(QStringLiteral("INSERT INTO tblHoliday (fldMonth, fldDay, fldPattern) VALUES (1, 1, 2)"));
    project.execute(QStringLiteral("INSERT INTO tblYear (fldYear, fldMonth, fldDay, fldPattern) VALUES (2030, 5, 1, 3)"));

    SpreadGrid grid;
    grid.setMaxRows(100);
    grid.setMaxCols(6);
    grid.SetText(1, 4, QStringLiteral("3"));   // the screen's own numbering stays
    // Column 2 of row 6 is the name of pattern 5, which has no row in the project, so the filler
    // has to empty it.
    grid.SetText(2, 6, QStringLiteral("stale"));
    gsbFillPatternGrid(project, &grid, false, false);

    EXPECT_EQ(cellColour(grid, 2, 1), UseColour::LightBlue);
    EXPECT_EQ(cellColour(grid, 3, 1), UseColour::LightBlue);
    EXPECT_EQ(cellColour(grid, 4, 1), UseColour::LightRed);
    EXPECT_EQ(cellColour(grid, 5, 1), UseColour::Grey);
    // The usage colour belongs to the number column; the name beside it stays grey even for a
    // pattern with content.
    EXPECT_EQ(cellColour(grid, 2, 2), UseColour::Grey);
    EXPECT_EQ(grid.GetText(1, 4), QStringLiteral("3"));
    EXPECT_EQ(grid.GetText(2, 6), QString());
    EXPECT_EQ(grid.GetText(2, 2), QStringLiteral("通常"));
    // For pattern 1 column 4 is the content flag, column 5 the total time and column 6 the
    // calendar use, with -1 for true. Pattern 2 below has -1 in column 6 because the holiday row
    // names it, and pattern 3 has 0 in column 4 for want of content.
    EXPECT_EQ((QStringList{grid.GetText(3, 2), grid.GetText(4, 2), grid.GetText(5, 2), grid.GetText(6, 2)}),
              (QStringList{QStringLiteral("P1"), QStringLiteral("-1"), QStringLiteral("390"), QStringLiteral("0")}));
    EXPECT_EQ(grid.GetText(6, 3), QStringLiteral("-1"));
    EXPECT_EQ(grid.GetText(4, 4), QStringLiteral("0"));
    EXPECT_TRUE(grid.ColHidden(4) && grid.ColHidden(5) && grid.ColHidden(6));
    EXPECT_FALSE(grid.isHidden());

    // The same grid is filled again, so the filler must show the three columns it hid before, not
    // merely refrain from hiding them.
    gState().gfDebugMode = true;
    gsbFillPatternGrid(project, &grid, false, false);
    EXPECT_FALSE(grid.ColHidden(4) || grid.ColHidden(5) || grid.ColHidden(6));
}

// Pattern 0 leads the content list whether it was named or, as in every project the program
// makes and every schedule made from one, has no row at all.
TEST_F(UsageTest, ContentListHoldsPatternZeroAndThePatternsWithContent)
{
    for (const bool named : {true, false}) {
        SCOPED_TRACE(named ? "pattern 0 named" : "a new project");
        // Clears the rows of the previous pass; otherwise the named pattern 0 would still be there
        // in the second one.
        startAsNewProject();
        addPattern(7, QStringLiteral("七"), true);
        if (named)
            addPattern(0, QStringLiteral("放送なし"), false);
        // Pattern 3 has no content and must be left out. The patterns are added out of order so
        // that the expected 0, 2, 7 also proves the sorting.
        addPattern(3, QStringLiteral("空"), false);
        addPattern(2, QStringLiteral("二"), true);
        addPattern(150, QStringLiteral("作業用"), true);

        SpreadGrid grid;
        grid.setMaxRows(100);
        grid.setMaxCols(2);
        grid.SetText(1, 4, QStringLiteral("99"));   // left from an earlier list
        // Without a row for pattern 0 the filler still has to overwrite this name with an empty
        // one, or "0 stale" would be listed.
        grid.SetText(2, 1, QStringLiteral("stale"));
        gsbFillPatternGrid(project, &grid, true, true);

        QStringList listed;
        for (int row = 1; row <= 4; ++row)
            listed << grid.GetText(1, row) + QLatin1Char(' ') + grid.GetText(2, row);
        // The fourth entry is two empty cells joined by the blank, which shows that the old "99"
        // below the three listed patterns was cleared.
        EXPECT_EQ(listed, (QStringList{named ? QStringLiteral("0 放送なし") : QStringLiteral("0 "), QStringLiteral("2 二"),
                                       QStringLiteral("7 七"), QStringLiteral(" ")}));
        EXPECT_EQ(cellColour(grid, 1, 1), UseColour::Grey);
        EXPECT_EQ(cellColour(grid, 2, 1), UseColour::LightBlue);
        EXPECT_EQ(cellColour(grid, 4, 1), UseColour::Grey);
    }
}

TEST_F(UsageTest, ChimeGridShowsUsageTextsAndRepairsMissingComments)
{
    for (int ch = 0; ch <= 31; ++ch)
        project.execute(QStringLiteral("INSERT INTO tblChime (fldCh, fldRepeat, fldComment, fldCommentQVR) "
                                       "VALUES (?, 2, ?, ?)"),
                        {ch, QStringLiteral("チャイム%1").arg(ch), QStringLiteral("C%1").arg(ch)});
    project.execute(QStringLiteral("UPDATE tblChime SET fldComment = NULL, fldCommentQVR = NULL WHERE fldCh = 5"));
    addStep(1, 1, 0);
    addStep(1, 3, 0);
    setRemoteInputs(1);
    // Together with the steps this gives one chime per colour: 1 has a step, 2 a remote, 3 both
    // and 4 neither, hence blue, yellow, green and grey below.
    setRemote(1, 0, 2, 3);

    SpreadGrid grid;
    grid.setMaxRows(31);
    grid.setMaxCols(4);
    // The third argument is 1 for a picker that offers "none" and the fourth is 1 for the compact
    // layout. With 0 for the third, channel n sits in row n.
    gsbFillChimeGrid(project, &grid, 0, 0);
    EXPECT_EQ((std::array{cellColour(grid, 1, 1), cellColour(grid, 2, 1), cellColour(grid, 3, 1), cellColour(grid, 4, 1)}),
              (std::array{UseColour::LightBlue, UseColour::LightYellow, UseColour::LightGreen, UseColour::Grey}));
    EXPECT_EQ((QStringList{grid.GetText(1, 1), grid.GetText(2, 1), grid.GetText(3, 1), grid.GetText(4, 1)}),
              (QStringList{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("チャイム1"), QStringLiteral("C1")}));
    EXPECT_EQ(grid.GetText(1, 31), QString());   // the external chime has no number
    EXPECT_EQ(grid.GetText(2, 31), QString());
    EXPECT_EQ(grid.GetText(3, 5), QString());
    // The filler must write the repair to the table; an empty text in the grid alone would leave
    // the NULLs of channel 5 in place.
    EXPECT_EQ(project.scalar(QStringLiteral("SELECT COUNT(*) FROM tblChime WHERE fldComment IS NULL "
                                            "OR fldCommentQVR IS NULL")).toInt(), 0);

    // Compact layout: the unit label in place of the comment.
    gsbFillChimeGrid(project, &grid, 0, 1);
    EXPECT_EQ(grid.GetText(3, 1), QStringLiteral("C1"));
    // The label moved to column 3, so the text the first fill left in column 4 has to go.
    EXPECT_EQ(grid.GetText(4, 1), QString());

    // A picker that offers "none": channel 0 in row 1, greyed, every channel one row lower.
    SpreadGrid picker;
    // Channels 0 to 31 need 32 rows here, one more than the register grid.
    picker.setMaxRows(32);
    picker.setMaxCols(3);
    gsbFillChimeGrid(project, &picker, 1, 0);
    EXPECT_EQ(picker.GetText(1, 1), QStringLiteral("0"));
    EXPECT_EQ(picker.GetText(2, 1), QString());
    EXPECT_EQ(picker.GetText(3, 4), QStringLiteral("チャイム3"));
    // cellColour returns the back colour alone, so the cell is addressed by hand to read its text
    // colour.
    picker.setRow(1);
    picker.setCol(1);
    EXPECT_EQ(picker.ForeColor(), UseColour::GreyText);
    // Row 4 is channel 3, green in the register grid above; a picker does not colour by use.
    EXPECT_EQ(cellColour(picker, 4, 1), UseColour::Grey);
}

TEST_F(UsageTest, MessageGridLeavesTheRegisterNumbersToTheScreenAndNumbersEveryChannelOfAPicker)
{
    project.execute(QStringLiteral("INSERT INTO tblMessage (fldCh, fldComment, fldCommentQVR) VALUES "
                                   "(0, 'なし', ''), (1, '朝の会', 'ｱｻ'), (40, '下校', 'ｹﾞｺｳ')"));
    // Interval broadcasts count in the general edition alone, so the blue of row 40 below depends
    // on that edition being set.
    project.execute(QStringLiteral("INSERT INTO tblInterval (fldPatternNo, fldBroadcast3) VALUES (1, 40)"));

    SpreadGrid grid;
    grid.setMaxRows(99);
    grid.setMaxCols(3);
    // With 0 as the third argument the filler must leave column 1 as the screen wrote it.
    grid.SetText(1, 40, QStringLiteral("40"));
    gsbFillMessageGrid(project, &grid, 0, 0);
    EXPECT_EQ((QStringList{grid.GetText(1, 40), grid.GetText(2, 40), grid.GetText(3, 40)}),
              (QStringList{QStringLiteral("40"), QStringLiteral("下校"), QStringLiteral("ｹﾞｺｳ")}));
    EXPECT_EQ(cellColour(grid, 40, 1), UseColour::LightBlue);
    EXPECT_EQ(cellColour(grid, 1, 1), UseColour::Grey);

    gsbFillMessageGrid(project, &grid, 0, 1);
    EXPECT_EQ(grid.GetText(2, 1), QStringLiteral("ｱｻ"));
    // The full layout put the unit label here, so refilling the same grid must clear it.
    EXPECT_EQ(grid.GetText(3, 1), QString());

    // A picker names every channel by its number, a message registered or not, and no message
    // (channel 0) in row 1.
    SpreadGrid picker;
    picker.setMaxRows(100);
    picker.setMaxCols(2);
    gsbFillMessageGrid(project, &picker, 1, 0);
    // Channel n is in row n + 1: row 41 holds 40 and row 100 holds 99. Row 3 shows that channel 2
    // gets its number although tblMessage has no row for it.
    EXPECT_EQ((QStringList{picker.GetText(1, 1), picker.GetText(1, 2), picker.GetText(1, 3), picker.GetText(1, 41),
                           picker.GetText(1, 100)}),
              (QStringList{QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("40"),
                           QStringLiteral("99")}));
    EXPECT_EQ(picker.GetText(2, 41), QStringLiteral("下校"));
}

// The -1 prefill separates a pattern without a row, which keeps the caller's value, from pattern
// 0, which has a row with a total of 0.
TEST_F(UsageTest, PatternTotalsLeaveMissingPatternsAlone)
{
    addPattern(0, QStringLiteral("OFF"), false, 0);
    addPattern(4, QStringLiteral("四"), true, 390);
    addPattern(150, QStringLiteral("作業用"), true, 10);
    PatternTotals totals{};
    totals.fill(-1);
    gsbGetPatternTotalTime(project, totals);
    EXPECT_EQ(totals[0], 0);
    EXPECT_EQ(totals[4], 390);
    EXPECT_EQ(totals[5], -1);
}

// Runs without the project fixture, so it resets the global program state itself before and after;
// otherwise the start year would carry over into later tests.
TEST(ClampYearMonth, ClampsIntoTheTenYearSpanWithABeep)
{
    resetProgramState();
    gState().giStartYear = 2024;
    struct Case {
        const char *date;
        // The month a date after the span is moved to within the last year.
        int lastFirstMonth;
        int year, month;
        bool beeps;
    };
    // With start year 2024 the span ends in 2033. A date before it goes to January 2024 and one
    // after it to the given month of 2033, so 2034/1/1 with 9 gives September. November 2033 lies
    // inside the span and stays as it is, although it is past the limit of 7.
    const Case cases[] = {
        {"2023/12/5", 7, 2024, 1, true},   {"2034/11/1", 7, 2033, 7, true}, {"2034/1/1", 9, 2033, 9, true},
        {"2033/11/1", 7, 2033, 11, false}, {"2024/1/1", 7, 2024, 1, false}, {"2028-06-30", 7, 2028, 6, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.date);
        int year = 0, month = 0;
        // The beep counter is shared by the whole test program, so only the difference across the
        // call is meaningful.
        const int before = SystemBeep::count();
        gsbClampYearMonth(QString::fromLatin1(c.date), year, month, c.lastFirstMonth);
        EXPECT_EQ(year, c.year);
        EXPECT_EQ(month, c.month);
        EXPECT_EQ(SystemBeep::count() - before, c.beeps ? 1 : 0);
    }
    int year = 0, month = 0;
    // Caught by hand, since EXPECT_THROW would check the type but not the error number.
    try {
        gsbClampYearMonth(QStringLiteral("2024/2/30"), year, month, 7);
        ADD_FAILURE() << "no error for a day that does not exist";
    } catch (const QvrError &error) {
        EXPECT_EQ(error.number(), ErrNo::TypeMismatch);
    }
    resetProgramState();
}

} // namespace
