// Reads arbitrary bytes as a WAV file the operator assigned to a channel: the chunk scan and
// the format and duration check. Whatever the bytes, the reader must not read past them, and
// what it accepts must describe samples that are all inside the file.

#include "devicedata/WaveFile.h"

#include <QBuffer>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    QBuffer wave(&bytes);
    wave.open(QIODevice::ReadOnly);

    const WaveCheck check = gfnCheckWave(wave);
    if (check.verdict == WaveCheck::Accepted) {
        const bool knownKind = check.kind == SoundKind::MuLaw22k || check.kind == SoundKind::Pcm22k || check.kind == SoundKind::Pcm44k;
        if (!knownKind || check.duration < kMinSoundMs || check.duration >= kSoundMsLimit || check.dataOffset < 12 ||
            check.dataOffset + qint64(check.dataLength) > qint64(size))
            std::abort();
        // Whole 100 ms of samples never exceed what the data chunk holds.
        const qint64 samples = qint64(check.duration - check.duration % 100) * check.kind * SoundKind::BytesPerSecondUnit / 1000;
        if (samples > qint64(check.dataLength))
            std::abort();
    } else if (check.duration != 0) {
        std::abort();
    }

    bool corrupt = false;
    const qint64 found = fnlFindWaveChunk(wave, "LIST", corrupt);
    if (found != 0 && (found < 16 || found > qint64(size)))
        std::abort();
    return 0;
}
