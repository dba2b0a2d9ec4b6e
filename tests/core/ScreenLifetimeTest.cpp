// A screen unloaded while one of its handlers waits in a box or a folder picker, in each way a
// screen goes (its close, its own deferred deletion, the single-instance unload, its frame's
// close): it is gone from view and from its accessor at once, its object stays until the handler
// has returned, and the handler stops at the wait. The picker closes with it, as if cancelled.
// A screen whose close is only on its way (a session that ended queued it) is as good as
// unloaded for its handlers: a wait answered before the close has run stops them all the same.

#include "core/FormLoaded.h"
#include "core/MainWindowRef.h"
#include "core/ScreenKit.h"
#include "core/ScreenLifetime.h"
#include "core/SingleInstance.h"
#include "core/frmMsgBox.h"
#include "core/mdlFolderBrowse.h"
#include "platform/MsgBoxCodes.h"
#include "platform/PromptSeam.h"
#include "tests/support/ProgramFolderTest.h"

#include <QCoreApplication>
#include <QDir>
#include <QDialog>
#include <QMainWindow>
#include <QMdiArea>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <tuple>

namespace {

class LifetimeScreen : public QWidget, public SingleInstance<LifetimeScreen> {
public:
    LifetimeScreen()
    {
        cmdAsk = named(new QPushButton(this), "cmdAsk");
        cmdPick = named(new QPushButton(this), "cmdPick");
        connectGuarded(cmdAsk, &QPushButton::clicked, this, &LifetimeScreen::cmdAsk_Click);
        connectGuarded(cmdPick, &QPushButton::clicked, this, &LifetimeScreen::cmdPick_Click);
    }
    QPushButton *cmdAsk;
    QPushButton *cmdPick;
    int *answered = nullptr; // where the handler puts the answer it went on with

private:
    void cmdAsk_Click() { *answered = frmMsgBox::ShowModeless(QStringLiteral("よろしいですか？"), mbiQuestion, mbbYesNo, mbdFirst); }
    void cmdPick_Click()
    {
        *answered = gfnsBrowseFolder(this, QDir::tempPath(), QStringLiteral("フォルダ"), false, true).isEmpty() ? 0 : 1;
    }
};

enum class Way { Close, DeleteLater, Unload, FrameClose };
enum class Wait { Box, Picker };

class ScreenLifetimeTest : public ProgramFolderTest, public ::testing::WithParamInterface<std::tuple<Way, Wait>> {
protected:
    void TearDown() override
    {
        LifetimeScreen::unload();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        setMainWindow(nullptr);
        ProgramFolderTest::TearDown();
    }
    static Wait wait() { return std::get<1>(GetParam()); }
    // Shows the screen in the main window; its handlers put their answers in `answered`.
    LifetimeScreen *openScreen(int &answered)
    {
        main.setCentralWidget(new QMdiArea);
        setMainWindow(&main);
        main.show();
        LifetimeScreen *screen = LifetimeScreen::load();
        screen->answered = &answered;
        showChildWindow(screen);
        return screen;
    }
    void unloadScreen(LifetimeScreen *screen)
    {
        switch (std::get<0>(GetParam())) {
        case Way::Close: screen->close(); break;
        case Way::DeleteLater: screen->deleteLater(); break;
        case Way::Unload: LifetimeScreen::unload(); break;
        case Way::FrameClose: childWindowFrame(screen)->close(); break;
        }
    }

    QMainWindow main;
};

TEST_P(ScreenLifetimeTest, AScreenUnloadedUnderItsWaitOutlivesItsHandlerWhichStopsThere)
{
    int answered = -1;
    QPointer<LifetimeScreen> screen = openScreen(answered);
    bool aliveInTheWait = false;
    bool waitClosed = false;
    PromptSeam::queueInteraction([&](QWidget *window) {
        unloadScreen(screen);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        aliveInTheWait = !screen.isNull();
        EXPECT_EQ(LifetimeScreen::loaded(), nullptr);
        EXPECT_FALSE(gfnfIsFormLoaded(screen));
        waitClosed = !window->isVisible();
        // Events still wait for the screen as its handler returns.
        QCoreApplication::postEvent(screen, new QEvent(QEvent::User));
        if (window->isVisible() && wait() == Wait::Box)
            QTest::mouseClick(static_cast<frmMsgBox *>(window)->cmdResult[mbrYes], Qt::LeftButton);
        else if (window->isVisible())
            static_cast<QDialog *>(window)->accept();
    });
    (wait() == Wait::Box ? screen->cmdAsk : screen->cmdPick)->click();
    EXPECT_TRUE(aliveInTheWait);
    EXPECT_EQ(answered, -1);
    if (wait() == Wait::Picker) {
        EXPECT_TRUE(waitClosed) << "the picker stayed open over the unloaded screen";
    }
    QTRY_VERIFY(screen.isNull());
    EXPECT_EQ(PromptSeam::pendingAnswers(), 0);
}

std::string caseName(const ::testing::TestParamInfo<std::tuple<Way, Wait>> &info)
{
    const char *ways[] = {"Close", "DeleteLater", "Unload", "FrameClose"};
    const char *waits[] = {"Box", "Picker"};
    return std::string(ways[int(std::get<0>(info.param))]) + waits[int(std::get<1>(info.param))];
}

using ScreenCloseSoonTest = ScreenLifetimeTest;

TEST_P(ScreenCloseSoonTest, AWaitAnsweredBeforeTheCloseRunsStopsTheHandler)
{
    int answered = -1;
    QPointer<LifetimeScreen> screen = openScreen(answered);
    bool shownAtAnswer = false;
    PromptSeam::queueInteraction([&](QWidget *window) {
        closeSoon(screen);
        shownAtAnswer = screen->isVisible();
        if (wait() == Wait::Box)
            QTest::mouseClick(static_cast<frmMsgBox *>(window)->cmdResult[mbrYes], Qt::LeftButton);
        else
            static_cast<QDialog *>(window)->accept();
    });
    (wait() == Wait::Box ? screen->cmdAsk : screen->cmdPick)->click();
    EXPECT_TRUE(shownAtAnswer) << "the close ran before the wait was answered";
    EXPECT_EQ(answered, -1);
    QTRY_VERIFY(screen.isNull());
    EXPECT_EQ(PromptSeam::pendingAnswers(), 0);
}

INSTANTIATE_TEST_SUITE_P(Waits, ScreenCloseSoonTest,
                         ::testing::Combine(::testing::Values(Way::Close), ::testing::Values(Wait::Box, Wait::Picker)),
                         [](const ::testing::TestParamInfo<std::tuple<Way, Wait>> &info) {
                             return std::string(std::get<1>(info.param) == Wait::Box ? "Box" : "Picker");
                         });

INSTANTIATE_TEST_SUITE_P(Ways, ScreenLifetimeTest,
                         ::testing::Combine(::testing::Values(Way::Close, Way::DeleteLater, Way::Unload, Way::FrameClose),
                                            ::testing::Values(Wait::Box, Wait::Picker)),
                         caseName);

} // namespace
