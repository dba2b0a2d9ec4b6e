// What a New project gives the unit before anything is painted: every day OFF in the schedule
// file's day table, and the data check telling that no base schedule is registered.

#include "core/ProgramState.h"
#include "devicedata/mdlDataCheck.h"
#include "devicedata/mdlMakeSchedule.h"
#include "editors/frmPrgYear.h"
#include "platform/Database.h"
#include "platform/SpreadGrid.h"
#include "schedule/frmInputPattern.h"
#include "shell/ProjectFileService.h"
#include "tests/support/ProgramFolderTest.h"

#include <QDate>
#include <algorithm>
#include <gtest/gtest.h>

namespace {

constexpr int kDayTable = 52641;
constexpr int kDays = 3652;   // 2026-2035

class NewProjectScheduleTest : public ProgramFolderTest {
protected:
    void SetUp() override
    {
        ProgramFolderTest::SetUp();
        gState().giStartYear = 2026;
    }
    void TearDown() override
    {
        frmPrgYear::unload();
        frmInputPattern::Unload();
        ProgramFolderTest::TearDown();
    }

    QByteArray dayTable()
    {
        gsbMakeScheduleImage(QStringLiteral("x"));
        return readWholeFile(programFile(QStringLiteral("Temp.dat"))).mid(kDayTable, kDays);
    }
    static int countOf(const QByteArray &days, char value) { return int(std::count(days.begin(), days.end(), value)); }

    // The pattern texts of the annual screen's first month grid, one per day.
    QStringList firstMonthPatterns()
    {
        frmPrgYear *year = frmPrgYear::openFromMenu();
        SpreadGrid &month = *year->sstMonth[0];
        QStringList texts;
        for (int row = 2; row <= 12; row += 2)
            for (int col = 1; col <= 7; ++col)
                if (!month.GetText(col, row - 1).isEmpty())
                    texts << month.GetText(col, row);
        frmPrgYear::unload();
        return texts;
    }

    ProjectFileService service;
};

TEST_F(NewProjectScheduleTest, ANewProjectIsOffOnEveryDayAndTheCheckSaysSo)
{
    for (const bool school : {false, true}) {
        SCOPED_TRACE(school ? "school" : "general");
        gState().gfSchoolMode = school;
        ASSERT_TRUE(service.fnfNewFile());
        EXPECT_EQ(countOf(dayTable(), 0), kDays);
        EXPECT_EQ(firstMonthPatterns().filter(QStringLiteral("OFF")).size(), QDate::currentDate().daysInMonth());

        Database project(programFile(QStringLiteral("QVR-PC.dat")));
        const DataCheckResult check = gfnCheckScheduleData(project);
        const QString line = school ? QStringLiteral("週間スケジュールが登録されていません。")
                                    : QStringLiteral("月間スケジュールが登録されていません。");
        EXPECT_TRUE(std::any_of(check.lines.begin(), check.lines.end(),
                                [&](const auto &l) { return l.text.endsWith(line); }));
    }
}

// Rows holding 255 leave their days not set: empty on the screens, OFF for the unit.
TEST_F(NewProjectScheduleTest, BaseRowsNotSetAreOffForTheUnitAndEmptyOnScreen)
{
    for (const bool school : {false, true}) {
        SCOPED_TRACE(school ? "school" : "general");
        gState().gfSchoolMode = school;
        ASSERT_TRUE(service.fnfNewFile());
        Database(programFile(QStringLiteral("QVR-PC.dat"))).execute(QStringLiteral("UPDATE tblBase SET fldPattern = 255"));
        const QByteArray days = dayTable();
        EXPECT_EQ(countOf(days, 0), kDays);
        EXPECT_EQ(countOf(days, char(0xFF)), 0);
        // The school edition turns national holidays OFF; no other day shows a pattern.
        const QStringList shown = firstMonthPatterns();
        EXPECT_EQ(shown.size(), QDate::currentDate().daysInMonth());
        EXPECT_EQ(shown.filter(QStringLiteral("OFF")).size() + shown.count(QString()), shown.size());
        EXPECT_GE(shown.count(QString()), 20);
    }
}

} // namespace
