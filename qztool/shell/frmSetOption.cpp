/*
 * Runs the option dialog for the network link and the state monitoring. Opening it locks the tray
 * menu, reads the stored settings, cancels a standing registration over the link and fills the
 * fields. The shared program state holds the values in use: a connection test writes the unit's
 * address there, "登録" writes the remaining fields too and stores the network settings, and "戻る"
 * puts the address back. While a session runs the controls are locked, and the socket events
 * unlock them. Both buttons leave through one closing routine, which starts the registration again
 * when monitoring is on.
 */
#include "qztool/shell/frmSetOption.h"

#include "core/FormKeys.h"
#include "core/ScreenKit.h"
#include "core/UpDownBuddy.h"
#include "core/frmDlgConnecting.h"
#include "core/frmMsgBox.h"
#include "core/mdlErrorReport.h"
#include "core/mdlInput.h"
#include "core/mdlMsg.h"
#include "core/mdlOption.h"
#include "core/mdlWindow.h"
#include "link/IPAddressTextBox.h"
#include "link/LanFrame.h"
#include "link/PortBox.h"
#include "link/PortText.h"
#include "platform/SystemBeep.h"
#include "qztool/shell/QzScreenLinks.h"
#include "qztool/shell/QzSessionCodes.h"
#include "qztool/shell/frmMain.h"
#include "qztool/shell/frmNetLog.h"
#include "qztool/shell/mdlQzLog.h"
#include "qztool/shell/mdlQzSetting.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>

namespace {

// The monitor-interval row, hidden outside debug mode.
constexpr int SpanRowHeight = 28;

// The object name doubles as the style sheet's selector, so the bold rule matches this one box and
// not a group box nested in it, such as fraUnit inside fraNetwork.
QGroupBox *frame(const QString &caption, QWidget *parent, const char *name, const QRect &place, bool bold)
{
    auto *box = named(new QGroupBox(caption, parent), name, place);
    // Only the caption is bold, not the fields inside.
    if (bold)
        box->setStyleSheet(QStringLiteral("QGroupBox#%1 { font-weight: bold; }").arg(QLatin1String(name)));
    return box;
}

QLabel *label(const QString &caption, QWidget *parent, const QRect &place)
{
    auto *text = new QLabel(caption, parent);
    text->setGeometry(place);
    return text;
}

QString afterFirstStart() { return QStringLiteral("1"); }

// Called by "登録" before its own store and by "戻る" as well, so leaving without registering also
// counts as the first start done.
void setFirstStartDone() { gfnfSetOption(QStringLiteral("初回起動"), afterFirstStart()); }

int octet(const QVariant &value) { return value.toInt(); }

// The values "登録" takes from the fields, kept to be put back when they cannot be stored.
struct EnteredValues {
    bool gfNetworkUse;
    IpBytes gbUnitIp;
    std::int32_t glUnitPort;
    bool gfMonitorUse;
    std::int32_t glMonitorPort;
    std::uint8_t gbMonitorSpan;
    bool gfAlarmSound;
    bool gfTerminalPopup;
    std::int16_t giRetrySpan;

    // The values go in by position, so their order must follow the declarations above; two swapped
    // bools would compile without a word.
    static EnteredValues of(const QzProgramState &s)
    {
        return {s.gfNetworkUse, s.gbUnitIp, s.glUnitPort, s.gfMonitorUse, s.glMonitorPort, s.gbMonitorSpan,
                s.gfAlarmSound, s.gfTerminalPopup, s.giRetrySpan};
    }
    // Restores the program state in memory only; what was already written to the option store,
    // such as the first-start mark, stays.
    void putInto(QzProgramState &s) const
    {
        s.gfNetworkUse = gfNetworkUse;
        s.gbUnitIp = gbUnitIp;
        s.glUnitPort = glUnitPort;
        s.gfMonitorUse = gfMonitorUse;
        s.glMonitorPort = glMonitorPort;
        s.gbMonitorSpan = gbMonitorSpan;
        s.gfAlarmSound = gfAlarmSound;
        s.gfTerminalPopup = gfTerminalPopup;
        s.giRetrySpan = giRetrySpan;
    }
};

} // namespace

// Builds and wires the controls but leaves them without values; Form_Load fills them. The check
// boxes report through clicked, which setChecked does not raise, so Form_Load has to apply the
// dependencies itself. The two span fields report through textChanged, which setText does raise,
// so loaded values pass the same limits as typed ones.
frmSetOption::frmSetOption()
    : QDialog(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("frmSetOption"));
    setWindowTitle(QStringLiteral("オプション設定"));
    buildControls();

    connectGuarded(chkUseNetwork, &QCheckBox::clicked, this, &frmSetOption::chkUseNetwork_Click);
    connectGuarded(chkNetworkPort, &QCheckBox::clicked, this, &frmSetOption::chkNetworkPort_Click);
    connectGuarded(chkUseMonitor, &QCheckBox::clicked, this, &frmSetOption::chkUseMonitor_Click);
    connectGuarded(chkMonitorPort, &QCheckBox::clicked, this, &frmSetOption::chkMonitorPort_Click);
    mNetworkPortBox = PortBox::bind(txtNetworkPort);
    mMonitorPortBox = PortBox::bind(txtMonitorPort);
    // The limits here and on the next line repeat the ranges given to updRetrySpan and
    // updMonitorSpan in buildControls; change them together, or the arrows and the keyboard accept
    // different values.
    connectGuarded(txtRetrySpan, &QLineEdit::textChanged, this, [this] { txtSpan_Change(txtRetrySpan, 1, 60); });
    connectGuarded(txtMonitorSpan, &QLineEdit::textChanged, this, [this] { txtSpan_Change(txtMonitorSpan, 1, 255); });
    connectGuarded(cmdConnect, &QPushButton::clicked, this, &frmSetOption::cmdConnect_Click);
    connectGuarded(cmdEntry, &QPushButton::clicked, this, &frmSetOption::cmdEntry_Click);
    connectGuarded(cmdBack, &QPushButton::clicked, this, &frmSetOption::cmdBack_Click);
    // Closed only by its buttons: a close the window system still offers presses "戻る".
    routeCloseRequestTo(this, cmdBack);
}

frmSetOption::~frmSetOption() = default;

// The coordinates describe the full layout with the monitor-interval row; Form_Load closes the gap
// outside debug mode. Children are placed relative to their own frame, so moving a frame takes its
// contents along.
void frmSetOption::buildControls()
{
    fraNetwork = frame(QStringLiteral("ネットワーク設定"), this, "fraNetwork", {8, 8, 404, 150}, true);
    chkUseNetwork = named(new QCheckBox(QStringLiteral("ネットワーク接続を使用する"), fraNetwork), "chkUseNetwork",
                          {16, 22, 360, 22});
    chkUseNetwork->setToolTip(QStringLiteral("ネットワークを使用してQVR-X740に接続する際にチェックを入れてください。"));
    fraUnit = frame(QStringLiteral("接続先QVR-X740通信設定"), fraNetwork, "fraUnit", {16, 50, 372, 90}, false);
    lblIpAddress = label(QStringLiteral("IPアドレス"), fraUnit, {12, 26, 76, 20});
    ucIpAddress = named(new IPAddressTextBox(fraUnit), "ucIpAddress", {90, 22, 200, 24});
    lblNetworkPort = label(QStringLiteral("ポート"), fraUnit, {12, 58, 76, 20});
    txtNetworkPort = named(new QLineEdit(fraUnit), "txtNetworkPort", {90, 54, 60, 24});
    txtNetworkPort->setMaxLength(5);
    txtNetworkPort->setAlignment(Qt::AlignRight);
    txtNetworkPort->setToolTip(QStringLiteral("接続先のポート番号を入力します。"));
    chkNetworkPort = named(new QCheckBox(QStringLiteral("ポート変更"), fraUnit), "chkNetworkPort", {160, 56, 120, 22});
    chkNetworkPort->setToolTip(QStringLiteral("接続先のポート番号を変更する場合はチェックを入れます。"));

    fraMonitor = frame(QStringLiteral("状態監視設定"), this, "fraMonitor", {8, 166, 404, 240}, true);
    chkUseMonitor = named(new QCheckBox(QStringLiteral("QVR-QZ290の状態監視を行う"), fraMonitor), "chkUseMonitor",
                          {16, 22, 360, 22});
    fraMonitorComm = frame(QStringLiteral("監視通信設定"), fraMonitor, "fraMonitorComm", {16, 50, 372, 120}, false);
    lblMonitorPort = label(QStringLiteral("ポート"), fraMonitorComm, {12, 26, 76, 20});
    txtMonitorPort = named(new QLineEdit(fraMonitorComm), "txtMonitorPort", {90, 22, 60, 24});
    txtMonitorPort->setMaxLength(5);
    txtMonitorPort->setAlignment(Qt::AlignRight);
    txtMonitorPort->setToolTip(QStringLiteral("監視通信時のポート番号を入力します。"));
    chkMonitorPort = named(new QCheckBox(QStringLiteral("ポート変更"), fraMonitorComm), "chkMonitorPort",
                           {160, 24, 120, 22});
    chkMonitorPort->setToolTip(QStringLiteral("監視通信時のポート番号を変更する場合はチェックを入れます。"));
    lblRetrySpan = label(QStringLiteral("再試行間隔"), fraMonitorComm, {12, 58, 76, 20});
    txtRetrySpan = named(new QLineEdit(fraMonitorComm), "txtRetrySpan", {90, 54, 40, 24});
    txtRetrySpan->setMaxLength(2);
    // The spin box stands directly against its field: the field starts at 90 and is 40 wide, so
    // the arrows start at 130. The interval row below is built the same way.
    updRetrySpan = named(new QSpinBox(fraMonitorComm), "updRetrySpan", {130, 54, 18, 24});
    updRetrySpan->setRange(1, 60);
    lblRetryUnit = label(QStringLiteral("分"), fraMonitorComm, {152, 58, 30, 20});
    lblMonitorSpan = label(QStringLiteral("通信間隔"), fraMonitorComm, {12, 86, 76, 20});
    txtMonitorSpan = named(new QLineEdit(fraMonitorComm), "txtMonitorSpan", {90, 82, 40, 24});
    txtMonitorSpan->setMaxLength(3);
    txtMonitorSpan->setToolTip(QStringLiteral("監視情報を受信する間隔を入力します。"));
    updMonitorSpan = named(new QSpinBox(fraMonitorComm), "updMonitorSpan", {130, 82, 18, 24});
    updMonitorSpan->setRange(1, 255);
    lblMonitorSpanUnit = label(QStringLiteral("秒"), fraMonitorComm, {152, 86, 30, 20});
    for (QLineEdit *box : {txtRetrySpan, txtMonitorSpan}) {
        box->setAlignment(Qt::AlignRight);
        gsbBindKeyFilter(box, KeyFilterKind::DigitOnly);
        gsbBindSelectAllOnFocus(box);
    }
    gsbBindUpDown(updRetrySpan, txtRetrySpan);
    gsbBindUpDown(updMonitorSpan, txtMonitorSpan);

    fraAlarm = named(new QWidget(fraMonitor), "fraAlarm", {16, 176, 372, 56});
    chkAlarmSound = named(new QCheckBox(QStringLiteral("アラーム音を出力する"), fraAlarm), "chkAlarmSound",
                          {0, 4, 360, 22});
    chkTerminalPopup = named(new QCheckBox(QStringLiteral("リモート放送時も状態監視画面を表示する"), fraAlarm),
                             "chkTerminalPopup", {0, 30, 360, 22});

    cmdConnect = named(new QPushButton(QStringLiteral("接続テスト"), this), "cmdConnect", {8, 416, 124, 32});
    cmdConnect->setToolTip(QStringLiteral("入力されたIPアドレス、ポート番号を使って接続テストを行います。"));
    cmdEntry = named(new QPushButton(QStringLiteral("登録"), this), "cmdEntry", {148, 416, 124, 32});
    cmdEntry->setToolTip(QStringLiteral("入力された内容を登録します。"));
    cmdBack = named(new QPushButton(QStringLiteral("戻る"), this), "cmdBack", {288, 416, 124, 32});
    cmdBack->setToolTip(QStringLiteral("登録せずに画面を閉じます。"));
    setFormButtons(this, cmdEntry, nullptr);
    setFixedSize(420, 458);
}

// Brings up the one dialog: an open one is only raised, with its entries untouched. After a failed
// Form_Load, which has done its own clean-up, just the window object is left to remove. After a
// successful one loaded() is asked again instead of using the earlier pointer, so a dialog that
// went away during the load is not shown.
void frmSetOption::Show()
{
    if (frmSetOption *open = loaded()) {
        open->raise();
        open->activateWindow();
        return;
    }
    frmSetOption *dialog = load();
    if (!dialog->Form_Load()) {
        unload();
        return;
    }
    if (frmSetOption *opened = loaded()) {
        opened->show();
        opened->raise();
    }
}

bool frmSetOption::Form_Load()
{
    QzProgramState &state = gQz();
    gsbAppLog(QStringLiteral("オプション設定画面起動"), alcInfo);
    if (frmMain *main = frmMain::loaded())
        main->msbEnablePopupMenu(false);

    // Read before the registration is cancelled: a store the disk or another program refuses
    // (its cause told) leaves the registration, its timer and the tray menu as they were.
    std::uint8_t storedMonitor = 0;
    bool rowMissing = false;
    // A failed read ends the load through Form_Unload, which unlocks the menu again. If the
    // settings row itself is missing, the main window is unloaded too, and with it the program
    // ends.
    if (!gfnfGetNetworkSetting(storedMonitor, &rowMissing)) {
        Form_Unload();
        if (rowMissing) {
            if (frmMain *main = frmMain::loaded())
                main->Form_Unload();
        }
        return false;
    }

    // A registration still standing is cancelled before the settings can be edited. The controls
    // are locked before the session opens, because an event raised during the opening already
    // unlocks them; the other way round the lock would come last and stay.
    if (state.gfMonitorEntry) {
        sbEnableControls(false);
        openSession(cmMonitor, nmMonitorCancel);
    }

    // Takes the 28 pixels of the interval row out of everything around and below it:
    // fraMonitorComm shrinks from 120 to 92, fraMonitor from 240 to 212, the alarm block moves
    // from 176 to 148, the buttons from 416 to 388, and the window's height drops from 458 to 430.
    if (!state.gfDebugMode) {
        for (QWidget *w : std::initializer_list<QWidget *>{lblMonitorSpan, txtMonitorSpan, updMonitorSpan, lblMonitorSpanUnit})
            w->hide();
        fraMonitorComm->resize(fraMonitorComm->width(), fraMonitorComm->height() - SpanRowHeight);
        fraMonitor->resize(fraMonitor->width(), fraMonitor->height() - SpanRowHeight);
        fraAlarm->move(fraAlarm->x(), fraAlarm->y() - SpanRowHeight);
        for (QPushButton *button : {cmdConnect, cmdEntry, cmdBack})
            button->move(button->x(), button->y() - SpanRowHeight);
        setFixedSize(width(), height() - SpanRowHeight);
    }
    centreScreen(this);

    // The first three are what "戻る" puts back after a connection test has overwritten them.
    // mfMonitorUse serves "登録", which logs the monitoring choice only when it differs from this.
    mfNetworkUse = state.gfNetworkUse;
    mbUnitIp = state.gbUnitIp;
    mlUnitPort = state.glUnitPort;
    mfMonitorUse = state.gfMonitorUse;

    chkUseNetwork->setChecked(state.gfNetworkUse);
    ucIpAddress->setToolTipText2(QStringLiteral("接続先のIPアドレスを入力します。"));
    for (int n = 1; n <= 4; ++n)
        ucIpAddress->setIpAddress(n, state.gbUnitIp[n - 1]);
    txtNetworkPort->setText(QString::number(state.glUnitPort));
    // Taken from the store and not from gfMonitorUse, which also needs the network to be on.
    // Registered with the network off and monitoring ticked, the store holds 0 and 1 while
    // gfMonitorUse is false; reading that would lose the tick.
    chkUseMonitor->setChecked(storedMonitor != 0);
    txtMonitorPort->setText(QString::number(state.glMonitorPort));
    txtMonitorSpan->setText(QString::number(state.gbMonitorSpan));
    txtRetrySpan->setText(QString::number(state.giRetrySpan));
    chkAlarmSound->setChecked(state.gfAlarmSound);
    chkTerminalPopup->setChecked(state.gfTerminalPopup);

    // With the cancel still under way the dialog stays locked, and the end of the session applies
    // the dependencies. If the session already ended during openSession, they were worked out from
    // unfilled check boxes and are worked out again here.
    if (isEnabled())
        applyDependencies();
    // Stops the re-registration while the settings are being edited; sbCloseDialog starts it
    // again. Placed after the failure exit above, which must leave the timer running as it was.
    if (frmMain *main = frmMain::loaded())
        main->msbRestartTimer(false, 60000);
    gsbWriteDebugLog(QStringLiteral("●オプションフォームロード完了"));
    return true;
}

// Ends what the dialog holds, not the window itself: the session hub and the lock on the tray
// menu. Form_Load's failure exit and sbCloseDialog both use it and remove the window on their own.
void frmSetOption::Form_Unload()
{
    if (qz::frmNetLog *hub = qz::frmNetLog::loaded())
        hub->Form_Unload();
    gsbAppLog(QStringLiteral("オプション設定画面終了"), alcInfo);
    if (frmMain *main = frmMain::loaded())
        main->msbEnablePopupMenu(true);
    gsbWriteDebugLog(QStringLiteral("◆オプションフォームアンロード"));
}

// Works out from the check boxes which controls are usable. Monitoring counts only with the
// network on: with "ネットワーク接続を使用する" unticked the monitoring controls are disabled even if their box
// is ticked, and the tick itself is kept. A port field opens only while its own "ポート変更" is ticked
// as well.
void frmSetOption::applyDependencies()
{
    const bool lan = chkUseNetwork->isChecked();
    const bool monitoring = lan && chkUseMonitor->isChecked();
    for (QWidget *w : std::initializer_list<QWidget *>{fraUnit, lblIpAddress, ucIpAddress, lblNetworkPort, chkNetworkPort,
                                                       fraMonitor, chkUseMonitor, cmdConnect})
        w->setEnabled(lan);
    txtNetworkPort->setEnabled(lan && chkNetworkPort->isChecked());
    // Must follow the loop above, which has just set chkUseMonitor. isEnabled() also turns false
    // when a parent is disabled, so the network choice and a locked dialog both count here.
    fraMonitorComm->setEnabled(chkUseMonitor->isChecked() && chkUseMonitor->isEnabled());
    for (QWidget *w : std::initializer_list<QWidget *>{lblMonitorPort, chkMonitorPort, lblRetrySpan, txtRetrySpan,
                                                       updRetrySpan, lblRetryUnit, lblMonitorSpan, txtMonitorSpan,
                                                       updMonitorSpan, lblMonitorSpanUnit, chkAlarmSound,
                                                       chkTerminalPopup})
        w->setEnabled(monitoring);
    txtMonitorPort->setEnabled(monitoring && chkMonitorPort->isChecked());
}

void frmSetOption::sbEnableControls(bool fEnabled)
{
    // The dialog goes first: while it is disabled its children report isEnabled() as false, and
    // applyDependencies would then leave fraMonitorComm disabled.
    setEnabled(fEnabled);
    for (QWidget *w : std::initializer_list<QWidget *>{chkUseNetwork, cmdEntry, cmdBack})
        w->setEnabled(fEnabled);
    if (fEnabled) {
        applyDependencies();
        setFocus();
        return;
    }
    // Disabled one by one as well as through the dialog. A child disabled on its own stays so when
    // its parent is enabled, until applyDependencies decides about it.
    for (QWidget *w : std::initializer_list<QWidget *>{fraUnit, lblIpAddress, ucIpAddress, lblNetworkPort, txtNetworkPort,
                                                       chkNetworkPort, fraMonitor, chkUseMonitor, fraMonitorComm,
                                                       lblMonitorPort, txtMonitorPort, chkMonitorPort, lblRetrySpan,
                                                       txtRetrySpan, updRetrySpan, lblRetryUnit, lblMonitorSpan,
                                                       txtMonitorSpan, updMonitorSpan, lblMonitorSpanUnit,
                                                       chkAlarmSound, chkTerminalPopup, cmdConnect})
        w->setEnabled(false);
}

// Shared way out of "登録" and "戻る". The dialog is deleted through the event loop, because this runs
// inside the click of one of its own buttons. Last, with monitoring on, the main window's timer is
// started with the short interval of 100, so the registration cancelled on opening is soon made
// again.
void frmSetOption::sbCloseDialog()
{
    // Gone first: the re-registration waits for no shown setting screen, and the menu it held
    // unlocks only once it has gone.
    hide();
    Form_Unload();
    deleteLater();
    if (gQz().gfMonitorUse) {
        if (frmMain *main = frmMain::loaded())
            main->msbRestartTimer(true, 100);
    }
}

void frmSetOption::chkUseNetwork_Click() { applyDependencies(); }
void frmSetOption::chkNetworkPort_Click() { applyDependencies(); }
void frmSetOption::chkUseMonitor_Click() { applyDependencies(); }
void frmSetOption::chkMonitorPort_Click() { applyDependencies(); }

// The text is compared with what stood there before the clamp, so the beep sounds for a corrected
// entry and not for an accepted one.
void frmSetOption::txtSpan_Change(QLineEdit *box, int lowest, int highest)
{
    const QString before = box->text();
    gsbTextClampNumber(box, lowest, highest);
    if (box->text() != before)
        SystemBeep::beep();
}

// Copies the unit's address and port into the shared state. False means nothing was copied, and
// the caller stops. Undoing a copy is up to the caller's side: "登録" keeps a snapshot, and "戻る" has
// the values saved by Form_Load.
bool frmSetOption::takeUnitFields()
{
    // An octet typed and sent off with Enter is checked first; one it corrects is shown to the
    // operator before anything is taken.
    if (!ucIpAddress->settle())
        return false;
    QzProgramState &state = gQz();
    state.gfNetworkUse = chkUseNetwork->isChecked();
    // The address box counts its octets from 1, the array from 0: octet 4 goes into gbUnitIp[3].
    for (int n = 1; n <= 4; ++n)
        state.gbUnitIp[n - 1] = std::uint8_t(octet(ucIpAddress->IpAddress(n)));
    // Text that gives no port number keeps the port in use.
    state.glUnitPort = gfnlPortNumber(txtNetworkPort->text()).value_or(state.glUnitPort);
    return true;
}

// Tests the link with the values on the screen, without storing them. The failure mark is cleared
// and the controls are locked before the session opens, since an error may arrive during the
// opening and must not be wiped out afterwards.
void frmSetOption::cmdConnect_Click()
{
    mNetworkPortBox->settle();
    if (!takeUnitFields())
        return;
    if (frmDlgConnecting *dialog = frmDlgConnecting::load())
        dialog->show();
    sbEnableControls(false);
    mfTestFailed = false;
    openSession(cmTest, nmNone);
}

void frmSetOption::openSession(quint8 connectMode, qint32 netMode)
{
    qz::gsbNetSessionOpen(*this, connectMode, netMode);
    // The hub tells of a unit that closed the link; the dialog must be operable again then.
    if (tcpSock)
        connect(tcpSock, &QVRTcpipSocket::Closed, this, &frmSetOption::tcpSock_Closed, Qt::UniqueConnection);
}

// Takes the fields into the program state, stores the network settings and closes. The dialog
// stays open with its entries when an octet had to be corrected or the store fails, so the
// operator can press "登録" again.
void frmSetOption::cmdEntry_Click()
{
    // Both writes below meet the same master database: a lock or a disk is told once.
    const FileCauseToldOnce once;
    // Enter may press "登録" while a port box still holds what is no number.
    mNetworkPortBox->settle();
    mMonitorPortBox->settle();
    QzProgramState &state = gQz();
    // The snapshot has to come before takeUnitFields, which already overwrites the address and
    // port.
    const EnteredValues before = EnteredValues::of(state);
    if (!takeUnitFields())
        return;
    setFirstStartDone();
    state.gfMonitorUse = chkUseNetwork->isChecked() && chkUseMonitor->isChecked();
    state.glMonitorPort = gfnlPortNumber(txtMonitorPort->text()).value_or(state.glMonitorPort);
    // The field's upper limit of 255 is also the largest value std::uint8_t holds; a higher limit
    // would need a wider type, as 256 would turn into 0.
    state.gbMonitorSpan = std::uint8_t(txtMonitorSpan->text().toInt());
    state.gfAlarmSound = chkAlarmSound->isChecked();
    state.gfTerminalPopup = chkTerminalPopup->isChecked();
    state.giRetrySpan = std::int16_t(txtRetrySpan->text().toInt());
    if (state.gfMonitorUse != mfMonitorUse)
        gsbAppLog(state.gfMonitorUse ? QStringLiteral("■状態監視を行う") : QStringLiteral("■状態監視を行わない"),
                  alcInfo);
    // The two ticks are stored as they stand, not combined as in gfMonitorUse, so the monitoring
    // choice survives a time with the network off.
    if (!gfnfSetNetworkSetting(chkUseNetwork->isChecked() ? 1 : 0, chkUseMonitor->isChecked() ? 1 : 0)) {
        // Nothing was stored: the program goes on with the values it had.
        before.putInto(state);
        return;
    }
    // With monitoring off there is no state left to show: the icon goes to standby and an open
    // monitor is unloaded. The monitor is reached through links that may be unset, so both are
    // tested before they are called.
    if (!state.gfMonitorUse) {
        if (frmMain *main = frmMain::loaded())
            main->msbIconChange(ticStandby, false);
        const QzMonitorLink &monitor = gQzLinks().monitor;
        if (monitor.loaded && monitor.loaded() && monitor.unload)
            monitor.unload();
    }
    sbCloseDialog();
}

// Puts back the three values a connection test may have changed. The monitoring values need no
// such step: only "登録" writes them, and it restores them itself when the store fails.
void frmSetOption::cmdBack_Click()
{
    setFirstStartDone();
    QzProgramState &state = gQz();
    state.gfNetworkUse = mfNetworkUse;
    state.gbUnitIp = mbUnitIp;
    state.glUnitPort = mlUnitPort;
    sbCloseDialog();
}

// Common end of the answer, error and close events. An error followed by a close runs it twice,
// which gives the same result.
void frmSetOption::enableAfterSession()
{
    sbEnableControls(true);
}

// Waits for the unit's disconnect frame and ignores the others; a frame too short to hold a
// command is dropped before the command is read. After a test without errors message 110 reports
// success, while the cancel made on opening ends without that message. Then the hub is unloaded
// and the dialog unlocked.
void frmSetOption::tcpSock_ReceiveComplete(qint32, const QByteArray &RecvData)
{
    if (RecvData.size() <= LanFrameLayout::CommandOffset || lanCommandOf(RecvData) != LanCommand::cmdDisconnect)
        return;
    qz::frmNetLog *hub = qz::frmNetLog::loaded();
    if (hub && hub->ConnectMode == cmTest) {
        if (gQz().gfProtocolVersionError)
            return; // the refusal came as an error, which enabled the dialog
        // A test that met an error has been reported as one; it is no success.
        if (!mfTestFailed)
            gfniShowMsg(110);
    }
    if (hub)
        hub->Form_Unload();
    frmMsgBox::unload();
    enableAfterSession();
}

void frmSetOption::tcpSock_Error(qint16, const QString &, qint32)
{
    // Set for an error in a cancel session too, but read only for a test, and cmdConnect_Click
    // clears it before each one.
    mfTestFailed = true;
    enableAfterSession();
}

void frmSetOption::tcpSock_Closed()
{
    // Nothing talks to the unit any more.
    if (frmDlgConnecting *dialog = frmDlgConnecting::loaded())
        dialog->hide();
    enableAfterSession();
}
