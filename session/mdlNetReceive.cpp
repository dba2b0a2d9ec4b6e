/*
 * Reads the unit's file information frame into labels and sound rows, and puts received data into
 * files. Chunks are collected in a staging file, which is then renamed or copied over its target,
 * or converted to a WAV. The stores ask a shared fault hook before they touch a file, so a
 * simulated failure leaves the target as it was. Failures travel as QvrError, except in the
 * history check, which turns them into a text.
 */
#include "session/mdlNetReceive.h"

#include "core/Cp932.h"
#include "core/QvrError.h"
#include "core/SafeFileWrite.h"
#include "core/mdlCodec.h"
#include "core/mdlFile.h"
#include "devicedata/mdlSoundFile.h"
#include "devicedata/SoundKind.h"
#include "platform/FileNames.h"
#include "session/mdlTransferScreen.h"

#include <QFile>
#include <cerrno>
#include <cmath>
#include <fcntl.h>
#include <unistd.h>

namespace {

// Offsets of the 0xA2 frame.
constexpr int kTypeAt = 29;
constexpr int kVersionAt = 33;
constexpr int kStampAt = 45;
constexpr int kNameAt = 53;
constexpr int kNameBytes = 20;
constexpr int kSoundNameAt = 86;
constexpr int kSoundNameStride = 24;
constexpr int kSoundNameBytes = 18;
constexpr int kSoundSlotAt = 6181;   // quality code; byte count at +8, duration at +12
constexpr int kSoundSlotStride = 16;
constexpr int kPayloadAt = 24;
constexpr qint64 kChunkBytes = 102400;

// Returned by reference, so that gsbSetStoreFault can replace the one hook that checkFault asks.
std::function<int(const QString &)> &storeFault()
{
    static std::function<int(const QString &)> fault;
    return fault;
}

// Throws when the hook gives a number other than 0. The number is kept as given, but the wording
// is that of a full disk if it matches ENOSPC and of a denied access otherwise.
void checkFault(const QString &path)
{
    if (storeFault())
        if (const int number = storeFault()(path)) {
            // Told in the system's words for the refusal the number stands for.
            const int cause = number == gfnFileSystemError(ENOSPC).number ? ENOSPC : EACCES;
            throw QvrError(number, gfnFileSystemError(cause).description + QStringLiteral(": ") + path);
        }
}

QByteArray bytesAt(const QByteArray &frame, int offset, int count) { return frame.mid(offset, count); }

} // namespace

UnitScheduleLabels gfnUnitScheduleLabels(const QByteArray &frame, bool debug)
{
    UnitScheduleLabels labels;
    const QByteArray type = bytesAt(frame, kTypeAt, 4);
    labels.type = type == "SCHL" ? QStringLiteral("学校用") : type == "DATA" ? QStringLiteral("一般用") : QStringLiteral("？？？");
    VersionBytes version{};
    const QByteArray v = bytesAt(frame, kVersionAt, 4);
    // A frame that ends early gives fewer than four bytes; the remaining parts of the version stay
    // 0.
    for (int i = 0; i < v.size(); ++i)
        version[size_t(i)] = quint8(v.at(i));
    labels.version = gfnsVersionBytesToText(version, debug ? 4 : 2);
    labels.update = bcdDateTimeText(bytesAt(frame, kStampAt, 7));
    // Shown as far as the first NUL, blanks and all.
    QByteArray name = bytesAt(frame, kNameAt, kNameBytes);
    if (const int end = name.indexOf('\0'); end >= 0)
        name.truncate(end);
    labels.file = Cp932::decode(name);
    return labels;
}

SoundListRow gfnUnitSoundRow(const QByteArray &frame, int soundId)
{
    // Ids count from 1. Message 1 has id 101, so its slot is at 6181 + 16 × 100 = 7781, its size
    // at 7789, its duration at 7793 and its name at 86 + 24 × 100 = 2486.
    const int slot = kSoundSlotAt + kSoundSlotStride * (soundId - 1);
    SoundListRow row;
    // Unused name bytes are blanks or zeros.
    QByteArray name = bytesAt(frame, kSoundNameAt + kSoundNameStride * (soundId - 1), kSoundNameBytes);
    name.truncate(name.indexOf('\0') < 0 ? name.size() : name.indexOf('\0'));
    row.name = Cp932::decode(name).trimmed();
    row.duration = gfnlBytesToLong(bytesAt(frame, slot + 12, 4));
    // The slot check keeps at() inside a frame that is too short to hold this sound.
    if (row.duration >= 1 && slot < frame.size()) {
        row.kind = gfniSoundCodeToKind(quint8(frame.at(slot)));
        row.size = quint32(gfnlBytesToLong(bytesAt(frame, slot + 8, 4)));
    }
    if (row.kind == 0)
        row.size = 0;
    return row;
}

// The caller's name is trimmed even when it is refused. "log" becomes "log.csv", while ".csv"
// alone passes the first two tests and is caught by the last one.
int gfniCheckHistoryName(QString &name)
{
    name = name.trimmed();
    if (name.isEmpty())
        return 89;
    static const QString forbidden = QStringLiteral("\\/:,;*?\"<>|");
    for (QChar c : name)
        if (forbidden.contains(c))
            return 91;
    if (!FileNames::same(name.right(4), u".csv"))
        name += QStringLiteral(".csv");
    else if (FileNames::same(name, u".csv"))
        return 89;
    return 0;
}

int gfniSoundSteps(qint64 size)
{
    // 102,400 bytes give 1.5 and so 2 steps; 204,800 bytes give 2.5 and also 2 steps; 0 bytes give
    // 0.
    return int(std::nearbyint(double(size) / double(kChunkBytes) + 0.5));
}

QString gfnsMissingSoundText(int soundId, bool last)
{
    const QString what = soundId >= 100 ? QStringLiteral("メッセージ(%1)").arg(soundId - 100)
                                        : QStringLiteral("チャイム(%1)").arg(soundId);
    return QStringLiteral("指定された") + what + QStringLiteral("が本体に存在しません。\r\n")
           + (last ? QStringLiteral("処理を終了します。") : QStringLiteral("音声受信を継続しますか？"));
}

// Chunks carry no position into the file, so they must be passed in order. Chunk 1 replaces what
// an earlier transfer may have left behind.
void gsbStageChunk(const QString &stagingPath, const QByteArray &frame, qint16 chunkNo)
{
    checkFault(stagingPath);
    gsbWriteScratchFile(stagingPath, frame.mid(kPayloadAt), chunkNo == 1 ? ScratchWrite::Replace : ScratchWrite::Append);
}

void gsbReplaceWithCopy(const QString &source, const QString &target)
{
    checkFault(target);
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        throw QvrError(FileErr::FileNotFound, in.errorString() + QStringLiteral(": ") + source);
    gsbWriteFileReplacingStreamed(target, [&in](const ScratchSink &sink) {
        while (!in.atEnd()) {
            const QByteArray block = in.read(1 << 20);
            // An empty block alone is no failure; with a read error set, the throw leaves the
            // writer before the copy is complete.
            if (block.isEmpty() && in.error() != QFileDevice::NoError)
                throw QvrError(FileErr::PathFileAccess, in.errorString());
            sink(block);
        }
    });
}

void gsbReplaceWithStaged(const QString &staged, const QString &target)
{
    checkFault(target);
    try {
        gsbReplaceWithFile(staged, target);
        return;
    } catch (const QvrError &e) {
        // Only a rename across file systems is worth a copy; another failure goes to the caller
        // with the staged file not yet deleted here.
        if (e.systemError() != EXDEV)
            throw;
    }
    gsbReplaceWithCopy(staged, target);
    // Reached only once the copy has succeeded, as until then the staged file is the one complete
    // source.
    tryDeleteFile(staged);
}

void gsbStoreReceivedWave(const QString &staged, const QString &wavePath)
{
    checkFault(wavePath);
    gsbSoundFileToWave(staged, wavePath);
}

bool gfnfHistoryWritable(const QString &path, QString &error)
{
    try {
        checkFault(path);
        // Opened for reading and writing, which neither truncates nor moves a byte; a refusal
        // is told in the system's words with the file, as every other store of the screen is.
        int failure = gfniFileSystemFault(path);
        if (!failure) {
            // Without O_CREAT a missing file is reported as a failure and not created by the test.
            const int fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CLOEXEC);
            if (fd < 0)
                failure = errno;
            else
                ::close(fd);
        }
        if (failure) {
            const ErrorInfo info = gfnFileSystemError(failure);
            throw QvrError(info.number, info.description + QStringLiteral(": ") + path);
        }
        return true;
    } catch (const QvrError &e) {
        error = gfnsFileFailureText(e);
        return false;
    }
}

void gsbSetStoreFault(std::function<int(const QString &path)> fault) { storeFault() = std::move(fault); }
