/*
 * Drives the core library's small windows with real Qt events: the progress box, the connecting
 * box, the folder picker and the sound icon. The two boxes are reached through static load and
 * unload calls, so the fixture unloads them after each test to keep one test's state out of the
 * next. In the progress box a cancel travels from the button to the mfCancel flag and comes out as
 * the return value of the next mfnfWorking call. The connecting box has no cancel; its tests cover
 * its window state and its timer-driven animation.
 */
#include "core/MainWindowRef.h"
#include "core/SoundIcon.h"
#include "core/frmDlgConnecting.h"
#include "core/frmDlgProgress.h"
#include "core/mdlFolderBrowse.h"

#include "platform/PromptSeam.h"
#include "tests/support/ProgramFolderTest.h"
#include "tests/support/TestWait.h"
#include "tests/support/WindowSystemClose.h"

#include <QLabel>
#include <QMainWindow>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

namespace {

class SmallDialogsTest : public ProgramFolderTest {
protected:
    void SetUp() override
    {
        ProgramFolderTest::SetUp();
        main.resize(800, 600);
        main.show();
        setMainWindow(&main);
    }
    void TearDown() override
    {
        // The boxes go while the main window is still registered, as unloading the progress box
        // also takes the busy pointer off that window.
        frmDlgProgress::unload();
        frmDlgConnecting::unload();
        setMainWindow(nullptr);
        ProgramFolderTest::TearDown();
    }
    QMainWindow main;
};

TEST_F(SmallDialogsTest, ProgressKeepsTheTextWhenNoneIsGivenAndMovesTheBar)
{
    frmDlgProgress *dialog = frmDlgProgress::load();
    dialog->pgbWorking->setMaximum(10);
    dialog->show();
    EXPECT_FALSE(frmDlgProgress::mfnfWorking(4, QStringLiteral("音声ファイル受信中")));
    // A null text leaves the label as the call before set it, while the bar still moves from 4 to
    // 5. False means that nobody has cancelled.
    EXPECT_FALSE(frmDlgProgress::mfnfWorking(5, QString()));
    EXPECT_EQ(dialog->findChild<QLabel *>(QStringLiteral("lblWorking"))->text(), QStringLiteral("音声ファイル受信中"));
    EXPECT_EQ(dialog->findChild<QProgressBar *>(QStringLiteral("pgbWorking"))->value(), 5);
    EXPECT_EQ(main.cursor().shape(), Qt::BusyCursor);
    // Centred in the main window's client area.
    EXPECT_EQ(dialog->pos(), main.mapToGlobal(QPoint((main.width() - dialog->width()) / 2,
                                                    (main.height() - dialog->height()) / 2)));
}

TEST_F(SmallDialogsTest, CancelIsSeenByTheNextWorkingCall)
{
    frmDlgProgress *dialog = frmDlgProgress::load();
    dialog->show();
    QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("cmdCancel")), Qt::LeftButton);
    EXPECT_TRUE(frmDlgProgress::mfnfWorking(0, QString()));

    // A click still waiting in the event queue is taken inside the call.
    dialog->mfCancel = false;
    // A zero timer fires only when events are processed, so mfnfWorking has to let the queue run
    // before it reads the flag. With the flag cleared just above, a true result can come only from
    // this click.
    QTimer::singleShot(0, dialog->cmdCancel, &QPushButton::click);
    EXPECT_TRUE(frmDlgProgress::mfnfWorking(1, QString()));

    // A fresh load starts uncancelled; an unloaded dialog never reports a cancel, and takes its
    // busy pointer with it.
    EXPECT_EQ(main.cursor().shape(), Qt::BusyCursor);
    frmDlgProgress::unload();
    EXPECT_EQ(main.cursor().shape(), Qt::ArrowCursor);
    EXPECT_FALSE(frmDlgProgress::mfnfWorking(2, QString()));
    EXPECT_FALSE(frmDlgProgress::load()->mfCancel);
}

// Only 中止 stops the work: the window system's close and Esc leave the dialog where it is.
TEST_F(SmallDialogsTest, ProgressRefusesTheWindowSystemsCloseAndEscape)
{
    frmDlgProgress *dialog = frmDlgProgress::load();
    dialog->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog));
    EXPECT_FALSE(dialog->windowFlags().testFlag(Qt::WindowCloseButtonHint));
    // Leaving the close button off the title bar is not enough, since the window system can still
    // send a close; the box has to refuse that as well.
    EXPECT_FALSE(windowSystemClose(*dialog));
    QTest::keyClick(dialog, Qt::Key_Escape);
    EXPECT_TRUE(dialog->isVisible());
    // Neither refused attempt may count as a cancel, so the work is told to go on.
    EXPECT_FALSE(frmDlgProgress::mfnfWorking(1, QString()));
    QTest::mouseClick(dialog->cmdCancel, Qt::LeftButton);
    EXPECT_TRUE(frmDlgProgress::mfnfWorking(2, QString()));
}

// Loading the box yields to nothing: a click waiting in the queue (a double click's second
// press) must not reach the screen before the handler that loads the box has locked it.
TEST_F(SmallDialogsTest, LoadingConnectingRunsNoWaitingEvent)
{
    bool ran = false;
    QTimer::singleShot(0, [&ran] { ran = true; });
    frmDlgConnecting::load()->show();
    EXPECT_FALSE(ran);
    // Shows that the timer really was pending during the load, and lets the lambda run while the
    // local it refers to still exists.
    QTRY_VERIFY(ran);
}

// The title bar offers no way out, and what the window system does anyway is undone.
TEST_F(SmallDialogsTest, TheOperatorCannotCloseMinimiseOrMaximiseConnecting)
{
    frmDlgConnecting *dialog = frmDlgConnecting::load();
    dialog->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog));
    const Qt::WindowFlags flags = dialog->windowFlags();
    for (Qt::WindowType button : {Qt::WindowCloseButtonHint, Qt::WindowMinimizeButtonHint, Qt::WindowMaximizeButtonHint,
                                  Qt::WindowSystemMenuHint})
        EXPECT_FALSE(flags.testFlag(button)) << button;
    EXPECT_FALSE(windowSystemClose(*dialog));
    QTest::keyClick(dialog, Qt::Key_Escape);
    for (Qt::WindowState state : {Qt::WindowMinimized, Qt::WindowMaximized}) {
        dialog->setWindowState(state);
        // No event loop runs between the two calls, so the box has to undo the state while
        // setWindowState is still delivering its change event.
        EXPECT_EQ(dialog->windowState(), Qt::WindowNoState) << state;
    }
    EXPECT_TRUE(dialog->isVisible());
    dialog->close();   // the program's own close goes through
    EXPECT_FALSE(dialog->isVisible());
}

TEST_F(SmallDialogsTest, ConnectingAnimatesWhileShownAndRestartsAtTheFirstFrame)
{
    frmDlgConnecting *dialog = frmDlgConnecting::load();
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("通信中です"));
    EXPECT_EQ(dialog->imgProgress.size(), 10u);
    // The index counts from 1 but imgProgress from 0, so index 2 below goes with imgProgress[1].
    EXPECT_EQ(dialog->imageIndex(), 1);
    dialog->show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(dialog));
    QSignalSpy ticks(dialog->tmrImageChange, &QTimer::timeout);
    ASSERT_TRUE(ticks.wait(1000));
    EXPECT_EQ(dialog->imageIndex(), 2);
    // Compared as images because QPixmap has no equality operator.
    EXPECT_EQ(dialog->picProgress->pixmap().toImage(), dialog->imgProgress[1].toImage());

    // Hiding both stops the timer and puts the first frame back, so the next show never begins in
    // the middle of the cycle.
    dialog->hide();
    EXPECT_FALSE(dialog->tmrImageChange->isActive());
    EXPECT_EQ(dialog->imageIndex(), 1);
    EXPECT_EQ(dialog->picProgress->pixmap().toImage(), dialog->imgProgress[0].toImage());
    dialog->show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(dialog));
    EXPECT_TRUE(dialog->tmrImageChange->isActive());
    EXPECT_EQ(dialog->imageIndex(), 1);
}

TEST_F(SmallDialogsTest, ConnectingAnimationWrapsAfterTheTenthFrame)
{
    frmDlgConnecting *dialog = frmDlgConnecting::load();
    dialog->show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(dialog));
    // One millisecond a tick lets a full cycle of ten frames fit well inside the two-second limit.
    dialog->tmrImageChange->setInterval(1);
    QSignalSpy ticks(dialog->tmrImageChange, &QTimer::timeout);
    EXPECT_TRUE(testWaitFor([&ticks] { return ticks.count() >= 10; }, 2000));
    // Stopped before the comparison so that the index and the tick count stay in step.
    dialog->tmrImageChange->stop();
    // The wait may let through more than ten ticks, so the frame is worked out from the count: 10
    // ticks give 0 + 1 = 1, back at the start, and 13 give 3 + 1 = 4.
    EXPECT_EQ(dialog->imageIndex(), ticks.count() % 10 + 1);
}

TEST_F(SmallDialogsTest, FolderPickerFallsBackOnCancel)
{
    const QString initial = QStringLiteral("/srv/qvr");
    // One slash and 258 letters make 259 characters, to show that a long answer comes back uncut.
    const QString longPath = QLatin1Char('/') + QString(258, QLatin1Char('d'));
    const struct {
        QString answer;
        bool emptyOnCancel;
        QString result;
    } cases[] = {
        {QString(), false, initial},
        {QString(), true, QString()},
        {longPath, true, longPath},
    };
    // A null answer plays the cancel: the picker then gives back the initial folder, or an empty
    // string when emptyOnCancel is set. The answer is queued before the call that uses it.
    for (const auto &c : cases) {
        PromptSeam::queueAnswer(c.answer);
        EXPECT_EQ(gfnsBrowseFolder(&main, initial, QStringLiteral("フォルダの選択"), false, c.emptyOnCancel), c.result);
    }
    EXPECT_EQ(longPath.size(), 259);
}

TEST_F(SmallDialogsTest, SoundIconKeepsItsSizeAndGivesFourIcons)
{
    SoundIcon icon;
    // One size is too wide, one too small and one wrong only in height; each must snap back to 28
    // by 28.
    for (const QSize size : {QSize(100, 40), QSize(1, 1), QSize(28, 60)}) {
        icon.resize(size);
        EXPECT_EQ(icon.size(), QSize(28, 28));
    }
    for (int index = 1; index <= 4; ++index)
        EXPECT_EQ(icon.GetIcon(index).size(), QSize(16, 16)) << index;
    EXPECT_NE(icon.GetIcon(1).toImage(), icon.GetIcon(2).toImage());
    // Valid indexes run from 1 to 4; the neighbours on both sides give a null pixmap rather than
    // the nearest icon.
    EXPECT_TRUE(icon.GetIcon(0).isNull());
    EXPECT_TRUE(icon.GetIcon(5).isNull());
}

} // namespace
