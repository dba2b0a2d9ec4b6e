// The LAN connection settings screen: the rules of its boxes, storing and leaving, and the
// connection test against the fake unit.

#include "core/ProgramState.h"
#include "core/frmDlgConnecting.h"
#include "core/mdlLocalSetting.h"
#include "link/IPAddressTextBox.h"
#include "session/frmSetLanConnect.h"
#include "session/mdlSetLanConnect.h"
#include "tests/session/SetLanConnectFixture.h"
#include "tests/support/TestWait.h"

#include <QApplication>
#include <QGroupBox>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QTcpServer>
#include <QTest>
#include <QTimer>

using namespace LanCommand;

namespace {

using SetLanConnectTest = SetLanConnectFixture;

TEST_F(SetLanConnectTest, WithLanUseOffOnlyTheBoxAndTheButtonsWorkAndStoringKeepsTheAddress)
{
    gState().gfNetworkUse = false;
    gState().gbUnitIp = {192, 168, 1, 10};
    gState().glUnitPort = 56001;
    open();
    EXPECT_FALSE(form->fraConnectInfo->isEnabled());
    EXPECT_FALSE(form->chkPortChange->isEnabled());
    EXPECT_FALSE(form->cmdConnect->isEnabled());
    EXPECT_FALSE(form->txtPort->isEnabled());
    EXPECT_EQ(form->txtPort->text(), QStringLiteral("56001"));

    QTest::mouseClick(form->cmdEntry, Qt::LeftButton);
    EXPECT_TRUE(form.isNull() || !form->isVisible());
    const ProgramState saved = stored();
    EXPECT_FALSE(saved.gfNetworkUse);
    EXPECT_EQ(saved.gbUnitIp, (std::array<std::uint8_t, 4>{192, 168, 1, 10}));
    EXPECT_EQ(saved.glUnitPort, 56001);
}

TEST_F(SetLanConnectTest, ThePortBoxOpensOnlyWithLanUseAndPortChange)
{
    open();
    EXPECT_TRUE(form->cmdConnect->isEnabled());
    EXPECT_FALSE(form->txtPort->isEnabled());
    form->chkPortChange->click();
    EXPECT_TRUE(form->txtPort->isEnabled());
    form->chkLanUse->click();
    EXPECT_FALSE(form->txtPort->isEnabled());
    EXPECT_FALSE(form->cmdConnect->isEnabled());
    form->chkLanUse->click();
    EXPECT_TRUE(form->txtPort->isEnabled());
}

TEST(SetLanConnectRulesTest, ThePortTextIsKeptWithinTheRangeOfAPort)
{
    EXPECT_EQ(gfnsClampPortText(QStringLiteral("70000")), QStringLiteral("65535"));
    EXPECT_EQ(gfnsClampPortText(QStringLiteral("65536")), QStringLiteral("65535"));
    EXPECT_EQ(gfnsClampPortText(QStringLiteral("65535")), QStringLiteral("65535"));
    EXPECT_EQ(gfnsClampPortText(QStringLiteral("0")), QStringLiteral("1"));
    EXPECT_EQ(gfnsClampPortText(QStringLiteral("-5")), QStringLiteral("1"));
    EXPECT_EQ(gfnsClampPortText(QStringLiteral("12a")), QStringLiteral("12a"));
    EXPECT_EQ(gfnsPortTextOnLeave(QStringLiteral("12a"), 56000), QStringLiteral("56000"));
    EXPECT_EQ(gfnsPortTextOnLeave(QStringLiteral("8080"), 56000), QStringLiteral("8080"));
}

TEST_F(SetLanConnectTest, TypingAndLeavingThePortBoxCorrectsIt)
{
    ASSERT_TRUE(openAtThePort());
    form->txtPort->clear();
    QTest::keyClicks(form->txtPort, QStringLiteral("70000"));
    EXPECT_EQ(form->txtPort->text(), QStringLiteral("65535"));
    form->txtPort->clear();
    QTest::keyClicks(form->txtPort, QStringLiteral("0"));
    EXPECT_EQ(form->txtPort->text(), QStringLiteral("1"));
    form->txtPort->setText(QStringLiteral("x"));
    form->cmdBack->setFocus();
    ASSERT_TRUE(testWaitFor([&] { return !form->txtPort->hasFocus(); }, 2000));
    EXPECT_EQ(form->txtPort->text(), QString::number(unit.port()));
}

TEST_F(SetLanConnectTest, AnEnterWithANonNumberInThePortBoxStoresTheNumberItHeld)
{
    ASSERT_TRUE(openAtThePort());
    form->txtPort->setText(QStringLiteral("5x"));
    // Enter in the box presses 登録, the default button.
    QTest::keyClick(form->txtPort, Qt::Key_Return);
    EXPECT_TRUE(form.isNull() || !form->isVisible());
    EXPECT_EQ(stored().glUnitPort, unit.port());
}

// The input method left in full width: the digits the clerk sees are the port stored, not the
// number the box held before.
TEST_F(SetLanConnectTest, APortTypedInFullWidthDigitsIsStored)
{
    ASSERT_TRUE(openAtThePort());
    form->txtPort->clear();
    // What the input method commits, as the clerk's full-width mode types it.
    QInputMethodEvent typed;
    typed.setCommitString(QString::fromUtf16(u"５６１４１"));
    QApplication::sendEvent(form->txtPort, &typed);
    EXPECT_EQ(form->txtPort->text(), QStringLiteral("56141"));
    QTest::keyClick(form->txtPort, Qt::Key_Tab);
    EXPECT_EQ(form->txtPort->text(), QStringLiteral("56141")) << "leaving the box keeps the port typed";
    form->txtPort->setFocus();
    QTest::keyClick(form->txtPort, Qt::Key_Return);
    EXPECT_EQ(stored().glUnitPort, 56141);
}

// Enter presses the default button without leaving the octet being typed: the octet is still
// held to its range, and a corrected one is shown before anything is stored.
TEST_F(SetLanConnectTest, AnEnterWithAnOctetOutOfRangeCorrectsItAndStoresNothing)
{
    gState().gbUnitIp = {192, 168, 1, 10};
    ASSERT_TRUE(gfnfSetNetworkSetting(1));
    open();
    QLineEdit *first = form->ucIpAddress->txtIpAddress[0];
    first->setFocus();
    ASSERT_TRUE(testWaitFor([&] { return first->hasFocus(); }, 2000));
    first->setText(QStringLiteral("0"));
    PromptSeam::queueAnswer(mbrOk);
    form->cmdEntry->click();
    ASSERT_EQ(PromptSeam::shown().size(), 1u);
    EXPECT_EQ(PromptSeam::shown().front().text, QStringLiteral("0 の入力は無効です。1 と 223 の間の値を指定してください。"));
    EXPECT_EQ(first->text(), QStringLiteral("1"));
    ASSERT_FALSE(form.isNull());
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(stored().gbUnitIp, (std::array<std::uint8_t, 4>{192, 168, 1, 10}));

    // Sent off again, the corrected address stands.
    form->cmdEntry->click();
    EXPECT_EQ(stored().gbUnitIp, (std::array<std::uint8_t, 4>{1, 168, 1, 10}));
}

TEST_F(SetLanConnectTest, ASuccessfulTestReportsAndBackRestoresTheSettingsOfTheStart)
{
    const std::array<std::uint8_t, 4> original{127, 0, 0, 1};
    gState().gbUnitIp = original;
    open();
    PromptSeam::queueAnswer(mbrOk);
    QTest::mouseClick(form->cmdConnect, Qt::LeftButton);
    EXPECT_FALSE(form->isEnabled());
    ASSERT_TRUE(testWaitFor([&] { return form->isEnabled() && !hub->isLoaded(); }, 5000));
    EXPECT_EQ(messagesShown(), QList<int>{110});
    EXPECT_EQ(clientCommands(), (QList<quint8>{cmdConnectAuth, cmdDisconnect}));
    EXPECT_TRUE(form->cmdEntry->isEnabled());
    EXPECT_TRUE(form->cmdConnect->isEnabled());
    EXPECT_FALSE(form->txtPort->isEnabled());

    gState().gbUnitIp = {10, 0, 0, 1}; // as a test with other entries leaves them
    QTest::mouseClick(form->cmdBack, Qt::LeftButton);
    EXPECT_EQ(gState().gbUnitIp, original);
    EXPECT_EQ(gState().glUnitPort, unit.port());
}

// A double click on 接続テスト: the second press, handled at the first chance the event loop
// gets, meets a locked screen, and one test runs.
TEST_F(SetLanConnectTest, ASecondPressWhileTheTestStartsMeetsALockedScreen)
{
    gState().gbUnitIp = {127, 0, 0, 1};
    open();
    PromptSeam::queueAnswer(mbrOk);
    bool lockedAtSecond = false;
    QTimer::singleShot(0, form, [&] {
        lockedAtSecond = !form->cmdConnect->isEnabled();
        QTest::mouseClick(form->cmdConnect, Qt::LeftButton);
    });
    QTest::mouseClick(form->cmdConnect, Qt::LeftButton);
    ASSERT_TRUE(testWaitFor([&] { return form->isEnabled() && !hub->isLoaded(); }, 5000));
    EXPECT_TRUE(lockedAtSecond);
    EXPECT_EQ(messagesShown(), QList<int>{110});
    EXPECT_EQ(clientCommands(), (QList<quint8>{cmdConnectAuth, cmdDisconnect}));
}

TEST_F(SetLanConnectTest, AFailedTestIsReportedAndTheScreenComesBack)
{
    QTcpServer closed;
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost));
    gState().gbUnitIp = {127, 0, 0, 1};
    gState().glUnitPort = closed.serverPort();
    closed.close();
    open();
    PromptSeam::queueAnswer(mbrOk);
    QTest::mouseClick(form->cmdConnect, Qt::LeftButton);
    ASSERT_TRUE(testWaitFor([&] { return form && form->isEnabled(); }, 5000));
    ASSERT_EQ(PromptSeam::shown().size(), 1u);
    EXPECT_EQ(PromptSeam::shown().front().text, QStringLiteral("接続先が見つかりませんでした。"));
    EXPECT_TRUE(form->isVisible());
    EXPECT_FALSE(hub->isLoaded());
}

// The unit hangs up in the middle of the test: the clerk is told, and the screen comes back with
// the entries as typed, for another try.
TEST_F(SetLanConnectTest, AHangUpDuringTheTestIsToldAndTheEntriesStay)
{
    gState().gbUnitIp = {127, 0, 0, 1};
    open();
    form->chkPortChange->click();
    unit.scenario().on(cmdConnectAuth).drop();
    PromptSeam::queueAnswer(mbrOk);
    QTest::mouseClick(form->cmdConnect, Qt::LeftButton);
    ASSERT_TRUE(testWaitFor([&] { return form && form->isEnabled() && !hub->isLoaded(); }, 5000));
    EXPECT_EQ(messagesShown(), QList<int>{86});
    EXPECT_TRUE(form->isVisible());
    EXPECT_TRUE(form->txtPort->isEnabled());
    EXPECT_EQ(form->txtPort->text(), QString::number(unit.port()));
    EXPECT_EQ(form->ucIpAddress->IpAddressString(), QStringLiteral("127.0.0.1"));
    EXPECT_FALSE(frmDlgConnecting::loaded() && frmDlgConnecting::loaded()->isVisible());
    EXPECT_EQ(PromptSeam::pendingAnswers(), 0);
}

} // namespace
