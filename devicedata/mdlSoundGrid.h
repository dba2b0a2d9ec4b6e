#pragma once
// What the sound grids share (layout in mdlSoundFile.h): counting the rows with a sound, the
// space their sound files will take, the total recording time, the test for sound files
// already in a target folder, keeping the operator's place while a grid is refilled, and the
// drawing of a sound cell with its kind icon.
//
// A cell the grid does not have, or whose text is no number, counts as 0.

#include <QString>
#include <cstdint>

class SoundIcon;
class SpreadGrid;

// The numeric value of a cell; 0 for an empty, missing or non-numeric cell.
double gfndblSoundCell(const SpreadGrid &grid, int col, int row);

// Rows whose duration cell is above 0.
std::int16_t gfniCountSoundRows(const SpreadGrid &grid, int durationCol);

// Bytes the grid's sound files will take on a drive with this cluster size: each file is its
// samples (duration × kind × 22.05) plus the 64-byte header, rounded up to whole clusters.
std::int64_t gfnlSoundFilesSize(const SpreadGrid &grid, int durationCol, std::int32_t clusterSize);

// True when the row has a sound and its sound file is already in `folder`, in any case;
// `fileName` then receives the file's name as the folder spells it (whenever the row has a
// sound, the name it goes by).
bool gfnfSoundFileExists(int gridType, const SpreadGrid &grid, const QString &folder, int row, QString &fileName);

// Total recording time of both grids in standard-quality ms (duration × kind per row), rounded
// up to whole seconds. A row without a new sound counts the unit's sound on the channel when
// the grid has the two columns for it. With `checkedOnly`, only rows whose column 1 is true.
std::int64_t gfnlTotalRecordTime(const SpreadGrid &chimeGrid, int chimeDurationCol, const SpreadGrid &messageGrid,
                                 int messageDurationCol, bool checkedOnly);

// Refilling a grid without losing the operator's place: the save switches drawing off and
// gives the active row and the top row; the restore puts both back and switches drawing on.
void gsbSaveSoundGrid(SpreadGrid &grid, int &activeRow, int &topRow);
void gsbRestoreSoundGrid(SpreadGrid &grid, int activeRow, int topRow);

// From now on the grid draws column `col` as sound cells: the kind icon of the row's kind
// column, then the text, cut to 30 bytes, 18 pixels from the left edge.
void gsbDrawSoundCell(SpreadGrid &grid, const SoundIcon &icons, int col, int kindCol);
