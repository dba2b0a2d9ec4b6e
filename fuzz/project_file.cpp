// Reads arbitrary bytes as the start of a file the operator chose to open as the project:
// the checks by extension, size, model tag and type, and the header's name and time.
//
// Input: one flag byte (bit 0 school edition, bit 1 schedule file ".dat", bit 2 another
// extension), four bytes of little-endian file size, then the file's first bytes.

#include "core/FileHeader.h"
#include "shell/ProjectFileFormat.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 5)
        return 0;
    const bool school = data[0] & 1;
    const QString extension = (data[0] & 4) ? QStringLiteral("txt") : (data[0] & 2) ? QStringLiteral("dat") : QStringLiteral("qvp");
    const qint64 fileSize = qint64(data[1]) | qint64(data[2]) << 8 | qint64(data[3]) << 16 | qint64(data[4]) << 24;
    const QByteArrayView head(reinterpret_cast<const char *>(data + 5), qsizetype(size - 5));

    using namespace ProjectFileFormat;
    const SourceCheck check = checkProjectSource(extension, fileSize, head, school);
    if (check.accepted) {
        const qint64 expected = extension == u"dat" ? kScheduleDatabaseOffset : kHeaderSize;
        if (check.databaseOffset != expected || fileSize <= expected + 1 || !check.detail.isEmpty())
            std::abort();
    } else if (check.detail.isEmpty()) {
        std::abort();
    }
    editionBoxText(check.fileType, QStringLiteral("/x.qvp"));
    if (headerScheduleName(head).size() > kScheduleNameBytes)
        std::abort();
    const QString time = headerTimeText(head);
    if (!time.isEmpty() && time.size() != 19)
        std::abort();
    return 0;
}
