#pragma once
// Sound files for the unit: which WAV files are acceptable, how the WAV assigned to a sound-grid
// row becomes its "ONGEN" file in the target folder, and how a sound file becomes a WAV again.
//
// Sound grids: the chime grid's row r is chime channel r + 15, the message grid's row r message
// channel r. From a grid's file-name column f (5 chime, 4 message): f the WAV's file name,
// f + 1 its duration as text, f + 2 its folder, f + 3 the duration in ms floored to 100
// (empty or 0: no sound), f + 4 its SoundKind; in the LAN-write mode f + 5 and f + 6 hold the
// duration and kind of the sound the unit already holds on the channel.

#include "devicedata/SoundKind.h"

#include <QString>
#include <cstdint>

class SpreadGrid;

enum SoundGridType : std::int16_t { sgChime = 0, sgMessage = 1 };

namespace SoundGridCol {
constexpr int ChimeFileName = 5;
constexpr int MessageFileName = 4;
constexpr int ChimeDuration = 8;
constexpr int MessageDuration = 7;
}
constexpr int kChimeRowOffset = 15;   // chime grid row r is chime channel r + 15

// The duration in ms of an acceptable WAV (floored to whole 100 ms when `round` is set), or 0.
// `kind` receives the SoundKind once the format has passed, even when the duration then fails,
// and is left alone otherwise. Never throws: an unreadable file counts as not acceptable, and a
// damaged one is also reported (not fatally) to the error log.
std::int32_t gfnlCheckWaveFile(const QString &path, std::int16_t &kind, bool round);

// Writes the sound file of one grid row into `folder`, with the progress dialog's text
// `progressText` and the row's channel. A row without a sound is skipped. A WAV that has gone
// or is no longer acceptable is told to the operator and ends the build with the internal
// cancel, as does the progress dialog's 中止. The old file of that name is replaced only once
// the new one is complete; file errors reach the caller.
void gsbMakeSoundFile(int gridType, SpreadGrid &grid, int row, const QString &folder, const QString &progressText);

// Writes a WAV from a sound file (one the unit sent back, say). A payload length that disagrees
// with the file's size gives way to the size; the trailing byte, when not 0, follows the
// samples again. The old WAV is replaced only once the new one is complete; errors reach the
// caller.
void gsbSoundFileToWave(const QString &soundPath, const QString &wavePath);
