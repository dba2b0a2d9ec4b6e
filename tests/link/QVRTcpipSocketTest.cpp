// The link control over real TCP on 127.0.0.1: against the fake main unit for everything the
// unit answers, and against a listener that never answers for the waits the unit cannot
// provoke (a connection attempt left hanging, a write the peer never takes).

#include "link/QVRTcpipSocket.h"

#include "core/ProgramState.h"
#include "link/LanFrame.h"
#include "link/SocketCodes.h"
#include "tests/link/LanTestFrames.h"
#include "tests/support/FakeUnit.h"
#include "tests/support/ProgramFolderTest.h"
#include "tests/support/TestWait.h"

#include <QDir>
#include <QElapsedTimer>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTest>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

using namespace LanCommand;
using namespace LanResult;
using From = FakeUnitFrame::From;

namespace {

// A listener that never accepts and never reads. `full`: its queue already holds a
// connection, so a new attempt goes unanswered until acceptOne() makes room.
class DeafUnit {
public:
    // The zeroed address leaves the port at 0, so bind() takes any free port, and getsockname()
    // then writes the real one back into the same struct. That must happen before the filler
    // connects, because the filler uses this address too.
    explicit DeafUnit(bool full)
    {
        m_listener = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof address;
        ::bind(m_listener, reinterpret_cast<sockaddr *>(&address), size);
        ::listen(m_listener, 0);
        ::getsockname(m_listener, reinterpret_cast<sockaddr *>(&address), &size);
        m_port = ntohs(address.sin_port);
        // The kernel completes the filler's handshake without an accept(), so the filler stays in
        // the queue. With a backlog of 0 that one entry fills it on Linux, and a later attempt
        // gets no reply and is retried by the client's kernel.
        if (full) {
            m_filler = ::socket(AF_INET, SOCK_STREAM, 0);
            ::connect(m_filler, reinterpret_cast<sockaddr *>(&address), size);
        }
    }
    ~DeafUnit()
    {
        // A descriptor still at -1 was never opened: m_filler without `full`, m_accepted without
        // acceptOne().
        for (int fd : {m_accepted, m_filler, m_listener})
            if (fd >= 0)
                ::close(fd);
    }
    quint16 port() const { return m_port; }
    // Takes the oldest queued connection, which is the filler's and not the tested socket's. The
    // call blocks if nothing is queued, and m_accepted has room for one descriptor, so use it once
    // and only after constructing with `full`.
    void acceptOne() { m_accepted = ::accept(m_listener, nullptr, nullptr); }

private:
    int m_listener = -1;
    int m_filler = -1;
    int m_accepted = -1;
    quint16 m_port = 0;
};

// frameSize counts the whole frame, header included, so a test can name the exact number of bytes
// on the wire. It must leave at least 12 bytes of payload for the file tag.
QByteArray scheduleChunk(int frameSize)
{
    QByteArray payload(frameSize - LanFrameLayout::ChunkHeaderSize, '\0');
    // The pattern repeats every 251 bytes and so runs out of step with pieces of 4096: payload
    // bytes 100 and 4196 hold 100 and 180. A piece that is lost or swapped therefore shows when
    // the payload is compared with the schedule the unit stored.
    for (int i = 0; i < payload.size(); ++i)
        payload[i] = char(i % 251);
    payload.replace(0, 12, "QVR-X740SCHL"); // the unit takes only a schedule file
    return lanBuildChunk(cmdScheduleSend, 1, LanChunkFlag::cfLast, payload);
}

// Looks through the calls recorded so far, so it also finds a signal raised before the check
// began, which QSignalSpy::wait() would miss. An empty spy gives false.
bool spyHas(const QSignalSpy &spy, int argument, const QVariant &value)
{
    for (const QList<QVariant> &call : spy)
        if (call.at(argument) == value)
            return true;
    return false;
}

class QVRTcpipSocketTest : public ProgramFolderTest {
protected:
    // The unit must listen before its port can be read, so the remote port is set last. The 2000
    // ms waits are shorter than the 5000 ms the tests allow, so a time-out of the control itself
    // still arrives within a test's wait.
    void SetUp() override
    {
        ProgramFolderTest::SetUp();
        ASSERT_TRUE(unit.listen());
        // The hubs' pieces, with waits short enough for a test.
        QVRTcpipSocket::Properties fast = QVRTcpipSocket::HubProperties;
        fast.ConnectInterval = fast.SendInterval = fast.ReceiveInterval = 2000;
        sock.loadProperties(fast);
        sock.setFrameGap(5);
        sock.setRemoteHost(QStringLiteral("127.0.0.1"));
        sock.setRemotePort(unit.port());
    }
    // Every test of this fixture also fails if the fake unit noted a protocol error, even when its
    // own expectations hold.
    void TearDown() override
    {
        EXPECT_TRUE(unit.protocolErrors().isEmpty()) << unit.protocolErrors().join('\n').toStdString();
        ProgramFolderTest::TearDown();
    }

    // The spy must exist before Connect(), and wait() counts only signals raised while it runs the
    // event loop. A failed ASSERT here leaves only this helper; the calling test goes on, so its
    // later failures may just follow from this one.
    void connectUp()
    {
        QSignalSpy connected(&sock, &QVRTcpipSocket::Connected);
        sock.Connect();
        ASSERT_TRUE(connected.wait(5000));
    }
    // Sends a frame and waits for the unit's answer to pass as ReceiveComplete.
    void exchange(const QByteArray &frame)
    {
        // Only ReceiveComplete ends this wait. An answer that is raised as a refusal or as a data
        // error makes it fail after 5 seconds, so tests of those signals call SendBytes() with
        // their own spies.
        QSignalSpy complete(&sock, &QVRTcpipSocket::ReceiveComplete);
        sock.SendBytes(frame);
        ASSERT_TRUE(complete.wait(5000));
    }
    QStringList debugLogLines() const
    {
        return QString::fromUtf8(readWholeFile(programFile(QStringLiteral("QVR-PC.log"))))
            .split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    }

    // Members are destroyed in reverse order, so the control goes before the unit it is connected
    // to.
    FakeUnit unit;
    QVRTcpipSocket sock;
};

TEST_F(QVRTcpipSocketTest, DevideSizeIsClampedWhenWrittenButNotWhenLoaded)
{
    // Zero gives the upper limit, not the lower one: 0 reads back as 204800, while 100 is raised
    // to 1024 and 300000 is cut to 204800. Values from 1024 to 204800 stay as written.
    const QList<QPair<qint32, qint32>> cases = {
        {0, 204800}, {100, 1024}, {1024, 1024}, {204800, 204800}, {300000, 204800}, {4096, 4096}};
    for (const auto &[written, read] : cases) {
        sock.setDevideSize(written);
        EXPECT_EQ(sock.DevideSize(), read) << written;
    }
    // The fourth value is the piece size. The setter would turn 100 into 1024, but loading keeps
    // it.
    sock.loadProperties({10000, 15000, 15000, 100, 1, false});
    EXPECT_EQ(sock.DevideSize(), 100);
}

TEST_F(QVRTcpipSocketTest, ConnectGuardsAndOwnErrors)
{
    QSignalSpy errors(&sock, &QVRTcpipSocket::Error);
    QSignalSpy connected(&sock, &QVRTcpipSocket::Connected);

    // Nothing is connected yet, so this raises error 2, the first entry checked below.
    sock.SendBytes(lanBuildFrame(cmdConnKeep));
    // A second control that was given no host. It has its own spy, so its error 1 does not mix
    // with the errors of the control under test.
    QVRTcpipSocket noHost;
    QSignalSpy noHostErrors(&noHost, &QVRTcpipSocket::Error);
    noHost.Connect();

    sock.Connect();
    sock.Connect(); // still connecting: nothing
    ASSERT_TRUE(connected.wait(5000));
    EXPECT_EQ(sock.State(), SocketState::Connected);
    sock.setRemotePort(1); // dropped while connected
    EXPECT_EQ(sock.RemotePort(), unit.port());
    // Connecting while already connected raises error 3, unlike the repeated call during the
    // attempt, which adds nothing to the list. That leaves exactly two errors in `errors`.
    sock.Connect();

    ASSERT_EQ(noHostErrors.size(), 1);
    EXPECT_EQ(noHostErrors[0], (QList<QVariant>{qint16(1), QStringLiteral("接続先が正しく設定されていません。"), qint32(0)}));
    ASSERT_EQ(errors.size(), 2);
    EXPECT_EQ(errors[0], (QList<QVariant>{qint16(2), QStringLiteral("接続されていません。"), qint32(0)}));
    EXPECT_EQ(errors[1], (QList<QVariant>{qint16(3), QStringLiteral("すでに接続されています。"), qint32(0)}));
    EXPECT_EQ(connected.size(), 1);
    // The unit notices the connection in its own turn of the event loop, so the count has to be
    // waited for. One open connection shows that the repeated Connect() calls made no second one.
    EXPECT_TRUE(testWaitFor([&] { return unit.openConnections() == 1; }, 5000));
    EXPECT_EQ(unit.recorder().frames().size(), 0); // the frame sent while closed was dropped
}

TEST_F(QVRTcpipSocketTest, DisconnectRaisesNothingAndTheControlConnectsAgain)
{
    // The 100 ms receive wait is shorter than the 300 ms the test listens for errors. If it
    // outlived Disconnect(), its error 6 would show up there.
    sock.setReceiveInterval(100);
    connectUp();
    QSignalSpy closed(&sock, &QVRTcpipSocket::Closed);
    QSignalSpy errors(&sock, &QVRTcpipSocket::Error);
    QSignalSpy states(&sock, &QVRTcpipSocket::StateChange);
    sock.SendBytes(lanBuildFrame(cmdConnKeep)); // its receive wait must die with the link
    sock.Disconnect();
    // The change must be reported from the event loop after Disconnect() has returned, since
    // wait() does not count earlier signals.
    ASSERT_TRUE(states.wait(2000));
    EXPECT_EQ(states.last().at(0), QVariant(qint16(SocketState::Closed)));
    EXPECT_FALSE(errors.wait(300));
    EXPECT_EQ(closed.size(), 0);

    // The same control is used for a second link, and the completed exchange shows that nothing of
    // the first one hinders it.
    connectUp();
    exchange(lanBuildFrame(cmdConnKeep));
}

TEST_F(QVRTcpipSocketTest, StateChangeOncePerChangeOfTheStateName)
{
    // Created before connecting, so that the states passed on the way to Connected are recorded
    // too.
    QSignalSpy states(&sock, &QVRTcpipSocket::StateChange);
    connectUp();
    exchange(lanBuildFrame(cmdConnKeep));
    sock.Disconnect();
    ASSERT_TRUE(testWaitFor([&] { return spyHas(states, 0, qint16(SocketState::Closed)); }, 5000));

    QList<qint16> seen;
    for (const QList<QVariant> &call : states)
        seen << call.at(0).value<qint16>();
    // Only neighbours are compared: a state may return later, but the same state must not be
    // raised twice in a row.
    for (qsizetype i = 1; i < seen.size(); ++i)
        EXPECT_NE(seen[i - 1], seen[i]) << "at " << i;
    EXPECT_EQ(seen.count(qint16(SocketState::Connected)), 1);
    EXPECT_EQ(seen.last(), qint16(SocketState::Closed));
}

TEST_F(QVRTcpipSocketTest, UnitClosingTheLinkRaisesClosedOnceAndStopsTheWaits)
{
    sock.setReceiveInterval(100);
    connectUp();
    QSignalSpy closed(&sock, &QVRTcpipSocket::Closed);
    QSignalSpy errors(&sock, &QVRTcpipSocket::Error);
    QSignalSpy states(&sock, &QVRTcpipSocket::StateChange);
    // The unit closes the link instead of answering the keep-alive. Unlike a Disconnect() by the
    // owner, this must raise Closed.
    unit.scenario().on(cmdConnKeep).drop();
    sock.SendBytes(lanBuildFrame(cmdConnKeep));

    ASSERT_TRUE(closed.wait(5000));
    EXPECT_FALSE(errors.wait(300)); // the receive wait went with the link
    EXPECT_EQ(closed.size(), 1);
    EXPECT_EQ(sock.State(), SocketState::Closed);
    ASSERT_FALSE(states.isEmpty());
    EXPECT_EQ(states.last().at(0), QVariant(qint16(SocketState::Closed)));
}

TEST_F(QVRTcpipSocketTest, RefusedConnectionIsTheSocketsErrorAndEndsTheConnectWait)
{
    // The server takes a free port and gives it up at the end of the block. Nothing listens there
    // afterwards, so the connection is refused at once instead of timing out.
    quint16 closedPort = 0;
    {
        QTcpServer server;
        ASSERT_TRUE(server.listen(QHostAddress::LocalHost));
        closedPort = server.serverPort();
    }
    gState().gfDebugMode = true;
    sock.setRemotePort(closedPort);
    sock.setConnectInterval(100);
    QSignalSpy errors(&sock, &QVRTcpipSocket::Error);
    QSignalSpy states(&sock, &QVRTcpipSocket::StateChange);
    sock.Connect();

    ASSERT_TRUE(errors.wait(5000));
    EXPECT_EQ(errors[0].at(0), QVariant(qint16(10061)));
    // The low 16 bits of the status code are the error number: 0x274D is 10061. The cast is needed
    // because the signal carries the code as a signed 32-bit value.
    EXPECT_EQ(errors[0].at(2), QVariant(qint32(0x800A274D)));
    EXPECT_EQ(sock.State(), SocketState::Error);
    EXPECT_FALSE(errors.wait(300)); // no connect time-out after the failure
    ASSERT_FALSE(states.isEmpty());
    EXPECT_EQ(states.last().at(0), QVariant(qint16(SocketState::Error)));
    EXPECT_EQ(debugLogLines().filter(QStringLiteral("ソケットエラー：10061\t")).size(), 1);
}

TEST_F(QVRTcpipSocketTest, ConnectWaitExpiresAndALateConnectionRaisesNoConnected)
{
    DeafUnit deaf(true);
    sock.setRemotePort(deaf.port());
    sock.setConnectInterval(100);
    QSignalSpy errors(&sock, &QVRTcpipSocket::Error);
    QSignalSpy connected(&sock, &QVRTcpipSocket::Connected);
    QSignalSpy states(&sock, &QVRTcpipSocket::StateChange);
    QElapsedTimer clock;
    // Started before Connect(), so the elapsed time cannot come out shorter than the 100 ms
    // connect wait.
    clock.start();
    sock.Connect();

    ASSERT_TRUE(errors.wait(5000));
    EXPECT_GE(clock.elapsed(), 100);
    EXPECT_EQ(errors[0], (QList<QVariant>{qint16(4), QStringLiteral("接続タイムアウトしました。"), qint32(0)}));

    deaf.acceptOne(); // room for the attempt: the retried handshake now completes
    // The time-out does not abort the attempt: the state still reaches Connected, but the
    // Connected signal is withheld because the owner has already been told of error 4. The long
    // limit leaves time for the kernel to repeat its handshake, which first happens after about a
    // second.
    ASSERT_TRUE(testWaitFor([&] { return spyHas(states, 0, qint16(SocketState::Connected)); }, 5000));
    EXPECT_EQ(connected.size(), 0);
    EXPECT_EQ(errors.size(), 1);
}

TEST_F(QVRTcpipSocketTest, LongFramesGoInPiecesWithOneSendComplete)
{
    sock.setDevideInterval(20); // pieces far enough apart that the unit reads them apart
    connectUp();
    QSignalSpy sent(&sock, &QVRTcpipSocket::SendComplete);
    // The cases sit on the edge of the piece size: 4096 bytes go in one piece, one byte more needs
    // a second, and 10000 is 4096 + 4096 + 1808. The size comes from HubProperties, since SetUp
    // changes only the waits and the gap, so a change there alters these numbers.
    const QList<QPair<int, QList<qint64>>> cases = {
        {4096, {4096}}, {4097, {4096, 1}}, {10000, {4096, 4096, 1808}}};
    for (const auto &[size, pieces] : cases) {
        // The request must come before the chunk, and the recorder and spy are cleared only after
        // its answer. Otherwise its read and its SendComplete would be counted with the chunk's.
        exchange(lanBuildFrame(cmdScheduleSendRq));
        unit.recorder().clear();
        sent.clear();
        const QByteArray chunk = scheduleChunk(size);
        exchange(chunk);
        EXPECT_EQ(unit.recorder().reads(), pieces) << size;
        ASSERT_EQ(sent.size(), 1) << size;
        // SendComplete carries the whole frame, not the last piece.
        EXPECT_EQ(sent[0].at(0).toByteArray(), chunk);
        EXPECT_EQ(unit.state().schedule(), chunk.mid(LanFrameLayout::ChunkHeaderSize));
    }
}

TEST_F(QVRTcpipSocketTest, FrameHandedOverDuringASplitWaitsForTheWholeFrame)
{
    sock.setDevideInterval(20);
    sock.setFrameGap(QVRTcpipSocket::FrameGapMs); // the unit's answer comes within the gap
    connectUp();
    exchange(lanBuildFrame(cmdScheduleSendRq));
    const QByteArray chunk = scheduleChunk(10000);
    const QByteArray keepAlive = lanBuildFrame(cmdConnKeep);
    QSignalSpy sent(&sock, &QVRTcpipSocket::SendComplete);
    QSignalSpy complete(&sock, &QVRTcpipSocket::ReceiveComplete);
    QSignalSpy dataErrors(&sock, &QVRTcpipSocket::ReceiveDataError);
    // Hands over the keep-alive from inside the first SendProgress, while pieces of the chunk are
    // still to go. The handler disconnects itself first, so later pieces do not hand over more
    // keep-alives.
    QMetaObject::Connection once = QObject::connect(&sock, &QVRTcpipSocket::SendProgress, [&] {
        QObject::disconnect(once);
        sock.SendBytes(keepAlive);
    });

    sock.SendBytes(chunk);
    ASSERT_TRUE(testWaitFor([&] { return complete.size() == 2; }, 5000));
    ASSERT_EQ(sent.size(), 2);
    EXPECT_EQ(sent[0].at(0).toByteArray(), chunk);
    EXPECT_EQ(sent[1].at(0).toByteArray(), keepAlive);
    // If the keep-alive had slipped in between two pieces, its bytes would stand in the middle of
    // the stored schedule.
    EXPECT_EQ(unit.state().schedule(), chunk.mid(LanFrameLayout::ChunkHeaderSize));
    EXPECT_EQ(unit.recorder().commands(From::Client),
              (QList<quint8>{cmdScheduleSendRq, cmdScheduleSend, cmdConnKeep}));
    EXPECT_EQ(lanCommandOf(complete[1].at(1).toByteArray()), cmdConnKeep);
    // The chunk's answer arrives while the keep-alive is held and must still count as the expected
    // one, not as a wrong command.
    EXPECT_TRUE(dataErrors.isEmpty());
}

TEST_F(QVRTcpipSocketTest, FramesWithinTheGapAreHeldAndOnlyTheNewestGoes)
{
    gState().gfDebugMode = true;
    sock.setFrameGap(QVRTcpipSocket::FrameGapMs);
    connectUp();
    QList<qint64> sentAtNs;
    QElapsedTimer clock;
    clock.start();
    // Takes the time in nanoseconds as each frame is reported sent. The differences checked below
    // must be at least 99 ms.
    QObject::connect(&sock, &QVRTcpipSocket::SendComplete, [&] { sentAtNs << clock.nsecsElapsed(); });
    QSignalSpy sent(&sock, &QVRTcpipSocket::SendComplete);
    const QByteArray keepAlive = lanBuildFrame(cmdConnKeep);
    const QByteArray todayRequest = lanBuildFrame(cmdTodayRecvRq, bytes({0x20, 0x25, 0x04, 0x01}));

    sock.SendBytes(keepAlive);
    ASSERT_TRUE(sent.wait(5000));
    sock.SendBytes(keepAlive);
    sock.SendBytes(keepAlive); // the same command again: no log line
    ASSERT_TRUE(sent.wait(5000));
    sock.SendBytes(todayRequest);
    sock.SendBytes(keepAlive); // replaces the held request
    ASSERT_TRUE(sent.wait(5000));
    ASSERT_TRUE(testWaitFor([&] { return unit.recorder().count(From::Client, cmdConnKeep) == 3; }, 5000));

    // Five frames were handed over and three went out: the first at once, then the newest of each
    // held pair. The today request never reaches the unit.
    EXPECT_EQ(unit.recorder().count(From::Client, cmdTodayRecvRq), 0);
    ASSERT_EQ(sentAtNs.size(), 3);
    EXPECT_GE(sentAtNs[1] - sentAtNs[0], 99'000'000);
    EXPECT_GE(sentAtNs[2] - sentAtNs[1], 99'000'000);
    const QStringList held = debugLogLines().filter(QStringLiteral("LogSendItvl"));
    ASSERT_EQ(held.size(), 1);
    // The line names both commands in hex: 41 is the held request and FB the keep-alive that took
    // its place.
    EXPECT_TRUE(held[0].endsWith(QStringLiteral(" LogSendItvl Tag : 41 : SendWait : FB")))
        << held[0].toStdString();
}

// The unit's stream ends only with the acknowledgement of its last chunk: a frame handed over
// while that acknowledgement waits for the gap goes after it, a gap later, and a newer frame
// still replaces that one.
TEST_F(QVRTcpipSocketTest, AHeldAcknowledgementIsNeverReplaced)
{
    sock.setFrameGap(QVRTcpipSocket::FrameGapMs);
    unit.state().setSound(16, handSoundFile(100, 100));
    connectUp();
    const QByteArray ack = lanBuildFrame(cmdSoundRecv, bytes({1, 0, resOK, 0}));
    const QByteArray keepAlive = lanBuildFrame(cmdConnKeep);
    const QByteArray modeBack = lanBuildFrame(cmdActModeChange, bytes({1}));
    QList<qint64> sentAtNs;
    QElapsedTimer clock;
    clock.start();
    QSignalSpy sent(&sock, &QVRTcpipSocket::SendComplete);
    QObject::connect(&sock, &QVRTcpipSocket::SendComplete, [&] { sentAtNs << clock.nsecsElapsed(); });
    // The answer to the request passes through here as well, so only the data chunk may trigger
    // the three sends. They are handed over in one go: the acknowledgement is held, the keep-alive
    // queues behind it, and the mode change replaces the keep-alive.
    QObject::connect(&sock, &QVRTcpipSocket::ReceiveComplete, [&](qint32, const QByteArray &frame) {
        if (lanCommandOf(frame) != cmdSoundRecv)
            return;
        sock.SendBytes(ack);
        sock.SendBytes(keepAlive);
        sock.SendBytes(modeBack);
    });

    sock.SendBytes(lanBuildFrame(cmdSoundRecvRq, bytes({16})));
    // Waits for the unit's answer to the mode change, the last frame of the exchange, so the lists
    // checked below are complete.
    ASSERT_TRUE(testWaitFor([&] { return unit.recorder().count(From::Unit, cmdActModeChange) == 1; }, 5000));
    EXPECT_EQ(unit.recorder().commands(From::Client), (QList<quint8>{cmdSoundRecvRq, cmdSoundRecv, cmdActModeChange}));
    ASSERT_EQ(sent.size(), 3);
    EXPECT_EQ(sent[1].at(0).toByteArray(), ack);
    EXPECT_EQ(sent[2].at(0).toByteArray(), modeBack);
    // The chunk came within the gap after the request: the acknowledgement was held.
    EXPECT_GE(sentAtNs[1] - sentAtNs[0], 99'000'000);
    EXPECT_GE(sentAtNs[2] - sentAtNs[1], 99'000'000);
    EXPECT_FALSE(sock.sending());
}

TEST_F(QVRTcpipSocketTest, ReceiveWaitRaisesErrorSix)
{
    sock.setReceiveInterval(100);
    connectUp();
    QSignalSpy errors(&sock, &QVRTcpipSocket::Error);
    unit.scenario().on(cmdConnKeep).silent();
    sock.SendBytes(lanBuildFrame(cmdConnKeep));

    ASSERT_TRUE(errors.wait(5000));
    // The last argument is 1 here and for the send time-out (5), while errors 1 to 4 carry 0.
    EXPECT_EQ(errors[0], (QList<QVariant>{qint16(6), QStringLiteral("受信タイムアウトしました。"), qint32(1)}));
    EXPECT_EQ(sock.State(), SocketState::Connected); // what follows is the owner's decision
}

TEST_F(QVRTcpipSocketTest, APartialFrameEndsWithTheReceiveWait)
{
    sock.setReceiveInterval(100);
    connectUp();
    QSignalSpy errors(&sock, &QVRTcpipSocket::Error);
    QSignalSpy dataErrors(&sock, &QVRTcpipSocket::ReceiveDataError);
    // The answer has 24 bytes: 21 up to the command, then result, detail and mode. With 25
    // announced the control keeps waiting for the last byte until the receive wait ends. Were the
    // 24 bytes kept, the first byte of the next answer would complete them and the rest would no
    // longer start with a tag.
    unit.scenario().on(cmdConnKeep).announceLength(25); // one byte more than the unit sends
    sock.SendBytes(lanBuildFrame(cmdConnKeep));
    ASSERT_TRUE(errors.wait(5000));
    EXPECT_EQ(errors[0].at(0), qint16(6));

    // The next answer stands on its own: nothing of the dead frame is left to meet it.
    exchange(lanBuildFrame(cmdConnKeep));
    EXPECT_TRUE(dataErrors.isEmpty());
}

// A handler that shows a modal box or waits runs the event loop: what arrives meanwhile is
// raised there, in order and once each, and the unit's close after the frames before it.
TEST_F(QVRTcpipSocketTest, FramesArrivingWhileAHandlerWaitsAreRaisedInsideItAndTheCloseLast)
{
    connectUp();
    // The scripted answers are used up in order, one per keep-alive. Their details 1 to 3 let the
    // handler tell which answer it was given.
    for (quint8 detail = 1; detail <= 3; ++detail)
        unit.scenario().on(cmdConnKeep).reply(resOK, detail);
    unit.scenario().dropAfterFrames(3); // the unit hangs up behind its third answer
    QStringList raised;
    bool firstOpen = false;
    QStringList raisedWhileOpen;
    QObject::connect(&sock, &QVRTcpipSocket::Closed, &sock, [&] {
        raised << QStringLiteral("closed");
        if (firstOpen)
            raisedWhileOpen << raised.last();
    });
    // The first call stays open and sends the other two keep-alives itself. The calls nested
    // inside it only note their frame and return, otherwise each would open a wait of its own.
    QObject::connect(&sock, &QVRTcpipSocket::ReceiveComplete, &sock, [&](qint32, const QByteArray &frame) {
        raised << QString::number(quint8(frame.at(LanFrameLayout::DetailOffset)));
        if (firstOpen) {
            raisedWhileOpen << raised.last();
            return;
        }
        firstOpen = true;
        // The box stays open while two more answers and the close come in.
        sock.SendBytes(lanBuildFrame(cmdConnKeep));
        // testWaitFor runs the event loop, so the second answer is raised inside this call: the
        // list then holds "1" from this call and "2" from the nested one.
        EXPECT_TRUE(testWaitFor([&] { return raised.size() == 2; }, 5000));
        sock.SendBytes(lanBuildFrame(cmdConnKeep));
        EXPECT_TRUE(testWaitFor([&] { return raised.contains(QStringLiteral("closed")); }, 5000));
        firstOpen = false;
    });
    sock.SendBytes(lanBuildFrame(cmdConnKeep));
    ASSERT_TRUE(testWaitFor([&] { return raised.contains(QStringLiteral("closed")); }, 5000));
    EXPECT_EQ(raised, (QStringList{"1", "2", "3", "closed"}));
    EXPECT_EQ(raisedWhileOpen, (QStringList{"2", "3", "closed"}));
}

// The answer to a keep-alive that comes after a newer request was handed to the link, whether
// that request still waits for the gap between frames or has gone out, is a stray answer: a
// command error the owner only logs, and the newer request's answer behind it is taken.
TEST_F(QVRTcpipSocketTest, AKeepAliveAnswerAfterANewerRequestIsAStrayCommandError)
{
    unit.scenario().answerLate(150);
    // The unit answers after 150 ms. With a gap of 400 the newer request is still held when the
    // keep-alive's answer arrives; with 5 it has long gone out. Both must give the same result, so
    // the expected command changes when SendBytes() is called, not when the frame leaves.
    for (int gapMs : {400, 5}) {
        SCOPED_TRACE(gapMs);
        sock.Disconnect();
        connectUp();
        sock.setFrameGap(gapMs);
        QSignalSpy dataErrors(&sock, &QVRTcpipSocket::ReceiveDataError);
        QSignalSpy complete(&sock, &QVRTcpipSocket::ReceiveComplete);
        QSignalSpy errors(&sock, &QVRTcpipSocket::Error);
        sock.SendBytes(lanBuildFrame(cmdConnKeep));
        sock.SendBytes(lanBuildFrame(cmdFileInfoRq));
        ASSERT_TRUE(testWaitFor([&] { return complete.size() == 2; }, 5000)); // 0xA1's answer and 0xA2
        ASSERT_EQ(dataErrors.size(), 1);
        EXPECT_EQ(dataErrors[0].at(0), QVariant(qint16(12)));
        EXPECT_EQ(dataErrors[0].at(1), QVariant(QStringLiteral("受信コマンドが不正です。(受信：0xFB , 送信：0xA1)")));
        EXPECT_EQ(lanCommandOf(dataErrors[0].at(2).toByteArray()), cmdConnKeep);
        EXPECT_EQ(lanCommandOf(complete[0].at(1).toByteArray()), cmdFileInfoRq);
        EXPECT_EQ(lanCommandOf(complete[1].at(1).toByteArray()), cmdFileInfo);
        EXPECT_TRUE(errors.isEmpty());
    }
}

TEST_F(QVRTcpipSocketTest, RefusalsReachTheirOwnEvents)
{
    connectUp();
    QSignalSpy connectNG(&sock, &QVRTcpipSocket::ReceiveConnectNG);
    QSignalSpy nowOnAir(&sock, &QVRTcpipSocket::ReceiveNowOnAir);
    QSignalSpy modeChange(&sock, &QVRTcpipSocket::ReceiveModeChange);
    QSignalSpy complete(&sock, &QVRTcpipSocket::ReceiveComplete);
    // Each refusal is raised by a different signal: the refused connection with its detail, the
    // broadcast in progress with its result, and the mode change with command and result. None of
    // them may come as ReceiveComplete.
    unit.scenario().on(cmdConnectAuth).reply(resSessionOver, 3);
    unit.scenario().on(cmdScheduleSendRq).reply(resAutoOnAir);
    unit.scenario().on(cmdActModeChange).reply(resManualOnAir);

    sock.SendBytes(lanBuildFrame(cmdConnectAuth, bytes({17})));
    ASSERT_TRUE(connectNG.wait(5000));
    sock.SendBytes(lanBuildFrame(cmdScheduleSendRq));
    ASSERT_TRUE(nowOnAir.wait(5000));
    sock.SendBytes(lanBuildFrame(cmdActModeChange, bytes({1})));
    ASSERT_TRUE(modeChange.wait(5000));

    // The connection answer has 24 bytes because the unit's mode follows the detail. The other two
    // refusals are the 23 bytes that answer() builds.
    const QByteArray refused = unitFrame(cmdConnectAuth, bytes({resSessionOver, 3, unit.state().mode()}));
    EXPECT_EQ(connectNG[0], (QList<QVariant>{quint8(cmdConnectAuth), refused, quint8(3)}));
    EXPECT_EQ(nowOnAir[0], (QList<QVariant>{quint8(resAutoOnAir), answer(cmdScheduleSendRq, resAutoOnAir)}));
    EXPECT_EQ(modeChange[0], (QList<QVariant>{quint8(cmdActModeChange), quint8(resManualOnAir),
                                              answer(cmdActModeChange, resManualOnAir)}));
    EXPECT_TRUE(complete.isEmpty());
}

TEST_F(QVRTcpipSocketTest, DataErrorCarriesTheBytesAndEndsTheReceiveWait)
{
    // The failed check is written to the log in debug mode, and the last line of the test counts
    // that entry.
    gState().gfDebugMode = true;
    sock.setReceiveInterval(100);
    connectUp();
    QSignalSpy dataErrors(&sock, &QVRTcpipSocket::ReceiveDataError);
    QSignalSpy errors(&sock, &QVRTcpipSocket::Error);
    unit.scenario().on(cmdConnKeep).wrongTag();
    sock.SendBytes(lanBuildFrame(cmdConnKeep));

    ASSERT_TRUE(dataErrors.wait(5000));
    // The expected bytes are the unit's normal answer with only the first letter of the tag
    // changed. The error must hand over the complete frame as it was received.
    QByteArray spoiled = unitFrame(cmdConnKeep, bytes({resOK, 0, unit.state().mode()}));
    spoiled[0] = 'q';
    EXPECT_EQ(dataErrors[0], (QList<QVariant>{qint16(11), QStringLiteral("受信ヘッダが不正です。"), spoiled}));
    EXPECT_FALSE(errors.wait(300)); // no receive time-out after the failed check
    EXPECT_EQ(debugLogLines().filter(QStringLiteral("受信ヘッダが不正です。")).size(), 1);
}

TEST_F(QVRTcpipSocketTest, SendWaitRaisesErrorFiveWhenThePeerTakesNothing)
{
    // The kernel completes the handshake although nobody accepts, so connectUp() succeeds. Nobody
    // reads either, so the buffers fill up and writing comes to a stop.
    DeafUnit deaf(false);
    sock.setRemotePort(deaf.port());
    sock.setDevideSize(QVRTcpipSocket::MaxDevideSize);
    sock.setSendInterval(300);
    connectUp();
    QSignalSpy errors(&sock, &QVRTcpipSocket::Error);
    QSignalSpy sent(&sock, &QVRTcpipSocket::SendComplete);
    // Far more than the peer's unread buffers can take.
    sock.SendBytes(lanBuildFrame(cmdScheduleSend, QByteArray(8 * 1024 * 1024, 'x')));

    ASSERT_TRUE(errors.wait(10000));
    EXPECT_EQ(errors[0], (QList<QVariant>{qint16(5), QStringLiteral("送信タイムアウトしました。"), qint32(1)}));
    EXPECT_TRUE(sent.isEmpty());
}

TEST_F(QVRTcpipSocketTest, LateSoundDeleteAnswerPassesAfterTakeTime)
{
    sock.setReceiveInterval(100);
    connectUp();
    QSignalSpy errors(&sock, &QVRTcpipSocket::Error);
    QSignalSpy complete(&sock, &QVRTcpipSocket::ReceiveComplete);
    QSignalSpy takeTime(&sock, &QVRTcpipSocket::ReceiveTakeTime);
    // As the session hub does: keep the link alive while the unit deletes.
    QObject::connect(&sock, &QVRTcpipSocket::ReceiveTakeTime,
                     [&] { sock.SendBytes(lanBuildFrame(cmdConnKeep)); });
    // The answer takes 250 ms against a receive wait of 100 ms, so the wait runs out at least
    // once. For a sound delete that raises ReceiveTakeTime instead of error 6, and the control
    // goes on waiting.
    unit.scenario().on(cmdSoundDelete).delay(250);
    sock.SendBytes(lanBuildFrame(cmdSoundDelete, bytes({5})));

    ASSERT_TRUE(complete.wait(5000));
    ASSERT_EQ(complete.size(), 1); // the keep-alive answers were taken in silently
    EXPECT_EQ(complete[0].at(1).toByteArray(), answer(cmdSoundDelete, resOK));
    ASSERT_GE(takeTime.size(), 1);
    for (const QList<QVariant> &call : takeTime)
        EXPECT_EQ(call.at(0), QVariant(quint8(cmdSoundDelete)));
    // Makes sure that the unit did answer a keep-alive. Without this, the single ReceiveComplete
    // would not prove that such answers are held back.
    EXPECT_GE(unit.recorder().count(From::Unit, cmdConnKeep), 1);
    EXPECT_TRUE(errors.isEmpty());
}

TEST_F(QVRTcpipSocketTest, SoundDeleteLeftUnansweredDoesNotSwallowTheNextLinksAnswers)
{
    sock.setReceiveInterval(100);
    connectUp();
    QSignalSpy takeTime(&sock, &QVRTcpipSocket::ReceiveTakeTime);
    unit.scenario().on(cmdSoundDelete).silent();
    sock.SendBytes(lanBuildFrame(cmdSoundDelete, bytes({16})));
    // From here on the control is waiting for the late delete and takes in keep-alive answers
    // silently. If that state survived Disconnect(), the keep-alive on the new link would never
    // raise ReceiveComplete.
    ASSERT_TRUE(takeTime.wait(5000));

    // The clerk gives up on the unit and opens a new session.
    sock.Disconnect();
    connectUp();
    QSignalSpy complete(&sock, &QVRTcpipSocket::ReceiveComplete);
    sock.SendBytes(lanBuildFrame(cmdConnKeep));
    ASSERT_TRUE(complete.wait(5000));
    EXPECT_EQ(complete[0].at(1).toByteArray().at(20), char(cmdConnKeep));
}

TEST_F(QVRTcpipSocketTest, DebugModeDumpsEachFrameWithTheCounter)
{
    // The unit's answer and its data arrive cut across reads.
    unit.setCommand(cmdTodayRecvRq, 25, false, [](FakeUnitExchange &ex) {
        ex.reply(ex.result(resOK));
        ex.sendData(cmdTodayRecv, QByteArray(445, '\x11'));
    });
    // The first cut, after 10 bytes, falls inside the 12-byte tag. The dump must still hold one
    // file per frame, not one per read.
    unit.scenario().on(cmdTodayRecvRq).splitInto({10, 30});
    sock.setDebugMode(true);
    connectUp();
    // Connecting alone creates no folder; it appears with the first frame dumped.
    ASSERT_FALSE(QDir(programFile(QStringLiteral("SocketLog"))).exists());
    QSignalSpy complete(&sock, &QVRTcpipSocket::ReceiveComplete);
    const QByteArray request = lanBuildFrame(cmdTodayRecvRq, bytes({0x20, 0x25, 0x04, 0x01}));
    sock.SendBytes(request);
    ASSERT_TRUE(testWaitFor([&] { return complete.size() == 2; }, 5000));
    // 21 bytes of header and 445 of data make 466.
    EXPECT_EQ(complete[1].at(0), QVariant(qint32(466)));

    const QDir folder(programFile(QStringLiteral("SocketLog")));
    // The names start with the time, followed by the counter, so sorting them gives the order of
    // the frames even when two fall in the same millisecond.
    const QStringList names = folder.entryList(QDir::Files, QDir::Name);
    ASSERT_EQ(names.size(), 3) << names.join(' ').toStdString();
    const QRegularExpression pattern(QStringLiteral("^Log-\\d{6}_\\d{6}_\\d{3}_(\\d\\d)-(Send|Recv)-0x([0-9A-F]+)\\.dat$"));
    // Sent and received frames share one counter. The command is in hex: 41 for the request and
    // its answer, 42 for the data.
    const QStringList expected = {QStringLiteral("00 Send 41"), QStringLiteral("01 Recv 41"), QStringLiteral("02 Recv 42")};
    const QList<QByteArray> contents = {request, answer(cmdTodayRecvRq, resOK), complete[1].at(1).toByteArray()};
    for (int i = 0; i < names.size(); ++i) {
        const QRegularExpressionMatch m = pattern.match(names[i]);
        ASSERT_TRUE(m.hasMatch()) << names[i].toStdString();
        EXPECT_EQ(QStringList({m.captured(1), m.captured(2), m.captured(3)}).join(' '), expected[i]);
        EXPECT_EQ(readWholeFile(folder.filePath(names[i])), contents[i]) << names[i].toStdString();
    }
}

} // namespace
