#include "schedule/mdlMonthCalendar.h"

#include "core/ProgramState.h"

#include <QDate>
#include <QStringList>
#include <gtest/gtest.h>

namespace {

const QString kSubstitute = QStringLiteral("振替休日");

// Every base pattern tells where it came from: 10 x the weekday's count in the month + weekday.
int generalBasePattern(int year, int month, int day)
{
    const int weekday = QDate(year, month, day).dayOfWeek() % 7 + 1;
    return 10 * ((day - 1) / 7 + 1) + weekday;
}

class MonthCalendarTest : public ::testing::Test {
protected:
    void SetUp() override { resetProgramState(); }
    void TearDown() override { resetProgramState(); }

    void addGeneralBase()
    {
        for (int weekNo = 1; weekNo <= 5; ++weekNo)
            for (int week = 1; week <= 7; ++week)
                sources.base.push_back({0, weekNo, week, 10 * weekNo + week, QStringLiteral("通常")});
    }
    void addHoliday(int month, int code, const QString &name, int onHoliday = 1, int onSubstitute = 2, int onSunday = 3)
    {
        sources.nationalHolidays.push_back({month, code, name, onHoliday, onSubstitute, onSunday});
    }
    void addInBetweenRule(int pattern = 7) { addHoliday(13, 36, QStringLiteral("国民の休日"), pattern, 255, 255); }

    MonthCalendar make(int year, int month)
    {
        MonthCalendar calendar;
        reports.clear();
        gsbMakeMonthCalendar(year, month, calendar, sources, [this](const QString &text) { reports << text; });
        return calendar;
    }

    CalendarSources sources;
    QStringList reports;
};

struct Day {
    int pattern;
    std::uint32_t colour;
    std::int32_t mark;
    QString name;
};

void expectDay(const MonthCalendar &c, int day, const Day &want)
{
    EXPECT_EQ(c.pattern[day], want.pattern) << "day " << day;
    EXPECT_EQ(c.colour[day], want.colour) << "day " << day;
    EXPECT_EQ(c.holidayMark[day], want.mark) << "day " << day;
    EXPECT_EQ(c.name[day], want.name) << "day " << day;
}

TEST_F(MonthCalendarTest, GeneralBaseScheduleCoversEveryDayByWeekdayCount)
{
    addGeneralBase();
    sources.base.push_back({3, 0, 2, 99, QStringLiteral("学校版の行")}); // ignored in this edition
    for (int month = 1; month <= 12; ++month) {
        const MonthCalendar c = make(2024, month);
        for (int day = 1; day <= QDate(2024, month, 1).daysInMonth(); ++day)
            expectDay(c, day, {generalBasePattern(2024, month, day), dcBase, 0, QStringLiteral("通常")});
        for (int day = QDate(2024, month, 1).daysInMonth() + 1; day <= 31; ++day)
            EXPECT_EQ(c.colour[day], 0u) << "day past the month written";
    }
}

TEST_F(MonthCalendarTest, SchoolBaseScheduleTakesWeeklyRowsThenSaturdayRowsByWeekNumber)
{
    gState().gfSchoolMode = true;
    for (int week = 1; week <= 7; ++week)
        sources.base.push_back({5, 0, week, week, QStringLiteral("五月")});
    sources.base.push_back({20, 2, 7, 50, QStringLiteral("第2土曜")});
    sources.base.push_back({0, 1, 2, 99, QStringLiteral("一般版の行")}); // ignored in this edition

    // May 2026 starts on a Friday: its Saturdays are the 2nd, 9th, 16th, 23rd and 30th.
    const MonthCalendar may = make(2026, 5);
    for (int day = 1; day <= 31; ++day) {
        if (day == 9)
            expectDay(may, day, {50, dcBase, 0, QStringLiteral("第2土曜")});
        else
            expectDay(may, day, {QDate(2026, 5, day).dayOfWeek() % 7 + 1, dcBase, 0, QStringLiteral("五月")});
    }
    // June has no weekly rows: only its 2nd Saturday (the 13th) is covered.
    const MonthCalendar june = make(2026, 6);
    for (int day = 1; day <= 30; ++day)
        EXPECT_EQ(june.colour[day], day == 13 ? dcBase : 0u) << day;
    EXPECT_EQ(june.pattern[13], 50);
}

TEST_F(MonthCalendarTest, LaterSourcesOverrideEarlierOnesWithTheirColour)
{
    addGeneralBase();
    const int base = generalBasePattern(2026, 5, 5);
    MonthCalendar c = make(2026, 5);
    expectDay(c, 5, {base, dcBase, 0, QStringLiteral("通常")});

    addHoliday(5, 5, QStringLiteral("こどもの日"), 10, 11, 12);
    c = make(2026, 5);
    expectDay(c, 5, {10, dcNationalHoliday, 255, QStringLiteral("こどもの日")});

    sources.yearlyHolidays.push_back({5, 5, 20, QStringLiteral("創立記念日")});
    c = make(2026, 5);
    expectDay(c, 5, {20, dcHoliday, 255, QStringLiteral("創立記念日")}); // the day number stays red

    sources.specialDays.push_back({2026, 5, 5, 30, QStringLiteral("運動会")});
    sources.specialDays.push_back({2027, 5, 6, 31, QStringLiteral("翌年")});
    c = make(2026, 5);
    expectDay(c, 5, {30, dcSpecialDay, 255, QStringLiteral("運動会")});
    expectDay(c, 6, {generalBasePattern(2026, 5, 6), dcBase, 0, QStringLiteral("通常")});
}

TEST_F(MonthCalendarTest, SundayHolidayGetsSundayPatternAndTheNextFreeDayIsItsSubstitute)
{
    addGeneralBase();
    // 2026-05-03 is a Sunday, followed by two more holidays: the substitute falls on Wednesday.
    addHoliday(5, 3, QStringLiteral("憲法記念日"));
    addHoliday(5, 4, QStringLiteral("みどりの日"));
    addHoliday(5, 5, QStringLiteral("こどもの日"));
    MonthCalendar c = make(2026, 5);
    expectDay(c, 3, {3, dcNationalHoliday, 255, QStringLiteral("憲法記念日")});
    expectDay(c, 4, {1, dcNationalHoliday, 255, QStringLiteral("みどりの日")});
    expectDay(c, 5, {1, dcNationalHoliday, 255, QStringLiteral("こどもの日")});
    expectDay(c, 6, {2, dcNationalHoliday, 255, kSubstitute});
    expectDay(c, 7, {generalBasePattern(2026, 5, 7), dcBase, 0, QStringLiteral("通常")});

    // The school edition uses the holiday pattern for all three cases.
    gState().gfSchoolMode = true;
    sources.base = {{20, 1, 1, 40, QStringLiteral("日曜")}};
    c = make(2026, 5);
    for (int day : {3, 4, 5, 6})
        EXPECT_EQ(c.pattern[day], 1) << day;
}

TEST_F(MonthCalendarTest, UnsetHolidayPatternsKeepTheBaseDay)
{
    addGeneralBase();
    addHoliday(5, 3, QStringLiteral("憲法記念日"), 255, 255, 255);
    const MonthCalendar c = make(2026, 5);
    expectDay(c, 3, {generalBasePattern(2026, 5, 3), dcBase, 255, QStringLiteral("憲法記念日")});
    expectDay(c, 4, {generalBasePattern(2026, 5, 4), dcBase, 255, kSubstitute});
}

TEST_F(MonthCalendarTest, WeekdayRuleOnASundayTakesTheHolidayPatternAndHasNoSubstitute)
{
    addGeneralBase();
    addHoliday(5, 51, QStringLiteral("第2日曜"), 5, 6, 8); // 2026-05-10
    const MonthCalendar c = make(2026, 5);
    expectDay(c, 10, {5, dcNationalHoliday, 255, QStringLiteral("第2日曜")});
    EXPECT_EQ(c.holidayMark[11], 0);
}

TEST_F(MonthCalendarTest, OfTwoHolidaysOnOneDayTheLowerCodeDecides)
{
    addGeneralBase();
    // Given in either order, the fixed day (code 11) is applied after the 2nd Monday (code 52).
    for (bool fixedFirst : {true, false}) {
        sources.nationalHolidays.clear();
        if (fixedFirst)
            addHoliday(5, 11, QStringLiteral("固定"), 5);
        addHoliday(5, 52, QStringLiteral("第2月曜"), 6);
        if (!fixedFirst)
            addHoliday(5, 11, QStringLiteral("固定"), 5);
        const MonthCalendar c = make(2026, 5);
        expectDay(c, 11, {5, dcNationalHoliday, 255, QStringLiteral("固定")});
    }
}

TEST_F(MonthCalendarTest, SundayHolidayOnTheLastDayMovesItsSubstituteToTheNextMonth)
{
    addGeneralBase();
    // 2026-05-31 is a Sunday, so June starts on a Monday.
    addHoliday(5, 31, QStringLiteral("月末"), 1, 2, 3);
    const MonthCalendar may = make(2026, 5);
    expectDay(may, 31, {3, dcNationalHoliday, 255, QStringLiteral("月末")});
    EXPECT_EQ(std::count(may.name.begin(), may.name.end(), kSubstitute), 0);

    MonthCalendar june = make(2026, 6);
    expectDay(june, 1, {2, dcNationalHoliday, 255, kSubstitute});
    expectDay(june, 2, {generalBasePattern(2026, 6, 2), dcBase, 0, QStringLiteral("通常")});

    // A holiday on the 1st takes the day; the substitute moves on, with its pattern.
    addHoliday(6, 1, QStringLiteral("一日"), 4, 255, 255);
    june = make(2026, 6);
    expectDay(june, 1, {4, dcNationalHoliday, 255, QStringLiteral("一日")});
    expectDay(june, 2, {2, dcNationalHoliday, 255, kSubstitute});

    // Without a substitute pattern the moved substitute keeps its base day.
    sources.nationalHolidays[0].monday = 255;
    june = make(2026, 6);
    expectDay(june, 2, {generalBasePattern(2026, 6, 2), dcBase, 255, kSubstitute});

    // January looks back at December 31 of the previous year (2023-12-31 was a Sunday).
    addHoliday(12, 31, QStringLiteral("大晦日"), 1, 9, 3);
    const MonthCalendar january = make(2024, 1);
    expectDay(january, 1, {9, dcNationalHoliday, 255, kSubstitute});
}

TEST_F(MonthCalendarTest, InBetweenRuleFillsAWeekdayBetweenTwoHolidays)
{
    addGeneralBase();
    addHoliday(2, 3, QStringLiteral("三日"));
    addHoliday(2, 5, QStringLiteral("五日"));
    MonthCalendar c = make(2026, 2);
    EXPECT_EQ(c.holidayMark[4], 0) << "rule row absent: rule off";

    addInBetweenRule(7);
    c = make(2026, 2); // 2026-02-04 is a Wednesday
    expectDay(c, 4, {7, dcNationalHoliday, 255, QStringLiteral("国民の休日")});

    sources.nationalHolidays[0].month = sources.nationalHolidays[1].month = 1;
    c = make(2026, 1); // 2026-01-04 is a Sunday
    expectDay(c, 4, {generalBasePattern(2026, 1, 4), dcBase, 0, QStringLiteral("通常")});
}

TEST_F(MonthCalendarTest, SubstituteHolidaysDoNotCountForTheInBetweenRule)
{
    addGeneralBase();
    addInBetweenRule();
    // June 2026: the 1st is the substitute of Sunday 31 May, the 3rd a holiday.
    addHoliday(5, 31, QStringLiteral("月末"));
    addHoliday(6, 3, QStringLiteral("三日"));
    MonthCalendar c = make(2026, 6);
    EXPECT_EQ(c.holidayMark[2], 0);

    // In debug mode the substitute is named after its holiday; it still does not count.
    gState().gfDebugMode = true;
    sources.nationalHolidays = {};
    addInBetweenRule();
    addHoliday(5, 3, QStringLiteral("憲法記念日")); // Sunday 2026-05-03, substitute on the 4th
    addHoliday(5, 6, QStringLiteral("六日"));
    c = make(2026, 5);
    EXPECT_EQ(c.name[4], QStringLiteral("振替休日,憲法記念日"));
    EXPECT_EQ(c.holidayMark[5], 0);
}

// A clerk may name a national-holiday row "振替休日" (or begin its name so): the day is then
// treated by its name, as the engine's own substitute holidays are.
TEST_F(MonthCalendarTest, ARowNamedAsASubstituteHolidayIsTreatedAsOne)
{
    struct Case {
        const char *name;
        bool countsForInBetween;   // beside 文化の日 (Wednesday 2027-11-03) on Friday the 5th
        bool movedOn;              // by a fixed holiday on its day (Monday 2026-05-11)
    };
    const Case cases[] = {
        {"振替休日", false, true},
        {"振替休日（創立）", false, false},
        {"記念日", true, false},
    };
    addGeneralBase();
    const QString inBetween = QStringLiteral("国民の休日");
    for (const Case &tc : cases) {
        SCOPED_TRACE(tc.name);
        const QString name = QString::fromUtf8(tc.name);
        sources.nationalHolidays.clear();
        addInBetweenRule(0);
        addHoliday(11, 3, QStringLiteral("文化の日"));
        addHoliday(11, 5, name);
        addHoliday(5, 52, name, 4); // the 2nd Monday, applied before the fixed day
        addHoliday(5, 11, QStringLiteral("固定"), 5);

        const MonthCalendar november = make(2027, 11);
        if (tc.countsForInBetween)
            expectDay(november, 4, {0, dcNationalHoliday, 255, inBetween});
        else
            expectDay(november, 4, {generalBasePattern(2027, 11, 4), dcBase, 0, QStringLiteral("通常")});

        const MonthCalendar may = make(2026, 5);
        expectDay(may, 11, {5, dcNationalHoliday, 255, QStringLiteral("固定")});
        if (tc.movedOn)
            expectDay(may, 12, {4, dcNationalHoliday, 255, kSubstitute});
        else
            expectDay(may, 12, {generalBasePattern(2026, 5, 12), dcBase, 0, QStringLiteral("通常")});
    }
}

TEST_F(MonthCalendarTest, DebugModeNamesTheSubstituteButMovesItAsUsual)
{
    addGeneralBase();
    addInBetweenRule();
    // The autumnal equinox of 2024 is Sunday the 22nd; a holiday on the 23rd pushes its
    // substitute on to the 24th.
    addHoliday(9, 35, QStringLiteral("秋分の日"), 1, 2, 3);
    addHoliday(9, 23, QStringLiteral("記念日"), 4, 5, 6);
    const MonthCalendar plain = make(2024, 9);
    expectDay(plain, 22, {3, dcNationalHoliday, 255, QStringLiteral("秋分の日")});
    expectDay(plain, 23, {4, dcNationalHoliday, 255, QStringLiteral("記念日")});
    expectDay(plain, 24, {2, dcNationalHoliday, 255, kSubstitute});

    gState().gfDebugMode = true;
    const MonthCalendar debug = make(2024, 9);
    EXPECT_EQ(debug.pattern, plain.pattern);
    EXPECT_EQ(debug.colour, plain.colour);
    EXPECT_EQ(debug.holidayMark, plain.holidayMark);
    EXPECT_EQ(debug.name[24], QStringLiteral("振替休日,秋分の日"));
}

TEST_F(MonthCalendarTest, BadHolidayRowsAreReportedOnceAndSkipped)
{
    addGeneralBase();
    addHoliday(2, 29, QStringLiteral("閏日"));
    addHoliday(4, 31, QStringLiteral("無い日"));
    addHoliday(6, 35, QStringLiteral("六月の分点"));
    addHoliday(6, 40, QStringLiteral("範囲外"));
    addHoliday(6, 49, QStringLiteral("曜日なし"));
    addHoliday(6, 80, QStringLiteral("曜日なし"));
    addHoliday(6, 87, QStringLiteral("第5土曜")); // June 2026 has four Saturdays
    addHoliday(6, 10, QStringLiteral("正常"));

    MonthCalendar c = make(2026, 2);
    EXPECT_TRUE(reports.isEmpty()) << "29 February of a common year passes silently";
    EXPECT_EQ(c.holidayMark, MonthCalendar{}.holidayMark);
    make(2024, 2);
    EXPECT_TRUE(reports.isEmpty());

    make(2026, 4);
    EXPECT_EQ(reports, QStringList{QStringLiteral("祝日の日登録エラー")});

    c = make(2026, 6);
    EXPECT_EQ(reports, (QStringList{QStringLiteral("祝日の日登録エラー"), QStringLiteral("春分、秋分の日月エラー")}));
    expectDay(c, 10, {1, dcNationalHoliday, 255, QStringLiteral("正常")});
    for (int day = 1; day <= 30; ++day)
        EXPECT_EQ(c.holidayMark[day], day == 10 ? 255 : 0) << day;
}

TEST_F(MonthCalendarTest, YearlyHolidaysAndSpecialDaysOnlyLandOnRealDays)
{
    addGeneralBase();
    sources.yearlyHolidays.push_back({2, 29, 9, QStringLiteral("閏日")});
    for (int day : {0, 29, 30, 31, 32, 99})
        sources.specialDays.push_back({2026, 2, day, 8, QStringLiteral("無い日")});

    const MonthCalendar leap = make(2024, 2);
    expectDay(leap, 29, {9, dcHoliday, 0, QStringLiteral("閏日")});

    const MonthCalendar common = make(2026, 2);
    for (int day = 29; day <= 31; ++day)
        expectDay(common, day, {0, 0u, 0, QString()});
    EXPECT_EQ(common.colour[0], 0u);
}

} // namespace
