#pragma once
// The unit's sound files: "ONGEN" + the file number in three digits + ".DAT", a 64-byte header
// and the samples of a WAV's data chunk, unchanged. Chimes 16-30 are files 16-30, messages 1-99
// files 101-199.
//
// Header fields after the common part (FileHeader.h): the duration in ms at 20 (this file type
// carries no byte sum), then at 32 the format code, 'C' or 'M', the channel and the WAV's
// trailing byte.

#include "core/SafeFileWrite.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <cstdint>

class QIODevice;

// Samples move through one buffer of at most this many bytes (75 s of the richest kind), so a
// WAV of almost 100 minutes is never read whole.
constexpr qint64 kSoundCopyBlock = 6615000;

constexpr char kChimeSound = 'C';
constexpr char kMessageSound = 'M';
constexpr int kChimeFileBase = 0;      // chime channel n is file n
constexpr int kMessageFileBase = 100;  // message channel n is file 100 + n

// "ONGEN016.DAT" for file number 16.
QString gfnsSoundFileName(int fileNumber);

struct SoundFileFields {
    std::uint32_t duration = 0;   // ms, a multiple of 100
    std::uint8_t formatCode = 0;
    char soundType = kMessageSound;
    std::uint8_t channel = 0;     // the chime or message channel itself
    std::uint8_t trailingByte = 0;
    QDateTime written;
};

// The 64 header bytes; model tag and payload length stay 0 for gsbWriteFileHeader.
QByteArray soundFileHeader(const SoundFileFields &fields);

// The 46-byte WAV header for `payload` sample bytes of a sound file's format code: mu-law for
// 0x12, 16-bit PCM otherwise, 44,100 Hz for 0x04 and 22,050 Hz otherwise.
QByteArray waveHeaderOfSound(std::uint8_t formatCode, std::uint32_t payload);

// Moves exactly `count` bytes from the device's current position into the sink, letting window
// events run after each block. Fewer bytes than promised throw QvrError 62 (input past end).
void gsbCopySoundBlocks(QIODevice &from, qint64 count, const ScratchSink &to);
