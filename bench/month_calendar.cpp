// Ten years of month calendars (120 months) from a realistic general-edition project: a full
// base schedule, the shipped national holidays with their patterns set, yearly holidays and
// special days. This is the work the schedule-image writer does for the unit's day table.

#include "core/ProjectSchema.h"
#include "platform/Database.h"
#include "schedule/mdlMonthCalendar.h"

#include <QFileInfo>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

// Measures making the calendars of 2026 to 2035, with and without the database reads.
// RealisticProject fills a temporary project database before the timed loops, and tenYears makes
// one calendar a month from a CalendarSources. The first benchmark reads those sources anew in
// each iteration, the second once beforehand, so the gap between the two times is the cost of
// reading.
constexpr int kStartYear = 2026;

class RealisticProject {
public:
    RealisticProject()
    {
        db.open(folder.filePath(QStringLiteral("QVR-PC.dat")), Database::Mode::Create);
        createProjectTables(db);
        // The shipped databases lie beside the executables.
        const QString programDir = QFileInfo(QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget()).path();
        db.attach(programDir + QStringLiteral("/Master.dat"), QStringLiteral("master"));
        db.execute(QStringLiteral("INSERT INTO tblSyukujitu SELECT * FROM master.tblSyukujitu"));
        db.detach(QStringLiteral("master"));
        db.execute(QStringLiteral("UPDATE tblSyukujitu SET fldSyukujitu = 0, fldMonday = 0, fldSunday = 0"));

        // One transaction takes the 35 base rows, 12 yearly holidays and 60 special days (ten
        // years of six odd months), so SQLite commits to disk once instead of 107 times.
        Transaction transaction(db);
        for (int weekNo = 1; weekNo <= 5; ++weekNo)
            for (int week = 1; week <= 7; ++week)
                db.execute(QStringLiteral("INSERT INTO tblBase VALUES (0, ?, ?, ?, '')"),
                           {weekNo, week, week == 1 || week == 7 ? 0 : week});
        for (int month = 1; month <= 12; ++month)
            db.execute(QStringLiteral("INSERT INTO tblHoliday VALUES (?, 15, 9, '行事')"), {month});
        for (int year = kStartYear; year < kStartYear + 10; ++year)
            for (int month = 1; month <= 12; month += 2)
                db.execute(QStringLiteral("INSERT INTO tblYear VALUES (?, ?, 10, '特別日', 12)"), {year, month});
        transaction.commit();
    }

    // Declared before db, so it is destroyed after it: the database goes first, then the directory
    // that holds its file.
    QTemporaryDir folder;
    Database db;
};

void tenYears(const CalendarSources &sources, benchmark::State &state)
{
    for (int year = kStartYear; year < kStartYear + 10; ++year)
        for (int month = 1; month <= 12; ++month) {
            MonthCalendar calendar;
            gsbMakeMonthCalendar(year, month, calendar, sources);
            benchmark::DoNotOptimize(calendar);
        }
    // Adds to the running total because this function is called once per iteration; after 50
    // iterations the count is 6,000 months.
    state.SetItemsProcessed(state.items_processed() + 120);
}

void BM_TenYearsFromProjectDatabase(benchmark::State &state)
{
    RealisticProject project;
    for (auto _ : state)
        tenYears(gfnReadCalendarSources(project.db), state);
}
BENCHMARK(BM_TenYearsFromProjectDatabase)->Unit(benchmark::kMicrosecond);

void BM_TenYearsFromRows(benchmark::State &state)
{
    RealisticProject project;
    const CalendarSources sources = gfnReadCalendarSources(project.db);
    for (auto _ : state)
        tenYears(sources, state);
}
BENCHMARK(BM_TenYearsFromRows)->Unit(benchmark::kMicrosecond);

} // namespace
