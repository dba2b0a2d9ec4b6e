/*
 * Checks the conversions between raw bytes or codes and the values they stand for: BCD,
 * little-endian numbers, dates, times, channels, offsets and versions. The functions are called
 * directly, mostly over tables of input and expected output, and the tests share no state. Failing
 * input goes through errorOf(), which turns a thrown QvrError into its number so that it can be
 * compared like a result.
 */
#include "core/mdlCodec.h"
#include "core/QvrError.h"

#include "tests/support/Bytes.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// Returns 0 when nothing was thrown, so a missing error shows up as a mismatch. Exceptions of
// other types pass through and fail the test.
int errorOf(const std::function<void()> &action)
{
    try {
        action();
    } catch (const QvrError &e) {
        return e.number();
    }
    return 0;
}

TEST(mdlCodec, Bcd)
{
    const struct {
        int value;
        std::uint8_t bcd;
    } cases[] = {{0, 0x00}, {9, 0x09}, {10, 0x10}, {59, 0x59}, {99, 0x99}};
    for (const auto &c : cases) {
        EXPECT_EQ(gfnbToBcd(c.value), c.bcd) << c.value;
        EXPECT_EQ(gfniFromBcd(c.bcd), c.value) << c.value;
    }
    // Each half byte counts as a digit even above 9: 15 x 10 + 15 = 165.
    EXPECT_EQ(gfniFromBcd(0xFF), 165); // digits are not checked
    EXPECT_EQ(errorOf([] { gfnbToBcd(100); }), ErrNo::Overflow);
    EXPECT_EQ(errorOf([] { gfnbToBcd(-1); }), ErrNo::Overflow);
}

TEST(mdlCodec, BytesToLong)
{
    // The low byte comes first: 0x34 + 0x12 x 256 = 0x1234. Missing high bytes count as zero, so a
    // single 0xFF is 255 and not -1.
    EXPECT_EQ(gfnlBytesToLong(bytes({0x34, 0x12})), 0x1234);
    EXPECT_EQ(gfnlBytesToLong(bytes({0xFF})), 255);
    EXPECT_EQ(gfnlBytesToLong(bytes({0x01, 0x02, 0x03, 0x04, 0x05})), 0x04030201); // fifth ignored
    EXPECT_EQ(gfnlBytesToLong(bytes({0xFF, 0xFF, 0xFF, 0x7F})), 2147483647);
    // The top bit of the fourth byte is dropped, so the result does not turn negative.
    EXPECT_EQ(gfnlBytesToLong(bytes({0, 0, 0, 0x80})), 0);
    EXPECT_EQ(gfnlBytesToLong(QByteArray()), 0);
}

TEST(mdlCodec, LongToBytesWritesAtTheOffset)
{
    // The 0xAA bytes on both sides of the four written ones show any write outside the range.
    QByteArray b(6, '\xAA');
    gsbLongToBytes(0x01020304, b, 1);
    EXPECT_EQ(b, bytes({0xAA, 0x04, 0x03, 0x02, 0x01, 0xAA}));
    EXPECT_EQ(errorOf([&] { gsbLongToBytes(-1, b, 0); }), ErrNo::Overflow);
    // Four bytes from offset 3 would end at index 6, one past the last.
    EXPECT_EQ(errorOf([&] { gsbLongToBytes(1, b, 3); }), ErrNo::SubscriptOutOfRange);
    // Both failing calls must check before writing their first byte, so the array is unchanged.
    EXPECT_EQ(b, bytes({0xAA, 0x04, 0x03, 0x02, 0x01, 0xAA}));
}

TEST(mdlCodec, BytesToDate)
{
    // The first two bytes are century and year, 20 and 11 for 2011. In the all-zero case year 0
    // counts as 2000, month 0 steps back to December 1999 and day 0 to 30 November.
    const struct {
        QByteArray in;
        bool bcd;
        QDateTime expected;
    } cases[] = {
        {bytes({0x20, 0x11, 0x04, 0x01}), true, QDateTime(QDate(2011, 4, 1), QTime(0, 0))},
        {bytes({0x20, 0x11, 0x04, 0x01, 0x08, 0x30, 0x00}), true, QDateTime(QDate(2011, 4, 1), QTime(8, 30))},
        // a time is read only from exactly seven bytes
        {bytes({0x20, 0x11, 0x04, 0x01, 0x08, 0x30}), true, QDateTime(QDate(2011, 4, 1), QTime(0, 0))},
        {bytes({20, 11, 4, 1, 8, 30, 15}), false, QDateTime(QDate(2011, 4, 1), QTime(8, 30, 15))},
        // parts out of range carry over as on a calendar
        {bytes({0x20, 0x11, 0x13, 0x01}), true, QDateTime(QDate(2012, 1, 1), QTime(0, 0))},
        {bytes({0x20, 0x12, 0x03, 0x00}), true, QDateTime(QDate(2012, 2, 29), QTime(0, 0))},
        {bytes({0x20, 0x11, 0x12, 0x31, 0x24, 0x00, 0x00}), true, QDateTime(QDate(2012, 1, 1), QTime(0, 0))},
        {bytes({0, 0, 0, 0}), true, QDateTime(QDate(1999, 11, 30), QTime(0, 0))},
    };
    for (const auto &c : cases)
        EXPECT_EQ(gfndBytesToDate(c.in, c.bcd), c.expected) << c.in.toHex().constData();

    // gfniFromBcd reads 0xFF as 165, which would make the year 165 x 100 + 165 = 16665.
    EXPECT_EQ(errorOf([] { gfndBytesToDate(bytes({0xFF, 0xFF, 0xFF, 0xFF}), true); }), ErrNo::Overflow);
    EXPECT_EQ(errorOf([] { gfndBytesToDate(bytes({0x20, 0x11}), true); }), ErrNo::SubscriptOutOfRange);
}

TEST(mdlCodec, DateTimeToBcdBytes)
{
    // The same seven-byte layout that gfndBytesToDate reads with its BCD flag set.
    EXPECT_EQ(bcdDateTimeBytes(QDateTime(QDate(2011, 4, 1), QTime(8, 30, 59))),
              bytes({0x20, 0x11, 0x04, 0x01, 0x08, 0x30, 0x59}));
}

TEST(mdlCodec, TimesToSeconds)
{
    // 8 x 3600 + 30 x 60 + 15 = 30615.
    EXPECT_EQ(gfnlHmsToSec(8, 30, 15), 30615);
    EXPECT_EQ(gfnlTimeTextToSec(QStringLiteral("08:30:15")), 30615);
    EXPECT_EQ(gfnlTimeTextToSec(QStringLiteral(" 8:05:00")), 29100);
    EXPECT_EQ(gfnlTimeTextToSec(QStringLiteral("23:59:59")), 86399);
}

TEST(mdlCodec, ChannelFromText)
{
    // A leading number is enough, and text without one gives 0. Halves round to the even
    // neighbour: 2.5 becomes 2, 3.5 becomes 4.
    const struct {
        const char16_t *text;
        int channel;
    } cases[] = {{u"外部", 31}, {u" 外部 ", 31}, {u" 5", 5}, {u"12ch", 12}, {u"", 0}, {u"abc", 0},
                 {u"2.5", 2}, {u"3.5", 4}, {u"255", 255}};
    for (const auto &c : cases)
        EXPECT_EQ(gfnbChannelFromText(QString::fromUtf16(c.text)), c.channel) << QString::fromUtf16(c.text).toStdString();
    EXPECT_EQ(errorOf([] { gfnbChannelFromText(QStringLiteral("256")); }), ErrNo::Overflow);
}

TEST(mdlCodec, OffsetCodes)
{
    // A value is stored plus 100, up to 155 + 100 = 255. The flag matters for 0, which becomes 249
    // when it is set and 0 when it is not.
    EXPECT_EQ(gfnbEncodeOffset(5, false), 105);
    EXPECT_EQ(gfnbEncodeOffset(5, true), 105);
    EXPECT_EQ(gfnbEncodeOffset(0, true), 249);
    EXPECT_EQ(gfnbEncodeOffset(0, false), 0);
    EXPECT_EQ(gfnbEncodeOffset(155, false), 255);
    EXPECT_EQ(errorOf([] { gfnbEncodeOffset(156, false); }), ErrNo::Overflow);

    EXPECT_EQ(gfnbDecodeOffset(105), 5);
    EXPECT_EQ(gfnbDecodeOffset(249), 0);
    EXPECT_EQ(gfnbDecodeOffset(0), 0);
    EXPECT_EQ(gfnbDecodeOffset(100), 0);
    // Codes 1 to 99 would decode below zero, 50 to -50, and are refused.
    for (int code : {1, 50, 99})
        EXPECT_EQ(errorOf([&] { gfnbDecodeOffset(std::uint8_t(code)); }), ErrNo::Overflow) << code;
}

TEST(mdlCodec, VersionsAndTheirTexts)
{
    EXPECT_EQ(gfnbVersionBytes(true), (VersionBytes{1, 2, 0, 0}));
    EXPECT_EQ(gfnbVersionBytes(false), (VersionBytes{1, 1, 4, 0}));
    EXPECT_EQ(gfnsVersionBytesToText({1, 2, 0, 0}, 2), QStringLiteral("1.20"));
    EXPECT_EQ(gfnsVersionBytesToText({1, 2, 0, 0}, 4), QStringLiteral("1.20.00"));
    // The second and third bytes are one digit each, and the fourth is padded to two.
    EXPECT_EQ(gfnsVersionBytesToText({12, 0, 5, 7}, 4), QStringLiteral("12.05.07"));
    EXPECT_EQ(gfnsVersionText(2, false), QStringLiteral("1.14"));
    EXPECT_EQ(gfnsVersionText(3, false), QStringLiteral("1.14.00"));
    EXPECT_EQ(gfnsVersionText(1, true), QStringLiteral("1.20"));
}

} // namespace
