/*
 * Drives LanReceiver without a socket: a test hands over the frames we send, feeds the bytes the
 * unit answers with and checks the events that come back. A sent frame sets which command is
 * expected next, and the feed that follows is judged against it, so the order of send and feed is
 * part of each case. Besides the events, the tests watch expectCommand() and receiveWaitWanted(),
 * the state left behind for the next exchange. What a result code leads to depends on the policy
 * given to the receiver, which is why some cases run with both.
 */
#include "core/QvrError.h"
#include "link/LanReceiver.h"
#include "link/LanResultPolicyPc.h"
#include "link/LanResultPolicyQz.h"
#include "tests/link/LanTestFrames.h"

#include <gtest/gtest.h>
#include <string_view>

namespace {

using Kind = LanReceiveEvent::Kind;

// Holds one receiver per program, pc with the QVR-PC policy and qz with that of the adapter tool.
// The test framework builds a new fixture for each test, so no expectation or partial frame passes
// from one test to another; within a test the state does carry over between exchanges.
class LanReceiverTest : public ::testing::Test {
protected:
    static LanReceiver makeReceiver(bool adapterTool)
    {
        std::unique_ptr<const LanResultPolicy> policy;
        if (adapterTool)
            policy = std::make_unique<LanResultPolicyQz>();
        else
            policy = std::make_unique<LanResultPolicyPc>();
        // The date comes from a function, fixed here so that the outcome does not depend on the
        // day the tests run.
        return LanReceiver(std::move(policy), [] { return QDate(2024, 5, 10); });
    }

    // We send a frame and it goes out whole.
    static void send(LanReceiver &rx, const QByteArray &frame)
    {
        // Handing over and having gone out are two separate steps for the receiver. Most tests
        // need them together; the overtaken keep-alive below takes them apart.
        rx.frameHandedOver(frame);
        rx.frameSent();
    }

    // One read that must give exactly one event.
    static LanReceiveEvent one(LanReceiver &rx, const QByteArray &read)
    {
        const auto events = rx.feed(read);
        EXPECT_EQ(events.size(), 1);
        // EXPECT_EQ lets the test go on after a failure, so an empty list must not reach first().
        return events.isEmpty() ? LanReceiveEvent{} : events.first();
    }

    LanReceiver pc = makeReceiver(false);
    LanReceiver qz = makeReceiver(true);
};

TEST_F(LanReceiverTest, MagicDifferingInOneByteIsNoFrame)
{
    for (const char *tag : {"qVR-X740 LAN", "QVR-X740 lan", "QVR-X740_LAN", "RVR-X740 LAN"}) {
        send(pc, unitFrame(0xFB));
        QByteArray f = answer(0xFB, 0xF0);
        // The tag is exactly 12 bytes, so the frame keeps its length and the rest of it stays
        // valid: the tag is the single thing wrong.
        f.replace(0, 12, tag);
        const auto ev = one(pc, f);
        EXPECT_EQ(ev.kind, Kind::DataError) << tag;
        EXPECT_EQ(ev.number, 11);
        EXPECT_EQ(ev.description, "受信ヘッダが不正です。");
        EXPECT_EQ(ev.data, f);
        EXPECT_FALSE(pc.receiveWaitWanted());
    }
}

TEST_F(LanReceiverTest, KeepAliveAnswerCompletes)
{
    send(pc, unitFrame(0xFB));
    const QByteArray f = unitFrame(0xFB, bytes({0xF0, 0x00, 0x01}));
    const auto ev = one(pc, f);
    EXPECT_EQ(ev.kind, Kind::Complete);
    EXPECT_EQ(ev.bytesTotal, 24);
    EXPECT_EQ(ev.data, f);
    EXPECT_EQ(ev.receiveDump, f);
    EXPECT_TRUE(ev.logLine.isEmpty());
    EXPECT_FALSE(pc.receiveWaitWanted());
}

TEST_F(LanReceiverTest, ShortDisconnectAnswerIsPaddedTo24)
{
    // bytesTotal tells what came in, while data is filled up with zero bytes to 24. With bodySize
    // 1 the frame has 22 bytes, bytesTotal stays 22 and two zeros are added. The 31-byte frame
    // further down passes unchanged.
    for (int bodySize : {0, 1, 2}) {
        send(pc, unitFrame(0xFE));
        const QByteArray f = unitFrame(0xFE, QByteArray(bodySize, char(0x5A)));
        const auto ev = one(pc, f);
        ASSERT_EQ(ev.kind, Kind::Complete);
        EXPECT_EQ(ev.bytesTotal, 21 + bodySize);
        EXPECT_EQ(ev.data, f + QByteArray(3 - bodySize, '\0'));
    }
    send(pc, unitFrame(0xFE));
    const QByteArray longer = unitFrame(0xFE, QByteArray(10, 'z'));
    EXPECT_EQ(one(pc, longer).data, longer);
}

TEST_F(LanReceiverTest, UnitChunkNeedsAPayloadByte)
{
    send(pc, unitFrame(0x11));
    one(pc, answer(0x11, 0xF0));
    // Without a payload the chunk ends after 24 bytes, one short of the minimum of 25 for this
    // command. The refusal ends the exchange, so the good chunk below starts from a new request.
    const QByteArray empty = unitChunk(0x12, 1, 0x01, {});
    auto ev = one(pc, empty);
    EXPECT_EQ(ev.kind, Kind::DataError);
    EXPECT_EQ(ev.number, 13);
    EXPECT_EQ(ev.description, "受信電文長が不正です。(24)");
    EXPECT_EQ(ev.data, empty);

    send(pc, unitFrame(0x11));
    one(pc, answer(0x11, 0xF0));
    ev = one(pc, unitChunk(0x12, 1, 0x01, "x"));
    EXPECT_EQ(ev.kind, Kind::Complete);
    EXPECT_EQ(ev.bytesTotal, 25);
}

TEST_F(LanReceiverTest, AnswerToDataRequestExpectsTheData)
{
    // Whatever the result, the data command is expected next; only an accepted request waits.
    send(pc, unitFrame(0x41, bytes({0x20, 0x24, 0x05, 0x10})));
    auto ev = one(pc, answer(0x41, 0xF7));
    EXPECT_EQ(ev.kind, Kind::Complete);
    EXPECT_EQ(pc.expectCommand(), 0x42);
    EXPECT_FALSE(pc.receiveWaitWanted());

    send(pc, unitFrame(0x41, bytes({0x20, 0x24, 0x05, 0x10})));
    ev = one(pc, answer(0x41, 0xF0));
    EXPECT_EQ(ev.kind, Kind::Complete);
    EXPECT_EQ(pc.expectCommand(), 0x42);
    EXPECT_TRUE(pc.receiveWaitWanted());
    // 21 + 445 = 466 bytes, the exact length required for 0x42. Once the data is complete nothing
    // more is awaited.
    ev = one(pc, unitFrame(0x42, QByteArray(445, 'd')));
    EXPECT_EQ(ev.kind, Kind::Complete);
    EXPECT_FALSE(pc.receiveWaitWanted());
}

TEST_F(LanReceiverTest, ChunkFlagDecidesWhetherMoreIsAwaited)
{
    send(pc, unitFrame(0x31));
    one(pc, answer(0x31, 0xF0));
    // Flag 0x01 leaves the receiver waiting after the chunk; 0xF0 on chunk 2 ends the transfer.
    EXPECT_EQ(one(pc, unitChunk(0x32, 1, 0x01)).kind, Kind::Complete);
    EXPECT_TRUE(pc.receiveWaitWanted());
    send(pc, unitChunk(0x32, 1, 0xF0, {}));
    EXPECT_EQ(one(pc, unitChunk(0x32, 2, 0xF0)).kind, Kind::Complete);
    EXPECT_FALSE(pc.receiveWaitWanted());
}

TEST_F(LanReceiverTest, ChunkOutOfOrderIsRefused)
{
    send(pc, unitFrame(0x11));
    one(pc, answer(0x11, 0xF0));
    EXPECT_EQ(one(pc, unitChunk(0x12, 1, 0x01)).kind, Kind::Complete);
    send(pc, unitChunk(0x12, 1, 0xF0, {})); // our acknowledgement of chunk 1
    // After our acknowledgement of chunk 1, chunk 2 is due. The error text gives those two
    // numbers, 2 and 1, and does not name the 3 that arrived.
    const QByteArray third = unitChunk(0x12, 3, 0x01);
    const auto ev = one(pc, third);
    EXPECT_EQ(ev.kind, Kind::DataError);
    EXPECT_EQ(ev.number, 14);
    EXPECT_EQ(ev.description, "送信順が不正です。(2 , 1)");
    EXPECT_EQ(ev.data, third);
}

TEST_F(LanReceiverTest, AcknowledgementMustNameOurLastChunk)
{
    send(pc, unitChunk(0x14, 7, 0x01, "payload"));
    EXPECT_EQ(one(pc, unitFrame(0x14, bytes({7, 0, 0xF0, 0}))).kind, Kind::Complete);
    send(pc, unitChunk(0x14, 8, 0x01, "payload"));
    // The body is the sequence, low byte first, then the result and one more byte. Here the text
    // gives the received number first and ours second: 7 came back for chunk 8.
    const auto ev = one(pc, unitFrame(0x14, bytes({7, 0, 0xF0, 0})));
    EXPECT_EQ(ev.number, 14);
    EXPECT_EQ(ev.description, "送信順が不正です。(7 , 8)");
}

TEST_F(LanReceiverTest, HugeSequenceNumberIsAnErrorNotACrash)
{
    send(pc, unitFrame(0x21, bytes({5})));
    one(pc, answer(0x21, 0xF0));
    // 0x8000 is 32768, one more than a signed 16-bit number can hold. On the receiving side the
    // overflow must come out of feed as an Error event and not as an exception; for a frame of our
    // own, frameHandedOver throws instead.
    const auto ev = one(pc, unitChunk(0x22, 0x8000, 0x01));
    EXPECT_EQ(ev.kind, Kind::Error);
    EXPECT_EQ(ev.number, ErrNo::Overflow);
    EXPECT_EQ(ev.sCode, ErrNo::Overflow);
    EXPECT_TRUE(ev.logLine.startsWith("データ受信例外：6\t"));

    send(pc, unitChunk(0x24, 1, 0x01, "x"));
    EXPECT_EQ(one(pc, unitFrame(0x24, bytes({0xFF, 0xFF, 0xF0, 0}))).number, ErrNo::Overflow);

    EXPECT_THROW(pc.frameHandedOver(unitChunk(0x14, 0x8000, 0x01)), QvrError);
}

TEST_F(LanReceiverTest, ConnectionTestTakesAnyAnswer)
{
    for (LanReceiver *rx : {&pc, &qz}) {
        rx->setConnectMode(255);
        send(*rx, unitFrame(0xFA, bytes({1})));
        const auto ev = one(*rx, unitFrame(0xFA, bytes({0xF6, 0x03, 0x00})));
        EXPECT_EQ(ev.kind, Kind::Complete);
        // In connect mode 255 the refusal 0xF6 is reported as result 0xF0, and the sub code is
        // kept, so the caller can still see what the unit said. Both policies must do this.
        EXPECT_EQ(ev.result, 0xF0);
        EXPECT_EQ(ev.subCode, 0x03);
    }
}

TEST_F(LanReceiverTest, RefusedConnectionPerProgram)
{
    // The same bytes give different events. QVR-PC gets ConnectNG with the sub code and the frame,
    // while the adapter tool gets an Error with a readable text and the codes in the log line
    // alone.
    const QByteArray refusal = unitFrame(0xFA, bytes({0xF6, 0x02, 0x00}));
    send(pc, unitFrame(0xFA, bytes({17})));
    auto ev = one(pc, refusal);
    EXPECT_EQ(ev.kind, Kind::ConnectNG);
    EXPECT_EQ(ev.command, 0xFA);
    EXPECT_EQ(ev.subCode, 0x02);
    EXPECT_EQ(ev.data, refusal);

    send(qz, unitFrame(0xFA, bytes({17})));
    ev = one(qz, refusal);
    EXPECT_EQ(ev.kind, Kind::Error);
    EXPECT_EQ(ev.number, 15);
    EXPECT_EQ(ev.sCode, 0);
    EXPECT_EQ(ev.description, "本体への同時接続数をオーバーしました。");
    EXPECT_EQ(ev.logLine, "本体への同時接続数をオーバーしました。(0xFA : 0xF6 - 0x2)");
}

TEST_F(LanReceiverTest, InvalidResultCarriesTheCodeSuffix)
{
    send(pc, unitFrame(0x41, bytes({0x20, 0x24, 0x05, 0x10})));
    const auto ev = one(pc, answer(0x41, 0x00));
    EXPECT_EQ(ev.kind, Kind::Error);
    EXPECT_EQ(ev.number, 15);
    EXPECT_EQ(ev.description, "応答結果が不正です。(0x41 : 0x0 - 0x0)");
    // With this policy the codes are part of the description as well, so both texts are equal.
    EXPECT_EQ(ev.logLine, ev.description);
    EXPECT_FALSE(ev.dumpLastSend);
    EXPECT_FALSE(pc.receiveWaitWanted());
}

TEST_F(LanReceiverTest, DataErrorResultAsksForADumpOfWhatWeSent)
{
    send(pc, unitFrame(0x44, QByteArray(445, 'd')));
    const auto ev = one(pc, answer(0x44, 0xFE, 0x01));
    EXPECT_EQ(ev.description, "データエラーが発生しました。(0x44 : 0xFE - 0x1)");
    // Result 0xFE sets the flag, while the invalid result in the test above leaves it off.
    EXPECT_TRUE(ev.dumpLastSend);
}

TEST_F(LanReceiverTest, OnAirRefusalsBecomeEvents)
{
    // The meaning of a refusal depends on the command: 0xF3 is NowOnAir for 0x13 but an ordinary
    // completed answer for 0x6C.
    send(pc, unitFrame(0x13));
    EXPECT_EQ(one(pc, answer(0x13, 0xF3)).kind, Kind::NowOnAir);
    send(pc, unitFrame(0x6C, bytes({1, 101, 1, 2})));
    EXPECT_EQ(one(pc, answer(0x6C, 0xF3)).kind, Kind::Complete);
    send(pc, unitFrame(0xAB, bytes({1})));
    const auto ev = one(pc, answer(0xAB, 0xF4));
    EXPECT_EQ(ev.kind, Kind::ModeChange);
    EXPECT_EQ(ev.result, 0xF4);
}

TEST_F(LanReceiverTest, UnexpectedAndUnlistedCommands)
{
    send(pc, unitFrame(0xFB));
    // 0x13 is a listed command, just not the one awaited, so the text names what was received and
    // what was sent. The unlisted command below shares the number 12 but has another text.
    auto ev = one(pc, answer(0x13, 0xF0));
    EXPECT_EQ(ev.number, 12);
    EXPECT_EQ(ev.description, "受信コマンドが不正です。(受信：0x13 , 送信：0xFB)");

    // The adapter commands are unknown to QVR-PC; the text names the command expected next.
    send(pc, unitFrame(0x81));
    ev = one(pc, answer(0x81, 0xF0));
    EXPECT_EQ(ev.number, 12);
    EXPECT_EQ(ev.description, "不正なコマンドです。(0x81 , 0x82)");

    send(qz, unitFrame(0x81));
    EXPECT_EQ(one(qz, answer(0x81, 0xF0)).kind, Kind::Complete);
    EXPECT_EQ(one(qz, unitFrame(0x82, QByteArray(6592, 'q'))).kind, Kind::Complete);
}

TEST_F(LanReceiverTest, AdapterToolRefusesUnitsOlderThanTheLinkVersion)
{
    struct Case { std::array<quint8, 4> version; bool passes; };
    // The bytes count from the first one on, and a later byte matters only when those before it
    // are equal. 1.1.9 fails although its third byte is larger, 0.9 fails although its second is,
    // and 2.0 passes although its second byte is smaller.
    const Case cases[] = {{{1, 2, 0, 0}, true}, {{1, 1, 9, 0}, false}, {{0, 9, 0, 0}, false},
                          {{2, 0, 0, 0}, true}};
    for (const Case &c : cases) {
        send(qz, unitFrame(0xFB));
        const auto ev = one(qz, unitFrame(0xFB, bytes({0xF0, 0, 1}), c.version));
        EXPECT_EQ(ev.kind, c.passes ? Kind::Complete : Kind::Error);
        EXPECT_EQ(ev.unitVersion, c.passes ? LanReceiveEvent::UnitVersion::Supported
                                           : LanReceiveEvent::UnitVersion::TooOld);
        if (!c.passes) {
            EXPECT_EQ(ev.number, 15);
            EXPECT_TRUE(ev.description.startsWith("本体バージョンを 1.20 以降に更新してください。（"));
            // The frame itself carried 0xF0; the version check replaces it with the result 0xF8,
            // and that is what gets logged.
            EXPECT_TRUE(ev.logLine.endsWith("(0xFB : 0xF8 - 0x0)"));
        }
    }
    // The disconnect answer passes whatever it carries; QVR-PC never checks.
    send(qz, unitFrame(0xFE));
    auto ev = one(qz, unitFrame(0xFE, {}, {0, 1, 0, 0}));
    EXPECT_EQ(ev.kind, Kind::Complete);
    EXPECT_EQ(ev.unitVersion, LanReceiveEvent::UnitVersion::Unchecked);
    send(pc, unitFrame(0xFB));
    ev = one(pc, unitFrame(0xFB, bytes({0xF0, 0, 1}), {1, 1, 0, 0}));
    EXPECT_EQ(ev.kind, Kind::Complete);
    EXPECT_EQ(ev.unitVersion, LanReceiveEvent::UnitVersion::Unchecked);
}

TEST_F(LanReceiverTest, KeepAliveAnswersAbsorbedWhileLateSoundDeleteIsAwaited)
{
    send(pc, unitFrame(0x25, bytes({105})));
    pc.awaitLateSoundDelete(); // the receive wait ran out
    send(pc, unitFrame(0xFB)); // the hub keeps the link alive meanwhile
    auto ev = one(pc, unitFrame(0xFB, bytes({0xF0, 0, 1})));
    EXPECT_EQ(ev.kind, Kind::Absorbed);
    // Sending the keep-alive must not replace the expected command, or the late answer to 0x25
    // would be refused as unexpected when it comes.
    EXPECT_EQ(pc.expectCommand(), 0x25);
    EXPECT_TRUE(pc.receiveWaitWanted());

    send(pc, unitFrame(0xFB));
    ev = one(pc, answer(0x25, 0xF0));
    EXPECT_EQ(ev.kind, Kind::Complete);
    EXPECT_FALSE(pc.awaitingLateSoundDelete());
}

TEST_F(LanReceiverTest, ALateSoundDeleteGivenUpLetsTheNextExchangeThroughAndIsTakenInWhenItComes)
{
    send(pc, unitFrame(0x25, bytes({105})));
    pc.awaitLateSoundDelete();
    send(pc, unitFrame(0xFB));
    EXPECT_EQ(one(pc, unitFrame(0xFB, bytes({0xF0, 0, 1}))).kind, Kind::Absorbed);
    // Giving up ends the wait at once but leaves an allowance for one late 0x25 answer. That
    // answer is absorbed without touching the expectation of 0xA1.
    pc.giveUpLateSoundDelete(); // the operator's 中止
    EXPECT_FALSE(pc.awaitingLateSoundDelete());
    EXPECT_FALSE(pc.receiveWaitWanted());

    // The next request is answered as usual, and the delete's answer, come late, is no fault.
    send(pc, unitFrame(0xA1));
    auto ev = one(pc, answer(0x25, 0xF0));
    EXPECT_EQ(ev.kind, Kind::Absorbed);
    EXPECT_EQ(pc.expectCommand(), 0xA1);
    ev = one(pc, answer(0xA1, 0xF0));
    EXPECT_EQ(ev.kind, Kind::Complete);
    // Only that one answer is taken in.
    send(pc, unitFrame(0xFB));
    EXPECT_EQ(one(pc, answer(0x25, 0xF0)).kind, Kind::DataError);
}

TEST_F(LanReceiverTest, ADeleteSentAfterOneGivenUpHasItsAnswerTaken)
{
    send(pc, unitFrame(0x25, bytes({105})));
    pc.awaitLateSoundDelete();
    pc.giveUpLateSoundDelete();
    // The unit never answered the first: the next delete's answer is its own.
    send(pc, unitFrame(0x25, bytes({106})));
    // Sending a new 0x25 has to cancel the allowance left by the one given up. Otherwise this
    // answer would be absorbed and the second delete would look unanswered.
    EXPECT_EQ(one(pc, answer(0x25, 0xF0)).kind, Kind::Complete);
}

// Reassembly.

TEST_F(LanReceiverTest, FrameInThreeReadsReportsProgress)
{
    send(pc, unitFrame(0x41, bytes({0x20, 0x24, 0x05, 0x10})));
    one(pc, answer(0x41, 0xF0));
    const QByteArray day = unitFrame(0x42, QByteArray(445, 'd'));
    ASSERT_EQ(day.size(), 466);

    // The counts run over the whole frame, not over the single read: 100 of 466 leaves 366, and
    // after the next 300 bytes 400 are in and 66 remain.
    auto ev = one(pc, day.left(100));
    EXPECT_EQ(ev.kind, Kind::Progress);
    EXPECT_EQ(ev.bytesReceived, 100);
    EXPECT_EQ(ev.bytesRemaining, 366);
    EXPECT_TRUE(pc.receiveWaitWanted());
    ev = one(pc, day.mid(100, 300));
    EXPECT_EQ(ev.kind, Kind::Progress);
    EXPECT_EQ(ev.bytesReceived, 400);
    EXPECT_EQ(ev.bytesRemaining, 66);
    ev = one(pc, day.mid(400));
    EXPECT_EQ(ev.kind, Kind::Complete);
    EXPECT_EQ(ev.bytesTotal, 466);
    EXPECT_EQ(ev.data, day);
}

TEST_F(LanReceiverTest, AnswerAndDataInOneReadGiveTwoFrames)
{
    send(pc, unitFrame(0x61));
    const QByteArray year = unitFrame(0x62, QByteArray(3654, 'y'));
    // The first frame must be fully processed before the second is judged, because the answer to
    // 0x61 is what makes 0x62 the expected command.
    const auto events = pc.feed(answer(0x61, 0xF0) + year);
    ASSERT_EQ(events.size(), 2);
    EXPECT_EQ(events[0].kind, Kind::Complete);
    EXPECT_EQ(events[0].command, 0x61);
    EXPECT_EQ(events[1].kind, Kind::Complete);
    EXPECT_EQ(events[1].data, year);
    EXPECT_FALSE(pc.receiveWaitWanted());
}

TEST_F(LanReceiverTest, SplitHeaderWaitsForTheRest)
{
    send(pc, unitFrame(0xFB));
    const QByteArray f = unitFrame(0xFB, bytes({0xF0, 0, 1}));
    // Seven bytes end inside the tag and 17 end inside the length field. Until the 21 header bytes
    // are there the total is unknown, so no progress can be reported, but the wait goes on.
    EXPECT_TRUE(pc.feed(f.left(7)).isEmpty());
    EXPECT_TRUE(pc.receiveWaitWanted());
    EXPECT_TRUE(pc.feed(f.mid(7, 10)).isEmpty());
    const auto ev = one(pc, f.mid(17));
    EXPECT_EQ(ev.kind, Kind::Complete);
    EXPECT_EQ(ev.data, f);
}

TEST_F(LanReceiverTest, AnswerFollowedByPartOfTheData)
{
    send(pc, unitFrame(0x51));
    const QByteArray shifts = unitFrame(0x52, QByteArray(180, 's'));
    const auto events = pc.feed(answer(0x51, 0xF0) + shifts.left(50));
    ASSERT_EQ(events.size(), 2);
    EXPECT_EQ(events[0].kind, Kind::Complete);
    EXPECT_EQ(events[1].kind, Kind::Progress);
    // The answer's own bytes do not count here: 50 of the 201 data bytes are in, which leaves 151.
    EXPECT_EQ(events[1].bytesReceived, 50);
    EXPECT_EQ(events[1].bytesRemaining, 151);
    EXPECT_EQ(one(pc, shifts.mid(50)).kind, Kind::Complete);
}

TEST_F(LanReceiverTest, NewFrameWhileOneIsIncompleteIsALengthError)
{
    send(pc, unitFrame(0xFB));
    const QByteArray stub = answer(0xFB, 0xF0).left(15);
    EXPECT_TRUE(pc.feed(stub).isEmpty());
    // A read that starts with a new tag is not appended to the partial frame. The error carries
    // the old bytes, and since 15 bytes do not reach the length field, the text gives the count
    // held.
    auto ev = one(pc, unitFrame(0xFB, bytes({0xF0, 0, 1})));
    EXPECT_EQ(ev.kind, Kind::DataError);
    EXPECT_EQ(ev.number, 13);
    EXPECT_EQ(ev.description, "受信電文長が不正です。(15)");
    EXPECT_EQ(ev.data, stub);
    EXPECT_FALSE(pc.receiveWaitWanted());

    // With the header whole, the text names the announced length.
    send(pc, unitFrame(0x41, bytes({0x20, 0x24, 0x05, 0x10})));
    one(pc, answer(0x41, 0xF0));
    pc.feed(unitFrame(0x42, QByteArray(445, 'd')).left(200));
    ev = one(pc, answer(0x42, 0xF0));
    EXPECT_EQ(ev.description, "受信電文長が不正です。(466)");
}

TEST_F(LanReceiverTest, ImpossibleAnnouncedLengthsAreLengthErrors)
{
    // 20 is one byte less than the header alone. The frame really has 24 bytes and just its length
    // field is altered, so the error has to come from the announced value at once, without waiting
    // for further bytes.
    for (quint32 announced : {quint32(20), quint32(0), LanReceiver::MaxFrameLength + 1}) {
        send(pc, unitFrame(0xFB));
        const auto ev = one(pc, unitFrame(0xFB, bytes({0xF0, 0, 1}), {1, 2, 0, 0}, announced));
        EXPECT_EQ(ev.number, 13);
        EXPECT_EQ(ev.description, QStringLiteral("受信電文長が不正です。(%1)").arg(announced));
        EXPECT_FALSE(pc.receiveWaitWanted());
    }
}

TEST_F(LanReceiverTest, NothingBehindAFailedFrameIsChecked)
{
    send(pc, unitFrame(0xFB));
    // The second frame is the very answer awaited, yet it is dropped with the failed one before
    // it.
    const auto events = pc.feed(answer(0x13, 0xF0) + unitFrame(0xFB, bytes({0xF0, 0, 1})));
    ASSERT_EQ(events.size(), 1);
    EXPECT_EQ(events[0].number, 12);
    EXPECT_FALSE(pc.receiveWaitWanted());

    // Garbage behind a good frame is a header error of its own.
    send(pc, unitFrame(0xFB));
    // "garbage" is as short as the seven bytes of the split header test, but it does not start
    // like the tag, so it is refused now and not kept for the next read.
    const auto more = pc.feed(unitFrame(0xFB, bytes({0xF0, 0, 1})) + "garbage");
    ASSERT_EQ(more.size(), 2);
    EXPECT_EQ(more[0].kind, Kind::Complete);
    EXPECT_EQ(more[1].number, 11);
    EXPECT_EQ(more[1].data, "garbage");
}

// A keep-alive answer is stray once a newer request was handed to the link, in whatever order
// the answer is read and the request is handed over and goes out before the answer is raised:
// it is raised as the command error the owners only log. A keep-alive that waited for the gap
// and went out is answered as ever.
TEST_F(LanReceiverTest, AKeepAliveAnswerOvertakenByANewerRequestIsStray)
{
    const QByteArray keepAliveAnswer = unitFrame(0xFB, bytes({0xF0, 0, 1}));
    const QString strayText = QStringLiteral("受信コマンドが不正です。(受信：0xFB , 送信：0xA1)");
    // K: the keep-alive is handed to the link (twice when it waits for the gap between frames);
    // S: it goes out whole; r: its answer is read; q: 0xA1 is handed to the link (sent at once
    // or held for the gap); h: 0xA1 is written; s: 0xA1 has gone out whole. Then the answer is
    // raised.
    const struct {
        const char *steps;
        bool stray;
    } rows[] = {
        {"KSr", false},   {"KKSr", false},  {"KSrq", true}, {"KSrqh", true},
        {"KSrqhs", true}, {"KSqr", true},   {"KSqhr", true}, {"KSqhrs", true},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.steps);
        // A new receiver for each row, so that requests queued in one row cannot make the answer
        // of the next look overtaken.
        LanReceiver rx = makeReceiver(false);
        LanReceiveEvent read;
        for (const char step : std::string_view(row.steps)) {
            switch (step) {
            case 'K': rx.requestQueued(0xFB); break;
            case 'S': send(rx, unitFrame(0xFB)); break;
            case 'r': read = one(rx, keepAliveAnswer); break;
            case 'q': rx.requestQueued(0xA1); break;
            case 'h': rx.frameHandedOver(unitFrame(0xA1)); break;
            case 's': rx.frameSent(); break;
            }
        }
        // Reading alone does not find the answer stray in these rows, not even in KSqhrs, where
        // 0xA1 is already written. unlessOvertaken, called when the event is raised, compares it
        // with the newest request; a second keep-alive, as in KKSr, does not count as newer.
        ASSERT_EQ(read.kind, Kind::Complete);
        const LanReceiveEvent raised = rx.unlessOvertaken(read);
        if (!row.stray) {
            EXPECT_EQ(raised.kind, Kind::Complete);
            continue;
        }
        EXPECT_EQ(raised.kind, Kind::DataError);
        EXPECT_EQ(raised.number, 12);
        EXPECT_EQ(raised.description, strayText);
        EXPECT_EQ(raised.data, keepAliveAnswer);
    }

    // Read once the newer request has gone out, with its answer behind it in the same read: the
    // check finds the keep-alive's answer stray, and the answer now due is taken.
    pc.requestQueued(0xFB);
    send(pc, unitFrame(0xFB));
    pc.requestQueued(0xA1);
    send(pc, unitFrame(0xA1));
    // Here 0xA1 has gone out whole, so feed itself refuses the keep-alive answer. Unlike other
    // command errors, this one must not drop what stands behind it in the read.
    const auto events = pc.feed(keepAliveAnswer + answer(0xA1, 0xF0));
    ASSERT_EQ(events.size(), 2);
    EXPECT_EQ(events[0].kind, Kind::DataError);
    EXPECT_EQ(events[0].description, strayText);
    EXPECT_EQ(events[1].kind, Kind::Complete);
    EXPECT_EQ(events[1].command, 0xA1);
    EXPECT_EQ(pc.unlessOvertaken(events[1]).kind, Kind::Complete);
}

TEST_F(LanReceiverTest, ResetForgetsAPartialFrame)
{
    send(pc, unitFrame(0xFB));
    const QByteArray f = unitFrame(0xFB, bytes({0xF0, 0, 1}));
    // 22 of the 24 bytes are held. Without the reset the next tag would arrive during an
    // incomplete frame and give a length error; after it the whole answer is taken, with no
    // request sent again.
    pc.feed(f.left(22));
    pc.reset();
    EXPECT_FALSE(pc.receiveWaitWanted());
    EXPECT_EQ(one(pc, f).kind, Kind::Complete);
}

} // namespace
