// Reads arbitrary bytes as files of the two-way transfer's PC folder: one sound file
// "ONGENnnn.DAT" as its list row and as the WAV written from it, and "SCHEDULE.DAT" for the
// sound's name. Whatever the bytes, a sound the list shows has the size of the file's samples,
// and the WAV holds exactly those samples behind its header.
//
// Input: one byte choosing the sound (a chime 16-30 or a message file 101-199), then the
// bytes, written as both files.

#include "core/QvrError.h"
#include "devicedata/SoundFile.h"
#include "devicedata/mdlSoundFile.h"
#include "session/mdlNetSendReceive.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdlib>

namespace {

constexpr qsizetype kHeader = 64;
constexpr qsizetype kWaveHeader = 46;   // RIFF, an 18-byte format chunk, the data chunk's head

// The WAV writer syncs every file it writes: a folder in memory keeps that off the disk.
const QString &folder()
{
    static QTemporaryDir dir(QDir(QStringLiteral("/dev/shm")).exists() ? QStringLiteral("/dev/shm/fuzz-sound-XXXXXX")
                                                                       : QDir::tempPath() + QStringLiteral("/fuzz-sound-XXXXXX"));
    static const QString path = dir.path();
    return path;
}

void put(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        std::abort();
}

quint32 littleEndian(const QByteArray &bytes, qsizetype at)
{
    quint32 value = 0;
    for (int i = 3; i >= 0; --i)
        value = value << 8 | quint8(bytes.at(at + i));
    return value;
}

void soundRow(const QByteArray &bytes, int soundId)
{
    bool present = false;
    const SoundListRow row = gfnLocalSoundRow(folder(), soundId, present);
    const bool tagged = bytes.startsWith("QVR-X740ONGN");
    if ((present && !tagged) || (!present && row.kind != 0))
        std::abort();
    if (bytes.size() >= kHeader && present != tagged)
        std::abort();
    if (bytes.size() >= kHeader && row.kind != 0 && row.size != bytes.size() - kHeader)
        std::abort();
}

void soundToWave(const QByteArray &bytes, const QString &soundPath)
{
    const QString wavePath = QDir(folder()).filePath(QStringLiteral("out.wav"));
    QFile::remove(wavePath);
    try {
        gsbSoundFileToWave(soundPath, wavePath);
    } catch (const QvrError &) {
        if (bytes.size() >= kHeader || QFile::exists(wavePath))
            std::abort();
        return;
    }
    QFile file(wavePath);
    if (!file.open(QIODevice::ReadOnly))
        std::abort();
    const QByteArray wave = file.readAll();
    const QByteArray samples = bytes.sliced(kHeader);
    const bool trailing = bytes.at(32 + 3) != 0;
    if (wave.size() != kWaveHeader + samples.size() + (trailing ? 1 : 0) || !wave.startsWith("RIFF")
        || littleEndian(wave, kWaveHeader - 4) != quint32(samples.size())
        || wave.sliced(kWaveHeader, samples.size()) != samples)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    // 114 sound ids: chimes 16-30, then messages 101-199.
    const int pick = data[0] % 114;
    const int soundId = pick < 15 ? 16 + pick : 101 + pick - 15;
    const QByteArray bytes(reinterpret_cast<const char *>(data) + 1, qsizetype(size - 1));
    const QString soundPath = QDir(folder()).filePath(gfnsSoundFileName(soundId));
    put(soundPath, bytes);
    put(QDir(folder()).filePath(QStringLiteral("SCHEDULE.DAT")), bytes);

    soundRow(bytes, soundId);
    if (fnsLocalSoundName(folder(), soundId).size() > 18)
        std::abort();
    soundToWave(bytes, soundPath);
    QFile::remove(soundPath);
    return 0;
}
