/*
 * Lets the operator edit the LAN use flag, unit address and port, store them or try them out. The
 * entries travel through the shared program state: opening the screen fills the controls from it
 * and keeps a copy, and both storing and testing write the controls back into it. A test disables
 * the screen, opens a session and then waits for the link's signals. Each way a test can end
 * queues the same closing step, which must find the link pointer still set to do its work. Closing
 * the screen detaches from a running test and makes the menu re-read the settings.
 */
#include "session/frmSetLanConnect.h"

#include "core/FormKeys.h"
#include "core/MainWindowRef.h"
#include "core/ProgramState.h"
#include "core/ScreenKit.h"
#include "core/frmDlgConnecting.h"
#include "core/frmMsgBox.h"
#include "core/mdlErrorReport.h"
#include "core/mdlLocalSetting.h"
#include "core/mdlMsg.h"
#include "link/IPAddressTextBox.h"
#include "link/LanFrame.h"
#include "link/PortBox.h"
#include "link/PortText.h"
#include "link/QVRTcpipSocket.h"
#include "session/NetStatusStrip.h"
#include "session/frmNetLog.h"
#include "session/mdlNetwork.h"
#include "session/mdlSetLanConnect.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

frmSetLanConnect::frmSetLanConnect()
{
    setObjectName(QStringLiteral("frmSetLanConnect"));
    setWindowTitle(QStringLiteral("ネットワーク接続設定"));
    // close() leads to the form's deletion, so a pointer to the form must not be kept past it.
    setAttribute(Qt::WA_DeleteOnClose);
    buildControls();
    connectGuarded(chkLanUse, &QCheckBox::clicked, this, &frmSetLanConnect::chkLanUse_Click);
    connectGuarded(chkPortChange, &QCheckBox::clicked, this, &frmSetLanConnect::chkPortChange_Click);
    connectGuarded(cmdEntry, &QPushButton::clicked, this, &frmSetLanConnect::cmdEntry_Click);
    connectGuarded(cmdBack, &QPushButton::clicked, this, &frmSetLanConnect::cmdBack_Click);
    connectGuarded(cmdConnect, &QPushButton::clicked, this, &frmSetLanConnect::cmdConnect_Click);
    mPortBox = PortBox::bind(txtPort, [] { return gState().glUnitPort; });
}

void frmSetLanConnect::buildControls()
{
    chkLanUse = named(new QCheckBox(QStringLiteral("ネットワーク接続を使用する"), this), "chkLanUse", {16, 12, 260, 22});
    chkLanUse->setToolTip(QStringLiteral("ネットワークを使用してQVR-X740に接続する際にチェックを入れてください。"));
    fraConnectInfo = named(new QGroupBox(QStringLiteral("接続先ネットワーク情報"), this), "fraConnectInfo", {16, 40, 330, 100});
    lblCaption[0] = named(new QLabel(QStringLiteral("IPアドレス"), fraConnectInfo), "lblCaption_0", {12, 26, 80, 22});
    ucIpAddress = named(new IPAddressTextBox(fraConnectInfo), "ucIpAddress", {96, 24, 160, 24});
    ucIpAddress->setNullSet(false);
    lblCaption[1] = named(new QLabel(QStringLiteral("ポート"), fraConnectInfo), "lblCaption_1", {12, 62, 80, 22});
    txtPort = named(new QLineEdit(fraConnectInfo), "txtPort", {96, 60, 70, 24});
    txtPort->setAlignment(Qt::AlignRight);
    txtPort->setMaxLength(5);
    txtPort->setToolTip(QStringLiteral("接続先のポート番号を入力します。"));
    chkPortChange = named(new QCheckBox(QStringLiteral("ポート変更"), fraConnectInfo), "chkPortChange", {176, 62, 120, 22});
    chkPortChange->setToolTip(QStringLiteral("接続先のポート番号を変更する場合はチェックを入れます。"));
    cmdConnect = named(new QPushButton(QStringLiteral("接続テスト"), this), "cmdConnect", {16, 152, 100, 30});
    cmdConnect->setToolTip(QStringLiteral("入力されたIPアドレス、ポート番号を使って接続テストを行います。"));
    cmdEntry = named(new QPushButton(QStringLiteral("登録"), this), "cmdEntry", {140, 152, 100, 30});
    cmdEntry->setToolTip(QStringLiteral("入力された内容を登録します。"));
    cmdBack = named(new QPushButton(QStringLiteral("戻る"), this), "cmdBack", {246, 152, 100, 30});
    cmdBack->setToolTip(QStringLiteral("メニュー画面に戻ります。"));
    setFormButtons(this, cmdEntry, nullptr);
    chkNetLog = named(new QCheckBox(QStringLiteral("通信ログ表示"), this), "chkNetLog", {16, 190, 120, 24});
    chkNetLog->hide();
    setFormSize(this, 5430, 3330);
}

// Form_Load runs on each call, so the controls and the kept values are taken afresh from the
// program state, even over entries typed before.
frmSetLanConnect *frmSetLanConnect::openFromMenu()
{
    frmSetLanConnect *form = load();
    form->Form_Load();
    return form;
}

void frmSetLanConnect::Form_Load()
{
    showChildWindow(this);
    const ProgramState &state = gState();
    // Kept for cmdBack_Click, because a connection test overwrites these three values in the
    // program state. mlUnitPort also stands in for a port text that gives no number.
    mfNetworkUse = state.gfNetworkUse;
    mbUnitIp = state.gbUnitIp;
    mlUnitPort = state.glUnitPort;
    chkLanUse->setChecked(state.gfNetworkUse);
    ucIpAddress->setToolTipText2(QStringLiteral("接続先のIPアドレスを入力します。"));
    // The control counts octets from 1 and the array from 0: octet 1 goes with gbUnitIp[0], octet
    // 4 with gbUnitIp[3].
    for (int n = 1; n <= 4; ++n)
        ucIpAddress->setIpAddress(n, int(state.gbUnitIp[n - 1]));
    txtPort->setText(QString::number(state.glUnitPort));
    chkNetLog->setVisible(state.gfDebugMode);
    // setChecked does not emit clicked, so the handlers are called by hand to bring the enabled
    // states in line with the boxes.
    chkLanUse_Click();
    chkPortChange_Click();
    gsbRestoreStripCursor();
}

// One rule turns the two check boxes into three answers: whether the address part, the test button
// and the port box are open.
void frmSetLanConnect::chkLanUse_Click()
{
    const LanConnectEnabling e = gfnLanConnectEnabling(chkLanUse->isChecked(), chkPortChange->isChecked());
    for (QWidget *w : std::initializer_list<QWidget *>{fraConnectInfo, lblCaption[0], lblCaption[1], ucIpAddress, chkPortChange})
        w->setEnabled(e.connectInfo);
    cmdConnect->setEnabled(e.test);
    txtPort->setEnabled(e.port);
}

void frmSetLanConnect::chkPortChange_Click()
{
    // Inside the frame, the port box stays locked while LAN use is off.
    txtPort->setEnabled(chkPortChange->isChecked());
}

// Moves the screen's entries into the program state for both the store and the test. False means
// the address control was not settled, and then nothing in the state has been changed.
bool frmSetLanConnect::sbSettingsFromScreen()
{
    // An octet typed and sent off with Enter is checked first; one it corrects is shown to the
    // operator before anything is taken.
    if (!ucIpAddress->settle())
        return false;
    ProgramState &state = gState();
    state.gfNetworkUse = chkLanUse->isChecked();
    for (int n = 1; n <= 4; ++n)
        state.gbUnitIp[n - 1] = std::uint8_t(ucIpAddress->IpAddress(n).toInt());
    // A text that is no number (Enter pressed in the box) keeps the number the box last held.
    mPortBox->settle();
    // The port box is settled before its text is read. If the text still gives no port number, the
    // port from the opening of the screen is used: opened with 5000 and left unreadable, the state
    // gets 5000.
    state.glUnitPort = gfnlPortNumber(txtPort->text()).value_or(mlUnitPort);
    return true;
}

void frmSetLanConnect::cmdEntry_Click()
{
    gsbRunGuarded([&] {
        // The setting is stored only after the entries were taken, and the screen closes only if
        // storing reports success; otherwise it stays open with the entries.
        if (sbSettingsFromScreen() && gfnfSetNetworkSetting(chkLanUse->isChecked() ? 1 : 0))
            close();
    });
}

// The old values go back before close(), since closing triggers the menu's re-read. This also
// undoes what a connection test wrote into the state.
void frmSetLanConnect::cmdBack_Click()
{
    ProgramState &state = gState();
    state.gfNetworkUse = mfNetworkUse;
    state.gbUnitIp = mbUnitIp;
    state.glUnitPort = mlUnitPort;
    close();
}

void frmSetLanConnect::cmdConnect_Click()
{
    gsbRunGuarded([&] {
        // The session call below is given no address or port, so the entries have to be in the
        // program state before it.
        if (!sbSettingsFromScreen())
            return;
        frmDlgConnecting::load()->show();
        // Disabled before the session opens, so a second click cannot start another test over this
        // one.
        sbEnableControls(false);
        tcpSock = gsbNetSessionOpen(this, ConnectModeCode::cmTest);
        connect(tcpSock, &QVRTcpipSocket::ReceiveComplete, this, &frmSetLanConnect::tcpSock_ReceiveComplete);
        connect(tcpSock, &QVRTcpipSocket::Error, this, &frmSetLanConnect::tcpSock_Error);
        connect(tcpSock, &QVRTcpipSocket::Closed, this, &frmSetLanConnect::tcpSock_Closed);
        gsbNetLogShow(this);
    });
}

// Locks the screen for a test and opens it again afterwards. The port box also needs its own check
// box, so reopening does not unlock a port the operator had left locked.
void frmSetLanConnect::sbEnableControls(bool fEnabled)
{
    chkLanUse->setEnabled(fEnabled);
    fraConnectInfo->setEnabled(fEnabled);
    lblCaption[0]->setEnabled(fEnabled);
    ucIpAddress->setEnabled(fEnabled);
    lblCaption[1]->setEnabled(fEnabled);
    chkPortChange->setEnabled(fEnabled);
    txtPort->setEnabled(fEnabled && chkPortChange->isChecked());
    cmdConnect->setEnabled(fEnabled);
    cmdEntry->setEnabled(fEnabled);
    cmdBack->setEnabled(fEnabled);
    // The window comes last: while it is disabled its children stay disabled too, so on reopening
    // they become usable together here.
    setEnabled(fEnabled);
}

void frmSetLanConnect::tcpSock_ReceiveComplete(qint32, const QByteArray &RecvData)
{
    // The length is tested first, so that the command byte is read only from a frame that has one.
    // Frames other than the disconnect are passed over, as the test is still going on.
    if (RecvData.size() <= LanFrameLayout::CommandOffset || lanCommandOf(RecvData) != LanCommand::cmdDisconnect)
        return;
    if (frmDlgConnecting *dialog = frmDlgConnecting::loaded())
        dialog->hide();
    gfniShowMsg(110);
    // The session closes once the link control's event is over.
    QTimer::singleShot(0, this, &frmSetLanConnect::sbEndTest);
}

void frmSetLanConnect::tcpSock_Error(qint16, const QString &, qint32)
{
    // The hub has shown the error.
    QTimer::singleShot(0, this, &frmSetLanConnect::sbEndTest);
}

void frmSetLanConnect::tcpSock_Closed()
{
    // The unit hung up during the test: the hub has told it, and the entries stay for another try.
    QTimer::singleShot(0, this, &frmSetLanConnect::sbEndTest);
}

void frmSetLanConnect::sbEndTest()
{
    // Several events of one test may each queue this step, for instance an error followed by a
    // close. The first run clears tcpSock and later ones stop here, as does one queued before
    // closeEvent cleared it.
    if (!tcpSock)
        return;
    gsbRunGuarded([&] {
        gsbNetSessionClose(this, false);
        tcpSock = nullptr;
        if (frmNetLog *hub = frmNetLog::loaded())
            hub->Form_Unload();
        frmMsgBox::unload();
        sbEnableControls(true);
        gsbRestoreStripCursor();
    });
}

void frmSetLanConnect::closeEvent(QCloseEvent *event)
{
    if (tcpSock) {
        // Closing during a test: the link may still emit signals, and none of them may reach a
        // form that is about to be deleted.
        QObject::disconnect(tcpSock, nullptr, this, nullptr);
        tcpSock = nullptr;
    }
    if (const NetMenuHook *menu = gNetMenuHook(); menu && menu->reReadSettings)
        menu->reReadSettings();
    if (frmNetLog *hub = frmNetLog::loaded(); hub && hub->isLoaded())
        hub->Form_Unload();
    QWidget::closeEvent(event);
}
