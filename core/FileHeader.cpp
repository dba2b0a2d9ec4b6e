/*
 * Packs and unpacks the 64-byte file header and stamps its computed fields into a finished file.
 * The numeric fields are little-endian and go through one pair of helpers. The stamper runs after
 * the whole file is written, since payload length and sum depend on the final contents; it checks
 * the size before opening the file, then overwrites single fields in place. File failures leave
 * through fileError as a QvrError with one of two numbers.
 */
#include "core/FileHeader.h"

#include "core/Cp932.h"
#include "core/QvrError.h"
#include "core/SafeFileWrite.h"
#include "core/mdlFile.h"
#include "platform/FileNames.h"

#include <QFile>
#include <QFileInfo>

namespace {

constexpr int permissionDenied = 70;
constexpr int fileAccessError = 75;
constexpr qint64 scheduleImageEnd = 65536; // the schedule image; the appended database is not summed

void put(QByteArray &bytes, int offset, QByteArrayView field, int size)
{
    // A longer field is cut and a shorter one leaves the rest of its place as it was, which is
    // zero in toBytes. The caller must ensure that offset + size lies within the bytes.
    const QByteArrayView cut = field.first(qMin<qsizetype>(field.size(), size));
    std::copy(cut.begin(), cut.end(), bytes.begin() + offset);
}

void putLittleEndian(QByteArray &bytes, int offset, std::uint32_t value, int size)
{
    // The lowest byte goes first: 1234h in four bytes is 34h 12h 00h 00h.
    for (int i = 0; i < size; ++i)
        bytes[offset + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

std::uint32_t littleEndian(QByteArrayView bytes, int offset, int size)
{
    std::uint32_t value = 0;
    // Starting from the highest byte lets each shift make room for the next lower one.
    for (int i = size - 1; i >= 0; --i)
        value = (value << 8) | static_cast<std::uint8_t>(bytes[offset + i]);
    return value;
}

[[noreturn]] void fileError(const QFile &file)
{
    const int number = file.error() == QFileDevice::PermissionsError ? permissionDenied : fileAccessError;
    throw QvrError(number, QStringLiteral("%1: %2").arg(file.fileName(), file.errorString()));
}

// The sum is kept modulo 65536, so 65535 plus a byte of 2 gives 1. It begins after the header, so
// stamping header fields does not alter it.
std::uint16_t byteSum(QFile &file, qint64 end)
{
    std::uint16_t sum = 0;
    if (!file.seek(FileHeaderOffset::Size))
        fileError(file);
    for (qint64 left = end - FileHeaderOffset::Size; left > 0;) {
        const QByteArray chunk = file.read(qMin<qint64>(left, 1 << 16));
        // An empty read before the end is an error; going on would loop forever, as the remaining
        // count would not fall.
        if (chunk.isEmpty())
            fileError(file);
        for (const char c : chunk)
            sum = static_cast<std::uint16_t>(sum + static_cast<std::uint8_t>(c));
        left -= chunk.size();
    }
    return sum;
}

void writeAt(QFile &file, qint64 offset, const QByteArray &bytes)
{
    // A short write counts as a failure too.
    if (!file.seek(offset) || file.write(bytes) != bytes.size())
        fileError(file);
}

} // namespace

QByteArray FileHeader::toBytes() const
{
    using namespace FileHeaderOffset;
    QByteArray bytes(Size, '\0');
    put(bytes, ModelTag, modelTag, 8);
    put(bytes, FileType, fileType, 4);
    put(bytes, Version, QByteArrayView(version.data(), version.size()), 4);
    putLittleEndian(bytes, PayloadLength, payloadLength, 4);
    putLittleEndian(bytes, SumOrDuration, sumOrDuration, 4);
    put(bytes, Written, writtenBcd, 7);
    put(bytes, Specific, specific, SpecificSize);
    putLittleEndian(bytes, FirstYear, firstYear, 2);
    putLittleEndian(bytes, LastYear, lastYear, 2);
    putLittleEndian(bytes, TotalSize, totalSize, 4);
    return bytes;
}

FileHeader FileHeader::fromBytes(QByteArrayView bytes)
{
    using namespace FileHeaderOffset;
    if (bytes.size() < Size)
        throw QvrError(ErrNo::SubscriptOutOfRange, QStringLiteral("ファイルヘッダが64バイトに足りません。"));
    // Fields are taken as they stand; neither the tag, the length nor the sum is checked against
    // the contents.
    FileHeader h;
    h.modelTag = bytes.sliced(ModelTag, 8).toByteArray();
    h.fileType = bytes.sliced(FileType, 4).toByteArray();
    for (int i = 0; i < 4; ++i)
        h.version[i] = static_cast<std::uint8_t>(bytes[Version + i]);
    h.payloadLength = littleEndian(bytes, PayloadLength, 4);
    h.sumOrDuration = littleEndian(bytes, SumOrDuration, 4);
    h.writtenBcd = bytes.sliced(Written, 7).toByteArray();
    h.specific = bytes.sliced(Specific, SpecificSize).toByteArray();
    h.firstYear = static_cast<std::uint16_t>(littleEndian(bytes, FirstYear, 2));
    h.lastYear = static_cast<std::uint16_t>(littleEndian(bytes, LastYear, 2));
    h.totalSize = littleEndian(bytes, TotalSize, 4);
    return h;
}

bool isScheduleFile(const QString &path)
{
    return FileNames::same(gfnsFileName(path, true, true), u"SCHEDULE.DAT");
}

void gsbWriteFileHeader(const QString &path, bool withSum)
{
    const QFileInfo info(path);
    if (!info.isFile())
        return;
    const qint64 size = info.size();
    // A file of exactly 64 bytes is accepted and gets the payload length 0. The upper limit keeps
    // the length within a signed 32-bit number.
    if (size < FileHeaderOffset::Size || size - FileHeaderOffset::Size > INT32_MAX)
        throw QvrError(ErrNo::Overflow, QStringLiteral("ファイルサイズが範囲外です。(%1)").arg(size));

    // Only the part after the last dot counts, so "a.b.QVP" gets the device tag.
    const QString ext = info.suffix();
    const bool deviceExtension =
        FileNames::same(ext, u"dat") || FileNames::same(ext, u"bin") || FileNames::same(ext, u"qvp");
    const bool scheduleFile = isScheduleFile(path);

    QFile file(path);
    gsbOpenScratchForUpdate(file);

    QByteArray fields(8, ' ');
    if (deviceExtension)
        fields = QByteArrayLiteral("QVR-X740");
    writeAt(file, FileHeaderOffset::ModelTag, fields);

    // Without a sum the four bytes at 20 are left alone, because a sound file keeps its duration
    // there.
    if (scheduleFile || withSum) {
        const std::uint16_t sum = byteSum(file, scheduleFile ? qMin(size, scheduleImageEnd) : size);
        // The 16-bit sum fills a 32-bit field, so its upper two bytes are written as zeros.
        QByteArray sumBytes(4, '\0');
        putLittleEndian(sumBytes, 0, sum, 4);
        writeAt(file, FileHeaderOffset::SumOrDuration, sumBytes);
    }

    QByteArray lengthBytes(4, '\0');
    // A file of 1064 bytes has a payload of 1000 (3E8h), stored as E8h 03h 00h 00h.
    putLittleEndian(lengthBytes, 0, static_cast<std::uint32_t>(size - FileHeaderOffset::Size), 4);
    writeAt(file, FileHeaderOffset::PayloadLength, lengthBytes);

    // Writes may still sit in the buffer; flushing here lets a late failure be thrown instead of
    // passing unnoticed when the file closes.
    if (!file.flush())
        fileError(file);
}

QString headerScheduleName(QByteArrayView head)
{
    using namespace FileHeaderOffset;
    // Both cuts are limited to what is there: a head of 40 bytes leaves 8 for the name, and one of
    // 32 or fewer gives an empty name.
    const QByteArrayView rest = head.sliced(qMin<qsizetype>(head.size(), Specific));
    const QString name = Cp932::fieldText(rest.first(qMin<qsizetype>(rest.size(), ScheduleNameSize)));
    // This comparison is case-sensitive, unlike the extension tests above.
    return name.endsWith(QLatin1String("qvp")) ? QString() : name;
}
