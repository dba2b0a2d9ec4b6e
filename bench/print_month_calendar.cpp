// Twenty pages of month calendars (120 months, six a page) printed into a PDF file from a
// project with a full base schedule, yearly holidays and special days. The four schedule tables
// are read once per job. Items are pages, so the rate reads as pages a second.

#include "core/ProjectSchema.h"
#include "core/WindowsFonts.h"
#include "platform/Database.h"
#include "printing/PrintJob.h"
#include "printing/PrintTarget.h"
#include "printing/mdlPrintMonthCalendar.h"

#include <QGuiApplication>
#include <QPrinter>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

// Fills a temporary project database once, then prints the calendars of 2026 to 2035 with a fresh
// QPrinter, PrintTarget and PrintJob in each iteration. The printer produces the PDF, the target
// wraps it together with a callback for new pages, and the job carries the page geometry and the
// hooks that fnfPrintMonthCalendar is given. Setting up these objects is timed too, as nothing
// pauses the clock.
constexpr int kStartYear = 2026;

void BM_MonthCalendarTwentyPagesToPdf(benchmark::State &state)
{
    // Has to be set before the application is constructed, because Qt picks its platform plugin
    // there; offscreen needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "bench";
    static char *argv[] = {name, nullptr};
    // Static, like its arguments: Google Benchmark may call this function several times, Qt allows
    // one application object at a time, and that object keeps references to argc and argv.
    static QGuiApplication app(argc, argv);
    installWindowsFonts();

    QTemporaryDir folder;
    Database db(folder.filePath(QStringLiteral("QVR-PC.dat")), Database::Mode::Create);
    createProjectTables(db);
    {
        Transaction rows(db);
        for (int weekNo = 1; weekNo <= 5; ++weekNo)
            for (int week = 1; week <= 7; ++week)
                db.execute(QStringLiteral("INSERT INTO tblBase VALUES (0, ?, ?, ?, '')"), {weekNo, week, week == 1 || week == 7 ? 0 : week});
        for (int month = 1; month <= 12; ++month)
            db.execute(QStringLiteral("INSERT INTO tblHoliday VALUES (?, 15, 9, '行事')"), {month});
        for (int year = kStartYear; year < kStartYear + 10; ++year)
            for (int month = 1; month <= 12; month += 2)
                db.execute(QStringLiteral("INSERT INTO tblYear VALUES (?, ?, 10, '特別日', 12)"), {year, month});
        rows.commit();
    }

    for (auto _ : state) {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(folder.filePath(QStringLiteral("calendar.pdf")));
        printer.setPageSize(QPageSize(QPageSize::A4));
        PrintTarget target(&printer, [&printer] { return printer.newPage(); });
        PrintJob job;
        job.moPrintTarget = &target;
        job.miMarginLeft = gfniMmToTwips(25);
        job.miMarginTop = gfniMmToTwips(15);
        job.miPaperWidth = gfniMmToTwips(210);
        job.miPaperHeight = gfniMmToTwips(297);
        // The limits are positions measured from the paper's edge, not margin widths: right is 210
        // - 15 = 195 mm and bottom 297 - 15 = 282 mm.
        job.miPrintRight = job.miPaperWidth - gfniMmToTwips(15);
        job.miPrintBottom = job.miPaperHeight - gfniMmToTwips(15);
        // Captures job and target by reference, so both must still exist whenever the job calls
        // this; it returns a position 600 twips below the top margin.
        job.fniPrintHeader = [&] {
            target.setFont(QStringLiteral("ＭＳ ゴシック"), 14);
            target.printText(job.miMarginLeft, job.miMarginTop, QStringLiteral("年間スケジュール一覧"));
            return job.miMarginTop + 600;
        };
        job.sbShowPrintProgress = [](int, int) {};
        fnfPrintMonthCalendar(job, db, kStartYear, kStartYear + 9, 1, 12, 0);
        target.end();
        state.SetItemsProcessed(state.items_processed() + job.giPageCount);
    }
}
BENCHMARK(BM_MonthCalendarTwentyPagesToPdf)->Unit(benchmark::kMillisecond);

} // namespace
