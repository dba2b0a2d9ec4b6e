// The transfer commands of the sound screens, as the fake unit records their frames: the list
// from the marked rows, requests, deletes, the chunks of a sound file, the abort, the progress
// detail and the WAV names.

#include "core/frmDlgProgress.h"
#include "platform/SpreadGrid.h"
#include "session/SoundTransfer.h"
#include "session/TransferProgress.h"
#include "tests/session/SessionFixture.h"
#include "tests/support/TestWait.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QTest>

using namespace LanCommand;
using From = FakeUnitFrame::From;

namespace {

// Each test starts after a complete start-up, with the sound commands muted and a sounds folder in
// place. No answer moves a transfer on, so the tests set the list, the index and the sequence
// number themselves and call one step at a time.
class SoundTransferTest : public SessionFixture {
protected:
    void SetUp() override
    {
        SessionFixture::SetUp();
        // Set before the screen opens, because the start-up downloads the schedule.
        unit.state().setSchedule(scheduleFile());
        // The unit takes the frames below without answering, so nothing else follows them.
        for (quint8 command : {cmdSoundSend, cmdSoundRecvRq, cmdSoundSendRq, cmdSoundDelete})
            unit.scenario().on(command).times(0).silent();
        openScreen(QStringLiteral("frmNetSendReceive"));
        // The screen's handler has put the hub into nmNone by now, so the mode for sending must be
        // set after openScreen.
        hub->NetMode = NetModeCode::nmSend;
        QDir().mkpath(folder());
    }
    void TearDown() override
    {
        frmDlgProgress::unload();
        SessionFixture::TearDown();
    }

    QString folder() const { return programFile(QStringLiteral("sounds")); }
    SoundTransfer transfer(int chimeRowOffset = 0)
    {
        return SoundTransfer(lists, chimeRowOffset, [this] { return folder(); });
    }
    QList<QByteArray> framesOf(quint8 command)
    {
        QList<QByteArray> frames;
        for (const FakeUnitFrame &f : unit.recorder().framesOf(From::Client, command))
            frames << f.bytes;
        return frames;
    }
    QList<QByteArray> waitFrames(quint8 command, int count)
    {
        // Waits for at least this many frames but returns all of them, so the caller can still see
        // a surplus one.
        EXPECT_TRUE(testWaitFor([&] { return framesOf(command).size() >= count; }, 5000));
        return framesOf(command);
    }
    void writeSound(int id, int size)
    {
        QByteArray file(size, '\0');
        for (int i = 0; i < size; ++i)
            file[i] = char(i % 241);
        // The id is padded to three digits: 16 gives ONGEN016.DAT.
        writeProgramFile(QStringLiteral("sounds/ONGEN%1.DAT").arg(id, 3, 10, QLatin1Char('0')), file);
    }

    SoundTransfer::Lists lists;
};

// The payloads are the file bytes expected in each frame, in sending order, and add up to
// fileSize: 102400 + 102400 + 1 = 204801.
struct ChunkCase {
    const char *name;
    int fileSize;
    QList<int> payloads;
};

class SoundChunkTest : public SoundTransferTest, public ::testing::WithParamInterface<ChunkCase> {};

TEST_P(SoundChunkTest, ASoundFileGoesInChunksOfAtMost102400Bytes)
{
    const ChunkCase c = GetParam();
    writeSound(16, c.fileSize);
    SoundTransfer t = transfer();
    // Entry 0 of the list is a zero filler and the sounds start at index 1, here 0x10 for sound
    // 16. The length is given because the literal starts with a zero byte, where a plain C string
    // would end.
    t.mbSoundList = QByteArray("\x00\x10", 2);
    t.miSoundIndex = 1;
    t.miSeqNo = 1;
    for (int n = 1; n <= c.payloads.size(); ++n) {
        ASSERT_TRUE(t.fnfSendSoundChunk());
        // The sequence number names the next chunk and falls back to 0 after the last one: for two
        // chunks it goes 1, 2, 0.
        EXPECT_EQ(t.miSeqNo, n == c.payloads.size() ? 0 : n + 1);
        waitFrames(cmdSoundSend, n);
    }
    // With the sequence number at 0 there is no chunk left, so a further call must fail and add no
    // frame.
    EXPECT_FALSE(t.fnfSendSoundChunk());
    const QList<QByteArray> frames = framesOf(cmdSoundSend);
    ASSERT_EQ(frames.size(), c.payloads.size());
    for (int i = 0; i < frames.size(); ++i) {
        // The file data starts at byte 24, so a full chunk makes a frame of 102424 bytes.
        EXPECT_EQ(frames[i].size(), 24 + c.payloads[i]);
        // Bytes 21 and 22 hold the chunk number, low byte first; byte 23 is 0xF0 on the last chunk
        // and 0x01 before it. For 102401 bytes that is 01 00 01, then 02 00 F0.
        EXPECT_EQ(frames[i].mid(21, 3), QByteArray(1, char(i + 1)) + QByteArray(1, '\0')
                                            + QByteArray(1, char(i + 1 == frames.size() ? 0xF0 : 0x01)));
    }
}

// The sizes sit on the chunk boundary: a file of exactly 102400 bytes must end with its one full
// chunk, not with an empty second one.
INSTANTIATE_TEST_SUITE_P(Sizes, SoundChunkTest,
                         ::testing::Values(ChunkCase{"Exactly102400", 102400, {102400}},
                                           ChunkCase{"OneByteMore", 102401, {102400, 1}},
                                           ChunkCase{"TwoChunksAndOne", 204801, {102400, 102400, 1}}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(SoundTransferTest, AChunkOfAGoneOrShrunkFileSendsNothing)
{
    SoundTransfer t = transfer();
    t.mbSoundList = QByteArray("\x00\x10", 2);
    t.miSoundIndex = 1;
    t.miSeqNo = 1;
    // The file does not exist yet, so the first call shows message 122, which takes this queued
    // answer.
    PromptSeam::queueAnswer(mbrOk);
    EXPECT_FALSE(t.fnfSendSoundChunk());
    EXPECT_EQ(messagesShown(), QList<int>{122});

    // The file is there now, but chunk 2 would start at offset 102400, far behind its 10 bytes.
    // This failure shows no message.
    writeSound(16, 10);
    t.miSeqNo = 2;
    EXPECT_FALSE(t.fnfSendSoundChunk());
    EXPECT_EQ(messagesShown(), QList<int>{122}); // no second message
    EXPECT_NE(lanCommandOf(hub->lastSent()), cmdSoundSend);
    EXPECT_EQ(t.miSoundIndex, 1);
}

TEST_F(SoundTransferTest, ChunkNumbersPast255UseTheHighByte)
{
    // The file is exactly 300 chunks long, so chunk 300 is the last. Its number is 0x012C, which
    // goes out as 2C 01, followed by F0.
    writeSound(16, 300 * 102400);
    SoundTransfer t = transfer();
    t.mbSoundList = QByteArray("\x00\x10", 2);
    t.miSoundIndex = 1;
    t.miSeqNo = 300;
    ASSERT_TRUE(t.fnfSendSoundChunk());
    const QByteArray frame = waitFrames(cmdSoundSend, 1).first();
    EXPECT_EQ(frame.mid(21, 3), QByteArray("\x2C\x01\xF0", 3));
}

TEST_F(SoundTransferTest, RequestDeleteAndAbortFrames)
{
    SoundTransfer t = transfer();
    // 0x6B is 107, which stands for message 7: message channels are listed as 100 plus the
    // channel.
    t.mbSoundList = QByteArray("\x00\x10\x6B", 3);
    t.miSoundIndex = 1;
    t.sbSendSoundRequest(true);
    waitFrames(cmdSoundRecvRq, 1);
    t.sbSendSoundRequest(false);
    waitFrames(cmdSoundSendRq, 1);
    t.miSoundIndex = 2;
    t.sbSendSoundDelete();
    // Byte 20 is the command and byte 21 the sound number from the list entry at miSoundIndex.
    EXPECT_EQ(waitFrames(cmdSoundDelete, 1).first().mid(20), QByteArray("\x25\x6B", 2));
    EXPECT_EQ(framesOf(cmdSoundRecvRq).first().mid(20), QByteArray("\x21\x10", 2));
    EXPECT_EQ(framesOf(cmdSoundSendRq).first().mid(20), QByteArray("\x23\x10", 2));

    // The abort disables the Cancel button of the progress dialog, so the dialog has to be loaded
    // first.
    gsbTransferProgressShow(t.miProgressCount, 5);
    t.miSoundIndex = 1;
    t.miSeqNo = 3;
    t.sbSendAbort(cmdSoundSend);
    const QByteArray abort = waitFrames(cmdSoundSend, 1).first();
    EXPECT_EQ(abort.size(), 24);
    // An abort is a chunk frame without data: the current chunk number, 3, then 0xF1 where a data
    // chunk has 0x01 or 0xF0.
    EXPECT_EQ(abort.mid(20), QByteArray("\x24\x03\x00\xF1", 4));
    EXPECT_EQ(t.miSeqNo, 0);
    // The abort also moves the index on to the next list entry.
    EXPECT_EQ(t.miSoundIndex, 2);
    EXPECT_FALSE(frmDlgProgress::loaded()->cmdCancel->isEnabled());
}

TEST_F(SoundTransferTest, TheListTakesTheMarkedChimesThenTheMarkedMessages)
{
    SpreadGrid chimes, messages, source;
    QLabel chimeCount(QStringLiteral("2")), messageCount(QStringLiteral("1"));
    for (SpreadGrid *grid : {&chimes, &messages, &source})
        grid->setMaxCols(6);
    chimes.setMaxRows(30);
    messages.setMaxRows(99);
    // Marked in the order 16, 3 to show that the list follows the rows, not the order of marking.
    for (int row : {16, 3})
        gsbSetSoundRowMark(chimes, row, true);
    gsbSetSoundRowMark(chimes, 4, false);
    gsbSetSoundRowMark(messages, 7, true);
    lists.sstChime[1] = &chimes;
    lists.sstMessage[1] = &messages;
    lists.lblSelCntChime = &chimeCount;
    lists.lblSelCntMessage = &messageCount;
    SoundTransfer twoWay = transfer();
    twoWay.sbMakeSoundList(1);
    EXPECT_EQ(twoWay.mbSoundList, QByteArray("\x00\x03\x10\x6B", 4));
    EXPECT_EQ(twoWay.miSoundIndex, 1);
    twoWay.sbMakeSoundList(0); // nothing on the other side
    EXPECT_EQ(twoWay.mbSoundList, QByteArray(1, '\0'));
    EXPECT_EQ(twoWay.miSoundIndex, 0);

    // The data-read screen's chime list starts at channel 16.
    source.setMaxRows(15);
    // Row 1 plus the offset of 15 gives channel 16, or 0x10. The count label still reads 2, yet
    // the list holds just the one marked row.
    gsbSetSoundRowMark(source, 1, true);
    lists = {};
    lists.sstChime[0] = &source;
    lists.lblSelCntChime = &chimeCount;
    SoundTransfer dataRead = transfer(15);
    dataRead.sbMakeSoundList();
    EXPECT_EQ(dataRead.mbSoundList, QByteArray("\x00\x10", 2));
}

TEST_F(SoundTransferTest, ProgressDetailsAndWaveNamesNameTheChannel)
{
    SoundTransfer t = transfer();
    // Ids up to 30 here give CHM_ names with the id itself; 105 gives MSG_05, the id less 100.
    EXPECT_EQ(t.fnsWaveFileName(16), QDir(folder()).filePath(QStringLiteral("CHM_16.wav")));
    EXPECT_EQ(t.fnsWaveFileName(105), QDir(folder()).filePath(QStringLiteral("MSG_05.wav")));
    EXPECT_EQ(t.fnsWaveFileName(30), QDir(folder()).filePath(QStringLiteral("CHM_30.wav")));

    // 0x69 is 105, so entry 1 is message 5 and entry 2 is chime 16.
    t.mbSoundList = QByteArray("\x00\x69\x10", 3);
    gsbTransferProgressShow(t.miProgressCount, 5);
    t.miSoundIndex = 1;
    EXPECT_EQ(t.fnbProgressStep(cmdSoundDelete, 0), LanResult::resOK);
    EXPECT_EQ(frmDlgProgress::loaded()->lblWorking->text(), QStringLiteral("音声ファイル削除中(メッセージ：5)"));
    t.miSoundIndex = 2;
    t.fnbProgressStep(cmdSoundRecv, 1);
    EXPECT_EQ(frmDlgProgress::loaded()->lblWorking->text(), QStringLiteral("音声ファイル受信中(チャイム：16)"));
    EXPECT_EQ(t.miProgressCount, 2);
    // A command outside the sound transfer returns resOK and is not counted, whereas
    // gfnbTransferProgressStep called directly does count it.
    EXPECT_EQ(t.fnbProgressStep(cmdTodayRecv, 1), LanResult::resOK);
    EXPECT_EQ(t.miProgressCount, 2);
}

} // namespace
