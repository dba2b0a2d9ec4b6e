/*
 * Checks how a device setting, held as a kind and four numbers, is validated, normalised and
 * turned into display text. The kind decides how many of the numbers count and how they are read,
 * so a value accepted for one kind can be refused for another. Each test runs a table of cases
 * through one function, and no case depends on an earlier one.
 */
#include "devicedata/mdlSetting.h"

#include <gtest/gtest.h>

namespace {

QString u16(const char16_t *text) { return QString::fromUtf16(text); }

// A duration is the first value plus 256 times the second, so {0xE8, 3} is 232 + 768 = 1000 and is
// refused, as is 0. Address, time, level and the unlisted kind 99 come back without a refusal even
// for a time of 99:99.
TEST(mdlSetting, ChecksRefuseWhatTheKindCannotHold)
{
    const struct {
        int kind;
        SettingValues values;
        const char16_t *refusal; // empty: accepted
    } cases[] = {
        {kdStartTime, {15, 0, 0, 0}, u""},
        {kdStartTime, {16, 0, 0, 0}, u"起動時間が範囲外"},
        {kdDuration, {0, 0, 0, 0}, u"継続時間が範囲外"},
        {kdDuration, {0, 1, 0, 0}, u""},               // 256 seconds
        {kdDuration, {0xE7, 3, 0, 0}, u""},            // 999
        {kdDuration, {0xE8, 3, 0, 0}, u"継続時間が範囲外"},
        {kdPresence, {3, 0, 0, 0}, u"モードが範囲外"},
        {kdCorrection, {2, 0, 0, 0}, u""},
        {kdTimeUnit, {3, 0, 0, 0}, u"モードが範囲外"},
        {kdUse, {255, 0, 0, 0}, u"モードが範囲外"},
        {kdRemoteCount, {4, 0, 0, 0}, u"リモート放送が範囲外"},
        {kdChime, {32, 0, 0, 0}, u"チャイムが範囲外"},
        {kdRemote, {99, 9, 31, 31}, u""},
        // The message is tested first, then the repeat count, then the chimes.
        {kdRemote, {100, 0, 32, 32}, u"メッセージが範囲外"},
        {kdRemote, {1, 0, 32, 0}, u"繰り返し回数が範囲外"},
        {kdRemote, {1, 10, 0, 0}, u"繰り返し回数が範囲外"},
        {kdRemote, {1, 1, 0, 32}, u"チャイムが範囲外"},
        {kdAddress, {255, 255, 255, 255}, u""},
        {kdTime, {99, 99, 99, 99}, u""},
        {kdLevel, {200, 0, 0, 0}, u""},
        {99, {255, 255, 255, 255}, u""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(gfnsSettingCheck(c.kind, c.values), u16(c.refusal)) << c.kind << " " << int(c.values[0]);
}

// Kinds that hold one number keep the first value and a duration keeps its two bytes. Remote,
// address, time and the unlisted kind 42 keep all four.
TEST(mdlSetting, UnusedValuesBecome255)
{
    const struct {
        int kind;
        SettingValues after;
    } cases[] = {
        {kdStartTime, {1, 255, 255, 255}}, {kdPresence, {1, 255, 255, 255}}, {kdCorrection, {1, 255, 255, 255}},
        {kdRemoteCount, {1, 255, 255, 255}}, {kdChime, {1, 255, 255, 255}}, {kdTimeUnit, {1, 255, 255, 255}},
        {kdUse, {1, 255, 255, 255}}, {kdLevel, {1, 255, 255, 255}}, {kdDuration, {1, 2, 255, 255}},
        {kdRemote, {1, 2, 3, 4}}, {kdAddress, {1, 2, 3, 4}}, {kdTime, {1, 2, 3, 4}}, {42, {1, 2, 3, 4}},
    };
    for (const auto &c : cases) {
        // The call changes the array in place, so each case starts from a fresh one whose four
        // different values show which position was overwritten.
        SettingValues values{1, 2, 3, 4};
        gsbMarkUnusedSettingValues(c.kind, values);
        EXPECT_EQ(values, c.after) << c.kind;
    }
}

TEST(mdlSetting, ContentTexts)
{
    // For a remote setting the values are message, repeat count, start chime and end chime: {7, 3,
    // 5, 0} reads as start 5ch, message 7ch three times, no end chime. Chime 31 is the external
    // source. A time whose start equals its end is shown once, without a range.
    const struct {
        int settingNo;
        int kind;
        SettingValues values;
        bool school;
        const char16_t *text;
    } cases[] = {
        {13, kdRemote, {0, 1, 0, 0}, false, u"ＯＦＦ"},
        {13, kdRemote, {0, 1, 31, 0}, false, u"開始:外部    ﾒｯｾｰｼﾞ:－－  　　　　終了:－－  　"},
        {14, kdRemote, {7, 3, 5, 0}, false, u"開始:　５ch　ﾒｯｾｰｼﾞ:　７ch／３回　終了:－－  　"},
        {7, kdAddress, {0, 0, 0, 0}, false, u"設定なし"},
        {7, kdAddress, {10, 0, 0, 1}, false, u"　１０.　　０.　　０.　　１"},
        {8, kdTime, {0, 50, 1, 10}, false, u"　０時５０分～　１時１０分"},
        {8, kdTime, {1, 0, 1, 0}, false, u"　１時　０分"},
        {4, kdDuration, {0, 1, 255, 255}, false, u"２５６秒"},
        {4, kdDuration, {44, 1, 255, 255}, true, u"３００秒"},
        {1, kdStartTime, {5, 255, 255, 255}, true, u"　　５秒"},
        // Rows of the general edition only read the same in the school edition, whatever they hold.
        {2, kdStartTime, {3, 255, 255, 255}, true, u"（一般用のみ）"},
        {2, kdStartTime, {3, 255, 255, 255}, false, u"　　３秒"},
        {9, kdTimeUnit, {1, 255, 255, 255}, true, u"（一般用のみ）"},
        {10, kdUse, {0, 255, 255, 255}, true, u"（一般用のみ）"},
        {11, kdLevel, {2, 255, 255, 255}, true, u"（一般用のみ）"},
        {11, kdLevel, {2, 255, 255, 255}, false, u"中"},
        {12, kdRemoteCount, {1, 255, 255, 255}, true, u"標準：５"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(gfnsSettingContent(c.settingNo, c.kind, c.values, c.school), u16(c.text))
            << c.settingNo << (c.school ? " school" : " general");
}

} // namespace
