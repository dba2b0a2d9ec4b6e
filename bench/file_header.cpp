// Stamping the header of a schedule file: the sum over its 65,536-byte image dominates.
#include "core/FileHeader.h"

#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

// Writes a 65,536-byte file once, with 64 zero bytes followed by a repeating pattern, then times
// gsbWriteFileHeader on that same file in every iteration.
static void StampScheduleHeader(benchmark::State &state)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("SCHEDULE.DAT"));
    {
        // QFile's destructor flushes and closes the file at the end of this block, before the
        // timed loop hands out its path.
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly)) {
            state.SkipWithError("cannot write the schedule file");
            return;
        }
        QByteArray image(65536, '\0');
        for (int i = 64; i < image.size(); ++i)
            image[i] = static_cast<char>(i * 7);
        file.write(image);
    }
    for (auto _ : state)
        gsbWriteFileHeader(path, false);
    state.SetBytesProcessed(state.iterations() * 65536);
}
BENCHMARK(StampScheduleHeader);
