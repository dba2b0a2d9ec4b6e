/*
 * Pins the byte layout of the LAN frames and the rules that decide whether a received length fits
 * its command. Frames from lanBuildFrame and lanBuildChunk are compared byte for byte, and the
 * reading functions run on frames made by the test helpers. lanGroupOf turns a command code and
 * the adapter flag into an optional rule, and the rule's accepts() judges a total length. The
 * error texts and codes are looked up by number, apart from the frames.
 */
#include "link/LanFrame.h"
#include "tests/link/LanTestFrames.h"

#include <gtest/gtest.h>
#include <map>

TEST(LanFrame, BuildsHeaderWithLinkVersionLengthAndCommand)
{
    // The 21 bytes before the body are the 12-byte tag, four version bytes, a four-byte length and
    // the command. The length counts the whole frame, low byte first: 21 + 1 body byte = 22 =
    // 0x16.
    const QByteArray expected = bytes({'Q', 'V', 'R', '-', 'X', '7', '4', '0', ' ', 'L', 'A', 'N',
                                       0x01, 0x02, 0x00, 0x00, 0x16, 0x00, 0x00, 0x00, 0xFA, 0x11});
    EXPECT_EQ(lanBuildFrame(0xFA, bytes({0x11})), expected);
    EXPECT_EQ(lanBuildFrame(0xFB).size(), 21);
}

TEST(LanFrame, BuildsChunkWithSequenceLowByteFirstAndFlag)
{
    const QByteArray payload(300, 'p');
    // Sequence and flag bring the part before the payload to 24 bytes, so the length is 24 + 300 =
    // 324 = 0x0144, written 0x44, 0x01. A length over 255 and the sequence 0x0102 make swapped
    // bytes show.
    const QByteArray chunk = lanBuildChunk(0x14, 0x0102, 0xF0, payload);
    const QByteArray head = bytes({'Q', 'V', 'R', '-', 'X', '7', '4', '0', ' ', 'L', 'A', 'N',
                                   0x01, 0x02, 0x00, 0x00, 0x44, 0x01, 0x00, 0x00, 0x14,
                                   0x02, 0x01, 0xF0});
    EXPECT_EQ(chunk.left(24), head);
    EXPECT_EQ(chunk.mid(24), payload);
}

TEST(LanFrame, ReadsHeaderFieldsOfHandMadeFrame)
{
    const QByteArray f = unitChunk(0x12, 0x8001, 0x01, QByteArray(1000, 'x'));
    EXPECT_TRUE(lanBeginsFrame(f));
    EXPECT_EQ(lanTotalLength(f), 1024u);
    EXPECT_EQ(lanCommandOf(f), 0x12);
    // The top bit is set, and the reader must still give the number back unsigned. Refusing such a
    // number is left to LanReceiver.
    EXPECT_EQ(lanSequenceOf(f), 0x8001);
}

TEST(LanFrame, MagicMustMatchEveryByteCaseIncluded)
{
    EXPECT_TRUE(lanIsMagicPrefix("QVR-X7"));
    EXPECT_FALSE(lanBeginsFrame("QVR-X740 LA")); // too short to begin a frame
    for (const char *near : {"qVR-X740 LAN", "QVR-X740 lan", "QVR-X740_LAN", "QVR-X740 LAM"}) {
        EXPECT_FALSE(lanIsMagicPrefix(near)) << near;
        EXPECT_FALSE(lanBeginsFrame(near)) << near;
    }
}

TEST(LanFrame, ExpectedLengthOfEveryCommandCode)
{
    using G = LanFrameGroup;
    struct Want { G group; quint32 length; bool atLeast; bool adapterOnly; };
    const Want answer{G::Answer, 23, false, false};
    const Want adapterAnswer{G::Answer, 23, false, true};
    const std::map<int, Want> table = {
        {0x11, answer}, {0x13, answer}, {0x21, answer}, {0x23, answer}, {0x25, answer},
        {0x31, answer}, {0x35, answer}, {0x41, answer}, {0x43, answer}, {0x44, answer},
        {0x51, answer}, {0x53, answer}, {0x54, answer}, {0x61, answer}, {0x63, answer},
        {0x64, answer}, {0x6C, answer}, {0x73, answer}, {0xA1, answer}, {0xAA, answer},
        {0xAB, answer}, {0xAC, answer},
        {0x81, adapterAnswer}, {0x83, adapterAnswer}, {0x84, adapterAnswer},
        {0x8A, adapterAnswer}, {0xD1, adapterAnswer},
        {0x12, {G::UnitChunk, 25, true, false}}, {0x22, {G::UnitChunk, 25, true, false}},
        {0x32, {G::UnitChunk, 25, true, false}},
        {0x14, {G::ChunkAck, 25, false, false}}, {0x24, {G::ChunkAck, 25, false, false}},
        {0x74, {G::ChunkAck, 25, false, false}},
        {0x42, {G::UnitData, 466, false, false}}, {0x52, {G::UnitData, 201, false, false}},
        {0x62, {G::UnitData, 3675, false, false}}, {0xA2, {G::UnitData, 10181, false, false}},
        {0x82, {G::UnitData, 6613, false, true}}, {0xD2, {G::UnitData, 273, false, true}},
        {0xFA, {G::Connection, 24, false, false}}, {0xFB, {G::KeepAlive, 24, false, false}},
        {0xFE, {G::Disconnect, 0, true, false}},
    };
    // Walking the whole byte range also catches a code that has a rule without standing in the
    // table. An adapterOnly code must have none when the flag is false.
    for (int code = 0; code <= 0xFF; ++code) {
        for (bool adapter : {false, true}) {
            const auto rule = lanGroupOf(quint8(code), adapter);
            const auto it = table.find(code);
            const bool listed = it != table.end() && (adapter || !it->second.adapterOnly);
            // This has to stop the test: for a listed code without a rule, the lines below would
            // dereference an empty optional.
            ASSERT_EQ(rule.has_value(), listed) << std::hex << code << " adapter " << adapter;
            if (!listed)
                continue;
            EXPECT_EQ(rule->group, it->second.group) << std::hex << code;
            EXPECT_EQ(rule->length, it->second.length) << std::hex << code;
            EXPECT_EQ(rule->atLeast, it->second.atLeast) << std::hex << code;
        }
    }
}

TEST(LanFrame, GroupRuleBoundaries)
{
    // The limit is the 24 bytes before the payload plus one payload byte. It is a minimum, whereas
    // 0x42 below has an exact length, so one byte more is refused there too.
    const auto chunk = *lanGroupOf(0x22, false);
    EXPECT_FALSE(chunk.accepts(24));
    EXPECT_TRUE(chunk.accepts(25));
    const auto data = *lanGroupOf(0x42, false);
    EXPECT_FALSE(data.accepts(465));
    EXPECT_TRUE(data.accepts(466));
    EXPECT_FALSE(data.accepts(467));
    EXPECT_TRUE(lanGroupOf(0xFE, false)->accepts(21));
}

TEST(LanFrame, OwnErrorTextsAndCodes)
{
    struct Case { int number; const char *text; int sCode; };
    const Case cases[] = {
        {1, "接続先が正しく設定されていません。", 0}, {2, "接続されていません。", 0},
        {3, "すでに接続されています。", 0},           {4, "接続タイムアウトしました。", 0},
        {5, "送信タイムアウトしました。", 1},         {6, "受信タイムアウトしました。", 1},
        {11, "", 0},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(lanErrorText(c.number), QString::fromUtf8(c.text)) << c.number;
        EXPECT_EQ(lanErrorSCode(c.number), c.sCode) << c.number;
    }
}
