/*
 * Pins the message catalogue down: which numbers exist, and which icon, buttons, default button
 * and text each one gives. Most tests only build the request and compare its fields; the last two
 * really show a box through the prompt seam, which answers from a queue and records what was
 * shown. Some texts are composed from the shared program state at the moment of the request, so
 * that state is set first.
 */
#include "core/mdlMsg.h"

#include "core/ProgramState.h"
#include "core/QvrError.h"
#include "platform/PromptSeam.h"
#include "tests/support/ProgramFolderTest.h"

#include <set>

namespace {

// One combination of box settings and the messages that share it. Message 1, for example, stands
// under {32, 4, 256}, which the ShowMsg test sees as mbiQuestion, mbbYesNo and mbdSecond.
struct Group {
    int icon;
    int buttons;
    int defaultButton;
    std::vector<int> numbers;
};

// Icon, buttons and default button of every message, grouped as the catalogue lists them.
const std::vector<Group> groups = {
    {16, 0, 0, {9, 10, 12, 13, 14, 18, 20, 22, 26, 27, 29, 30, 41, 42, 43, 58, 62, 67, 68, 69, 74, 79, 82, 83, 84, 85,
                92, 94, 95, 101, 106, 107, 108, 112, 117, 122, 124, 125, 128, 133, 137, 138, 139, 157, 158, 159, 161, 162}},
    {16, 1, 0, {65}},
    {32, 4, 0, {5, 6, 8, 21, 28, 32, 33, 34, 35, 36, 37, 38, 39, 40, 44, 45, 46, 47, 48, 49, 64, 75, 76, 90, 97, 98, 99,
                102, 119, 123, 129, 130, 141, 142, 143, 144, 152, 153, 156}},
    {32, 4, 256, {1, 77, 78, 121, 126, 131}},
    {32, 3, 0, {7}},
    {48, 0, 0, {31, 50, 51, 52, 53, 54, 55, 56, 57, 59, 61, 66, 70, 71, 72, 73, 81, 86, 87, 89, 91, 93, 100, 103, 104,
                109, 114, 115, 116, 118, 127, 132, 134, 135, 136, 145, 146, 147, 148, 149, 150, 151, 154, 155, 164}},
    {48, 4, 0, {23, 24, 25, 111}},
    {48, 3, 0, {113}},
    {64, 0, 0, {60, 80, 88, 105, 110, 120, 140, 160, 163}},
    {64, 1, 0, {165}},
};

class MsgCatalogueTest : public ProgramFolderTest {};

TEST_F(MsgCatalogueTest, EveryMessageHasItsIconButtonsAndDefault)
{
    // Collects the numbers seen so far; insert() reports false for a number listed twice, which
    // would otherwise hide a conflict between two groups.
    std::set<int> listed;
    for (const Group &group : groups) {
        for (int number : group.numbers) {
            SCOPED_TRACE(number);
            EXPECT_TRUE(listed.insert(number).second);
            const MsgBoxRequest request = gfnMsgRequest(number, {});
            EXPECT_EQ(request.iMsgIcon, group.icon);
            EXPECT_EQ(request.iButtons, group.buttons);
            EXPECT_EQ(request.iDefButton, group.defaultButton);
            EXPECT_FALSE(request.sPrompt.isEmpty());
        }
    }
    // Of 1 to 165, ten numbers are unused (2, 3, 4, 11, 15, 16, 17, 19, 63 and 96), which leaves
    // 155. A message added to the catalogue needs a place in the groups and a new count here.
    EXPECT_EQ(listed.size(), 155u);
}

TEST_F(MsgCatalogueTest, NumbersOutsideTheCatalogueGiveAnEmptyStarOkBox)
{
    // The ten gaps inside the range, and numbers below and above it. Such a request is still a
    // complete one, with default values, and not an error.
    for (int number : {-1, 0, 2, 3, 4, 11, 15, 16, 17, 19, 63, 96, 166, 32767}) {
        SCOPED_TRACE(number);
        const MsgBoxRequest request = gfnMsgRequest(number, {});
        EXPECT_TRUE(request.sPrompt.isEmpty());
        EXPECT_EQ(request.iMsgIcon, 0);
        EXPECT_EQ(request.iButtons, mbbOk);
        EXPECT_EQ(request.iDefButton, mbdFirst);
    }
}

TEST_F(MsgCatalogueTest, TextsKeepTheirLineBreaksAndComposedValues)
{
    // The limit is in milliseconds: 600000 / 60000 = 10, which message 145 shows in full-width
    // digits as １０.
    gState().glMaxRecordTime = 600000;
    // The comparison is exact, so \r and \r\n are not interchangeable; message 6 uses the first
    // and message 36 the second.
    const struct {
        int number;
        const char *text;
    } cases[] = {
        {1, "選択行を削除しますか？"},
        {6, "同じ日付の登録があります。\r上書きしますか？"},
        {36, "祝日の既定値を変更しますか？\r\nこの変更は新規に作成されるファイルに影響します。"},
        {40, "６４番目のステップが消去されます。\r\nよろしいですか？"},
        {42, "最大登録ステップ数（６４）より後には登録できません。"},
        {91, "ファイル名には次の文字は使用できません。\r\n\\/:,;*?\"<>|"},
        {127, "最大連結ステップ数(20)を超えています。"},
        {145, "作成音声の総録音時間が １０ 分を超えています。"},
        {149, "定時放送の間隔は３０秒以上あけてください。"},
        {150, "定時放送の間隔は３０秒以上あけてください。\r\n他のパターンに２３：５９：３０より後の登録があります。"},
        {151, "定時放送の間隔は３０秒以上あけてください。\r\n他のパターンに００：００：３０より前の登録があります。"},
        {165, "装置用データ作成中は作成先ドライブを取り外さないでください。\r\n装置用データ作成には数分かかることがあります。"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.number);
        EXPECT_EQ(gfnMsgRequest(c.number, {}).sPrompt, QString::fromUtf8(c.text));
    }
}

TEST_F(MsgCatalogueTest, MaximumRecordingTimeKeepsAFractionOfAMinute)
{
    // 90000 / 60000 = 1.5, so the fraction is neither rounded nor cut, and its point is full-width
    // too.
    gState().glMaxRecordTime = 90000;
    EXPECT_EQ(gfnMsgRequest(145, {}).sPrompt, QStringLiteral("作成音声の総録音時間が １．５ 分を超えています。"));
}

TEST_F(MsgCatalogueTest, EditionTextsFollowTheEdition)
{
    const struct {
        bool school;
        int number;
        const char *text;
    } cases[] = {
        {true, 44, "授業時間外の時刻が指定されています。\r\n登録しますか？"},
        {false, 44, "業務時間外の時刻が指定されています。\r\n登録しますか？"},
        {true, 45, "授業時間外の時刻が指定されています。\r\n上書きしますか？"},
        {false, 45, "業務時間外の時刻が指定されています。\r\n上書きしますか？"},
        {true, 84, "本体のスケジュールファイルが学校用ではありません。"},
        {false, 84, "本体のスケジュールファイルが一般用ではありません。"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.number);
        // Set before each request, because the text is chosen when the request is built.
        gState().gfSchoolMode = c.school;
        EXPECT_EQ(gfnMsgRequest(c.number, {}).sPrompt, QString::fromUtf8(c.text));
    }
}

TEST_F(MsgCatalogueTest, ErrorMessageShowsTheErrorBeingCaught)
{
    try {
        throw QvrError(75, QStringLiteral("パス名が無効です。"));
    } catch (const QvrError &) {
        // Asked for inside the handler, while the error is still being handled. The second
        // argument is left out here, and the number and text of the caught error appear in the
        // message.
        EXPECT_EQ(gfnMsgRequest(100).sPrompt, QStringLiteral("エラー！\rNo.75\rパス名が無効です。"));
    }
}

TEST_F(MsgCatalogueTest, ShowMsgShowsTheCatalogueEntryAndReturnsTheAnswer)
{
    // Queued before the call, since the box is answered the moment it is shown.
    PromptSeam::queueAnswer(mbrYes);
    EXPECT_EQ(gfniShowMsg(1), mbrYes);
    ASSERT_EQ(PromptSeam::shown().size(), 1u);
    const PromptSeam::Prompt &shown = PromptSeam::shown().back();
    EXPECT_EQ(shown.kind, QStringLiteral("msgbox"));
    EXPECT_EQ(shown.number, 1);
    EXPECT_EQ(shown.text, QStringLiteral("選択行を削除しますか？"));
    EXPECT_EQ(shown.icon, mbiQuestion);
    EXPECT_EQ(shown.buttons, mbbYesNo);
    EXPECT_EQ(shown.defaultButton, mbdSecond);
}

TEST_F(MsgCatalogueTest, UnexpectedBoxesAndImpossibleAnswersAreReported)
{
    QStringList reports;
    // Collects complaints in a list instead of letting them fail the test, since here they are the
    // expected result.
    PromptSeam::setScripted(true, [&reports](const QString &what) { reports << what; });
    // Nothing queued: reported at once, and the box gives its focused button.
    EXPECT_EQ(gfniShowMsg(1), mbrNo);
    // An OK box cannot answer Yes.
    PromptSeam::queueAnswer(mbrYes);
    // Message 9 belongs to the group that has only an OK button.
    gfniShowMsg(9);
    ASSERT_EQ(reports.size(), 2);
    EXPECT_TRUE(reports[0].contains(QStringLiteral("no. 1")));
    EXPECT_TRUE(reports[1].contains(QStringLiteral("no button")));
    // The collecting handler refers to the local list and must not outlive this test. The one put
    // in its place turns every later complaint into a test failure.
    PromptSeam::setScripted(true, [](const QString &what) { ADD_FAILURE() << what.toStdString(); });
}

} // namespace
