// The clerk's walks through the adapter tool (tests/support/ClerkWalkRuns.h): the tool started
// for real against the fake unit, with monitoring on and off, and walked from its icon's menu.
#include "platform/PromptSeam.h"
#include "qztool/adapters/frmMonitorQZ.h"
#include "qztool/adapters/frmSettingNew.h"
#include "qztool/adapters/frmSettingQZ.h"
#include "tests/qztool/shell/QzSessionFixture.h"
#include "tests/support/ClerkWalkRuns.h"
#include "tests/support/FaultRun.h"

#include <QDir>
#include <QSystemTrayIcon>

namespace {

class ToolStart : public QzSessionFixture {
public:
    WalkedProgram walked()
    {
        WalkedProgram program{[this] { start(); }, &unit, places(), {}};
        // The notification area's icon: its right click opens the menu, its double click the monitor.
        const auto icon = [](QSystemTrayIcon::ActivationReason reason) {
            return [reason] {
                if (frmMain *main = frmMain::loaded())
                    emit main->trayIcon->activated(reason);
            };
        };
        program.otherClicks = {{QStringLiteral("icon/right click"), icon(QSystemTrayIcon::Context)},
                               {QStringLiteral("icon/double click"), icon(QSystemTrayIcon::DoubleClick)}};
        return program;
    }

protected:
    void SetUp() override
    {
        QzSessionFixture::SetUp();
        QDir().mkpath(programFile(QStringLiteral("media")));
        QDir().mkpath(programFile(QStringLiteral("shared")));
    }
    void TearDown() override
    {
        PromptSeam::clear();
        frmSettingQZ::unload();
        frmSettingNew::unload();
        frmMonitorQZ::unloadMonitor();
        QzSessionFixture::TearDown();
    }
    // The tool started as the clerk starts it, its waits shortened.
    void start()
    {
        useOwnTempFolder();
        normalStart(monitoring);
        gsbInstallQzLinks(); // the real monitor and screens
        gQz().glMonitorPort = freeUdpPort();
        gQz().gfAlarmSound = false;
        ASSERT_TRUE(gfnfSetNetworkSetting(1, monitoring ? 1 : 0));
        if (monitoring) {
            unit.status().setIntervalMs(100);
            frmMonitorQZ::load()->timing.secondMs = 100;
        }
        qz::frmNetLog *hub = qz::frmNetLog::load();
        hub->timing = {20, 10, 20};
        hub->tcpSock->setFrameGap(5);
        hub->tmrConnKeep->setInterval(50);
        hub->tcpSock->setReceiveInterval(kFaultReceiveWaitMs);
        ASSERT_TRUE(frmMain::Main(environment));
        if (!monitoring)
            useRegisteredUnitWithoutMonitor();
    }
    QStringList places() const
    {
        return {programFolder.path(), programFile(QStringLiteral("media")), programFile(QStringLiteral("shared"))};
    }
    bool monitoring = false;
};

class Monitoring : public ToolStart {
public:
    Monitoring() { monitoring = true; }
};
class NotMonitoring : public ToolStart {};

const WalkVariant kStarts[] = {walkVariant<Monitoring>("Monitoring"), walkVariant<NotMonitoring>("NotMonitoring")};
CLERK_WALKS(QzClerkWalks, kStarts);

} // namespace

// Walks once found failing, kept as they were shrunk.
namespace {
// The option dialog's ✕ presses its 戻る once the click is handled, and a click on the dialog
// that the close then takes away.
TEST(QzClerkWalksFound, AClickOnTheOptionDialogAsItsCloseTakesItAway)
{
    expectWalkPasses(walkVariant<NotMonitoring>("NotMonitoring"), "c.0.0.0 c.1124.0.0 x.0.0.0 c.0.0.0");
}
} // namespace
