// A full general-edition project built into the schedule image and made into a schedule file:
// 99 patterns of 64 steps, six BGM periods and an interval each, a complete base schedule,
// national holidays and a special day every week of the ten years.

#include "core/ProgramState.h"
#include "core/ProjectSchema.h"
#include "core/SafeFileWrite.h"
#include "devicedata/mdlMakeSchedule.h"
#include "platform/Database.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

// Times the way from project database to schedule file in stages. FullProject fills a temporary
// folder with a project and points the global program state at it. One benchmark reads the rows,
// one builds the image from rows in memory, one writes a finished image and makes the file from
// it, and the last runs the whole way. Each constructs its own project outside the timed loop,
// which also sets the global state afresh.
constexpr int kStartYear = 2026;

// The constructor does all the work, and the folder is deleted with the object, so a project must
// outlive every use of a path from file().
class FullProject {
public:
    FullProject()
    {
        // Comes before the two assignments, since a reset after them could clear the folder and
        // start year again.
        resetProgramState();
        gState().gsAppPath = folder.path();
        gState().giStartYear = kStartYear;
        // Local to the constructor, so this connection is gone once the project is built, and the
        // benchmarks reach the database by its path.
        Database db(folder.filePath(QStringLiteral("QVR-PC.dat")), Database::Mode::Create);
        createProjectTables(db);
        Transaction rows(db);
        for (int p = 1; p <= 99; ++p) {
            db.execute(QStringLiteral("INSERT INTO tblDayPattern (fldPatternNo, fldPatternNameQVR, fldProgramStep) "
                                      "VALUES (?, ?, 1)"),
                       {p, QStringLiteral("ﾊﾟﾀｰﾝ%1").arg(p)});
            // Steps lie ten minutes apart from 07:00: s = 63 gives hour 7 + 10 and minute 3 * 10,
            // so the last is at 17:30. Chimes wrap after 30, while messages run from 1 to 64
            // without wrapping.
            for (int s = 0; s < 64; ++s)
                db.execute(QStringLiteral("INSERT INTO tblBroadcast (fldPatternNo, fldHour, fldMinute, fldChime, "
                                          "fldMessage, fldMesRepeat) VALUES (?, ?, ?, ?, ?, 1)"),
                           {p, 7 + s / 6, s % 6 * 10, s % 30 + 1, s % 99 + 1});
            // One-hour periods with an hour between them: b = 0 is 8 to 9 and b = 5 is 18 to 19.
            for (int b = 0; b < 6; ++b)
                db.execute(QStringLiteral("INSERT INTO tblBgm (fldPatternNo, fldStartHour, fldEndHour, fldMessage) "
                                          "VALUES (?, ?, ?, ?)"),
                           {p, 8 + 2 * b, 9 + 2 * b, b});
            db.execute(QStringLiteral("INSERT INTO tblInterval (fldPatternNo, fldStartHour, fldEndHour, fldInterval, "
                                      "fldBroadcast1) VALUES (?, 9, 15, 30, 1)"),
                       {p});
        }
        // Channels 0 to 31 here and 1 to 99 below cover every chime and message number the steps
        // use.
        for (int ch = 0; ch <= 31; ++ch)
            db.execute(QStringLiteral("INSERT INTO tblChime (fldCh, fldRepeat, fldCommentQVR) VALUES (?, 1, ?)"),
                       {ch, QStringLiteral("CH%1").arg(ch)});
        for (int ch = 1; ch <= 99; ++ch)
            db.execute(QStringLiteral("INSERT INTO tblMessage (fldCh, fldCommentQVR) VALUES (?, ?)"),
                       {ch, QStringLiteral("MSG%1").arg(ch)});
        for (int weekNo = 1; weekNo <= 5; ++weekNo)
            for (int week = 1; week <= 7; ++week)
                db.execute(QStringLiteral("INSERT INTO tblBase (fldMonth, fldWeekNo, fldWeek, fldPattern) "
                                          "VALUES (0, ?, ?, ?)"),
                           {weekNo, week, week == 1 || week == 7 ? 0 : week});
        db.execute(QStringLiteral("INSERT INTO tblSyukujitu (fldMonth, fldDay, fldName, fldSyukujitu, fldMonday, "
                                  "fldSunday) VALUES (1, 1, '元日', 0, 0, 0), (5, 3, '憲法記念日', 0, 0, 0), "
                                  "(5, 4, 'みどりの日', 0, 0, 0), (5, 5, 'こどもの日', 0, 0, 0), "
                                  "(9, 62, '敬老の日', 0, 0, 0), (9, 35, '秋分の日', 0, 0, 0), "
                                  "(13, 36, '国民の休日', 0, 255, 255)"));
        // Steps of seven days keep to one weekday and give 521 rows up to the end of 2035, all
        // with pattern 42.
        for (QDate day(kStartYear, 1, 7); day.year() < kStartYear + 10; day = day.addDays(7))
            db.execute(QStringLiteral("INSERT INTO tblYear (fldYear, fldMonth, fldDay, fldPattern) VALUES (?, ?, ?, 42)"),
                       {day.year(), day.month(), day.day()});
        // The literal 26 stands for kStartYear without its century and does not follow the
        // constant, so change both together.
        db.execute(QStringLiteral("INSERT INTO tblSetting (fldItem, fldSettingNo, fldValue1) VALUES ('開始年', 101, 26)"));
        rows.commit();
    }

    QString file(const char *name) const { return folder.filePath(QLatin1String(name)); }

    QTemporaryDir folder;
};

// Opening the project and reading every row the image carries.
void BM_ReadScheduleSource(benchmark::State &state)
{
    FullProject project;
    for (auto _ : state) {
        Database db(project.file("QVR-PC.dat"));
        benchmark::DoNotOptimize(gfnReadScheduleSource(db));
    }
}
BENCHMARK(BM_ReadScheduleSource)->Unit(benchmark::kMillisecond);

// The image alone, from rows already read.
void BM_ImageFromRows(benchmark::State &state)
{
    FullProject project;
    Database db(project.file("QVR-PC.dat"));
    const ScheduleSource source = gfnReadScheduleSource(db);
    // The time is taken once, so every iteration builds from identical input.
    const ScheduleImageHeader header{QStringLiteral("ﾍﾞﾝﾁ"), QDateTime::currentDateTime(), kStartYear};
    for (auto _ : state)
        benchmark::DoNotOptimize(gfnBuildScheduleImage(source, header));
}
BENCHMARK(BM_ImageFromRows)->Unit(benchmark::kMillisecond);

// What follows the image: "Temp.dat" written, then the schedule file made from it and the project.
void BM_WriteScheduleFile(benchmark::State &state)
{
    FullProject project;
    Database db(project.file("QVR-PC.dat"));
    const QByteArray image = gfnBuildScheduleImage(gfnReadScheduleSource(db),
                                                   {QStringLiteral("ﾍﾞﾝﾁ"), QDateTime::currentDateTime(), kStartYear});
    // Closed before the loop, which passes the project file by path, so this connection is not
    // open during the timed writes.
    db.close();
    const QString temp = project.file("Temp.dat");
    for (auto _ : state) {
        // The scratch file must be written first, because the next call takes it as its input.
        gsbWriteScratchFile(temp, image);
        gsbWriteScheduleFile(temp, project.file("QVR-PC.dat"), project.file("SCHEDULE.DAT"));
    }
}
BENCHMARK(BM_WriteScheduleFile)->Unit(benchmark::kMillisecond);

// What the device-data screen does: read the project, write "Temp.dat", then the finished
// schedule file with its header stamped and the database appended.
void BM_ScheduleFileFromProject(benchmark::State &state)
{
    FullProject project;
    const QString target = project.file("SCHEDULE.DAT");
    for (auto _ : state) {
        // Receives only a name and no path, so it relies on the global state that FullProject set;
        // the next call picks up Temp.dat from the project folder.
        gsbMakeScheduleImage(QStringLiteral("ﾍﾞﾝﾁ"));
        gsbWriteScheduleFile(project.file("Temp.dat"), project.file("QVR-PC.dat"), target);
    }
}
BENCHMARK(BM_ScheduleFileFromProject)->Unit(benchmark::kMillisecond);

} // namespace
