/*
 * Runs sessions of the network hub against a fake unit and checks what went over the link, which
 * message boxes opened and what the files, the work database and the monitor hold afterwards. A
 * test scripts the unit's faults and queues the operator's answers first, then opens a session
 * with a recording owner or starts the whole program. The frames then travel while a waiting
 * helper runs the event loop. Owner handlers carry a session onward by answering frames with the
 * next step, and the unit's recorder gives the order of commands to compare. The tests at the end
 * need no session: they check the text and frame builders directly.
 */
#include "core/Cp932.h"
#include "core/frmMsgBox.h"
#include "core/mdlFile.h"
#include "core/mdlMsg.h"
#include "platform/PromptSeam.h"
#include "qztool/shell/mdlQzCommand.h"
#include "qztool/shell/mdlQzNetLog.h"
#include "tests/qztool/shell/QzSessionFixture.h"
#include "tests/support/Bytes.h"
#include "tests/support/TestWait.h"
#include "tests/support/ReceiveWaitAtFault.h"

#include <QAction>
#include <QElapsedTimer>
#include <QPushButton>
#include <QFile>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTest>
#include <QTreeWidget>
#include <cerrno>
#include <functional>
#include <optional>

using namespace LanCommand;
using namespace LanResult;
using From = FakeUnitFrame::From;

namespace {

// Shares the ways of bringing a session up and down. The opening helpers return while the session
// is still running, so a test must wait for the hub to unload or for the disconnect's answer
// before it checks results.
class QzSessionTest : public QzSessionFixture {
protected:
    // Brings the program up with monitoring on and waits up to 5 s for the popup menu to become
    // usable, which the tests take as the end of the registration. The checks here do not stop the
    // test, so the window is returned even when the wait runs out.
    frmMain *startRegistered()
    {
        normalStart(true);
        EXPECT_TRUE(frmMain::Main(environment));
        frmMain *window = frmMain::loaded();
        EXPECT_TRUE(testWaitFor([&] { return window->popupEnabled(); }, 5000));
        return window;
    }
    // Exit while registered: the unit takes the cancel, and the program ends.
    void expectExitEndsWithTheCancel(frmMain *window)
    {
        // The start has already recorded FA 81 82 8A FE; without clearing, the comparison below
        // would hold those commands as well.
        unit.recorder().clear();
        // The spy must exist before the trigger, or an end signalled early would be missed.
        QSignalSpy ended(window, &frmMain::ended);
        window->mnuEnd->trigger();
        // A failed assertion leaves only this helper; the calling test goes on with its next line.
        ASSERT_TRUE(ended.wait(5000));
        EXPECT_EQ(clientCommands(), commands({0xFA, 0x8A, 0xFE}));
        EXPECT_FALSE(unit.adapters().registered());
        QTRY_VERIFY(!hubLoaded());
    }
    // The owner's session, which the owner ends on the disconnect's answer as a window does.
    static void openEndingOnDisconnect(RecordingOwner &owner, quint8 connectMode, qint32 purpose)
    {
        // The handler is in place before the session opens, so no answer can arrive without it.
        // The owner is used by reference and has to outlive the session.
        owner.onFrame = [](const QByteArray &frame) {
            if (lanCommandOf(frame) == LanCommand::cmdDisconnect)
                qz::frmNetLog::loaded()->Form_Unload();
        };
        qz::gsbNetSessionOpen(owner, connectMode, purpose);
    }
    // The session of the registration file's transfer: the owner sends the file on the answer
    // to 0x83 and re-reads on the answer to 0x84, as the list editor does.
    void openTransfer(RecordingOwner &owner)
    {
        // The image is written before the session starts, because the answer to 0x83 sends this
        // file at once.
        const QString file = writeProgramFile(QStringLiteral("QZREGIST.DAT"), registrationImage());
        // The path is captured by value, since the frames arrive after this method has returned
        // and its locals are gone. The three branches chain the session: 0x83 answered leads to
        // 0x84, 0x84 answered leads to the re-read with 0x81 and 0x82, and the disconnect's answer
        // unloads the hub.
        owner.onFrame = [file](const QByteArray &frame) {
            if (lanCommandOf(frame) == cmdQzSettingSendRq)
                qz::gfnfSendRegFile(file);
            else if (lanCommandOf(frame) == cmdQzSettingSend)
                qz::frmNetLog::loaded()->msbReload();
            else if (lanCommandOf(frame) == LanCommand::cmdDisconnect)
                qz::frmNetLog::loaded()->Form_Unload();
        };
        qz::gsbNetSessionOpen(owner, cmReadWrite, nmSend);
    }
};

TEST_F(QzSessionTest, StartWithMonitoringRegistersThePc)
{
    frmMain *window = startRegistered();
    EXPECT_EQ(clientCommands(), commands({0xFA, 0x81, 0x82, 0x8A, 0xFE}));
    // Byte 21 is the first byte after the frame's head: the command stands at offset 20, behind a
    // four-byte length at offset 16.
    EXPECT_EQ(quint8(clientFrames(cmdConnectAuth)[0].bytes.at(21)), cmMonitor);
    const QByteArray ack = clientFrames(cmdQzSettingRecv)[0].bytes;
    // 21 bytes of head and two of payload, the first of which is the result checked next.
    EXPECT_EQ(ack.size(), 23);
    EXPECT_EQ(quint8(ack.at(21)), resOK);
    const QByteArray entry = clientFrames(cmdQzMonitorEntry)[0].bytes;
    ASSERT_EQ(entry.size(), 28);
    // The port goes out low byte first: cb da is 0xDACB, which is 56011.
    EXPECT_EQ(entry.mid(21, 7), QByteArray::fromHex("7f000001cbda0a")); // 127.0.0.1, 56011, 10 s
    EXPECT_EQ(readWholeFile(programFile(QStringLiteral("QZ-NET.DAT"))), registrationImage());
    EXPECT_EQ(monitorTableRows(), 2);
    EXPECT_EQ(gQz().gsRegDataName, QStringLiteral("TEST"));
    EXPECT_EQ(window->iconIndex(), ticEntered);
    EXPECT_TRUE(gQz().gfMonitorEntry);
    EXPECT_EQ(unit.adapters().registration().port, 56011);
    EXPECT_TRUE(monitorLoaded); // loaded hidden on the disconnect answer
    EXPECT_FALSE(hubLoaded());
    EXPECT_TRUE(unit.protocolErrors().isEmpty()) << unit.protocolErrors().join('\n').toStdString();
    // The application log names the registration with the PC's address and port.
    const QString appLog = QString::fromUtf8(readWholeFile(programFile(QStringLiteral("Log/APP_LOG.txt"))));
    EXPECT_TRUE(appLog.contains(QStringLiteral("ＱＺ監視登録：127.  0.  0.  1-56011"))) << appLog.toStdString();
}

TEST_F(QzSessionTest, RegistrationSessionWithMonitoringOffEndsAfterTheData)
{
    RecordingOwner owner;
    owner.setObjectName(QStringLiteral("frmMain"));
    // With this flag off, even an initializing session opened in monitor mode leaves out 0x8A: the
    // data is stored and the disconnect follows straight on 0x82.
    gQz().gfMonitorUse = false;
    qz::gsbNetSessionOpen(owner, cmMonitor, nmInitialize);
    QTRY_VERIFY_WITH_TIMEOUT(owner.received.contains(LanCommand::cmdDisconnect), 5000);
    EXPECT_EQ(clientCommands(), commands({0xFA, 0x81, 0x82, 0xFE}));
    EXPECT_FALSE(gQz().gfMonitorEntry);
    EXPECT_EQ(monitorTableRows(), 2);
    // This owner has no frame handler that unloads the hub, so the hub has to go by itself after
    // the disconnect.
    QTRY_VERIFY(!hubLoaded());
}

TEST_F(QzSessionTest, ExitWhileRegisteredCancelsAndEndsOnTheDisconnectAnswer)
{
    frmMain *window = startRegistered();
    unit.recorder().clear();
    QSignalSpy ended(window, &frmMain::ended);
    window->mnuEnd->trigger();
    // The menu action returns before the program ends: the cancel and the disconnect still have to
    // be answered, and the event loop has not run yet.
    EXPECT_TRUE(ended.isEmpty());
    ASSERT_TRUE(ended.wait(5000));
    EXPECT_FALSE(gQz().gfMonitorEntry);
    EXPECT_EQ(clientCommands(), commands({0xFA, 0x8A, 0xFE}));
    // A cancel is an entry frame of the same size with its payload zeroed: length 0x1c is 28, then
    // command 8a, then seven zero bytes in place of address, port and interval.
    EXPECT_EQ(clientFrames(cmdQzMonitorEntry)[0].bytes.mid(16), QByteArray::fromHex("1c0000008a00000000000000"));
    EXPECT_FALSE(unit.adapters().registered());
    EXPECT_TRUE(hasMonitorCall(QStringLiteral("event"), QStringLiteral("監視解除")));
}

// The unit has taken the cancel, so its hanging up or spoiling its answer to the disconnect
// ends the program as the answer would.
TEST_F(QzSessionTest, ExitEndsWhenTheUnitHangsUpInsteadOfAnsweringTheDisconnect)
{
    frmMain *window = startRegistered();
    // Scripted only after the start has finished, because the start's own session ends with the
    // same command and would meet the fault instead.
    unit.scenario().on(LanCommand::cmdDisconnect).drop();
    expectExitEndsWithTheCancel(window);
    // The hang-up is passed over in silence, unlike a spoilt answer, which opens one box.
    EXPECT_TRUE(PromptSeam::shown().empty());
}

TEST_F(QzSessionTest, ExitEndsWhenTheAnswerToTheDisconnectIsSpoilt)
{
    frmMain *window = startRegistered();
    unit.scenario().on(LanCommand::cmdDisconnect).wrongTag();
    PromptSeam::queueAnswer(mbrOk); // the spoilt frame is shown
    expectExitEndsWithTheCancel(window);
    EXPECT_EQ(PromptSeam::shown().size(), 1u);
}

// A refused cancel is told to the monitor, and the disconnect's answer ends the program.
TEST_F(QzSessionTest, RefusedCancelAtExitIsToldAndEndsOnTheDisconnectAnswer)
{
    frmMain *window = startRegistered();
    // Set after the start, since registering uses the same command as cancelling and would be
    // refused in its place.
    unit.scenario().on(cmdQzMonitorEntry).reply(resWriteError);
    unit.recorder().clear();
    QSignalSpy ended(window, &frmMain::ended);
    window->mnuEnd->trigger();
    ASSERT_TRUE(ended.wait(5000));
    EXPECT_EQ(clientCommands(), commands({0xFA, 0x8A, 0xFE}));
    EXPECT_TRUE(hasMonitorCall(QStringLiteral("error"), QStringLiteral("すでに別のパソコンで監視されています。")));
    // The refusal does not keep the registration flag up: the program ends as unregistered.
    EXPECT_FALSE(gQz().gfMonitorEntry);
}

TEST_F(QzSessionTest, TransferCancelsARegistrationOnlyWhenThereIsOne)
{
    for (const bool registered : {false, true}) {
        SCOPED_TRACE(registered);
        unit.recorder().clear();
        // The flag is set by hand, with no registration behind it, so the two rounds differ in
        // nothing else. It alone decides whether 0x8A goes out between the connect and 0x83.
        gQz().gfMonitorEntry = registered;
        RecordingOwner owner;
        openTransfer(owner);
        QTRY_VERIFY_WITH_TIMEOUT(!hubLoaded(), 5000);
        const QList<quint8> expected = registered ? commands({0xFA, 0x8A, 0x83, 0x84, 0x81, 0x82, 0xFE})
                                                  : commands({0xFA, 0x83, 0x84, 0x81, 0x82, 0xFE});
        EXPECT_EQ(clientCommands(), expected);
        const QByteArray file = clientFrames(cmdQzSettingSend)[0].bytes;
        // 21 bytes of head and the 6592 bytes of the image.
        EXPECT_EQ(file.size(), 6613);
        // The length field counts the whole frame, low byte first: d5 19 is 0x19D5, which is 6613.
        EXPECT_EQ(file.mid(16, 4), QByteArray::fromHex("d5190000"));
        EXPECT_EQ(file.mid(21), registrationImage());
        EXPECT_FALSE(gQz().gfMonitorEntry); // the re-read does not register again
    }
}

TEST_F(QzSessionTest, TransferRefusedForAnAutomaticBroadcastSwitchesTheUnitToStandbyAndBack)
{
    // The scripted refusal serves one request: the repeated 0x83 is accepted, which is why 0x84
    // can follow it.
    unit.scenario().on(cmdQzSettingSendRq).reply(resAutoOnAir, 17);
    PromptSeam::queueAnswer(mbrYes);
    RecordingOwner owner;
    openTransfer(owner);
    QTRY_VERIFY_WITH_TIMEOUT(!hubLoaded(), 5000);
    EXPECT_EQ(PromptSeam::shown().at(0).number, 97);
    // The refused 0x83 leads to the mode change 0xAB, a keep-alive 0xFB and the same request
    // again. The second 0xAB comes after the file has been taken and before the re-read, so the
    // unit is switched back even though the session goes on.
    EXPECT_EQ(clientCommands(), commands({0xFA, 0x83, 0xAB, 0xFB, 0x83, 0x84, 0xAB, 0x81, 0x82, 0xFE}));
    const QList<FakeUnitFrame> modeChanges = clientFrames(cmdActModeChange);
    // The payload byte is the mode asked for: 0 for standby on the way in, 1 on the way back.
    EXPECT_EQ(quint8(modeChanges[0].bytes.at(21)), 0);
    EXPECT_EQ(quint8(modeChanges[1].bytes.at(21)), 1);
    const QList<FakeUnitFrame> requests = clientFrames(cmdQzSettingSendRq);
    EXPECT_EQ(requests[0].bytes, requests[1].bytes); // held and re-sent unchanged
}

// The operator reads the question for 3 s while the unit answers 150 ms late: the keep-alive
// holds the link, its answers handled while the box is open. After Yes the unit goes to
// standby, and the held 0x83 follows the keep-alive's answer.
TEST_F(QzSessionTest, AQuestionReadForSecondsKeepsTheLinkAliveAndYesResendsInOrder)
{
    // The hub is taken before the session opens, so that its timing, keep-alive interval and frame
    // gap are set when the first frame goes out.
    qz::frmNetLog *hub = qz::frmNetLog::loaded();
    // Puts the timing back to its default values, so that the order below is tested with the
    // ordinary pauses.
    hub->timing = {};
    hub->tmrConnKeep->setInterval(1000);
    hub->tcpSock->setFrameGap(QVRTcpipSocket::FrameGapMs);
    unit.scenario().answerLate(150);
    // With the question up, the hub holds the refused 0x83 until the operator answers.
    unit.scenario().on(cmdQzSettingSendRq).reply(resAutoOnAir, 17);
    RecordingOwner owner;
    int answeredWhileOpen = 0;
    qsizetype atYes = 0;
    PromptSeam::queueInteraction([&](QWidget *box) {
        // Both counts are taken as the box opens. Only the differences from here on matter, so
        // keep-alives from before the question do not count.
        const int sentBefore = unit.recorder().count(From::Client, cmdConnKeep);
        const qsizetype answeredBefore = owner.received.count(cmdConnKeep);
        QElapsedTimer reading;
        reading.start();
        // Yes after 3 s, once no keep-alive waits for its answer.
        EXPECT_TRUE(testWaitFor([&] {
            // Sent and answered must balance at the click. Otherwise a keep-alive answer still on
            // its way would land after Yes and upset the order checked below.
            return reading.elapsed() >= 3000
                   && unit.recorder().count(From::Client, cmdConnKeep) - sentBefore
                          == owner.received.count(cmdConnKeep) - answeredBefore;
        }, 8000));
        // Counted before the click, so these answers were handled while the box was still open and
        // not after it closed.
        answeredWhileOpen = int(owner.received.count(cmdConnKeep) - answeredBefore);
        // Marks the place in the record where the frames after Yes begin.
        atYes = unit.recorder().frames().size();
        box->findChild<QPushButton *>(QStringLiteral("cmdResult_6"))->click();
    });
    openTransfer(owner);

    QTRY_VERIFY_WITH_TIMEOUT(!hubLoaded(), 15000);
    // At an interval of 1000 ms, two keep-alives fit into the 3 s of reading, each answered about
    // 150 ms later.
    EXPECT_GE(answeredWhileOpen, 2);
    // Each command is answered before the next goes out, so the repeated 0x83 never overtakes the
    // mode change or the keep-alive.
    EXPECT_EQ(unit.recorder().exchange(atYes).mid(0, 5), (QStringList{"pc AB", "unit AB", "pc FB", "unit FB", "pc 83"}));
    ASSERT_EQ(PromptSeam::shown().size(), 1u);
    EXPECT_EQ(PromptSeam::shown().at(0).number, 97);
    EXPECT_TRUE(owner.errors.isEmpty());
}

TEST_F(QzSessionTest, TransferRefusedForAManualBroadcastKeepsAliveThenResends)
{
    unit.state().setMode(1);
    unit.scenario().on(cmdQzSettingSendRq).reply(resManualOnAir);
    PromptSeam::queueAnswer(mbrYes);
    RecordingOwner owner;
    openTransfer(owner);
    QTRY_VERIFY_WITH_TIMEOUT(!hubLoaded(), 5000);
    EXPECT_EQ(PromptSeam::shown().at(0).number, 98);
    // For a manual broadcast no 0xAB is sent: the unit's mode is left alone, and only a keep-alive
    // separates the refused request from its repeat.
    EXPECT_EQ(clientCommands(), commands({0xFA, 0x83, 0xFB, 0x83, 0x84, 0x81, 0x82, 0xFE}));
}

TEST_F(QzSessionTest, NoToTheLanBroadcastQuestionEndsTheSession)
{
    unit.state().setMode(64);
    unit.scenario().on(cmdQzSettingSendRq).reply(resRemoteOnAir);
    PromptSeam::queueAnswer(mbrNo);
    RecordingOwner owner;
    openTransfer(owner);
    QTRY_VERIFY_WITH_TIMEOUT(!hubLoaded(), 5000);
    EXPECT_EQ(PromptSeam::shown().at(0).number, 153);
    // After No there is neither a mode change nor a second 0x83, just the disconnect.
    EXPECT_EQ(clientCommands(), commands({0xFA, 0x83, 0xFE}));
    // The held request must be dropped with the session, or it would still be waiting to be
    // re-sent when a later one runs.
    EXPECT_TRUE(qz::frmNetLog::loaded()->session.retryFrame().isEmpty());
}

TEST_F(QzSessionTest, RefusedModeChangeEndsWithTheDisconnect)
{
    // The first refusal is the same in each round; the result listed here is the one given to the
    // mode change, and each has its own message.
    const std::pair<quint8, int> cases[] = {{resAutoOnAir, 134}, {resManualOnAir, 135}, {resRemoteOnAir, 136}};
    for (const auto &[result, message] : cases) {
        SCOPED_TRACE(message);
        unit.recorder().clear();
        // The list of shown boxes grows from round to round. Clearing it keeps index 1 on the
        // second box of this round.
        PromptSeam::clear();
        unit.scenario().on(cmdQzSettingSendRq).reply(resAutoOnAir, 17);
        unit.scenario().on(cmdActModeChange).reply(result);
        // The answers are used in the order they are queued: Yes to the question, then OK to the
        // message about the refused mode change.
        PromptSeam::queueAnswer(mbrYes);
        PromptSeam::queueAnswer(mbrOk);
        RecordingOwner owner;
        openTransfer(owner);
        QTRY_VERIFY_WITH_TIMEOUT(owner.received.contains(LanCommand::cmdDisconnect), 5000);
        EXPECT_EQ(PromptSeam::shown().at(1).number, message);
        // The hub still stands at the mode change: the refused step is not taken as done, so
        // neither the keep-alive nor the repeated 0x83 goes out.
        EXPECT_EQ(qz::frmNetLog::loaded()->NetMode, nmChange);
        EXPECT_EQ(clientCommands(), commands({0xFA, 0x83, 0xAB, 0xFE}));
        // The owner lives only for this round, so the hub has to let go of it before the next one
        // opens.
        qz::frmNetLog::loaded()->Form_Unload();
    }
}

// The operator reads 134 while the keep-alive goes out and is answered, and for longer than
// the link waits for an answer: the answers are taken while the box is open, no time-out is
// told, and the session ends with its disconnect.
TEST_F(QzSessionTest, KeepAliveAnswersWhileARefusalIsReadAreTakenInsideTheBox)
{
    unit.scenario().on(cmdQzSettingSendRq).reply(resAutoOnAir, 17);
    unit.scenario().on(cmdActModeChange).reply(resAutoOnAir);
    QVRTcpipSocket *link = qz::frmNetLog::loaded()->tcpSock;
    // Shortened so that the box can stay open longer than the link waits for an answer without a
    // slow test.
    link->setReceiveInterval(300);
    QSignalSpy linkErrors(link, &QVRTcpipSocket::Error);
    RecordingOwner owner;
    PromptSeam::queueAnswer(mbrYes); // 97
    // The first queued entry answers the question; this one handles the refusal that follows, with
    // the box still open.
    PromptSeam::queueInteraction([&](QWidget *box) {
        EXPECT_TRUE(testWaitFor([&] { return owner.received.contains(cmdConnKeep); }, 5000));
        // Waits 200 ms past the receive interval, 500 ms in all, and expects no error. Were the
        // answers left lying until the box closed, the link would time out in this span.
        EXPECT_FALSE(linkErrors.wait(link->ReceiveInterval() + 200));
        box->findChild<QPushButton *>(QStringLiteral("cmdResult_1"))->click();
    });
    openTransfer(owner);
    ASSERT_TRUE(testWaitFor([] { return !hubLoaded(); }, 3000));
    // The last two answers are the keep-alive's and the disconnect's, so nothing came between
    // reading the refusal and ending the session.
    EXPECT_EQ(owner.received.mid(owner.received.size() - 2), commands({0xFB, 0xFE}));
    EXPECT_TRUE(owner.errors.isEmpty());
    ASSERT_EQ(PromptSeam::shown().size(), 2u);
    EXPECT_EQ(PromptSeam::shown().at(1).number, 134);
}

// An answer that announces one byte more than it brings: the time-out is the one fault told,
// and the link out of step goes with it: no disconnect command follows into it.
TEST_F(QzSessionTest, AnAnswerCutShortIsToldOnceAsTheTimeOut)
{
    // An answer with result and detail is 23 bytes long, so announcing 24 leaves the link waiting
    // for a byte that never comes.
    unit.scenario().on(cmdQzSettingSend).announceLength(24);
    receiveWaitShortAtFault(unit, qz::frmNetLog::loaded()->tcpSock, 200);
    PromptSeam::queueAnswer(mbrOk);
    RecordingOwner owner;
    openTransfer(owner);
    ASSERT_TRUE(testWaitFor([] { return !hubLoaded(); }, 3000));
    ASSERT_EQ(PromptSeam::shown().size(), 1u);
    EXPECT_EQ(PromptSeam::shown().at(0).text, QStringLiteral("6 : 受信タイムアウトしました。"));
    // 0x84 stays the last command sent: no 0xFE follows.
    EXPECT_EQ(clientCommands().back(), cmdQzSettingSend);
}

TEST_F(QzSessionTest, SessionCountOverIsShownAndEndsWithoutDisconnect)
{
    // The detail 2 given here comes back in the message, which quotes command, result and detail
    // as "0x81 : 0xF6 - 0x2".
    unit.scenario().on(cmdQzSettingRecvRq).reply(resSessionOver, 2);
    PromptSeam::queueAnswer(mbrOk);
    RecordingOwner owner;
    qz::gsbNetSessionOpen(owner, cmReadOnly, nmReceive);
    QTRY_VERIFY_WITH_TIMEOUT(!hubLoaded(), 5000);
    EXPECT_EQ(PromptSeam::shown().at(0).text,
              QStringLiteral("セッション数オーバーエラーのため接続できません。(0x81 : 0xF6 - 0x2)"));
    // The session stops right at the refusal, with neither 0x82 nor the disconnect 0xFE.
    EXPECT_EQ(clientCommands(), commands({0xFA, 0x81}));
}

TEST_F(QzSessionTest, ReceiveSessionStoresTheRemoteRegistrationsAndListsTheUseSetting)
{
    unit.adapters().setRemoteUseMode(3);
    unit.adapters().setRemoteRecord(4, {1, 105, 2, 3});
    RecordingOwner owner;
    // A receiving session goes on from the registration data to the unit's remote entries with
    // 0xD1 and 0xD2.
    openEndingOnDisconnect(owner, cmReadOnly, nmReceive);
    QTRY_VERIFY_WITH_TIMEOUT(!hubLoaded(), 5000);
    EXPECT_EQ(clientCommands(), commands({0xFA, 0x81, 0x82, 0xD1, 0xD2, 0xFE}));
    // The same numbers as sent, but not the same frames: the 0x82 the owner gets is the unit's
    // data, while the 0x82 sent is its acknowledgement.
    EXPECT_EQ(owner.received, commands({0xFA, 0x81, 0x82, 0xD1, 0xD2, 0xFE}));
    Database work(programFile(QStringLiteral("QZTemp.dat")));
    // Read from the work database itself, so the record is known to have been stored and not
    // merely received.
    EXPECT_EQ(work.scalar(QStringLiteral("SELECT fldMessage FROM tblRemoteData WHERE fldRemoteNo = 4")).toInt(), 5);
    EXPECT_EQ(monitorTableRows(), 2);
}

TEST_F(QzSessionTest, LateKeepAliveAnswerIsIgnoredButASpoiltFrameEndsTheSessionUsably)
{
    // The spoilt answer to 0x81 in the registration of the start.
    unit.scenario().on(cmdQzSettingRecvRq).wrongTag();
    PromptSeam::queueAnswer(mbrOk);
    normalStart(true);
    // Starting the program opens the registration session, so the fault and the answer to its box
    // have to be in place by now.
    ASSERT_TRUE(frmMain::Main(environment));
    frmMain *window = frmMain::loaded();
    QTRY_VERIFY_WITH_TIMEOUT(!hubLoaded(), 5000);
    EXPECT_EQ(PromptSeam::shown().at(0).icon, mbiCritical);
    EXPECT_FALSE(gQz().gfMonitorEntry);
    EXPECT_TRUE(hasMonitorCall(QStringLiteral("error")));
    EXPECT_TRUE(window->popupEnabled()); // the menu is usable again
}

TEST_F(QzSessionTest, UnitClosingMidSessionPutsTheMonitorIntoItsErrorState)
{
    unit.scenario().on(cmdQzSettingRecvRq).drop();
    normalStart(true);
    ASSERT_TRUE(frmMain::Main(environment));
    frmMain *window = frmMain::loaded();
    // No answer is queued here: in the start-up's registration a closed link is told to the
    // monitor.
    QTRY_VERIFY_WITH_TIMEOUT(hasMonitorCall(QStringLiteral("error"), QStringLiteral("本体から通信が切断されました。")), 5000);
    EXPECT_FALSE(gQz().gfMonitorEntry);
    EXPECT_TRUE(window->tmrIconChange->isActive()); // blinking
    EXPECT_TRUE(window->tmrRestart->isActive());
}

// However a session's link ends, the communicating dialog goes with it, before the end is told
// (in a message, or to the monitor for the start-up's registration), and stays gone though a
// session the unit closed stays loaded until the next one.
TEST_F(QzSessionTest, TheCommunicatingDialogGoesWithTheLinkHoweverItEnds)
{
    // No dialog at all counts as not shown, the same as a hidden one.
    const auto connectingShown = [] {
        const frmDlgConnecting *dialog = frmDlgConnecting::loaded();
        return dialog && dialog->isVisible();
    };
    // One way for a link to end, with what is expected of it. The two flags choose how the session
    // is started, where the end is told and what the test waits for.
    struct Case {
        const char *name;
        std::function<void(FakeUnit &)> fault;
        bool told;    // the end is told: in a message, or to the monitor
        bool startUp; // the start-up's registration, else a transfer of the list
    };
    // The first case is the control: nothing is scripted, the session ends by itself and nothing
    // is told.
    const Case cases[] = {
        {"the transfer's own end", [](FakeUnit &) {}, false, false},
        {"the unit closes the link at 0x84", [](FakeUnit &u) { u.scenario().on(cmdQzSettingSend).drop(); }, true, false},
        {"a spoilt answer to 0x84", [](FakeUnit &u) { u.scenario().on(cmdQzSettingSend).wrongTag(); }, true, false},
        {"no answer to 0x84", [](FakeUnit &u) { u.scenario().on(cmdQzSettingSend).silent(); }, true, false},
        {"the unit closes the start-up's link at 0x81", [](FakeUnit &u) { u.scenario().on(cmdQzSettingRecvRq).drop(); },
         true, true},
    };
    receiveWaitShortAtFault(unit, qz::frmNetLog::loaded()->tcpSock, 200);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        PromptSeam::clear();
        // A fault that an earlier case did not use up would otherwise strike in this one.
        unit.scenario().clear();
        c.fault(unit);
        // Tells three outcomes apart: empty means nobody was told, true that the dialog was still
        // up when the end was told, false that it had gone by then.
        std::optional<bool> shownWhenTold;
        // Set anew in each round because it writes to this round's variable.
        gQzLinks().monitor.msbEventErrRetry = [&](const QString &, bool) { shownWhenTold = connectingShown(); };
        // In a transfer the end is told in a box, so the look at the dialog is taken while that
        // box is open.
        if (c.told && !c.startUp)
            PromptSeam::queueInteraction([&](QWidget *) { shownWhenTold = connectingShown(); });
        RecordingOwner owner;
        if (c.startUp) {
            normalStart(true);
            ASSERT_TRUE(frmMain::Main(environment));
        } else {
            openTransfer(owner);
        }
        // The dialog must be up at the beginning, or finding it gone later would prove nothing.
        EXPECT_TRUE(connectingShown());
        QVRTcpipSocket *link = qz::frmNetLog::loaded()->tcpSock;
        // A told case waits until the telling has happened and the link has left state 7, since
        // its hub may stay loaded. The untold case can only wait for the hub to unload.
        ASSERT_TRUE(testWaitFor([&] { return c.told ? shownWhenTold.has_value() && link->State() != 7 : !hubLoaded(); },
                                    5000));
        EXPECT_EQ(shownWhenTold, c.told ? std::optional<bool>(false) : std::nullopt);
        EXPECT_FALSE(connectingShown());
        // Clears away a session that stayed loaded, so that the next case starts from an unloaded
        // hub.
        qz::frmNetLog::loaded()->Form_Unload();
        ASSERT_TRUE(testWaitFor([] { return !hubLoaded(); }, 5000));
    }
}

TEST_F(QzSessionTest, RefusedConnectionIsShownOnce)
{
    gQz().glUnitPort = 1; // nothing listens there
    PromptSeam::queueAnswer(mbrOk);
    RecordingOwner owner;
    qz::gsbNetSessionOpen(owner, cmReadOnly, nmReceive);
    QTRY_VERIFY_WITH_TIMEOUT(!owner.errors.isEmpty(), 5000);
    // The list holds exactly one entry: the owner is told once, and the operator sees one box.
    EXPECT_EQ(owner.errors, QList<int>{10061});
    ASSERT_EQ(PromptSeam::shown().size(), 1u);
    EXPECT_EQ(PromptSeam::shown()[0].text, QStringLiteral("接続先が見つかりませんでした。"));
    EXPECT_FALSE(hubLoaded());
}

TEST_F(QzSessionTest, RefusalOfAnEarlierSessionDoesNotEndALaterOne)
{
    // 0xF7 with detail 18 lets the data follow; the hub still ends that session.
    unit.scenario().on(cmdQzSettingRecvRq).reply(resNoSchedule, 18);
    RecordingOwner owner;
    qz::gsbNetSessionOpen(owner, cmReadOnly, nmReceive);
    QTRY_VERIFY_WITH_TIMEOUT(owner.received.contains(LanCommand::cmdDisconnect), 5000);
    // The result outlives the disconnect, which is what could mislead the next session.
    EXPECT_EQ(qz::frmNetLog::loaded()->session.lastQzSettingResult(), resNoSchedule);
    qz::frmNetLog::loaded()->Form_Unload();

    // A later transfer refused for a broadcast keeps alive (0xFB) without message 83.
    unit.scenario().on(cmdQzSettingSendRq).reply(resManualOnAir);
    // One answer is queued for the one question expected; a message carried over from the first
    // session would show up as a second box in the count below.
    PromptSeam::queueAnswer(mbrYes);
    RecordingOwner transfer;
    openTransfer(transfer);
    QTRY_VERIFY_WITH_TIMEOUT(!hubLoaded(), 5000);
    EXPECT_EQ(PromptSeam::shown().size(), 1u);
    EXPECT_TRUE(transfer.received.contains(cmdQzSettingSend));
}

TEST_F(QzSessionTest, FailedSaveOfTheRegistrationDataKeepsTheOldFileAndEndsTheSession)
{
    const QByteArray old = QByteArray(6592, 'o');
    writeProgramFile(QStringLiteral("QZ-NET.DAT"), old);
    {
        Database work(programFile(QStringLiteral("QZTemp.dat")));
        // Without this table the received data cannot be stored, which is how the save is made to
        // fail.
        work.execute(QStringLiteral("DROP TABLE tblMonitorQZ"));
    }
    PromptSeam::queueAnswer(mbrOk);
    RecordingOwner owner;
    qz::gsbNetSessionOpen(owner, cmReadOnly, nmReceive);
    QTRY_VERIFY_WITH_TIMEOUT(!hubLoaded(), 5000);
    EXPECT_EQ(readWholeFile(programFile(QStringLiteral("QZ-NET.DAT"))), old);
    // The data is still acknowledged with 0x82, but the session breaks off there: 0xD1 and 0xD2 do
    // not follow, and the disconnect ends it.
    EXPECT_EQ(clientCommands(), commands({0xFA, 0x81, 0x82, 0xFE}));
    EXPECT_EQ(PromptSeam::shown().at(0).icon, mbiCritical);
    const QString appLog = QString::fromUtf8(readWholeFile(programFile(QStringLiteral("Log/APP_LOG.txt"))));
    EXPECT_TRUE(appLog.contains(QStringLiteral("エラー\tＱＺ設定データの保存に失敗しました。")));
}

// An old image the account may not read does not stop the new one: it is replaced, and
// nothing of it is kept.
TEST_F(QzSessionTest, AnOldImageThatCannotBeReadIsReplaced)
{
    writeProgramFile(QStringLiteral("QZ-NET.DAT"), QByteArray(6592, 'o'));
    int asked = 0; // the read of the old image
    // The counter moves only when the file and the kind of access both match, so just the first
    // read of the old image fails. Later reads go through, among them the one this test makes to
    // compare the new file.
    gsbSetFileAccessFault([&](const QString &path, FileAccess access) {
        return path.endsWith(QLatin1String("QZ-NET.DAT")) && access == FileAccess::Read && asked++ == 0 ? EACCES : 0;
    });
    // Takes the fault out again however the test is left, because it refers to a local counter and
    // would otherwise reach into later tests.
    const auto noFault = qScopeGuard([] { gsbSetFileAccessFault({}); });
    RecordingOwner owner;
    openEndingOnDisconnect(owner, cmReadOnly, nmReceive);
    QTRY_VERIFY_WITH_TIMEOUT(!hubLoaded(), 5000);
    EXPECT_GE(asked, 1); // the fault was met
    EXPECT_TRUE(PromptSeam::shown().empty());
    EXPECT_EQ(readWholeFile(programFile(QStringLiteral("QZ-NET.DAT"))), registrationImage());
    EXPECT_EQ(monitorTableRows(), 2);
    EXPECT_EQ(clientCommands(), commands({0xFA, 0x81, 0x82, 0xD1, 0xD2, 0xFE}));
}

// The unit answers at once, so the acknowledgement of its data waits out the link's gap after
// the request: the pause before the next request counts from when the acknowledgement has gone
// out, at the registration and at the fetch of the unit's list.
TEST_F(QzSessionTest, ThePauseAfterTheDataCountsFromTheAcknowledgementGoingOut)
{
    qz::frmNetLog *hub = qz::frmNetLog::loaded();
    // The pause is longer than the link's gap of 50 ms set next, so the two ways of counting can
    // be told apart.
    hub->timing.stepMs = 80;
    hub->tcpSock->setFrameGap(50);
    gQz().gfMonitorUse = true;   // the registration goes on to the monitor's entry
    // Each purpose is paired with the command that follows the acknowledgement: the monitor's
    // entry after a registration, the request for the unit's list after a receive.
    const std::pair<qint32, quint8> sessions[] = {{nmInitialize, cmdQzMonitorEntry}, {nmReceive, cmdRemoteEntryRecvRq}};
    for (const auto &[purpose, next] : sessions) {
        SCOPED_TRACE(purpose);
        unit.recorder().clear();
        RecordingOwner owner;
        if (purpose == nmInitialize)
            owner.setObjectName(QStringLiteral("frmMain"));
        openEndingOnDisconnect(owner, purpose == nmInitialize ? cmMonitor : cmReadOnly, purpose);
        QTRY_VERIFY_WITH_TIMEOUT(!hubLoaded(), 5000);
        ASSERT_EQ(clientFrames(next).size(), 1);
        // Allows 5 ms for timer inaccuracy. Counted from when the acknowledgement was handed over,
        // up to 50 ms of waiting for the gap would be lost, leaving as little as 80 - 50 = 30 ms
        // between the two frames.
        EXPECT_GE(clientFrames(next).at(0).atMs() - clientFrames(cmdQzSettingRecv).at(0).atMs(), 75.0);
    }
}

// The unit answers in turn, slowly: the old session's disconnect waits for the answer and the
// data it owes (acknowledged, as the unit requires, and acted on by no one), and the new
// session opens once the old one has ended.
TEST_F(QzSessionTest, SessionOpenedWhileAnotherRunsWaitsForItsEnd)
{
    RecordingOwner first;
    RecordingOwner second;
    second.setObjectName(QStringLiteral("frmMonitorQZ"));
    // The late answers leave time to open the second session while the first still waits for its
    // 0x81.
    unit.scenario().answerLate(200);
    qz::gsbNetSessionOpen(first, cmReadOnly, nmReceive);
    QTRY_VERIFY_WITH_TIMEOUT(clientCommands().contains(cmdQzSettingRecvRq), 5000);
    qz::gsbNetSessionOpen(second, cmMonitor, nmRemoteCheck);
    EXPECT_EQ(qz::frmNetLog::loaded()->NetMode, nmReceive); // the old session's until it ends
    QTRY_VERIFY_WITH_TIMEOUT(second.received.contains(LanCommand::cmdDisconnect), 5000);
    // The answers to 0x81 and the data came after the second session had been asked for, so the
    // first owner hears nothing between its connect and its disconnect.
    EXPECT_EQ(first.received, (QList<quint8>{cmdConnectAuth, LanCommand::cmdDisconnect}));
    EXPECT_TRUE(first.errors.isEmpty());
    EXPECT_FALSE(QFile::exists(programFile(QStringLiteral("QZ-NET.DAT")))); // the data set aside is not kept
    EXPECT_FALSE(second.received.contains(cmdQzSettingRecvRq));
    EXPECT_TRUE(second.received.contains(cmdRemoteEntryRecv));
    // The disconnect goes out only after the unit's 0x82 has arrived and been acknowledged.
    EXPECT_EQ(unit.recorder().exchange().mid(0, 8),
              (QStringList{"pc FA", "unit FA", "pc 81", "unit 81", "unit 82", "pc 82", "pc FE", "unit FE"}));
    // Two connects in the record show that the second session made its own and did not take over
    // the first one's link.
    EXPECT_EQ(unit.recorder().count(From::Client, cmdConnectAuth), 2);
    EXPECT_TRUE(unit.protocolErrors().isEmpty()) << unit.protocolErrors().join('|').toStdString();
}

TEST_F(QzSessionTest, DebugLogRecordsEveryFrameAndNothingOutsideDebugMode)
{
    // Set before the session opens, so that its first frames are logged as well.
    gQz().gfDebugMode = true;
    RecordingOwner owner;
    qz::gsbNetSessionOpen(owner, cmReadOnly, nmReceive);
    QTRY_VERIFY_WITH_TIMEOUT(owner.received.contains(LanCommand::cmdDisconnect), 5000);
    QTreeWidget *list = qz::frmNetLog::loaded()->lvLog;
    ASSERT_GT(list->topLevelItemCount(), 3);
    EXPECT_EQ(list->topLevelItem(0)->text(0), QStringLiteral("000000"));
    QStringList received;
    // Collects the received rows as command and detail: column 2 holds the direction, column 7 the
    // command and column 9 the detail, so a row without a detail ends in "=".
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        if (list->topLevelItem(i)->text(2) == QStringLiteral("<--受信"))
            received << list->topLevelItem(i)->text(7) + QLatin1Char('=') + list->topLevelItem(i)->text(9);
    EXPECT_TRUE(received.contains(QStringLiteral("0x82="))) << received.join(',').toStdString(); // data, not a result
    EXPECT_TRUE(received.contains(QStringLiteral("0xD2=")));
    // The log file is written in code page 932, so it is decoded before the text is compared.
    const QString log = Cp932::decode(readWholeFile(programFile(QStringLiteral("SocketLog/TcpLog.log"))));
    EXPECT_TRUE(log.startsWith(QStringLiteral("★frmSettingQZ 起動"))) << log.left(200).toStdString();
    EXPECT_TRUE(log.contains(QStringLiteral("\t<--受信\tQVR-X740 LAN\t1.20.00\t6613\t6613\t0x82\tＱＺ設定データ受信\t\t")));
    qz::frmNetLog::loaded()->Form_Unload();

    gQz().gfDebugMode = false;
    // Removes the first session's log, so that the file's absence below speaks for the second
    // session alone.
    QFile::remove(programFile(QStringLiteral("SocketLog/TcpLog.log")));
    RecordingOwner quiet;
    qz::gsbNetSessionOpen(quiet, cmReadOnly, nmReceive);
    QTRY_VERIFY_WITH_TIMEOUT(quiet.received.contains(LanCommand::cmdDisconnect), 5000);
    // The rows of the debug session must not linger in the list either.
    EXPECT_EQ(qz::frmNetLog::loaded()->lvLog->topLevelItemCount(), 0);
    EXPECT_FALSE(QFile::exists(programFile(QStringLiteral("SocketLog/TcpLog.log"))));
}

TEST(QzNetLogTest, DetailColumn)
{
    // Builds a frame whose payload is a result byte followed by a detail byte.
    auto frame = [](quint8 command, quint8 result, quint8 detail) {
        return lanBuildFrame(command, QByteArray(1, char(result)) + char(detail));
    };
    // The result is written in hexadecimal and the detail in decimal: 0xF7 and 18 give "0xF7-18".
    // A plain success, as in the next line, gives no text.
    EXPECT_EQ(qz::gfnsFrameDetail(frame(0x81, 0xF7, 18), false), QStringLiteral("応答結果:0xF7-18"));
    EXPECT_EQ(qz::gfnsFrameDetail(frame(0x81, 0xF0, 0), false), QString());
    // 0x82 from the unit carries data, so its first two bytes are not read as result and detail
    // even where they look like a refusal. The same holds for 0xD2.
    EXPECT_EQ(qz::gfnsFrameDetail(frame(0x82, 0xF7, 3), false), QString());
    EXPECT_EQ(qz::gfnsFrameDetail(frame(0xD2, 0x01, 3), false), QString());
    // A name passed along is added after the numbers, behind " :".
    EXPECT_EQ(qz::gfnsFrameDetail(frame(0x83, 0xF3, 17), false, QStringLiteral("ReceiveNowOnAir")),
              QStringLiteral("応答結果:0xF3-17 :ReceiveNowOnAir"));
    EXPECT_EQ(qz::gfnsFrameDetail(frame(0x82, 0xF0, 0), true), QString());
}

TEST_F(QzSessionTest, ErrorRowOfATimeOut)
{
    gQz().gfDebugMode = true;
    RecordingOwner owner;
    qz::gsbNetSessionOpen(owner, cmReadOnly, nmReceive);
    qz::frmNetLog *hub = qz::frmNetLog::loaded();
    // Queued before the error is raised, because the box opens while the signal is being handled.
    PromptSeam::queueAnswer(mbrOk);
    // Raises the link's error directly, which tests the row without waiting for a real time-out.
    emit hub->tcpSock->Error(10060, QStringLiteral("timed out"), 0);
    // The error's row is the newest one, so it stands at the end of the list.
    QTreeWidgetItem *row = hub->lvLog->topLevelItem(hub->lvLog->topLevelItemCount() - 1);
    ASSERT_TRUE(row);
    EXPECT_EQ(row->text(2), QStringLiteral("エラー"));
    EXPECT_EQ(row->text(4), QStringLiteral("10060"));
    EXPECT_EQ(row->text(6), QStringLiteral("10060"));
    EXPECT_EQ(row->text(9), QStringLiteral("接続タイムアウトしました。"));
}

// ---- frames and names ----

TEST(QzCommandTest, MonitorEntryFrameAndItsLogLine)
{
    const IpBytes address{192, 168, 1, 20};
    // The builder's result already has a head of 21 bytes; it is cut off and put on again by the
    // frame builder, so the comparison covers length, command and payload.
    const QByteArray entry = lanBuildFrame(cmdQzMonitorEntry, qz::qzMonitorEntryFrame(true, address, 56011, 10).mid(21));
    EXPECT_EQ(entry.mid(16), QByteArray::fromHex("1c0000008ac0a80114cbda0a"));
    EXPECT_EQ(qz::qzMonitorEntryText(true, address, 56011), QStringLiteral("ＱＺ監視登録：192.168.  1. 20-56011"));
    const QByteArray cancel = lanBuildFrame(cmdQzMonitorEntry, qz::qzMonitorEntryFrame(false, address, 56011, 10).mid(21));
    // Address, port and interval are passed in but do not appear: a cancel sends zeros in their
    // place.
    EXPECT_EQ(cancel.mid(16), QByteArray::fromHex("1c0000008a00000000000000"));
    EXPECT_EQ(qz::qzMonitorEntryText(false, address, 56011), QStringLiteral("ＱＺ監視解除"));
}

TEST(QzCommandTest, CommandNames)
{
    EXPECT_EQ(qz::gfnsCommandName(0x82, false), QStringLiteral("ＱＺ設定データ受信"));
    // The flag is true for a frame the PC sends. The same number then has another meaning: 0x82 is
    // data from the unit and an acknowledgement from the PC, while 0xFB is a request from the PC
    // and an answer from the unit.
    EXPECT_EQ(qz::gfnsCommandName(0x82, true), QStringLiteral("ＱＺ設定データ受信応答"));
    EXPECT_EQ(qz::gfnsCommandName(0x81, false), QStringLiteral("ＱＺ設定データ受信ＲＱ応答"));
    EXPECT_EQ(qz::gfnsCommandName(0xFB, false), QStringLiteral("接続維持応答"));
    EXPECT_EQ(qz::gfnsCommandName(0xFB, true), QStringLiteral("接続維持"));
    // An unknown command still gets a name, question marks with the ending for an answer, so its
    // log row is not left blank.
    EXPECT_EQ(qz::gfnsCommandName(0x99, false), QStringLiteral("？？？？応答"));
    EXPECT_EQ(qz::gfnsNetModeWord(nmMonitorCancel), QStringLiteral("MonitorCancel"));
    // A mode without a word of its own gives an empty string.
    EXPECT_EQ(qz::gfnsNetModeWord(nmRemoteCheck), QString());
}

} // namespace
