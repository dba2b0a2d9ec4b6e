// The real player on files written here. The machine may have no sound device (CI has none): a
// play then either runs to its end or is refused with the device's reason, and never hangs.
#include "platform/WavePlayer.h"

#include "tests/devicedata/WaveBytes.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

namespace {

const QString kUnsupported = QStringLiteral("このファイル形式は再生できません。");

class WavePlayerTest : public ::testing::Test {
protected:
    QString write(const QString &name, const QByteArray &bytes)
    {
        const QString path = dir.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }
    QTemporaryDir dir;
    std::unique_ptr<WavePlayer> player{WavePlayer::create(nullptr)};
};

TEST_F(WavePlayerTest, PlaysAShortFileToItsEndOrReportsWhyItCannot)
{
    // 300 ms of silence, 16-bit mono at 22,050 Hz.
    const QString path = write(QStringLiteral("quiet.wav"), riff(fmtChunk(pcm22) + chunk("data", QByteArray(13230, '\0'))));
    QSignalSpy done(player.get(), &WavePlayer::done);
    if (!player->open(path) || !player->play()) {
        EXPECT_FALSE(player->errorText().isEmpty());
        EXPECT_NE(player->errorText(), kUnsupported);
        EXPECT_EQ(player->mode(), WavePlayer::ModeNotOpen);
        return;
    }
    EXPECT_EQ(player->length(), 300);
    EXPECT_EQ(player->fileName(), path);
    QTRY_VERIFY_WITH_TIMEOUT(done.count() > 0, 10000);
    EXPECT_EQ(done.count(), 1);
    EXPECT_EQ(player->mode(), WavePlayer::ModeStopped);
    if (player->errorText().isEmpty()) {
        EXPECT_EQ(player->position(), 300);
    }
    player->close();
    EXPECT_EQ(player->mode(), WavePlayer::ModeNotOpen);
    EXPECT_EQ(player->length(), 0);
}

TEST_F(WavePlayerTest, RefusesWhatIsNoPlayableWave)
{
    const WaveFormat float32{3, 1, 22050, 32};
    const WaveFormat pcm24{1, 1, 22050, 24};
    const WaveFormat sixChannels{1, 6, 22050, 16};
    const struct {
        const char *name;
        QByteArray bytes;
    } cases[] = {
        {"not a RIFF file", QByteArray("hello, this is text")},
        {"no fmt chunk", riff(chunk("data", QByteArray(100, '\0')))},
        {"fmt after data", riff(chunk("data", QByteArray(100, '\0')) + fmtChunk(pcm22))},
        {"no data chunk", riff(fmtChunk(pcm22))},
        {"empty data", riff(fmtChunk(pcm22) + chunk("data", {}))},
        {"float samples", riff(fmtChunk(float32) + chunk("data", QByteArray(400, '\0')))},
        {"24-bit samples", riff(fmtChunk(pcm24) + chunk("data", QByteArray(300, '\0')))},
        {"six channels", riff(fmtChunk(sixChannels) + chunk("data", QByteArray(1200, '\0')))},
        {"fmt cut short", "RIFF" + le32(100) + "WAVE" + QByteArray("fmt ") + le32(16) + le16(1)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(player->open(write(QStringLiteral("bad.wav"), c.bytes)));
        EXPECT_EQ(player->errorText(), kUnsupported);
        EXPECT_EQ(player->mode(), WavePlayer::ModeNotOpen);
    }
    EXPECT_FALSE(player->open(dir.filePath(QStringLiteral("missing.wav"))));
    EXPECT_EQ(player->errorText(), QStringLiteral("ファイルを開けません。"));
}

TEST_F(WavePlayerTest, TakesUlawAndSkipsPaddedChunksBeforeTheData)
{
    // Whether or not a device is there, these are never refused for their format.
    const QByteArray list = chunk("LIST", QByteArray(5, 'x')) + QByteArray(1, '\0');   // odd body, one pad byte
    const QByteArray files[] = {
        riff(fmtChunk(muLaw) + chunk("data", QByteArray(2205, char(0xFF)))),
        riff(fmtChunk(pcm44) + list + chunk("data", QByteArray(8820, '\0'))),
        // a data chunk claiming more than the file holds plays what is there
        riff(fmtChunk(pcm22) + "data" + le32(1000000) + QByteArray(4410, '\0')),
    };
    for (const QByteArray &bytes : files) {
        if (player->open(write(QStringLiteral("good.wav"), bytes))) {
            EXPECT_EQ(player->length(), 100);
        } else {
            EXPECT_NE(player->errorText(), kUnsupported);
        }
        player->close();
    }
}

} // namespace
