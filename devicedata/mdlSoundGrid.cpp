/*
 * Reads durations and kinds out of the sound grids to count sounds, add up file sizes and
 * recording time, and find a row's sound file, and also handles the grids' redraw state and cell
 * drawing. Cells are text, and gfndblSoundCell turns them into numbers for all the sums, with 0
 * for whatever is not a number. The kind cell is expected right after the duration cell.
 */
#include "devicedata/mdlSoundGrid.h"

#include "core/mdlDrive.h"
#include "core/mdlFile.h"
#include "devicedata/SoundCellDelegate.h"
#include "devicedata/SoundFile.h"
#include "devicedata/SoundKind.h"
#include "devicedata/mdlSoundFile.h"
#include "platform/FileNames.h"
#include "platform/SpreadGrid.h"

#include <QFileInfo>
#include <cmath>

namespace {

// Rounds to the nearest integer, ties to even, as the stored durations were computed.
std::int64_t roundEven(double value) { return std::llrint(value); }

// Accepts "true" in any case as well as any non-zero number, so both "1" and "-1" count as
// checked.
bool cellIsTrue(const SpreadGrid &grid, int col, int row)
{
    const QString text = grid.GetText(col, row).trimmed();
    return text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0 || gfndblSoundCell(grid, col, row) != 0;
}

std::int64_t fnlGridRecordTime(const SpreadGrid &grid, int durationCol, bool checkedOnly)
{
    const bool hasUnitColumns = grid.MaxCols() > durationCol + 1;
    std::int64_t total = 0;
    for (int row = 1; row <= grid.MaxRows(); ++row) {
        if (checkedOnly && !cellIsTrue(grid, 1, row))
            continue;
        // Time is weighted by the kind: 2,000 ms of kind 2 counts as 4,000.
        std::int64_t part = roundEven(gfndblSoundCell(grid, durationCol, row) * gfndblSoundCell(grid, durationCol + 1, row));
        // A row without a sound of its own falls back to the one the unit already holds, in the
        // next two columns. The two are never added together, since a new sound takes the old
        // one's place.
        if (part == 0 && hasUnitColumns)
            part = roundEven(gfndblSoundCell(grid, durationCol + 2, row) * gfndblSoundCell(grid, durationCol + 3, row));
        total += part;
    }
    return total;
}

} // namespace

double gfndblSoundCell(const SpreadGrid &grid, int col, int row)
{
    bool ok = false;
    const double value = grid.GetText(col, row).trimmed().toDouble(&ok);
    return ok && std::isfinite(value) ? value : 0;
}

std::int16_t gfniCountSoundRows(const SpreadGrid &grid, int durationCol)
{
    std::int16_t count = 0;
    for (int row = 1; row <= grid.MaxRows(); ++row)
        if (gfndblSoundCell(grid, durationCol, row) > 0)
            ++count;
    return count;
}

std::int64_t gfnlSoundFilesSize(const SpreadGrid &grid, int durationCol, std::int32_t clusterSize)
{
    std::int64_t total = 0;
    for (int row = 1; row <= grid.MaxRows(); ++row) {
        const double duration = gfndblSoundCell(grid, durationCol, row);
        if (!(duration > 0))
            continue;
        const double samples = duration * gfndblSoundCell(grid, durationCol + 1, row) / 1000 * SoundKind::BytesPerSecondUnit;
        const std::int64_t fileSize = roundEven(samples) + 64;
        // Rounding is done for each file and not on the total, because files do not share
        // clusters. The size is capped before the cast, as a larger value would not fit the 32-bit
        // argument.
        total += gfnlRoundUpUnit(std::int32_t(std::min<std::int64_t>(fileSize, INT32_MAX)), clusterSize);
    }
    return total;
}

bool gfnfSoundFileExists(int gridType, const SpreadGrid &grid, const QString &folder, int row, QString &fileName)
{
    const bool chime = gridType == sgChime;
    const int durationCol = chime ? SoundGridCol::ChimeDuration : SoundGridCol::MessageDuration;
    // A row without a sound returns with `fileName` unchanged; past this point it is set even when
    // the file turns out not to exist.
    if (!(gfndblSoundCell(grid, durationCol, row) > 0))
        return false;
    const int fileNumber = chime ? kChimeFileBase + row + kChimeRowOffset : kMessageFileBase + row;
    const QString path = FileNames::inFolder(gfnsAddBackslash(gfnsNormalPath(folder)), gfnsSoundFileName(fileNumber));
    fileName = QFileInfo(path).fileName();
    return gfnfFileExists(path);
}

std::int64_t gfnlTotalRecordTime(const SpreadGrid &chimeGrid, int chimeDurationCol, const SpreadGrid &messageGrid,
                                 int messageDurationCol, bool checkedOnly)
{
    const std::int64_t total = fnlGridRecordTime(chimeGrid, chimeDurationCol, checkedOnly) +
                               fnlGridRecordTime(messageGrid, messageDurationCol, checkedOnly);
    // Rounds up to a whole 1,000 once, over both grids: 12,300 becomes 13,000, while 500 from each
    // grid gives 1,000 and not 2,000.
    if (total > 0 && total % 1000 != 0)
        return total + 1000 - total % 1000;
    return total;
}

void gsbSaveSoundGrid(SpreadGrid &grid, int &activeRow, int &topRow)
{
    // Drawing stays off until gsbRestoreSoundGrid turns it on again, so each save needs its
    // restore.
    grid.setReDraw(false);
    activeRow = grid.ActiveRow();
    topRow = grid.TopRow();
}

void gsbRestoreSoundGrid(SpreadGrid &grid, int activeRow, int topRow)
{
    // Row and column are set first because the action applies to the cell they name; the column is
    // at least 1 in case no cell is active.
    grid.setRow(activeRow);
    grid.setCol(qMax(1, grid.ActiveCol()));
    grid.setAction(SpreadGrid::ActionActiveCell);
    // Set after the cell is activated, so that the saved scroll position has the last word, and
    // before drawing resumes.
    grid.setTopRow(topRow);
    grid.setReDraw(true);
}

void gsbDrawSoundCell(SpreadGrid &grid, const SoundIcon &icons, int col, int kindCol)
{
    // Qt counts columns from 0 and the grid from 1. A view does not take ownership of its
    // delegates, so the grid is passed as parent to free this one.
    grid.setItemDelegateForColumn(col - 1, new SoundCellDelegate(icons, kindCol, &grid));
}
