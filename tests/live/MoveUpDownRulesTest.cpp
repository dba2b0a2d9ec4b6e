// The time-shift screen's rules without the screen: the date checks of an entry and what the
// preview of a day hands to the today's-schedule screen.

#include "live/mdlMoveUpDown.h"

#include <gtest/gtest.h>

namespace {

// A fixed day in place of the clock, so the limits below hold whenever the tests run.
const QDate kToday(2026, 3, 10);

// Builds the row through gfnEnteredRow, so the lists hold what an entry on the screen would
// produce. Minutes are positive here; the direction is in the kind, 1 for earlier and 2 for later.
ShiftPauseRow shift(const QString &date, const QString &time, int kind, int minutes)
{
    return gfnEnteredRow(QDateTime(QDate::fromString(date, QStringLiteral("yyyy/MM/dd")),
                                   QTime::fromString(time, QStringLiteral("HH:mm"))),
                         ShiftPauseList::Shifts, kind, QString::number(minutes));
}
ShiftPauseRow pause(const QString &date, const QString &time)
{
    return gfnEnteredRow(QDateTime(QDate::fromString(date, QStringLiteral("yyyy/MM/dd")),
                                   QTime::fromString(time, QStringLiteral("HH:mm"))),
                         ShiftPauseList::Pauses, 0, QString());
}

TEST(MoveUpDownRules, ADateIsRefusedForTodayThePastOrAnotherRowOfTheList)
{
    // The empty middle row must not count as a date, and it still takes a number: 2026/03/20 is in
    // row 3, counted from 1.
    const std::vector<ShiftPauseRow> rows{shift("2026/03/12", "08:00", 1, 5), {}, shift("2026/03/20", "23:59", 2, 5)};
    const struct {
        QDate date;
        bool duplicates;
        int activeRow;
        int message;
    } cases[] = {
        {kToday, true, 2, 52},
        {kToday.addDays(-1), true, 2, 53},
        {QDate(2026, 3, 20), true, 2, 54},     // row 3 holds it, whatever its time
        {QDate(2026, 3, 20), true, 3, 0},      // its own row
        {QDate(2026, 3, 20), false, 2, 0},     // the preview does not look
        {QDate(2026, 3, 11), true, 2, 0},
    };
    // Without the list there is nothing to compare with, so the null pointer turns the duplicate
    // check off. A result of 0 means the date is accepted.
    for (const auto &c : cases)
        EXPECT_EQ(fniCheckInputDate(c.date, kToday, c.duplicates ? &rows : nullptr, c.activeRow), c.message)
            << c.date.toString().toStdString() << " row " << c.activeRow;
}

TEST(MoveUpDownRules, TheYearsRunFromTodaysToTheSchedulesLast)
{
    // The schedule covers ten years from its start: 2024 ends in 2033, which leaves 2026 to 2033.
    // One from 2010 ends in 2019, before today, and leaves no year to offer.
    EXPECT_EQ(gfnMoveUpDownYears(kToday, 2024), (std::vector<int>{2026, 2027, 2028, 2029, 2030, 2031, 2032, 2033}));
    EXPECT_TRUE(gfnMoveUpDownYears(kToday, 2010).empty());
}

TEST(MoveUpDownRules, ThePreviewJoinsTheEntryWithTheListedEntryOfTheOtherKind)
{
    const QDateTime at(QDate(2026, 3, 12), QTime(10, 20));
    // Element 0 holds the shifts and element 1 the pauses.
    const std::array<std::vector<ShiftPauseRow>, 2> noneThatDay{
        std::vector<ShiftPauseRow>{shift("2026/03/13", "08:00", 2, 10)},
        std::vector<ShiftPauseRow>{pause("2026/03/13", "09:00")}};
    // The empty rows in front matter: they put the shift in row 2 and the pause in row 3, and that
    // 3 returns in the expected 213.
    const std::array<std::vector<ShiftPauseRow>, 2> sameDay{
        std::vector<ShiftPauseRow>{{}, shift("2026/03/12", "08:10", 2, 10)},
        std::vector<ShiftPauseRow>{{}, {}, pause("2026/03/12", "15:30")}};
    const std::array<std::vector<ShiftPauseRow>, 2> earlierThatDay{
        std::vector<ShiftPauseRow>{shift("2026/03/12", "08:10", 1, 7)}, std::vector<ShiftPauseRow>{}};

    struct Case {
        const char *what;
        PreviewEntry entry;
        // A reference, so the row lists above have to outlive the cases.
        const std::array<std::vector<ShiftPauseRow>, 2> &rows;
        PreviewArguments expected;
    };
    // The pair ending an entry holds the active rows of the shift and pause lists. The expected
    // pattern number is 200 plus the shift's row without a pause, and 210 plus the pause's row
    // with one: {4, 1} alone gives 204, with the listed pause in row 3 it gives 213, and a pause
    // entered in row 6 gives 216. Earlier shifts arrive with negative minutes, so a listed 7
    // becomes -7.
    const Case cases[] = {
        {"shift earlier, no pause that day", {ShiftPauseList::Shifts, at, true, 15, {4, 1}}, noneThatDay,
         {1, 0, at, -15, QDateTime(), 204}},
        {"shift later with the day's pause", {ShiftPauseList::Shifts, at, false, 15, {4, 1}}, sameDay,
         {2, 9, at, 15, QDateTime(QDate(2026, 3, 12), QTime(15, 30)), 213}},
        {"pause with the day's later shift", {ShiftPauseList::Pauses, at, false, 0, {1, 6}}, sameDay,
         {2, 9, QDateTime(QDate(2026, 3, 12), QTime(8, 10)), 10, at, 216}},
        {"pause with the day's earlier shift", {ShiftPauseList::Pauses, at, false, 0, {1, 1}}, earlierThatDay,
         {1, 9, QDateTime(QDate(2026, 3, 12), QTime(8, 10)), -7, at, 211}},
        {"pause alone", {ShiftPauseList::Pauses, at, false, 0, {1, 2}}, noneThatDay, {0, 9, QDateTime(), 0, at, 212}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const PreviewArguments a = gfnPreviewArguments(c.entry, c.rows);
        EXPECT_EQ(a.eUpDown, c.expected.eUpDown);
        EXPECT_EQ(a.eSuspend, c.expected.eSuspend);
        EXPECT_EQ(a.dUpDownTime, c.expected.dUpDownTime);
        EXPECT_EQ(a.iAddMinute, c.expected.iAddMinute);
        EXPECT_EQ(a.dSuspendTime, c.expected.dSuspendTime);
        EXPECT_EQ(a.EditPatternNo, c.expected.EditPatternNo);
    }
}

} // namespace
