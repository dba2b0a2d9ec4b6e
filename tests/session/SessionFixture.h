#pragma once
// A link session against the fake unit: a program folder, the unit listening on 127.0.0.1, the
// program's unit address pointing at it, and the hub with its waits shortened. The test screen
// owns sessions the way the network screens do: it opens one when asked, takes its link's
// events, starts its own work at the first keep-alive answer of the start-up, and closes the
// session when it closes.

#include "link/LanFrame.h"
#include "platform/MsgBoxCodes.h"
#include "platform/PromptSeam.h"
#include "session/frmNetLog.h"
#include "tests/support/FakeUnit.h"
#include "tests/support/ProgramFolderTest.h"

#include <QCheckBox>
#include <QPointer>
#include <QPushButton>
#include <QWidget>

class TestNetScreen : public QWidget {
    Q_OBJECT
public:
    explicit TestNetScreen(const QString &name);

    void open(quint8 connectMode);
    // Frames this screen's handler received, in order.
    QList<QByteArray> received;
    // Set when the start-up's keep-alive answer arrived.
    bool started = false;
    QPushButton *cmdBack;
    QCheckBox *chkNetLog;
    QVRTcpipSocket *tcpSock = nullptr;

protected:
    void closeEvent(QCloseEvent *event) override;
};

class SessionFixture : public ProgramFolderTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // A schedule file as the unit keeps it: the 64-byte header (type, version), the rest of the
    // 65,536-byte image, then a project database.
    QByteArray scheduleFile(const QByteArray &type = "SCHL", quint8 major = 1, quint8 stamp = 0) const;
    // Opens a session for a new test screen of this name and waits until its start-up is done.
    TestNetScreen *openScreen(const QString &name, quint8 mode = ConnectModeCode::cmReadWrite);
    QList<quint8> clientCommands() const;
    int sent(quint8 command) const;
    // Waits for a keep-alive sent from now on. Frames keep their order on the link, so a request
    // written before it has reached the unit by then: what is not recorded was not sent.
    bool waitNextKeepAlive() const;
    // Catalogue numbers of the message boxes shown so far.
    static QList<int> messagesShown();

    FakeUnit unit;
    QPointer<frmNetLog> hub;
    QPointer<TestNetScreen> screen;
};
