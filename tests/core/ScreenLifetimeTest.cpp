// A screen unloaded while one of its handlers waits in a box, in each way a screen goes (its
// close, its own deferred deletion, the single-instance unload, its frame's close): it is gone
// from view and from its accessor at once, its object stays until the handler has returned, and
// the handler stops at the box.

#include "core/FormLoaded.h"
#include "core/MainWindowRef.h"
#include "core/ScreenKit.h"
#include "core/SingleInstance.h"
#include "core/frmMsgBox.h"
#include "platform/MsgBoxCodes.h"
#include "platform/PromptSeam.h"
#include "tests/support/ProgramFolderTest.h"

#include <QCoreApplication>
#include <QMainWindow>
#include <QMdiArea>
#include <QPointer>
#include <QPushButton>
#include <QTest>

namespace {

class LifetimeScreen : public QWidget, public SingleInstance<LifetimeScreen> {
public:
    LifetimeScreen()
    {
        cmdAsk = named(new QPushButton(this), "cmdAsk");
        connectGuarded(cmdAsk, &QPushButton::clicked, this, &LifetimeScreen::cmdAsk_Click);
    }
    QPushButton *cmdAsk;
    int *answered = nullptr; // where the handler puts the answer it went on with

private:
    void cmdAsk_Click() { *answered = frmMsgBox::ShowModeless(QStringLiteral("よろしいですか？"), mbiQuestion, mbbYesNo, mbdFirst); }
};

enum class Way { Close, DeleteLater, Unload, FrameClose };

class ScreenLifetimeTest : public ProgramFolderTest, public ::testing::WithParamInterface<Way> {
protected:
    void TearDown() override
    {
        LifetimeScreen::unload();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        setMainWindow(nullptr);
        ProgramFolderTest::TearDown();
    }
    void unloadScreen(LifetimeScreen *screen)
    {
        switch (GetParam()) {
        case Way::Close: screen->close(); break;
        case Way::DeleteLater: screen->deleteLater(); break;
        case Way::Unload: LifetimeScreen::unload(); break;
        case Way::FrameClose: childWindowFrame(screen)->close(); break;
        }
    }
};

TEST_P(ScreenLifetimeTest, AScreenUnloadedUnderItsBoxOutlivesItsHandlerWhichStopsThere)
{
    QMainWindow main;
    main.setCentralWidget(new QMdiArea);
    setMainWindow(&main);
    main.show();
    QPointer<LifetimeScreen> screen = LifetimeScreen::load();
    int answered = -1;
    screen->answered = &answered;
    showChildWindow(screen);
    bool aliveInTheBox = false;
    PromptSeam::queueInteraction([&](QWidget *box) {
        unloadScreen(screen);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        aliveInTheBox = !screen.isNull();
        EXPECT_EQ(LifetimeScreen::loaded(), nullptr);
        EXPECT_FALSE(gfnfIsFormLoaded(screen));
        QTest::mouseClick(static_cast<frmMsgBox *>(box)->cmdResult[mbrYes], Qt::LeftButton);
    });
    screen->cmdAsk->click();
    EXPECT_TRUE(aliveInTheBox);
    EXPECT_EQ(answered, -1);
    QTRY_VERIFY(screen.isNull());
    EXPECT_EQ(PromptSeam::pendingAnswers(), 0);
}

std::string wayName(const ::testing::TestParamInfo<Way> &info)
{
    const char *names[] = {"Close", "DeleteLater", "Unload", "FrameClose"};
    return names[int(info.param)];
}

INSTANTIATE_TEST_SUITE_P(Ways, ScreenLifetimeTest, ::testing::Values(Way::Close, Way::DeleteLater, Way::Unload, Way::FrameClose),
                         wayName);

} // namespace
