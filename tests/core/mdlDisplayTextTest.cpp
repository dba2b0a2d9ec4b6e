/*
 * Checks the texts made from stored values: numbers, settings, holiday rules, comment templates,
 * terminal names and durations, and the lookup of a comment's label in a database. The plain tests
 * compare return values and need no fixture. Those about values without a text use PromptSeam to
 * see whether an error report appeared, which depends on the debug mode in the global state. The
 * lookup tests build a small database afresh in SetUp() and query it through one helper.
 */
#include "core/CommentSchema.h"
#include "core/mdlDisplayText.h"
#include "core/ProgramState.h"
#include "platform/Database.h"
#include "platform/PromptSeam.h"

#include "tests/support/ProgramFolderTest.h"

#include <gtest/gtest.h>

namespace {

// Lets the case tables hold plain char16_t literals, converted at the comparison.
QString u16(const char16_t *text) { return QString::fromUtf16(text); }

TEST(mdlDisplayText, NumbersChannelsAndTimes)
{
    EXPECT_EQ(gfnsOffOrNumber(0), QStringLiteral("OFF"));
    EXPECT_EQ(gfnsOffOrNumber(255), QString());
    EXPECT_EQ(gfnsOffOrNumber(7), QStringLiteral("7"));

    // With the flag set, 31 becomes a word and 0 becomes empty. Without it the number is padded to
    // the width, which is a minimum: 123 at width 2 is not cut.
    EXPECT_EQ(gfnsChannelPad(31, 3, true), QStringLiteral("外部"));
    EXPECT_EQ(gfnsChannelPad(31, 3, false), QStringLiteral(" 31"));
    EXPECT_EQ(gfnsChannelPad(0, 3, true), QString());
    EXPECT_EQ(gfnsChannelPad(5, 3, false), QStringLiteral("  5"));
    EXPECT_EQ(gfnsChannelPad(123, 2, false), QStringLiteral("123"));

    EXPECT_EQ(gfnsNumIfFlag(true, 12), QStringLiteral("12"));
    EXPECT_EQ(gfnsNumIfFlag(false, 12), QString());
    // Channels 31 and 0 show no repeat count, whatever the count is.
    EXPECT_EQ(gfnsChimeRepeatText(31, 2), QString());
    EXPECT_EQ(gfnsChimeRepeatText(0, 2), QString());
    EXPECT_EQ(gfnsChimeRepeatText(3, 2), QStringLiteral("2"));

    EXPECT_EQ(gfnsTimeText(8, 5, 0, false), QStringLiteral(" 8:05"));
    EXPECT_EQ(gfnsTimeText(17, 30, 9, true), QStringLiteral("17:30:09"));
}

TEST(mdlDisplayText, SettingTexts)
{
    // The kind decides how the four bytes are read. Kind 2 takes the low byte first: 0xE7 + 3 x
    // 256 = 999. Kind 16 holds a start and an end time and shows a single time when they are
    // equal. Kind 12 pads each part to three full-width places, and four zeros mean that nothing
    // is set.
    const struct {
        int kind;
        std::array<std::uint8_t, 4> values;
        const char16_t *text;
    } cases[] = {
        {1, {5, 0, 0, 0}, u"　　５秒"},
        {1, {255, 0, 0, 0}, u"（一般用のみ）"},
        {2, {0xE7, 3, 0, 0}, u"９９９秒"},
        {3, {1, 0, 0, 0}, u"あり"},
        {3, {2, 0, 0, 0}, u""},
        {7, {1, 0, 0, 0}, u"５０秒～１０秒"},
        {9, {3, 0, 0, 0}, u"オプション：５０"},
        {10, {0, 0, 0, 0}, u"ＯＦＦ"},
        {10, {5, 0, 0, 0}, u"５ｃｈ"},
        {10, {31, 0, 0, 0}, u"外部"},
        {10, {32, 0, 0, 0}, u""},
        {12, {0, 0, 0, 0}, u"設定なし"},
        {12, {192, 168, 1, 10}, u"１９２.１６８.　　１.　１０"},
        {13, {255, 0, 0, 0}, u"（一般用のみ）"},
        {15, {0, 0, 0, 0}, u"使用しない"},
        {16, {8, 30, 8, 30}, u"　８時３０分"},
        {16, {8, 30, 17, 0}, u"　８時３０分～１７時　０分"},
        {17, {3, 0, 0, 0}, u"大"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(gfnvSettingToStr(c.kind, c.values), u16(c.text)) << c.kind;
}

TEST(mdlDisplayText, RemoteBroadcastTexts)
{
    // The text is OFF when message and both chimes are 0, even if a repeat count remains.
    // Otherwise a part that is 0 shows dashes, and the repeat count goes with the message. One
    // value out of range, such as chime 40 or message 100, empties the whole text.
    const struct {
        std::array<std::uint8_t, 4> values; // message, repeat, start chime, end chime
        const char16_t *text;
    } cases[] = {
        {{12, 3, 5, 31}, u"開始:　５ch　ﾒｯｾｰｼﾞ:１２ch／３回　終了:外部    "},
        {{0, 0, 0, 0}, u"ＯＦＦ"},
        {{0, 4, 0, 0}, u"ＯＦＦ"},
        {{0, 0, 16, 0}, u"開始:１６ch　ﾒｯｾｰｼﾞ:－－  　　　　終了:－－  　"},
        {{1, 9, 0, 0}, u"開始:－－  　ﾒｯｾｰｼﾞ:　１ch／９回　終了:－－  　"},
        {{1, 1, 40, 0}, u""},
        {{100, 1, 1, 1}, u""},
        {{255, 1, 255, 255}, u""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(gfnvSettingToStr(11, c.values), u16(c.text)) << int(c.values[0]) << "," << int(c.values[2]);
}

TEST(mdlDisplayText, HolidayRules)
{
    // Codes 1 to 31 are days of the month. Code 35 gives a pair of days that depends on the month,
    // and 36 has no fixed date. From 41 on, the tens digit less 3 is the week and the last digit
    // the weekday, counted from Sunday as 1: 52 is the second Monday, 87 the fifth Saturday.
    const struct {
        int month;
        int code;
        const char16_t *text;
    } cases[] = {
        {1, 1, u"　１月 　　　１日"},
        {11, 23, u"１１月 　　２３日"},
        {3, 35, u"　３月２０,２１日"},
        {9, 35, u"　９月２２,２３日"},
        {1, 36, u"　－月　　 　－日"},
        {1, 52, u"　１月 第２月曜日"},
        {9, 87, u"　９月 第５土曜日"},
        {10, 41, u"１０月 第１日曜日"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(gfnsHolidayRuleToStr(c.month, c.code), u16(c.text)) << c.month << "," << c.code;
}

TEST(mdlDisplayText, CommentTemplates)
{
    // The mark counts only as the very last character; a blank after it hides it.
    EXPECT_TRUE(gfnfCommentHasMark(QStringLiteral("行事＞")));
    EXPECT_FALSE(gfnfCommentHasMark(QStringLiteral("行事＞ ")));

    const struct {
        const char16_t *templ;
        const char16_t *stripped;
    } strips[] = {
        {u"第＊時限", u"第＊時限"},        // no final mark: unchanged even with ＊
        {u"行事＞", u"行事"},
        {u" 行事 ＞", u"行事"},
        {u"第＊時限＞", u"第時限"},
        {u" 第＊ 時限 ＞", u" 第時限"},    // the part before ＊ is not trimmed
        {u"　式典＞", u"　式典"},          // an ideographic space is content, not a blank
    };
    for (const auto &s : strips) {
        EXPECT_EQ(gfnsCommentStrip(u16(s.templ)), u16(s.stripped)) << QString::fromUtf16(s.templ).toStdString();
        // Merging an empty text must give the same result as stripping.
        EXPECT_EQ(gfnsCommentMerge(u16(s.templ), QString()), u16(s.stripped));
    }

    // Without ＊ the entered text replaces the template; with ＊ it goes in at that place.
    EXPECT_EQ(gfnsCommentMerge(QStringLiteral("行事＞"), QStringLiteral("運動会")), QStringLiteral("運動会"));
    EXPECT_EQ(gfnsCommentMerge(QStringLiteral("＊年生＞"), QStringLiteral("１")), QStringLiteral("１年生"));
    EXPECT_EQ(gfnsCommentMerge(QStringLiteral("第＊時限＞"), QStringLiteral("３")), QStringLiteral("第３時限"));
    // ＊ is filled even without the final mark, although stripping leaves such a template
    // unchanged.
    EXPECT_EQ(gfnsCommentMerge(QStringLiteral("第＊時限"), QStringLiteral("３")), QStringLiteral("第３時限"));
}

TEST(mdlDisplayText, TerminalNames)
{
    // Without the remove flag the word goes in before the trailing number, and a name that already
    // has it stays as it is. With the flag the word is taken out again.
    const struct {
        const char16_t *name;
        bool remove;
        const char16_t *result;
    } cases[] = {
        {u"入力５", false, u"入力端子５"},
        {u"入力１０", false, u"入力端子１０"},
        {u"入力10", false, u"入力端子10"},
        {u"入力端子５", false, u"入力端子５"},
        {u"入力端子１０", true, u"入力１０"},
        {u"入力端子５", true, u"入力５"},
        {u"入力５", true, u"入力５"},
        {u"入力０５", false, u"入力０端子５"}, // a leading zero is not part of the number
    };
    for (const auto &c : cases)
        EXPECT_EQ(gfnsTerminalName(u16(c.name), c.remove), u16(c.result)) << QString::fromUtf16(c.name).toStdString();
}

TEST(mdlDisplayText, Durations)
{
    // Without milliseconds the time is rounded to whole seconds first, so that the carry reaches
    // the minutes: 59500 ms is 60 s and shows 1:00, while 59499 shows 0:59. With milliseconds
    // nothing is rounded. Minutes run on past 59, as there is no hour part. A negative value gives
    // dashes, padded to the same width as a time.
    const struct {
        std::int32_t msec;
        bool withMsec;
        const char16_t *text;
    } cases[] = {
        {65400, false, u" 1:05"},
        {65400, true, u" 1:05.400"},
        {3723600, false, u"62:04"},
        {3723600, true, u"62:03.600"},
        {59500, false, u" 1:00"},
        {59499, false, u" 0:59"},
        {3599600, false, u"60:00"},
        {0, true, u" 0:00.000"},
        {-1, false, u"--:--"},
        {-1, true, u"--:--    "},
    };
    for (const auto &c : cases)
        EXPECT_EQ(gfnsMsecToText(c.msec, c.withMsec), u16(c.text)) << c.msec;
}

// Values without a text are reported as non-fatal errors; in debug mode the reporter shows them.
class DisplayTextReportTest : public ProgramFolderTest {
protected:
    // The text that came out, and whether the report naming `error` was shown.
    template <typename Make>
    void expectReported(Make make, const QString &error)
    {
        // Queued before make() runs, because the report asks for its answer during that call.
        PromptSeam::queueAnswer(1);
        EXPECT_EQ(make(), QString());
        ASSERT_FALSE(PromptSeam::shown().empty());
        // Reports from earlier rounds of a loop may still be listed, so the last one is compared.
        EXPECT_TRUE(PromptSeam::shown().back().text.contains(error)) << PromptSeam::shown().back().text.toStdString();
    }
};

TEST_F(DisplayTextReportTest, UnknownSettingKindAndImpossibleHolidayRulesAreReported)
{
    // Must be set before the first conversion, or the report would not be shown.
    gState().gfDebugMode = true;
    const QString settingError = QStringLiteral("初期設定値表示変換時エラー");
    for (int kind : {0, 4, 5, 6, 8, 14, 18})
        expectReported([&] { return gfnvSettingToStr(kind, {1, 1, 1, 1}); }, settingError);

    const QString holidayError = QStringLiteral("祝日登録の表示用文字変換時エラー");
    // 35 has its days in March and September, not in May. By the week and weekday rule 88 would be
    // weekday 8, 91 a sixth week and 40 weekday 0.
    const std::pair<int, int> impossible[] = {{5, 35}, {9, 88}, {9, 91}, {1, 0}, {1, 32}, {1, 40}, {1, 38}};
    for (const auto &[month, code] : impossible)
        expectReported([&] { return gfnsHolidayRuleToStr(month, code); }, holidayError);
}

TEST_F(DisplayTextReportTest, OutsideDebugModeTheReportShowsNothing)
{
    // Relies on debug mode being off when the test starts. The empty result is the same as in
    // debug mode; just the prompt is absent.
    EXPECT_EQ(gfnvSettingToStr(4, {1, 1, 1, 1}), QString());
    EXPECT_EQ(gfnsHolidayRuleToStr(9, 88), QString());
    EXPECT_TRUE(PromptSeam::shown().empty());
}

class CommentUnitTest : public ProgramFolderTest {
protected:
    void SetUp() override
    {
        // The base class goes first, as the database file is placed with its programFile().
        ProgramFolderTest::SetUp();
        comments.open(programFile(QStringLiteral("Comment.fixture")), Database::Mode::Create);
        createCommentTables(comments);
        // The rows are chosen for the lookups: the two periods are stored in reverse order, 始業式
        // appears twice with different labels, and one text contains an apostrophe, doubled here
        // as SQL requires.
        comments.executeScript(QStringLiteral(
            "INSERT INTO tblSchoolPattern VALUES"
            " (3, '第＊時限＞', '２', 'ﾀﾞｲ2ｼﾞｹﾞﾝ'),"
            " (2, '第＊時限＞', '１', 'ﾀﾞｲ1ｼﾞｹﾞﾝ'),"
            " (4, '始業式', '', 'ｼｷﾞｮｳｼｷ'),"
            " (5, '始業式', '', 'ｼｷﾞｮｳｼｷ2'),"
            " (6, 'it''s', '', 'ITS');"));
    }

    QString unit(const QString &first, const QString &second, const QString &table = QStringLiteral("tblSchoolPattern"))
    {
        return gfnsGetCommentUnit(comments, first, second, table);
    }

    Database comments;
};

TEST_F(CommentUnitTest, FindsTheLabelOfTheChosenEntry)
{
    EXPECT_EQ(unit(QStringLiteral("第＊時限＞"), QStringLiteral("１")), QStringLiteral("ﾀﾞｲ1ｼﾞｹﾞﾝ"));
    EXPECT_EQ(unit(QStringLiteral("第＊時限＞"), QStringLiteral("２")), QStringLiteral("ﾀﾞｲ2ｼﾞｹﾞﾝ"));
    // An entry without second-level entries is found with an empty second text; the first row wins.
    EXPECT_EQ(unit(QStringLiteral("始業式"), QString()), QStringLiteral("ｼｷﾞｮｳｼｷ"));
    // The apostrophe must reach the query as data and not end the SQL text.
    EXPECT_EQ(unit(QStringLiteral("it's"), QString()), QStringLiteral("ITS"));
}

TEST_F(CommentUnitTest, NoMatchGivesEmptyAndMissingTableFails)
{
    EXPECT_EQ(unit(QStringLiteral("第＊時限＞"), QStringLiteral("９")), QString());
    // An empty second text matches just rows whose own second text is empty, so an entry that has
    // second-level texts is not found by its first text alone.
    EXPECT_EQ(unit(QStringLiteral("第＊時限＞"), QString()), QString());
    EXPECT_EQ(unit(QStringLiteral("終業式"), QString()), QString());
    // No match is a normal empty result, but a missing table must throw, so that the caller can
    // tell the two apart.
    try {
        unit(QStringLiteral("始業式"), QString(), QStringLiteral("tblSchoolMissing"));
        ADD_FAILURE() << "a missing table was not reported";
    } catch (const DbError &e) {
        EXPECT_EQ(e.number(), DbErrorNo::TableNotFound);
    }
}

} // namespace
