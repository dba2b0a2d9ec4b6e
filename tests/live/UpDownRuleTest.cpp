// The time and period rules of a shift and a pause, against the cases that decide them: the
// stretch an earlier shift overruns, midnight on either side, the end of the day and the pause
// cutting a period back.
#include "live/mdlUpDownRule.h"

#include <gtest/gtest.h>

namespace {

// Only the times matter to the cases, but the settings hold full date-times so that a shift can
// reach into the day before or after.
const QDate kDay(2024, 3, 5);

// Kind 1 moves earlier and needs negative minutes, kind 2 moves later with positive ones: shift(1,
// 10, ...) stores -10.
UpDownSetting shift(int kind, int minutes, QTime from)
{
    UpDownSetting s;
    s.meUpDown = kind;
    s.miAddMinute = kind == 1 ? -minutes : minutes;
    s.mdUpDownTime = QDateTime(kDay, from);
    return s;
}

// meUpDown keeps its default, so the pause acts without a shift.
UpDownSetting pause(QTime from)
{
    UpDownSetting s;
    s.meSuspend = skPause;
    s.mdSuspendTime = QDateTime(kDay, from);
    return s;
}

// Written digit by digit because a period may end at 24:00:00, which QTime cannot represent.
std::string text(const ClockTime &t)
{
    const auto two = [](int n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); };
    return (two(t.hour) + ':' + two(t.minute) + ':' + two(t.second)).toStdString();
}

struct StepCase {
    const char *name;
    UpDownSetting setting;
    ClockTime time;
    int code;
    const char *after;
};

class UpDownStep : public ::testing::TestWithParam<StepCase> {};

TEST_P(UpDownStep, MovesKeepsOrDropsTheStep)
{
    const StepCase &c = GetParam();
    ClockTime time = c.time;
    EXPECT_EQ(gfnbUpDownStep(c.setting, time), c.code);
    // A dropped step has no meaningful time left, so only its code is compared.
    if (c.code != kUpDownDropped) {
        EXPECT_EQ(text(time), c.after);
    }
}

// With 10 minutes earlier from 12:00, the steps from 11:50:00 up to 12:00 are dropped, because the
// moved ones now take that stretch; 11:49:59 stays and 12:00:00 becomes 11:50:00. From 0:05 the
// stretch begins at 23:55 the day before, so 0:02 falls into it, and 0:05 itself would leave the
// day and is dropped. A step pushed past midnight, such as 23:55 plus 10 minutes, is dropped as
// well.
INSTANTIATE_TEST_SUITE_P(
    Steps, UpDownStep,
    ::testing::Values(StepCase{"LaterJustBefore", shift(2, 10, QTime(12, 0)), {11, 59, 59}, 0, "11:59:59"},
                      StepCase{"LaterAtTheTime", shift(2, 10, QTime(12, 0)), {12, 0, 0}, 1, "12:10:00"},
                      StepCase{"LaterPastMidnight", shift(2, 10, QTime(12, 0)), {23, 55, 0}, 9, ""},
                      StepCase{"EarlierInTheOverrunStretch", shift(1, 10, QTime(12, 0)), {11, 50, 0}, 9, ""},
                      StepCase{"EarlierJustBeforeTheStretch", shift(1, 10, QTime(12, 0)), {11, 49, 59}, 0, "11:49:59"},
                      StepCase{"EarlierAtTheTime", shift(1, 10, QTime(12, 0)), {12, 0, 0}, 1, "11:50:00"},
                      StepCase{"EarlierStretchFromTheDayBefore", shift(1, 10, QTime(0, 5)), {0, 2, 0}, 9, ""},
                      StepCase{"EarlierPulledToTheDayBefore", shift(1, 10, QTime(0, 5)), {0, 5, 0}, 9, ""},
                      StepCase{"PauseAtTheTime", pause(QTime(12, 0)), {12, 0, 0}, 9, ""},
                      StepCase{"PauseJustBefore", pause(QTime(12, 0)), {11, 59, 59}, 0, "11:59:59"},
                      StepCase{"OtherKindKeepsEverything", shift(3, 10, QTime(12, 0)), {13, 0, 0}, 0, "13:00:00"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(UpDownStep, AShiftOntoThePauseDropsTheStep)
{
    UpDownSetting both = shift(2, 10, QTime(12, 0));
    both.meSuspend = skPause;
    both.mdSuspendTime = QDateTime(kDay, QTime(12, 10));
    ClockTime before{11, 0, 0};
    ClockTime moved{12, 0, 0};
    // The step at 11:00 lies before both times and stays. The pause is tested against the time
    // after the shift, so the order of the two checks matters.
    EXPECT_EQ(gfnbUpDownStep(both, before), 0);
    EXPECT_EQ(gfnbUpDownStep(both, moved), 9);   // 12:10:00 after the shift: paused
}

// The code adds up what happened: 1 for a moved start, 2 for a moved end, 10 for an end cut back
// by a pause. 3 means both ends moved, and 9 stands apart for a dropped period.
struct PeriodCase {
    const char *name;
    UpDownSetting setting;
    ClockTime start;
    ClockTime end;
    int code;
    const char *after;   // "start-end"
};

class UpDownPeriod : public ::testing::TestWithParam<PeriodCase> {};

TEST_P(UpDownPeriod, MovesCutsOrDropsThePeriod)
{
    const PeriodCase &c = GetParam();
    ClockTime start = c.start;
    ClockTime end = c.end;
    EXPECT_EQ(fnbUpDownRange(c.setting, start, end), c.code);
    if (c.code != kUpDownDropped) {
        EXPECT_EQ(text(start) + "-" + text(end), c.after);
    }
}

// A period is trimmed where a step would be dropped. With 10 minutes earlier from 12:00, an end or
// start inside the stretch goes to 11:50, and 11:55 to 12:00 is dropped since both ends land
// there. A start pulled before midnight stops at 00:00:00, and an end pushed past it stops at
// 24:00:00. An end already at 24:00:00 is not moved later, so that case gives 1 and not 3.
INSTANTIATE_TEST_SUITE_P(
    Periods, UpDownPeriod,
    ::testing::Values(
        PeriodCase{"LaterKeepsTheEndOfTheDay", shift(2, 10, QTime(12, 0)), {23, 0, 0}, {24, 0, 0}, 1, "23:10:00-24:00:00"},
        PeriodCase{"LaterEndPastMidnight", shift(2, 10, QTime(12, 0)), {23, 0, 0}, {23, 55, 0}, 3, "23:10:00-24:00:00"},
        PeriodCase{"LaterStartPastMidnight", shift(2, 10, QTime(12, 0)), {23, 55, 0}, {23, 58, 0}, 9, ""},
        PeriodCase{"EarlierStartInTheStretch", shift(1, 10, QTime(12, 0)), {11, 55, 0}, {13, 0, 0}, 3, "11:50:00-12:50:00"},
        PeriodCase{"EarlierEndInTheStretch", shift(1, 10, QTime(12, 0)), {11, 0, 0}, {11, 55, 0}, 2, "11:00:00-11:50:00"},
        PeriodCase{"EarlierEndAtTheStretch", shift(1, 10, QTime(12, 0)), {11, 0, 0}, {11, 50, 0}, 0, "11:00:00-11:50:00"},
        PeriodCase{"EarlierStartMeetsEnd", shift(1, 10, QTime(12, 0)), {11, 55, 0}, {12, 0, 0}, 9, ""},
        PeriodCase{"EarlierFromMidnightKeepsMidnight", shift(1, 10, QTime(0, 5)), {0, 0, 0}, {1, 0, 0}, 2, "00:00:00-00:50:00"},
        PeriodCase{"EarlierStartPulledBeforeMidnight", shift(1, 10, QTime(0, 5)), {0, 7, 0}, {1, 0, 0}, 3, "00:00:00-00:50:00"},
        PeriodCase{"PauseCutsARunningPeriod", pause(QTime(12, 0)), {11, 0, 0}, {13, 0, 0}, 10, "11:00:00-12:00:00"},
        PeriodCase{"PauseDropsALaterPeriod", pause(QTime(12, 0)), {12, 0, 0}, {13, 0, 0}, 9, ""},
        PeriodCase{"PauseLeavesAnEarlierPeriod", pause(QTime(12, 0)), {10, 0, 0}, {11, 0, 0}, 0, "10:00:00-11:00:00"},
        PeriodCase{"PauseCutsTheEndOfTheDay", pause(QTime(12, 0)), {11, 0, 0}, {24, 0, 0}, 10, "11:00:00-12:00:00"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(UpDownMarks, ColoursFollowTheResult)
{
    EXPECT_TRUE(gfnPeriodMarks(9, 2).dropped);
    const PeriodMarks later = gfnPeriodMarks(3, 2);
    EXPECT_EQ(later.startColour, kLaterColour);
    EXPECT_EQ(later.endColour, kLaterColour);
    // 11 is 1 + 10: the start moved and takes the colour of the shift's direction, while the cut
    // end takes its own colour.
    const PeriodMarks cut = gfnPeriodMarks(11, 1);
    EXPECT_EQ(cut.startColour, kEarlierColour);
    EXPECT_EQ(cut.endColour, kCutBackColour);
    EXPECT_FALSE(gfnPeriodMarks(0, 1).marked());
}

} // namespace
