/*
 * Fills and clears the five assignment cells of a sound-grid row from WAV files on disk, either
 * one chosen file or a whole folder matched by channel name. Every assignment measures the file
 * again, and a duration of 0 ms is what marks a row as having no sound.
 */
#include "devicedata/mdlSoundAssign.h"

#include "core/mdlDisplayText.h"
#include "core/mdlFile.h"
#include "devicedata/mdlSoundFile.h"
#include "platform/FileNames.h"
#include "platform/SpreadGrid.h"

#include <QDir>
#include <QFileInfo>

namespace {

constexpr int kAssignedColumns = 5; // name, time text, folder, ms, kind

std::int32_t measure(const QString &path, std::int16_t &kind, bool floored)
{
    return gfnfFileExists(path) ? gfnlCheckWaveFile(path, kind, floored) : 0;
}

} // namespace

std::vector<WaveListEntry> gfnListWaveFiles(const QString &folder)
{
    std::vector<WaveListEntry> list;
    const QDir dir(gfnsNormalPath(folder));
    for (const QString &name : FileNames::matching(dir.path(), QStringLiteral("*.wav"), QDir::Files)) {
        std::int16_t kind = 0;
        const std::int32_t ms = gfnlCheckWaveFile(dir.filePath(name), kind, false);
        // The time is not floored here, so the list shows it as measured, while an assigned row
        // holds whole 100 ms.
        if (ms > 0)
            list.push_back({name, ms, kind});
    }
    return list;
}

int gfniSoundFileColumn(int gridType)
{
    return gridType == sgChime ? SoundGridCol::ChimeFileName : SoundGridCol::MessageFileName;
}

void gsbAssignSoundRow(SpreadGrid &grid, int gridType, int row, const QString &folder, const QString &name)
{
    const QString path = gfnsAddBackslash(gfnsNormalPath(folder)) + name;
    std::int16_t kind = 0;
    const std::int32_t ms = measure(path, kind, true);
    const int col = gfniSoundFileColumn(gridType);
    // Only a missing file blanks the name; one that exists but is refused keeps its name beside 0
    // ms.
    grid.SetText(col, row, gfnfFileExists(path) ? name : QString());
    grid.SetText(col + 1, row, gfnsMsecToText(ms, false));
    grid.SetText(col + 2, row, folder);
    grid.SetText(col + 3, row, QString::number(ms));
    // The kind can be set even though the duration failed, so it is written as 0 unless there is a
    // playing time.
    grid.SetText(col + 4, row, QString::number(ms > 0 ? kind : 0));
}

void gsbReleaseSoundRow(SpreadGrid &grid, int gridType, int row)
{
    const int col = gfniSoundFileColumn(gridType);
    for (int i = 0; i < kAssignedColumns; ++i)
        grid.SetText(col + i, row, QString());
}

QString gfnsChannelWaveName(int gridType, int row)
{
    const bool chime = gridType == sgChime;
    // Numbers are padded to two digits: row 7 gives "MSG_07.wav" for messages and "CHM_22.wav" for
    // chimes.
    return QStringLiteral("%1_%2.wav")
        .arg(chime ? QStringLiteral("CHM") : QStringLiteral("MSG"))
        .arg(chime ? row + kChimeRowOffset : row, 2, 10, QLatin1Char('0'));
}

int gfniAssignByChannelNames(SpreadGrid &grid, int gridType, const QString &folder)
{
    int assigned = 0;
    const QString base = gfnsAddBackslash(gfnsNormalPath(folder));
    for (int row = 1; row <= grid.MaxRows(); ++row) {
        // The row shows the file's name as the folder spells it ("CHM_17.WAV").
        const QString path = FileNames::inFolder(base, gfnsChannelWaveName(gridType, row));
        std::int16_t kind = 0;
        // This test must precede the assignment, which overwrites the row even when the file
        // yields no sound and would wipe an earlier choice.
        if (measure(path, kind, true) == 0)
            continue;
        gsbAssignSoundRow(grid, gridType, row, folder, QFileInfo(path).fileName());
        ++assigned;
    }
    return assigned;
}
