/*
 * Checks the verdicts two result policies give on a unit's answer against tables written out by
 * hand. Each table is put together from shared blocks with the rows of one program slotted between
 * them, and a lookup takes the first matching row, so row order is part of the expectation. One
 * helper runs a policy over every listed command, a set of result bytes and a set of details.
 * Texts that vary with the frame or the day are left out there and compared in separate tests,
 * which build frames carrying a chosen version or date.
 */
#include "core/mdlCodec.h"
#include "link/LanResultPolicyPc.h"
#include "link/LanResultPolicyQz.h"
#include "tests/link/LanTestFrames.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

using O = LanOutcome;

// Marks the rows whose text depends on the frame and the day (checked in tests of their own).
const QString VersionText = QStringLiteral("<version>");
const QString DateText = QStringLiteral("<date>");

// One row of a result table as the unit's documentation gives it: the first row whose result,
// commands and details match decides. Empty lists match everything.
struct Row {
    std::vector<int> results;
    std::vector<int> commands;
    std::vector<int> details;
    O outcome;
    // Empty on the accepting rows, which makes the check demand a verdict without any text there.
    QString text;
    // Expected value of withSuffix. The code suffix itself is not part of text, so rows with true
    // still list the plain message.
    bool suffix;
};

bool matches(const std::vector<int> &list, int value)
{
    return list.empty() || std::find(list.begin(), list.end(), value) != list.end();
}

// Every value from 0x00 to 0xEF, for the closing row that catches results below the 0xF0 range.
// With it and the catch-all rows for 0xF0 to 0xFF, a lookup finds a row for any result byte.
std::vector<int> belowOk()
{
    std::vector<int> r;
    for (int v = 0; v < 0xF0; ++v)
        r.push_back(v);
    return r;
}

const std::vector<int> OnAirRequests = {0x13, 0x23, 0x25, 0x43, 0x53, 0x63, 0x73};

// Rows for 0xF0 to 0xF5, narrow ones before the catch-all of the same result. Command 0x21 counts
// as on air only for 0xF3: with 0xF3 it gives NowOnAir, with 0xF4 it falls through to the refusal
// for manual broadcasting. The adapter flag adds 0x83 to both command lists.
std::vector<Row> sharedHead(bool adapter)
{
    // Copies, so that the additions below stay out of the shared constant.
    auto onAir = OnAirRequests;
    auto autoOnAir = OnAirRequests;
    autoOnAir.push_back(0x21);
    if (adapter) {
        onAir.push_back(0x83);
        autoOnAir.push_back(0x83);
    }
    return {
        {{0xF0, 0xF1}, {}, {}, O::Accepted, {}, false},
        {{0xF2}, {0x6C, 0xFA}, {}, O::Refused, "本体操作中のため、接続を拒否されました。", false},
        {{0xF2}, {}, {}, O::Refused, "本体操作中のため、接続を解除します。", false},
        {{0xF3}, autoOnAir, {}, O::NowOnAir, {}, false},
        {{0xF4, 0xF5}, onAir, {}, O::NowOnAir, {}, false},
        {{0xF5}, {0x31, 0x32, 0x35}, {}, O::AcceptedNoData, {}, false},
        {{0xF3, 0xF4, 0xF5}, {0xAB}, {}, O::ModeChange, {}, false},
        {{0xF3, 0xF4, 0xF5}, {0x6C, 0xFA}, {}, O::Accepted, {}, false},
        {{0xF3}, {}, {}, O::Refused, "自動放送中エラーが発生しました。", true},
        {{0xF4}, {}, {}, O::Refused, "手動放送中エラーが発生しました。", true},
        {{0xF5}, {}, {}, O::Refused, "リモート放送中エラーが発生しました。", true},
    };
}

// Ends just before the catch-all for 0xF9, which opens sharedEnd, so that a table can put its own
// 0xF9 rows in between. Placed after that catch-all they would never be reached.
std::vector<Row> sharedTail()
{
    return {
        {{0xF8}, {0x12, 0x14, 0x22, 0x24, 0x62, 0x64, 0x74, 0xA2}, {}, O::Refused, VersionText, true},
        {{0xF8}, {}, {}, O::Refused, "バージョン違いエラーが発生しました。", true},
        {{0xF9}, {0x13, 0x14, 0x24}, {}, O::Accepted, {}, false},
    };
}

// Stops before the catch-all for 0xFA for the same reason: both tables add their 0xFA refusals
// here, ahead of sharedLast.
std::vector<Row> sharedEnd()
{
    return {
        {{0xF9}, {}, {}, O::Refused, "データ書き込みエラーが発生しました。", true},
        {{0xFA}, {0x6C}, {}, O::Accepted, {}, false},
    };
}

std::vector<Row> sharedLast()
{
    return {
        {{0xFA}, {}, {}, O::Refused, "データ読み取りエラーが発生しました。", true},
        {{0xFB}, {0x41, 0x43}, {}, O::Refused, DateText, false},
        {{0xFB}, {}, {}, O::Refused, "日付不一致エラーが発生しました。", true},
        {{0xFC}, {}, {}, O::Refused, "本体に時刻が設定されていません。", true},
        {{0xFD}, {}, {}, O::Refused, "本体内部エラーが発生しました。", true},
        {{0xFE}, {}, {}, O::Refused, "データエラーが発生しました。", true},
        {{0xFF}, {}, {}, O::Refused, "本体でアラームが発生しました。", true},
        {belowOk(), {}, {}, O::Refused, "応答結果が不正です。", true},
    };
}

// With 0xF7 these commands count as accepted without data whatever the detail. Command 0xAB is not
// among them because it gets that outcome only with details 0, 3 and 4; with detail 5 it is
// refused.
const std::vector<int> NoDataAfterNoSchedule = {0x11, 0x21, 0x31, 0x41, 0x51, 0x61, 0x6C, 0xA1, 0xFA};
const QString NoSchedule = QStringLiteral("スケジュールファイル無しエラーが発生しました。");

std::vector<Row> pcRows()
{
    auto rows = sharedHead(false);
    const std::vector<Row> middle = {
        {{0xF6}, {0x6C}, {}, O::Accepted, {}, false},
        {{0xF6}, {}, {}, O::ConnectNG, {}, false},
        {{0xF7}, NoDataAfterNoSchedule, {}, O::AcceptedNoData, {}, false},
        {{0xF7}, {0xAB}, {0, 3, 4}, O::AcceptedNoData, {}, false},
        {{0xF7}, {}, {}, O::Refused, NoSchedule, true},
    };
    rows.insert(rows.end(), middle.begin(), middle.end());
    for (const auto &part : {sharedTail(), sharedEnd()})
        rows.insert(rows.end(), part.begin(), part.end());
    // Has to come before sharedLast, whose first row would otherwise claim 0xFA for 0xA1 and 0xA2
    // with another text and a suffix.
    rows.push_back({{0xFA}, {0xA1, 0xA2}, {}, O::Refused, "装置データ更新中のため接続できません。", false});
    const auto last = sharedLast();
    rows.insert(rows.end(), last.begin(), last.end());
    return rows;
}

std::vector<Row> qzRows()
{
    auto rows = sharedHead(true);
    const std::vector<int> adapter = {0x81, 0x82, 0x83, 0x8A, 0xD1};
    // For 0xF7 and an adapter command the detail picks the row: 0, 16 and 17 each refuse with a
    // text of their own, 18 accepts, and any other, such as 3, drops to the last row with the
    // general text and the suffix.
    const std::vector<Row> middle = {
        {{0xF6}, {0xFA}, {}, O::Refused, "本体への同時接続数をオーバーしました。", false},
        {{0xF6}, {0x6C}, {}, O::Accepted, {}, false},
        {{0xF6}, {}, {}, O::ConnectNG, {}, false},
        {{0xF7}, NoDataAfterNoSchedule, {}, O::AcceptedNoData, {}, false},
        {{0xF7}, {0xAB}, {0, 3, 4}, O::AcceptedNoData, {}, false},
        {{0xF7}, {0xAB}, {}, O::Refused, NoSchedule, true},
        {{0xF7}, adapter, {0}, O::Refused, "スケジュールファイルが登録されていません。", false},
        {{0xF7}, adapter, {16}, O::Refused, "ＱＺ設定データが登録されていません。", false},
        {{0xF7}, adapter, {17}, O::Refused,
         "装置設定「リモート放送の使用」が「ｵﾌﾟｼｮﾝ:50」になっていません。", false},
        {{0xF7}, adapter, {18}, O::Accepted, {}, false},
        {{0xF7}, {}, {}, O::Refused, NoSchedule, true},
    };
    rows.insert(rows.end(), middle.begin(), middle.end());
    const auto tail = sharedTail();
    rows.insert(rows.end(), tail.begin(), tail.end());
    // The 0xF9 rows of this table stand between sharedTail and sharedEnd, ahead of the general
    // write error.
    rows.push_back({{0xF9}, {0x8A}, {}, O::Refused, "すでに別のパソコンで監視されています。", false});
    rows.push_back({{0xF9}, {0x83, 0x84}, {}, O::Refused,
                    "別のパソコンからＱＺ設定データが参照されたため、書き込みに失敗しました。", false});
    const auto end = sharedEnd();
    rows.insert(rows.end(), end.begin(), end.end());
    rows.push_back({{0xFA}, {0x81, 0x83, 0x8A, 0xA1, 0xA2, 0xD1}, {}, O::Refused,
                    "装置データ更新中のため接続できません。", false});
    const auto last = sharedLast();
    rows.insert(rows.end(), last.begin(), last.end());
    return rows;
}

const std::vector<int> SharedCommands = {
    0x11, 0x12, 0x13, 0x14, 0x21, 0x22, 0x23, 0x24, 0x25, 0x31, 0x32, 0x35, 0x41, 0x42, 0x43,
    0x44, 0x51, 0x52, 0x53, 0x54, 0x61, 0x62, 0x63, 0x64, 0x6C, 0x73, 0x74, 0xA1, 0xA2, 0xAA,
    0xAB, 0xAC, 0xFA, 0xFB, 0xFE};
const std::vector<int> AdapterCommands = {0x81, 0x82, 0x83, 0x84, 0x8A, 0xD1, 0xD2};

QString hex(int v)
{
    return QString::number(v, 16).toUpper();
}

// Compares policy and table for 20 results and 8 details per command, which makes 5600
// combinations for the 35 shared commands. The four results below 0xF0 are samples of that range,
// both ends included. The details cover each value a row names, plus 5 and 0xFF, which none does.
void checkEveryPair(const LanResultPolicy &policy, const std::vector<Row> &rows,
                    const std::vector<int> &commands)
{
    std::vector<int> results = {0x00, 0x01, 0x7F, 0xEF};
    for (int r = 0xF0; r <= 0xFF; ++r)
        results.push_back(r);
    for (int c : commands) {
        for (int r : results) {
            for (int d : {0, 3, 4, 5, 16, 17, 18, 0xFF}) {
                const auto row = std::find_if(rows.begin(), rows.end(), [&](const Row &x) {
                    return matches(x.results, r) && matches(x.commands, c) && matches(x.details, d);
                });
                // Stops the helper before the end iterator could be dereferenced below.
                ASSERT_NE(row, rows.end());
                // The request is left empty, since the only text that looks at it is the date
                // mismatch, which is skipped here. The casts are needed because braces refuse to
                // narrow an int.
                LanResultQuery q{quint8(c), quint8(r), quint8(d), answer(quint8(c), quint8(r), quint8(d)),
                                 {}, QDate(2024, 5, 10)};
                const LanVerdict v = policy.decide(q);
                const auto where = QStringLiteral("command 0x%1 result 0x%2 detail %3")
                                       .arg(hex(c), hex(r)).arg(d).toStdString();
                EXPECT_EQ(v.outcome, row->outcome) << where;
                // Only the text is skipped for the marked rows; their outcome and suffix flag are
                // still compared.
                if (row->text != VersionText && row->text != DateText) {
                    EXPECT_EQ(v.text, row->text) << where;
                }
                EXPECT_EQ(v.withSuffix, row->suffix) << where;
            }
        }
    }
}

} // namespace

TEST(LanResultPolicy, EveryResultAndCommandOfQvrPc)
{
    checkEveryPair(LanResultPolicyPc(), pcRows(), SharedCommands);
}

TEST(LanResultPolicy, EveryResultAndCommandOfAdapterTool)
{
    auto commands = SharedCommands;
    commands.insert(commands.end(), AdapterCommands.begin(), AdapterCommands.end());
    checkEveryPair(LanResultPolicyQz(), qzRows(), commands);
}

TEST(LanResultPolicy, CodeSuffixIsUpperHexWithoutLeadingZeros)
{
    EXPECT_EQ(LanResultPolicy::codeSuffix(0x41, 0x00, 0x00), "(0x41 : 0x0 - 0x0)");
    EXPECT_EQ(LanResultPolicy::codeSuffix(0xAB, 0xF7, 0x0C), "(0xAB : 0xF7 - 0xC)");
}

TEST(LanResultPolicy, DateMismatchSaysWhetherTheDayChanged)
{
    // The request bytes hold the date digit by digit in hex, 0x20 0x24 0x05 0x10 for 10 May 2024.
    // Day 0x10 therefore equals today and 0x09 is the day before, for which both commands expect
    // the same text.
    const QDate today(2024, 5, 10);
    struct Case { quint8 command; quint8 requestedDay; const char *text; };
    const Case cases[] = {
        {0x41, 0x10, "本体とパソコンの日付が違います。"},
        {0x41, 0x09, "日付が替わりました。"},
        {0x43, 0x10, "本体の日付が替わりました。"},
        {0x43, 0x09, "日付が替わりました。"},
    };
    const LanResultPolicyPc pc;
    const LanResultPolicyQz qz;
    for (const Case &c : cases) {
        const QByteArray request = unitFrame(c.command, bytes({0x20, 0x24, 0x05, c.requestedDay}));
        for (const LanResultPolicy *policy : {static_cast<const LanResultPolicy *>(&pc),
                                              static_cast<const LanResultPolicy *>(&qz)}) {
            const LanVerdict v =
                policy->decide({c.command, 0xFB, 0, answer(c.command, 0xFB), request, today});
            EXPECT_EQ(v.text, QString::fromUtf8(c.text)) << int(c.command) << " " << int(c.requestedDay);
        }
    }
    // A last frame too short to name a day is never taken for today.
    const LanVerdict v =
        pc.decide({0x41, 0xFB, 0, answer(0x41, 0xFB), unitFrame(0x41), today});
    EXPECT_EQ(v.text, "日付が替わりました。");
}

TEST(LanResultPolicy, VersionMismatchAdvisesWhichSideToUpdate)
{
    // The unit's version sorts before or after the program's own, or equals it.
    const QString program = gfnsVersionText(2, false);
    const VersionBytes own = gfnbVersionBytes(false);
    const std::array<quint8, 4> same = {own[0], own[1], own[2], own[3]};
    struct Case { std::array<quint8, 4> unit; QString unitText; const char *pcAdvice; const char *qzAdvice; };
    const Case cases[] = {
        {{0, 0, 0, 0}, "0.00", "本体をバージョンアップしてください。", "本体をバージョンアップしてください。"},
        {{9, 9, 9, 0}, "9.99", "データ入力ソフトをバージョンアップしてください。",
         "ＱＺ設定ソフトをバージョンアップしてください。"},
        {same, program, "", ""},
    };
    for (const Case &c : cases) {
        // One frame serves both policies, as it is there to carry the unit's version. The queries
        // name 0xA2 and 0x14, both among the commands that get the version text for 0xF8.
        const QByteArray frame = unitFrame(0xA2, bytes({0xF8, 0}), c.unit);
        const LanVerdict pc = LanResultPolicyPc().decide({0xA2, 0xF8, 0, frame, {}, {}});
        // With equal versions the advice is empty but its line break stays, so a blank line is
        // expected before the bracketed versions.
        EXPECT_EQ(pc.text, "バージョン違いエラーが発生しました。\r\n" + QString::fromUtf8(c.pcAdvice)
                               + "\r\n（本体：" + c.unitText + "，入力ソフト：" + program + "）\r\n");
        const LanVerdict qz = LanResultPolicyQz().decide({0x14, 0xF8, 0, frame, {}, {}});
        EXPECT_EQ(qz.text, "バージョン違いエラーが発生しました。\r\n" + QString::fromUtf8(c.qzAdvice)
                               + "\r\n（本体：" + c.unitText + "，設定ソフト：" + program + "）\r\n");
    }
}
