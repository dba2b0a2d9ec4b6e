// The progress dialog of a chunked transfer: the counter, the phase texts, the operator's
// "中止" read at the next step, and the counters of debug mode.

#include "core/ProgramState.h"
#include "core/frmDlgProgress.h"
#include "link/LanFrame.h"
#include "session/TransferProgress.h"
#include "tests/support/ProgramFolderTest.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>

using namespace LanCommand;
using LanResult::resAbort;
using LanResult::resOK;

namespace {

// The dialog is reached through its loaded instance, not owned by the fixture, so TearDown unloads
// it; a Cancel press would otherwise carry over into the next test.
class TransferProgressTest : public ProgramFolderTest {
protected:
    void TearDown() override
    {
        frmDlgProgress::unload();
        ProgramFolderTest::TearDown();
    }
    // Looked up on each call, because a test may unload the dialog and a kept pointer would then
    // dangle.
    frmDlgProgress *dialog() { return frmDlgProgress::loaded(); }
    // Starts at -1 so that the reset to 0 by gsbTransferProgressShow can be seen.
    qint16 counter = -1;
};

TEST_F(TransferProgressTest, ShowOpensTheDialogNotModalAndStepsStopAtTheMaximum)
{
    gsbTransferProgressShow(counter, 5);
    EXPECT_EQ(counter, 0);
    ASSERT_TRUE(dialog());
    EXPECT_EQ(dialog()->windowTitle(), QStringLiteral("ファイル転送中"));
    EXPECT_EQ(dialog()->pgbWorking->maximum(), 5);
    EXPECT_EQ(dialog()->pgbWorking->value(), 0);
    EXPECT_TRUE(dialog()->isVisible());
    EXPECT_FALSE(dialog()->isModal());
    // Seven steps against a maximum of 5: the last two still return resOK but move neither the
    // counter nor the bar.
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(gfnbTransferProgressStep(counter, cmdSoundSend, {}, qint16(i + 1)), resOK);
    EXPECT_EQ(counter, 5);
    EXPECT_EQ(dialog()->pgbWorking->value(), 5);

    // With a maximum of 0 the counter is already at its limit and a step leaves it at 0.
    gsbTransferProgressShow(counter, 0);
    gfnbTransferProgressStep(counter, cmdSoundSend, {}, 1);
    EXPECT_EQ(counter, 0);
}

TEST_F(TransferProgressTest, EachCommandShowsItsPhaseAndOthersMoveNothing)
{
    const QList<QPair<quint8, QString>> phases{
        {cmdScheduleRecv, QStringLiteral("スケジュールファイル受信中")}, {cmdScheduleSend, QStringLiteral("スケジュールファイル送信中")},
        {cmdScheduleSendYear, QStringLiteral("スケジュールファイル送信中")}, {cmdSoundRecv, QStringLiteral("音声ファイル受信中")},
        {cmdSoundSend, QStringLiteral("音声ファイル送信中")},           {cmdSoundDelete, QStringLiteral("音声ファイル削除中")},
        {cmdRemoteLogRecv, QStringLiteral("リモート放送履歴受信中")}};
    // The maximum of 20 is well above the nine steps taken here, so the limit cannot hide a
    // missing count.
    gsbTransferProgressShow(counter, 20);
    for (const auto &[command, text] : phases) {
        gfnbTransferProgressStep(counter, command, {}, 1);
        EXPECT_EQ(dialog()->lblWorking->text(), text);
    }
    // The detail is joined straight onto the phase text, so the caller supplies the brackets.
    EXPECT_EQ(gfnbTransferProgressStep(counter, cmdSoundSend, QStringLiteral("(チャイム：16)"), 1), resOK);
    EXPECT_EQ(dialog()->lblWorking->text(), QStringLiteral("音声ファイル送信中(チャイム：16)"));

    const int value = dialog()->pgbWorking->value();
    const qint16 before = counter;
    // A command without a phase text still raises the counter, here from 8 to 9, but the bar and
    // the label stay as they were and the detail "x" is not shown.
    EXPECT_EQ(gfnbTransferProgressStep(counter, cmdTodayRecv, QStringLiteral("x"), 1), resOK);
    EXPECT_EQ(counter, before + 1);
    EXPECT_EQ(dialog()->pgbWorking->value(), value);
    EXPECT_EQ(dialog()->lblWorking->text(), QStringLiteral("音声ファイル送信中(チャイム：16)"));
}

TEST_F(TransferProgressTest, CancelIsReadAtEveryLaterStepUntilTheDialogIsLoadedAgain)
{
    gsbTransferProgressShow(counter, 10);
    EXPECT_EQ(gfnbTransferProgressStep(counter, cmdSoundSend, {}, 1), resOK);
    // The click itself stops nothing; the steps that follow report it. Reading the press does not
    // clear it, so each of them returns resAbort.
    QTest::mouseClick(dialog()->findChild<QPushButton *>(QStringLiteral("cmdCancel")), Qt::LeftButton);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(gfnbTransferProgressStep(counter, cmdSoundSend, {}, qint16(2 + i)), resAbort);
    // Shown again without a new load, the dialog keeps the press.
    gsbTransferProgressShow(counter, 10);
    EXPECT_EQ(gfnbTransferProgressStep(counter, cmdSoundSend, {}, 1), resAbort);

    frmDlgProgress::unload();
    // The press went with the unloaded dialog, so this step returns resOK even before the dialog
    // is shown again.
    EXPECT_EQ(gfnbTransferProgressStep(counter, cmdSoundSend, {}, 1), resOK);
    gsbTransferProgressShow(counter, 10);
    EXPECT_EQ(gfnbTransferProgressStep(counter, cmdSoundSend, {}, 1), resOK);
}

TEST_F(TransferProgressTest, DebugModeShowsTheSequenceAndTheCount)
{
    gsbTransferProgressShow(counter, 9);
    // The sequence numbers jump from 1 to 3, so that the sequence and the number of steps differ
    // when debug mode shows both.
    gfnbTransferProgressStep(counter, cmdSoundSend, {}, 1);
    gfnbTransferProgressStep(counter, cmdSoundSend, {}, 3);
    EXPECT_EQ(dialog()->lblSeq->text(), QString());
    EXPECT_EQ(dialog()->lblValue->text(), QString());
    EXPECT_EQ(dialog()->lblMax->text(), QString());

    gState().gfDebugMode = true;
    // Showing again sets the counter back to 0; without that the count below would be 4, not 2.
    gsbTransferProgressShow(counter, 9);
    gfnbTransferProgressStep(counter, cmdSoundSend, {}, 1);
    gfnbTransferProgressStep(counter, cmdSoundSend, {}, 3);
    // The sequence is the number passed in the last call, 3, while the value is the counter, 2,
    // with the slash that leads to the maximum.
    EXPECT_EQ(dialog()->lblSeq->text(), QStringLiteral("3"));
    EXPECT_EQ(dialog()->lblValue->text(), QStringLiteral("2/"));
    EXPECT_EQ(dialog()->lblMax->text(), QStringLiteral("9"));
}

} // namespace
