#pragma once
// The sound lists of the transfer screens: one grid row per channel with the row's mark, the
// sound's name (drawn after its kind icon), its length, and in debug mode its duration, kind
// and size. Filling a row, marking one row or all of them and counting the marked rows are the
// same on every transfer screen; what a screen does with the counts (labels, delete buttons,
// direction) stays with the screen.

#include <QString>
#include <QtGlobal>
#include <array>

class QGroupBox;
class QLabel;
class SoundIcon;
class SpreadGrid;

// Columns of a sound list; column 0 is the row header.
namespace SoundListCol {
enum : int { Header = 0, Mark = 1, Name = 3, Time = 4, Duration = 5, Kind = 6, Size = 7, Count = 7 };
}

// A sound as a list row shows it.
struct SoundListRow {
    QString name;
    int kind = 0;          // 0 no sound, 1, 2 or 4
    qint32 duration = 0;   // ms
    qint64 size = 0;       // bytes
};

// The marked rows of a list: their number and the sum of duration × kind.
struct SoundListCount {
    int count = 0;
    qint64 time = 0;
};

// Gives the grid its rows and columns, draws the name column as sound cells with `icons`, and
// shows the duration, kind and size columns only in debug mode.
void gsbSetupSoundList(SpreadGrid &grid, int rows, const SoundIcon &icons, bool debug);

// Writes one row: a row without a sound (kind 0) gets empty length texts and size "0".
void gsbFillSoundRow(SpreadGrid &grid, int row, const SoundListRow &sound);

// The marked rows of the grid.
SoundListCount gfnCountMarked(const SpreadGrid &grid);

// The operator marked or unmarked one row by clicking column `col`: only a click on the mark
// column counts, and a row without a sound cannot be marked. True when the mark was written.
bool gfnfSetRowMark(SpreadGrid &grid, int col, int row, bool mark);

// "全選択" (0), "全解除" (1) or "選択反転" (2) over the rows that hold a sound; rows without one
// end unmarked. Redraws once at the end.
enum SoundSelectMode : int { ssAll = 0, ssNone = 1, ssReverse = 2 };
void gsbSelectRows(SpreadGrid &grid, int mode);

// The legend of the sound kinds that every transfer screen carries in its frame "音質": the
// pictures imgExStd, imgExHigh1 and imgExHigh2 (icons 1, 2 and 4) beside lblNote_0..2 "標準",
// "高音質１" and "高音質２", each with its format as tool tip, and the hidden lblNote_4..6
// holding the same format texts (lblNote_3 does not exist).
struct SoundLegend {
    std::array<QLabel *, 3> pictures{};
    std::array<QLabel *, 7> lblNote{};
};
SoundLegend gfnBuildSoundLegend(QGroupBox &frame, const SoundIcon &icons);
