// The frames the hub writes: the header it completes, the acknowledgement of a unit chunk and
// the chunks of a file upload.

#include "session/mdlNetwork.h"
#include "tests/session/SessionFixture.h"
#include "tests/support/TestWait.h"

#include <QTest>

using namespace LanCommand;
using From = FakeUnitFrame::From;

namespace {

class FrameWriterTest : public SessionFixture {
protected:
    void SetUp() override
    {
        SessionFixture::SetUp();
        unit.state().setSchedule(scheduleFile());
        // The unit takes the uploads below without answering, so nothing else follows them.
        unit.scenario().on(cmdScheduleSend).times(0).silent();
        unit.scenario().on(cmdScheduleRecv).times(0).silent();
        openScreen(QStringLiteral("frmNetSendReceive"));
        hub->NetMode = NetModeCode::nmSend;
    }

    // The frames the unit received of a command since the session started.
    QList<QByteArray> framesOf(quint8 command)
    {
        QList<QByteArray> frames;
        for (const FakeUnitFrame &f : unit.recorder().framesOf(From::Client, command))
            frames << f.bytes;
        return frames;
    }
};

TEST_F(FrameWriterTest, TheWriterCompletesTheHeaderOfEveryFrame)
{
    const qsizetype before = framesOf(cmdScheduleRecv).size(); // the start-up's acknowledgement
    hub->msbSendResultSeq(cmdScheduleRecv, LanResult::resOK, 256, true);
    ASSERT_TRUE(testWaitFor([&] { return framesOf(cmdScheduleRecv).size() == before + 1; }, 5000));
    const QByteArray ack = framesOf(cmdScheduleRecv).last();
    EXPECT_EQ(ack, QByteArray("QVR-X740 LAN\x01\x02\x00\x00\x19\x00\x00\x00\x12\x00\x01\xF0\x00", 25));

    const QByteArray command = hub->lastSent();
    hub->msbSendCommand(cmdConnKeep);
    EXPECT_EQ(hub->lastSent().mid(12, 9), QByteArray("\x01\x02\x00\x00\x15\x00\x00\x00\xFB", 9));
    EXPECT_NE(command, hub->lastSent());
}

struct UploadCase {
    const char *name;
    int fileSize;
    QList<int> payloads;
};

class ChunkUploadTest : public FrameWriterTest, public ::testing::WithParamInterface<UploadCase> {};

TEST_P(ChunkUploadTest, AFileGoesInChunksOfAtMost102400Bytes)
{
    const UploadCase c = GetParam();
    QByteArray file(c.fileSize, '\0');
    for (int i = 0; i < file.size(); ++i)
        file[i] = char(i % 253);
    const QString path = writeProgramFile(QStringLiteral("Work.dat"), file);

    std::int16_t chunkNo = 1;
    QList<quint8> flags;
    for (int n = 1; n <= c.payloads.size(); ++n) {
        ASSERT_TRUE(gfnfSendFileChunk(path, chunkNo, cmdScheduleSend));
        EXPECT_EQ(chunkNo, n == c.payloads.size() ? 0 : n + 1);
        ASSERT_TRUE(testWaitFor([&] { return framesOf(cmdScheduleSend).size() == n; }, 5000));
    }
    EXPECT_FALSE(gfnfSendFileChunk(path, chunkNo, cmdScheduleSend));

    QByteArray joined;
    const QList<QByteArray> frames = framesOf(cmdScheduleSend);
    ASSERT_EQ(frames.size(), c.payloads.size());
    for (int i = 0; i < frames.size(); ++i) {
        const QByteArray &f = frames[i];
        EXPECT_EQ(f.size(), 24 + c.payloads[i]);
        EXPECT_EQ(quint8(f.at(21)) + 256 * quint8(f.at(22)), i + 1);
        EXPECT_EQ(quint8(f.at(23)), i + 1 == frames.size() ? 0xF0 : 0x01);
        joined += f.mid(24);
    }
    EXPECT_EQ(joined, file);
}

INSTANTIATE_TEST_SUITE_P(Sizes, ChunkUploadTest,
                         ::testing::Values(UploadCase{"Exactly102400", 102400, {102400}},
                                           UploadCase{"OneByteMore", 102401, {102400, 1}},
                                           UploadCase{"TwoBytesMore", 102402, {102400, 2}},
                                           UploadCase{"TwoChunksAndOne", 204801, {102400, 102400, 1}}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(FrameWriterTest, NothingGoesForAnEmptyFileAndAMissingOneIsReported)
{
    const QString empty = writeProgramFile(QStringLiteral("Empty.dat"), {});
    std::int16_t chunkNo = 1;
    EXPECT_FALSE(gfnfSendFileChunk(empty, chunkNo, cmdScheduleSend));
    EXPECT_TRUE(messagesShown().isEmpty());

    PromptSeam::queueAnswer(mbrOk);
    EXPECT_FALSE(gfnfSendFileChunk(programFile(QStringLiteral("Missing.dat")), chunkNo, cmdScheduleSend));
    EXPECT_EQ(messagesShown(), QList<int>{133});
    // A chunk is handed to the link control before gfnfSendFileChunk returns.
    EXPECT_NE(lanCommandOf(hub->lastSent()), cmdScheduleSend);
    EXPECT_TRUE(framesOf(cmdScheduleSend).isEmpty());
}

TEST_F(FrameWriterTest, NothingIsSentOnceTheHubIsUnloaded)
{
    screen->close();
    ASSERT_TRUE(testWaitFor([&] { return !hub->isLoaded(); }, 5000));
    const int before = int(unit.recorder().frames().size());
    hub->msbSendCommand(cmdConnKeep);
    EXPECT_EQ(hub->tcpSock->State(), 0);
    ASSERT_TRUE(testWaitFor([&] { return unit.openConnections() == 0; }, 5000));
    EXPECT_EQ(unit.recorder().frames().size(), before);
}

} // namespace
