/*
 * Checks the text rules without widgets: key codes, the two key filters, the text filter, number
 * clamping and lengths in bytes. A character is represented by its code-page bytes packed into one
 * integer, and a filter returns the code to enter or 0 for a refusal. Most cases are tables that
 * pair an input with its result and with whether it beeps.
 */
#include "core/mdlInputText.h"
#include "platform/SystemBeep.h"

#include <gtest/gtest.h>

namespace {

// Runs an action and says how many beeps it sounded.
template <typename Action>
int beepsOf(Action action)
{
    const int before = SystemBeep::count();
    action();
    return SystemBeep::count() - before;
}

// 0x824F is 33359, and 33359 - 65536 = -32177. Double-byte characters with such a high lead byte
// therefore arrive as negative codes.
constexpr int fullWidthZero = -32177; // 82h 4Fh as a signed 16-bit key code

TEST(mdlInputText, KeyCodesAreTheCodePageBytes)
{
    EXPECT_EQ(ansiKeyCode(u"A"), 0x41);
    EXPECT_EQ(ansiKeyCode(u"ｱ"), 0xB1);
    EXPECT_EQ(ansiKeyCode(u"０"), fullWidthZero);
    EXPECT_EQ(characterOfAnsiKeyCode(fullWidthZero), QStringLiteral("０"));
    // The unsigned form of the same two bytes is accepted as well.
    EXPECT_EQ(characterOfAnsiKeyCode(0x824F), QStringLiteral("０"));
}

TEST(mdlInputText, DigitFilter)
{
    // Full-width digits come back as half-width ones. Code 8, backspace, passes unchanged, whereas
    // 13 is refused like a letter.
    const struct {
        int key;
        int result;
    } cases[] = {{'0', '0'}, {'9', '9'}, {fullWidthZero, '0'}, {ansiKeyCode(u"９"), '9'},
                 {8, 8}, {'A', 0}, {13, 0}, {'-', 0}, {ansiKeyCode(u"あ"), 0}};
    for (const auto &c : cases) {
        // No row expects -1, so a result that was never assigned cannot match.
        int result = -1;
        EXPECT_EQ(beepsOf([&] { result = gfniKeyDigitOnly(c.key); }), c.result == 0 ? 1 : 0) << c.key;
        EXPECT_EQ(result, c.result) << c.key;
    }
}

TEST(mdlInputText, SingleByteDisplayFilter)
{
    // A key code can return only one character, so ガ loses its voicing mark here, while the text
    // filter below can return two. The tilde is refused although } just before it passes.
    const struct {
        int key;
        int result;
    } cases[] = {
        {'A', 'A'},
        {' ', ' '},
        {'}', '}'},
        {8, 8},
        {0xB1, 0xB1},                   // half-width katakana A
        {0xDF, 0xDF},                   // half-width semi-voiced mark
        {ansiKeyCode(u"Ａ"), 'A'},
        {ansiKeyCode(u"ガ"), 0xB6},      // half-width KA; the voicing mark is lost
        {ansiKeyCode(u"　"), ' '},
        {'~', 0},
        {0x7F, 0},
        {13, 0},
        {0xA0, 0},
        {ansiKeyCode(u"が"), 0},          // hiragana has no half-width form
        {ansiKeyCode(u"漢"), 0},
    };
    for (const auto &c : cases) {
        int result = -1;
        EXPECT_EQ(beepsOf([&] { result = gfniKeyAnsiOnly(c.key); }), c.result == 0 ? 1 : 0) << c.key;
        EXPECT_EQ(result, c.result) << c.key;
    }
}

TEST(mdlInputText, TextFilterKeepsConvertedCharactersAndBeepsPerRefusal)
{
    QString out;
    EXPECT_EQ(beepsOf([&] { out = gfnvFilterAnsi(QStringLiteral("aあb")); }), 1);
    EXPECT_EQ(out, QStringLiteral("ab"));
    // Ａ becomes A, パ becomes ﾊ plus ﾟ, and ｶﾞX passes as it is; ~ and 漢 are refused, hence 2
    // beeps.
    EXPECT_EQ(beepsOf([&] { out = gfnvFilterAnsi(QStringLiteral("ＡパｶﾞX~漢")); }), 2);
    EXPECT_EQ(out, QStringLiteral("AﾊﾟｶﾞX"));   // a voiced kana keeps its mark
}

TEST(mdlInputText, NumericClamp)
{
    // Halves round to the even neighbour: 2.5 gives 2 and 3.5 gives 4. Rounding or tidying the
    // text, as in "05", is silent; only a replaced value beeps. With emptyAllowed, text that is no
    // number becomes empty instead of the minimum. When the limits are crossed (9 and 1) the
    // minimum wins, and a number beyond 32 bits also gives the minimum.
    const struct {
        const char16_t *text;
        int minimum;
        int maximum;
        bool emptyAllowed;
        const char16_t *result;
        bool beeps;
    } cases[] = {
        {u"", 1, 9, false, u"1", true},
        {u"", 1, 9, true, u"", false},
        {u"abc", 1, 9, true, u"", false},
        {u"abc", 1, 9, false, u"1", true},
        {u"12", 1, 9, false, u"9", true},
        {u"0", 1, 9, false, u"1", true},
        {u"2.5", 0, 9, false, u"2", false},
        {u"3.5", 0, 9, false, u"4", false},
        {u"05", 0, 9, false, u"5", false},
        {u"3.0", 0, 9, false, u"3", false},
        {u"-3", -5, 9, false, u"-3", false},
        {u"５", 0, 9, false, u"5", false},
        {u"5", 9, 1, false, u"9", true},       // maximum below minimum
        {u"1e3", 0, 5000, false, u"1000", false},
        {u"99999999999", 0, 9, false, u"0", true}, // does not fit 32 bits
    };
    for (const auto &c : cases) {
        QString result;
        const int beeps = beepsOf([&] {
            result = gfnsClampNumText(QString::fromUtf16(c.text), c.minimum, c.maximum, c.emptyAllowed);
        });
        EXPECT_EQ(result, QString::fromUtf16(c.result)) << QString::fromUtf16(c.text).toStdString();
        EXPECT_EQ(beeps, c.beeps ? 1 : 0) << QString::fromUtf16(c.text).toStdString();
    }
}

TEST(mdlInputText, ByteHelpers)
{
    // A full-width kana takes two bytes and a half-width one takes one.
    EXPECT_EQ(gfniLenB(QStringLiteral("アイウ")), 6);
    EXPECT_EQ(gfniLenB(QStringLiteral("ｱｲｳ")), 3);
    EXPECT_EQ(gfnsLeftB(QStringLiteral("アイウ"), 4), QStringLiteral("アイ"));
    // The third byte would split イ, so the cut falls back to the last whole character.
    EXPECT_EQ(gfnsLeftB(QStringLiteral("アイウ"), 3), QStringLiteral("ア"));
    EXPECT_EQ(gfnsLeftB(QStringLiteral("アイウ"), -1), QString());
    // The zero is added as a QChar so that it really stands inside the string.
    EXPECT_EQ(gfnsCutAtNull(QStringLiteral("ABC") + QChar(0) + QStringLiteral("DEF")), QStringLiteral("ABC"));
    EXPECT_EQ(gfnsCutAtNull(QStringLiteral("ABC")), QStringLiteral("ABC"));
}

} // namespace
