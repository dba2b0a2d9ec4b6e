/*
 * Builds ten-year day tables for a project whose weekdays take pattern 3 and weekends 0, merges a
 * unit's table into the project and checks which special days end up in tblYear. The merge tests
 * start from computed tables, change single bytes and read the rows back through specialDays(), so
 * a new row stands for a difference the merge found. The table a merge loaded then serves as the
 * yardstick for days changed in the project afterwards. The last test needs no project and checks
 * the byte layout that the mark reader takes.
 */
#include "core/mdlCodec.h"
#include "live/mdlYearDayTable.h"
#include "schedule/UnitShiftMarks.h"
#include "tests/schedule/ProjectFixture.h"
#include "tests/support/Bytes.h"

#include <gtest/gtest.h>

namespace {

const QDate kToday(2026, 12, 10);   // a Thursday

class YearDayTable : public ProjectFixture {
protected:
    void SetUp() override
    {
        ProjectFixture::SetUp();
        addWeekdayBase(3);   // weekdays 3, weekends 0
    }
    // A travelling table: BCD first year, the computed days, 0xFF up to 3,653 slots.
    QByteArray travelling(int firstYear)
    {
        QByteArray table(1, char(gfnbToBcd(firstYear - 2000)));
        table += fnsMakeDayTable(project, firstYear, firstYear + 9, true, kToday);
        // Ten years hold 3,653 days with three leap years and 3,652 with two, so a table from 2024
        // fills its slots while one from 2025 ends in a single 0xFF.
        return table + QByteArray(kYearDayTableSize - table.size(), char(0xFF));
    }
    static void setDay(QByteArray &table, const QDate &date, int pattern)
    {
        const int first = gfniFromBcd(std::uint8_t(table[0])) + 2000;
        // Day slots start after the year byte, hence the + 1: in a table from 2024, 2 June 2025
        // lies 366 + 152 = 518 days in and sits at index 519. The date must fall within the
        // table's ten years.
        table[QDate(first, 1, 1).daysTo(date) + 1] = char(pattern);
    }
    QList<QVariantList> specialDays()
    {
        QList<QVariantList> rows;
        for (Statement row(project, QStringLiteral("SELECT fldYear, fldMonth, fldDay, fldPattern, fldComment FROM "
                                                   "tblYear ORDER BY fldYear, fldMonth, fldDay"));
             row.next();)
            rows << QVariantList{row.value(0).toInt(), row.value(1).toInt(), row.value(2).toInt(),
                                 row.value(3).toInt(), row.value(4).toString()};
        return rows;
    }
};

TEST_F(YearDayTable, ComputesOneByteADayWithTodayHeldBack)
{
    project.execute(QStringLiteral("INSERT INTO tblYear (fldYear, fldMonth, fldDay, fldPattern) VALUES (2026, 1, 3, 9)"));
    const QByteArray year = fnsMakeDayTable(project, 2026, 2026, false, kToday);
    ASSERT_EQ(year.size(), 365);
    EXPECT_EQ(year[0], 3);   // Thursday 1 January
    EXPECT_EQ(year[2], 9);   // a Saturday made a special day
    EXPECT_EQ(year[3], 0);   // Sunday
    // 10 December is day 344 of 2026, so index 343. With the flag false its slot is 0xFF; with it
    // true the slot holds the weekday's 3.
    EXPECT_EQ(std::uint8_t(year[kToday.dayOfYear() - 1]), 0xFF);
    EXPECT_EQ(fnsMakeDayTable(project, 2026, 2026, true, kToday)[kToday.dayOfYear() - 1], 3);
    // 2020 to 2029 has the leap years 2020, 2024 and 2028; 2021 to 2030 has only the last two, so
    // it is one day shorter.
    EXPECT_EQ(fnsMakeDayTable(project, 2020, 2029, true, kToday).size(), 3653);
    EXPECT_EQ(fnsMakeDayTable(project, 2021, 2030, true, kToday).size(), 3652);
}

TEST_F(YearDayTable, SameStartComparesFromTheCurrentYearOn)
{
    project.execute(QStringLiteral("INSERT INTO tblYear (fldYear, fldMonth, fldDay, fldComment, fldPattern) "
                                   "VALUES (2026, 6, 1, '運動会', 7)"));
    QByteArray image = travelling(2024);
    EXPECT_TRUE(fnfMergeDayTables(project, image, image, 2024, kToday));
    EXPECT_EQ(specialDays().size(), 1);   // equal tables write nothing

    QByteArray unit = image;
    setDay(unit, QDate(2025, 6, 2), 5);   // before the current start year: not compared
    setDay(unit, QDate(2026, 6, 1), 4);
    setDay(unit, QDate(2033, 12, 31), 6);
    int yields = 0;
    EXPECT_TRUE(fnfMergeDayTables(project, image, unit, 2026, kToday, [&] { ++yields; }));
    // The existing row for 1 June takes the unit's 4 and loses its comment, while 2 June 2025 gets
    // no row.
    EXPECT_EQ(specialDays(), (QList<QVariantList>{{2026, 6, 1, 4, QString()}, {2033, 12, 31, 6, QString()}}));
    // The callback runs once for each compared day: 2026 to 2033 is eight years with two leap
    // days, so 2,922 calls.
    EXPECT_EQ(yields, QDate(2026, 1, 1).daysTo(QDate(2034, 1, 1)));
}

TEST_F(YearDayTable, UnitAheadIsComparedAgainstTheImageLengthenedByItsLastYear)
{
    const QByteArray image = travelling(2024);
    QByteArray unit = travelling(2025);
    setDay(unit, QDate(2025, 1, 1), 8);
    setDay(unit, QDate(2034, 3, 3), 2);   // a Friday: computed 3
    // The image ends with 2033, so the unit's 2034 is held against computed patterns. Only 3 March
    // differs there, and the other days of that year add no rows.
    EXPECT_TRUE(fnfMergeDayTables(project, image, unit, 2025, kToday));
    EXPECT_EQ(specialDays(), (QList<QVariantList>{{2025, 1, 1, 8, QString()}, {2034, 3, 3, 2, QString()}}));
}

TEST_F(YearDayTable, UnitBehindIsComparedToTheEndOfItsOwnSpan)
{
    const QByteArray image = travelling(2025);
    QByteArray unit = travelling(2024);
    setDay(unit, QDate(2024, 5, 1), 8);     // before the image: not compared
    setDay(unit, QDate(2025, 1, 1), 1);
    setDay(unit, QDate(2033, 12, 30), 2);
    // Both tables cover 2025 to 2033. The unit has nothing for 2034, and that year must not turn
    // into special days.
    EXPECT_TRUE(fnfMergeDayTables(project, image, unit, 2025, kToday));
    EXPECT_EQ(specialDays(), (QList<QVariantList>{{2025, 1, 1, 1, QString()}, {2033, 12, 30, 2, QString()}}));
}

TEST_F(YearDayTable, ShortTableFailsAndWritesNothing)
{
    const QByteArray image = travelling(2026);
    QByteArray unit = image;
    // This day sits at index 33, inside the 1,000 bytes kept below, so a merge that wrote rows
    // before noticing the short length would leave one behind.
    setDay(unit, QDate(2026, 2, 2), 9);
    EXPECT_FALSE(fnfMergeDayTables(project, image, unit.first(1000), 2026, kToday));
    EXPECT_FALSE(fnfMergeDayTables(project, image, QByteArray(), 2026, kToday));
    EXPECT_TRUE(specialDays().isEmpty());
}

TEST_F(YearDayTable, ChangedDaysAreThoseThatDifferFromTheLoadedTable)
{
    const QByteArray image = travelling(2026);
    const QByteArray frame = QByteArray(21, '\0') + image;
    LiveYearDays days;
    days.todayChanged = true;
    // The table starts 21 bytes into the frame. A successful merge clears todayChanged and keeps
    // the days alone in loaded: 3,652 for 2026 to 2035, without the year byte.
    ASSERT_TRUE(fnfMergeUnitDayTable(project, image, frame, 2026, kToday, days));
    EXPECT_FALSE(days.todayChanged);
    ASSERT_EQ(days.loaded.size(), 3652);
    const int todayIndex = QDate(2026, 1, 1).daysTo(kToday);
    const int awayAndBack = QDate(2026, 1, 1).daysTo(QDate(2026, 3, 2));
    const int painted = QDate(2026, 1, 1).daysTo(QDate(2026, 3, 3));

    const auto special = [&](const QDate &date, int pattern) {
        project.execute(QStringLiteral("INSERT OR REPLACE INTO tblYear (fldYear, fldMonth, fldDay, fldPattern) "
                                       "VALUES (?, ?, ?, ?)"),
                        {date.year(), date.month(), date.day(), pattern});
    };
    special(QDate(2026, 3, 2), 9);
    special(QDate(2026, 3, 2), 3);   // back to its computed pattern
    special(QDate(2026, 3, 3), 9);
    special(kToday, 4);

    // 2 March (index 60) is 3 again, as loaded, so it stays 0xFF; 3 March (index 61) carries its
    // 9. Today (index 343) now has pattern 4 but is left out until todayChanged is set.
    QByteArray changed = fnsChangedDayTable(project, 2026, kToday, days);
    QByteArray expected(3652, char(0xFF));
    expected[painted] = 9;
    EXPECT_EQ(changed, expected);
    EXPECT_EQ(std::uint8_t(changed[awayAndBack]), 0xFF);
    EXPECT_EQ(std::uint8_t(changed[todayIndex]), 0xFF);

    days.todayChanged = true;
    expected[todayIndex] = 4;
    EXPECT_EQ(fnsChangedDayTable(project, 2026, kToday, days), expected);
}

TEST(YearMarkData, CarriesTheTableAndTodayWhereTheCalendarReadsThem)
{
    QByteArray table(180, char(0xFF));
    table.replace(0, 10, bytes({0x20, 0x26, 0x12, 0x14, 0x08, 0x00, 0x00, 0x00, 0x02, 0x05}));
    table.replace(100, 8, bytes({0x20, 0x26, 0x12, 0x15, 0x00, 0x00, 0x00, 0x00}));
    const QByteArray marks = gfnYearMarkData(table, {0x20, 0x26, 0x12, 0x10}, 0x01);

    // Today's date follows 21 leading bytes and the 180 of the table, so it starts at offset 201;
    // four zeros and the last argument bring the total to 210 bytes.
    QByteArray expected = QByteArray(21, '\0') + table + bytes({0x20, 0x26, 0x12, 0x10, 0, 0, 0, 0, 0x01});
    EXPECT_EQ(marks.toHex(' '), expected.toHex(' '));
    const auto read = gfnUnitShiftMarks(marks);
    ASSERT_EQ(read.size(), 3u);
    // Dates are BCD: 0x20 0x26 0x12 0x14 reads as 14 December 2026. The entry at the table's start
    // gives the first word and the one at offset 100 the second; the 0xFF filling gives no marks.
    EXPECT_EQ(read[0].date, QDate(2026, 12, 14));
    EXPECT_EQ(read[0].word, QStringLiteral("繰下げ"));
    EXPECT_EQ(read[1].word, QStringLiteral("休止"));
    EXPECT_EQ(read[2].date, QDate(2026, 12, 10));
}

} // namespace
