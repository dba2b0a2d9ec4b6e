// A screen's session closed: the close returns, the link ends and nothing goes to the unit
// after the disconnect, whether the unit answers, refuses or stays silent; a unit the session
// left in standby is switched back to automatic broadcast first.

#include "session/mdlNetwork.h"
#include "tests/session/SessionFixture.h"
#include "tests/support/TestWait.h"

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
        EXPECT_TRUE(testWaitFor([&] { return unit.openConnections() == 0; }, 5000));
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
            ASSERT_TRUE(testWaitFor([&] { return sent(c.closeOnceSent) > 0; }, 5000));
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
    EXPECT_TRUE(returnsInTime([&] { EXPECT_TRUE(testWaitFor([&] { return closing && !hub->isLoaded(); }, 5000)); }));
    expectSessionOver();
    EXPECT_EQ(clientCommands(), (QList<quint8>{cmdConnectAuth, cmdFileInfoRq, cmdFileInfo, cmdDisconnect}));
}

struct StandbyClose {
    const char *unitDoes;
    std::function<void(FakeUnit &)> script;
    QList<int> messages;   // the catalogue messages the operator is told on the way out
    int boxes;             // the boxes to answer: those, and the time-out of a silent unit
    QList<quint8> sent;    // what the PC sends on the way out, keep-alives left out
    quint8 modeAfter;      // the unit's operation mode once the session is over
};

// A session that switched the unit to standby and has not switched it back by the time its
// screen closes does so before the disconnect; a refused or unanswered switch still ends it.
TEST_F(SessionCloseTest, ASessionThatLeftTheUnitInStandbySwitchesItBackBeforeTheDisconnect)
{
    const QList<StandbyClose> cases{
        {"accepts", [](FakeUnit &) {}, {}, 0, {cmdActModeChange, cmdDisconnect}, 1},
        {"refuses for a missing sound", [](FakeUnit &u) { u.scenario().on(cmdActModeChange).reply(LanResult::resNoSchedule, 3); },
         {158}, 1, {cmdActModeChange, cmdDisconnect}, 0},
        {"never answers", [](FakeUnit &u) { u.scenario().on(cmdActModeChange).silent(); }, {}, 1, {cmdActModeChange}, 0},
    };
    hub->tcpSock->setReceiveInterval(300);
    unit.state().setSchedule(scheduleFile());
    for (const StandbyClose &c : cases) {
        SCOPED_TRACE(c.unitDoes);
        unit.scenario().clear();
        PromptSeam::clear();
        openScreen(QStringLiteral("frmNetReceive"));
        unit.state().setMode(0);
        hub->ActModeBack = true;
        c.script(unit);
        unit.recorder().clear();
        for (int i = 0; i < c.boxes; ++i)
            PromptSeam::queueAnswer(mbrOk);
        EXPECT_TRUE(returnsInTime([&] { screen->close(); }));
        expectSessionOver();
        QList<quint8> sent = clientCommands();
        sent.removeAll(cmdConnKeep);
        EXPECT_EQ(sent, c.sent);
        const QList<FakeUnitFrame> modes = unit.recorder().framesOf(FakeUnitFrame::From::Client, cmdActModeChange);
        ASSERT_EQ(modes.size(), 1);
        EXPECT_EQ(quint8(modes.first().bytes.at(LanFrameLayout::HeaderSize)), 1);
        EXPECT_EQ(unit.state().mode(), c.modeAfter);
        QList<int> catalogue = messagesShown();
        catalogue.removeAll(0);
        EXPECT_EQ(catalogue, c.messages);
        EXPECT_FALSE(hub->ActModeBack);
    }
}

} // namespace
