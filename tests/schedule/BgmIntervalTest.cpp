/*
 * Exercises the overlap check, saving, deleting and list texts of a pattern's BGM periods and its
 * interval broadcast. The database tests hand a BgmIntervalStep to the schedule functions, then
 * compare the result with the rows, the edit flags, the beeps and the chart's pixels. Questions
 * take their answers from a queue, so an answer has to be queued before the call that asks.
 * shownMessages() then gives the message numbers in the order they appeared.
 */
#include "tests/schedule/DayStepTestHost.h"

#include "core/ProgramState.h"
#include "platform/PromptSeam.h"
#include "platform/MsgBoxCodes.h"
#include "schedule/mdlBgmInterval.h"
#include "schedule/mdlTimeChart.h"

namespace {

class BgmIntervalTest : public DayStepTest {
protected:
    // Leaves the old keys and the message at their defaults, which makes the step a new one. Tests
    // of a change fill sOldStartKey and sOldEndKey afterwards.
    static BgmIntervalStep period(int sh, int sm, int ss, int eh, int em, int es)
    {
        BgmIntervalStep step;
        step.iPatternNo = Pattern;
        step.iStartHour = sh, step.iStartMinute = sm, step.iStartSecond = ss;
        step.iEndHour = eh, step.iEndMinute = em, step.iEndSecond = es;
        return step;
    }
    // The insert names no columns, so the values must follow the table's order: pattern, start,
    // end, comment, message. Both seconds are 0.
    void putBgm(int sh, int sm, int eh, int em)
    {
        db.execute(QStringLiteral("INSERT INTO tblBgm VALUES (?, ?, ?, 0, ?, ?, 0, '', 1)"), {Pattern, sh, sm, eh, em});
    }
    int bgmCount() { return db.scalar(QStringLiteral("SELECT count(*) FROM tblBgm")).toInt(); }
};

TEST_F(BgmIntervalTest, OverlapAgainstNineToTen)
{
    putBgm(9, 0, 10, 0);
    struct Case {
        const char *what;
        int sh, sm, ss, eh, em, es;
        bool accepted;
    };
    // The end of a period is exclusive: a start at 10:00:00 or an end at 9:00:00 only touches 9:00
    // to 10:00, while an end at 9:00:01 is already one second inside it.
    const Case cases[] = {
        {"touching after", 10, 0, 0, 11, 0, 0, true},
        {"touching before", 8, 0, 0, 9, 0, 0, true},
        {"starts inside", 9, 30, 0, 10, 30, 0, false},
        {"ends inside by a second", 8, 30, 0, 9, 0, 1, false},
        {"encloses", 8, 0, 0, 11, 0, 0, false},
        {"same period", 9, 0, 0, 10, 0, 0, false},
    };
    for (const Case &c : cases) {
        // Only a refusal shows a message, so an accepted case must not leave an answer in the
        // queue.
        if (!c.accepted)
            PromptSeam::queueAnswer(1);
        EXPECT_EQ(gfnfCheckBgmOverlap(db, period(c.sh, c.sm, c.ss, c.eh, c.em, c.es)), c.accepted) << c.what;
    }
    EXPECT_EQ(shownMessages(), (std::vector<int>{10, 10, 10, 10}));

    // Editing the period itself leaves its own row out.
    BgmIntervalStep edit = period(9, 0, 0, 9, 30, 0);
    // The old keys carry the stored 9:00 to 10:00, not the new 9:00 to 9:30, because they have to
    // match the row in the table.
    edit.sOldStartKey = gfnsTimeKey(9, 0, 0);
    edit.sOldEndKey = gfnsTimeKey(10, 0, 0);
    EXPECT_TRUE(gfnfCheckBgmOverlap(db, edit));
}

TEST_F(BgmIntervalTest, SavingAsksTheRightQuestionAndWritesThePeriod)
{
    // New inside the window: no question. End 24:00:00 is kept as hour 24.
    ASSERT_TRUE(gfnfSaveBgm(db, host, period(22, 0, 0, 24, 0, 0), false));
    // Packs the end into one number: 24 * 10000 + 0 + 0 = 240000. An end turned into 0:00:00 would
    // give 0.
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT fldEndHour * 10000 + fldEndMinute * 100 + fldEndSecond FROM tblBgm"))
                  .toInt(), 240000);
    EXPECT_TRUE(gDayStepState().gfBgmEdited);
    EXPECT_EQ(host.chart.pixelAtTwips(TimeChart::x(23, 0), TimeChart::BgmTop + 120), TimeChart::BgmColour);

    // New outside the window asks 44; No stores nothing.
    PromptSeam::queueAnswer(mbrNo);
    // The last argument says whether the period lies outside the window; for a new period false
    // asks nothing and true asks 44.
    EXPECT_FALSE(gfnfSaveBgm(db, host, period(6, 0, 0, 7, 0, 0), true));
    EXPECT_EQ(bgmCount(), 1);

    // Overwriting asks 5 inside the window, 45 outside.
    BgmIntervalStep edit = period(21, 0, 0, 24, 0, 0);
    // Old keys turn the save into an overwrite of the 22:00 row.
    edit.sOldStartKey = gfnsTimeKey(22, 0, 0);
    edit.sOldEndKey = gfnsTimeKey(24, 0, 0);
    edit.iMessage = 0;
    PromptSeam::queueAnswer(mbrYes);
    ASSERT_TRUE(gfnfSaveBgm(db, host, edit, false));
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT fldStartHour FROM tblBgm")).toInt(), 21);
    // The row now starts at 21:00, so the key must follow it or the save would look for a row that
    // is gone.
    edit.sOldStartKey = gfnsTimeKey(21, 0, 0);
    PromptSeam::queueAnswer(mbrNo);
    EXPECT_FALSE(gfnfSaveBgm(db, host, edit, true));
    EXPECT_EQ(shownMessages(), (std::vector<int>{44, 5, 45}));
    EXPECT_EQ(bgmCount(), 1);
}

TEST_F(BgmIntervalTest, APeriodMissingFromTheTableIsReportedNotOverwritten)
{
    BgmIntervalStep edit = period(9, 0, 0, 10, 0, 0);
    edit.sOldStartKey = gfnsTimeKey(8, 0, 0);
    edit.sOldEndKey = gfnsTimeKey(9, 0, 0);
    gState().gfDebugMode = true;   // where the report shows itself
    PromptSeam::queueAnswer(mbrOk);
    EXPECT_FALSE(gfnfSaveBgm(db, host, edit, false));
    EXPECT_TRUE(PromptSeam::shown().back().text.endsWith(QStringLiteral("更新なのに登録がない")));
    // One reload brings the list back to what the table holds, and no row is inserted in place of
    // the missing one.
    EXPECT_EQ(host.bgmReloads, 1);
    EXPECT_EQ(bgmCount(), 0);
}

TEST_F(BgmIntervalTest, DeletingAPeriodAndTheIntervalAsksAndBeepsWhenAbsent)
{
    putBgm(9, 0, 10, 0);
    // Both keys must match: the stored period ends at 10:00, so 11:00 finds nothing. No interval
    // is stored either, which makes the second beep.
    EXPECT_FALSE(gfnfDeleteBgm(db, host, Pattern, gfnsTimeKey(9, 0, 0), gfnsTimeKey(11, 0, 0)));
    EXPECT_FALSE(gfnfDeleteInterval(db, host, Pattern));
    EXPECT_EQ(host.beeps, 2);

    PromptSeam::queueAnswer(mbrNo);
    EXPECT_FALSE(gfnfDeleteBgm(db, host, Pattern, gfnsTimeKey(9, 0, 0), gfnsTimeKey(10, 0, 0)));
    PromptSeam::queueAnswer(mbrYes);
    EXPECT_TRUE(gfnfDeleteBgm(db, host, Pattern, gfnsTimeKey(9, 0, 0), gfnsTimeKey(10, 0, 0)));
    EXPECT_EQ(bgmCount(), 0);
    EXPECT_EQ(shownMessages(), (std::vector<int>{1, 1}));
}

TEST_F(BgmIntervalTest, TheIntervalBroadcastIsOneRowPerPattern)
{
    BgmIntervalStep interval = period(9, 0, 0, 12, 0, 0);
    interval.iInterval = 5;
    interval.iBroadcast = {4, 8, 0, 0, 0, 0};
    ASSERT_TRUE(gfnfSaveInterval(db, host, interval, false));
    // Saved again without old keys, the interval still replaces the pattern's row, after question
    // 5.
    interval.iInterval = 10;
    PromptSeam::queueAnswer(mbrYes);
    ASSERT_TRUE(gfnfSaveInterval(db, host, interval, false));
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT count(*) FROM tblInterval")).toInt(), 1);
    // 10 * 10000 + 4 * 100 + 8 + 0 = 100408 checks the new interval and the first three messages
    // at once.
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT fldInterval * 10000 + fldBroadcast1 * 100 + fldBroadcast2 + "
                                       "fldBroadcast3 FROM tblInterval")).toInt(), 100408);
    EXPECT_TRUE(gDayStepState().gfIntervalEdited);
    EXPECT_EQ(host.chart.pixelAtTwips(TimeChart::x(10, 0), TimeChart::IntervalTop + 120), TimeChart::IntervalColour);

    PromptSeam::queueAnswer(mbrYes);
    EXPECT_TRUE(gfnfDeleteInterval(db, host, Pattern));
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT count(*) FROM tblInterval")).toInt(), 0);
    EXPECT_EQ(shownMessages(), (std::vector<int>{5, 1}));
}

TEST_F(BgmIntervalTest, ListTextsAreExact)
{
    EXPECT_EQ(gfnvIntervalListText(5, {1, 12, 0, 0, 0, 0}), QStringLiteral("　５分間隔 放送  1ch → 12ch"));
    // The text stops at the first 0, so the 7 behind it is not shown.
    EXPECT_EQ(gfnvIntervalListText(15, {3, 0, 7, 0, 0, 0}), QStringLiteral("１５分間隔 放送  3ch"));
    // 朝 takes 2 of the 30 bytes, leaving 28 blanks; the three letters of BGM below leave 27.
    EXPECT_EQ(gfnvBgmListText(QStringLiteral("朝"), 7),
              QStringLiteral("朝") + QString(28, ' ') + QString(22, ' ') + QStringLiteral(" 7ch"));
    EXPECT_EQ(gfnvBgmListText(QStringLiteral("BGM"), 0),
              QStringLiteral("BGM") + QString(27, ' ') + QString(22, ' ') + QStringLiteral("外部"));
    // Cut at 30 bytes of the Japanese code page: fifteen double-byte characters.
    EXPECT_EQ(gfnvBgmListText(QString(20, QChar(0x3042)), 12), QString(15, QChar(0x3042)) + QString(22, ' ') +
                                                                   QStringLiteral("12ch"));
}

} // namespace
