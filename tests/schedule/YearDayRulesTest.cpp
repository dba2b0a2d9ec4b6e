// Rules of the annual calendar that need no window: which rest days ask before a pattern is
// painted on them, the days a block covers, and the star of a marked day.

#include "core/mdlLocalSetting.h"
#include "schedule/UnitShiftMarks.h"
#include "schedule/YearDayStore.h"
#include "schedule/mdlMonthCalendar.h"

#include <gtest/gtest.h>

namespace {

TEST(YearDayRules, OnlyTheWarnedSourceOfARestDayAsks)
{
    // Day 1 a base rest day, 2 a holiday without broadcast, 3 a holiday with broadcast, 4 a
    // yearly holiday and 5 a special day without broadcast.
    MonthCalendar month;
    const std::pair<std::uint32_t, int> days[] = {
        {dcBase, 0}, {dcNationalHoliday, 0}, {dcNationalHoliday, 3}, {dcHoliday, 0}, {dcSpecialDay, 0}};
    for (int day = 1; day <= 5; ++day) {
        month.colour[day] = days[day - 1].first;
        month.pattern[day] = static_cast<std::uint8_t>(days[day - 1].second);
    }
    const RestDayWarnFlags nationalOnly{false, true, false, false};
    EXPECT_FALSE(gfnfIsWarnedRestDay(nationalOnly, month, 1));
    EXPECT_TRUE(gfnfIsWarnedRestDay(nationalOnly, month, 2));
    EXPECT_FALSE(gfnfIsWarnedRestDay(nationalOnly, month, 3));
    EXPECT_FALSE(gfnfIsWarnedRestDay(nationalOnly, month, 4));
    const RestDayWarnFlags all{true, true, true, true};
    for (int day : {1, 2, 4, 5})
        EXPECT_TRUE(gfnfIsWarnedRestDay(all, month, day)) << day;

    // The setting warns only while switched on, and a source only with its own value 1.
    const RestDayWarnFlags off = gfnRestDayWarnFlags({0, 1, 1, 1, 1});
    EXPECT_FALSE(off.any());
    const RestDayWarnFlags on = gfnRestDayWarnFlags({1, 0, 1, 2, 1});
    EXPECT_FALSE(on.base);
    EXPECT_TRUE(on.nationalHoliday);
    EXPECT_FALSE(on.yearlyHoliday);
    EXPECT_TRUE(on.specialDay);
}

TEST(YearDayRules, ABlockHoldsOnlyTheMonthsRealDays)
{
    // February 2026 starts on a Sunday and has exactly four weeks.
    EXPECT_EQ((YearDayBlock{2026, 2, 4, 6, 6, 7}.days()), (std::vector<int>{27, 28}));
    EXPECT_EQ((YearDayBlock{2026, 2, 1, 6, 1, 1}.days()), (std::vector<int>{1, 8, 15, 22}));
    // 2024 is a leap year: Thursday the 29th is there.
    EXPECT_EQ((YearDayBlock{2024, 2, 5, 5, 1, 7}.days()), (std::vector<int>{25, 26, 27, 28, 29}));
}

TEST(YearDayRules, AMarkedDayGetsOneStar)
{
    const std::pair<const char *, const char *> cells[] = {
        {"12", "* 12"}, {"5", "*  5"}, {"99", "* 99"}, {"OFF", "OFF"}, {"", ""}, {"* 12", "* 12"}};
    for (const auto &[cell, shown] : cells)
        EXPECT_EQ(gfnsStarPatternText(QString::fromUtf8(cell)), QString::fromUtf8(shown)) << cell;
    EXPECT_EQ(gfnsAddTipWord(QStringLiteral("平日 休止"), QStringLiteral("休止")), QStringLiteral("平日 休止"));
}

TEST(YearDayRules, ShortOrDamagedTablesGiveWhatTheyHold)
{
    // A table cut inside its first shift record, and one whose today is flagged but damaged.
    QByteArray cut(25, char(0));
    EXPECT_TRUE(gfnUnitShiftMarks(cut).empty());
    QByteArray table(210, char(0xFF));
    table.replace(201, 9, QByteArray("\x20\x26\x13\x01\x00\x00\x00\x00\x01", 9));
    EXPECT_TRUE(gfnUnitShiftMarks(table).empty());
    table[203] = 0x12;
    ASSERT_EQ(gfnUnitShiftMarks(table).size(), 1u);
    EXPECT_EQ(gfnUnitShiftMarks(table)[0].date, QDate(2026, 12, 1));
}

} // namespace
