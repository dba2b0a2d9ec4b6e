#include "devicedata/WaveFile.h"

#include <QByteArray>
#include <QIODevice>

namespace {

constexpr qint64 kRiffHeaderSize = 12;
constexpr qint64 kFmtFieldsSize = 16;   // format tag up to bits per sample

// Reads exactly n bytes at pos, which the caller has checked to lie inside the file; false when
// the device delivers fewer (a read error).
bool readExact(QIODevice &wave, qint64 pos, qint64 n, QByteArray &out)
{
    if (!wave.seek(pos))
        return false;
    out = wave.read(n);
    return out.size() == n;
}

std::uint32_t le(const QByteArray &bytes, int offset, int size)
{
    std::uint32_t value = 0;
    for (int i = size - 1; i >= 0; --i)
        value = (value << 8) | static_cast<std::uint8_t>(bytes[offset + i]);
    return value;
}

std::int16_t kindOf(std::uint32_t tag, std::uint32_t rate, std::uint32_t bits)
{
    if (tag == 7 && rate == 22050 && bits == 8)
        return SoundKind::MuLaw22k;
    if (tag == 1 && bits == 16 && rate == 22050)
        return SoundKind::Pcm22k;
    if (tag == 1 && bits == 16 && rate == 44100)
        return SoundKind::Pcm44k;
    return SoundKind::None;
}

// length × 1000 / (kind × 22050) − 0.5, rounded to the nearest integer with ties to even: the
// duration the unit's own tools state for the same file.
std::int32_t durationMs(std::uint32_t length, std::int16_t kind)
{
    const qint64 perSecond = qint64(kind) * SoundKind::BytesPerSecondUnit;
    const qint64 num = 2 * qint64(length) * 1000 - perSecond;
    const qint64 den = 2 * perSecond;
    qint64 q = num / den;
    qint64 r = num % den;
    if (r < 0) {
        --q;
        r += den;
    }
    if (2 * r > den || (2 * r == den && (q & 1)))
        ++q;
    return static_cast<std::int32_t>(q);
}

} // namespace

qint64 fnlFindWaveChunk(QIODevice &wave, QByteArrayView id, bool &corrupt)
{
    const qint64 size = wave.size();
    QByteArray field;
    for (qint64 pos = kRiffHeaderSize; pos <= size - 2;) {
        if (pos + 4 > size)
            return 0;   // a partial id names no chunk
        if (!readExact(wave, pos, 4, field)) {
            corrupt = true;
            return 0;
        }
        if (field == id)
            return pos + 4;
        if (pos + 8 > size)
            return 0;
        if (!readExact(wave, pos + 4, 4, field)) {
            corrupt = true;
            return 0;
        }
        const qint64 next = pos + 8 + le(field, 0, 4);
        if (next > size) {
            corrupt = true;
            return 0;
        }
        pos = next;
    }
    return 0;
}

WaveCheck gfnCheckWave(QIODevice &wave)
{
    WaveCheck check;
    bool corrupt = false;
    const qint64 fmt = fnlFindWaveChunk(wave, "fmt ", corrupt);
    const qint64 data = fmt ? fnlFindWaveChunk(wave, "data", corrupt) : 0;
    if (corrupt) {
        check.verdict = WaveCheck::Corrupt;
        return check;
    }
    const qint64 size = wave.size();
    // The fmt fields and the data length must be in the file, and every sample the data chunk
    // states must be there too.
    if (!fmt || !data || fmt + 4 + kFmtFieldsSize > size || data + 4 > size)
        return check;
    QByteArray riff, format, dataLength;
    if (!readExact(wave, 0, kRiffHeaderSize, riff) || !readExact(wave, fmt, 4 + kFmtFieldsSize, format) ||
        !readExact(wave, data, 4, dataLength)) {
        check.verdict = WaveCheck::Corrupt;
        return check;
    }
    const std::uint32_t length = le(dataLength, 0, 4);
    if (data + 4 + qint64(length) > size) {
        check.verdict = WaveCheck::Corrupt;
        return check;
    }
    if (riff.first(4) != "RIFF" || riff.sliced(8, 4) != "WAVE" || le(format, 0, 4) < kFmtFieldsSize)
        return check;

    const std::int16_t kind = kindOf(le(format, 4, 2), le(format, 8, 4), le(format, 18, 2));
    if (kind == SoundKind::None || le(format, 6, 2) != 1)
        return check;
    check.kind = kind;

    const std::int32_t duration = durationMs(length, kind);
    if (duration < kMinSoundMs || duration >= kSoundMsLimit)
        return check;

    QByteArray last;
    if (size == qint64(le(riff, 4, 4)) + 9) {
        if (!readExact(wave, size - 1, 1, last)) {
            check.verdict = WaveCheck::Corrupt;
            return check;
        }
        check.trailingByte = static_cast<std::uint8_t>(last[0]);
    }
    check.verdict = WaveCheck::Accepted;
    check.duration = duration;
    check.dataOffset = data + 4;
    check.dataLength = length;
    return check;
}
