// The month-calendar engine over a project that holds the default national holidays shipped in
// "Master.dat", against the published Japanese calendar.

#include "schedule/mdlMonthCalendar.h"

#include "core/ProgramState.h"
#include "core/ProjectSchema.h"
#include "platform/Database.h"
#include "platform/MsgBoxCodes.h"
#include "platform/PromptSeam.h"
#include "tests/support/ProgramFolderTest.h"

#include <map>

namespace {

// The national holidays of whole years as the government published them (2032: as the law
// and the predicted equinox give it), written out by hand.
const std::map<int, QString> kPublishedHolidays = {
    {2024, QStringLiteral("1/1 元日,1/8 成人の日,2/11 建国記念の日,2/12 振替休日,2/23 天皇誕生日,3/20 春分の日,"
                          "4/29 昭和の日,5/3 憲法記念日,5/4 みどりの日,5/5 こどもの日,5/6 振替休日,7/15 海の日,"
                          "8/11 山の日,8/12 振替休日,9/16 敬老の日,9/22 秋分の日,9/23 振替休日,"
                          "10/14 スポーツの日,11/3 文化の日,11/4 振替休日,11/23 勤労感謝の日")},
    {2025, QStringLiteral("1/1 元日,1/13 成人の日,2/11 建国記念の日,2/23 天皇誕生日,2/24 振替休日,3/20 春分の日,"
                          "4/29 昭和の日,5/3 憲法記念日,5/4 みどりの日,5/5 こどもの日,5/6 振替休日,7/21 海の日,"
                          "8/11 山の日,9/15 敬老の日,9/23 秋分の日,10/13 スポーツの日,11/3 文化の日,"
                          "11/23 勤労感謝の日,11/24 振替休日")},
    {2026, QStringLiteral("1/1 元日,1/12 成人の日,2/11 建国記念の日,2/23 天皇誕生日,3/20 春分の日,4/29 昭和の日,"
                          "5/3 憲法記念日,5/4 みどりの日,5/5 こどもの日,5/6 振替休日,7/20 海の日,8/11 山の日,"
                          "9/21 敬老の日,9/22 国民の休日,9/23 秋分の日,10/12 スポーツの日,11/3 文化の日,"
                          "11/23 勤労感謝の日")},
    {2027, QStringLiteral("1/1 元日,1/11 成人の日,2/11 建国記念の日,2/23 天皇誕生日,3/21 春分の日,3/22 振替休日,"
                          "4/29 昭和の日,5/3 憲法記念日,5/4 みどりの日,5/5 こどもの日,7/19 海の日,8/11 山の日,"
                          "9/20 敬老の日,9/23 秋分の日,10/11 スポーツの日,11/3 文化の日,11/23 勤労感謝の日")},
    {2032, QStringLiteral("1/1 元日,1/12 成人の日,2/11 建国記念の日,2/23 天皇誕生日,3/20 春分の日,4/29 昭和の日,"
                          "5/3 憲法記念日,5/4 みどりの日,5/5 こどもの日,7/19 海の日,8/11 山の日,9/20 敬老の日,"
                          "9/21 国民の休日,9/22 秋分の日,10/11 スポーツの日,11/3 文化の日,11/23 勤労感謝の日")},
};

// Each test gets its own project database whose tblSyukujitu holds the shipped rows while the
// other tables stay empty. A base, yearly-holiday or special-day pattern can therefore come only
// from rows the test inserts itself.
class ShippedHolidaysTest : public ProgramFolderTest {
protected:
    void SetUp() override
    {
        // The base fixture goes first because programFile() below names files in the program
        // folder it looks after.
        ProgramFolderTest::SetUp();
        // A new project: empty tables, the holidays copied from the shipped template.
        project.open(programFile(QStringLiteral("QVR-PC.dat")), Database::Mode::Create);
        createProjectTables(project);
        // Attaching the shipped file lets one SQL statement copy between the two databases. SELECT
        // * pairs columns by position, so the table made by createProjectTables() has to keep the
        // template's column order.
        project.attach(programFile(QStringLiteral("Master.dat")), QStringLiteral("master"));
        project.execute(QStringLiteral("INSERT INTO tblSyukujitu SELECT * FROM master.tblSyukujitu"));
        // The copy now belongs to the project: the UPDATEs in the tests change these rows and
        // leave the shipped file alone.
        project.detach(QStringLiteral("master"));
    }

    // "m/d name" of every day the engine marks as a holiday in the year, in date order.
    QStringList holidaysOf(int year)
    {
        QStringList holidays;
        for (int month = 1; month <= 12; ++month) {
            // A fresh calendar for each month, so no mark or name can carry over from the month
            // before.
            MonthCalendar calendar;
            gsbMakeMonthCalendar(year, month, calendar, project);
            // Runs to 31 in every month on purpose: a mark left on a day such as 30 February would
            // appear as an extra entry and fail the comparison.
            for (int day = 1; day <= 31; ++day)
                if (calendar.holidayMark[day] == kHolidayMark)
                    holidays << QStringLiteral("%1/%2 %3").arg(month).arg(day).arg(calendar.name[day]);
        }
        return holidays;
    }

    Database project;
};

// Comparing the year as one joined text catches a missing, extra, misnamed or misplaced day alike.
// 2026 is a telling year: 3 May is a Sunday, but the 4th and 5th are holidays already, so the
// substitute falls on the 6th.
TEST_F(ShippedHolidaysTest, WholeYearsMatchThePublishedCalendar)
{
    for (const auto &[year, published] : kPublishedHolidays)
        EXPECT_EQ(holidaysOf(year).join(u',').toStdString(), published.toStdString()) << year;
}

TEST_F(ShippedHolidaysTest, EquinoxDaysAsPublished)
{
    struct Equinox { int year, vernal, autumnal; };
    for (const Equinox e : {Equinox{2025, 20, 23}, {2026, 20, 23}, {2027, 21, 23}, {2028, 20, 22},
                            {2029, 20, 23}, {2030, 20, 23}, {2031, 21, 23}, {2032, 20, 22},
                            {2033, 20, 23}, {2034, 20, 23}, {2035, 21, 23}}) {
        // Looks for the two equinox entries alone, so years without a full list above can be
        // checked too. For 2028 the entries sought are "3/20 春分の日" and "9/22 秋分の日".
        const QStringList holidays = holidaysOf(e.year);
        EXPECT_TRUE(holidays.contains(QStringLiteral("3/%1 春分の日").arg(e.vernal))) << e.year;
        EXPECT_TRUE(holidays.contains(QStringLiteral("9/%1 秋分の日").arg(e.autumnal))) << e.year;
    }
}

TEST_F(ShippedHolidaysTest, DebugModeChangesNoPatternMarkOrColour)
{
    // Three different numbers show which column a day's pattern came from; the substitute holiday
    // must take the 2 of fldMonday.
    project.execute(QStringLiteral("UPDATE tblSyukujitu SET fldSyukujitu = 1, fldMonday = 2, fldSunday = 3"));
    // Base patterns run from 11 to 17 by weekday and so cannot be mistaken for the holiday
    // patterns 1 to 3.
    for (int weekNo = 1; weekNo <= 5; ++weekNo)
        for (int week = 1; week <= 7; ++week)
            project.execute(QStringLiteral("INSERT INTO tblBase VALUES (0, ?, ?, ?, '通常')"),
                            {weekNo, week, 10 + week});
    // Read once, after the rows above are written. Both calendars of a month then rest on the same
    // data and differ by the debug flag alone.
    const CalendarSources sources = gfnReadCalendarSources(project);

    int substitutes = 0;
    for (int year = 2024; year <= 2033; ++year)
        for (int month = 1; month <= 12; ++month) {
            MonthCalendar plain, debug;
            gState().gfDebugMode = false;
            gsbMakeMonthCalendar(year, month, plain, sources);
            gState().gfDebugMode = true;
            gsbMakeMonthCalendar(year, month, debug, sources);
            // ASSERT stops at the first month that differs, instead of repeating the same failure
            // over ten years.
            ASSERT_EQ(debug.pattern, plain.pattern) << year << '/' << month;
            ASSERT_EQ(debug.holidayMark, plain.holidayMark) << year << '/' << month;
            ASSERT_EQ(debug.colour, plain.colour) << year << '/' << month;
            for (int day = 1; day <= 31; ++day) {
                // Debug mode may add text after a substitute holiday's name, set off by a comma.
                // Every other name has to stay exactly as it is.
                if (plain.name[day] == substituteHolidayName()) {
                    ++substitutes;
                    EXPECT_TRUE(debug.name[day].startsWith(substituteHolidayName() + u',')) << debug.name[day].toStdString();
                    EXPECT_EQ(plain.pattern[day], 2);
                } else {
                    EXPECT_EQ(debug.name[day], plain.name[day]);
                }
            }
        }
    // Keeps the loop from passing without having met a substitute holiday. The published lists
    // above give 5 for 2024, 3 for 2025 and 1 each for 2026 and 2027, so the later years must add
    // at least one.
    EXPECT_GT(substitutes, 10);
}

TEST_F(ShippedHolidaysTest, EverySourceIsReadFromItsTable)
{
    // Every source gets pattern numbers of its own, so the number found on a day tells which table
    // and column it came from.
    project.execute(QStringLiteral("UPDATE tblSyukujitu SET fldSyukujitu = 4, fldMonday = 5, fldSunday = 6"));
    project.execute(QStringLiteral("INSERT INTO tblBase VALUES (0, 1, 6, 21, '金曜')")); // 1st Friday
    project.execute(QStringLiteral("INSERT INTO tblHoliday VALUES (5, 7, 22, '開校記念日')"));
    project.execute(QStringLiteral("INSERT INTO tblYear VALUES (2026, 5, 8, '遠足', 23)"));
    // Same month, another year: 9 May 2026 must stay empty, which shows that tblYear is filtered
    // by year.
    project.execute(QStringLiteral("INSERT INTO tblYear VALUES (2027, 5, 9, '別の年', 24)"));

    MonthCalendar may;
    gsbMakeMonthCalendar(2026, 5, may, project);
    // The three holiday columns each appear once: the 3rd is a Sunday and takes 6, the 4th is an
    // ordinary holiday and takes 4, and the 6th stands in for the 3rd and takes 5.
    const std::vector<std::tuple<int, int, std::uint32_t, QString>> expected = {
        {1, 21, dcBase, QStringLiteral("金曜")},
        {3, 6, dcNationalHoliday, QStringLiteral("憲法記念日")}, // a Sunday
        {4, 4, dcNationalHoliday, QStringLiteral("みどりの日")},
        {6, 5, dcNationalHoliday, QStringLiteral("振替休日")},
        {7, 22, dcHoliday, QStringLiteral("開校記念日")},
        {8, 23, dcSpecialDay, QStringLiteral("遠足")},
        {9, 0, 0u, QString()},
    };
    for (const auto &[day, pattern, colour, name] : expected) {
        EXPECT_EQ(may.pattern[day], pattern) << day;
        EXPECT_EQ(may.colour[day], colour) << day;
        EXPECT_EQ(may.name[day], name) << day;
    }
}

TEST_F(ShippedHolidaysTest, BadRowsOfTheProjectGoToTheErrorReporter)
{
    // April has 30 days, so this row names a date that cannot be placed.
    project.execute(QStringLiteral("INSERT INTO tblSyukujitu VALUES (4, 31, '無い日', 255, 255, 255)"));
    gState().gfDebugMode = true; // so the non-fatal report shows itself
    // Queued before the calendar is made, because the report asks for its answer during that call.
    PromptSeam::queueAnswer(mbrOk);
    MonthCalendar april;
    gsbMakeMonthCalendar(2026, 4, april, project);
    // Must hold before element 0 is read, and also shows that the bad row is reported only once.
    ASSERT_EQ(PromptSeam::shown().size(), 1u);
    EXPECT_EQ(PromptSeam::shown()[0].text, QStringLiteral("エラー！\r\r祝日の日登録エラー"));
    EXPECT_EQ(april.name[29], QStringLiteral("昭和の日")) << "the other rows still apply";
}

} // namespace
