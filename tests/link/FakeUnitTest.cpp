// The fake main unit, driven over real TCP by a client whose receiver is the program's own:
// what the unit answers, what it keeps, and each fault it plays on request.

#include "tests/link/LanTestClient.h"
#include "tests/link/LanTestFrames.h"
#include "tests/support/FakeUnit.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace LanCommand;
using namespace LanResult;
using Kind = LanReceiveEvent::Kind;
using From = FakeUnitFrame::From;

namespace {

// Puts the lowest byte first, as the files and the file information store their counts. The 4410
// samples of a sound, 0x113A, become 3A 11 00 00.
QByteArray le32(quint32 value)
{
    // Each cast to quint8 keeps only the low eight bits of the shifted value, so no masking is
    // needed.
    return bytes({quint8(value), quint8(value >> 8), quint8(value >> 16), quint8(value >> 24)});
}

// A schedule file: a school-edition header and a recognisable pattern behind it.
QByteArray scheduleFile(int size)
{
    // Twelve characters of tag and four bytes of version fill the first 16 bytes; zeros then pad
    // the header to 64. A size below 64 still gives the full 64-byte header.
    QByteArray file = QByteArray("QVR-X740SCHL") + bytes({1, 2, 0, 0});
    file = file.leftJustified(64, '\0');
    // The content repeats every 251 bytes, a length that does not divide the chunk sizes used
    // here, so a lost, doubled or swapped chunk shows up when the files are compared.
    for (int i = 64; i < size; ++i)
        file.append(char(i * 7 % 251));
    return file;
}

// A sound file: sample count at 16, duration at 20, format code at 32, then the samples.
QByteArray soundFile(int samples, quint32 durationMs, quint8 format = 0x02)
{
    // The tag and version take 16 bytes, which puts the sample count at 16 and the duration at 20
    // without further padding.
    QByteArray file = QByteArray("QVR-X740ONGN") + bytes({1, 2, 0, 0}) + le32(quint32(samples))
                      + le32(durationMs);
    // The padding to 32 has to come before the format byte is appended, or that byte would land at
    // 24.
    file = file.leftJustified(32, '\0') + bytes({format, 'C', 16});
    file = file.leftJustified(64, '\0');
    // One byte per sample, so the file is 64 bytes longer than its sample count: soundFile(2936,
    // 300) gives exactly 3,000 bytes.
    for (int i = 0; i < samples; ++i)
        file.append(char(i % 199));
    return file;
}

// Body of a data chunk: the sequence number low byte first, a flag, then the payload. The flag is
// 0x01 while more chunks follow, 0xF0 on the last one and 0xF1, with no payload, to abort the
// upload.
QByteArray chunkBody(quint16 sequence, quint8 flag, const QByteArray &payload)
{
    return bytes({quint8(sequence), quint8(sequence >> 8), flag}) + payload;
}

// A 25-byte acknowledgement of our chunk, written out.
QByteArray unitAck(quint8 command, quint16 sequence, quint8 result)
{
    // The four body bytes follow the 21 bytes that precede every body, so the sequence sits at 21
    // and 22 and the result at 23, where upload() reads it.
    return unitFrame(command, bytes({quint8(sequence), quint8(sequence >> 8), result, 0}));
}

// Gives each test its own listening unit and an unconnected client. The members are destroyed in
// reverse order, so the client goes before the unit it talks to.
class FakeUnitTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(unit.listen()); }
    void TearDown() override
    {
        // Every test also checks that its client kept to the protocol: a breach the unit noted
        // fails the test unless the test announced it by setting protocolErrorsExpected.
        if (!protocolErrorsExpected) {
            EXPECT_TRUE(unit.protocolErrors().isEmpty()) << unit.protocolErrors().join('\n').toStdString();
        }
    }

    // A whole frame passed every check of the receiver: its bytes.
    static QByteArray complete(const std::optional<LanReceiveEvent> &ev)
    {
        // EXPECT is used because the ASSERT macros return without a value and cannot stand in a
        // function that returns bytes. A missing event gives an empty array, so the caller's
        // comparison fails instead of a null event being read.
        EXPECT_TRUE(ev.has_value());
        if (!ev)
            return {};
        EXPECT_EQ(ev->kind, Kind::Complete) << ev->description.toStdString();
        return ev->data;
    }

    // Opens the connection and logs on. The answer is 24 bytes: 21 up to the command, then result,
    // sub-code and the unit's mode. A failed ASSERT leaves only this helper, and the calling test
    // runs on.
    void connectSession(quint8 connectMode = 17)
    {
        ASSERT_TRUE(client.connectTo(unit.port()));
        ASSERT_EQ(complete(client.request(cmdConnectAuth, bytes({connectMode}))).size(), 24);
    }

    // Sends a file as our chunks of `chunkSize` and gives the unit's acknowledgements.
    QList<QByteArray> upload(quint8 command, const QByteArray &file, int chunkSize)
    {
        // Holds the acknowledgements up to and including the first that is not OK, so a refused
        // upload shows both where it stopped and why. An empty file sends no chunk and gives an
        // empty list.
        QList<QByteArray> acks;
        quint16 sequence = 0;
        for (qsizetype at = 0; at < file.size(); at += chunkSize) {
            // Reaching the end exactly also counts as last, so no empty chunk follows. 204,801
            // bytes in chunks of 102,400 start at 0, 102400 and 204800, and the third carries a
            // single byte.
            const bool last = at + chunkSize >= file.size();
            // The increment comes before use because chunk numbers start at 1.
            client.send(command, chunkBody(++sequence, last ? 0xF0 : 0x01, file.mid(at, chunkSize)));
            const auto ev = client.next();
            if (!ev)
                break;
            acks << ev->data;
            // The kind is tested first so that byte 23 is read only from a frame that passed the
            // receiver's checks.
            if (ev->kind != Kind::Complete || quint8(ev->data.at(23)) != resOK)
                break;
        }
        return acks;
    }

    // Receives a chunk stream the unit announced; gives the payloads joined.
    QByteArray download(quint8 command, int *chunks = nullptr)
    {
        // Collects payloads until a chunk carries the last flag. A frame that is too short or has
        // another command ends the loop with what has arrived, and the caller's comparison then
        // fails.
        QByteArray data;
        for (int n = 1;; ++n) {
            const QByteArray chunk = complete(client.next());
            // The size check must stand first: it guards the reads at 20 and 23 and also catches
            // the empty array that complete() gives when nothing came.
            if (chunk.size() < 24 || quint8(chunk.at(20)) != command)
                return data;
            EXPECT_EQ(lanSequenceOf(chunk), n);
            data += chunk.mid(24);
            // The acknowledgement goes out before the last flag is looked at, so the final chunk
            // is acknowledged too. Otherwise the stream would still be open when the test sends
            // its next request.
            client.acknowledgeChunk(command, quint16(n));
            if (chunks)
                *chunks = n;
            // 0xF0 marks the last chunk; the check below insists that any other chunk carries
            // 0x01.
            if (quint8(chunk.at(23)) == 0xF0)
                return data;
            EXPECT_EQ(quint8(chunk.at(23)), 0x01);
        }
    }

    FakeUnit unit;
    LanTestClient client;
    // Set by tests that break the protocol on purpose; TearDown then leaves the error list to the
    // test's own checks.
    bool protocolErrorsExpected = false;
};

// Walks through a whole session in order: log on, file information, schedule download,
// keep-alives, disconnect. The recorder is then asked whether both sides saw the same sequence.
TEST_F(FakeUnitTest, SessionStartUpDownloadsTheScheduleAndKeepsAlive)
{
    const QByteArray schedule = scheduleFile(150000);
    unit.state().setSchedule(schedule);
    unit.state().setMode(0x11);
    ASSERT_TRUE(client.connectTo(unit.port()));

    // The third body byte repeats the mode set above, which is how the client learns the unit's
    // state at log-on and again with each keep-alive.
    EXPECT_EQ(complete(client.request(cmdConnectAuth, bytes({17}))), unitFrame(0xFA, bytes({0xF0, 0, 0x11})));
    EXPECT_EQ(complete(client.request(cmdFileInfoRq)), answer(0xA1, 0xF0));
    const QByteArray info = complete(client.next());
    // The answer to the request and the information itself are two separate frames. The 10,181
    // bytes are 21 up to the command and 10,160 of body, whose first 64 bytes are the schedule's
    // header.
    ASSERT_EQ(info.size(), 10181);
    EXPECT_EQ(info.mid(21, 64), schedule.left(64));
    client.acknowledge(cmdFileInfo);

    EXPECT_EQ(complete(client.request(cmdScheduleRecvRq)), answer(0x11, 0xF0));
    int chunks = 0;
    EXPECT_EQ(download(cmdScheduleRecv, &chunks), schedule);
    EXPECT_EQ(chunks, 2); // 102,400 bytes, then the rest

    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(complete(client.request(cmdConnKeep)), unitFrame(0xFB, bytes({0xF0, 0, 0x11})));
    // The event is kept because both its data and its total are checked: the total is the bare
    // 21-byte frame, while the data has three zero bytes more.
    const auto bye = client.request(cmdDisconnect);
    EXPECT_EQ(complete(bye), unitFrame(0xFE) + QByteArray(3, '\0'));
    EXPECT_EQ(bye->bytesTotal, 21);

    // One list serves both directions because an acknowledgement repeats the command of the data
    // it answers: 0xA2 and both 0x12 entries are data from the unit and acknowledgements from the
    // client.
    const QList<quint8> order{0xFA, 0xA1, 0xA2, 0x11, 0x12, 0x12, 0xFB, 0xFB, 0xFE};
    EXPECT_EQ(unit.recorder().commands(From::Client), order);
    EXPECT_EQ(unit.recorder().commands(From::Unit), order);
    const auto &frames = unit.recorder().frames();
    for (qsizetype i = 1; i < frames.size(); ++i)
        EXPECT_LE(frames.at(i - 1).atNs, frames.at(i).atNs);
    EXPECT_EQ(frames.first().connection, 1);
}

// Checks the information frame field by field. Names start at 85 with 24 bytes per sound, the free
// memory is at 6125, and the sound entries start at 6181 with 16 bytes each; sound n has index n -
// 1 in both tables.
TEST_F(FakeUnitTest, FileInformationDescribesScheduleSoundsAndFreeMemory)
{
    unit.state().setSoundCapacity(100000);
    unit.state().setSound(16, soundFile(4410, 100, 0x02));
    unit.state().setSound(105, soundFile(2205, 200, 0x12));
    unit.state().setSoundName(16, QStringLiteral("始業"));
    connectSession();

    // Without a schedule the unit says so, and still sends its sounds.
    EXPECT_EQ(complete(client.request(cmdFileInfoRq)), answer(0xA1, 0xF7));
    const QByteArray info = complete(client.next());
    client.acknowledge(cmdFileInfo);
    ASSERT_EQ(info.size(), 10181);
    EXPECT_EQ(info.mid(21, 64), QByteArray(64, '\0'));
    // Sound 16 has index 15, so its name is at 85 + 360 = 445. The two characters take four bytes
    // in Shift-JIS, and 14 spaces fill the field to 18 between the brackets.
    EXPECT_EQ(info.mid(85 + 24 * 15, 20), "[" + QByteArray("\x8E\x6E\x8B\xC6") + QByteArray(14, ' ') + "]");
    // A sound without a name still has its brackets, around 18 spaces.
    EXPECT_EQ(info.mid(85, 20), "[" + QByteArray(18, ' ') + "]");
    // Only samples count against the capacity, not the 64-byte headers: 100000 - 4410 - 2205
    // leaves 93385.
    EXPECT_EQ(info.mid(6125, 4), le32(100000 - 4410 - 2205));
    // An entry is the format byte from offset 32 of the file, seven zeros, the sample count and
    // the duration in milliseconds.
    EXPECT_EQ(info.mid(6181 + 16 * 15, 16),
              bytes({0x02, 0, 0, 0, 0, 0, 0, 0}) + le32(4410) + le32(100));
    EXPECT_EQ(info.mid(6181 + 16 * 104, 16),
              bytes({0x12, 0, 0, 0, 0, 0, 0, 0}) + le32(2205) + le32(200));
    // Index 16 is sound 17, which was not stored: its entry is all zeros.
    EXPECT_EQ(info.mid(6181 + 16 * 16, 16), QByteArray(16, '\0'));
    // The built-in chimes 1-15 are always there, in no sound memory.
    for (int id : {1, 15})
        EXPECT_EQ(info.mid(6181 + 16 * (id - 1), 16), bytes({0x12, 0, 0, 0, 0, 0, 0, 0}) + le32(66150) + le32(3000)) << id;
}

TEST_F(FakeUnitTest, SoundUploadInChunksIsStoredAndReported)
{
    const QByteArray sound = soundFile(250000, 5600);
    connectSession();

    EXPECT_EQ(complete(client.request(cmdSoundSendRq, bytes({107}))), answer(0x23, 0xF0));
    // The file has 250,064 bytes, so it goes up as two chunks of 102,400 and one of 45,264.
    const QList<QByteArray> acks = upload(cmdSoundSend, sound, 102400);
    EXPECT_EQ(acks, (QList<QByteArray>{unitAck(0x24, 1, 0xF0), unitAck(0x24, 2, 0xF0), unitAck(0x24, 3, 0xF0)}));
    EXPECT_EQ(unit.state().sound(107), sound);

    EXPECT_EQ(complete(client.request(cmdFileInfoRq)), answer(0xA1, 0xF7));
    const QByteArray info = complete(client.next());
    client.acknowledge(cmdFileInfo);
    // Sound 107 has index 106; its count and duration come from the uploaded file's own header.
    EXPECT_EQ(info.mid(6181 + 16 * 106, 16), bytes({0x02, 0, 0, 0, 0, 0, 0, 0}) + le32(250000) + le32(5600));

    // A sound goes back as it came.
    unit.setChunkSize(100000);
    // The unit cuts its own streams by the size set above: 100,000, 100,000 and 50,064 bytes make
    // three chunks.
    EXPECT_EQ(complete(client.request(cmdSoundRecvRq, bytes({107}))), answer(0x21, 0xF0));
    int chunks = 0;
    EXPECT_EQ(download(cmdSoundRecv, &chunks), sound);
    EXPECT_EQ(chunks, 3);
}

// An upload must not touch the stored sound until it is complete and accepted. Each case breaks
// off in another way, and the old sound is compared afterwards; all cases share one session, so
// each also shows that the unit takes new requests after the one before.
TEST_F(FakeUnitTest, RefusedOrAbandonedSoundUploadKeepsTheOldSound)
{
    const QByteArray old = soundFile(100, 100);
    const QByteArray sound = soundFile(2936, 300); // 3,000 bytes: chunks of 1,000
    struct Case {
        const char *name;
        std::function<void()> arrange;
        QByteArray file;
        int abortAfter; // chunks sent before our abort frame; 0: none
        QList<QByteArray> acks;
    };
    // With a capacity of 2,000 the first two chunks of 1,000 are accepted and the third no longer
    // fits. The file without a playing time is 564 bytes, a single chunk, so its refusal comes
    // with the first acknowledgement.
    const QList<Case> cases{
        {"sound memory runs out in chunk 3", [this] { unit.state().setSoundCapacity(2000); }, sound, 0,
         {unitAck(0x24, 1, 0xF0), unitAck(0x24, 2, 0xF0), unitAck(0x24, 3, 0xF9)}},
        {"the scenario refuses chunk 2",
         [this] { unit.scenario().on(cmdSoundSend).when(isChunk(2)).reply(resDataError); }, sound, 0,
         {unitAck(0x24, 1, 0xF0), unitAck(0x24, 2, 0xFE)}},
        {"a file without a playing time", [] {}, soundFile(500, 0), 0, {unitAck(0x24, 1, 0xFE)}},
        {"we abort after chunk 1", [] {}, sound, 1, {unitAck(0x24, 1, 0xF0), unitAck(0x24, 2, 0xF1)}},
    };
    connectSession();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Clears what an earlier case arranged. The capacity goes back up before the old sound is
        // stored, and arrange() runs last so that its settings are not overwritten.
        unit.scenario().clear();
        unit.state().setSoundCapacity(1 << 20);
        unit.state().setSound(16, old);
        c.arrange();

        EXPECT_EQ(complete(client.request(cmdSoundSendRq, bytes({16}))), answer(0x23, 0xF0));
        QList<QByteArray> acks;
        if (c.abortAfter > 0) {
            // Chunk n starts at (n - 1) * 1000 because the numbers count from 1. Each chunk is
            // flagged as not the last, so the upload is still open when the abort arrives.
            for (quint16 n = 1; n <= c.abortAfter; ++n)
                acks << complete(client.request(cmdSoundSend, chunkBody(n, 0x01, c.file.mid((n - 1) * 1000, 1000))));
            // The abort takes the next sequence number, here 2 after one chunk, and the unit
            // acknowledges it under that number.
            acks << complete(client.request(cmdSoundSend, chunkBody(quint16(c.abortAfter + 1), 0xF1, {})));
        } else {
            acks = upload(cmdSoundSend, c.file, 1000);
        }
        EXPECT_EQ(acks, c.acks);
        EXPECT_EQ(unit.state().sound(16), old);
    }
}

// Checks the schedule in three places: in the unit's memory, in the file it writes, and in a
// second state object that reads the same folder.
TEST_F(FakeUnitTest, ScheduleUploadReplacesTheScheduleInTheStateFolder)
{
    QTemporaryDir folder;
    // The folder is attached before the upload so that the accepted schedule is written there.
    ASSERT_TRUE(unit.state().attachFolder(folder.path()));
    // One byte more than two full chunks, so the last chunk carries a single byte.
    const QByteArray schedule = scheduleFile(204801);
    connectSession();

    EXPECT_EQ(complete(client.request(cmdScheduleSendRq)), answer(0x13, 0xF0));
    EXPECT_EQ(upload(cmdScheduleSend, schedule, 102400),
              (QList<QByteArray>{unitAck(0x14, 1, 0xF0), unitAck(0x14, 2, 0xF0), unitAck(0x14, 3, 0xF0)}));
    EXPECT_EQ(unit.state().schedule(), schedule);
    QFile file(QDir(folder.path()).filePath("SCHEDULE.DAT"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), schedule);

    // A second unit on the same folder starts with what the first one kept.
    FakeUnitState again;
    ASSERT_TRUE(again.attachFolder(folder.path()));
    EXPECT_EQ(again.schedule(), schedule);
}

TEST_F(FakeUnitTest, MissingDataIsRefusedWithoutAStream)
{
    connectSession();
    // No sound 20, no history, no schedule: each request is answered 0xF7 and nothing follows,
    // so the next request is answered at once.
    EXPECT_EQ(complete(client.request(cmdSoundRecvRq, bytes({20}))), answer(0x21, 0xF7));
    EXPECT_EQ(complete(client.request(cmdRemoteLogRecvRq)), answer(0x31, 0xF7));
    EXPECT_EQ(complete(client.request(cmdScheduleRecvRq)), answer(0x11, 0xF7));
    // A data frame sent after one of the refusals would arrive here in place of the 24-byte
    // keep-alive answer.
    EXPECT_EQ(complete(client.request(cmdConnKeep)).size(), 24);
}

TEST_F(FakeUnitTest, HistoryIsReadInChunksAndDeleted)
{
    // Two lines of 20 bytes, line ends included. In chunks of 16 the 40 bytes go out as 16, 16 and
    // 8.
    const QByteArray history = "2024/05/10,08:30,1\r\n2024/05/10,12:00,2\r\n";
    unit.state().setHistory(history);
    unit.setChunkSize(16);
    connectSession();

    EXPECT_EQ(complete(client.request(cmdRemoteLogRecvRq)), answer(0x31, 0xF0));
    int chunks = 0;
    EXPECT_EQ(download(cmdRemoteLogRecv, &chunks), history);
    EXPECT_EQ(chunks, 3);

    EXPECT_EQ(complete(client.request(cmdRemoteLogDelete)), answer(0x35, 0xF0));
    EXPECT_TRUE(unit.state().history().isEmpty());
}

TEST_F(FakeUnitTest, OurAbortOfAStreamStopsIt)
{
    // The file is 1,064 bytes, four chunks of 300 or less, so three are still unsent when the
    // client aborts after the first.
    unit.state().setSound(16, soundFile(1000, 100));
    unit.setChunkSize(300);
    connectSession();

    EXPECT_EQ(complete(client.request(cmdSoundRecvRq, bytes({16}))), answer(0x21, 0xF0));
    EXPECT_EQ(lanSequenceOf(complete(client.next())), 1);
    client.acknowledgeChunk(cmdSoundRecv, 1, resAbort);
    // The next frame the unit sends is the answer to our next request, not chunk 2.
    EXPECT_EQ(complete(client.request(cmdConnKeep)).size(), 24);
    EXPECT_EQ(unit.recorder().count(From::Unit, cmdSoundRecv), 1);
}

TEST_F(FakeUnitTest, ModeChangeBroadcastStopAndClock)
{
    connectSession();
    // Standby, then back to automatic broadcast, which a unit without a schedule refuses.
    EXPECT_EQ(complete(client.request(cmdActModeChange, bytes({0}))), answer(0xAB, 0xF0));
    // The keep-alive answer carries the mode as its third body byte, which confirms the change
    // from the client's side.
    EXPECT_EQ(complete(client.request(cmdConnKeep)), unitFrame(0xFB, bytes({0xF0, 0, 0x00})));
    EXPECT_EQ(complete(client.request(cmdActModeChange, bytes({1}))), answer(0xAB, 0xF7, 0));
    // The refused change leaves the unit in standby; no mode is half set.
    EXPECT_EQ(unit.state().mode(), 0);
    unit.state().setSchedule(scheduleFile(100));
    EXPECT_EQ(complete(client.request(cmdActModeChange, bytes({1}))), answer(0xAB, 0xF0));
    EXPECT_EQ(unit.state().mode(), 1);

    // The stop of a manual broadcast leaves automatic broadcast on; a day-pattern broadcast
    // is not a manual one.
    for (auto [before, after] : {std::pair{0x21, 0x01}, {0x30, 0x00}, {0x41, 0x01}, {0x11, 0x11}}) {
        // In modes 0x2x, 0x3x and 0x4x the stop clears the high digit and keeps the low one: 0x21
        // becomes 0x01 and 0x30 becomes 0x00. Mode 0x11 stays as it is, though the command is
        // answered with OK all the same.
        unit.state().setMode(quint8(before));
        EXPECT_EQ(complete(client.request(cmdManualBroadcast, bytes({0, 0, 0, 0}))), answer(0x6C, 0xF0));
        EXPECT_EQ(unit.state().mode(), after) << before;
    }

    // 2011-01-02 03:04:05, a Sunday.
    EXPECT_EQ(complete(client.request(cmdTimeAdjust, bytes({0x20, 0x11, 0x01, 0x02, 0x03, 0x04, 0x05, 0x00}))),
              answer(0xAC, 0xF0));
    EXPECT_EQ(unit.state().clock(), QDateTime(QDate(2011, 1, 2), QTime(3, 4, 5)));
}

TEST_F(FakeUnitTest, SoundDeleteFreesTheChannel)
{
    unit.state().setSound(16, soundFile(100, 100));
    connectSession();
    EXPECT_EQ(complete(client.request(cmdSoundDelete, bytes({16}))), answer(0x25, 0xF0));
    EXPECT_FALSE(unit.state().hasSound(16));
}

// ---- faults on request ----

TEST_F(FakeUnitTest, ForcedResultsReachTheClientOnce)
{
    // With a schedule in place, the refusals below can only come from the rules and not from
    // missing data.
    unit.state().setSchedule(scheduleFile(100));
    unit.scenario().on(cmdScheduleSendRq).reply(resAutoOnAir);
    unit.scenario().on(cmdConnectAuth).reply(resSessionOver, 3);
    unit.scenario().on(cmdScheduleRecvRq).reply(resReadError);
    ASSERT_TRUE(client.connectTo(unit.port()));

    auto ev = client.request(cmdConnectAuth, bytes({17}));
    ASSERT_TRUE(ev);
    // The receiver reports a refused log-on as a kind of its own, with the sub-code given to the
    // rule. The connection stays open, and the requests below use it.
    EXPECT_EQ(ev->kind, Kind::ConnectNG);
    EXPECT_EQ(ev->subCode, 3);
    EXPECT_EQ(ev->data, unitFrame(0xFA, bytes({0xF6, 3, 0x01})));

    ev = client.request(cmdScheduleSendRq);
    ASSERT_TRUE(ev);
    EXPECT_EQ(ev->kind, Kind::NowOnAir);
    EXPECT_EQ(ev->result, 0xF3);
    // The rule is spent: the request goes through the second time.
    EXPECT_EQ(complete(client.request(cmdScheduleSendRq)), answer(0x13, 0xF0));
    // The request just accepted has opened an upload. The abort closes it, with sequence 1 because
    // no chunk was sent before.
    client.send(cmdScheduleSend, chunkBody(1, 0xF1, {})); // we give the upload up
    EXPECT_EQ(complete(client.next()), unitAck(0x14, 1, 0xF1));

    // A refused download sends no data.
    ev = client.request(cmdScheduleRecvRq);
    ASSERT_TRUE(ev);
    EXPECT_EQ(ev->kind, Kind::Error);
    EXPECT_EQ(ev->data, answer(0x11, 0xFA));
    // The recorder is asked because a stray chunk might still be on its way to the client when the
    // test looks.
    EXPECT_EQ(unit.recorder().count(From::Unit, cmdScheduleRecv), 0);
}

TEST_F(FakeUnitTest, SilentUnitAnswersNothing)
{
    connectSession();
    unit.scenario().on(cmdConnKeep).silent();
    // The spy is set up before sending so that the signal cannot be missed. Its wait() also runs
    // the event loop, in which the unit gets to read the frame.
    QSignalSpy recorded(&unit.recorder(), &FakeUnitRecorder::recorded);
    client.send(cmdConnKeep);
    ASSERT_TRUE(recorded.wait());
    ASSERT_EQ(unit.recorder().count(From::Client, cmdConnKeep), 1);
    // The only answer that comes is the one to the second keep-alive.
    EXPECT_EQ(complete(client.request(cmdConnKeep)).size(), 24);
    const auto answers = unit.recorder().framesOf(From::Unit, cmdConnKeep);
    ASSERT_EQ(answers.size(), 1);
    // The single answer is later than the client's second keep-alive, so it is not a late answer
    // to the first. The rule was spent on the first one.
    EXPECT_GT(answers.first().atNs, unit.recorder().framesOf(From::Client, cmdConnKeep).at(1).atNs);
    EXPECT_EQ(client.pendingEvents(), 0);
}

// Silence answers nothing, but the acknowledgement of the unit's data still settles what the
// client owed it; a frame in its place stays a breach.
TEST_F(FakeUnitTest, ASilentUnitStillTakesTheAcknowledgementOfItsData)
{
    // Set at the start, although the first half must stay without errors: that is checked below by
    // comparing the list with an empty text.
    protocolErrorsExpected = true;
    connectSession();
    EXPECT_EQ(complete(client.request(cmdFileInfoRq)), answer(0xA1, 0xF7));
    EXPECT_EQ(complete(client.next()).size(), 10181);
    unit.scenario().on(cmdFileInfo).silent();
    client.acknowledge(cmdFileInfo);
    EXPECT_EQ(complete(client.request(cmdConnKeep)).size(), 24);
    EXPECT_EQ(unit.protocolErrors().join(u'\n').toStdString(), "");

    EXPECT_EQ(complete(client.request(cmdFileInfoRq)), answer(0xA1, 0xF7));
    EXPECT_EQ(complete(client.next()).size(), 10181);
    // This time the keep-alive takes the place of the acknowledgement. It gets no answer, yet it
    // is still recorded as a breach.
    unit.scenario().on(cmdConnKeep).silent();
    client.send(cmdConnKeep);
    EXPECT_EQ(complete(client.request(cmdDisconnect)), unitFrame(0xFE) + QByteArray(3, '\0'));
    // Exactly one entry: the breach is counted for the keep-alive and not again for the disconnect
    // that follows.
    EXPECT_EQ(unit.protocolErrors().join(u'\n').toStdString(), "connection 1: 0xFB sent before 0xA2 was acknowledged");
}

TEST_F(FakeUnitTest, DropsTheLinkAfterFramesOrOnACommand)
{
    // The log-on is the first frame and the file information request the second, so the link falls
    // after the answers to that request.
    unit.scenario().dropAfterFrames(2);
    connectSession();
    // The second frame is answered in full, then the unit hangs up.
    EXPECT_EQ(complete(client.request(cmdFileInfoRq)), answer(0xA1, 0xF7));
    EXPECT_EQ(complete(client.next()).size(), 10181);
    EXPECT_TRUE(client.waitClosed());

    // Removes the frame count so that the second connection can be closed only by the rule on its
    // command.
    unit.scenario().clear();
    unit.scenario().on(cmdScheduleRecvRq).drop();
    LanTestClient second;
    ASSERT_TRUE(second.connectTo(unit.port()));
    second.send(cmdScheduleRecvRq);
    EXPECT_TRUE(second.waitClosed());
    EXPECT_EQ(second.pendingEvents(), 0);
    EXPECT_EQ(unit.recorder().count(From::Unit, cmdScheduleRecvRq), 0);
    // The client may see the close before the unit does. The spy is created first, then the count
    // is read: either it is already zero or the signal is still to come.
    QSignalSpy closing(&unit, &FakeUnit::connectionClosed);
    EXPECT_TRUE(unit.openConnections() == 0 || closing.wait());
    EXPECT_EQ(unit.openConnections(), 0);
}

TEST_F(FakeUnitTest, DelayedAnswerComesLateWithoutHoldingBackOthers)
{
    connectSession();
    // The delay is far longer than a local exchange takes, so the keep-alive sent meanwhile can
    // overtake the late answer.
    unit.scenario().on(cmdSoundDelete).delay(150);
    QElapsedTimer clock;
    clock.start();
    // Channel 16 holds no sound here; deleting an empty channel is still answered with OK.
    client.send(cmdSoundDelete, bytes({16}));
    // A keep-alive sent meanwhile is answered first, as the unit does while it deletes.
    client.receiver().awaitLateSoundDelete();
    client.send(cmdConnKeep);
    const auto keepAlive = client.next();
    ASSERT_TRUE(keepAlive);
    // While the receiver waits for the late answer it takes the keep-alive's answer out of the way
    // and reports it as absorbed, not complete.
    EXPECT_EQ(keepAlive->kind, Kind::Absorbed);
    EXPECT_EQ(complete(client.next()), answer(0x25, 0xF0));
    EXPECT_GE(clock.elapsed(), 150);

    const auto request = unit.recorder().framesOf(From::Client, cmdSoundDelete).first();
    const auto reply = unit.recorder().framesOf(From::Unit, cmdSoundDelete).first();
    // Measured a second time with the unit's own record, which does not depend on when the client
    // got to read.
    EXPECT_GE(reply.atMs() - request.atMs(), 150.0);
    // The first entry, the answer to the log-on, is skipped. The rest shows the keep-alive
    // answered before the earlier request.
    EXPECT_EQ(unit.recorder().commands(From::Unit).mid(1), (QList<quint8>{0xFB, 0x25}));
}

TEST_F(FakeUnitTest, AnswerCutIntoReadsOrJoinedInOneWrite)
{
    connectSession();
    // The two frames are 23 and 10,181 bytes, 10,204 together. The cuts fall after 10, 40 and 140
    // bytes: the first inside the first frame, and the second write runs across the border at 23
    // into the next frame.
    unit.scenario().on(cmdFileInfoRq).splitInto({10, 30, 100});
    // The log-on has already been written, so only the writes from this position on belong to the
    // cut answer.
    const qsizetype before = unit.recorder().writes().size();
    EXPECT_EQ(complete(client.request(cmdFileInfoRq)), answer(0xA1, 0xF7));
    EXPECT_EQ(complete(client.next()).size(), 10181);
    client.acknowledge(cmdFileInfo);
    EXPECT_EQ(unit.recorder().writes().mid(before), (QList<qint64>{10, 30, 100, 23 + 10181 - 140}));
    // The client read the slices apart: the file information was incomplete at least once.
    EXPECT_GE(client.progressEvents(), 1);

    // The opposite case: both frames arrive in one write of 10,204 bytes, and the receiver has to
    // separate them and report two events.
    unit.scenario().on(cmdFileInfoRq).joined();
    const qsizetype joinedAt = unit.recorder().writes().size();
    EXPECT_EQ(complete(client.request(cmdFileInfoRq)), answer(0xA1, 0xF7));
    EXPECT_EQ(complete(client.next()).size(), 10181);
    client.acknowledge(cmdFileInfo);
    EXPECT_EQ(unit.recorder().writes().mid(joinedAt), (QList<qint64>{23 + 10181}));
}

TEST_F(FakeUnitTest, SpoiledFramesFailTheClientsChecks)
{
    struct Case {
        const char *name;
        std::function<void(FakeUnitRule &)> spoil;
        int number;
        QString description;
    };
    // Each case pairs a spoiling rule with the error number and text expected from the receiver.
    // The length error also quotes the announced length, 23, where the true frame has 24.
    const QList<Case> cases{
        {"tag", [](FakeUnitRule &r) { r.wrongTag(); }, 11, QStringLiteral("受信ヘッダが不正です。")},
        {"length", [](FakeUnitRule &r) { r.announceLength(23); }, 13, QStringLiteral("受信電文長が不正です。(23)")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A client of its own for each case, so that nothing left from a spoiled frame reaches the
        // next one. The keep-alive goes out without a log-on and is answered all the same.
        LanTestClient fresh;
        ASSERT_TRUE(fresh.connectTo(unit.port()));
        c.spoil(unit.scenario().on(cmdConnKeep));
        const auto ev = fresh.request(cmdConnKeep);
        ASSERT_TRUE(ev);
        EXPECT_EQ(ev->kind, Kind::DataError);
        EXPECT_EQ(ev->number, c.number);
        EXPECT_EQ(ev->description, c.description);
    }

    // The adapter tool refuses a unit older than the link version.
    LanTestClient adapterTool(true);
    ASSERT_TRUE(adapterTool.connectTo(unit.port()));
    unit.scenario().on(cmdConnectAuth).version({1, 1, 9, 0});
    const auto ev = adapterTool.request(cmdConnectAuth, bytes({17}));
    ASSERT_TRUE(ev);
    EXPECT_EQ(ev->kind, Kind::Error);
    EXPECT_EQ(ev->number, 15);
    // The version takes bytes 12 to 15 of a frame, behind the 12-byte tag. The refused frame is
    // still handed over, so the version can be read from it.
    EXPECT_EQ(ev->data.mid(12, 4), bytes({1, 1, 9, 0}));
}

// The unit keeps each fault in its list and goes on answering, so all four are provoked on one
// connection and compared in order at the end.
TEST_F(FakeUnitTest, ClientFaultsAreKeptAsProtocolErrors)
{
    protocolErrorsExpected = true;
    unit.state().setSound(16, soundFile(1000, 100));
    unit.setChunkSize(300);
    connectSession();

    // A frame of the wrong length and an unknown command are answered with a data error.
    client.send(lanBuildFrame(cmdConnKeep, bytes({0})));
    // The body byte makes the keep-alive 22 bytes instead of 21. The answer is a data error
    // without the mode byte.
    EXPECT_EQ(client.next()->data, unitFrame(0xFB, bytes({0xFE, 0})));
    // The file information left unacknowledged.
    EXPECT_EQ(complete(client.request(cmdFileInfoRq)), answer(0xA1, 0xF7));
    EXPECT_EQ(complete(client.next()).size(), 10181);
    // Sent where the acknowledgement was due. It is answered normally; only the error list shows
    // the fault.
    EXPECT_EQ(complete(client.request(cmdConnKeep)).size(), 24);
    // A new request in the middle of a stream.
    EXPECT_EQ(complete(client.request(cmdSoundRecvRq, bytes({16}))), answer(0x21, 0xF0));
    EXPECT_EQ(lanSequenceOf(complete(client.next())), 1);
    // Chunk 1 of the 1,064-byte sound is still unacknowledged here, so the stream counts as
    // running.
    EXPECT_EQ(complete(client.request(cmdConnKeep)).size(), 24);
    // A chunk no request announced.
    EXPECT_EQ(client.request(cmdSoundSend, chunkBody(1, 0xF0, "x"))->data, unitAck(0x24, 1, 0xFE));

    const QStringList errors = unit.protocolErrors();
    // ASSERT, because the reads by index below need all four entries.
    ASSERT_EQ(errors.size(), 4);
    EXPECT_EQ(errors.at(0), "connection 1: 0xFB of 22 bytes");
    EXPECT_EQ(errors.at(1), "connection 1: 0xFB sent before 0xA2 was acknowledged");
    EXPECT_EQ(errors.at(2), "connection 1: 0xFB sent while the unit's 0x22 stream was running");
    EXPECT_EQ(errors.at(3), "connection 1: chunk 0x24 without a request");
}

TEST_F(FakeUnitTest, StandaloneProgramServesItsStateFolder)
{
    QTemporaryDir folder;
    const QByteArray schedule = scheduleFile(1000);
    {
        // The inner block closes the file, which writes it out, before the program starts and
        // reads the folder.
        QFile file(QDir(folder.path()).filePath("SCHEDULE.DAT"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(schedule);
    }
    QProcess program;
    // Port 0 lets the system choose a free port, so the test cannot collide with a unit that is
    // already running. The chosen number has to be read from the program's first line.
    program.start(QStringLiteral(QVR_PROGRAM_DIR "/fake-unit"),
                  {"--port", "0", "--state", folder.path()});
    ASSERT_TRUE(program.waitForStarted());
    QSignalSpy output(&program, &QProcess::readyReadStandardOutput);
    // Output may arrive in pieces, so the loop waits for a whole line. wait() has a time limit,
    // and a program that prints nothing fails the test instead of hanging it.
    while (!program.canReadLine())
        ASSERT_TRUE(output.wait());
    const QString banner = QString::fromUtf8(program.readLine());
    // Takes the text after the second colon up to the next comma: x:y:5000,z gives 5000. Text that
    // is not a number gives 0, which the check below rejects.
    const quint16 port = quint16(banner.section(':', 2).section(',', 0, 0).toUInt());
    ASSERT_NE(port, 0) << banner.toStdString();

    ASSERT_TRUE(client.connectTo(port));
    EXPECT_EQ(complete(client.request(cmdConnectAuth, bytes({17}))).size(), 24);
    EXPECT_EQ(complete(client.request(cmdFileInfoRq)), answer(0xA1, 0xF0));
    EXPECT_EQ(complete(client.next()).mid(21, 64), schedule.left(64));
    client.acknowledge(cmdFileInfo);
    EXPECT_EQ(complete(client.request(cmdSoundDelete, bytes({16}))), answer(0x25, 0xF0));
    // The program runs until it is stopped. Waiting for its end keeps it from still using the
    // folder when the temporary directory is removed.
    program.kill();
    program.waitForFinished();
}

TEST_F(FakeUnitTest, RequestsAreRefusedWhileABroadcastIsOnAir)
{
    struct Case {
        quint8 mode;
        quint8 command;
        QByteArray body;
        quint8 result;
    };
    const QByteArray sound = bytes({16});
    // The mode's high digit decides: 1 gives the automatic refusal, 2 the manual one, 3 and 4 the
    // remote one. Not every request is held back: in 0x21 the sound download gets as far as
    // finding no sound 16, and in 0x41 the history may be deleted though 0x31 refuses it.
    const QList<Case> cases{
        {0x11, cmdSoundRecvRq, sound, resAutoOnAir},   {0x10, cmdScheduleSendRq, {}, resAutoOnAir},
        {0x11, cmdSoundSendRq, sound, resAutoOnAir},   {0x11, cmdSoundDelete, sound, resAutoOnAir},
        {0x21, cmdSoundSendRq, sound, resManualOnAir}, {0x21, cmdSoundRecvRq, sound, resNoSchedule},
        {0x31, cmdSoundDelete, sound, resRemoteOnAir}, {0x41, cmdScheduleSendRq, {}, resRemoteOnAir},
        {0x31, cmdRemoteLogDelete, {}, resRemoteOnAir}, {0x30, cmdRemoteLogRecvRq, {}, resRemoteOnAir},
        {0x41, cmdRemoteLogDelete, {}, resOK},          {0x01, cmdSoundDelete, sound, resOK},
    };
    connectSession();
    for (const Case &c : cases) {
        SCOPED_TRACE(QStringLiteral("mode 0x%1, command 0x%2").arg(lanHex(c.mode), lanHex(c.command)).toStdString());
        // With the record emptied, the first answer found below belongs to this case.
        unit.recorder().clear();
        unit.state().setMode(c.mode);
        // The event is not examined because the receiver reports refusals under different kinds.
        // The result is read from the recorded answer instead, at byte 21, right behind the
        // command.
        client.request(c.command, c.body);
        const QList<FakeUnitFrame> answers = unit.recorder().framesOf(From::Unit, c.command);
        ASSERT_FALSE(answers.isEmpty());
        EXPECT_EQ(quint8(answers.first().bytes.at(21)), c.result);
    }

    // Standby ends a day-pattern broadcast, after which the sound request passes; a rule of
    // the scenario still wins over the mode.
    unit.state().setMode(0x11);
    EXPECT_EQ(complete(client.request(cmdActModeChange, bytes({0}))), answer(0xAB, resOK));
    EXPECT_EQ(unit.state().mode(), 0x00);
    // In standby the deletion would be answered with OK, so a manual-broadcast refusal can come
    // only from the rule.
    unit.scenario().on(cmdSoundDelete).reply(resManualOnAir);
    client.request(cmdSoundDelete, sound);
    EXPECT_EQ(quint8(unit.recorder().framesOf(From::Unit, cmdSoundDelete).last().bytes.at(21)), resManualOnAir);
}

TEST_F(FakeUnitTest, AnUploadThatIsNoSuchFileIsRefusedAtItsLastChunk)
{
    const QByteArray old = soundFile(100, 100);
    QByteArray spoiledTag = soundFile(300, 100);
    // Changes only the type part of the tag, at bytes 8 to 11; the length stays right.
    spoiledTag.replace(8, 4, "ONGX");
    QByteArray wrongLength = soundFile(300, 100);
    // Raises the low byte of the sample count: the header now says 301 while 300 samples follow.
    wrongLength[16] = char(wrongLength.at(16) + 1);
    QByteArray otherType = scheduleFile(3000);
    otherType.replace(8, 4, "QZRG");
    connectSession();
    for (const QByteArray &file : {spoiledTag, wrongLength}) {
        unit.state().setSound(16, old);
        EXPECT_EQ(complete(client.request(cmdSoundSendRq, bytes({16}))), answer(0x23, resOK));
        // The file is 364 bytes, chunks of 200 and 164. The first is accepted because the file is
        // judged only when complete, and the refusal comes with the last.
        EXPECT_EQ(upload(cmdSoundSend, file, 200), (QList<QByteArray>{unitAck(0x24, 1, resOK), unitAck(0x24, 2, resDataError)}));
        EXPECT_EQ(unit.state().sound(16), old);
    }
    const QByteArray schedule = scheduleFile(3000);
    unit.state().setSchedule(schedule);
    EXPECT_EQ(complete(client.request(cmdScheduleSendRq)), answer(0x13, resOK));
    EXPECT_EQ(upload(cmdScheduleSend, otherType, 2000), (QList<QByteArray>{unitAck(0x14, 1, resOK), unitAck(0x14, 2, resDataError)}));
    // The refused file differs from the stored one only in four tag bytes, so the comparison would
    // notice if it had been taken over.
    EXPECT_EQ(unit.state().schedule(), schedule);
}

// The result sent for an abort can be chosen, but it changes only the acknowledgement: even when
// the unit answers OK, nothing is stored.
TEST_F(FakeUnitTest, TheAbortOfAnUploadIsAcknowledgedWithTheSetResult)
{
    connectSession();
    for (const quint8 result : {resAbort, resOK}) {
        unit.setAbortAnswer(result);
        EXPECT_EQ(complete(client.request(cmdSoundSendRq, bytes({16}))), answer(0x23, resOK));
        // The payload is no sound file. It passes because the content is not checked before the
        // last chunk.
        EXPECT_EQ(complete(client.request(cmdSoundSend, chunkBody(1, 0x01, QByteArray(100, 'x')))), unitAck(0x24, 1, resOK));
        EXPECT_EQ(complete(client.request(cmdSoundSend, chunkBody(2, 0xF1, {}))), unitAck(0x24, 2, result));
        EXPECT_FALSE(unit.state().hasSound(16));
    }
}

} // namespace

// Stands behind the unnamed namespace but can still use the fixture and helpers, whose names are
// visible in the rest of the file.
TEST_F(FakeUnitTest, ShiftPauseTableIsReadAndReplacedAfterASendRequest)
{
    unit.state().setSchedule(scheduleFile(200));
    connectSession();
    EXPECT_EQ(complete(client.request(cmdShiftRecvRq)), answer(cmdShiftRecvRq, resOK));
    // A fresh unit holds twenty empty records.
    EXPECT_EQ(complete(client.next()), unitFrame(cmdShiftRecv, QByteArray(180, char(0xFF))));
    client.acknowledge(cmdShiftRecv);

    // Starts from the unit's own empty table: 180 bytes of 0xFF, 9 for each of the twenty records.
    QByteArray table(180, char(0xFF));
    table.replace(0, 10, bytes({0x20, 0x30, 0x04, 0x01, 0x07, 0x30, 0x00, 0x00, 0x02, 0x0F}));
    for (const quint8 mode : {0x10, 0x21, 0x31, 0x41}) {
        unit.state().setMode(mode);
        // The same rule as for the other uploads: the high digit 1 gives the automatic refusal, 2
        // the manual one, 3 and 4 the remote one.
        const quint8 refusal = mode == 0x10 ? resAutoOnAir : mode == 0x21 ? resManualOnAir : resRemoteOnAir;
        client.request(cmdShiftSendRq);
        EXPECT_EQ(quint8(unit.recorder().framesOf(From::Unit, cmdShiftSendRq).last().bytes.at(21)), refusal);
    }
    unit.state().setMode(0x01);
    EXPECT_EQ(complete(client.request(cmdShiftSendRq)), answer(cmdShiftSendRq, resOK));
    // The table fits in one frame, so it is sent without chunk number or flag and gets a plain
    // answer instead of a chunk acknowledgement.
    EXPECT_EQ(complete(client.request(cmdShiftSend, table)), answer(cmdShiftSend, resOK));
    EXPECT_EQ(unit.state().shiftPauseTable(), table);
    complete(client.request(cmdShiftRecvRq));
    // The body starts at 21 and is the table alone, so the rest of the frame must equal what was
    // sent.
    EXPECT_EQ(complete(client.next()).mid(21), table);
    client.acknowledge(cmdShiftRecv);

    // A table without an accepted request is refused and kept as the client's fault.
    protocolErrorsExpected = true;
    // The earlier request was used up by the first table, so a second one needs a request of its
    // own.
    client.request(cmdShiftSend, QByteArray(180, char(0xFF)));
    EXPECT_EQ(quint8(unit.recorder().framesOf(From::Unit, cmdShiftSend).last().bytes.at(21)), resDataError);
    EXPECT_EQ(unit.state().shiftPauseTable(), table);
    // One error in all: the requests refused because of the mode were not breaches of the
    // protocol.
    EXPECT_EQ(unit.protocolErrors().size(), 1);
}

TEST_F(FakeUnitTest, ShiftPauseRequestWithoutScheduleOrWithAShortTable)
{
    connectSession();
    EXPECT_EQ(complete(client.request(cmdShiftRecvRq)), answer(cmdShiftRecvRq, resNoSchedule));
    unit.state().setSchedule(scheduleFile(200));
    // The rule is set on the request but shortens the data frame that follows the answer.
    unit.scenario().on(cmdShiftRecvRq).shortData(1);
    client.request(cmdShiftRecvRq);
    const auto table = client.next();
    ASSERT_TRUE(table.has_value());
    // The receiver must not pass the short table on as a whole frame; how it reports it is left
    // open here.
    EXPECT_NE(table->kind, Kind::Complete);
    // A whole table frame has 21 + 180 = 201 bytes. The recorded 200 shows that the unit itself
    // sent one byte less.
    EXPECT_EQ(unit.recorder().framesOf(From::Unit, cmdShiftRecv).last().bytes.size(), 200);
}
