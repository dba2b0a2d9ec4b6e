#pragma once
// Assigning WAV files to the rows of the sound grids (layout in mdlSoundFile.h), and the list
// of a folder's WAV files that the operator picks from. Assignments live in the grids only.

#include <QString>
#include <cstdint>
#include <vector>

class SpreadGrid;

struct WaveListEntry {
    QString name;          // file name with extension
    std::int32_t ms = 0;   // playing time as measured
    std::int16_t kind = 0; // SoundKind
};

// The acceptable WAV files ("*.wav", any case) of the folder, by name; others are left out.
std::vector<WaveListEntry> gfnListWaveFiles(const QString &folder);

// The file-name column of a grid type (sgChime 5, sgMessage 4).
int gfniSoundFileColumn(int gridType);

// Writes a row's file name, playing time text, folder, milliseconds (floored to 100) and kind,
// replacing what it held. The WAV is measured afresh: one that has gone or is no longer
// acceptable is written with 0 ms and so leaves the row unassigned.
void gsbAssignSoundRow(SpreadGrid &grid, int gridType, int row, const QString &folder, const QString &name);
// Empties the row's assignment.
void gsbReleaseSoundRow(SpreadGrid &grid, int gridType, int row);

// "CHM_16.wav" ... "CHM_30.wav" for chime rows 1-15, "MSG_01.wav" ... "MSG_99.wav" for messages.
QString gfnsChannelWaveName(int gridType, int row);
// Assigns to every row the acceptable file of the folder named for its channel, in any case
// ("CHM_17.WAV"); rows without one keep what they held. Returns the rows assigned.
int gfniAssignByChannelNames(SpreadGrid &grid, int gridType, const QString &folder);
