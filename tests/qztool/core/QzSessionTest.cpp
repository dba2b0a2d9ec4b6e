// The adapter tool's link session alone, under a QCoreApplication, against the fake unit over
// 127.0.0.1: the registration of the start, its cancel, the registration file to the unit with
// its read-back, the connection test, refusals and a cut link. What the session shows is
// recorded by a view of the test's own, what it hands to the adapter side by link stand-ins.

#include "link/LanFrame.h"
#include "platform/MsgBoxCodes.h"
#include "qztool/shell/QzScreenLinks.h"
#include "qztool/shell/QzSession.h"
#include "qztool/shell/mdlQzCommand.h"
#include "tests/qztool/core/RecordingSessionOwner.h"
#include "tests/qztool/shell/QzFixture.h"
#include "tests/support/Bytes.h"
#include "tests/support/FakeUnit.h"
#include "tests/support/TestWait.h"

#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <deque>
#include <functional>

using namespace LanCommand;
using namespace LanResult;
using From = FakeUnitFrame::From;

// A window that opens sessions, as an object without a window.
using TestOwner = RecordingSessionOwner<QObject>;

namespace {

class RecordingView : public LanSessionView, public qz::QzTrayView {
public:
    int showMessage(int number) override
    {
        messages << number;
        if (holdQuestions) {
            // Open until the session closes it.
            boxOpen = true;
            if (!testWaitFor([&] { return !boxOpen; }, 5000))
                ADD_FAILURE() << "the session never closed message " << number;
            return 0;
        }
        if (answers.empty())
            return 0;
        const int answer = answers.front();
        answers.pop_front();
        return answer;
    }
    void showLinkText(const QString &text) override
    {
        texts << text;
        if (whileTextShown)
            whileTextShown();
    }
    void closeMessageBox() override { boxOpen = false; }
    void showTrayIcon(int icon, bool) override { icons << icon; }
    void logLine(const QString &line) override { lines << line; }

    std::deque<int> answers;
    bool holdQuestions = false;
    bool boxOpen = false;
    std::function<void()> whileTextShown;
    QList<int> messages;
    QStringList texts;
    QList<int> icons;
    QStringList lines;
};

class QzSessionCoreTest : public QzFixture {
protected:
    void SetUp() override
    {
        QzFixture::SetUp();
        addAdapterCommands(unit);
        ASSERT_TRUE(unit.listen());
        unit.state().setSchedule(QByteArray(1024, 'S'));
        unit.adapters().setRemoteUseMode(3);
        unit.adapters().setImage(image('U'));
        QzProgramState &state = gQz();
        state.gbUnitIp = {127, 0, 0, 1};
        state.glUnitPort = unit.port();

        QzScreenLinks &links = gQzLinks();
        links.regData.saveRegImage = [this](const QByteArray &saved) { savedImages << saved; };
        links.regData.readRemoteData = [this](const QByteArray &frame, bool) { remoteFrames << frame; };
        links.monitor.loaded = [] { return true; };
        links.monitor.msbAddEventLog = [this](const QString &text, int, bool, bool, bool, bool) {
            monitorEvents << text;
        };
        links.monitor.msbEventErrRetry = [this](const QString &text, bool) { monitorErrors << text; };

        session.setView(&view);
        session.setTrayView(&view);
        session.timing = {20, 10, 20};
        session.tcpSock->setFrameGap(5);
        session.tmrConnKeep->setInterval(50);
    }
    void TearDown() override
    {
        gQzLinks() = {};
        QzFixture::TearDown();
    }

    // A registration image as the unit keeps it.
    static QByteArray image(char fill)
    {
        QByteArray bytes(6592, fill);
        bytes.replace(0, 12, "QVR-X740QZRG");
        return bytes;
    }
    // Opens a session and waits until it has unloaded.
    void run(TestOwner &owner, quint8 mode, qint32 purpose)
    {
        QSignalSpy unloaded(&session, &LanSessionCore::unloaded);
        session.open(owner, mode, purpose);
        ASSERT_TRUE(unloaded.wait(5000));
    }
    QList<quint8> clientCommands() { return unit.recorder().commands(From::Client); }
    QByteArray clientFrame(quint8 command, int index = 0)
    {
        return unit.recorder().framesOf(From::Client, command).at(index).bytes;
    }

    FakeUnit unit;
    RecordingView view;
    qz::QzSession session;
    QList<QByteArray> savedImages;
    QList<QByteArray> remoteFrames;
    QStringList monitorEvents;
    QStringList monitorErrors;
};

TEST_F(QzSessionCoreTest, StartRegistrationSavesTheDataAndRegistersThePc)
{
    gQz().gfMonitorUse = true;
    TestOwner owner(QStringLiteral("frmMain"));
    run(owner, cmMonitor, nmInitialize);
    EXPECT_EQ(clientCommands(), commands({0xFA, 0x81, 0x82, 0x8A, 0xFE}));
    EXPECT_EQ(quint8(clientFrame(cmdConnectAuth).at(21)), cmMonitor);
    EXPECT_EQ(clientFrame(cmdQzSettingRecv).mid(20), QByteArray::fromHex("82f000")); // the acknowledgement
    EXPECT_EQ(clientFrame(cmdQzMonitorEntry).mid(16), QByteArray::fromHex("1c0000008a7f000001cbda0a"));
    EXPECT_EQ(savedImages, QList<QByteArray>{image('U')});
    EXPECT_TRUE(gQz().gfMonitorEntry);
    EXPECT_TRUE(unit.adapters().registered());
    EXPECT_EQ(view.icons, QList<int>{ticEntered});
    EXPECT_EQ(monitorEvents, QStringList{QStringLiteral("監視開始")});
    // The owner hears every answer after the session, the disconnect answer included.
    EXPECT_EQ(owner.received, commands({0xFA, 0x81, 0x82, 0x8A, 0xFE}));
    EXPECT_EQ(view.lines, (QStringList{QStringLiteral("★frmMain 起動"), QStringLiteral("○frmMain 終了準備")}));
    EXPECT_TRUE(view.messages.isEmpty());
    EXPECT_TRUE(unit.protocolErrors().isEmpty()) << unit.protocolErrors().join('\n').toStdString();
}

TEST_F(QzSessionCoreTest, CancelSendsSevenZeroBytesAndEndsTheRegistration)
{
    gQz().gfMonitorEntry = true;
    TestOwner owner(QStringLiteral("frmSetOption"));
    run(owner, cmMonitor, nmMonitorCancel);
    EXPECT_EQ(clientCommands(), commands({0xFA, 0x8A, 0xFE}));
    EXPECT_EQ(clientFrame(cmdQzMonitorEntry).mid(16), QByteArray::fromHex("1c0000008a00000000000000"));
    EXPECT_FALSE(gQz().gfMonitorEntry);
    EXPECT_EQ(view.icons, QList<int>{ticStandby});
    EXPECT_EQ(monitorEvents, QStringList{QStringLiteral("監視解除")});
    EXPECT_TRUE(savedImages.isEmpty());
}

TEST_F(QzSessionCoreTest, FileToTheUnitIsReadBackWithoutRegisteringAgain)
{
    gQz().gfMonitorUse = true;
    gQz().gfMonitorEntry = true;
    const QString file = writeProgramFile(QStringLiteral("QZREGIST.DAT"), image('N'));
    TestOwner owner(QStringLiteral("frmSettingQZ"));
    owner.onFrame = [&](const QByteArray &frame) {
        if (lanCommandOf(frame) == cmdQzSettingSendRq)
            EXPECT_TRUE(qz::gfnfSendRegFile(file));
        else if (lanCommandOf(frame) == cmdQzSettingSend)
            session.msbReload();
        else if (lanCommandOf(frame) == LanCommand::cmdDisconnect)
            session.unload();
    };
    run(owner, cmReadWrite, nmSend);
    EXPECT_EQ(clientCommands(), commands({0xFA, 0x8A, 0x83, 0x84, 0x81, 0x82, 0xFE}));
    const QByteArray sent = clientFrame(cmdQzSettingSend);
    EXPECT_EQ(sent.mid(16, 4), QByteArray::fromHex("d5190000")); // 6,613 bytes
    EXPECT_EQ(sent.mid(21), image('N'));
    EXPECT_EQ(savedImages, QList<QByteArray>{image('N')}); // what the unit now holds
    EXPECT_FALSE(gQz().gfMonitorEntry);
    EXPECT_EQ(view.icons, QList<int>{ticStandby});
}

TEST_F(QzSessionCoreTest, ConnectionTestEndsWithTheDisconnectAfterTheDeferredWait)
{
    TestOwner owner(QStringLiteral("frmSetOption"));
    owner.onFrame = [&](const QByteArray &frame) {
        if (lanCommandOf(frame) == LanCommand::cmdDisconnect)
            session.unload();
    };
    run(owner, cmTest, nmNone);
    EXPECT_EQ(clientCommands(), commands({0xFA, 0xFE}));
    EXPECT_EQ(quint8(clientFrame(cmdConnectAuth).at(21)), 1); // the test mode goes as 1
    const double answeredAt = unit.recorder().framesOf(From::Unit, cmdConnectAuth).at(0).atMs();
    EXPECT_GE(unit.recorder().framesOf(From::Client, LanCommand::cmdDisconnect).at(0).atMs() - answeredAt, 15.0);
    EXPECT_EQ(owner.received, commands({0xFA, 0xFE}));
    EXPECT_TRUE(view.messages.isEmpty());
}

TEST_F(QzSessionCoreTest, TransferRefusedForABroadcastAsksAndGoesOnOrEnds)
{
    struct Case {
        quint8 unitMode;
        quint8 result;
        quint8 detail;
        int answer;
        int question;
        QList<quint8> frames;
    };
    const Case cases[] = {
        // Yes to the automatic broadcast: standby, the held request again, automatic again at the re-read.
        {0, resAutoOnAir, 17, mbrYes, 97, commands({0xFA, 0x83, 0xAB, 0xFB, 0x83, 0x84, 0xAB, 0x81, 0x82, 0xFE})},
        // Yes to a manual broadcast in a mode without one: a keep-alive, then the request again.
        {1, resManualOnAir, 0, mbrYes, 98, commands({0xFA, 0x83, 0xFB, 0x83, 0x84, 0x81, 0x82, 0xFE})},
        // No to the LAN broadcast: the session ends.
        {64, resRemoteOnAir, 0, mbrNo, 153, commands({0xFA, 0x83, 0xFE})},
    };
    const QString file = writeProgramFile(QStringLiteral("QZREGIST.DAT"), image('N'));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.question);
        unit.recorder().clear();
        unit.state().setMode(c.unitMode);
        unit.scenario().on(cmdQzSettingSendRq).reply(c.result, c.detail);
        view.messages.clear();
        view.answers = {c.answer};
        TestOwner owner(QStringLiteral("frmSettingQZ"));
        owner.onFrame = [&](const QByteArray &frame) {
            if (lanCommandOf(frame) == cmdQzSettingSendRq && quint8(frame.at(LanFrameLayout::ResultOffset)) == resOK)
                qz::gfnfSendRegFile(file);
            else if (lanCommandOf(frame) == cmdQzSettingSend)
                session.msbReload();
            else if (lanCommandOf(frame) == LanCommand::cmdDisconnect)
                session.unload();
        };
        run(owner, cmReadWrite, nmSend);
        EXPECT_EQ(view.messages, QList<int>{c.question});
        EXPECT_EQ(clientCommands(), c.frames);
        const QList<FakeUnitFrame> requests = unit.recorder().framesOf(From::Client, cmdQzSettingSendRq);
        if (requests.size() == 2) {
            EXPECT_EQ(requests[0].bytes, requests[1].bytes); // held and sent again unchanged
        }
        EXPECT_TRUE(session.retryFrame().isEmpty());
    }
}

TEST_F(QzSessionCoreTest, RefusedModeChangeEndsTheSessionAndSessionCountOverSendsNoDisconnect)
{
    unit.scenario().on(cmdQzSettingSendRq).reply(resAutoOnAir, 17);
    unit.scenario().on(cmdActModeChange).reply(resManualOnAir);
    view.answers = {mbrYes, mbrOk};
    TestOwner transfer(QStringLiteral("frmSettingQZ"));
    transfer.onFrame = [&](const QByteArray &frame) {
        if (lanCommandOf(frame) == LanCommand::cmdDisconnect)
            session.unload();
    };
    run(transfer, cmReadWrite, nmSend);
    EXPECT_EQ(view.messages, (QList<int>{97, 135}));
    EXPECT_EQ(clientCommands(), commands({0xFA, 0x83, 0xAB, 0xFE}));
    EXPECT_EQ(session.NetMode, nmChange);

    unit.recorder().clear();
    unit.scenario().on(cmdQzSettingRecvRq).reply(resSessionOver, 2);
    TestOwner receive(QStringLiteral("frmSettingNew"));
    run(receive, cmReadOnly, nmReceive);
    EXPECT_EQ(view.texts,
              QStringList{QStringLiteral("セッション数オーバーエラーのため接続できません。(0x81 : 0xF6 - 0x2)")});
    EXPECT_EQ(clientCommands(), commands({0xFA, 0x81}));
}

// A spoilt frame while the on-air question is open ends the session with its one message: the
// keep-alive that held the link through the question stops with the link, so no "not
// connected" error takes the message's place.
TEST_F(QzSessionCoreTest, ASpoiltFrameDuringTheOnAirQuestionIsToldOnce)
{
    unit.scenario().on(cmdQzSettingSendRq).reply(resAutoOnAir, 0);
    // Bytes nobody asked for, while the keep-alive of the question runs.
    unit.scenario().on(cmdConnKeep).thenSend(QByteArrayLiteral("garbage from the unit"), 10);
    view.holdQuestions = true;
    int ticksWhileTold = -1;
    view.whileTextShown = [&] {
        QSignalSpy ticks(session.tmrConnKeep, &QTimer::timeout);
        ticks.wait(4 * session.tmrConnKeep->interval());
        ticksWhileTold = int(ticks.size());
    };
    TestOwner owner(QStringLiteral("frmSettingQZ"));
    run(owner, cmReadWrite, nmSend);
    EXPECT_EQ(view.messages, QList<int>{142});
    EXPECT_EQ(view.texts, QStringList{QStringLiteral("受信ヘッダが不正です。")});
    EXPECT_EQ(ticksWhileTold, 0);
    EXPECT_EQ(clientCommands(), commands({0xFA, 0x83, 0xFB}));
}

TEST_F(QzSessionCoreTest, LinkCutByTheUnitIsToldToTheMonitorOrShown)
{
    struct Case {
        QString owner;
        QStringList monitor;
        QList<int> messages;
    };
    const Case cases[] = {
        {QStringLiteral("frmMain"), {QStringLiteral("本体から通信が切断されました。")}, {}},
        {QStringLiteral("frmSettingNew"), {}, {86}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.owner.toStdString());
        monitorErrors.clear();
        view.messages.clear();
        view.icons.clear();
        gQz().gfMonitorEntry = true;
        unit.scenario().on(cmdQzSettingRecvRq).drop();
        TestOwner owner(c.owner);
        QSignalSpy closed(session.tcpSock, &QVRTcpipSocket::Closed);
        session.open(owner, cmReadOnly, nmReceive);
        ASSERT_TRUE(closed.wait(5000));
        EXPECT_EQ(monitorErrors, c.monitor);
        EXPECT_EQ(view.messages, c.messages);
        EXPECT_FALSE(gQz().gfMonitorEntry);
        EXPECT_EQ(view.icons, (QList<int>{ticStandby, ticError})); // the cancel went through first
        EXPECT_TRUE(owner.errors.isEmpty()); // the owner's handlers hear nothing of it
        EXPECT_TRUE(session.unload());
    }
}

TEST_F(QzSessionCoreTest, NothingOfTheFlowFollowsThePoliteDisconnect)
{
    // The owner ends the session while the step after the connection answer is still due.
    unit.scenario().on(LanCommand::cmdDisconnect).delay(100);
    TestOwner owner(QStringLiteral("frmSettingNew"));
    owner.onFrame = [&](const QByteArray &frame) {
        if (lanCommandOf(frame) == cmdConnectAuth) {
            EXPECT_FALSE(session.unload());
        }
    };
    run(owner, cmReadOnly, nmReceive);
    EXPECT_EQ(clientCommands(), commands({0xFA, 0xFE}));
    EXPECT_EQ(view.lines.last(), QStringLiteral("○frmSettingNew 終了準備"));
}

// The unit answers after the receive wait has given up on it, before the disconnect's wait has
// passed or after: the time-out is told once, and the late answer finds the link gone, neither
// acknowledged nor kept, with no disconnect command crossing it.
TEST_F(QzSessionCoreTest, AnAnswerLaterThanTheReceiveWaitFindsTheLinkDropped)
{
    struct Case {
        int deferredMs;
        int answerMs;
    };
    for (const Case c : {Case{400, 200}, Case{20, 250}}) {
        SCOPED_TRACE(c.deferredMs);
        unit.recorder().clear();
        const qsizetype breachesBefore = unit.protocolErrors().size();
        view.texts.clear();
        savedImages.clear();
        session.timing.deferredMs = c.deferredMs;
        session.tcpSock->setReceiveInterval(100);
        unit.scenario().on(cmdQzSettingRecvRq).delay(c.answerMs);
        bool unitClosed = false;
        QObject guard;
        QObject::connect(&unit, &FakeUnit::connectionClosed, &guard, [&] { unitClosed = true; });
        TestOwner owner(QStringLiteral("frmSettingNew"));
        // The box of the time-out open until the late answer has reached the session, or the
        // link has ended.
        view.whileTextShown = [&] {
            EXPECT_TRUE(testWaitFor([&] { return unitClosed || owner.received.contains(cmdQzSettingRecv); }, 5000));
        };
        run(owner, cmReadOnly, nmReceive);
        EXPECT_EQ(view.texts, QStringList{QStringLiteral("6 : 受信タイムアウトしました。")});
        EXPECT_EQ(owner.errors, QList<int>{LanErrorCode::leReceiveTimeout});
        EXPECT_EQ(owner.received, commands({0xFA}));
        EXPECT_EQ(clientCommands(), commands({0xFA, 0x81}));
        EXPECT_TRUE(savedImages.isEmpty());
        const QStringList breaches = unit.protocolErrors().mid(breachesBefore);
        EXPECT_TRUE(breaches.isEmpty()) << breaches.join(u'\n').toStdString();
    }
}

TEST_F(QzSessionCoreTest, RefusedConnectionIsShownOnceAndTheOwnerHearsIt)
{
    gQz().glUnitPort = 1; // nothing listens there
    TestOwner owner(QStringLiteral("frmSettingNew"));
    run(owner, cmReadOnly, nmReceive);
    EXPECT_EQ(owner.errors, QList<int>{10061});
    EXPECT_EQ(view.texts, QStringList{QStringLiteral("接続先が見つかりませんでした。")});
    EXPECT_FALSE(session.isLoaded());
}

} // namespace

