/*
 * Builds a sound file's name and header, plus the header a WAV needs for the same samples, and
 * streams the samples themselves. Both headers come back as finished byte arrays without samples,
 * which pass through the block copy alone. No state is kept between calls, but a copy advances the
 * source device's read position.
 */
#include "devicedata/SoundFile.h"

#include "core/FileHeader.h"
#include "core/QvrError.h"
#include "core/ScreenLifetime.h"

#include <QFileDevice>

namespace {
constexpr int kInputPastEnd = 62;

void appendLe(QByteArray &bytes, std::uint32_t value, int size)
{
    // Low byte first whatever the host's byte order: 18 in four bytes gives 12 00 00 00 in hex.
    for (int i = 0; i < size; ++i)
        bytes += static_cast<char>((value >> (8 * i)) & 0xFF);
}
} // namespace

QString gfnsSoundFileName(int fileNumber)
{
    return QStringLiteral("ONGEN%1.DAT").arg(fileNumber, 3, 10, QLatin1Char('0'));
}

QByteArray soundFileHeader(const SoundFileFields &fields)
{
    FileHeader header;
    header.fileType = "ONGN";
    header.version = gfnbVersionBytes(true);
    header.sumOrDuration = fields.duration;
    header.writtenBcd = bcdDateTimeBytes(fields.written);
    header.specific = QByteArray(4, '\0');
    header.specific[0] = static_cast<char>(fields.formatCode);
    header.specific[1] = fields.soundType;
    header.specific[2] = static_cast<char>(fields.channel);
    header.specific[3] = static_cast<char>(fields.trailingByte);
    return header.toBytes();
}

QByteArray waveHeaderOfSound(std::uint8_t formatCode, std::uint32_t payload)
{
    const bool muLaw = formatCode == 0x12;
    const std::uint32_t rate = formatCode == 0x04 ? 44100 : 22050;
    QByteArray h;
    h += "RIFF";
    // The RIFF length leaves out its own first eight bytes, so it is 46 - 8 = 38 plus the samples:
    // 1000 sample bytes give 1038.
    appendLe(h, payload + 38, 4);
    h += "WAVEfmt ";
    appendLe(h, 18, 4);
    appendLe(h, muLaw ? 7 : 1, 2);       // format tag
    appendLe(h, 1, 2);                   // mono
    appendLe(h, rate, 4);
    appendLe(h, muLaw ? 22050 : 2 * rate, 4);
    appendLe(h, muLaw ? 1 : 2, 2);       // block alignment
    appendLe(h, muLaw ? 8 : 16, 2);      // bits per sample
    appendLe(h, 0, 2);                   // no extra format bytes
    h += "data";
    appendLe(h, payload, 4);
    return h;
}

void gsbCopySoundBlocks(QIODevice &from, qint64 count, const ScratchSink &to)
{
    QByteArray buffer(qMin(count, kSoundCopyBlock), Qt::Uninitialized);
    for (qint64 left = count; left > 0;) {
        const qint64 block = qMin(left, kSoundCopyBlock);
        // A short read throws with the earlier blocks already in the sink.
        if (from.read(buffer.data(), block) != block) {
            const auto *file = qobject_cast<const QFileDevice *>(&from);
            throw QvrError(kInputPastEnd, QStringLiteral("ファイルにこれ以上データがありません。") +
                                              (file ? QStringLiteral(": ") + file->fileName() : QString()));
        }
        // The view points into the one buffer, which the next read overwrites, so its bytes hold
        // only until then.
        to(QByteArrayView(buffer.constData(), block));
        left -= block;
        // A screen unloaded meanwhile (the link's end drops the folder written into) takes no
        // further block.
        yieldToEvents();
    }
}
