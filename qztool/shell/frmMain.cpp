#include "qztool/shell/frmMain.h"

#include "core/FormKeys.h"
#include "core/InstanceLock.h"
#include "core/ProgramFolder.h"
#include "core/ScreenKit.h"
#include "core/WaitCursor.h"
#include "core/frmMsgBox.h"
#include "core/mdlFile.h"
#include "core/mdlMsg.h"
#include "core/mdlOption.h"
#include "link/LanFrame.h"
#include "platform/SystemBeep.h"
#include "platform/Twips.h"
#include "platform/YieldSeam.h"
#include "qztool/shell/QzEnvironmentCheck.h"
#include "qztool/shell/QzProgramState.h"
#include "qztool/shell/QzScreenLinks.h"
#include "qztool/shell/frmVersion.h"
#include "qztool/shell/mdlQzLog.h"
#include "qztool/shell/mdlQzMsg.h"
#include "qztool/shell/mdlQzSetting.h"
#include "qztool/shell/mdlQzWindow.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QCursor>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QSystemTrayIcon>
#include <QTimer>
#include <cstdio>
#include <cstdlib>

namespace {
constexpr int kRestartInterval = 60000;
constexpr int kBlinkInterval = 500;
// The notification area's mouse messages the window acts on.
constexpr int kLeftDoubleClick = 515;
constexpr int kRightButtonDown = 516;
constexpr int kMsgBoxOk = 1;
constexpr unsigned char kDisconnectCommand = 0xFE;
constexpr int kCommandOffset = 20;

const QColor lampBlue(0x00, 0x00, 0xFF);
const QColor lampRed(0xFF, 0x00, 0x00);
const QColor lampYellow(0xFF, 0xFF, 0x00);

// The pictures of the icon states: 1 standby (grey), 2 registered (blue), 3 receiving
// (green), 4 error (red; never shown itself), 5 and 6 the two blink phases of an error.
QIcon statePicture(int image)
{
    static const QColor fill[7] = {{}, QColor(0x90, 0x90, 0x90), QColor(0x20, 0x60, 0xE0), QColor(0x20, 0xB0, 0x40),
                                   QColor(0xE0, 0x20, 0x20), QColor(0xE0, 0x20, 0x20), QColor(0xFF, 0xD0, 0x20)};
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(fill[image]);
    p.drawRoundedRect(QRectF(1.5, 1.5, 13, 13), 3, 3);
    p.setPen(Qt::white);
    QFont font(QStringLiteral("Sans"));
    font.setPixelSize(9);
    font.setBold(true);
    p.setFont(font);
    p.drawText(QRect(0, 0, 16, 16), Qt::AlignCenter, QStringLiteral("QZ"));
    return QIcon(pixmap);
}

// The number a text starts with, as the option values are read: empty or no number is 0.
double leadingNumber(const QString &text)
{
    static const QRegularExpression number(QStringLiteral("^\\s*[-+]?(\\d+\\.?\\d*|\\.\\d+)"));
    const QRegularExpressionMatch match = number.match(text);
    return match.hasMatch() ? match.captured(0).trimmed().toDouble() : 0;
}

QPushButton *bigButton(QWidget *parent, const char *name, const QString &caption, QRect rect)
{
    auto *button = new QPushButton(caption, parent);
    button->setObjectName(QLatin1String(name));
    button->setGeometry(rect);
    return button;
}

QLabel *lamp(QWidget *parent, const char *name, QRect rect)
{
    auto *label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    label->setFrameShape(QFrame::Box);
    label->setAutoFillBackground(true);
    label->setGeometry(rect);
    return label;
}
} // namespace

QzStartEnvironment systemQzStartEnvironment(const QStringList &arguments, const QString &programFolder)
{
    QzStartEnvironment environment;
    static_cast<StartEnvironment &>(environment) = systemStartEnvironment(arguments, programFolder);
    environment.trayAvailable = QSystemTrayIcon::isSystemTrayAvailable();
    return environment;
}

frmMain::frmMain()
    : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                           | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(QStringLiteral("QVR-QZ290 設定ソフト"));
    // The program's own icon for its dialogs; this window shows the state of the adapters.
    QGuiApplication::setWindowIcon(QIcon(QStringLiteral(":/QVR-PCQZ.xpm")));
    for (int image = 1; image <= 6; ++image)
        imgIcon[image] = statePicture(image);
    setWindowIcon(imgIcon[ticEntered]);

    tmrIconChange = named(new QTimer(this), "tmrIconChange");
    tmrIconChange->setInterval(kBlinkInterval);
    tmrRestart = named(new QTimer(this), "tmrRestart");
    tmrRestart->setInterval(20000);

    cmdSettingOption = bigButton(this, "cmdSettingOption", QStringLiteral("オプション設定"), Twips::toPixels(240, 240, 1935, 1455));
    cmdSettingQZ = bigButton(this, "cmdSettingQZ", QStringLiteral("QZ設定"), Twips::toPixels(2520, 240, 1935, 1455));
    cmdMonitor = bigButton(this, "cmdMonitor", QStringLiteral("状態監視"), Twips::toPixels(240, 2040, 1935, 735));
    cmdEnd = bigButton(this, "cmdEnd", QStringLiteral("終了"), Twips::toPixels(2520, 2040, 1935, 735));
    setFormButtons(this, nullptr, cmdEnd);

    fraDebug = named(new QGroupBox(QStringLiteral("デバッグ用"), this), "fraDebug", Twips::toPixels(120, 2880, 4455, 1935));
    cmdRestart = bigButton(fraDebug, "cmdRestart", QStringLiteral("監視再登録"), Twips::toPixels(780, 240, 1635, 675));
    cmdIsLoaded = bigButton(fraDebug, "cmdIsLoaded", QStringLiteral("ロード中フォーム"), Twips::toPixels(2640, 240, 1635, 675));
    cmdAbsoluteEnd = bigButton(fraDebug, "cmdAbsoluteEnd", QStringLiteral("強制終了"), Twips::toPixels(2640, 1080, 1635, 675));
    lblRestart = lamp(fraDebug, "lblRestart", Twips::toPixels(180, 360, 435, 435));
    lblKeepAlive = lamp(fraDebug, "lblKeepAlive", Twips::toPixels(180, 1200, 435, 435));

    mnuPopup = named(new QMenu(QStringLiteral("ポップアップメニュー"), this), "mnuPopup");
    auto item = [this](const char *name, const QString &caption) {
        QAction *action = mnuPopup->addAction(caption);
        action->setObjectName(QLatin1String(name));
        return action;
    };
    mnuSettingQZ = item("mnuSettingQZ", QStringLiteral("QZ設定(&L)"));
    mnuSettingOption = item("mnuSettingOption", QStringLiteral("オプション設定(&O)"));
    mnuMonitor = item("mnuMonitor", QStringLiteral("状態監視(&W)"));
    mnuPopup->addSeparator()->setObjectName(QStringLiteral("mnuBar1"));
    mnuVersion = item("mnuVersion", QStringLiteral("バージョン情報(&A)"));
    mnuPopup->addSeparator()->setObjectName(QStringLiteral("mnuBar0"));
    mnuEnd = item("mnuEnd", QStringLiteral("終了(&X)"));
    mnuPopup->setDefaultAction(mnuMonitor);

    trayIcon = named(new QSystemTrayIcon(this), "trayIcon");

    connect(mnuSettingQZ, &QAction::triggered, this, &frmMain::mnuSettingQZ_Click);
    connect(mnuSettingOption, &QAction::triggered, this, &frmMain::mnuSettingOption_Click);
    connect(mnuMonitor, &QAction::triggered, this, &frmMain::mnuMonitor_Click);
    connect(mnuVersion, &QAction::triggered, this, &frmMain::mnuVersion_Click);
    connect(mnuEnd, &QAction::triggered, this, &frmMain::mnuEnd_Click);
    // Each large button runs its menu item, only while that item is enabled.
    const std::pair<QPushButton *, QAction *> mirrors[] = {
        {cmdSettingOption, mnuSettingOption}, {cmdSettingQZ, mnuSettingQZ}, {cmdMonitor, mnuMonitor}, {cmdEnd, mnuEnd}};
    for (const auto &[button, action] : mirrors) {
        connect(button, &QPushButton::clicked, this, [action = action] {
            if (action->isEnabled())
                action->trigger();
        });
    }
    connect(cmdRestart, &QPushButton::clicked, this, &frmMain::cmdRestart_Click);
    connect(cmdIsLoaded, &QPushButton::clicked, this, &frmMain::cmdIsLoaded_Click);
    connect(cmdAbsoluteEnd, &QPushButton::clicked, this, &frmMain::cmdAbsoluteEnd_Click);
    connect(tmrRestart, &QTimer::timeout, this, &frmMain::tmrRestart_Timer);
    connect(tmrIconChange, &QTimer::timeout, this, &frmMain::tmrIconChange_Timer);
    connect(trayIcon, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        if (reason == QSystemTrayIcon::DoubleClick)
            trayIcon_MouseEvent(kLeftDoubleClick);
        else if (reason == QSystemTrayIcon::Context)
            trayIcon_MouseEvent(kRightButtonDown);
    });
}

frmMain::~frmMain() = default;

bool frmMain::Main(const QzStartEnvironment &environment)
{
    if (load()->Form_Load(environment))
        return true;
    unload();
    return false;
}

bool frmMain::Form_Load(const QzStartEnvironment &environment)
{
    QzProgramState &state = gQz();
    const WaitCursor hourglass;
    gsbProcessEvents();

    if (!settleProgramFolder(environment.programFolder, environment.dataFolder))
        return false;
    if (!gfnfLockInstance(mInstanceLock, state.gsAppPath, QStringLiteral("QVR-PCQZ.lock"))) {
        gfniShowMsg(qmAlreadyRunning);
        return false;
    }

    msbEnablePopupMenu(false);
    tmrRestart->setInterval(kRestartInterval);
    miRestartCount = 0;
    mfSockError = false;

    state.gfDesignEnv = hasDeveloperMarker();
    gfnlRemoveCloseMenu(this);
    if (environment.commandLine.toLower().contains(QStringLiteral("/debug")))
        state.gfDebugMode = true;

    if (!sbCheckQzEnvironment(environment))
        return false;

    if (state.gfDebugMode && gfniShowMsg(qmDebugMode) == mbrYes)
        state.gfDebugMode = false;

    layoutWindow();
    if ((state.gfDebugMode && state.gfDesignEnv) || !environment.trayAvailable)
        show();
    else
        hide();

    gsbWriteDebugLog(QStringLiteral("〓〓〓〓〓　アプリケーション起動　〓〓〓〓〓"), true, alcInfo);
    miIconIdx = ticStandby;
    if (environment.trayAvailable) {
        gsbTrayIcon(*trayIcon, tioAdd, imgIcon[miIconIdx]);
        mfTrayShown = true;
    } else {
        gsbWriteDebugLog(QStringLiteral("通知領域なし：メインフォームを表示"), false, alcInfo);
    }

    QString firstStart;
    if (!gfnfGetOption(QStringLiteral("初回起動"), firstStart))
        return false;

    state.gfMonitorEntry = false;
    msbIconChange(ticStandby, false);

    if (leadingNumber(firstStart) != 0) {
        std::uint8_t storedMonitor = 0;
        if (!gfnfGetNetworkSetting(storedMonitor))
            return false;
        if (state.gfMonitorUse) {
            const QzMonitorLink &monitor = gQzLinks().monitor;
            if (monitor.loaded && monitor.loaded())
                monitor.unload();
            if (!openSession(cmMonitor, nmInitialize))
                msbEnablePopupMenu(true);
        } else {
            msbEnablePopupMenu(true);
        }
    } else if (gQzLinks().showSetOption) {
        gQzLinks().showSetOption();
    } else {
        msbEnablePopupMenu(true);
    }

    gsbWriteDebugLog(QStringLiteral("●メインフォームロード完了"), false, alcInfo);
    return true;
}

void frmMain::layoutWindow()
{
    const bool debug = gQz().gfDebugMode;
    fraDebug->setVisible(debug);
    const QRect frame = fraDebug->geometry();
    const int height = (debug ? frame.bottom() + 1 : frame.top()) + 12;
    setFixedSize(Twips::toPixels(4710), height);
    if (!debug) {
        if (const QScreen *screen = QGuiApplication::primaryScreen()) {
            const QRect area = screen->geometry();
            move(area.x() + (area.width() - frameGeometry().width()) / 2,
                 area.y() + (area.height() - frameGeometry().height()) / 2);
        }
    }
}

void frmMain::msbEnablePopupMenu(bool fEnabled)
{
    const QzScreenLinks &links = gQzLinks();
    // A setting screen or the monitor on the screen holds the menu, whichever other window
    // closes meanwhile (the version box, an editor that could not open): 終了 or a second screen
    // would come under it. Each unlocks as it closes, once it has gone from the screen.
    if (fEnabled && screenHoldsMenu())
        fEnabled = false;
    // A session under way keeps the menu locked, whichever screen closes meanwhile: an entry
    // picked then (終了 above all) would cut into it. The unlock comes with the session's end.
    mfUnlockAfterSession = false;
    if (fEnabled && links.session.running && links.session.running() && links.session.afterEnd) {
        mfUnlockAfterSession = true;
        links.session.afterEnd(this, [this] {
            if (mfUnlockAfterSession)
                msbEnablePopupMenu(true);
        });
        fEnabled = false;
    }
    mfPopupEnabled = fEnabled;
    // A screen that is not part of this build cannot be opened, from the menu or the window.
    const bool qzBuilt = static_cast<bool>(links.showSettingNew);
    const bool optionBuilt = static_cast<bool>(links.showSetOption);
    cmdSettingOption->setEnabled(fEnabled && optionBuilt);
    cmdSettingQZ->setEnabled(fEnabled && qzBuilt);
    cmdEnd->setEnabled(fEnabled);
    mnuSettingQZ->setEnabled(qzBuilt);
    mnuSettingOption->setEnabled(optionBuilt);
    mnuMonitor->setEnabled(fEnabled && gQz().gfMonitorUse && links.monitor.show);
    cmdMonitor->setEnabled(mnuMonitor->isEnabled());
}

void frmMain::showIcon(int image)
{
    if (mfTrayShown)
        gsbTrayIcon(*trayIcon, tioModify, imgIcon[image]);
    else
        setWindowIcon(imgIcon[image]); // no notification area: the shown window carries the state
}

void frmMain::contextMenuEvent(QContextMenuEvent *event)
{
    // Without a notification area the window's right click stands for the icon's.
    if (mfTrayShown) {
        QWidget::contextMenuEvent(event);
        return;
    }
    event->accept();
    trayIcon_MouseEvent(kRightButtonDown);
}

void frmMain::setLamp(QLabel *lamp, const QColor &colour)
{
    QPalette palette = lamp->palette();
    palette.setColor(QPalette::Window, colour);
    lamp->setPalette(palette);
}

void frmMain::msbIconChange(int iIconIdx, bool fRestart)
{
    const QzMonitorLink &monitor = gQzLinks().monitor;
    if (iIconIdx >= ticStandby && iIconIdx <= ticReceiving) {
        tmrIconChange->stop();
        miIconIdx = iIconIdx;
        showIcon(miIconIdx);
        if (monitor.loaded && monitor.loaded()) {
            const bool running = iIconIdx != ticStandby;
            if (monitor.runWatchdog)
                monitor.runWatchdog(running);
            setLamp(lblKeepAlive, running ? lampBlue : lampRed);
        }
    } else if (iIconIdx >= ticError && iIconIdx <= 6) {
        if (gQz().gfMonitorUse) {
            miIconIdx = ticError;
            tmrIconChange_Timer();
        }
    } else {
        tmrIconChange->stop();
        miIconIdx = ticReceiving;
        showIcon(miIconIdx);
    }
    if (!fRestart)
        msbRestartTimer(false, kRestartInterval);
    else if (!gQz().gfMonitorEntry)
        msbRestartTimer(true, kRestartInterval);
}

bool frmMain::settingScreenShown()
{
    const QzScreenLinks &links = gQzLinks();
    return links.settingScreenShown && links.settingScreenShown();
}

bool frmMain::monitorShown()
{
    const QzMonitorLink &monitor = gQzLinks().monitor;
    return monitor.loaded && monitor.loaded() && monitor.visible && monitor.visible();
}

bool frmMain::screenHoldsMenu() { return settingScreenShown() || monitorShown(); }

void frmMain::msbRestartTimer(bool fEnable, int lInterval)
{
    // A setting screen registers again itself when it closes: until then nothing restarts
    // the timer (the unit's close of a screen's session, the monitor's watchdog).
    if (fEnable && settingScreenShown())
        return;
    if (fEnable) {
        tmrRestart->setInterval(lInterval);
        if (lInterval != kRestartInterval)
            miRestartCount = gQz().giRetrySpan;
        tmrRestart->start();
        setLamp(lblRestart, lampBlue);
        gsbWriteDebugLog(QStringLiteral("○監視再登録タイマーON(%1)").arg(lInterval));
    } else {
        tmrRestart->stop();
        setLamp(lblRestart, lampRed);
    }
}

void frmMain::tmrIconChange_Timer()
{
    tmrIconChange->stop();
    miIconIdx = miIconIdx == 6 ? 5 : 6;
    showIcon(miIconIdx);
    tmrIconChange->start();
}

void frmMain::tmrRestart_Timer()
{
    ++miRestartCount;
    if (miRestartCount < gQz().giRetrySpan)
        return;
    miRestartCount = 0;
    gsbWriteDebugLog(QStringLiteral("◎監視再登録"));
    // A box left open would hold the new session up: it closes as if OK had been chosen.
    for (QWidget *window : QApplication::topLevelWidgets()) {
        if (window->objectName() == QLatin1String("frmMsgBox") && window->isVisible()) {
            if (auto *ok = window->findChild<QPushButton *>(QStringLiteral("cmdResult_%1").arg(kMsgBoxOk)))
                ok->click();
        }
    }
    setLamp(lblRestart, lampYellow);
    cmdRestart_Click();
    tmrRestart->setInterval(kRestartInterval);
}

bool frmMain::openSession(int connectMode, int netMode)
{
    const QzSessionLink &session = gQzLinks().session;
    if (!session.open)
        return false;
    mfRegistrationTaken = false; // a registration that ended otherwise is no longer owed its end
    session.open(connectMode, netMode);
    return true;
}

void frmMain::cmdRestart_Click()
{
    // A registration under a setting screen would cut into its work and unlock the menu.
    if (settingScreenShown()) {
        msbRestartTimer(false, kRestartInterval);
        return;
    }
    const QzMonitorLink &monitor = gQzLinks().monitor;
    tmrRestart->stop();
    msbEnablePopupMenu(false);
    const bool shown = monitorShown();
    if (shown && monitor.setEnabled)
        monitor.setEnabled(false);
    if (!openSession(cmMonitor, nmInitialize)) {
        if (shown && monitor.setEnabled)
            monitor.setEnabled(true);
        else
            msbEnablePopupMenu(true);
    }
}

void frmMain::mnuSettingQZ_Click()
{
    if (gQzLinks().showSettingNew)
        gQzLinks().showSettingNew();
}

void frmMain::mnuSettingOption_Click()
{
    if (gQzLinks().showSetOption)
        gQzLinks().showSetOption();
}

void frmMain::mnuMonitor_Click()
{
    const QzMonitorLink &monitor = gQzLinks().monitor;
    msbEnablePopupMenu(false);
    const bool registers = tmrRestart->isActive() || !(monitor.loaded && monitor.loaded());
    // Shown before it registers: the registration then holds the monitor disabled until it has
    // ended, so that リモート設定確認 cannot open a session that drops it.
    if (monitor.show)
        monitor.show();
    if (registers)
        cmdRestart_Click();
}

void frmMain::mnuVersion_Click()
{
    frmVersion *box = frmVersion::load();
    box->show();
    box->raise();
}

void frmMain::mnuEnd_Click()
{
    if (gQz().gfMonitorEntry && openSession(cmMonitor, nmMonitorCancel)) {
        // The menu stays locked while the exit's session is out, as under every session: QZ設定
        // picked meanwhile would close it before its cancel reached the unit. Should the tool
        // live on, the menu comes back with the session's end.
        msbEnablePopupMenu(true);
        return;
    }
    Form_Unload();
}

void frmMain::trayIcon_MouseEvent(int message)
{
    if (message == kLeftDoubleClick) {
        if (mnuMonitor->isEnabled())
            mnuMonitor_Click();
    } else if (message == kRightButtonDown) {
        activateWindow();
        // At the pointer, kept on the screen (its default item is shown in bold).
        if (mfPopupEnabled)
            mnuPopup->popup(QCursor::pos());
        else
            SystemBeep::beep();
    }
}

void frmMain::tcpSock_ReceiveComplete(qint32 bytesTotal, const QByteArray &RecvData)
{
    Q_UNUSED(bytesTotal);
    if (RecvData.size() <= kCommandOffset)
        return;
    const QzScreenLinks &links = gQzLinks();
    const int netMode = links.session.netMode ? links.session.netMode() : 0;
    const unsigned char command = static_cast<unsigned char>(RecvData[kCommandOffset]);
    if (command == LanCommand::cmdQzMonitorEntry && netMode == nmMonitorCancel)
        mfExitCancelled = true;
    if (command == LanCommand::cmdQzMonitorEntry && netMode == nmInitialize)
        mfRegistrationTaken = gQz().gfMonitorEntry;
    if (command != kDisconnectCommand)
        return;
    if (frmMsgBox::isLoaded())
        return;
    if (netMode != nmInitialize) {
        endAfterExitSession();
        return;
    }
    endRegistration();
}

void frmMain::endRegistration()
{
    mfRegistrationTaken = false;
    const QzScreenLinks &links = gQzLinks();
    if (mfSockError) {
        mfSockError = false;
    } else {
        if (links.session.unload)
            links.session.unload();
        if (gQz().gfMonitorUse && links.monitor.loadHidden)
            links.monitor.loadHidden();
    }
    if (links.monitor.loaded && links.monitor.loaded()) {
        if (links.monitor.visible && links.monitor.visible()) {
            if (links.monitor.setEnabled)
                links.monitor.setEnabled(true);
        } else {
            msbEnablePopupMenu(true);
        }
    }
}

void frmMain::tcpSock_Error(qint16 Number, const QString &Description, qint32 sCode)
{
    Q_UNUSED(Number);
    Q_UNUSED(Description);
    Q_UNUSED(sCode);
    mfSockError = true;
    if (mfExitCancelled)
        endAfterExitSession();
}

// A unit that hangs up instead of answering the exit's disconnect has still cancelled the
// monitoring: the exit goes through as on the answer.
void frmMain::tcpSock_Closed()
{
    if (mfExitCancelled)
        endAfterExitSession();
    // So too a unit that hangs up instead of answering the registration's disconnect: the
    // registration stands, and the menu must not stay locked for it.
    else if (mfRegistrationTaken)
        endRegistration();
}

void frmMain::sessionRefused(const QString &)
{
    const QzSessionLink &session = gQzLinks().session;
    if (session.netMode && session.netMode() == nmMonitorCancel)
        Form_Unload();
}

void frmMain::endAfterExitSession()
{
    mfExitCancelled = false;
    if (gQzLinks().session.unload)
        gQzLinks().session.unload();
    Form_Unload();
}

void frmMain::Form_Unload()
{
    const QzProgramState &state = gQz();
    gsbWriteDebugLog(QStringLiteral("◆メインフォームアンロード"));
    const QDir folder(state.gsAppPath);
    for (const char *name : {"QZTemp.dat", "QZREGIST.tmp", "QZ-NET.DAT"})
        tryDeleteFile(folder.filePath(QLatin1String(name)));
    if (mfTrayShown) {
        gsbTrayIcon(*trayIcon, tioDelete, {});
        mfTrayShown = false;
    }
    const QzMonitorLink &monitor = gQzLinks().monitor;
    if (monitor.loaded && monitor.loaded() && monitor.unload)
        monitor.unload();
    frmVersion::unload();
    gsbWriteDebugLog(QStringLiteral("＝＝＝＝＝　アプリケーション終了　＝＝＝＝＝"), true, alcInfo);
    tmrRestart->stop();
    tmrIconChange->stop();
    mInstanceLock.reset();
    hide();
    deleteLater();
    emit ended();
}

void frmMain::cmdIsLoaded_Click()
{
    if (!gQz().gfDesignEnv)
        return;
    for (QWidget *window : QApplication::topLevelWidgets())
        gsbWriteDebugLog(QStringLiteral("ロード中フォーム ") + window->objectName());
}

void frmMain::cmdAbsoluteEnd_Click()
{
    if (mfTrayShown)
        gsbTrayIcon(*trayIcon, tioDelete, {});
    // No unload step, monitoring cancel or clean-up: the process ends here.
    std::fflush(nullptr);
    std::_Exit(EXIT_SUCCESS);
}
