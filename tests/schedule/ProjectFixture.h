#pragma once
// A project database in the test's program folder ("QVR-PC.dat"), with empty tables, the usage
// rows every project starts with, and small writers for the rows a test needs.

#include "core/ProjectSchema.h"
#include "platform/Database.h"
#include "tests/support/ProgramFolderTest.h"

#include <string>

class ProjectFixture : public ProgramFolderTest {
protected:
    void SetUp() override
    {
        ProgramFolderTest::SetUp();
        project.open(programFile(QStringLiteral("QVR-PC.dat")), Database::Mode::Create);
        // A scratch file: no need to wait for the disk after every row the test writes.
        project.execute(QStringLiteral("PRAGMA synchronous = OFF"));
        createProjectTables(project);
        Transaction rows(project);
        for (int n = 1; n <= 99; ++n) {
            project.execute(QStringLiteral("INSERT INTO tblUsePattern (fldPattern, fldUse) VALUES (?, 0)"), {n});
            project.execute(QStringLiteral("INSERT INTO tblUseMessage (fldCh, fldUse) VALUES (?, 0)"), {n});
            if (n <= 31)
                project.execute(QStringLiteral("INSERT INTO tblUseChime (fldCh, fldUse) VALUES (?, 0)"), {n});
        }
        rows.commit();
    }
    void TearDown() override
    {
        project.close();
        ProgramFolderTest::TearDown();
    }

    // The rows a project made by the program starts with: the shipped templates of "Master.dat"
    // in place of the fixture's own.
    void startAsNewProject()
    {
        project.attach(programFile(QStringLiteral("Master.dat")), QStringLiteral("shipped"));
        {
            Transaction rows(project);
            for (const QString &table : projectTableNames())
                project.execute(QStringLiteral("DELETE FROM %1").arg(table));
            copyProjectTemplates(project, QStringLiteral("shipped"));
            rows.commit();
        }
        project.detach(QStringLiteral("shipped"));
    }
    void addPattern(int number, const QString &name, bool content, int totalMinutes = 0)
    {
        project.execute(QStringLiteral("INSERT INTO tblDayPattern (fldPatternNo, fldPatternName, fldPatternNameQVR, "
                                       "fldProgramStep, fldTotalTime) VALUES (?, ?, ?, ?, ?)"),
                        {number, name, QStringLiteral("P%1").arg(number), content ? 1 : 0, totalMinutes});
    }
    // The stored row of a day pattern's row as "name|label|content|total"; "" when it has none.
    std::string patternRow(int pattern)
    {
        return project
            .scalar(QStringLiteral("SELECT fldPatternName || '|' || fldPatternNameQVR || '|' || fldProgramStep || '|' || "
                                   "fldTotalTime FROM tblDayPattern WHERE fldPatternNo = ?"),
                    {pattern})
            .toString()
            .toStdString();
    }
    // General-edition base schedule: weekdays run weekdayPattern ("平日"), weekends pattern 0 ("休日").
    void addWeekdayBase(int weekdayPattern)
    {
        for (int weekNo = 1; weekNo <= 5; ++weekNo)
            for (int week = 1; week <= 7; ++week) {
                const bool weekend = week == 1 || week == 7;
                project.execute(QStringLiteral("INSERT INTO tblBase (fldMonth, fldWeekNo, fldWeek, fldPattern, "
                                               "fldComment) VALUES (0, ?, ?, ?, ?)"),
                                {weekNo, week, weekend ? 0 : weekdayPattern,
                                 weekend ? QStringLiteral("休日") : QStringLiteral("平日")});
            }
    }
    void addStep(int pattern, int chime, int message)
    {
        project.execute(QStringLiteral("INSERT INTO tblBroadcast (fldPatternNo, fldHour, fldChime, fldMessage) "
                                       "VALUES (?, 8, ?, ?)"),
                        {pattern, chime, message});
    }
    // Remote-input setting (row 12): 0 none, 1 five, 2 thirty-one, 3 fifty inputs.
    void setRemoteInputs(int setting)
    {
        project.execute(QStringLiteral("INSERT OR REPLACE INTO tblSetting (fldItem, fldSettingNo, fldValue1) "
                                       "VALUES ('リモート入力', 12, ?)"),
                        {setting});
    }
    void setRemote(int number, int message, int startChime, int endChime)
    {
        project.execute(QStringLiteral("INSERT INTO tblSetting (fldItem, fldSettingNo, fldValue1, fldValue2, "
                                       "fldValue3, fldValue4) VALUES (?, ?, ?, 1, ?, ?)"),
                        {QStringLiteral("リモート放送%1").arg(number), 12 + number, message, startChime, endChime});
    }
    int storedUse(const QString &table, const QString &key, int number)
    {
        return project.scalar(QStringLiteral("SELECT fldUse FROM %1 WHERE %2 = ?").arg(table, key), {number}).toInt();
    }

    Database project;
};
