/*
 * Checks that inserting, joining, changing and deleting steps keeps a pattern's chains in order,
 * both in tblBroadcast and in the list on the host. A chain is the steps sharing one time: they
 * are numbered from 0 by joinSeq, and joinFlg is 1 when there are two or more. A test stores rows,
 * reloads the list, selects a row, types the new values and presses. The order matters, because
 * the operations work on the selected row and the typed values. Afterwards tableRows() and
 * listRows() must agree.
 */
#include "tests/schedule/DayStepTestHost.h"

#include "core/ProgramState.h"
#include "platform/PromptSeam.h"
#include "platform/MsgBoxCodes.h"

#include <random>

using namespace DayStep;
using C = DayStepControl;

namespace {

class DayStepChainTest : public DayStepTest {
protected:
    // Loads the list and selects the row showing the step at that time and sequence.
    void selectStep(int h, int m, int s, int seq)
    {
        host.select(1);
        const int row = gfniFindStepRow(host, h, m, s, seq);
        // A failed ASSERT returns from this helper only; the calling test carries on and fails at
        // its own checks.
        ASSERT_GT(row, 0);
        host.select(row);
    }
    QString cell(int row, int col) { return host.steps.text(row, col); }
    // Compares time, sequence and flag of the rows in order, so a change that reached only the
    // table or only the list shows up here.
    void expectListIsTable() { EXPECT_EQ(listRows(), tableRows()); }
};

TEST_F(DayStepChainTest, JoiningOntoASingleStepMakesItTheHead)
{
    putStep(Pattern, 8, 0, 0);
    host.reloadStepList();
    host.select(1);
    // The last number is the chime. The time equals the selected step's, so the new step joins
    // that one.
    host.type(8, 0, 0, 2);
    ASSERT_TRUE(insertStep(dsJoin));

    // The single step keeps sequence 0 but its flag goes from 0 to 1, as the chain now has two
    // steps.
    EXPECT_EQ(tableRows(), (std::vector<Row>{{8, 0, 0, 0, 1}, {8, 0, 0, 1, 1}}));
    expectListIsTable();
    EXPECT_EQ(cell(1, colTime), QStringLiteral(" 8:00"));
    EXPECT_EQ(cell(1, colJoinFlg), QStringLiteral("1"));
    // A follower shows an arrow where a head shows its time.
    EXPECT_EQ(cell(2, colTime), QStringLiteral("↓　"));
    EXPECT_EQ(cell(2, colChime), QStringLiteral("2"));
    EXPECT_EQ(host.steps.activeRow(), 2);   // the new follower is selected
    EXPECT_TRUE(gDayStepState().gfBroadcastEdited);
}

TEST_F(DayStepChainTest, JoiningInTheMiddleMovesTheLaterFollowersUp)
{
    // The last three numbers are sequence, flag and chime; the chimes 1, 2 and 3 serve to
    // recognise the rows after they move.
    putStep(Pattern, 8, 0, 0, 0, 1, 1);
    putStep(Pattern, 8, 0, 0, 1, 1, 2);
    putStep(Pattern, 8, 0, 0, 2, 1, 3);
    host.reloadStepList();
    // The new step goes right behind the selected sequence 1, so it takes 2 and the old 2 becomes
    // 3.
    selectStep(8, 0, 0, 1);
    host.type(8, 0, 0, 9);
    ASSERT_TRUE(insertStep(dsJoin));

    expectListIsTable();
    // Chimes in list order show where each row went: 1, 2, then the new 9, then 3.
    const QStringList chimes{cell(1, colChime), cell(2, colChime), cell(3, colChime), cell(4, colChime)};
    EXPECT_EQ(chimes, (QStringList{"1", "2", "9", "3"}));
    EXPECT_EQ(cell(3, colJoinSeq), QStringLiteral("02"));
    EXPECT_EQ(cell(4, colJoinSeq), QStringLiteral("03"));
    // The table must have moved the same row as the list: chime 3 now has sequence 3.
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT fldJoinSeq FROM tblBroadcast WHERE fldChime = 3")).toInt(), 3);
}

TEST_F(DayStepChainTest, JoiningAtAnotherStepsTimeGoesAfterItsChain)
{
    putStep(Pattern, 8, 0, 0, 0, 1, 1);
    putStep(Pattern, 8, 0, 0, 1, 1, 2);
    putStep(Pattern, 9, 0, 0);
    host.reloadStepList();
    // The selected step is at 9:00, but the typed 8:00 decides the chain. With no selected place
    // inside that chain, the new step goes to its end as sequence 2.
    selectStep(9, 0, 0, 0);
    host.type(8, 0, 0, 7);
    ASSERT_TRUE(insertStep(dsJoin));
    expectListIsTable();
    EXPECT_EQ(cell(3, colChime), QStringLiteral("7"));
    EXPECT_EQ(cell(3, colJoinSeq), QStringLiteral("02"));
}

TEST_F(DayStepChainTest, DeletingRenumbersTheChainAndClearsALoneFlag)
{
    for (int seq = 0; seq < 3; ++seq)
        putStep(Pattern, 8, 0, 0, seq, 1, seq + 1);
    putStep(Pattern, 9, 0, 0, 0, 1);
    putStep(Pattern, 9, 0, 0, 1, 1);
    host.reloadStepList();

    // Deleting the head moves sequences 1 and 2 down to 0 and 1, so the step with chime 2 becomes
    // the head. The chain at 9:00 must stay untouched.
    selectStep(8, 0, 0, 0);
    PromptSeam::queueAnswer(mbrYes);
    ASSERT_TRUE(deleteSelectedStep());
    EXPECT_EQ(tableRows(), (std::vector<Row>{{8, 0, 0, 0, 1}, {8, 0, 0, 1, 1}, {9, 0, 0, 0, 1}, {9, 0, 0, 1, 1}}));
    expectListIsTable();
    EXPECT_EQ(cell(1, colTime), QStringLiteral(" 8:00"));   // the new head shows its time
    EXPECT_EQ(cell(1, colChime), QStringLiteral("2"));

    selectStep(9, 0, 0, 1);
    PromptSeam::queueAnswer(mbrYes);
    ASSERT_TRUE(deleteSelectedStep());
    // One step is left of the pair at 9:00, so its flag must fall back to 0. It is row 3 of the
    // list, below the two at 8:00.
    EXPECT_EQ(tableRows().back(), (Row{9, 0, 0, 0, 0}));
    expectListIsTable();
    EXPECT_EQ(cell(3, colJoinFlg), QStringLiteral("0"));
    EXPECT_EQ(shownMessages(), (std::vector<int>{1, 1}));
}

TEST_F(DayStepChainTest, DeletingAsksFirstAndBeepsForAStepNoLongerThere)
{
    putStep(Pattern, 8, 0, 0);
    host.reloadStepList();
    host.select(1);
    PromptSeam::queueAnswer(mbrNo);
    EXPECT_FALSE(deleteSelectedStep());
    EXPECT_EQ(tableRows().size(), 1u);
    EXPECT_FALSE(gfnfIsStepEdited());

    // The row is taken from the table behind the list's back; the list still shows it as selected.
    db.execute(QStringLiteral("DELETE FROM tblBroadcast"));
    EXPECT_FALSE(deleteSelectedStep());
    EXPECT_EQ(host.beeps, 1);
}

TEST_F(DayStepChainTest, MovingAHeadTakesItsFollowersAlong)
{
    for (int seq = 0; seq < 3; ++seq)
        putStep(Pattern, 8, 0, 0, seq, 1, seq + 1);
    putStep(Pattern, 12, 0, 0);
    host.reloadStepList();
    selectStep(8, 0, 0, 0);
    host.type(8, 10, 0, 1);
    PromptSeam::queueAnswer(mbrYes);
    ASSERT_TRUE(updateStep());

    // The typed 8:10 is applied to the whole chain, and sequences and flags stay as they were.
    EXPECT_EQ(tableRows(), (std::vector<Row>{{8, 10, 0, 0, 1}, {8, 10, 0, 1, 1}, {8, 10, 0, 2, 1}, {12, 0, 0, 0, 0}}));
    expectListIsTable();
    EXPECT_EQ(cell(1, colTime), QStringLiteral(" 8:10"));
    // The time column of a follower holds the arrow, so the key column is the one that shows its
    // new time.
    EXPECT_EQ(cell(2, colKey), QStringLiteral(" 8:10:00"));
    EXPECT_EQ(host.steps.activeRow(), 1);   // the changed step, at its new place

    selectStep(12, 0, 0, 0);
    // Moved from 12:00 to 7:00, the step passes the whole chain and lands in row 1.
    host.type(7, 0, 0, 5);
    PromptSeam::queueAnswer(mbrYes);
    ASSERT_TRUE(updateStep());
    EXPECT_EQ(host.steps.activeRow(), 1);
    EXPECT_EQ(cell(1, colKey), QStringLiteral(" 7:00:00"));
    // Four steps plus 60 from 13:00 to 13:59 fill all 64 rows, which tests the selection at the
    // very end of the list.
    for (int i = 0; i < 60; ++i)
        putStep(Pattern, 13, i, 0);
    host.reloadStepList();
    host.select(64);
    // Reads hour and minute back out of the key text, such as 13:59:00, so the time stays the same
    // and the row keeps its place.
    host.type(host.steps.text(64, colKey).left(2).toInt(), host.steps.text(64, colKey).mid(3, 2).toInt(), 0, 4);
    PromptSeam::queueAnswer(mbrYes);
    ASSERT_TRUE(updateStep());
    EXPECT_EQ(host.steps.activeRow(), 64);   // the last row stays selected
}

TEST_F(DayStepChainTest, AFullListDropsTheLastStepAndRepairsItsChain)
{
    // 62 single steps, then a chain of two in positions 63 and 64.
    for (int i = 0; i < 62; ++i)
        putStep(Pattern, 8 + i / 60, i % 60, 0);
    putStep(Pattern, 20, 0, 0, 0, 1, 1);
    putStep(Pattern, 20, 0, 0, 1, 1, 2);
    host.reloadStepList();
    host.select(1);

    host.type(7, 0, 0, 3);
    PromptSeam::queueAnswer(mbrNo);
    // Answering No drops nothing, stores nothing and leaves the selection on row 1.
    EXPECT_FALSE(insertStep(dsNew));
    EXPECT_EQ(tableRows().size(), 64u);
    EXPECT_EQ(host.steps.activeRow(), 1);

    PromptSeam::queueAnswer(mbrYes);
    // The follower at 20:00 is the last step and makes room, so the count stays at 64.
    ASSERT_TRUE(insertStep(dsNew));
    const std::vector<Row> rows = tableRows();
    ASSERT_EQ(rows.size(), 64u);
    EXPECT_EQ(rows.front(), (Row{7, 0, 0, 0, 0}));
    EXPECT_EQ(rows.back(), (Row{20, 0, 0, 0, 0}));   // the head left alone is a single step again
    expectListIsTable();
    EXPECT_EQ(cell(64, colJoinFlg), QStringLiteral("0"));
    EXPECT_EQ(shownMessages(), (std::vector<int>{40, 40}));
}

TEST_F(DayStepChainTest, ADatabaseErrorLeavesThePatternAsItWas)
{
    putStep(Pattern, 8, 0, 0);
    host.reloadStepList();
    // Makes the insert fail while updates still work, so the join gets as far as setting the
    // head's flag before it breaks off.
    db.execute(QStringLiteral("CREATE TRIGGER fail BEFORE INSERT ON tblBroadcast "
                              "BEGIN SELECT RAISE(ABORT, 'disk full'); END"));
    host.select(1);
    host.type(8, 0, 0, 2);
    gState().gfDebugMode = true;   // where the report shows itself
    PromptSeam::queueAnswer(mbrOk);
    EXPECT_FALSE(insertStep(dsJoin));

    // The head's flag, set before the insert failed, is back to 0 in table and list.
    EXPECT_EQ(tableRows(), (std::vector<Row>{{8, 0, 0, 0, 0}}));
    expectListIsTable();
    // One reload is the test's own, the other restores the list after the failure.
    EXPECT_EQ(host.stepReloads, 2);
    EXPECT_FALSE(gfnfIsStepEdited());
    ASSERT_FALSE(PromptSeam::shown().empty());
    // The report is a plain message box with the database's own text in it, not one of the
    // numbered messages.
    EXPECT_EQ(PromptSeam::shown().back().kind, QStringLiteral("stdmsgbox"));
    EXPECT_TRUE(PromptSeam::shown().back().text.contains(QStringLiteral("disk full")));
}

TEST_F(DayStepChainTest, AListRowMissingFromTheTableIsReportedAndTheListReloaded)
{
    putStep(Pattern, 8, 0, 0);
    putStep(Pattern, 9, 0, 0);
    host.reloadStepList();
    db.execute(QStringLiteral("DELETE FROM tblBroadcast WHERE fldHour = 9"));
    // Row 2 still shows the 9:00 step the table has lost.
    host.select(2);
    host.type(9, 0, 0, 4);
    PromptSeam::queueAnswer(mbrYes);   // question 5
    gState().gfDebugMode = true;   // where the report shows itself
    PromptSeam::queueAnswer(mbrOk);
    EXPECT_FALSE(updateStep());
    EXPECT_TRUE(PromptSeam::shown().back().text.endsWith(QStringLiteral("更新なのに登録がない")));
    expectListIsTable();
    EXPECT_EQ(tableRows().size(), 1u);
}

// Random presses of new, join, change and delete on a pattern next to another whose steps sit
// close to midnight: after each, every rule of the table holds and the list is the table.
TEST_F(DayStepChainTest, RandomEditsKeepEveryInvariant)
{
    PromptSeam::setScripted(true, {});   // refusals are part of the game; questions answer Yes below
    // A reloaded list shows seconds and time signals only where they are in use.
    gState().gfUseSecond = true;
    gState().gfUseTimeSignal = true;
    putStep(7, 23, 59, 50);
    putStep(7, 0, 0, 5);
    // The fixed seed repeats the same edits on each run, so the op number in a failure message can
    // be found again.
    std::mt19937 random(20240611);
    auto pick = [&](int n) { return static_cast<int>(random() % n); };
    // Several of these times lie closer than 30 seconds, such as 8:00:20 and 8:00:30, so that
    // refusals really happen.
    const int times[][3] = {{0, 0, 0}, {0, 0, 20}, {0, 0, 40}, {8, 0, 0}, {8, 0, 20}, {8, 0, 30}, {8, 1, 0},
                            {12, 0, 0}, {23, 59, 20}, {23, 59, 35}, {23, 59, 59}};
    for (int op = 0; op < 400; ++op) {
        const int listed = static_cast<int>(listRows().size());
        // Picks from 1 to listed + 1, which includes the first empty row. With three steps listed
        // that is 1 to 4; a full list stops at MaxSteps.
        host.select(1 + pick(std::min(listed + 1, MaxSteps)));
        const int row = host.steps.activeRow();
        const bool follower = host.steps.text(row, colJoinSeq).toInt() > 0;
        const auto &t = times[pick(std::size(times))];
        const int signal = pick(8) == 0 ? 1 : 0;
        if (follower) {
            // The editor locks a follower's time and time-signal box.
            const int sec = gfnlTimeTextToSec(host.steps.text(row, colKey));
            host.type(sec / 3600, sec / 60 % 60, sec % 60, 1 + pick(30), pick(3), 1 + pick(9));
        } else if (signal) {
            // Chime and message are 0 here, so the time signal is the only thing the step plays.
            host.type(t[0], t[1], 0, 0, 0, 1, {}, 1);
        } else {
            // Chime and message can both come out as 0; such an empty step must not reach the
            // table, as the content check below shows.
            host.type(t[0], t[1], t[2], pick(3), pick(3), 1 + pick(9), pick(4) ? QString() : QStringLiteral("開始"));
        }
        // Answers that no question took are cleared after the press, so they cannot answer one of
        // the next round.
        for (int i = 0; i < 2; ++i)
            PromptSeam::queueAnswer(mbrYes);
        switch (pick(5)) {
        case 0: insertStep(dsNew); break;
        // Joining has two chances in five, which helps chains to build up.
        case 1: case 2: insertStep(dsJoin); break;
        case 3: updateStep(); break;
        default: deleteSelectedStep(); break;
        }
        PromptSeam::clear();

        const std::vector<Row> rows = tableRows();
        ASSERT_LE(rows.size(), std::size_t(MaxSteps)) << "op " << op;
        ASSERT_EQ(listRows(), rows) << "op " << op;
        // Rows past the last step must be blank, or a delete has left an old step showing.
        for (int r = static_cast<int>(rows.size()) + 1; r <= MaxSteps; ++r)
            ASSERT_TRUE(host.steps.text(r, colKey).isEmpty()) << "op " << op;
        // Chains: sequences 0..n-1, flag 1 when two or more, at most 20.
        for (std::size_t i = 0; i < rows.size();) {
            // The rows come in time order, so a chain is one run of equal times: i is its first
            // row and j ends one past its last.
            std::size_t j = i;
            while (j < rows.size() && rows[j].hour == rows[i].hour && rows[j].minute == rows[i].minute &&
                   rows[j].second == rows[i].second)
                ++j;
            const int length = static_cast<int>(j - i);
            ASSERT_LE(length, MaxChain) << "op " << op;
            for (std::size_t k = i; k < j; ++k) {
                ASSERT_EQ(rows[k].joinSeq, static_cast<int>(k - i)) << "op " << op;
                ASSERT_EQ(rows[k].joinFlg, length > 1 ? 1 : 0) << "op " << op;
            }
            i = j;
        }
        // Spacing: 30 s between times, also across midnight and against pattern 7.
        std::vector<int> seconds;
        for (const Row &r : rows)
            seconds.push_back(r.hour * 3600 + r.minute * 60 + r.second);
        // std::unique drops equal neighbours only, which is enough in time order: a chain then
        // counts as one time.
        seconds.erase(std::unique(seconds.begin(), seconds.end()), seconds.end());
        for (std::size_t i = 1; i < seconds.size(); ++i)
            ASSERT_GE(seconds[i] - seconds[i - 1], MinSpacing) << "op " << op;
        if (seconds.size() > 1) {
            // The gap over midnight. Steps at 0:00:20 and 23:59:59 would give 20 + 86400 - 86399 =
            // 21 and break the rule.
            ASSERT_GE(seconds.front() + DaySeconds - seconds.back(), MinSpacing) << "op " << op;
        }
        if (!seconds.empty()) {
            // 86400 - 10 is pattern 7's step at 23:59:50. A first step at 0:00:20 just passes with
            // 30 seconds; one at 0:00:00 would have 10.
            ASSERT_GE(seconds.front() + DaySeconds - (86400 - 10), MinSpacing) << "op " << op;
            // 5 is pattern 7's step at 0:00:05. A last step at 23:59:35 just passes, as 5 + 86400
            // - 86375 = 30.
            ASSERT_GE(5 + DaySeconds - seconds.back(), MinSpacing) << "op " << op;
        }
        // Content: something plays on every row.
        ASSERT_EQ(db.scalar(QStringLiteral("SELECT count(*) FROM tblBroadcast WHERE fldChime = 0 AND "
                                           "fldMessage = 0 AND fldTimeStamp = 0")).toInt(), 0);
        // Without a message the repeat count has to be 1.
        ASSERT_EQ(db.scalar(QStringLiteral("SELECT count(*) FROM tblBroadcast WHERE fldMessage = 0 AND "
                                           "fldMesRepeat <> 1")).toInt(), 0);
    }
    // Guards against a run that passes because nearly every edit was refused and the pattern
    // stayed almost empty.
    EXPECT_GT(tableRows().size(), 5u);
}

} // namespace
