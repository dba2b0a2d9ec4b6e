// The check every opened, restored or received project passes (pages, length, tables, columns
// and keys), on a project database of 131,072 bytes, beside SQLite's quick page check alone.

#include "core/ProjectSchema.h"
#include "platform/Database.h"

#include <QFileInfo>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

constexpr qint64 kProjectBytes = 131072;

class SizedProject {
public:
    SizedProject()
    {
        Database db(path(), Database::Mode::Create);
        createProjectTables(db);
        // Special days until the file has its size.
        Transaction transaction(db);
        for (int day = 0; db.scalar(QStringLiteral("PRAGMA page_count")).toLongLong() * 4096 < kProjectBytes; ++day)
            db.execute(QStringLiteral("INSERT INTO tblYear VALUES (?, ?, ?, '特別日の説明', 12)"),
                       {2026 + day / 372, day / 31 % 12 + 1, day % 31 + 1});
        transaction.commit();
    }
    QString path() const { return folder.filePath(QStringLiteral("QVR-PC.dat")); }

    QTemporaryDir folder;
};

void BM_ProjectCheck(benchmark::State &state)
{
    SizedProject project;
    state.counters["bytes"] = double(QFileInfo(project.path()).size());
    for (auto _ : state)
        verifyProjectDatabase(project.path());
}
BENCHMARK(BM_ProjectCheck)->Unit(benchmark::kMicrosecond);

void BM_QuickCheckAlone(benchmark::State &state)
{
    SizedProject project;
    for (auto _ : state) {
        Database db(project.path(), Database::Mode::ReadOnly);
        benchmark::DoNotOptimize(db.scalar(QStringLiteral("PRAGMA quick_check(1)")));
    }
}
BENCHMARK(BM_QuickCheckAlone)->Unit(benchmark::kMicrosecond);

} // namespace
