/*
 * Runs a real link session over loopback for the tests. SetUp starts the fake unit, writes its
 * address and port into the global program state and shortens the hub's waits; openScreen then
 * creates a screen that opens the session and waits for its started flag. The socket's receive
 * handler sets that flag. The screen deletes itself on close, so the fixture holds it through a
 * QPointer, and TearDown removes one that is still there before it unloads the hub.
 */
#include "tests/session/SessionFixture.h"

#include "core/ProgramState.h"
#include "core/frmDlgConnecting.h"
#include "tests/support/TestWait.h"
#include "tests/support/UnitScheduleFile.h"
#include "session/mdlNetwork.h"

#include <QCloseEvent>
#include <QTest>
#include <QTimer>

TestNetScreen::TestNetScreen(const QString &name)
{
    setObjectName(name);
    cmdBack = new QPushButton(QStringLiteral("戻る"), this);
    cmdBack->setObjectName(QStringLiteral("cmdBack"));
    chkNetLog = new QCheckBox(QStringLiteral("通信ログ表示"), this);
    chkNetLog->setObjectName(QStringLiteral("chkNetLog"));
    setAttribute(Qt::WA_DeleteOnClose);
}

void TestNetScreen::open(quint8 connectMode)
{
    tcpSock = gsbNetSessionOpen(this, connectMode);
    connect(tcpSock, &QVRTcpipSocket::ReceiveComplete, this, [this](qint32, const QByteArray &frame) {
        received << frame;
        frmNetLog *hub = frmNetLog::loaded();
        // Later keep-alive answers find the hub out of nmInitialize and are just recorded.
        if (lanCommandOf(frame) == LanCommand::cmdConnKeep && hub && hub->NetMode == NetModeCode::nmInitialize) {
            hub->NetMode = NetModeCode::nmNone;
            started = true;
        }
    });
}

void TestNetScreen::closeEvent(QCloseEvent *event)
{
    // The close waits for the link to end, letting events through: the screen may go meanwhile.
    const QPointer<TestNetScreen> self = this;
    gsbNetSessionClose(this, true);
    if (!self)
        return;
    tcpSock = nullptr;
    QWidget::closeEvent(event);
}

void SessionFixture::SetUp()
{
    ProgramFolderTest::SetUp();
    ASSERT_TRUE(unit.listen());
    gState().gbUnitIp = {127, 0, 0, 1};
    gState().glUnitPort = unit.port();
    gState().gfSchoolMode = true;
    hub = frmNetLog::load();
    hub->timing = {10, 10, 10, 20, 10, 20, 10};
    hub->tmrConnKeep->setInterval(100);
    hub->tcpSock->setFrameGap(5);
}

void SessionFixture::TearDown()
{
    if (screen) {
        // The explicit delete is then the one thing that destroys the screen. It does not run
        // TestNetScreen::closeEvent, so the session is left to the hub's unload below.
        screen->setAttribute(Qt::WA_DeleteOnClose, false);
        delete screen.data();
    }
    frmNetLog::unload();
    frmDlgConnecting::unload();
    ProgramFolderTest::TearDown();
}

QByteArray SessionFixture::scheduleFile(const QByteArray &type, quint8 major, quint8 stamp) const
{
    return unitScheduleFile(type, major, stamp);
}

TestNetScreen *SessionFixture::openScreen(const QString &name, quint8 mode)
{
    screen = new TestNetScreen(name);
    screen->open(mode);
    // ASSERT_ macros need a void function, so a timeout is recorded and the test goes on with a
    // screen that may be null.
    EXPECT_TRUE(testWaitFor([&] { return screen && screen->started; }, 5000));
    return screen.data();
}

QList<quint8> SessionFixture::clientCommands() const
{
    return const_cast<FakeUnit &>(unit).recorder().commands(FakeUnitFrame::From::Client);
}

int SessionFixture::sent(quint8 command) const
{
    return const_cast<FakeUnit &>(unit).recorder().count(FakeUnitFrame::From::Client, command);
}

bool SessionFixture::waitNextKeepAlive() const
{
    const int before = sent(LanCommand::cmdConnKeep);
    return testWaitFor([&] { return sent(LanCommand::cmdConnKeep) > before; }, 5000);
}

QList<int> SessionFixture::messagesShown()
{
    QList<int> numbers;
    for (const PromptSeam::Prompt &prompt : PromptSeam::shown())
        if (prompt.kind == QLatin1String("msgbox"))
            numbers << prompt.number;
    return numbers;
}
