#pragma once
// Rows that leave the data check nothing to object to: pattern 1 with content and a unit label
// is the general edition's monthly base, a national holiday sets a pattern, a yearly holiday and
// a special day exist, and chime 1 and message 1 carry unit labels.

#include "core/ProjectSchema.h"
#include "platform/Database.h"

inline void addCompleteProjectRows(Database &project)
{
    for (const char *row : {"INSERT INTO tblDayPattern (fldPatternNo, fldPatternName, fldPatternNameQVR, fldProgramStep) "
                            "VALUES (1, '通常', 'ﾂｳｼﾞｮｳ', 1)",
                            "INSERT INTO tblBase (fldMonth, fldWeekNo, fldWeek, fldPattern) VALUES (0, 1, 1, 1)",
                            "INSERT INTO tblSyukujitu (fldMonth, fldDay, fldSyukujitu) VALUES (1, 1, 1)",
                            "INSERT INTO tblHoliday (fldMonth, fldDay) VALUES (8, 15)",
                            "INSERT INTO tblYear (fldYear, fldMonth, fldDay, fldPattern) VALUES (2026, 4, 6, 1)",
                            "INSERT INTO tblChime (fldCh, fldCommentQVR) VALUES (1, 'ﾁｬｲﾑ')",
                            "INSERT INTO tblMessage (fldCh, fldCommentQVR) VALUES (1, 'ｱｻ')"})
        project.execute(QString::fromUtf8(row));
}

// A new working project at `path` that the device-data screen makes from as it stands: the
// complete rows, start year 2026, and chimes 2-31 labelled "C2" to "C31".
inline void createFileMakeProject(const QString &path)
{
    Database project(path, Database::Mode::Create);
    createProjectTables(project);
    addCompleteProjectRows(project);
    project.execute(QStringLiteral("INSERT INTO tblSetting (fldItem, fldSettingNo, fldValue1) VALUES ('開始年', 101, 26)"));
    for (int ch = 2; ch <= 31; ++ch)
        project.execute(QStringLiteral("INSERT INTO tblChime (fldCh, fldCommentQVR) VALUES (?, ?)"),
                        {ch, QStringLiteral("C%1").arg(ch)});
}
