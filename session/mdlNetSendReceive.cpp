/*
 * Reads the PC folder's schedule and sound files for display, and decides whether they may be
 * sent. Display takes the figures from a file's header and, for sounds, recomputes them when
 * header and length disagree; the sending checks refuse such a file instead. The display functions
 * may throw on a file that cannot be opened, while the sending checks answer false.
 */
#include "session/mdlNetSendReceive.h"

#include "core/Cp932.h"
#include "core/ProjectSchema.h"
#include "core/QvrError.h"
#include "core/mdlCodec.h"
#include "core/mdlFile.h"
#include "devicedata/SoundFile.h"
#include "devicedata/SoundKind.h"
#include "platform/FileNames.h"

#include <QFileInfo>
#include <QFile>
#include <cmath>

namespace {

constexpr int kHeaderSize = 64;
constexpr int kSoundNameAt = 703;   // the name of sound 1 in the schedule file
constexpr int kSoundNameStride = 24;
constexpr int kSoundNameBytes = 18;
constexpr int kSizeAt = 16;
constexpr int kDurationAt = 20;
constexpr int kFormatAt = 32;
constexpr int kWholeLengthAt = 60;
constexpr quint32 kScheduleImageSize = 65536;
constexpr double kSamplesPerSecond = 22050.0;

// The file's bytes from `offset`, at most `count`; empty when it cannot be opened.
QByteArray readPart(const QString &path, qint64 offset, qint64 count)
{
    QFile file(path);
    // A failed open throws; a failed seek gives an empty result. A file that ends early gives
    // fewer bytes than asked, so callers that need them all compare the size.
    if (!file.open(QIODevice::ReadOnly))
        throw QvrError(FileErr::FileNotFound, file.errorString() + QStringLiteral(": ") + path);
    if (!file.seek(offset))
        return {};
    return file.read(count);
}

// The file's header and length; false when it cannot be read or is shorter than the header.
bool readHeader(const QString &path, QByteArray &header, qint64 &length)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    header = file.read(kHeaderSize);
    length = file.size();
    return header.size() == kHeaderSize;
}

// The header must be known to hold 64 bytes, as sliced() does not allow a range past the end; the
// last field used covers bytes 60 to 63.
quint32 field(const QByteArray &header, int at) { return quint32(gfnlBytesToLong(QByteArrayView(header).sliced(at, 4))); }

} // namespace

std::optional<UnitScheduleLabels> gfnLocalScheduleLabels(const QByteArray &header)
{
    if (!header.startsWith("QVR-X740"))
        return std::nullopt;
    // The unit's file information carries the same header at frame offset 21.
    return gfnUnitScheduleLabels(QByteArray(21, '\0') + header.left(kHeaderSize), true);
}

QString fnsLocalSoundName(const QString &folder, int soundId)
{
    const QString path = FileNames::inFolder(folder, QStringLiteral("SCHEDULE.DAT"));
    if (!gfnfFileExists(path))
        return {};
    QByteArray name = readPart(path, kSoundNameAt + kSoundNameStride * (soundId - 1), kSoundNameBytes);
    if (const int end = name.indexOf('\0'); end >= 0)
        name.truncate(end);
    return Cp932::decode(name).trimmed();
}

SoundListRow gfnLocalSoundRow(const QString &folder, int soundId, bool &present)
{
    SoundListRow row;
    present = false;
    const QString path = FileNames::inFolder(folder, gfnsSoundFileName(soundId));
    if (!gfnfFileExists(path))
        return row;
    const QByteArray header = readPart(path, 0, kHeaderSize);
    if (header.size() < kHeaderSize || !header.startsWith("QVR-X740ONGN"))
        return row;
    // Set before the format is looked at: a sound file with an unknown format counts as present,
    // but its row has kind 0 and no figures.
    present = true;
    row.kind = gfniSoundCodeToKind(quint8(header.at(kFormatAt)));
    if (row.kind == 0)
        return row;
    const qint64 length = QFileInfo(path).size();
    row.size = field(header, kSizeAt);
    if (length == row.size + kHeaderSize) {
        row.duration = gfnlBytesToLong(QByteArrayView(header).sliced(kDurationAt, 4));
    } else {
        row.size = length - kHeaderSize;
        // The kind serves as bytes per sample. With kind 1 and 44,100 bytes after the header,
        // 44,100 ÷ 22,050 × 1000 − 0.5 = 1999.5, which rounds to the even 2000 ms.
        row.duration = qint32(std::nearbyint(double(row.size) / (row.kind * kSamplesPerSecond) * 1000.0 - 0.5));
    }
    return row;
}

bool gfnfScheduleFileSendable(const QString &path)
{
    QByteArray header;
    qint64 length = 0;
    if (!readHeader(path, header, length))
        return false;
    const QByteArray type = header.mid(8, 4);
    // For a file of 70,000 bytes, bytes 16 to 19 must say 65,472 and bytes 60 to 63 must say
    // 70,000; the database is then the last 4,464 bytes.
    if (!(header.startsWith("QVR-X740") && (type == "DATA" || type == "SCHL")
          && field(header, kSizeAt) == kScheduleImageSize - kHeaderSize && length > kScheduleImageSize
          && field(header, kWholeLengthAt) == length))
        return false;
    // The unit replaces its own schedule with this one: its project database must be whole too.
    try {
        const QByteArray database = readPart(path, kScheduleImageSize, length - kScheduleImageSize);
        if (database.size() != length - kScheduleImageSize)
            return false;
        // A refusal is expected as an exception, which the handler below turns into false.
        verifyProjectDatabaseImage(database);
        return true;
    } catch (const std::exception &) {
        return false;
    }
}

bool gfnfSoundFileSendable(const QString &path)
{
    QByteArray header;
    qint64 length = 0;
    // readHeader comes first, since the tests after it read fixed header positions. A file of
    // 22,114 bytes needs a sample length of 22,050.
    return readHeader(path, header, length) && header.startsWith("QVR-X740ONGN")
           && gfniSoundCodeToKind(quint8(header.at(kFormatAt))) != 0 && field(header, kSizeAt) == length - kHeaderSize;
}
