// The session hub against the fake unit: start-up and schedule download, the cache of the
// unit's schedule header, refusals of the start-up, keep-alive, on-air refusals, link errors
// and the polite disconnect.

#include "core/ProgramState.h"
#include "core/frmDlgConnecting.h"
#include "core/mdlFile.h"
#include "session/mdlNetwork.h"
#include "tests/session/SessionFixture.h"
#include "tests/support/AlteredDatabase.h"
#include "tests/support/TestWait.h"

#include <QElapsedTimer>
#include <QFile>
#include <QSignalSpy>
#include <QSlider>
#include <QTimer>
#include <QTcpServer>
#include <QTest>
#include <functional>
#include <optional>

using namespace LanCommand;
using From = FakeUnitFrame::From;

namespace {

// Drives the session hub through a local link to a fake unit and checks the frames that pass, the
// files and state they leave and the messages shown. A test scripts the unit's state or replies
// first, then opens a named screen, which starts the session, and reads the result from the unit's
// recorder, from PromptSeam and from the hub's own fields. Frames and timers need the event loop,
// so results that take time are awaited with testWaitFor under a time limit. Answers to message
// boxes are queued before the step that raises the box. Tests that hold several sessions wait for
// the hub to unload between them, so that one session's frames do not run into the next.
class HubTest : public SessionFixture {
protected:
    // Closing the screen does not unload the hub at once, so the wait lets a caller clear the
    // recorder or open the next screen without the old session's last frames turning up in it. A
    // failed ASSERT here leaves this helper alone; the calling test runs on.
    void closeScreen()
    {
        screen->close();
        ASSERT_TRUE(testWaitFor([&] { return !hub->isLoaded(); }, 5000));
    }
};

TEST_F(HubTest, StartUpDownloadsTheUnitsScheduleIntoTheSessionFiles)
{
    const QByteArray schedule = scheduleFile();
    unit.state().setSchedule(schedule);
    unit.state().setMode(0x11);
    // The chunk size forces a download in several parts. The database part starts at byte 65536,
    // so a schedule with one is longer than that and needs at least three chunks of 30,000 bytes.
    unit.setChunkSize(30000);

    openScreen(QStringLiteral("frmNetReceive"));

    const QList<quint8> commands = clientCommands();
    ASSERT_GE(commands.size(), 6);
    EXPECT_EQ(commands.mid(0, 4), (QList<quint8>{cmdConnectAuth, cmdFileInfoRq, cmdFileInfo, cmdScheduleRecvRq}));
    // Division rounded up: a schedule of 70,000 bytes gives (70000 + 29999) / 30000 = 3, two full
    // chunks and a rest of 10,000 bytes.
    const int chunks = (schedule.size() + 29999) / 30000;
    EXPECT_EQ(sent(cmdScheduleRecv), chunks);
    // Four start-up commands come first, then one cmdScheduleRecv per chunk, so index 4 + chunks
    // is the first frame after the last chunk. With three chunks that is index 7, and the
    // keep-alive has to stand there with nothing in between.
    EXPECT_EQ(commands.at(4 + chunks), cmdConnKeep);
    // The command's data starts at offset 21 of the frame. A session for reading and writing sends
    // 17 here; the connection test further down expects 1 in the same place.
    EXPECT_EQ(quint8(unit.recorder().framesOf(From::Client, cmdConnectAuth).first().bytes.at(21)), 17);
    EXPECT_EQ(readWholeFile(programFile(QStringLiteral("network.tmp"))), schedule);
    // The download is kept twice: network.tmp holds it whole, QVR-NET.dat the part from byte 65536
    // on, which is the database the session works with. The first 64 bytes also stay in
    // gbFileInfo.
    EXPECT_EQ(readWholeFile(programFile(QStringLiteral("QVR-NET.dat"))), schedule.mid(65536));
    EXPECT_FALSE(QFile::exists(programFile(QStringLiteral("TempNET.dat"))));
    EXPECT_EQ(gState().gbFileInfo, schedule.left(64));
    EXPECT_EQ(hub->ModeStatus(), 0x11);
    EXPECT_TRUE(unit.protocolErrors().isEmpty()) << unit.protocolErrors().join('\n').toStdString();
}

// Three sessions in a row share the program folder and the header remembered by the first. The
// second finds the header unchanged and its database in place, the third finds the same header but
// no database.
TEST_F(HubTest, AnUnchangedScheduleIsFetchedAgainOnlyWhenTheSessionDatabaseIsGone)
{
    unit.state().setSchedule(scheduleFile());
    openScreen(QStringLiteral("frmNetReceive"));
    closeScreen();
    EXPECT_EQ(unit.recorder().commands(From::Client).last(), cmdDisconnect);
    unit.recorder().clear();

    openScreen(QStringLiteral("frmNetReceive"));
    // Compared with a first start-up, the keep-alive stands in fourth place where
    // cmdScheduleRecvRq would be, which shows that no download was asked for. The recorder was
    // cleared after the last session had unloaded, so the list starts with this session's
    // cmdConnectAuth.
    EXPECT_EQ(clientCommands().mid(0, 4), (QList<quint8>{cmdConnectAuth, cmdFileInfoRq, cmdFileInfo, cmdConnKeep}));
    closeScreen();
    unit.recorder().clear();

    QFile::remove(programFile(QStringLiteral("QVR-NET.dat")));
    openScreen(QStringLiteral("frmNetReceive"));
    EXPECT_EQ(sent(cmdScheduleRecvRq), 1);
    EXPECT_TRUE(QFile::exists(programFile(QStringLiteral("QVR-NET.dat"))));
}

// With the chunk size left as it is, the schedule fits into one chunk. The first chunk is then
// also the last, and the database has to be split off at byte 65536 without a second one arriving.
TEST_F(HubTest, ASingleChunkScheduleBecomesTheSessionDatabaseAtOnce)
{
    const QByteArray schedule = scheduleFile();
    unit.state().setSchedule(schedule);
    openScreen(QStringLiteral("frmNetReceive"));
    EXPECT_EQ(sent(cmdScheduleRecv), 1);
    EXPECT_EQ(readWholeFile(programFile(QStringLiteral("QVR-NET.dat"))), schedule.mid(65536));
}

TEST_F(HubTest, ABrokenDownloadEndsTheSessionWithMessage69)
{
    const QByteArray whole = scheduleFile();
    QByteArray notADatabase = whole;
    // Sixteen bytes are replaced by sixteen, so the length stays right and the start of the
    // database part alone is spoilt. The second schedule keeps its first 65536 bytes and carries
    // an altered database instead, so the two rounds fail for different reasons.
    notADatabase.replace(65536, 16, QByteArray(16, 'x'));
    const QByteArray withoutKey = whole.left(65536) + alteredDatabase(whole.mid(65536), kYearWithoutKey);
    for (const QByteArray &schedule : {notADatabase, withoutKey}) {
        unit.state().setSchedule(schedule);
        PromptSeam::queueAnswer(mbrOk);
        screen = new TestNetScreen(QStringLiteral("frmNetReceive"));
        screen->open(ConnectModeCode::cmReadWrite);
        // The session is expected to end during its start-up, so the test waits for the screen to
        // be gone: the screen pointer reads null once the closed screen has been deleted.
        ASSERT_TRUE(testWaitFor([&] { return screen.isNull(); }, 5000));
        EXPECT_EQ(messagesShown().back(), 69);
        // A broken database must not stay behind. A later start-up with the same header skips the
        // download when it finds QVR-NET.dat, and would then work with the broken file.
        EXPECT_FALSE(QFile::exists(programFile(QStringLiteral("QVR-NET.dat"))));
        EXPECT_TRUE(testWaitFor([&] { return !hub->isLoaded(); }, 5000));
    }
    EXPECT_EQ(messagesShown(), (QList<int>{69, 69}));
}

// One row of the table below: name becomes the end of the test's name, screen is the form that
// opens the session, and type and major go into the schedule file that the unit holds.
struct StartUpRefusal {
    const char *name;
    const char *screen;
    QByteArray type;
    quint8 major;
    int message; // 0: the start-up goes on
};

class StartUpRefusalTest : public HubTest, public ::testing::WithParamInterface<StartUpRefusal> {};

TEST_P(StartUpRefusalTest, TheUnitsScheduleMustSuitTheEditionAndVersion)
{
    const StartUpRefusal c = GetParam();
    unit.state().setSchedule(scheduleFile(c.type, c.major));
    // The accepted case takes openScreen and returns, because the rest of the test waits for a
    // screen that closes itself.
    if (c.message == 0) {
        openScreen(QLatin1String(c.screen));
        EXPECT_TRUE(messagesShown().isEmpty());
        return;
    }
    PromptSeam::queueAnswer(mbrOk);
    screen = new TestNetScreen(QLatin1String(c.screen));
    screen->open(ConnectModeCode::cmReadWrite);
    ASSERT_TRUE(testWaitFor([&] { return screen.isNull(); }, 5000));
    EXPECT_EQ(messagesShown(), QList<int>{c.message});
    // The refusal is decided from the file information alone, so the schedule itself must not have
    // been requested.
    EXPECT_EQ(sent(cmdScheduleRecvRq), 0);
    // The disconnect is part of the closing, so the last command is read after the hub has
    // unloaded.
    ASSERT_TRUE(testWaitFor([&] { return !hub->isLoaded(); }, 5000));
    EXPECT_EQ(clientCommands().last(), cmdDisconnect);
}

// The first two rows hold the same DATA file and differ in the screen: frmNetDayStep refuses it
// with message 84, frmFileMake takes it. The third gives frmFileMake a file of major version 2,
// refused with 85. The lambda names the tests after the rows; googletest demands names that are
// unique and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, StartUpRefusalTest,
    ::testing::Values(StartUpRefusal{"GeneralFileForTodaysSchedule", "frmNetDayStep", "DATA", 1, 84},
                      StartUpRefusal{"GeneralFileForDeviceData", "frmFileMake", "DATA", 1, 0},
                      StartUpRefusal{"MajorVersionTwo", "frmFileMake", "SCHL", 2, 85}),
    [](const auto &info) { return std::string(info.param.name); });

// No schedule is set, so the unit reports none. frmNetReceive has nothing to work on and ends with
// message 83. frmNetSendReceive opens all the same, and the list of messages still holds the
// single 83 of the first session.
TEST_F(HubTest, AUnitWithoutScheduleEndsTheSessionUnlessTheScreenCanSendOne)
{
    PromptSeam::queueAnswer(mbrOk);
    screen = new TestNetScreen(QStringLiteral("frmNetReceive"));
    screen->open(ConnectModeCode::cmReadWrite);
    ASSERT_TRUE(testWaitFor([&] { return screen.isNull(); }, 5000));
    EXPECT_EQ(messagesShown(), QList<int>{83});
    EXPECT_EQ(sent(cmdScheduleRecvRq), 0);
    ASSERT_TRUE(testWaitFor([&] { return !hub->isLoaded(); }, 5000));

    openScreen(QStringLiteral("frmNetSendReceive"));
    EXPECT_EQ(messagesShown(), QList<int>{83});
}

TEST_F(HubTest, AConnectionTestAuthenticatesAsReadOnlyAndDisconnects)
{
    screen = new TestNetScreen(QStringLiteral("frmSetLanConnect"));
    screen->open(ConnectModeCode::cmTest);
    // Two answers reach the screen, to the authentication and to the disconnect. The test asks for
    // no file information and downloads nothing, so the hub's whole traffic is these two commands.
    ASSERT_TRUE(testWaitFor([&] { return screen->received.size() == 2; }, 5000));
    EXPECT_EQ(lanCommandOf(screen->received.last()), cmdDisconnect);
    EXPECT_EQ(clientCommands(), (QList<quint8>{cmdConnectAuth, cmdDisconnect}));
    EXPECT_EQ(quint8(unit.recorder().framesOf(From::Client, cmdConnectAuth).first().bytes.at(21)), 1);
}

TEST_F(HubTest, AnIdleSessionKeepsTheLinkAliveOneIntervalAfterEachAnswer)
{
    unit.state().setSchedule(scheduleFile());
    openScreen(QStringLiteral("frmNetReceive"));
    // The hub counts as inactive while the keep-alive timer runs, since nothing is outstanding
    // then.
    EXPECT_FALSE(hub->NetworkActive()); // the keep-alive waits
    const int before = sent(cmdConnKeep);
    ASSERT_TRUE(testWaitFor([&] { return sent(cmdConnKeep) >= before + 3; }, 5000));
    const QList<FakeUnitFrame> keeps = unit.recorder().framesOf(From::Client, cmdConnKeep);
    const QList<FakeUnitFrame> answers = unit.recorder().framesOf(From::Unit, cmdConnKeep);
    // Keep-alive i is measured against answer i - 1, so the second one sent is compared with the
    // first answer. The interval counts from the answer and not from the previous send, so a slow
    // unit is not sent a second keep-alive while it still owes an answer.
    for (int i = 1; i < keeps.size(); ++i)
        EXPECT_GE(keeps[i].atMs() - answers[i - 1].atMs(), 90.0);

    // Inside an exchange the timer ticks without sending: a send would stop it, so three
    // ticks in a row mean none of them sent.
    ASSERT_TRUE(testWaitFor([&] { return hub->tmrConnKeep->isActive(); }, 5000)); // none outstanding
    hub->NetMode = NetModeCode::nmReceive;
    const int during = sent(cmdConnKeep);
    QSignalSpy ticks(hub->tmrConnKeep, &QTimer::timeout);
    ASSERT_TRUE(testWaitFor([&] { return ticks.count() >= 3; }, 5000));
    EXPECT_TRUE(hub->tmrConnKeep->isActive());
    EXPECT_LE(sent(cmdConnKeep), during + 1);

    // The slider counts in steps of 100 ms, so 5 gives a timer interval of 500 ms, and the change
    // takes effect on the timer at once.
    hub->sldInterval->setValue(5);
    EXPECT_EQ(hub->tmrConnKeep->interval(), 500);
}

// No question is asked for an automatic broadcast. The hub keeps the refused request, sends
// cmdActModeChange and then sends the request a second time.
TEST_F(HubTest, ARequestRefusedForAnAutomaticBroadcastSwitchesToStandbyAndIsSentAgain)
{
    unit.state().setSchedule(scheduleFile());
    openScreen(QStringLiteral("frmNetSendReceive"));
    unit.scenario().on(cmdScheduleSendRq).reply(LanResult::resAutoOnAir);
    // The unit keeps silent on cmdScheduleSend, so the transfer that the accepted request would
    // begin goes no further and the hub's state can be examined.
    unit.scenario().on(cmdScheduleSend).times(0).silent();
    hub->NetMode = NetModeCode::nmSend;
    hub->msbSendCommand(cmdScheduleSendRq);

    ASSERT_TRUE(testWaitFor([&] { return sent(cmdScheduleSendRq) == 2; }, 5000));
    const QList<FakeUnitFrame> modes = unit.recorder().framesOf(From::Client, cmdActModeChange);
    ASSERT_EQ(modes.size(), 1);
    // A zero in the first data byte asks for standby. ActModeBack is then set, which records that
    // the hub took the unit out of automatic broadcast, and the held frame is empty again because
    // it has been sent.
    EXPECT_EQ(modes.first().bytes.at(21), 0);
    EXPECT_TRUE(hub->ActModeBack);
    EXPECT_TRUE(hub->retryFrame().isEmpty());
    EXPECT_TRUE(messagesShown().isEmpty());
}

// A broadcast started over the LAN is not stopped without asking: resRemoteOnAir brings up
// question 153. After No the hub leaves nmSend and forgets the request, so the next keep-alive
// answer has nothing to send again.
TEST_F(HubTest, DecliningToStopALanManualBroadcastDropsTheHeldRequest)
{
    unit.state().setSchedule(scheduleFile());
    unit.state().setMode(65);
    openScreen(QStringLiteral("frmNetSendReceive"));
    unit.scenario().on(cmdScheduleSendRq).reply(LanResult::resRemoteOnAir);
    hub->NetMode = NetModeCode::nmSend;
    PromptSeam::queueAnswer(mbrNo);
    hub->msbSendCommand(cmdScheduleSendRq);

    // The queue of answers is empty once the question has been shown and has taken its No, so this
    // wait marks the moment from which the hub's state can be checked.
    ASSERT_TRUE(testWaitFor([&] { return PromptSeam::pendingAnswers() == 0; }, 5000));
    EXPECT_EQ(messagesShown(), QList<int>{153});
    EXPECT_EQ(hub->NetMode, NetModeCode::nmChange);
    EXPECT_TRUE(hub->retryFrame().isEmpty());
    // The keep-alive answer that a re-send would follow has been handled.
    ASSERT_TRUE(testWaitFor([&] { return hub->tmrConnKeep->isActive(); }, 5000));
    EXPECT_EQ(sent(cmdScheduleSendRq), 1);
}

TEST_F(HubTest, AnsweringYesStopsTheBroadcastAndSendsTheHeldRequestAgain)
{
    unit.state().setSchedule(scheduleFile());
    unit.state().setMode(0x21);
    openScreen(QStringLiteral("frmNetSendReceive"));
    unit.scenario().on(cmdScheduleSendRq).reply(LanResult::resManualOnAir);
    unit.scenario().on(cmdScheduleSend).times(0).silent();
    hub->NetMode = NetModeCode::nmSend;
    PromptSeam::queueAnswer(mbrYes);
    hub->msbSendCommand(cmdScheduleSendRq);

    ASSERT_TRUE(testWaitFor([&] { return sent(cmdScheduleSendRq) == 2; }, 5000));
    EXPECT_EQ(messagesShown(), QList<int>{98});
    const QList<FakeUnitFrame> stops = unit.recorder().framesOf(From::Client, cmdManualBroadcast);
    ASSERT_EQ(stops.size(), 1);
    // Everything after the first 21 bytes is compared, so the stop command has to carry exactly
    // four zero bytes as its data.
    EXPECT_EQ(stops.first().bytes.mid(21), QByteArray(4, '\0'));
}

// The operator reads the on-air question for 3 s while the unit answers 150 ms late: the
// keep-alive holds the link, its answers handled while the box is open. After Yes the held
// request follows the keep-alive's answer, or the broadcast stop's answer, 200 ms and the
// keep-alive's answer.
TEST_F(HubTest, AQuestionReadForSecondsKeepsTheLinkAliveAndYesResendsInOrder)
{
    struct Case {
        quint8 mode;
        QStringList afterYes;
    };
    // Each entry names the sender and the command byte in hexadecimal: FB is the keep-alive, 13
    // the schedule request and 6C the broadcast stop. Mode 0x00 has no manual broadcast to stop,
    // so its list lacks the 6C pair.
    const QList<Case> cases = {
        {0x00, {"pc FB", "unit FB", "pc 13", "unit 13"}},
        {0x21, {"pc 6C", "unit 6C", "pc FB", "unit FB", "pc 13", "unit 13"}},
    };
    unit.state().setSchedule(scheduleFile());
    for (const Case &c : cases) {
        SCOPED_TRACE(c.mode);
        PromptSeam::clear();
        unit.scenario().clear();
        unit.state().setMode(c.mode);
        openScreen(QStringLiteral("frmNetSendReceive"));
        unit.recorder().clear();
        hub->timing = {};
        // With an interval of 1,000 ms and answers 150 ms late, one round of keep-alive and answer
        // takes about 1,150 ms. Two rounds fit into the 3 s for which the question stays open,
        // which is the least that answeredWhileOpen must show.
        hub->tmrConnKeep->setInterval(1000);
        hub->tcpSock->setFrameGap(QVRTcpipSocket::FrameGapMs);
        unit.scenario().answerLate(150);
        unit.scenario().on(cmdScheduleSendRq).reply(LanResult::resManualOnAir);
        // Counts the answers that have come through the hub to the screen. The unit's recorder
        // would count an answer as soon as the unit sends it, before the hub has handled it.
        const auto keepAliveAnswers = [&] {
            int n = 0;
            for (const QByteArray &frame : screen->received)
                n += lanCommandOf(frame) == cmdConnKeep ? 1 : 0;
            return n;
        };
        int answeredWhileOpen = 0;
        qsizetype atYes = 0;
        // This runs while the question is open inside the hub's handling of the refusal. It works
        // on the test's local variables by reference, so they must outlive the box; the wait for
        // the second answer keeps them in scope.
        PromptSeam::queueInteraction([&](QWidget *box) {
            const int sentBefore = sent(cmdConnKeep);
            const int answeredBefore = keepAliveAnswers();
            QElapsedTimer reading;
            reading.start();
            // Yes after 3 s, once no keep-alive waits for its answer.
            EXPECT_TRUE(testWaitFor([&] {
                return reading.elapsed() >= 3000 && sent(cmdConnKeep) - sentBefore == keepAliveAnswers() - answeredBefore;
            }, 8000));
            answeredWhileOpen = keepAliveAnswers() - answeredBefore;
            // The number of frames so far is the index of the next one. Taken right before the
            // click, it makes exchange(atYes) list just what followed Yes.
            atYes = unit.recorder().frames().size();
            box->findChild<QPushButton *>(QStringLiteral("cmdResult_6"))->click();
        });
        hub->NetMode = NetModeCode::nmSend;
        hub->msbSendCommand(cmdScheduleSendRq);

        ASSERT_TRUE(testWaitFor([&] { return unit.recorder().count(From::Unit, cmdScheduleSendRq) == 2; }, 12000));
        EXPECT_GE(answeredWhileOpen, 2);
        EXPECT_EQ(unit.recorder().exchange(atYes), c.afterYes);
        const QList<FakeUnitFrame> &frames = unit.recorder().frames();
        // In the six-entry list atYes + 1 is the unit's answer to the stop and atYes + 2 the
        // keep-alive after it. The 200 ms pause must lie between these two; the shorter list has
        // no stop and so no pause to measure.
        if (c.afterYes.size() == 6) {
            EXPECT_GE(frames[atYes + 2].atMs() - frames[atYes + 1].atMs(), 200.0);
        }
        EXPECT_EQ(messagesShown(), QList<int>{98});
        // The transfer over, the session idles, so that its close need not wait for the link.
        hub->NetMode = NetModeCode::nmNone;
        // The answer to this keep-alive starts the timer again. The hub then counts as idle, and
        // closing the screen can go straight to the disconnect.
        hub->msbSendCommand(cmdConnKeep);
        closeScreen();
    }
}

// Yes to the on-air question in a mode without a manual broadcast to stop: a keep-alive sent
// while the question was open and still unanswered stands for the one Yes would send, so one is
// outstanding at most, and the held request follows that keep-alive's answer. Answered before
// Yes, Yes sends its own.
TEST_F(HubTest, YesToTheOnAirQuestionLeavesOneKeepAliveOutstandingAtMost)
{
    struct Case {
        const char *name;
        bool answeredBeforeYes;
        QStringList afterYes;
    };
    const QList<Case> cases = {
        {"answer after yes", false, {"unit FB", "pc 13", "unit 13"}},
        {"answer before yes", true, {"pc FB", "unit FB", "pc 13", "unit 13"}},
    };
    unit.state().setSchedule(scheduleFile());
    unit.state().setMode(0x11);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        PromptSeam::clear();
        unit.scenario().clear();
        openScreen(QStringLiteral("frmNetSendReceive"));
        unit.recorder().clear();
        hub->tmrConnKeep->setInterval(300);
        unit.scenario().on(cmdScheduleSendRq).reply(LanResult::resManualOnAir);
        // Answers delayed by 100 ms leave a stretch in which a keep-alive is out and unanswered.
        // The first case clicks Yes inside it, the second waits until it has passed.
        unit.scenario().on(cmdConnKeep).times(0).delay(100);
        qsizetype atYes = 0;
        PromptSeam::queueInteraction([&](QWidget *box) {
            const int sentBefore = sent(cmdConnKeep);
            const int answeredBefore = unit.recorder().count(From::Unit, cmdConnKeep);
            ASSERT_TRUE(testWaitFor([&] { return sent(cmdConnKeep) > sentBefore; }, 5000));
            if (c.answeredBeforeYes) {
                ASSERT_TRUE(testWaitFor([&] {
                    // Both conditions are needed: the recorder notes the answer when the unit
                    // sends it, while keepAliveUnanswered turns false later, when the hub has
                    // received it.
                    return unit.recorder().count(From::Unit, cmdConnKeep) > answeredBefore && !hub->session.keepAliveUnanswered();
                }, 5000));
            }
            // Makes sure that the case really has the state it is named after; without it a slow
            // run could click Yes at the wrong moment and compare the wrong list.
            EXPECT_EQ(hub->session.keepAliveUnanswered(), !c.answeredBeforeYes);
            atYes = unit.recorder().frames().size();
            box->findChild<QPushButton *>(QStringLiteral("cmdResult_6"))->click();
        });
        hub->NetMode = NetModeCode::nmSend;
        hub->msbSendCommand(cmdScheduleSendRq);

        ASSERT_TRUE(testWaitFor([&] { return unit.recorder().count(From::Unit, cmdScheduleSendRq) == 2; }, 5000));
        EXPECT_EQ(unit.recorder().exchange(atYes), c.afterYes);
        EXPECT_EQ(messagesShown(), QList<int>{98});
        hub->NetMode = NetModeCode::nmNone;
        hub->msbSendCommand(cmdConnKeep);
        closeScreen();
    }
}

TEST_F(HubTest, ARefusedConnectionShowsItsTextAndClosesTheScreen)
{
    QTcpServer closed;
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost));
    // The listener has the system choose a free port and is then closed, so nobody answers there
    // and the connection is refused. The port must be read before the close, since serverPort()
    // returns 0 on a server that no longer listens.
    gState().glUnitPort = closed.serverPort();
    closed.close();
    PromptSeam::queueAnswer(mbrOk);
    screen = new TestNetScreen(QStringLiteral("frmNetReceive"));
    screen->open(ConnectModeCode::cmReadWrite);
    ASSERT_TRUE(testWaitFor([&] { return screen.isNull(); }, 5000));
    ASSERT_EQ(PromptSeam::shown().size(), 1u);
    EXPECT_EQ(PromptSeam::shown().front().text, QStringLiteral("接続先が見つかりませんでした。"));
    EXPECT_FALSE(hub->isLoaded());
}

// The refusal answers the very first command, so the session ends before any file information is
// asked for. The hub unloads after the screen has gone, hence the second wait.
TEST_F(HubTest, TheUnitRefusingTheSessionShowsMessage94)
{
    unit.scenario().on(cmdConnectAuth).reply(LanResult::resSessionOver, 2);
    PromptSeam::queueAnswer(mbrOk);
    screen = new TestNetScreen(QStringLiteral("frmNetReceive"));
    screen->open(ConnectModeCode::cmReadWrite);
    ASSERT_TRUE(testWaitFor([&] { return screen.isNull(); }, 5000));
    EXPECT_EQ(messagesShown(), QList<int>{94});
    EXPECT_TRUE(testWaitFor([&] { return !hub->isLoaded(); }, 5000));
}

TEST_F(HubTest, TheUnitClosingTheLinkShowsMessage86AndClosesTheScreen)
{
    unit.state().setSchedule(scheduleFile());
    openScreen(QStringLiteral("frmNetReceive"));
    // The answer is queued before the link is cut, because the box opens as soon as the event loop
    // notices the closed connection.
    PromptSeam::queueAnswer(mbrOk);
    unit.dropConnections();
    ASSERT_TRUE(testWaitFor([&] { return screen.isNull(); }, 5000));
    EXPECT_EQ(messagesShown(), QList<int>{86});
    EXPECT_FALSE(hub->isLoaded());
}

// However the link ends, the communicating dialog that a transfer screen shows goes with it,
// before the end is told: the message is the only window then.
TEST_F(HubTest, TheCommunicatingDialogGoesWithTheLinkHoweverItEnds)
{
    // A dialog that is not loaded counts as not shown, so the same check serves before and after
    // the hub has removed it.
    const auto connectingShown = [] {
        const frmDlgConnecting *dialog = frmDlgConnecting::loaded();
        return dialog && dialog->isVisible();
    };
    struct Case {
        const char *name;
        std::function<void()> end;
    };
    const Case cases[] = {
        {"the unit closes the link", [this] { unit.dropConnections(); }},
        {"a spoilt answer",
         [this] {
             unit.scenario().on(cmdFileInfoRq).wrongTag();
             hub->msbSendCommand(cmdFileInfoRq);
         }},
        {"no answer",
         [this] {
             // The short receive interval lets the hub notice the missing answer well inside the 5
             // s that the test waits.
             hub->tcpSock->setReceiveInterval(200);
             unit.scenario().on(cmdFileInfoRq).silent();
             hub->msbSendCommand(cmdFileInfoRq);
         }},
    };
    unit.state().setSchedule(scheduleFile());
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        PromptSeam::clear();
        openScreen(QStringLiteral("frmNetReceive"));
        frmDlgConnecting::load()->show(); // as a transfer shows it while it waits for the unit
        // Three outcomes are told apart: empty means that no message appeared, true that the
        // dialog was still visible beside it, false that it had gone first. A plain bool could not
        // tell a missing message from the right order.
        std::optional<bool> shownWhenTold;
        PromptSeam::queueInteraction([&](QWidget *) { shownWhenTold = connectingShown(); });
        c.end();
        ASSERT_TRUE(testWaitFor([&] { return screen.isNull() && !hub->isLoaded(); }, 5000));
        EXPECT_EQ(shownWhenTold, std::optional<bool>(false));
        EXPECT_FALSE(connectingShown());
    }
}

TEST_F(HubTest, ClosingAfterTheLinkDroppedSendsNoDisconnect)
{
    unit.state().setSchedule(scheduleFile());
    openScreen(QStringLiteral("frmNetReceive"));
    // The socket is closed beneath the hub, so Form_Unload finds no link over which to say goodbye
    // and unloads within the call, without a wait.
    hub->tcpSock->Disconnect();
    const int before = sent(cmdDisconnect);
    EXPECT_TRUE(hub->Form_Unload());
    EXPECT_FALSE(hub->isLoaded());
    // The unit must have seen the connection end before the frames are counted: a disconnect sent
    // before the close would have arrived by then.
    ASSERT_TRUE(testWaitFor([&] { return unit.openConnections() == 0; }, 5000));
    EXPECT_EQ(sent(cmdDisconnect), before);
}

TEST_F(HubTest, TheClockIsSentInBcdWithTheWeekday)
{
    unit.state().setSchedule(scheduleFile());
    openScreen(QStringLiteral("frmNetReceive"));
    hub->msbSendTimeAdjustAt(QDateTime(QDate(2011, 1, 2), QTime(3, 4, 5)));
    ASSERT_TRUE(testWaitFor([&] { return sent(cmdTimeAdjust) == 1; }, 5000));
    // In BCD each decimal digit fills half a byte, so 2011-01-02 03:04:05 becomes 20 11 01 02 03
    // 04 05 in hexadecimal. The last byte is the weekday, 0 for that Sunday. The length 8 is given
    // because a C string would end at this zero.
    EXPECT_EQ(unit.recorder().framesOf(From::Client, cmdTimeAdjust).first().bytes.mid(21),
              QByteArray("\x20\x11\x01\x02\x03\x04\x05\x00", 8));
    EXPECT_EQ(unit.state().clock(), QDateTime(QDate(2011, 1, 2), QTime(3, 4, 5)));
}

TEST_F(HubTest, TheModeToggleSwitchesAutomaticBroadcastTheOtherWay)
{
    unit.state().setSchedule(scheduleFile());
    unit.state().setMode(0x01);
    openScreen(QStringLiteral("frmNetReceive"));
    gsbActModeToggle();
    // The hub enters nmChange within the call, before the unit has answered. The unit's mode
    // changes next, and the hub's ModeStatus follows when it hears of it, so the two are awaited
    // in that order.
    EXPECT_EQ(hub->NetMode, NetModeCode::nmChange);
    ASSERT_TRUE(testWaitFor([&] { return unit.state().mode() == 0x00; }, 5000));
    ASSERT_TRUE(testWaitFor([&] { return hub->ModeStatus() == 0; }, 5000));
}

TEST_F(HubTest, AUnitOfAnyFrameVersionIsServed)
{
    unit.state().setSchedule(scheduleFile());
    // The version is altered in the answers to the first two commands of the start-up, so a hub
    // that insisted on a certain frame version would stop there with a message.
    unit.scenario().on(cmdConnectAuth).version({1, 1, 0, 0});
    unit.scenario().on(cmdFileInfoRq).version({1, 1, 0, 0});
    openScreen(QStringLiteral("frmNetReceive"));
    EXPECT_TRUE(messagesShown().isEmpty());
}

TEST_F(HubTest, ClosingWaitsForTheExchangeUnderWayBeforeItDisconnects)
{
    unit.state().setSchedule(scheduleFile());
    openScreen(QStringLiteral("frmNetReceive"));
    hub->NetMode = NetModeCode::nmReceive;
    // A stopped timer together with a mode other than nmNone is what makes NetworkActive true.
    // Starting it again in the callback below therefore plays the end of the exchange.
    hub->tmrConnKeep->stop(); // an exchange is under way
    ASSERT_TRUE(hub->NetworkActive());
    // The exchange ends 300 ms into the closing, which waits for it meanwhile.
    bool loadedAtEnd = false;
    // The start value -1 differs from the expected 0, so the test also fails if the callback never
    // ran.
    int disconnectsAtEnd = -1;
    QTimer::singleShot(300, hub.data(), [&] {
        loadedAtEnd = hub->isLoaded();
        disconnectsAtEnd = sent(cmdDisconnect);
        hub->tmrConnKeep->start();
    });
    screen->close();
    ASSERT_TRUE(testWaitFor([&] { return !hub->isLoaded(); }, 5000));
    EXPECT_TRUE(loadedAtEnd);
    EXPECT_EQ(disconnectsAtEnd, 0);
    EXPECT_EQ(sent(cmdDisconnect), 1);
}

} // namespace
