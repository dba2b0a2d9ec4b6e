// The unit-data day view's rules on a hand-made stored day: the grid texts, the day's shift
// and pause from the export's table, and the grids with them applied.
#include "live/mdlUtilDayStep.h"
#include "tests/support/Bytes.h"

#include <gtest/gtest.h>

namespace {

const QDate kDay(2024, 3, 5);

// The stored block: steps 08:30:15 ch 3 message 1 ×2 with a follower, a time signal, the
// external chime, an end mark, then a slot with data that must not show.
QByteArray storedDay()
{
    QByteArray block(TodayBlock::Size, char(0xFF));
    block.replace(0, 6, bytes({0x20, 0x24, 0x03, 0x05, 12, 2}));
    const QByteArray steps = bytes({0x08, 0x30, 0x15, 3, 101, 2,        // 1
                                    0xAA, 0xAA, 0xAA, 4, 0, 1,          // 2: a follower
                                    0x12, 0x00, 0x00, 0xFA, 0, 1,       // 3: the time signal
                                    0x23, 0x55, 0x00, 31, 0, 1,         // 4: the external chime
                                    0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, // 5: the end
                                    0x13, 0x00, 0x00, 1, 0, 1});        // 6: never shown
    block.replace(TodayBlock::Steps, steps.size(), steps);
    block.replace(TodayBlock::Interval, 13, bytes({0x11, 0x00, 0x00, 0x13, 0x00, 0x00, 15, 101, 102, 0, 0, 0, 0}));
    block.replace(TodayBlock::Bgm, 14, bytes({0x23, 0x00, 0x00, 0x24, 0x00, 0x00, 249,
                                              0x07, 0x00, 0x00, 0x08, 0x00, 0x00, 105}));
    return block;
}

// A table with one shift and one pause on kDay, entries on other days and a damaged record.
QByteArray table(bool withShift)
{
    QByteArray t(180, char(0xFF));
    QByteArray shifts = bytes({0x20, 0x24, 0x03, 0x06, 0x08, 0x00, 0x00, 0, 1, 5,    // the next day
                               0x20, 0x24, 0x13, 0x45, 0x08, 0x00, 0x00, 0, 2, 5});  // no BCD date
    if (withShift)
        shifts += bytes({0x20, 0x24, 0x03, 0x05, 0x12, 0x00, 0x00, 0, 2, 10});
    t.replace(0, shifts.size(), shifts);
    t.replace(100, 8, bytes({0x20, 0x24, 0x03, 0x05, 0x15, 0x00, 0x00, 0}));
    return t;
}

QString column(const DayViewGrids &g, int row, int col) { return g.broadcast[row][col].text; }

TEST(UtilDayStep, StoredDayShowsAsTheUnitKeepsIt)
{
    const DayViewGrids g = gfnStoredDayGrids(gfnDecodeTodaySchedule(storedDay()));
    EXPECT_EQ(column(g, 0, 0), QStringLiteral(" 8:30:15"));
    EXPECT_EQ(column(g, 0, 2), QStringLiteral("3"));
    EXPECT_EQ(column(g, 0, 3), QStringLiteral(" 1"));
    EXPECT_EQ(column(g, 0, 4), QStringLiteral("2"));
    EXPECT_EQ(column(g, 1, 0), QStringLiteral("↓　"));
    EXPECT_EQ(column(g, 2, 2), QStringLiteral("時報"));
    EXPECT_TRUE(column(g, 2, 3).isEmpty());
    EXPECT_EQ(column(g, 3, 2), QStringLiteral("外部"));
    EXPECT_TRUE(column(g, 4, 0).isEmpty());
    EXPECT_TRUE(column(g, 5, 0).isEmpty());
    EXPECT_EQ(g.interval[2].text, QStringLiteral("15分  1ch →  2ch →  0ch →  0ch →  0ch →  0ch"));
    EXPECT_EQ(g.bgm[0][1].text, QStringLiteral("24:00:00"));
    EXPECT_EQ(g.bgm[0][3].text, QStringLiteral("0"));
    EXPECT_EQ(g.bgm[1][3].text, QStringLiteral("5"));
    EXPECT_EQ(g.broadcast[0][0].back, kDayViewBack);
}

TEST(UtilDayStep, TheDaysShiftAndPauseFillTheLabels)
{
    const DayUpDown both = sbReadDayUpDown(table(true), kDay);
    EXPECT_TRUE(both.found);
    EXPECT_EQ(both.lblMoveMode[0], QStringLiteral("繰下げ"));
    EXPECT_EQ(both.lblMoveTime[0], QStringLiteral("12:00:00"));
    EXPECT_EQ(both.lblMoveMinute, QStringLiteral("10分"));
    EXPECT_EQ(both.lblMoveMode[1], QStringLiteral("休止"));
    EXPECT_EQ(both.lblMoveTime[1], QStringLiteral("15:00:00"));
    EXPECT_EQ(both.setting.miAddMinute, 10);

    const DayUpDown pauseOnly = sbReadDayUpDown(table(false), kDay);
    EXPECT_EQ(pauseOnly.lblMoveMode[0], QStringLiteral("休止"));
    EXPECT_EQ(pauseOnly.lblMoveTime[0], QStringLiteral("15:00:00"));
    EXPECT_EQ(pauseOnly.setting.meUpDown, 0);

    EXPECT_FALSE(sbReadDayUpDown(table(true), kDay.addDays(2)).found);
}

TEST(UtilDayStep, AppliedDayRetimesAndColoursTheRows)
{
    DayViewGrids g = gfnStoredDayGrids(gfnDecodeTodaySchedule(storedDay()));
    UpDownSetting later;
    later.meUpDown = 2;
    later.miAddMinute = 10;
    later.mdUpDownTime = QDateTime(kDay, QTime(12, 0));
    sbShowAppliedDay(g, later);

    EXPECT_EQ(column(g, 0, 0), QStringLiteral(" 8:30:15"));   // before the shift
    EXPECT_EQ(g.broadcast[0][0].back, kDayViewBack);
    EXPECT_EQ(column(g, 2, 0), QStringLiteral("12:10:00"));
    EXPECT_EQ(g.broadcast[2][0].back, kLaterColour);
    for (int col = 0; col < 5; ++col)
        EXPECT_EQ(g.broadcast[3][col].back, kDroppedColour) << col;   // 23:55:00 pushed past midnight
    EXPECT_EQ(g.broadcast[3][5].back, kDayViewBack);
    EXPECT_EQ(g.bgm[0][0].text + g.bgm[0][1].text, QStringLiteral("23:10:0024:00:00"));
    EXPECT_EQ(g.bgm[0][0].back, kLaterColour);
    EXPECT_EQ(g.bgm[0][1].back, kDayViewBack);

    // A chain moves with its head, the follower keeping its mark.
    DayViewGrids chain = gfnStoredDayGrids(gfnDecodeTodaySchedule(storedDay()));
    later.mdUpDownTime = QDateTime(kDay, QTime(8, 0));
    sbShowAppliedDay(chain, later);
    EXPECT_EQ(column(chain, 0, 0), QStringLiteral(" 8:40:15"));
    EXPECT_EQ(column(chain, 1, 0), QStringLiteral("↓　"));
    EXPECT_EQ(chain.broadcast[1][0].back, kLaterColour);
    EXPECT_EQ(chain.interval[0].text + chain.interval[1].text, QStringLiteral("11:10:0013:10:00"));

    // A pause cuts the interval broadcast back to its time.
    DayViewGrids paused = gfnStoredDayGrids(gfnDecodeTodaySchedule(storedDay()));
    sbShowAppliedDay(paused, sbReadDayUpDown(table(false), kDay).setting);
    EXPECT_EQ(paused.interval[1].text, QStringLiteral("13:00:00"));
    UpDownSetting noon;
    noon.meSuspend = skPause;
    noon.mdSuspendTime = QDateTime(kDay, QTime(12, 0));
    DayViewGrids cut = gfnStoredDayGrids(gfnDecodeTodaySchedule(storedDay()));
    sbShowAppliedDay(cut, noon);
    EXPECT_EQ(cut.interval[1].text, QStringLiteral("12:00:00"));
    EXPECT_EQ(cut.interval[1].back, kCutBackColour);
    EXPECT_EQ(cut.broadcast[2][1].back, kDroppedColour);
}

} // namespace
