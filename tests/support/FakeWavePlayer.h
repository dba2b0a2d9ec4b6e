#pragma once
// A player that plays nothing: it records what a screen asks of it and answers as the test
// sets it up, and the test moves it on (to the end, to a failure) and emits its signals.
// Installed for every player the program creates while a FakeWavePlayerScope lives.

#include "platform/MsgBoxCodes.h"
#include "platform/PromptSeam.h"
#include "platform/WavePlayer.h"

#include <QPointer>
#include <QStringList>
#include <functional>
#include <gtest/gtest.h>

class FakeWavePlayer : public WavePlayer {
public:
    using WavePlayer::WavePlayer;

    bool open(const QString &file) override
    {
        calls << QStringLiteral("open ") + file;
        error = openError;
        if (!error.isEmpty())
            return false;
        name = file;
        current = ModeStopped;
        return true;
    }
    bool play() override
    {
        calls << QStringLiteral("play");
        error = playError;
        if (!error.isEmpty()) {
            current = ModeNotOpen;
            return false;
        }
        at = 0;
        current = ModePlaying;
        return true;
    }
    void stop() override
    {
        calls << QStringLiteral("stop");
        if (current != ModeNotOpen)
            current = ModeStopped;
    }
    void close() override
    {
        calls << QStringLiteral("close");
        current = ModeNotOpen;
        name.clear();
    }
    Mode mode() const override { return current; }
    qint64 length() const override { return current == ModeNotOpen ? 0 : lengthMs; }
    qint64 position() const override { return at; }
    QString fileName() const override { return name; }
    QString errorText() const override { return error; }

    // Moves the play on to `ms`; at the length the sound has ended by itself.
    void reach(qint64 ms)
    {
        at = ms;
        if (ms >= lengthMs)
            current = ModeStopped;
    }
    // The device gives up while playing.
    void breakDown(const QString &why)
    {
        error = why;
        current = ModeStopped;
        emit done();
    }

    QStringList calls;
    qint64 lengthMs = 2000;
    QString openError;
    QString playError;

private:
    Mode current = ModeNotOpen;
    qint64 at = 0;
    QString name;
    QString error;
};

// Every player created while it lives is a FakeWavePlayer; the last one is at hand.
class FakeWavePlayerScope {
public:
    FakeWavePlayerScope()
    {
        WavePlayer::setFactory([this](QObject *parent) {
            auto *player = new FakeWavePlayer(parent);
            last = player;
            return player;
        });
    }
    ~FakeWavePlayerScope() { WavePlayer::setFactory({}); }
    FakeWavePlayerScope(const FakeWavePlayerScope &) = delete;
    FakeWavePlayerScope &operator=(const FakeWavePlayerScope &) = delete;

    QPointer<FakeWavePlayer> last;
};

// Plays through `play` once with the sound device refusing the file and once with it giving up
// while playing: each time the screen tells why in the standard box, the player ends closed and
// `givenBack` finds the screen usable again.
inline void expectPlaybackFailuresTold(FakeWavePlayer &player, const std::function<void()> &play,
                                       const std::function<bool()> &givenBack)
{
    const QString noDevice = QStringLiteral("オーディオデバイスが見つかりません。");
    for (const bool whilePlaying : {false, true}) {
        SCOPED_TRACE(whilePlaying ? "the device gives up" : "the device refuses");
        const size_t before = PromptSeam::shown().size();
        player.openError = whilePlaying ? QString() : noDevice;
        PromptSeam::queueAnswer(mbrOk);
        play();
        if (whilePlaying)
            player.breakDown(noDevice);
        ASSERT_EQ(PromptSeam::shown().size(), before + 1);
        EXPECT_EQ(PromptSeam::shown().back().kind, QStringLiteral("stdmsgbox"));
        EXPECT_EQ(PromptSeam::shown().back().text, noDevice);
        EXPECT_EQ(PromptSeam::shown().back().icon, int(mbiCritical));
        EXPECT_EQ(player.mode(), WavePlayer::ModeNotOpen);
        EXPECT_TRUE(givenBack());
    }
    player.openError.clear();
}
