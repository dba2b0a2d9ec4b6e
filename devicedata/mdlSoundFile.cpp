/*
 * Converts between WAV files and the unit's sound files. Building a sound file goes from grid row
 * to source path, a fresh check of the WAV, then header and samples streamed through a scratch
 * file; the way back reads the sound file's header and streams the payload behind a WAV header.
 * Failures during a build leave by exception, with InternalCancel for operator cancels and refused
 * sources and QvrError for file trouble.
 */
#include "devicedata/mdlSoundFile.h"

#include "core/FileHeader.h"
#include "core/QvrError.h"
#include "core/SafeFileWrite.h"
#include "core/frmDlgProgress.h"
#include "core/frmMsgBox.h"
#include "core/mdlErrorReport.h"
#include "core/mdlFile.h"
#include "core/mdlMsg.h"
#include "devicedata/SoundFile.h"
#include "devicedata/WaveFile.h"
#include "devicedata/mdlSoundGrid.h"
#include "platform/SpreadGrid.h"

#include <QFile>
#include <QFileInfo>
#include <QProgressBar>

namespace {

constexpr int kMaxPathLength = 255;
constexpr int kMsgSoundRemoved = 122;

// Opens and checks a WAV; Refused without a file, and a damaged one is reported on the way.
WaveCheck checkWavePath(const QString &path, QFile &file)
{
    // The caller owns `file`, and it stays open after the check so that the caller can go on
    // reading from the same handle.
    const QString normal = gfnsNormalPath(path);
    file.setFileName(normal);
    if (QFileInfo(normal).absoluteFilePath().size() > kMaxPathLength || !QFileInfo(normal).isFile() ||
        gfnOpenForReading(file))
        return {};
    const WaveCheck check = gfnCheckWave(file);
    if (check.verdict == WaveCheck::Corrupt)
        gsbErrorReport(QStringLiteral("WAVファイルの長さが不正: ") + normal, false);
    return check;
}

// Advances the progress dialog by one step; the operator's 中止 cancels the build.
void progressStep(const QString &text)
{
    const frmDlgProgress *progress = frmDlgProgress::loaded();
    // Without a loaded dialog the count starts from 0, so the step passed on is 1.
    const int next = (progress ? progress->pgbWorking->value() : 0) + 1;
    if (frmDlgProgress::mfnfWorking(next, text))
        throw InternalCancel();
}

struct RowLayout {
    int fileNumber;
    int channel;
    int fileNameCol;
    int durationCol;
    char soundType;
    QString progressText;
};

RowLayout rowLayout(int gridType, int row, const QString &text)
{
    // Chime row 1 is channel 16, and its file number is kChimeFileBase + 16; a message row is its
    // own channel.
    if (gridType == sgChime) {
        const int channel = row + kChimeRowOffset;
        return {kChimeFileBase + channel, channel, SoundGridCol::ChimeFileName, SoundGridCol::ChimeDuration,
                kChimeSound, text + QStringLiteral("(チャイム：%1)").arg(channel)};
    }
    return {kMessageFileBase + row, row, SoundGridCol::MessageFileName, SoundGridCol::MessageDuration,
            kMessageSound, text + QStringLiteral("(メッセージ：%1)").arg(row)};
}

// The assigned WAV: the folder cell (two columns after the name) and the file-name cell.
QString fnfSoundSourcePath(const SpreadGrid &grid, int row, int fileNameCol)
{
    // The folder cell may or may not end in a separator, and either slash is accepted. An empty
    // folder gets none, since that would turn a bare file name into a path from the root.
    QString folder = grid.GetText(fileNameCol + 2, row);
    if (!folder.isEmpty() && !folder.endsWith(QLatin1Char('\\')) && !folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return gfnsNormalPath(folder + grid.GetText(fileNameCol, row));
}

} // namespace

std::int32_t gfnlCheckWaveFile(const QString &path, std::int16_t &kind, bool round)
{
    QFile file;
    const WaveCheck check = checkWavePath(path, file);
    // The kind is handed over before the verdict is looked at, so a caller can receive a kind
    // together with a duration of 0.
    if (check.kind != SoundKind::None)
        kind = check.kind;
    if (check.verdict != WaveCheck::Accepted)
        return 0;
    return round ? check.duration - check.duration % 100 : check.duration;
}

void gsbMakeSoundFile(int gridType, SpreadGrid &grid, int row, const QString &folder, const QString &progressText)
{
    const RowLayout layout = rowLayout(gridType, row, progressText);
    // Empty, non-numeric and non-finite cells read as 0, so they are skipped along with real
    // zeros, and a skipped row takes no progress step.
    if (!(gfndblSoundCell(grid, layout.durationCol, row) > 0))
        return;
    progressStep(layout.progressText);

    const QString source = fnfSoundSourcePath(grid, row, layout.fileNameCol);
    // Tested apart from the check below, which would refuse a vanished file just like a bad
    // format, so that the operator gets the message for a removed file.
    if (!gfnfFileExists(source)) {
        gfniShowMsg(kMsgSoundRemoved);
        throw InternalCancel();
    }
    // The WAV may have changed since it was assigned: check it again, and copy from the very
    // file that passed.
    QFile wave;
    const WaveCheck check = checkWavePath(source, wave);
    if (check.verdict != WaveCheck::Accepted) {
        frmMsgBox::ShowModeless(QStringLiteral("音声ファイルのフォーマットが不正です。"), mbiCritical, mbbOk, mbdFirst);
        throw InternalCancel();
    }

    // Whole 100 ms only: a shorter tail is dropped, so the samples never exceed the data chunk.
    const std::int32_t duration = check.duration - check.duration % 100;
    // The result is a byte count. Widening to 64 bits comes first so that the product cannot
    // overflow 32 bits, and dividing last avoids losing the fraction early. A WAV of 1,250 ms is
    // counted as 1,200 ms here and in the header alike.
    const qint64 samples = qint64(duration) * check.kind * SoundKind::BytesPerSecondUnit / 1000;
    SoundFileFields fields;
    fields.duration = std::uint32_t(duration);
    fields.formatCode = fnbSoundKindToCode(check.kind);
    fields.soundType = layout.soundType;
    fields.channel = std::uint8_t(layout.channel);
    fields.trailingByte = check.trailingByte;
    fields.written = QDateTime::currentDateTime();

    const QString target = gfnsAddBackslash(gfnsNormalPath(folder)) + gfnsSoundFileName(layout.fileNumber);
    // Header and samples go out through the sink in file order. The second callback receives the
    // scratch file's path, so gsbWriteFileHeader works on that file and not on the target.
    gsbWriteFileReplacingStreamed(
        target,
        [&](const ScratchSink &sink) {
            sink(soundFileHeader(fields));
            // Copying runs from the current position, which the check has moved, so the file is
            // set to the first sample byte. A failed seek throws from inside the callback.
            if (!wave.seek(check.dataOffset))
                throw QvrError(FileErr::PathFileAccess, wave.errorString() + QStringLiteral(": ") + source);
            gsbCopySoundBlocks(wave, samples, sink);
        },
        [](const QString &scratch) { gsbWriteFileHeader(scratch, false); });

    // The second step of each written row; a progress range has to allow for two. A cancel noticed
    // here comes after the new file was written, which therefore stays.
    progressStep(QString());
}

void gsbSoundFileToWave(const QString &soundPath, const QString &wavePath)
{
    QFile sound(gfnsNormalPath(soundPath));
    if (const ReadFailure failed = gfnOpenForReading(sound))
        throw QvrError(gfnFileSystemError(failed.error).number, failed.text + QStringLiteral(": ") + sound.fileName());
    const FileHeader header = FileHeader::fromBytes(sound.read(FileHeaderOffset::Size));
    // Positions 0 and 3 are the format code and the trailing byte; they must stay in step with the
    // layout that soundFileHeader writes.
    const std::uint8_t formatCode = static_cast<std::uint8_t>(header.specific.at(0));
    const std::uint8_t trailingByte = static_cast<std::uint8_t>(header.specific.at(3));
    // The file's own size is the better witness of how many samples it carries.
    const qint64 payload = sound.size() - FileHeaderOffset::Size;
    // The limit itself still passes: 0xFFFFFFD9 + 38 is exactly 0xFFFFFFFF.
    if (payload > 0xFFFFFFD9LL)   // the RIFF length (payload + 38) must fit 32 bits
        throw QvrError(ErrNo::Overflow, QStringLiteral("オーバーフローしました。: ") + sound.fileName());

    gsbWriteFileReplacingStreamed(gfnsNormalPath(wavePath), [&](const ScratchSink &sink) {
        sink(waveHeaderOfSound(formatCode, std::uint32_t(payload)));
        // No seek is needed because reading the header left the position at the first payload
        // byte; another read in between would shift the samples.
        gsbCopySoundBlocks(sound, payload, sink);
        // A stored 0 stands for no trailing byte, so nothing is added then.
        if (trailingByte != 0)
            sink(QByteArrayView(reinterpret_cast<const char *>(&trailingByte), 1));
    });
}
