// The session rules both programs share, over the link control and the fake main unit: a
// session of its own with the hooks each program fills left plain.

#include "link/LanSessionCore.h"

#include "link/LanFrame.h"
#include "link/LanResultPolicyPc.h"
#include "link/QVRTcpipSocket.h"
#include "tests/support/FakeUnit.h"
#include "tests/support/ProgramFolderTest.h"
#include "tests/support/TestWait.h"

#include <QSignalSpy>
#include <QTest>

namespace {

// Records what the session shows.
class RecordingView : public LanSessionView {
public:
    int showMessage(int number) override
    {
        shown << number;
        return 0;
    }
    QList<int> shown;
};

// A session whose hooks record the link's end and nothing more.
class PlainSession : public LanSessionCore {
public:
    explicit PlainSession(quint16 port) : LanSessionCore(std::make_unique<LanResultPolicyPc>()), m_port(port) {}

    QList<quint8> answers;
    int linkClosed = 0;

protected:
    Settings settings() const override { return {QStringLiteral("127.0.0.1"), m_port, false, QString(), 0}; }
    QString currentOwnerName() const override { return QStringLiteral("frmTest"); }
    quint8 startUpRequest() const override { return LanCommand::cmdConnKeep; }
    QString closingMemo() const override { return {}; }
    quint8 afterRefusedModeChange() const override { return LanCommand::cmdDisconnect; }
    quint8 afterRefusedSwitchBack() const override { return LanCommand::cmdConnKeep; }
    void dispatch(const QByteArray &frame) override { answers << lanCommandOf(frame); }
    bool asksOnAir(quint8) const override { return false; }
    void declineOnAir() override {}
    void onSessionRefused(quint8, quint8) override {}
    void onSpoiltFrame(qint16, const QString &, const QByteArray &) override {}
    void onLinkError(qint16, const QString &, qint32) override {}
    void afterLinkClosed() override { ++linkClosed; }

private:
    quint16 m_port;
};

// Runs `act` once, as the link control is about to raise its next event while the link's end
// waits among its events: the moment between the unit's close and the session hearing of it.
class BeforeTheEndIsRaised : public QObject {
public:
    BeforeTheEndIsRaised(QVRTcpipSocket *socket, std::function<void()> act) : m_socket(socket), m_act(std::move(act))
    {
        socket->installEventFilter(this);
    }
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::MetaCall && m_act && m_socket->endUnraised())
            std::exchange(m_act, {})();
        return false;
    }
    bool acted() const { return !m_act; }

private:
    QVRTcpipSocket *m_socket;
    std::function<void()> m_act;
};

class LanSessionCoreTest : public ProgramFolderTest {
protected:
    void SetUp() override
    {
        ProgramFolderTest::SetUp();
        ASSERT_TRUE(unit.listen());
        session = std::make_unique<PlainSession>(unit.port());
        session->setView(&view);
        session->tcpSock->setFrameGap(5);
        session->ConnectMode = ConnectModeCode::cmReadOnly;
    }

    FakeUnit unit;
    RecordingView view;
    std::unique_ptr<PlainSession> session;
};

// The session's own close comes due as the unit closes the link, before the control has raised
// that close: the close is still told (86) and its end runs, and the session unloads after it.
TEST_F(LanSessionCoreTest, AnUnloadAsTheUnitClosesLeavesTheCloseToBeTold)
{
    session->load();
    ASSERT_TRUE(testWaitFor([&] { return session->answers.contains(LanCommand::cmdConnectAuth); }, 5000));
    QSignalSpy unloaded(session.get(), &LanSessionCore::unloaded);
    std::optional<bool> unloadedAtOnce;
    BeforeTheEndIsRaised moment(session->tcpSock, [&] { unloadedAtOnce = session->unload(); });
    unit.dropConnections();
    ASSERT_TRUE(testWaitFor([&] { return moment.acted() && !session->isLoaded(); }, 5000));
    EXPECT_EQ(unloadedAtOnce, false);
    EXPECT_EQ(view.shown, QList<int>{86});
    EXPECT_EQ(session->linkClosed, 1);
    EXPECT_EQ(unloaded.count(), 1);
}

} // namespace
