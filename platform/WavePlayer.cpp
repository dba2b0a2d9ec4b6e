/*
 * Plays mono or stereo WAV files, 8- or 16-bit PCM or 8-bit u-Law, on the default audio output.
 * Opening finds the format and the extent of the samples and checks the device; playing opens the
 * file afresh as a source from which an audio sink pulls. The sink's state changes lead to the
 * natural end or to a device failure, and both emit done(), while stop() and close() do not. The
 * position comes from a clock started with the sink. Failures leave a text for errorText(), and a
 * factory can replace the whole player.
 */
#include "platform/WavePlayer.h"

#include "platform/MsgBoxCodes.h"
#include "platform/StdDialogs.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QElapsedTimer>
#include <QFile>
#include <QMediaDevices>
#include <QTimer>
#include <QtEndian>
#include <memory>
#include <optional>

namespace {

enum class Failure { CannotOpen, Unsupported, NoDevice, DeviceFailed };

QString failureText(Failure failure)
{
    switch (failure) {
    case Failure::CannotOpen: return QStringLiteral("ファイルを開けません。");
    case Failure::Unsupported: return QStringLiteral("このファイル形式は再生できません。");
    case Failure::NoDevice: return QStringLiteral("オーディオデバイスが見つかりません。");
    case Failure::DeviceFailed: break;
    }
    return QStringLiteral("オーディオデバイスで再生できません。");
}

constexpr quint16 kTagPcm = 1;
constexpr quint16 kTagMuLaw = 7;

// What the sound device is given: the sample bytes of one file, u-Law expanded to 16-bit on
// the way, read from the file as the device asks so that a long file is never held in memory.
class WaveSource : public QIODevice {
public:
    WaveSource(const QString &fileName, qint64 offset, qint64 length, bool muLaw)
        : mFile(fileName), mOffset(offset), mLength(length), mMuLaw(muLaw)
    {
    }
    bool open(OpenMode mode) override
    {
        if (!mFile.open(QIODevice::ReadOnly) || !mFile.seek(mOffset))
            return false;
        mRemaining = mLength;
        return QIODevice::open(mode);
    }
    void close() override
    {
        mFile.close();
        QIODevice::close();
    }
    bool isSequential() const override { return true; }
    // The end is that of the data chunk, not of the file, since other chunks may follow the
    // samples.
    bool atEnd() const override { return mRemaining == 0; }
    // Counted in bytes as delivered: each u-Law byte still in the file becomes two. The base class
    // adds what QIODevice has already buffered.
    qint64 bytesAvailable() const override { return (mMuLaw ? 2 * mRemaining : mRemaining) + QIODevice::bytesAvailable(); }

protected:
    qint64 readData(char *data, qint64 maxSize) override
    {
        if (!mMuLaw) {
            const qint64 got = mFile.read(data, qMin(maxSize, mRemaining));
            if (got <= 0) {
                mRemaining = 0;   // a file cut short ends the sound where it ends
                return 0;
            }
            mRemaining -= got;
            return got;
        }
        // Each coded byte fills two bytes of `data`, so at most half of maxSize is read from the
        // file.
        const qint64 want = qMin(maxSize / 2, mRemaining);
        QByteArray coded(want, Qt::Uninitialized);
        const qint64 got = mFile.read(coded.data(), want);
        if (got <= 0) {
            mRemaining = 0;
            return 0;
        }
        mRemaining -= got;
        for (qint64 i = 0; i < got; ++i)
            qToLittleEndian(expandMuLaw(quint8(coded[i])), data + 2 * i);
        return 2 * got;
    }
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    static qint16 expandMuLaw(quint8 code)
    {
        // The stored bits are inverted; after that the top bit is the sign, the next three the
        // shift and the low four the step. Code 0xFF becomes 0x00 and gives 0x84 - 0x84 = 0. Code
        // 0x00 becomes 0xFF: (120 + 132) << 7 = 32256, so the sample is 132 - 32256 = -32124.
        code = ~code;
        int magnitude = (((code & 0x0F) << 3) + 0x84) << ((code & 0x70) >> 4);
        return qint16((code & 0x80) ? 0x84 - magnitude : magnitude - 0x84);
    }

    QFile mFile;
    qint64 mOffset;
    qint64 mLength;
    bool mMuLaw;
    qint64 mRemaining = 0;
};

struct WaveLayout {
    QAudioFormat format;   // as the device receives it (u-Law arrives expanded)
    bool muLaw = false;
    qint64 dataOffset = 0;
    qint64 dataLength = 0;   // the sample bytes present in the file
    qint64 lengthMs = 0;
};

// Walks the RIFF chunks of the file for "fmt " and "data". Any length is checked against the
// file before it is believed; a data chunk longer than the file plays what is there.
std::optional<WaveLayout> readLayout(QFile &file)
{
    const QByteArray head = file.read(12);
    if (head.size() != 12 || !head.startsWith("RIFF") || head.mid(8, 4) != "WAVE")
        return std::nullopt;
    const qint64 size = file.size();
    qint64 at = 12;
    QByteArray fmt;
    while (at + 8 <= size) {
        if (!file.seek(at))
            return std::nullopt;
        const QByteArray chunkHead = file.read(8);
        if (chunkHead.size() != 8)
            return std::nullopt;
        const qint64 length = qFromLittleEndian<quint32>(chunkHead.constData() + 4);
        const QByteArray id = chunkHead.left(4);
        if (id == "fmt ") {
            // The 16 bytes read below are the part common to all formats; a longer chunk's
            // extension is skipped by the step at the loop's end.
            if (length < 16 || at + 8 + length > size)
                return std::nullopt;
            fmt = file.read(16);
        } else if (id == "data") {
            // The samples can't be interpreted without the format, so a data chunk that comes
            // before "fmt " is refused.
            if (fmt.size() != 16)
                return std::nullopt;
            const quint16 tag = qFromLittleEndian<quint16>(fmt.constData());
            const quint16 channels = qFromLittleEndian<quint16>(fmt.constData() + 2);
            const quint32 rate = qFromLittleEndian<quint32>(fmt.constData() + 4);
            const quint16 bits = qFromLittleEndian<quint16>(fmt.constData() + 14);
            WaveLayout layout;
            layout.muLaw = tag == kTagMuLaw && bits == 8;
            const bool pcm = tag == kTagPcm && (bits == 8 || bits == 16);
            if ((!pcm && !layout.muLaw) || channels < 1 || channels > 2 || rate < 1000 || rate > 192000)
                return std::nullopt;
            layout.format.setSampleRate(int(rate));
            layout.format.setChannelCount(channels);
            // 8-bit PCM in a WAV file is unsigned, while u-Law also has 8 bits in the file but
            // reaches the device as 16-bit samples.
            layout.format.setSampleFormat(bits == 8 && pcm ? QAudioFormat::UInt8 : QAudioFormat::Int16);
            // Frame size as stored in the file, before any u-Law expansion: 16-bit stereo takes 4
            // bytes, u-Law stereo 2.
            const qint64 frameBytes = qint64(channels) * bits / 8;
            layout.dataOffset = at + 8;
            // Cut to whole frames, so that the channels stay in step at the end: with 4-byte
            // frames, 10 bytes present give 8.
            layout.dataLength = qMin(length, size - layout.dataOffset) / frameBytes * frameBytes;
            if (layout.dataLength == 0)
                return std::nullopt;
            // Multiplying before dividing by the rate keeps the milliseconds: 22050 frames at
            // 44100 Hz give 500.
            layout.lengthMs = layout.dataLength / frameBytes * 1000 / rate;
            return layout;
        }
        // RIFF pads chunks of odd length to an even one: a chunk at 12 with length 5 is followed
        // by one at 12 + 8 + 5 + 1 = 26.
        at += 8 + length + (length & 1);
    }
    return std::nullopt;
}

// The player on the desktop's default sound output.
class DeviceWavePlayer : public WavePlayer {
public:
    explicit DeviceWavePlayer(QObject *parent)
        : WavePlayer(parent)
    {
        mStatus.setInterval(kWaveStatusIntervalMs);
        connect(&mStatus, &QTimer::timeout, this, &WavePlayer::statusUpdate);
    }
    ~DeviceWavePlayer() override { close(); }

    bool open(const QString &fileName) override
    {
        // The previous file is let go first, so a failed open leaves the player not open rather
        // than on the old file.
        close();
        mError.clear();
        QFile file(fileName);
        if (!file.open(QIODevice::ReadOnly))
            return fail(Failure::CannotOpen);
        const std::optional<WaveLayout> layout = readLayout(file);
        if (!layout)
            return fail(Failure::Unsupported);
        const QAudioDevice device = QMediaDevices::defaultAudioOutput();
        if (device.isNull())
            return fail(Failure::NoDevice);
        if (!device.isFormatSupported(layout->format))
            return fail(Failure::DeviceFailed);
        mDevice = device;
        mLayout = *layout;
        mFileName = fileName;
        mMode = ModeStopped;
        // The status ticks run from here until close(), while stopped as well as while playing.
        mStatus.start();
        return true;
    }

    bool play() override
    {
        if (mMode == ModeNotOpen)
            return fail(Failure::CannotOpen);
        // Each play starts from the beginning with a new sink and source; a sound still playing is
        // cut off without done().
        stopSink();
        mError.clear();
        auto source = std::make_unique<WaveSource>(mFileName, mLayout.dataOffset, mLayout.dataLength, mLayout.muLaw);
        if (!source->open(QIODevice::ReadOnly)) {
            // After a failed start the player is no longer open, so open() must succeed before
            // play() can.
            close();
            return fail(Failure::CannotOpen);
        }
        // The sink owns its source, so neither outlives the other.
        mSink = new QAudioSink(mDevice, mLayout.format, this);
        mSource = source.release();
        mSource->setParent(mSink);
        mSink->start(mSource);
        // Checked before stateChanged is connected, so a failure to start is told by the return
        // value alone and not also by done().
        if (mSink->error() != QAudio::NoError || mSink->state() == QAudio::StoppedState) {
            close();
            return fail(Failure::DeviceFailed);
        }
        mPosition = 0;
        mMode = ModePlaying;
        ++mPlayNumber;
        mClock.start();
        connect(mSink, &QAudioSink::stateChanged, this, &DeviceWavePlayer::sinkStateChanged);
        return true;
    }

    void stop() override
    {
        // Must be read before the mode changes, as position() consults the clock only while
        // playing.
        if (mMode == ModePlaying)
            mPosition = position();
        stopSink();
        if (mMode != ModeNotOpen)
            mMode = ModeStopped;
    }

    void close() override
    {
        stopSink();
        mStatus.stop();
        mMode = ModeNotOpen;
        mPosition = 0;
        mLayout = {};
        mFileName.clear();
    }

    Mode mode() const override { return mMode; }
    qint64 length() const override { return mLayout.lengthMs; }
    qint64 position() const override
    {
        // The time since the start, not what the device has taken: the device takes samples
        // ahead of what it has played, and one that stalls must not keep a caller waiting.
        if (mMode != ModePlaying)
            return mPosition;
        return qMin(mClock.elapsed(), mLayout.lengthMs);
    }
    QString fileName() const override { return mFileName; }
    QString errorText() const override { return mError; }

private:
    bool fail(Failure failure)
    {
        mError = failureText(failure);
        return false;
    }

    void stopSink()
    {
        if (mSink) {
            // Disconnected first, so that the state change caused by stop() doesn't reach
            // sinkStateChanged and pass for an end or a failure. Deleting the sink deletes the
            // source, its child.
            mSink->disconnect(this);
            mSink->stop();
            delete mSink;
        }
        mSink = nullptr;
        mSource = nullptr;
    }

    void sinkStateChanged(QAudio::State state)
    {
        if (mMode != ModePlaying)
            return;
        // A sink also goes idle when it merely runs short of data, so idle counts as the end only
        // once the source is used up.
        const bool ended = state == QAudio::IdleState && mSource && mSource->atEnd();
        const bool broke = state == QAudio::StoppedState && mSink && mSink->error() != QAudio::NoError;
        if (broke) {
            mError = failureText(Failure::DeviceFailed);
            finish(false);
        } else if (ended) {
            // The device has taken the last sample; the sound ends once it has been heard.
            const int play = mPlayNumber;
            // With a sound of 1000 ms whose last sample is taken at 800 ms, the wait is 200 ms; a
            // clock already past the length gives 0.
            QTimer::singleShot(qMax<qint64>(0, mLayout.lengthMs - mClock.elapsed()), this, [this, play] {
                // The sound may have been stopped, or stopped and played again, during the wait.
                // The play number keeps an old timer from ending the newer sound.
                if (mMode == ModePlaying && mPlayNumber == play)
                    finish(true);
            });
        }
    }

    void finish(bool atEnd)
    {
        // The mode is still ModePlaying here, so after a failure position() gives the time reached
        // on the clock.
        mPosition = atEnd ? mLayout.lengthMs : position();
        // The sink is let go once its own signal has returned.
        mSink->disconnect(this);
        mSink->deleteLater();
        mSink = nullptr;
        mSource = nullptr;
        mMode = ModeStopped;
        // Emitted last, when the sink is gone and the mode is stopped, so a receiver may call
        // play() or close() at once.
        emit done();
    }

    QTimer mStatus;
    QAudioDevice mDevice;
    WaveLayout mLayout;
    QString mFileName;
    QString mError;
    Mode mMode = ModeNotOpen;
    // The resting position, used while not playing; during play the clock counts instead.
    qint64 mPosition = 0;
    int mPlayNumber = 0;
    QElapsedTimer mClock;
    QAudioSink *mSink = nullptr;
    WaveSource *mSource = nullptr;
};

WavePlayer::Factory &factory()
{
    // Built on first use, so a factory can be set even during static initialisation, whatever the
    // order of the source files.
    static WavePlayer::Factory made;
    return made;
}

} // namespace

WavePlayer *WavePlayer::create(QObject *parent)
{
    if (factory())
        return factory()(parent);
    return new DeviceWavePlayer(parent);
}

void WavePlayer::setFactory(Factory made) { factory() = std::move(made); }

void showWaveFailure(const QString &why)
{
    // An empty text means there is nothing to tell, so no box is shown.
    if (!why.isEmpty())
        StdDialogs::messageBox(why, mbiCritical, mbbOk);
}
