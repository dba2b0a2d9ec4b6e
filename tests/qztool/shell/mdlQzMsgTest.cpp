/*
 * Checks the tool's message catalogue and the boxes built from it. gfnQzMsgRequest() turns a
 * number into text, icon, buttons and default button, and the shared gfniShowMsg() is expected to
 * give the tool's wording and caption. Tests that need a look at the box while it is open queue an
 * interaction, which must also close it.
 */
#include "core/frmMsgBox.h"
#include "core/mdlErrorReport.h"
#include "core/mdlMsg.h"
#include "platform/PromptSeam.h"
#include "qztool/shell/QzMsgBoxHook.h"
#include "qztool/shell/mdlQzMsg.h"
#include "tests/qztool/shell/QzFixture.h"

#include <QKeyEvent>
#include <QPushButton>
#include <QTest>

namespace {

class QzMsgTest : public QzFixture {
protected:
    void TearDown() override
    {
        // The hook is static and would outlive the test, so it is removed here before the base
        // fixture takes its own things down.
        frmMsgBox::setShowingHook({});
        QzFixture::TearDown();
    }
};

struct CatalogueCase {
    int number;
    const char *text;
    int icon;
    int buttons;
    int defaultButton;
};

// The tool's own wording, the default-No questions, the OK/Cancel boxes and the half-width stop.
const CatalogueCase cases[] = {
    {1, "選択行を削除しますか？", mbiQuestion, mbbYesNo, mbdSecond},
    {20019, "ネットワーク設定と違うＩＰアドレスが設定されています。\r\nよろしいですか？", mbiQuestion, mbbYesNo, mbdSecond},
    {165, "ＱＺ設定データ作成中は作成先ドライブを取り外さないでください。", mbiInformation, mbbOkCancel, mbdFirst},
    {20020, "登録用のアドレスなので設定できません｡", mbiExclamation, mbbOk, mbdFirst},
    {164, "別のパソコンからＱＺ設定データが参照されたため、書き込みに失敗しました。", mbiExclamation, mbbOk, mbdFirst},
    {92, "指定されたフォルダは使用できません。\r\nアクセス権限が無い可能性があります。", mbiCritical, mbbOk, mbdFirst},
    {64, "メディアが準備されていないか、フォーマットされていません。\r\n今すぐフォーマットしますか？", mbiQuestion, mbbYesNo, mbdFirst},
    {65, "このメディアは、書き込みプロテクトされています。\r書き込みプロテクトを解除して、「ＯＫ」ボタンをクリックしてください。", mbiCritical, mbbOkCancel, mbdFirst},
    {104, "時刻の区切り記号がデフォルト値':'と異なっています。\rこの設定では、アプリケーションが正しく動作しない可能性があります。\rロケールの設定（環境変数 LC_ALL、LC_TIME、LANG）で時刻の区切り記号を確認してください。", mbiExclamation, mbbOk, mbdFirst},
    {20017, "", 0, mbbOk, mbdFirst},  // the gap in the tool's own numbers
    {6, "", 0, mbbOk, mbdFirst},      // a message of QVR-PC only
};

TEST_F(QzMsgTest, CatalogueGivesTheToolsRequests)
{
    for (const CatalogueCase &c : cases) {
        SCOPED_TRACE(c.number);
        const MsgBoxRequest request = gfnQzMsgRequest(c.number);
        EXPECT_EQ(request.sPrompt, QString::fromUtf8(c.text));
        EXPECT_EQ(request.iMsgIcon, c.icon);
        EXPECT_EQ(request.iButtons, c.buttons);
        EXPECT_EQ(request.iDefButton, c.defaultButton);
    }
}

TEST_F(QzMsgTest, ErrorMessageShowsTheErrorBeingHandled)
{
    // The error is handed in by the caller, and its number and description become lines two and
    // three of the prompt.
    EXPECT_EQ(gfnQzMsgRequest(100, ErrorInfo{3051, QStringLiteral("使用中です。")}).sPrompt,
              QStringLiteral("エラー！\rNo.3051\r使用中です。"));
}

// The shared routines of core ask gfniShowMsg by number: in the tool they get the tool's box.
TEST_F(QzMsgTest, SharedShowMsgUsesTheToolsCatalogueAndCaption)
{
    QString caption;
    // The caption has to be copied while the box is open. Escape then closes it, which on this
    // OK-only box counts as OK.
    PromptSeam::queueInteraction([&](QWidget *box) {
        caption = box->windowTitle();
        QTest::keyClick(box, Qt::Key_Escape);
    });
    EXPECT_EQ(gfniShowMsg(20016), mbrOk);
    EXPECT_EQ(caption, QStringLiteral("QVR-QZ290"));
    ASSERT_EQ(PromptSeam::shown().size(), 1u);
    EXPECT_EQ(PromptSeam::shown()[0].text, QStringLiteral("登録がありません。"));
}

TEST_F(QzMsgTest, BoxTakesAVisibleMonitorOutOfTheTopBandForGood)
{
    gsbInstallQzMsgBoxHook();
    QWidget monitor;
    // A plain widget with the monitor's object name and topmost flag is enough here.
    monitor.setObjectName(QStringLiteral("frmMonitorQZ"));
    monitor.setWindowFlag(Qt::WindowStaysOnTopHint, true);
    // Changing window flags hides a widget that is already visible, so the flag is set before
    // show().
    monitor.show();
    // Starts as true so that the check fails if the interaction does not run.
    bool topDuringBox = true;
    PromptSeam::queueInteraction([&](QWidget *box) {
        topDuringBox = monitor.windowFlags().testFlag(Qt::WindowStaysOnTopHint);
        box->findChild<QPushButton *>(QStringLiteral("cmdResult_1"))->click();
    });
    EXPECT_EQ(gfniShowMsg(110), mbrOk);
    EXPECT_FALSE(topDuringBox);
    // The flag is not put back when the box closes, so the monitor stays an ordinary window.
    EXPECT_FALSE(monitor.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
}

TEST_F(QzMsgTest, ErrorReportWritesTheToolsDebugLogInDebugModeOnly)
{
    gsbErrorReport(QStringLiteral("見えない"), false);
    EXPECT_FALSE(QFile::exists(programFile(QStringLiteral("QVR-PCQZ.log"))));

    gQz().gfDebugMode = true;
    PromptSeam::queueAnswer(mbrOk); // debug mode shows the text in the standard box
    gsbErrorReport(QStringLiteral("ネットワーク用の項目が無い"), false);
    const QString log = QString::fromUtf8(readWholeFile(programFile(QStringLiteral("QVR-PCQZ.log"))));
    EXPECT_TRUE(log.endsWith(QStringLiteral(" エラー！\tネットワーク用の項目が無い\r\n"))) << log.toStdString();
    // The report goes to the tool's own log file, and the one named QVR-PC.log must not appear
    // beside it.
    EXPECT_FALSE(QFile::exists(programFile(QStringLiteral("QVR-PC.log"))));
}

} // namespace
