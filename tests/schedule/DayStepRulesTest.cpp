/*
 * Checks the rules that decide whether a typed step may be added, joined or updated, together with
 * step spacing and the time window. Tests store rows with putStep, bring the list and selection
 * into line where needed, type values and run the rules through check or refusal. Outcomes are
 * compared by message number, 0 meaning accepted. As one input can break two rules at once, some
 * cases also fix which rule answers first.
 */
#include "tests/schedule/DayStepTestHost.h"

#include "core/mdlLocalSetting.h"
#include "platform/PromptSeam.h"
#include "schedule/ShownNumber.h"

using namespace DayStep;
using C = DayStepControl;

namespace {

// Reading stops at the first character that cannot continue the number, so 3.9 gives 3. A sign
// counts only directly before a digit. 外部 gives 0 here, while the gathering test expects 31 from a
// chime box showing it.
TEST(ShownNumberTest, ReadsTheLeadingWholeNumberOfWhatABoxShows)
{
    const struct {
        const char16_t *text;
        int number;
    } cases[] = {{u" 5", 5},  {u"12ch", 12}, {u"-3", -3},   {u"+7", 7},  {u"3.9", 3},
                 {u"", 0},    {u"外部", 0},  {u"１２", 0}, {u"- 4", 0}, {u"0099", 99}};
    for (const auto &c : cases)
        EXPECT_EQ(shownNumber(QString::fromUtf16(c.text)), c.number) << QString::fromUtf16(c.text).toStdString();
}

class DayStepRulesTest : public DayStepTest {
protected:
    // Runs the rules on the typed step; answers the message they show with OK.
    bool check(int mode, int &row, BroadcastStep &step, bool &outside)
    {
        step.iPatternNo = Pattern;
        return gfnfCheckBroadcastStep(db, mode, host, row, step, outside);
    }
    // Returns 0 when the rules pass, the latest message number when they refuse, and -1 when they
    // refuse without a new message, which the count taken beforehand reveals.
    int refusal(int mode)
    {
        const std::size_t before = shownMessages().size();
        PromptSeam::queueAnswer(1);
        BroadcastStep step;
        int row = 0;
        bool outside = false;
        const bool passed = check(mode, row, step, outside);
        if (passed) {
            // An accepted step has no prompt to use up the queued OK, which must not answer a
            // prompt of the next case.
            PromptSeam::clear();
            return 0;
        }
        const std::vector<int> shown = shownMessages();
        return shown.size() > before ? shown.back() : -1;
    }
};

struct SpacingCase {
    const char *what;
    int otherPattern;                  // 0: no other row
    int otherH, otherM, otherS;
    int ownH, ownM, ownS;              // -1: no own row
    int newH, newM, newS;
    int expected;
};

// Within the same pattern the limit also holds across midnight: 23:59:40 to 00:00:05 is 20 + 5 =
// 25 seconds and gives 149. Another pattern matters only across midnight, giving 150 when its step
// lies before it and 151 when after; at 08:00:00 it does not block 08:00:10.
TEST_F(DayStepRulesTest, SpacingOfThirtySecondsHoldsWithinAndAcrossPatternsAndMidnight)
{
    const SpacingCase cases[] = {
        {"25 s before midnight in another pattern", 7, 23, 59, 45, -1, 0, 0, 0, 0, 10, 150},
        {"30 s before midnight in another pattern", 7, 23, 59, 40, -1, 0, 0, 0, 0, 10, 0},
        {"25 s after midnight in another pattern", 7, 0, 0, 10, -1, 0, 0, 23, 59, 45, 151},
        {"own step 25 s after midnight", 0, 0, 0, 0, 0, 0, 5, 23, 59, 40, 149},
        {"own step 30 s after midnight", 0, 0, 0, 0, 0, 0, 10, 23, 59, 40, 0},
        {"own step before midnight from the start of the day", 0, 0, 0, 0, 23, 59, 50, 0, 0, 15, 149},
        {"23:59:30 lies in the middle of the day", 7, 0, 0, 0, 0, 0, 0, 23, 59, 30, 0},
        {"29 s later", 0, 0, 0, 0, 8, 0, 0, 8, 0, 29, 149},
        {"29 s earlier", 0, 0, 0, 0, 8, 0, 0, 7, 59, 31, 149},
        {"30 s later", 0, 0, 0, 0, 8, 0, 0, 8, 0, 30, 0},
        {"30 s earlier", 0, 0, 0, 0, 8, 0, 0, 7, 59, 30, 0},
        {"another pattern in the middle of the day", 7, 8, 0, 0, -1, 0, 0, 8, 0, 10, 0},
    };
    for (const SpacingCase &c : cases) {
        db.execute(QStringLiteral("DELETE FROM tblBroadcast"));
        if (c.otherPattern)
            putStep(c.otherPattern, c.otherH, c.otherM, c.otherS);
        if (c.ownH >= 0)
            putStep(Pattern, c.ownH, c.ownM, c.ownS);
        EXPECT_EQ(stepSpacingConflict(db, Pattern, c.newH, c.newM, c.newS, {}), c.expected) << c.what;
    }
}

// The old time key keeps a moved step from conflicting with itself. Across midnight it covers one
// row: 23:59:50 to 00:00:10 is 20 seconds, accepted while the row stands alone but refused with
// 149 once a follower shares its time.
TEST_F(DayStepRulesTest, AMovedStepPassesOverItsOwnRowOnceButNotItsFollowers)
{
    putStep(Pattern, 23, 59, 50);
    const QString old = gfnsTimeKey(23, 59, 50);
    EXPECT_EQ(stepSpacingConflict(db, Pattern, 0, 0, 10, old), 0);
    EXPECT_EQ(stepSpacingConflict(db, Pattern, 0, 0, 10, {}), 149);
    putStep(Pattern, 23, 59, 50, 1, 1);
    EXPECT_EQ(stepSpacingConflict(db, Pattern, 0, 0, 10, old), 149);
    // Within the day, every row at the old time is the step's own chain.
    putStep(Pattern, 8, 0, 0, 0, 1);
    putStep(Pattern, 8, 0, 0, 1, 1);
    EXPECT_EQ(stepSpacingConflict(db, Pattern, 8, 0, 20, gfnsTimeKey(8, 0, 0)), 0);
}

TEST_F(DayStepRulesTest, SpacingRefusalShowsItsMessage)
{
    putStep(7, 23, 59, 45);
    PromptSeam::queueAnswer(1);
    EXPECT_FALSE(gfnfCheckStepSpacing(db, Pattern, 0, 0, 10, {}));
    EXPECT_EQ(shownMessages(), std::vector<int>{150});
}

TEST_F(DayStepRulesTest, EachRuleRefusesWithItsMessage)
{
    struct Case {
        const char *what;
        std::function<void()> setUp;
        int mode;
        int h, m, s, chime;
        int expected;
    };
    auto single = [&] { putStep(Pattern, 8, 0, 0); };
    // The returned setup runs after this call has ended, so length is captured by value. Its rows
    // share 08:00:00 and join flag 1 and differ only in their sequence, 0 to length - 1.
    auto chain = [&](int length) {
        return [&, length] {
            for (int seq = 0; seq < length; ++seq)
                putStep(Pattern, 8, 0, 0, seq, 1);
        };
    };
    // In the first case 08:00:00 is already taken, which alone would give 20, yet having nothing
    // to play answers first with 13. A join adds one follower, so a chain of 19 may still grow to
    // 20.
    const Case cases[] = {
        {"nothing to play, checked before the time", single, dsNew, 8, 0, 0, 0, 13},
        {"new at a single step", single, dsNew, 8, 0, 0, 1, 20},
        {"new at a chain", chain(2), dsNew, 8, 0, 0, 1, 41},
        {"join where nothing plays", single, dsJoin, 9, 0, 0, 1, 138},
        {"join onto a chain of 20", chain(20), dsJoin, 8, 0, 0, 1, 127},
        {"join onto a chain of 19", chain(19), dsJoin, 8, 0, 0, 1, 0},
        {"update onto another single step", [&] { single(); putStep(Pattern, 9, 0, 0); }, dsUpdate, 8, 0, 0, 1, 20},
        {"update onto another chain", [&] { chain(2)(); putStep(Pattern, 9, 0, 0); }, dsUpdate, 8, 0, 0, 1, 41},
        {"update keeping its time", [&] { single(); putStep(Pattern, 9, 0, 0); }, dsUpdate, 9, 0, 0, 5, 0},
    };
    for (const Case &c : cases) {
        db.execute(QStringLiteral("DELETE FROM tblBroadcast"));
        c.setUp();
        // select copies the join fields out of the grid, so the list has to match the new rows
        // first.
        host.reloadStepList();
        // The update cases edit the last step (09:00:00); the others start from row 1.
        host.select(c.mode == dsUpdate ? static_cast<int>(tableRows().size()) : 1);
        host.type(c.h, c.m, c.s, c.chime);
        EXPECT_EQ(refusal(c.mode), c.expected) << c.what;
    }
}

TEST_F(DayStepRulesTest, NoPositionIsLeftAfterTheSixtyFourthStep)
{
    for (int i = 0; i < MaxSteps; ++i) {
        // Steps stand at the smallest accepted spacing. For i = 63, t is 28800 + 1890 = 30690,
        // which is 08:31:30, the time used for the join below.
        const int t = 8 * 3600 + 30 * i;
        putStep(Pattern, t / 3600, t / 60 % 60, t % 60);
    }
    host.reloadStepList();
    ASSERT_EQ(tableRows().size(), 64u);
    host.select(64);
    host.type(23, 0, 0, 1);   // sorts after all 64
    EXPECT_EQ(refusal(dsNew), 42);
    host.type(7, 0, 0, 1);    // sorts first: the rules accept it, the full list is the caller's question
    EXPECT_EQ(refusal(dsNew), 0);
    host.type(8, 31, 30, 1);  // the time of the step in position 64
    EXPECT_EQ(refusal(dsJoin), 42);
    host.type(8, 31, 45, 1);  // sorts after all 64 but too close to the last: spacing comes first
    EXPECT_EQ(refusal(dsNew), 149);
}

TEST_F(DayStepRulesTest, AFullChainInPositionSixtyFourRefusesByPositionBeforeLength)
{
    // Leaves exactly MaxChain positions, so the chain stored next ends in position MaxSteps.
    for (int i = 0; i < MaxSteps - MaxChain; ++i) {
        const int t = 8 * 3600 + 30 * i;
        putStep(Pattern, t / 3600, t / 60 % 60, t % 60);
    }
    for (int seq = 0; seq < MaxChain; ++seq)
        putStep(Pattern, 12, 0, 0, seq, 1);
    host.reloadStepList();
    ASSERT_EQ(gfnsTimeKey(12, 0, 0), host.steps.text(MaxSteps, colKey));
    // Typed at the chain's time from another row: the follower would go after position 64.
    host.select(1);
    host.type(12, 0, 0, 1);
    EXPECT_EQ(refusal(dsJoin), 42);
    // From the chain's own head: a position is left, the chain's length is not.
    host.select(MaxSteps - MaxChain + 1);
    host.type(12, 0, 0, 1);
    EXPECT_EQ(refusal(dsJoin), 127);
}

TEST_F(DayStepRulesTest, GatheringNormalisesTheRepeatAndReadsTheExternalChime)
{
    // The repeat of 5 typed with chime 31 and message 0 becomes 1, in the step and in the box.
    // With chime 0 and message 12 further down it stays 5.
    host.type(8, 0, 0, 31, 0, 5);
    BroadcastStep step;
    int row = 0;
    bool outside = true;
    ASSERT_TRUE(check(dsNew, row, step, outside));
    EXPECT_EQ(step.iChime, 31);
    EXPECT_EQ(step.iMesRepeat, 1);
    EXPECT_EQ(host.text(C::txtMsgRepeat), QStringLiteral("1"));
    EXPECT_EQ(row, 1);
    EXPECT_FALSE(outside);
    ASSERT_TRUE(gfnfAddBroadcastStep(db, step, host));
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT fldChime * 10 + fldMesRepeat FROM tblBroadcast")).toInt(), 311);

    host.type(9, 0, 0, 0, 12, 5);
    ASSERT_TRUE(check(dsNew, row, step, outside));
    EXPECT_EQ(step.iMesRepeat, 5);
}

TEST_F(DayStepRulesTest, TimeWindowBoundsAreInsideAndFollowersAreNeverOutside)
{
    // The class or business hours come from the out-of-hours warning of the settings store.
    ASSERT_TRUE(gfnfSetNightCheck(NightCheck{1, 8, 0, 17, 0}));
    ASSERT_TRUE(gfnfLoadTimeWindow());
    // Both bounds are inclusive to the second: 17:00:00 is inside, 17:00:01 is not. A last
    // argument of 1 marks a follower, which is accepted even at 18:00:00.
    EXPECT_TRUE(gfnfInTimeWindow(17, 0, 0, 0));
    EXPECT_FALSE(gfnfInTimeWindow(17, 0, 1, 0));
    EXPECT_TRUE(gfnfInTimeWindow(8, 0, 0, 0));
    EXPECT_FALSE(gfnfInTimeWindow(7, 59, 59, 0));
    EXPECT_TRUE(gfnfInTimeWindow(18, 0, 0, 1));
    EXPECT_TRUE(gfnfPeriodInTimeWindow(16 * 3600, 17 * 3600));
    EXPECT_FALSE(gfnfPeriodInTimeWindow(16 * 3600, 17 * 3600 + 1800));

    // Through the rules: a new step after the window is outside; a join is never asked about.
    putStep(Pattern, 18, 0, 0);
    host.reloadStepList();
    host.select(1);
    host.type(17, 0, 1, 1);
    BroadcastStep step;
    int row = 0;
    bool outside = false;
    ASSERT_TRUE(check(dsNew, row, step, outside));
    EXPECT_TRUE(outside);
    host.type(18, 0, 0, 1);
    // outside is still true from the previous check, so the expectation below also proves that a
    // join writes false.
    ASSERT_TRUE(check(dsJoin, row, step, outside));
    EXPECT_FALSE(outside);

    // With the first field 0 no time is outside, not even a period that ends at 86400, the full
    // day.
    ASSERT_TRUE(gfnfSetNightCheck(NightCheck{0, 8, 0, 17, 0}));
    ASSERT_TRUE(gfnfLoadTimeWindow());
    EXPECT_TRUE(gfnfInTimeWindow(23, 0, 0, 0));
    EXPECT_TRUE(gfnfPeriodInTimeWindow(0, 86400));
}

TEST_F(DayStepRulesTest, AnUnreadableTimeWindowLeavesTheWindowAsItWas)
{
    ASSERT_TRUE(gfnfSetNightCheck(NightCheck{1, 8, 0, 17, 0}));
    ASSERT_TRUE(gfnfLoadTimeWindow());
    {
        Database master(programFile(QStringLiteral("Master.dat")));
        master.execute(QStringLiteral("DELETE FROM tblLocalSetting WHERE fldSettingNo = 2"));
    }
    EXPECT_FALSE(gfnfLoadTimeWindow());
    // 18:00:00 must still be outside; a failed load that switched the window off would let it in.
    EXPECT_FALSE(gfnfInTimeWindow(18, 0, 0, 0));
}

} // namespace
