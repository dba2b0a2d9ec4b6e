// The hub's handling of the link control's other events: refused mode changes, frames that
// fail the checks, refusals of 0xAB, the reload after a switch to standby, and the deferred
// command.

#include "core/ProgramState.h"
#include "session/mdlNetwork.h"
#include "tests/session/SessionFixture.h"
#include "tests/support/TestWait.h"

#include <QSignalSpy>
#include <QTest>
#include <QTimer>

using namespace LanCommand;
using From = FakeUnitFrame::From;

namespace {

class LinkEventTest : public SessionFixture {
protected:
    void SetUp() override
    {
        SessionFixture::SetUp();
        unit.state().setSchedule(scheduleFile());
    }
    bool screenClosed() { return testWaitFor([&] { return screen.isNull(); }, 5000); }
    // The unit cuts the link as the file information is acknowledged; the operator reads 86
    // until the command the session deferred would have gone out.
    void cutAfterTheFileInformation()
    {
        unit.scenario().on(cmdFileInfo).drop();
        PromptSeam::queueInteraction([this](QWidget *box) {
            EXPECT_TRUE(testWaitFor([&] { return !hub->tmrSendInterval->isActive(); }, 2000));
            if (auto *ok = box->findChild<QPushButton *>(QStringLiteral("cmdResult_1")))
                ok->click();
        });
    }
    void expectToldOnce()
    {
        ASSERT_TRUE(screenClosed());
        EXPECT_TRUE(testWaitFor([&] { return !hub->isLoaded(); }, 5000));
        ASSERT_EQ(PromptSeam::shown().size(), 1u);
        EXPECT_EQ(PromptSeam::shown().front().number, 86);
    }
};

struct ModeRefusal {
    const char *name;
    quint8 result;
    int message;
};

class ModeRefusalTest : public LinkEventTest, public ::testing::WithParamInterface<ModeRefusal> {};

TEST_P(ModeRefusalTest, ARefusedModeChangeIsToldAndTheSessionGoesOn)
{
    const ModeRefusal &c = GetParam();
    openScreen(QStringLiteral("frmNetDayStep"));
    unit.scenario().on(cmdActModeChange).reply(c.result);
    PromptSeam::queueAnswer(mbrOk);
    const int keepAlives = sent(cmdConnKeep);
    gsbActModeToggle();
    ASSERT_TRUE(testWaitFor([&] { return PromptSeam::pendingAnswers() == 0; }, 5000));
    EXPECT_EQ(messagesShown(), QList<int>{c.message});
    EXPECT_EQ(hub->NetMode, NetModeCode::nmChange);
    ASSERT_TRUE(testWaitFor([&] { return sent(cmdConnKeep) > keepAlives; }, 5000));
    EXPECT_FALSE(screen.isNull());
}

INSTANTIATE_TEST_SUITE_P(Results, ModeRefusalTest,
                         ::testing::Values(ModeRefusal{"DayPattern", LanResult::resAutoOnAir, 134},
                                           ModeRefusal{"Manual", LanResult::resManualOnAir, 135},
                                           ModeRefusal{"Remote", LanResult::resRemoteOnAir, 136}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(LinkEventTest, AModeChangeRefusedForAMissingScheduleNamesTheReason)
{
    openScreen(QStringLiteral("frmNetDayStep"));
    unit.scenario().on(cmdActModeChange).reply(LanResult::resNoSchedule, 3);
    PromptSeam::queueAnswer(mbrOk);
    const int keepAlives = sent(cmdConnKeep);
    gsbSendActMode(1);
    ASSERT_TRUE(testWaitFor([&] { return PromptSeam::pendingAnswers() == 0; }, 5000));
    EXPECT_EQ(messagesShown(), QList<int>{158});
    ASSERT_TRUE(testWaitFor([&] { return sent(cmdConnKeep) > keepAlives; }, 5000));
}

TEST_F(LinkEventTest, AFrameThatFailsTheChecksDropsTheLinkAndClosesTheScreen)
{
    openScreen(QStringLiteral("frmNetReceive"));
    unit.scenario().on(cmdConnKeep).wrongTag();
    PromptSeam::queueAnswer(mbrOk);
    ASSERT_TRUE(screenClosed());
    ASSERT_EQ(PromptSeam::shown().size(), 1u);
    EXPECT_FALSE(PromptSeam::shown().front().text.isEmpty());
    EXPECT_TRUE(testWaitFor([&] { return !hub->isLoaded(); }, 5000));
    EXPECT_EQ(sent(cmdDisconnect), 0);
}

// Bytes no request asked for arrive between two keep-alives, while the keep-alive runs: they
// end the link while the operator reads their description, and nothing more goes to the unit,
// neither a keep-alive nor a step that was due, so no second message ("not connected") takes
// the place of the first, and the screen closes.
TEST_F(LinkEventTest, ASpoiltFrameIsToldInOneMessageAndNothingFollowsIt)
{
    struct Case {
        const char *name;
        QByteArray bytes;
        QString text;
    };
    const QList<Case> cases = {
        {"garbage", QByteArrayLiteral("garbage from the unit"), QStringLiteral("受信ヘッダが不正です。")},
        {"unexpected refusal", lanBuildFrame(cmdSoundRecvRq, QByteArray("\xF7\x00\x00", 3)),
         QStringLiteral("受信コマンドが不正です。(受信：0x21 , 送信：0xFB)")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        PromptSeam::clear();
        unit.scenario().clear();
        openScreen(QStringLiteral("frmNetReceive"));
        unit.scenario().on(cmdConnKeep).thenSend(c.bytes, 30);
        int sentWhileOpen = -1;
        PromptSeam::queueInteraction([&](QWidget *box) {
            const QPointer<QWidget> open = box;
            const int before = int(unit.recorder().frames().size());
            QSignalSpy ticks(hub->tmrConnKeep, &QTimer::timeout);
            EXPECT_FALSE(ticks.wait(3 * hub->tmrConnKeep->interval()));
            EXPECT_FALSE(hub->tmrSendInterval->isActive());
            sentWhileOpen = int(unit.recorder().frames().size()) - before;
            if (open)
                open->findChild<QPushButton *>(QStringLiteral("cmdResult_1"))->click();
        });
        ASSERT_TRUE(screenClosed());
        EXPECT_TRUE(testWaitFor([&] { return !hub->isLoaded(); }, 5000));
        EXPECT_EQ(sentWhileOpen, 0);
        ASSERT_EQ(PromptSeam::shown().size(), 1u);
        EXPECT_EQ(PromptSeam::shown().front().text, c.text);
    }
}

// A keep-alive's refusal raised after a request has overtaken it answers nothing the session still
// asks (the unit refusing while the clerk's send goes out): a stray answer, only logged, and the
// request's own answer stands.
TEST_F(LinkEventTest, AKeepAliveRefusedAfterARequestOvertookItIsAStrayAnswer)
{
    openScreen(QStringLiteral("frmNetSendReceive"));
    hub->NetMode = NetModeCode::nmSend; // no keep-alive of its own meanwhile
    ASSERT_TRUE(testWaitFor([&] { return !hub->session.keepAliveUnanswered(); }, 5000));
    unit.scenario().on(cmdConnKeep).reply(LanResult::resSessionOver);
    int strays = 0;
    QObject::connect(hub->tcpSock, &QVRTcpipSocket::ReceiveDataError, screen, [&] { ++strays; });
    const int answered = unit.recorder().count(From::Unit, cmdConnKeep);
    hub->msbSendCommand(cmdConnKeep);
    // The request is handed over once the unit has answered, before the program reads the answer.
    ASSERT_TRUE(testWaitFor([&] { return unit.recorder().count(From::Unit, cmdConnKeep) > answered; }, 5000));
    hub->msbSendCommand(cmdScheduleSendRq);
    ASSERT_TRUE(testWaitFor([&] { return strays > 0 || !PromptSeam::shown().empty() || sent(cmdDisconnect) > 0; }, 5000));
    EXPECT_EQ(strays, 1);
    EXPECT_TRUE(PromptSeam::shown().empty());
    EXPECT_EQ(sent(cmdDisconnect), 0);
    EXPECT_TRUE(hub->isLoaded());
}

// A refusal answers the request last sent when it was read: a keep-alive handed to the link
// before the refusal is raised is not taken for the refused request, which goes again as it
// went. That keep-alive gives way to the switch to standby or goes out ahead of it, and then
// its answer is stray too: only the keep-alive sent after the switch lets the request go again.
TEST_F(LinkEventTest, ARefusedRequestIsSentAgainAsItWasThoughAFrameWentBetween)
{
    openScreen(QStringLiteral("frmNetSendReceive"));
    hub->NetMode = NetModeCode::nmSend; // no keep-alive of its own meanwhile
    ASSERT_TRUE(testWaitFor([&] { return !hub->session.keepAliveUnanswered(); }, 5000));
    // The keep-alive's answer comes in one read with the refusal of the request that followed
    // it; the stray answer's handler here hands the link a keep-alive before the refusal is raised.
    unit.scenario().on(cmdConnKeep).withNextAnswer();
    unit.scenario().on(cmdScheduleSendRq).reply(LanResult::resAutoOnAir);
    const int answered = unit.recorder().count(From::Unit, cmdConnKeep);
    int strays = 0;
    QObject::connect(hub->tcpSock, &QVRTcpipSocket::ReceiveDataError, screen, [&] {
        if (strays++ == 0)
            hub->msbSendCommand(cmdConnKeep);
    });
    // The request follows once the keep-alive has gone: handed over within the gap after the
    // frame before, the keep-alive would wait there and the request take its place.
    const int keepAlives = sent(cmdConnKeep);
    hub->msbSendCommand(cmdConnKeep);
    ASSERT_TRUE(testWaitFor([&] { return sent(cmdConnKeep) > keepAlives; }, 5000));
    hub->msbSendCommand(cmdScheduleSendRq);
    ASSERT_TRUE(testWaitFor([&] { return sent(cmdScheduleSendRq) == 2; }, 5000));
    EXPECT_GE(strays, 1);
    EXPECT_EQ(strays, unit.recorder().count(From::Unit, cmdConnKeep) - answered - 1);
    const QList<FakeUnitFrame> requests = unit.recorder().framesOf(From::Client, cmdScheduleSendRq);
    EXPECT_EQ(requests[1].bytes, requests[0].bytes);
    // It went again only once the unit had switched to standby.
    const QStringList exchange = unit.recorder().exchange();
    ASSERT_GE(exchange.indexOf(QStringLiteral("unit AB")), 0);
    EXPECT_GT(exchange.lastIndexOf(QStringLiteral("pc 13")), exchange.indexOf(QStringLiteral("unit AB")));
    EXPECT_TRUE(PromptSeam::shown().empty());
}

TEST_F(LinkEventTest, AReloadAfterASwitchToStandbySwitchesBackFirst)
{
    openScreen(QStringLiteral("frmNetSendReceive"));
    hub->ActModeBack = true;
    unit.recorder().clear();
    screen->started = false;
    hub->msbReload();
    ASSERT_TRUE(testWaitFor([&] { return screen->started; }, 5000));
    EXPECT_FALSE(hub->ActModeBack);
    EXPECT_EQ(clientCommands().mid(0, 4), (QList<quint8>{cmdActModeChange, cmdFileInfoRq, cmdFileInfo, cmdConnKeep}));
    EXPECT_EQ(unit.recorder().framesOf(From::Client, cmdActModeChange).first().bytes.at(21), 1);
}

TEST_F(LinkEventTest, OnlyTheLastDeferredCommandGoesOut)
{
    openScreen(QStringLiteral("frmNetReceive"));
    hub->NetMode = NetModeCode::nmExecute; // no keep-alive of its own meanwhile
    unit.recorder().clear();
    hub->session.deferCommand(cmdScheduleRecvRq);
    hub->session.deferCommand(cmdFileInfoRq);
    ASSERT_TRUE(testWaitFor([&] { return sent(cmdFileInfoRq) == 1; }, 5000));
    // Nothing is left to go: the timer has stopped with no command in it.
    EXPECT_FALSE(hub->tmrSendInterval->isActive());
    EXPECT_EQ(hub->session.deferredCommand(), 0);
    EXPECT_EQ(sent(cmdScheduleRecvRq), 0);
    EXPECT_EQ(sent(cmdFileInfoRq), 1);
}

TEST_F(LinkEventTest, ASlowSoundDeleteIsKeptAliveUntilItsAnswerArrives)
{
    openScreen(QStringLiteral("frmNetSendReceive"));
    hub->NetMode = NetModeCode::nmSoundDelete;
    hub->tcpSock->setReceiveInterval(100);
    unit.scenario().on(cmdSoundDelete).delay(350);
    const int keepAlives = sent(cmdConnKeep);
    QByteArray request(22, '\0');
    request[21] = 5;
    hub->msbSendData(cmdSoundDelete, request);
    ASSERT_TRUE(testWaitFor([&] { return screen && lanCommandOf(screen->received.last()) == cmdSoundDelete; }, 5000));
    EXPECT_GT(sent(cmdConnKeep), keepAlives);
    EXPECT_TRUE(PromptSeam::shown().empty());
    EXPECT_TRUE(hub->isLoaded());
}

TEST_F(LinkEventTest, ALinkCutAfterTheFileInformationAtStartUpIsToldOnce)
{
    hub->timing.deferredMs = 100;
    cutAfterTheFileInformation();
    screen = new TestNetScreen(QStringLiteral("frmNetReceive"));
    screen->open(ConnectModeCode::cmReadWrite);
    expectToldOnce();
    EXPECT_EQ(sent(cmdScheduleRecvRq), 0);
}

TEST_F(LinkEventTest, ALinkCutAfterTheFileInformationOfAReloadIsToldOnce)
{
    hub->timing.deferredMs = 100;
    openScreen(QStringLiteral("frmNetReceive"));
    cutAfterTheFileInformation();
    hub->msbReload();
    expectToldOnce();
}

TEST_F(LinkEventTest, ALoadWithoutAScreenConnectsNowhere)
{
    gState().gfDebugMode = true;
    PromptSeam::queueAnswer(mbrOk);
    hub->setParentForm(nullptr);
    hub->Form_Load();
    ASSERT_EQ(PromptSeam::shown().size(), 1u);
    EXPECT_EQ(PromptSeam::shown().front().text, QStringLiteral("呼び出し元フォーム未設定"));
    EXPECT_EQ(hub->tcpSock->State(), 0); // no connection was even tried
    EXPECT_EQ(unit.openConnections(), 0);
    EXPECT_TRUE(hub->Form_Unload());
}

TEST_F(LinkEventTest, AFrameRefusedInOneSessionIsNeverSentIntoTheNext)
{
    // Refused while idle: the unit is switched to standby, and the frame stays held, as no
    // transfer phase asks for it again before the screen closes.
    openScreen(QStringLiteral("frmNetSendReceive"));
    unit.scenario().on(cmdScheduleSendRq).reply(LanResult::resAutoOnAir);
    hub->msbSendCommand(cmdScheduleSendRq);
    ASSERT_TRUE(testWaitFor([&] { return sent(cmdActModeChange) == 1 && !hub->retryFrame().isEmpty(); }, 5000));
    screen->close();
    ASSERT_TRUE(testWaitFor([&] { return !hub->isLoaded(); }, 5000));

    // The device-data screen's keep-alive runs in every phase, so a 0xFB answer arrives while
    // a transfer phase would re-send a held frame.
    openScreen(QStringLiteral("frmFileMake"));
    EXPECT_TRUE(hub->retryFrame().isEmpty());
    hub->timing.retryMs = 0;
    ASSERT_TRUE(testWaitFor([&] { return hub->tmrConnKeep->isActive(); }, 5000));
    hub->NetMode = NetModeCode::nmSend;
    const int answers = unit.recorder().count(From::Unit, cmdConnKeep);
    ASSERT_TRUE(testWaitFor([&] { return screen->received.size() > 0 && unit.recorder().count(From::Unit, cmdConnKeep) > answers
                                             && lanCommandOf(screen->received.last()) == cmdConnKeep; }, 5000));
    QCoreApplication::processEvents(); // a re-send would be due now
    EXPECT_NE(lanCommandOf(hub->lastSent()), cmdScheduleSendRq);
    EXPECT_EQ(sent(cmdScheduleSendRq), 1);
}

TEST_F(LinkEventTest, ARefusedModeChangeDropsTheHeldFrame)
{
    openScreen(QStringLiteral("frmNetSendReceive"));
    hub->NetMode = NetModeCode::nmSend;
    unit.scenario().on(cmdScheduleSendRq).reply(LanResult::resAutoOnAir);
    unit.scenario().on(cmdActModeChange).reply(LanResult::resAutoOnAir);
    PromptSeam::queueAnswer(mbrOk);
    hub->msbSendCommand(cmdScheduleSendRq);
    ASSERT_TRUE(testWaitFor([&] { return PromptSeam::pendingAnswers() == 0; }, 5000));
    EXPECT_EQ(messagesShown(), QList<int>{134});
    EXPECT_TRUE(hub->retryFrame().isEmpty());
}

} // namespace
