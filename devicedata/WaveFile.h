#pragma once
// Reading the WAV files the operator assigns to channels. They come from anywhere, so nothing in
// them is trusted: every length is checked against the file before it is used, and a file that
// is damaged, truncated or in another format is refused, never read past its end.
//
// Layout as read here: "RIFF", the RIFF length, "WAVE", then chunks from offset 12, each a
// four-character id, a 32-bit length and the body, one after the other with no pad byte after
// a body of odd length (the unit's own tools write them so; a padded file is refused).

#include "devicedata/SoundKind.h"

#include <QByteArrayView>
#include <QtGlobal>
#include <cstdint>

class QIODevice;

// A sound must last at least this long and less than the upper bound (milliseconds).
constexpr std::int32_t kMinSoundMs = 1000;
constexpr std::int32_t kSoundMsLimit = 5999500;

struct WaveCheck {
    enum Verdict { Accepted, Refused, Corrupt };
    Verdict verdict = Refused;       // Corrupt: a length that runs past the end, or a failed read
    std::int16_t kind = SoundKind::None;   // set once the format passed, even if the duration then fails
    std::int32_t duration = 0;       // ms, when accepted: the exact duration floored, an exact odd ms loses one
    qint64 dataOffset = 0;           // first sample byte
    std::uint32_t dataLength = 0;    // sample bytes, all of them inside the file
    std::uint8_t trailingByte = 0;   // last byte of a file one byte longer than its RIFF length + 8
};

// Offset just past the id of the first chunk whose id is exactly `id`, 0 when there is none. A
// chunk whose body would run past the end of the file stops the scan and sets `corrupt`.
qint64 fnlFindWaveChunk(QIODevice &wave, QByteArrayView id, bool &corrupt);

// Checks an open, seekable WAV: one of the three sound kinds, mono, and a duration in range.
WaveCheck gfnCheckWave(QIODevice &wave);
