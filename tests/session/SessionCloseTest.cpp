// A screen's session closed before its start-up has ended: the close returns, the link ends
// and nothing goes to the unit after the disconnect, whether the unit answers, refuses or stays
// silent.

#include "session/mdlNetwork.h"
#include "tests/session/SessionFixture.h"

#include <QTest>
#include <QTimer>
#include <functional>

using namespace LanCommand;

namespace {

class SessionCloseTest : public SessionFixture {
protected:
    // Runs `act` and tells whether it returned by itself within 5 s. A close still waiting then
    // has its link cut, so that a failure does not hang the run.
    bool returnsInTime(const std::function<void()> &act)
    {
        bool cut = false;
        QTimer watchdog;
        watchdog.setSingleShot(true);
        QObject::connect(&watchdog, &QTimer::timeout, hub, [&] {
            cut = true;
            hub->tcpSock->Disconnect();
        });
        watchdog.start(5000);
        act();
        return !cut;
    }

    void expectSessionOver()
    {
        EXPECT_FALSE(hub->isLoaded());
        EXPECT_EQ(hub->tcpSock->State(), 0);
        EXPECT_TRUE(QTest::qWaitFor([&] { return unit.openConnections() == 0; }, 5000));
        const QList<quint8> commands = clientCommands();
        const qsizetype goodbye = commands.indexOf(cmdDisconnect);
        // A unit that never answered one disconnect may be sent another, and nothing else.
        if (goodbye != -1) {
            EXPECT_EQ(commands.mid(goodbye).count(cmdDisconnect), commands.size() - goodbye)
                << "sent after the disconnect";
        }
    }
};

struct EarlyClose {
    const char *unitDoes;
    std::function<void(FakeUnit &)> script;
    quint8 closeOnceSent; // the close comes once the unit has this frame; 0: right after opening
};

TEST_F(SessionCloseTest, ClosingBeforeTheStartUpEndsReturnsWithTheLinkEnded)
{
    const QList<EarlyClose> cases{
        {"answers", [](FakeUnit &) {}, 0},
        {"never answers the connect", [](FakeUnit &u) { u.scenario().on(cmdConnectAuth).silent(); }, cmdConnectAuth},
        {"refuses the connect, never answers the disconnect",
         [](FakeUnit &u) {
             u.scenario().on(cmdConnectAuth).reply(LanResult::resUnitBusy);
             u.scenario().on(cmdDisconnect).silent().times(0);
         },
         cmdConnectAuth},
    };
    hub->tcpSock->setReceiveInterval(300);
    for (const EarlyClose &c : cases) {
        SCOPED_TRACE(c.unitDoes);
        unit.recorder().clear();
        unit.scenario().clear();
        unit.state().setSchedule(scheduleFile());
        c.script(unit);
        // What the link's failure shows, when the unit's silence or refusal ends the session.
        PromptSeam::queueAnswer(mbrOk);
        screen = new TestNetScreen(QStringLiteral("frmNetReceive"));
        screen->open(ConnectModeCode::cmReadWrite);
        if (c.closeOnceSent) {
            ASSERT_TRUE(QTest::qWaitFor([&] { return sent(c.closeOnceSent) > 0; }, 5000));
        }
        EXPECT_TRUE(returnsInTime([&] { screen->close(); }));
        expectSessionOver();
        PromptSeam::clear();
    }
}

TEST_F(SessionCloseTest, AStartUpStepFallingDueDuringTheCloseNeitherReplacesNorFollowsTheDisconnect)
{
    // The PC holds no copy of the unit's schedule, so the start-up asks for it next, a deferred
    // step after the file information is acknowledged.
    unit.state().setSchedule(scheduleFile());
    hub->timing.deferredMs = 60;
    screen = new TestNetScreen(QStringLiteral("frmNetReceive"));
    screen->open(ConnectModeCode::cmReadWrite);
    // The screen closes as the acknowledgement leaves, and the link's gap after that frame
    // outlasts the deferred step: the disconnect waits in the gap as the step falls due.
    bool closing = false;
    QObject::connect(screen->tcpSock, &QVRTcpipSocket::SendComplete, screen, [&](const QByteArray &frame) {
        if (closing || lanCommandOf(frame) != cmdFileInfo)
            return;
        closing = true;
        hub->tcpSock->setFrameGap(200);
        QMetaObject::invokeMethod(screen, "close", Qt::QueuedConnection);
    });
    EXPECT_TRUE(returnsInTime([&] { EXPECT_TRUE(QTest::qWaitFor([&] { return closing && !hub->isLoaded(); }, 5000)); }));
    expectSessionOver();
    EXPECT_EQ(clientCommands(), (QList<quint8>{cmdConnectAuth, cmdFileInfoRq, cmdFileInfo, cmdDisconnect}));
}

} // namespace
