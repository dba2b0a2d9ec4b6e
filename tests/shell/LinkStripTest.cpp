// The main window's link strip over a real session: the unit's mode shows in it, its buttons
// press the network toolbar of the screen that owns the session, and its clock button sends
// the PC's clock to the unit.

#include "core/ProgramState.h"
#include "link/LanFrame.h"
#include "session/NetStatusStrip.h"
#include "session/NetworkToolbar.h"
#include "session/frmNetLog.h"
#include "session/mdlNetwork.h"
#include "shell/StartRoutine.h"
#include "shell/frmMain.h"
#include "shell/frmMainMenu.h"
#include "tests/shell/StartUpFixture.h"
#include "tests/support/FakeUnit.h"
#include "tests/support/TestWait.h"

#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

namespace {

// Runs the main window's strip against a fake unit listening on this machine. The fixture starts
// the program and points its state at the fake unit, and openSession then builds a bare widget
// with a toolbar to stand in for the screen that owns the session. Each test sets the unit or
// program state it needs before or just after openSession, then clicks in the main window or
// closes the session and looks at the other end: the toolbar's signal, the unit's clock or the
// menu.
class LinkStripTest : public StartUpFixture {
protected:
    void SetUp() override
    {
        StartUpFixture::SetUp();
        ASSERT_TRUE(unit.listen());
        // The length 16 is given because the header ends in zero bytes, where a plain C string
        // would stop; zeros then pad it to 65536 bytes.
        QByteArray schedule = QByteArray("QVR-X740SCHL\x01\x02\x00\x00", 16).leftJustified(65536, '\0');
        unit.state().setSchedule(schedule);
        ASSERT_TRUE(gfnfStartProgram(environment(QStringLiteral("/school"))));
        gState().gbUnitIp = {127, 0, 0, 1};
        gState().glUnitPort = unit.port();
        frmNetLog *hub = frmNetLog::load();
        hub->timing = {10, 10, 10, 20, 10, 20, 10};
        hub->tcpSock->setFrameGap(5);
    }
    void TearDown() override
    {
        // The screen goes while the session's objects still exist, and takes its toolbar with it;
        // it is null where no session was opened.
        delete screen;
        frmNetLog::unload();
        StartUpFixture::TearDown();
    }
    // A transfer screen with its toolbar, in a session whose start-up is done.
    void openSession()
    {
        screen = new QWidget;
        screen->setObjectName(QStringLiteral("frmNetSendReceive"));
        netTool = new NetworkToolbar(screen);
        QVRTcpipSocket *link = gsbNetSessionOpen(screen, 17);
        // Start-up ends here: the first keep-alive frame to arrive in mode 10 sets mode 0, which
        // the wait below looks for.
        QObject::connect(link, &QVRTcpipSocket::ReceiveComplete, screen, [](qint32, const QByteArray &frame) {
            if (lanCommandOf(frame) == LanCommand::cmdConnKeep && frmNetLog::loaded()->NetMode == 10)
                frmNetLog::loaded()->NetMode = 0;
        });
        ASSERT_TRUE(testWaitFor([] { return frmNetLog::loaded()->NetMode == 0; }, 5000));
        gsbNetToolbarState(screen->objectName(), true);
    }

    FakeUnit unit;
    // Owned by the fixture; netTool is its child and is not deleted separately.
    QWidget *screen = nullptr;
    NetworkToolbar *netTool = nullptr;
};

TEST_F(LinkStripTest, TheStripShowsTheUnitAndForwardsCancelToTheOwnersToolbar)
{
    unit.state().setMode(0x21); // a manual broadcast on air
    openSession();
    frmMain *main = frmMain::loaded();
    EXPECT_EQ(main->lblModeStatus->text(), QStringLiteral("手動放送中"));
    EXPECT_TRUE(main->lblModeStatus->isEnabled());
    ASSERT_TRUE(main->cmdCancel->isEnabled());
    EXPECT_TRUE(main->cmdActMode->isEnabled());
    EXPECT_FALSE(main->cmdStart->isEnabled());

    QSignalSpy cancel(netTool, &NetworkToolbar::NetToolClickCancel);
    // Queued first, since the click asks its question before it returns.
    PromptSeam::queueAnswer(mbrYes);
    QTest::mouseClick(main->cmdCancel, Qt::LeftButton);
    EXPECT_EQ(cancel.size(), 1);
}

TEST_F(LinkStripTest, TheClockButtonSendsThePcsClockInDebugMode)
{
    gState().gfDebugMode = true;
    openSession();
    frmMain *main = frmMain::loaded();
    ASSERT_FALSE(main->cmdTimeAdjust->isHidden());
    ASSERT_TRUE(main->cmdTimeAdjust->isEnabled());
    const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
    QTest::mouseClick(main->cmdTimeAdjust, Qt::LeftButton);
    ASSERT_TRUE(testWaitFor([&] { return unit.state().clock().isValid(); }, 5000));
    // The bound drops to a whole second: a click at 12:00:05.700 gives 12:00:04.000, so a unit
    // clock of 12:00:05.000 passes.
    EXPECT_GE(unit.state().clock(), before.addMSecs(-before.time().msec()));
    EXPECT_LE(unit.state().clock(), QDateTime::currentDateTime());
}

TEST_F(LinkStripTest, ClosingTheSessionOfAScreenShowsTheMainMenuAgain)
{
    frmMainMenu *menu = frmMainMenu::loaded();
    ASSERT_TRUE(menu);
    openSession();
    // Hidden and disabled first, so that the checks after the close prove it restored both.
    menu->msbHideMenu(); // as when the menu opened the screen
    menu->setEnabled(false);
    ASSERT_FALSE(menu->isVisible());
    gsbNetSessionClose(screen, true);
    EXPECT_FALSE(frmNetLog::loaded()->isLoaded());
    EXPECT_TRUE(menu->isVisible());
    EXPECT_TRUE(menu->isEnabled());
    EXPECT_TRUE(menu->cmdMenu.at(99)->isEnabled());
}

} // namespace
