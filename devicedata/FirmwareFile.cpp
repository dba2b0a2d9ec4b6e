/*
 * Judges a firmware image by its trailer, weighs the finished file against a drive's space and
 * writes it behind a header. The functions share no state. The writer takes the version as an
 * argument and does not check the image itself.
 */
#include "devicedata/FirmwareFile.h"

#include "core/FileHeader.h"
#include "core/SafeFileWrite.h"
#include "core/mdlDrive.h"

namespace {
constexpr qsizetype kTagFromEnd = 16;
constexpr qsizetype kVersionFromEnd = 6;
constexpr qsizetype kSizeFieldOffset = 252;
}

FirmwareCheck gfnCheckFirmwareImage(QByteArrayView image)
{
    FirmwareCheck check;
    const qsizetype n = image.size();
    if (n < kTagFromEnd)
        return check;
    if (image.sliced(n - kTagFromEnd, 8) != QByteArrayView(kUnitFolderName)) {
        check.verdict = FirmwareCheck::NotForUnit;
        return check;
    }
    // Tested after the tag, so a 100-byte image with a wrong tag gives NotForUnit, and only one
    // with the right tag gives TooShort here.
    if (n < kSizeFieldOffset + 4)
        return check;
    // With n = 1000 this reads bytes 994 to 997; the last two bytes stay unread.
    for (int i = 0; i < 4; ++i)
        check.version[i] = static_cast<std::uint8_t>(image[n - kVersionFromEnd + i]);
    check.sizeField = gfnlBytesToLong(image.sliced(kSizeFieldOffset, 4));
    check.verdict = FirmwareCheck::Taken;
    return check;
}

QString gfnsFirmwareVersionText(const VersionBytes &version)
{
    return QStringLiteral("%1.%2%3.%4").arg(version[0]).arg(version[1]).arg(version[2]).arg(version[3], 3, 10, QLatin1Char('0'));
}

bool gfnfFirmwareFits(double freeSpace, qint64 oldFileSize, qint64 imageLength, std::int32_t clusterSize)
{
    const qint64 fileSize = imageLength + FileHeaderOffset::Size;
    // Must precede the narrowing cast below, which would otherwise lose the high bits.
    if (fileSize > INT32_MAX)
        return false;
    // A negative old size counts as 0.
    return freeSpace + double(qMax<qint64>(oldFileSize, 0)) >= double(gfnlRoundUpUnit(std::int32_t(fileSize), clusterSize));
}

void gsbWriteFirmwareFile(const QString &target, const QByteArray &image, const VersionBytes &version,
                          const QDateTime &written)
{
    FileHeader header;
    header.fileType = "FIRM";
    header.version = version;
    header.writtenBcd = bcdDateTimeBytes(written);
    gsbWriteFileReplacingStreamed(
        target,
        [&](const ScratchSink &sink) {
            sink(header.toBytes());
            sink(image);
        },
        [](const QString &scratch) { gsbWriteFileHeader(scratch, true); });
}
