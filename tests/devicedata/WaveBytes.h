#pragma once
// WAV files for the tests, put together byte by byte: a RIFF header, chunks given as raw bytes,
// and samples of a recognisable pattern.

#include <QByteArray>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <cstdint>

inline QByteArray littleEndian(std::uint32_t v, int size)
{
    QByteArray b;
    for (int i = 0; i < size; ++i)
        b += char((v >> (8 * i)) & 0xFF);
    return b;
}
inline QByteArray le16(std::uint16_t v) { return littleEndian(v, 2); }
inline QByteArray le32(std::uint32_t v) { return littleEndian(v, 4); }

struct WaveFormat {
    std::uint16_t tag;
    std::uint16_t channels;
    std::uint32_t rate;
    std::uint16_t bits;
};
constexpr WaveFormat muLaw{7, 1, 22050, 8};
constexpr WaveFormat pcm22{1, 1, 22050, 16};
constexpr WaveFormat pcm44{1, 1, 44100, 16};

inline QByteArray chunk(const char *id, const QByteArray &body) { return QByteArray(id, 4) + le32(body.size()) + body; }

// A 16-byte fmt chunk (the byte rate and alignment as a real file has them).
inline QByteArray fmtChunk(const WaveFormat &f)
{
    const std::uint16_t align = f.channels * f.bits / 8;
    return chunk("fmt ", le16(f.tag) + le16(f.channels) + le32(f.rate) + le32(f.rate * align) + le16(align) + le16(f.bits));
}

inline QByteArray samplePattern(std::uint32_t n)
{
    QByteArray s(n, Qt::Uninitialized);
    for (std::uint32_t i = 0; i < n; ++i)
        s[i] = char((i * 7 + i / 251) & 0xFF);
    return s;
}

// RIFF header in front of the chunks, its length counting them all.
inline QByteArray riff(const QByteArray &chunks) { return "RIFF" + le32(4 + chunks.size()) + "WAVE" + chunks; }

inline QByteArray wave(const WaveFormat &f, std::uint32_t dataLength)
{
    return riff(fmtChunk(f) + chunk("data", samplePattern(dataLength)));
}

// A WAV whose samples are not written: the file is grown sparsely to hold them.
inline void writeSparseWave(const QString &path, const WaveFormat &f, std::uint32_t dataLength)
{
    const QByteArray head = "RIFF" + le32(36 + dataLength) + "WAVE" + fmtChunk(f) + "data" + le32(dataLength);
    QFile file(path);
    if (file.open(QIODevice::WriteOnly)) {
        file.write(head);
        file.resize(head.size() + qint64(dataLength));
    }
}

// A WAV written by sox, as an operator's sound editor would write it (a mu-law file carries an
// 18-byte fmt chunk and a fact chunk before its data): `samples` samples of a sine at `rate` Hz
// in sox's encoding ("mu-law", "signed", "unsigned") and sample width. False when the machine
// has no sox.
inline bool soxWave(const QString &path, int rate, int channels, const char *encoding, int bits, int samples)
{
    const QString sox = QStandardPaths::findExecutable(QStringLiteral("sox"));
    if (sox.isEmpty())
        return false;
    QProcess process;
    process.start(sox, {QStringLiteral("-V1"), QStringLiteral("-r"), QString::number(rate), QStringLiteral("-n"),
                        QStringLiteral("-c"), QString::number(channels), QStringLiteral("-e"), QLatin1String(encoding),
                        QStringLiteral("-b"), QString::number(bits), path, QStringLiteral("synth"),
                        QStringLiteral("%1s").arg(samples), QStringLiteral("sine"), QStringLiteral("440")});
    return process.waitForFinished() && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}
