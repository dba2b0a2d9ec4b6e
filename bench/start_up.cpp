// QVR-PC's own start routine, in-process under the offscreen platform, until the main menu is
// idle: a program folder as a run that ended normally with an unsaved new project leaves it,
// so this start begins a new project. The time is the start alone; making the folder and
// unloading the program are not counted.

#include "core/ProgramState.h"
#include "core/StartEnvironment.h"
#include "core/WindowsFonts.h"
#include "shell/StartRoutine.h"
#include "platform/Database.h"
#include "shell/frmMain.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTimer>
#include <benchmark/benchmark.h>

namespace {

QApplication &application()
{
    static int argc = 1;
    static char name[] = "bench_start_up";
    static char *argv[] = {name, nullptr};
    static QApplication *app = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        auto *made = new QApplication(argc, argv);
        installWindowsFonts();
        return made;
    }();
    return *app;
}

// Counts the widgets painted while it is installed.
class PaintCounter : public QObject {
public:
    int paints = 0;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return QObject::eventFilter(watched, event);
    }
};

// Runs what is pending, then returns once the loop has nothing left to do.
void untilIdle()
{
    QEventLoop loop;
    QTimer::singleShot(0, &loop, &QEventLoop::quit);
    loop.exec();
}

void BM_StartToIdleMainMenu(benchmark::State &state)
{
    application();
    PaintCounter counter;
    const QString shipped = QFileInfo(QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget()).path();
    for (auto _ : state) {
        QTemporaryDir folder;
        for (const char *file : {"Master.dat", "Comment.dat"})
            QFile::copy(shipped + u'/' + QLatin1String(file), folder.filePath(QLatin1String(file)));
        Database(folder.filePath(QStringLiteral("Master.dat")))
            .execute(QStringLiteral("UPDATE tblOption SET fldOptionValue = CASE fldOptionItem "
                                    "WHEN '最後に開いたファイル' THEN '新規' ELSE ? END "
                                    "WHERE fldOptionItem IN ('最後に開いたファイル', '最後に開いたフォルダ')"),
                     {folder.path()});
        resetProgramState();
        StartEnvironment environment;
        environment.programFolder = folder.path();
        environment.commandLine = QStringLiteral("/general");
        environment.freeSpace = [](const QString &) { return 1e10; };
        environment.driveName = [](const QString &) { return QStringLiteral("/"); };

        QElapsedTimer clock;
        qApp->installEventFilter(&counter);
        clock.start();
        if (!gfnfStartProgram(environment)) {
            state.SkipWithError("the start-up ended the program");
            break;
        }
        untilIdle();
        state.SetIterationTime(double(clock.nsecsElapsed()) / 1e9);
        qApp->removeEventFilter(&counter);
        frmMain::unload();
        untilIdle();
    }
    state.counters["paints"] = benchmark::Counter(counter.paints, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_StartToIdleMainMenu)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
