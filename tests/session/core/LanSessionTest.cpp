// The link session alone, under a QCoreApplication, against the fake unit over 127.0.0.1:
// start-up with download, keep-alive, an on-air refusal recovered, the polite close. What the
// session shows is recorded by a view of the test's own.

#include "core/ProgramState.h"
#include "link/LanFrame.h"
#include "session/LanSession.h"
#include "tests/support/FakeUnit.h"
#include "tests/support/ProgramFolderTest.h"
#include "tests/support/TestWait.h"
#include "tests/support/UnitScheduleFile.h"

#include <QSignalSpy>
#include <QTest>

using namespace LanCommand;
using From = FakeUnitFrame::From;

// The screen that owns the session: it starts its work at the start-up's keep-alive answer
// and notes when the session closes it.
class TestOwner : public QObject {
    Q_OBJECT
public:
    bool started = false;
    bool closed = false;
public slots:
    void close() { closed = true; }
};

namespace {

// Answers at once with 0 instead of opening a box, so a message cannot hold up the session; a test
// finds it in the list afterwards.
class RecordingView : public LanSessionView {
public:
    int showMessage(int number) override
    {
        messages << number;
        return 0;
    }
    void showUnitMode(qint32 modeStatus, quint8) override { modes << modeStatus; }
    QList<int> messages;
    QList<qint32> modes;
};

// Members are destroyed in reverse order, so the session goes before the view it was given and
// before the unit it talks to. Keep both declared ahead of it.
class LanSessionTest : public ProgramFolderTest {
protected:
    void SetUp() override
    {
        ProgramFolderTest::SetUp();
        ASSERT_TRUE(unit.listen());
        gState().gbUnitIp = {127, 0, 0, 1};
        gState().glUnitPort = unit.port();
        gState().gfSchoolMode = true;
        session.setView(&view);
        session.timing = {10, 10, 10, 20, 10, 20, 10};
        session.tmrConnKeep->setInterval(100);
        session.tcpSock->setFrameGap(5);
        owner.setObjectName(QStringLiteral("frmNetSendReceive"));
        // The owner, not the session, ends the start-up by taking NetMode from nmInitialize to
        // nmNone. Later keep-alive answers fail the mode test and change nothing.
        QObject::connect(session.tcpSock, &QVRTcpipSocket::ReceiveComplete, &owner, [this](qint32, const QByteArray &frame) {
            if (lanCommandOf(frame) == cmdConnKeep && session.NetMode == NetModeCode::nmInitialize) {
                session.NetMode = NetModeCode::nmNone;
                owner.started = true;
            }
        });
    }

    void start()
    {
        // The owner and the connect mode must be in place before load(), which sets the start-up
        // going.
        session.setParentForm(&owner);
        session.ConnectMode = ConnectModeCode::cmReadWrite;
        session.load();
        // A failed ASSERT_ leaves only this helper; the calling test runs on with the failure
        // recorded.
        ASSERT_TRUE(testWaitFor([&] { return owner.started; }, 5000));
    }

    QList<quint8> clientCommands() { return unit.recorder().commands(From::Client); }

    FakeUnit unit;
    RecordingView view;
    LanSession session;
    TestOwner owner;
};

TEST_F(LanSessionTest, StartUpDownloadsTheScheduleAndKeepsTheLinkAliveAfterEachAnswer)
{
    const QByteArray schedule = unitScheduleFile();
    unit.state().setSchedule(schedule);
    unit.state().setMode(0x11);
    start();
    // Just the first six commands are compared, since the number of keep-alives after them depends
    // on time.
    EXPECT_EQ(clientCommands().mid(0, 6), (QList<quint8>{cmdConnectAuth, cmdFileInfoRq, cmdFileInfo, cmdScheduleRecvRq,
                                                         cmdScheduleRecv, cmdConnKeep}));
    EXPECT_EQ(readWholeFile(programFile(QStringLiteral("network.tmp"))), schedule);
    // network.tmp holds the whole download; QVR-NET.dat holds what follows the 65536-byte image,
    // and gbFileInfo the 64-byte header at its start.
    EXPECT_EQ(readWholeFile(programFile(QStringLiteral("QVR-NET.dat"))), schedule.mid(65536));
    EXPECT_EQ(gState().gbFileInfo, schedule.left(64));
    EXPECT_EQ(view.modes, QList<qint32>{0x11});

    const int before = unit.recorder().count(From::Client, cmdConnKeep);
    ASSERT_TRUE(testWaitFor([&] { return unit.recorder().count(From::Client, cmdConnKeep) >= before + 3; }, 5000));
    const QList<FakeUnitFrame> keeps = unit.recorder().framesOf(From::Client, cmdConnKeep);
    const QList<FakeUnitFrame> answers = unit.recorder().framesOf(From::Unit, cmdConnKeep);
    // Keep-alive i is measured from the answer to the one before it, so the loop starts at 1. The
    // interval is 100 ms; the limit of 90 leaves room for inexact timers and time stamps.
    for (int i = 1; i < keeps.size(); ++i)
        EXPECT_GE(keeps[i].atMs() - answers[i - 1].atMs(), 90.0);
    EXPECT_TRUE(view.messages.isEmpty());
    EXPECT_TRUE(unit.protocolErrors().isEmpty()) << unit.protocolErrors().join('\n').toStdString();
}

TEST_F(LanSessionTest, ARequestRefusedForTheAutomaticBroadcastIsSentAgainAfterStandby)
{
    unit.state().setSchedule(unitScheduleFile());
    start();
    // Set up after start(), so the refusal meets the request sent below. The schedule data command
    // is left unanswered, which keeps the exchange from running on.
    unit.scenario().on(cmdScheduleSendRq).reply(LanResult::resAutoOnAir);
    unit.scenario().on(cmdScheduleSend).times(0).silent();
    // Drops the start-up frames, so the counts and the command list below cover this request
    // alone.
    unit.recorder().clear();
    session.NetMode = NetModeCode::nmSend;
    session.msbSendCommand(cmdScheduleSendRq);
    ASSERT_TRUE(testWaitFor([&] { return unit.recorder().count(From::Client, cmdScheduleSendRq) == 2; }, 5000));
    QList<quint8> commands = clientCommands();
    // Keep-alives fall between the other commands according to time, so they are taken out before
    // the order is compared.
    commands.removeAll(cmdConnKeep);
    EXPECT_EQ(commands, (QList<quint8>{cmdScheduleSendRq, cmdActModeChange, cmdScheduleSendRq}));
    // Byte 21 is the first one after the command byte and carries the mode asked for.
    EXPECT_EQ(unit.recorder().framesOf(From::Client, cmdActModeChange).first().bytes.at(21), 0);
    EXPECT_TRUE(session.ActModeBack);
    // The refused frame was kept to be sent again; after the second sending nothing may be left,
    // and the operator has seen no message.
    EXPECT_TRUE(session.retryFrame().isEmpty());
    EXPECT_TRUE(view.messages.isEmpty());
}

TEST_F(LanSessionTest, UnloadingClosesPolitelyWithTheDisconnectCommand)
{
    unit.state().setSchedule(unitScheduleFile());
    start();
    // The spy has to exist before unload() is called, or it could miss the signal.
    QSignalSpy unloaded(&session, &LanSession::unloaded);
    EXPECT_FALSE(session.unload()); // only the disconnect has started
    EXPECT_TRUE(session.isLoaded());
    ASSERT_TRUE(unloaded.wait(5000));
    EXPECT_FALSE(session.isLoaded());
    // The disconnect is the last frame in both directions: the client sends it and the unit
    // answers with the same command before the session counts as unloaded.
    EXPECT_EQ(clientCommands().last(), cmdDisconnect);
    EXPECT_EQ(unit.recorder().commands(From::Unit).last(), cmdDisconnect);
    // Unloading from outside does not close the owner; the session just lets go of it.
    EXPECT_FALSE(owner.closed);
    EXPECT_EQ(session.ParentForm(), nullptr);
}

} // namespace

#include "LanSessionTest.moc"
