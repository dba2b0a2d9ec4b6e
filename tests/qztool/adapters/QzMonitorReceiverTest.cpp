/*
 * Drives a QzMonitorReceiver over real UDP sockets on the loopback address and checks both what it
 * answers and what it tells its host. The fixture's socket plays the sending unit: exchange()
 * sends a datagram and waits for the acknowledgement, after which the calls noted by RecordingHost
 * can be compared. start() has to bind both sockets before anything is sent, because the target
 * port is read from the receiver. Dropped datagrams get no answer, so the tests for them send one
 * that counts afterwards.
 */
#include "qztool/adapters/QzMonitorReceiver.h"
#include "tests/qztool/adapters/MonitorDatagrams.h"
#include "tests/support/ProgramFolderTest.h"
#include "tests/support/TestWait.h"

#include <QElapsedTimer>
#include <QNetworkDatagram>
#include <QNetworkProxy>
#include <QScopeGuard>
#include <QTcpServer>
#include <QTest>

namespace {

// The monitor window as the protocol sees it: every call written down in order.
class RecordingHost : public QzMonitorHost {
public:
    bool registered = true;
    // Answers for the next questions about the registration, before `registered` applies again.
    mutable QList<bool> registeredScript;
    QStringList calls;
    std::vector<QzMonitorEvent> logs;
    QStringList debugLines;

    bool monitorEntry() const override
    {
        // Each question uses up one scripted answer, so the number and order of the receiver's
        // questions matter. With {true, false} the first datagram gets yes on arrival and no after
        // the wait; later ones get `registered`.
        return registeredScript.isEmpty() ? registered : registeredScript.takeFirst();
    }
    QHostAddress unitAddress() const override { return QHostAddress(QHostAddress::LocalHost); }
    void msbDatagramAccepted(const QDateTime &, const QString &label) override { calls << "accepted " + label; }
    void msbReadSetting() override { calls << QStringLiteral("readSetting"); }
    void msbSetTile(int adapter, std::uint8_t state) override { calls << QStringLiteral("tile %1 %2").arg(adapter).arg(state); }
    void msbAdapterEvent(int adapter, std::uint8_t state, std::uint8_t p1, std::uint8_t p2) override
    {
        calls << QStringLiteral("adapter %1 %2 %3 %4").arg(adapter).arg(state).arg(p1).arg(p2);
    }
    void msbRemoteEvent(int adapter, std::uint8_t remoteNo, const QzStateChange &change) override
    {
        // Only the last byte of the originator is noted, enough to show that the four bytes after
        // the six common ones were read.
        calls << QStringLiteral("remote %1 %2 %3").arg(adapter).arg(remoteNo).arg(change.originator[3]);
    }
    void msbMonitorCancelled(std::uint8_t reason, bool popup) override
    {
        calls << QStringLiteral("cancelled %1 %2").arg(reason).arg(popup);
    }
    void msbWriteLog(const QzMonitorEvent &event) override { logs.push_back(event); }
    void msbWriteDebugLog(const QString &text) override { debugLines << text; }
};

class QzMonitorReceiverTest : public ProgramFolderTest {
protected:
    void SetUp() override
    {
        ProgramFolderTest::SetUp();
        start(false);
    }

    void start(bool debugMode)
    {
        receiver = std::make_unique<QzMonitorReceiver>(
            host, QzMonitorReceiverSettings{programFolder.path(), debugMode, 0x10});
        // Port 0 lets the system pick a free port, so the tests depend on no fixed one. An empty
        // text means the bind succeeded.
        ASSERT_EQ(receiver->bindSocket(0), QString());
        ASSERT_TRUE(unit.bind(QHostAddress::LocalHost, 0));
    }

    void send(const QByteArray &bytes) { unit.writeDatagram(bytes, QHostAddress::LocalHost, receiver->localPort()); }

    // The next acknowledgement the unit receives.
    QByteArray nextAck()
    {
        // Without an answer in three seconds the result is empty, which equals neither ackInfo nor
        // ackChange.
        if (!testWaitFor([&] { return unit.hasPendingDatagrams(); }, 3000))
            return {};
        const QNetworkDatagram ack = unit.receiveDatagram();
        EXPECT_EQ(ack.senderPort(), receiver->localPort());
        return ack.data();
    }

    // Sends and returns the acknowledgement, which also means the datagram was processed.
    QByteArray exchange(const QByteArray &bytes)
    {
        send(bytes);
        return nextAck();
    }

    // Declared before the receiver so that it is destroyed after it; the receiver calls into it.
    RecordingHost host;
    std::unique_ptr<QzMonitorReceiver> receiver;
    QUdpSocket unit;
};

// The 0x10 is the version that start() passes in the settings, so both have to change together.
const QByteArray ackInfo = QByteArray("QVRQZ") + bytes({0x10, 0xA1, 0x01, 0x55});
const QByteArray ackChange = QByteArray("QVRQZ") + bytes({0x10, 0xA2, 0x01, 0x55});

TEST_F(QzMonitorReceiverTest, MonitorInformationIsAcknowledgedAfterTheWaitAndAppliedOnceChanged)
{
    QByteArray states(50, '\1');
    states[4] = 14;
    QElapsedTimer clock;
    clock.start();
    EXPECT_EQ(exchange(datagram(0x21, states)), ackInfo);
    // The clock starts before the send, so this covers the receiver's wait before answering. There
    // is no upper limit that a slow machine could exceed.
    EXPECT_GE(clock.elapsed(), 90);
    // One "accepted", one "readSetting" and fifty adapters make 52. Adapter n stands at index n +
    // 1, so adapter 5 is at 6 and shows the 14 from states[4].
    ASSERT_EQ(host.calls.size(), 52);
    EXPECT_EQ(host.calls[0], QStringLiteral("accepted 監視情報"));
    EXPECT_EQ(host.calls[1], QStringLiteral("readSetting"));
    EXPECT_EQ(host.calls[2], QStringLiteral("adapter 1 1 0 0"));
    EXPECT_EQ(host.calls[6], QStringLiteral("adapter 5 14 0 0"));
    EXPECT_EQ(receiver->adapterStates(), states);

    // The same states again: acknowledged and counted, but nothing to show.
    host.calls.clear();
    EXPECT_EQ(exchange(datagram(0x21, states)), ackInfo);
    EXPECT_EQ(host.calls, QStringList{QStringLiteral("accepted 監視情報")});
}

// The adapters send straight to this computer on the school's LAN: a proxy set for the desktop's
// other programs must not take the monitor's port.
TEST_F(QzMonitorReceiverTest, ADesktopProxyLeavesTheMonitorOnTheLan)
{
    QTcpServer proxy; // takes the connection and never answers, as a proxy that is not there
    ASSERT_TRUE(proxy.listen(QHostAddress::LocalHost));
    QNetworkProxy::setApplicationProxy(QNetworkProxy(QNetworkProxy::Socks5Proxy, QStringLiteral("127.0.0.1"), proxy.serverPort()));
    // The application proxy holds for the whole process. The guard resets it even when an ASSERT
    // leaves the test early, so later tests do not inherit it.
    const auto restore = qScopeGuard([] { QNetworkProxy::setApplicationProxy(QNetworkProxy::DefaultProxy); });
    // SetUp bound the receiver before the proxy existed, so it has to bind again to be tested
    // under it.
    ASSERT_EQ(receiver->bindSocket(0), QString());
    EXPECT_EQ(exchange(datagram(0x21, QByteArray(50, '\1'))), ackInfo);
}

TEST_F(QzMonitorReceiverTest, StateChangesAreTakenOncePerSequenceByte)
{
    EXPECT_EQ(exchange(stateChange({0x02, 0x03, 0, 11, 0, 0})), ackChange); // 0 right after a reset
    EXPECT_EQ(exchange(stateChange({0x02, 0x03, 5, 11, 0, 0})), ackChange);
    // The state differs from the one before while the sequence byte does not. That the stored
    // state remains 11 shows that the sequence byte alone decides; the repeat is still
    // acknowledged.
    EXPECT_EQ(exchange(stateChange({0x02, 0x03, 5, 14, 0, 0})), ackChange); // repeated: ignored
    EXPECT_EQ(host.calls, (QStringList{"accepted 状態変化", "accepted 状態変化", "tile 50 11", "adapter 50 11 0 0",
                                       "accepted 状態変化"}));
    EXPECT_EQ(receiver->adapterStates()[49], 11);
    EXPECT_EQ(receiver->lastSequence(), 5);

    receiver->reset();
    EXPECT_EQ(receiver->adapterStates(), QByteArray(50, '\0'));
    EXPECT_EQ(receiver->lastSequence(), 0);
}

TEST_F(QzMonitorReceiverTest, EachStateGoesWhereItBelongs)
{
    // The third byte counts from 1 to 6 because a repeated value would be acknowledged but not
    // applied.
    exchange(stateChange({3, 0, 1, 2, 7, 2}));
    exchange(stateChange({4, 0, 2, 16, 9, 3, 10, 0, 0, 44}));
    exchange(stateChange({0, 0, 3, 177, 0, 0}));
    exchange(stateChange({6, 0, 4, 178, 0, 7}));
    exchange(stateChange({7, 0, 5, 3, 0, 0}));
    exchange(stateChange({0, 0, 6, 255, 160, 0}));
    // State 2 reaches the tile and the adapter event, 16 the tile and the remote event. 177 is
    // only logged, 178 changes the tile and is logged with its second parameter, and 255 cancels
    // with its first parameter, 160, as the reason. The unknown 3 still sets the tile, but is
    // logged as a fault.
    QStringList expected{"accepted 状態変化", "tile 3 2", "adapter 3 2 7 2",
                         "accepted 状態変化", "tile 4 16", "remote 4 9 44",
                         "accepted 状態変化",
                         "accepted 状態変化", "tile 6 178",
                         "accepted 状態変化", "tile 7 3",
                         "accepted 状態変化", "cancelled 160 1"};
    EXPECT_EQ(host.calls, expected);
    EXPECT_EQ(host.logs, (std::vector<QzMonitorEvent>{
                             {QStringLiteral("スケジュールデータが変更されました。"), QzLogCategory::Info},
                             {QStringLiteral("音源データが変更されました。(7)"), QzLogCategory::Info},
                             {QStringLiteral("不明な状態変化通知（3）"), QzLogCategory::Fault}}));
    QByteArray states(50, '\0');
    states[2] = 2;
    states[3] = 16;
    states[5] = char(178);
    EXPECT_EQ(receiver->adapterStates(), states); // not the unknown state of adapter 7
}

TEST_F(QzMonitorReceiverTest, DropsWhatDoesNotCountWithoutAnswering)
{
    host.registeredScript = {false}; // the first arrives while the PC is not registered
    send(datagram(0x21, QByteArray(50, '\1')));
    // This change has the same sequence byte as the unit's below. Had it been taken, a second
    // "accepted" would be recorded.
    QUdpSocket stranger;
    ASSERT_TRUE(stranger.bind(QHostAddress(QStringLiteral("127.0.0.2")), 0));
    stranger.writeDatagram(stateChange({1, 0, 1, 1, 0, 0}), QHostAddress::LocalHost, receiver->localPort());
    send(datagram(0x23, {}));
    // The 0x23 datagram was sent last and is the only one of the three that is logged, so its
    // entry shows that the receiver has got past them.
    ASSERT_TRUE(testWaitFor([&] { return !host.logs.empty(); }, 3000));

    // The first answer the unit gets is for the one datagram that counts.
    EXPECT_EQ(exchange(stateChange({1, 0, 1, 1, 0, 0})), ackChange);
    EXPECT_FALSE(unit.hasPendingDatagrams());
    EXPECT_FALSE(stranger.hasPendingDatagrams());
    EXPECT_EQ(host.calls, (QStringList{"accepted 状態変化", "tile 1 1", "adapter 1 1 0 0"}));
    EXPECT_EQ(host.logs, (std::vector<QzMonitorEvent>{{QStringLiteral("コマンドエラー：0x23"), QzLogCategory::Error}}));
}

TEST_F(QzMonitorReceiverTest, ARegistrationEndedDuringTheWaitDropsTheDatagram)
{
    // The first datagram uses up both answers, so the change sent after it finds the PC registered
    // again. As "accepted" for the first is never recorded, the receiver must report it only after
    // the second question.
    host.registeredScript = {true, false}; // registered when it arrives, no longer after the wait
    send(datagram(0x21, QByteArray(50, '\1')));
    EXPECT_EQ(exchange(stateChange({1, 0, 1, 1, 0, 0})), ackChange);
    EXPECT_EQ(host.calls.first(), QStringLiteral("accepted 状態変化"));
}

TEST_F(QzMonitorReceiverTest, APortInUseIsReportedAndAChangedPortRebinds)
{
    RecordingHost other;
    QzMonitorReceiver second(other, {programFolder.path(), false, 0x10});
    EXPECT_EQ(second.bindSocket(receiver->localPort()),
              QStringLiteral("アドレス、またはポートが使用されているため接続できません。"));

    const quint16 before = receiver->localPort();
    EXPECT_EQ(receiver->rebindIfPortChanged(before), QString());
    EXPECT_EQ(receiver->localPort(), before);
    // Binding to port 0 finds a free port number; the probe must be closed before the receiver can
    // take it.
    QUdpSocket probe; // a port that is free now
    ASSERT_TRUE(probe.bind(QHostAddress::AnyIPv4, 0));
    const quint16 next = probe.localPort();
    probe.close();
    EXPECT_EQ(receiver->rebindIfPortChanged(next), QString());
    EXPECT_EQ(receiver->localPort(), next);
    EXPECT_EQ(exchange(stateChange({1, 0, 1, 1, 0, 0})), ackChange);
}

TEST_F(QzMonitorReceiverTest, DebugModeLogsEveryDatagramBothWays)
{
    // This destroys the receiver through the unique_ptr, unlike receiver->reset(), which clears
    // its states. The unit is closed too, because start() binds it again.
    receiver.reset();
    unit.close();
    start(true);
    send(QByteArray("QVRQX"));
    EXPECT_EQ(exchange(stateChange({1, 0, 1, 1, 0, 0})), ackChange);
    // Three lines are expected from two datagrams: the bad header is logged but not answered,
    // while the change is logged along with its acknowledgement. Each line starts with the current
    // time, so only the endings are compared.
    const QStringList lines = QString::fromUtf8(readWholeFile(programFile(QStringLiteral("SocketLog/UdpLog.log"))))
                                  .split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 3);
    EXPECT_TRUE(lines[0].endsWith(QStringLiteral("\tエラー\tQVRQX\t\t\t\t\t:")));
    EXPECT_TRUE(lines[1].endsWith(QStringLiteral("\t<--受信\tQVRQZ\t1.0\t22\t状態変化\t6\t:\t01\t00\t01\t01\t00\t00")));
    EXPECT_TRUE(lines[2].endsWith(QStringLiteral("\t送信==>\tQVRQZ\t1.0\tA2\t状態変化\t1\t:\t55")));
    // The bad datagram has neither command nor name, which leaves just the two separating spaces
    // after the direction.
    EXPECT_EQ(host.debugLines, (QStringList{"エラー  ", "<--受信 22 状態変化", "送信==> A2 状態変化"}));
}

} // namespace
