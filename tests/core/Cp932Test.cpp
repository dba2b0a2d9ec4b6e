/*
 * Checks the CP932 conversions against bytes and texts written out by hand, so that an error made
 * alike in encoding and decoding still shows. The later tests cover the byte count, the cut to a
 * number of bytes and the change between full and half width, including characters that have no
 * other form.
 */
#include "core/Cp932.h"

#include "tests/support/Bytes.h"

#include <gtest/gtest.h>

namespace {

TEST(Cp932, EncodesAndDecodesAgainstHandWrittenBytes)
{
    // Mixes one-byte and two-byte characters. The second byte of ア is 0x41, the code of A, so
    // decoding has to take bytes in pairs after a lead byte.
    const QString text = QStringLiteral("Aｱア漢　");
    const QByteArray expected = bytes({0x41, 0xB1, 0x83, 0x41, 0x8A, 0xBF, 0x81, 0x40});
    EXPECT_EQ(Cp932::encode(text), expected);
    EXPECT_EQ(Cp932::decode(expected), text);
}

TEST(Cp932, SingleByteCodesBothWays)
{
    QString text;
    QByteArray expected;
    // Stops before 0x7F, which does not map to itself and is tested with the control codes below.
    for (char16_t c = 0x20; c < 0x7F; ++c) {
        text += QChar(c);
        expected += char(c);
    }
    for (char16_t c = 0xFF61; c <= 0xFF9F; ++c) {
        text += QChar(c);
        // Half-width katakana keep their order: U+FF61 becomes 0xA1 and U+FF9F becomes 0xDF.
        expected += char(c - 0xFF61 + 0xA1);
    }
    EXPECT_EQ(Cp932::encode(text), expected);
    EXPECT_EQ(Cp932::decode(expected), text);
    // The code page's control codes are not all ASCII's: these three trade places.
    const QString controls = QString(QChar(0x1A)) + QChar(0x1C) + QChar(0x7F) + QStringLiteral("ｱ");
    EXPECT_EQ(Cp932::encode(controls), bytes({0x7F, 0x1A, 0x1C, 0xB1}));
    EXPECT_EQ(Cp932::decode(bytes({0x7F, 0x1A, 0x1C, 0xB1})), controls);
}

// The emoji is two UTF-16 units but must give one mark.
TEST(Cp932, CharacterOutsideTheCodePageBecomesOneQuestionMark)
{
    // The converter's own substitute (FCh FCh) would read back as a double-byte character.
    EXPECT_EQ(Cp932::encode(QStringLiteral("aé😀b")), QByteArray("a??b"));
    EXPECT_EQ(Cp932::byteLength(QStringLiteral("é")), 1);
}

TEST(Cp932, DanglingLeadByteAtTheEndIsNotLostSilently)
{
    // 0x83 opens a pair that never comes, so U+FFFD stands in its place.
    EXPECT_EQ(Cp932::decode(bytes({0x41, 0x83})), QStringLiteral("A") + QChar(QChar::ReplacementCharacter));
}

TEST(Cp932, ByteLengthCountsDoubleByteCharactersTwice)
{
    EXPECT_EQ(Cp932::byteLength(QStringLiteral("アイウ")), 6);
    EXPECT_EQ(Cp932::byteLength(QStringLiteral("ｱｲｳ")), 3);
    EXPECT_EQ(Cp932::byteLength(QStringLiteral("ab　")), 4);
    EXPECT_EQ(Cp932::byteLength(QString()), 0);
}

TEST(Cp932, LeftCutNeverSplitsADoubleByteCharacter)
{
    const struct {
        const char16_t *text;
        int count;
        const char16_t *expected;
    } cases[] = {
        {u"アイウ", 4, u"アイ"},
        {u"アイウ", 5, u"アイ"},  // the cut falls inside ウ: it is dropped whole
        {u"アイウ", 6, u"アイウ"},
        {u"アイウ", 99, u"アイウ"},
        {u"aアb", 2, u"a"},
        {u"ｱｲｳ", 2, u"ｱｲ"},
        {u"アイウ", 0, u""},
        {u"アイウ", -1, u""},
    };
    for (const auto &c : cases) {
        const QString cut = Cp932::leftBytes(QString::fromUtf16(c.text), c.count);
        EXPECT_EQ(cut, QString::fromUtf16(c.expected)) << c.count;
        // A negative count is held to 0, as the cut must then be empty.
        EXPECT_LE(Cp932::byteLength(cut), qMax(c.count, 0));
    }
}

TEST(Cp932, FullAndHalfWidthConversion)
{
    const struct {
        const char16_t *half;
        const char16_t *full;
    } pairs[] = {
        {u"ｶﾞ", u"ガ"},
        {u"ﾊﾟﾋﾞｳﾞ", u"パビヴ"},
        {u"ｱｯｰ｡", u"アッー。"},
        {u"A1 .z", u"Ａ１　．ｚ"},
        {u"~-", u"～－"},
    };
    // Each pair is tried both ways; ｶﾞ is two characters on the half-width side and one on the
    // other.
    for (const auto &p : pairs) {
        EXPECT_EQ(Cp932::toFullWidth(QString::fromUtf16(p.half)), QString::fromUtf16(p.full));
        EXPECT_EQ(Cp932::toHalfWidth(QString::fromUtf16(p.full)), QString::fromUtf16(p.half));
    }
}

TEST(Cp932, ConversionLeavesWhatHasNoOtherForm)
{
    // A mark after a kana that cannot take it stays a separate mark.
    EXPECT_EQ(Cp932::toFullWidth(QStringLiteral("ｯﾞｱﾟﾞ")), QStringLiteral("ッ゛ア゜゛"));
    EXPECT_EQ(Cp932::toHalfWidth(QStringLiteral("がヵ漢")), QStringLiteral("がヵ漢"));
    EXPECT_EQ(Cp932::toFullWidth(QStringLiteral("漢ア")), QStringLiteral("漢ア"));
    // ￥ and ’ narrow to the ASCII backslash and apostrophe; only this direction is tested.
    EXPECT_EQ(Cp932::toHalfWidth(QStringLiteral("￥’")), QStringLiteral("\\'"));
}

} // namespace
