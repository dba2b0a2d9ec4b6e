// The tray menu after a session that ended otherwise than by its own unload: the unit hanging up
// instead of answering the registration's disconnect, the unit closing the link of the editor's
// transfer, and a transfer whose re-read the unit refused, its disconnect answered. The clerk
// gets the menu back each time, and no screen opened meanwhile lets it open under it. A
// registration that held the shown monitor and whose link the unit closed gives the monitor back.

#include "platform/MsgBoxCodes.h"
#include "platform/PromptSeam.h"
#include "qztool/adapters/QzAdapterLinks.h"
#include "qztool/adapters/frmSettingQZ.h"
#include "qztool/adapters/frmMonitorQZ.h"
#include "qztool/adapters/mdlSettingQZ.h"
#include "qztool/shell/mdlQzSetting.h"
#include "tests/qztool/shell/QzSessionFixture.h"
#include "tests/support/TestWait.h"

#include <QCoreApplication>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>

using namespace LanCommand;
using namespace LanResult;

namespace {

class QzTrayMenuAfterSessionTest : public QzSessionFixture {
protected:
    void SetUp() override
    {
        QzSessionFixture::SetUp();
        useOwnTempFolder();
    }
    void TearDown() override
    {
        PromptSeam::clear();
        frmSettingQZ::unload();
        frmMonitorQZ::unloadMonitor();
        QzSessionFixture::TearDown();
    }
    void startTool(bool monitoring)
    {
        normalStart(monitoring);
        gsbInstallQzLinks();
        if (monitoring) {
            gQz().glMonitorPort = freeUdpPort(); // stored, for the start to read: apart from the runs beside this one
            ASSERT_TRUE(gfnfSetNetworkSetting(1, 1));
        }
        ASSERT_TRUE(frmMain::Main(environment));
    }
    static bool menuOpens() { return frmMain::loaded() && frmMain::loaded()->popupEnabled(); }
    // The editor's 転送 of one adapter (156 はい, then the unit's answers), and 戻る once usable.
    void transferAndLeave()
    {
        storeOneAdapter();
        frmSettingQZ *form = frmSettingQZ::open(mmTransfer);
        ASSERT_TRUE(form);
        EXPECT_FALSE(menuOpens()); // the editor holds it
        form->mfEdited = true;
        PromptSeam::queueAnswer(mbrYes); // 156
        PromptSeam::queueAnswer(mbrOk);  // what the session's end tells
        QTest::mouseClick(form->cmdSend, Qt::LeftButton);
        const QPointer<frmSettingQZ> editor(form);
        ASSERT_TRUE(testWaitFor([&] { return editor && editor->cmdBack->isEnabled(); }, 10000));
        PromptSeam::queueAnswer(mbrYes); // leave the list unsent, where it is asked
        QTest::mouseClick(editor->cmdBack, Qt::LeftButton);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_FALSE(frmSettingQZ::loaded());
    }
};

// The unit hangs up instead of answering the registration's disconnect, without an answer or
// halfway through it: the registration stands, and the menu comes back.
class QzRegistrationHangUpTest : public QzTrayMenuAfterSessionTest, public ::testing::WithParamInterface<bool> {};

TEST_P(QzRegistrationHangUpTest, LeavesTheToolRegisteredWithItsMenu)
{
    FakeUnitRule &rule = unit.scenario().on(cmdDisconnect);
    GetParam() ? rule.hangUpMidAnswer() : rule.drop();
    startTool(true);
    EXPECT_TRUE(testWaitFor([] { return menuOpens(); }, 5000));
    EXPECT_TRUE(gQz().gfMonitorEntry);
    EXPECT_TRUE(PromptSeam::shown().empty());
}

INSTANTIATE_TEST_SUITE_P(Answer, QzRegistrationHangUpTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool> &info) { return info.param ? "Half" : "None"; });

TEST_F(QzTrayMenuAfterSessionTest, TheMenuComesBackWhenTheTransfersLinkEndsOrItsDisconnectIsAnswered)
{
    startTool(false);
    ASSERT_TRUE(testWaitFor([] { return menuOpens(); }, 5000));
    useRegisteredUnitWithoutMonitor();
    ASSERT_TRUE(gfnfSetNetworkSetting(1, 0));

    // The unit closes the link at the transfer's request: 86, and the editor left.
    unit.scenario().on(cmdQzSettingSendRq).drop();
    transferAndLeave();
    EXPECT_TRUE(testWaitFor([] { return menuOpens(); }, 5000)) << "after the link's end";
    unit.scenario().clear();

    // The unit refuses the re-read after the transfer: the session sends its disconnect itself.
    unit.scenario().on(cmdQzSettingRecvRq).reply(0xF1);
    transferAndLeave();
    EXPECT_TRUE(testWaitFor([] { return menuOpens(); }, 5000)) << "after the disconnect's answer";
}

// The unit was busy with another PC's session when the tool started: the registration refused,
// told in the monitor, and the tool counting down to its next try. The next registration holds
// the shown monitor; the unit closes its link, and the monitor tells it and is usable again.
class QzMonitorRegistrationLinkEndTest : public QzTrayMenuAfterSessionTest,
                                         public ::testing::WithParamInterface<bool> {};

TEST_P(QzMonitorRegistrationLinkEndTest, GivesTheMonitorBack)
{
    unit.scenario().on(cmdConnectAuth).reply(0xF6);
    startTool(true);
    const auto monitorUsable = [] {
        return frmMonitorQZ::loaded() && frmMonitorQZ::loaded()->isVisible() && frmMonitorQZ::loaded()->isEnabled();
    };
    ASSERT_TRUE(testWaitFor(monitorUsable, 5000));
    QPointer<frmMonitorQZ> monitor = frmMonitorQZ::loaded();
    frmMain *main = frmMain::loaded();
    ASSERT_TRUE(testWaitFor([&] { return main->tmrRestart->isActive() && !gQzLinks().session.running(); }, 5000));

    unit.scenario().on(cmdConnectAuth).drop();
    if (GetParam()) {
        // The clerk opens the monitor from the menu: it registers as it shows.
        QTest::mouseClick(monitor->cmdBack, Qt::LeftButton);
        ASSERT_TRUE(testWaitFor([] { return menuOpens(); }, 5000));
        main->mnuMonitor->trigger();
    } else {
        // The monitor left open; the next try comes.
        main->tmrRestart->setInterval(1);
    }
    const auto connections = [this] { return unit.recorder().commands(FakeUnitFrame::From::Client).count(cmdConnectAuth); };
    ASSERT_TRUE(testWaitFor([&] { return connections() == 2; }, 5000));
    ASSERT_TRUE(testWaitFor(monitorUsable, 5000));
    EXPECT_EQ(frmMonitorQZ::loaded(), monitor.data());
    EXPECT_TRUE(monitor->lstLog->item(0)->text().endsWith(QStringLiteral("本体から通信が切断されました。")));
    QTest::mouseClick(monitor->cmdBack, Qt::LeftButton);
    EXPECT_TRUE(testWaitFor([] { return menuOpens(); }, 5000));
}

INSTANTIATE_TEST_SUITE_P(Registration, QzMonitorRegistrationLinkEndTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool> &info) { return info.param ? "FromMenu" : "NextTry"; });

} // namespace
