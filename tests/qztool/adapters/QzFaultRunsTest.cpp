// Fault runs over the adapter tool's setting screens: each flow's steps met by every fault (see
// tests/support/FaultRun.h).
#include "link/IPAddressTextBox.h"
#include "platform/MsgBoxCodes.h"
#include "qztool/adapters/QzRegistrationFile.h"
#include "qztool/adapters/frmMonitorQZ.h"
#include "tests/qztool/adapters/QzSettingFixture.h"
#include "tests/qztool/shell/QzSessionFixture.h"
#include "tests/support/ClerkInputs.h"
#include "tests/support/FaultRun.h"
#include "tests/support/QtWaitChecks.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

using namespace LanCommand;

namespace {

// The editor's 戻る, and the editor gone.
void leaveEditor()
{
    QPointer<frmSettingQZ> editor = frmSettingQZ::loaded();
    ASSERT_TRUE(editor);
    QTest::mouseClick(editor->cmdBack, Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_FALSE(frmSettingQZ::loaded());
}

// One adapter typed into the editor's entry fields and 登録.
void enterOneAdapter(frmSettingQZ *editor)
{
    const IpOctetTexts ip = {"10", "0", "0", "5"};
    for (int n = 1; n <= 4; ++n) {
        editor->txtIpAddress->setIpAddress(n, ip[n - 1]);
        editor->txtSubnet->setIpAddress(n, n < 4 ? QStringLiteral("255") : QStringLiteral("0"));
        editor->txtGateway->setIpAddress(n, n < 4 ? ip[n - 1] : QStringLiteral("1"));
    }
    QTest::mouseClick(editor->txtRemoteCh[1], Qt::LeftButton);
    editor->txtRemoteCh[1]->selectAll();
    QTest::keyClicks(editor->txtRemoteCh[1], QStringLiteral("3"));
    QTest::mouseClick(editor->cmdSet, Qt::LeftButton);
}

// The screen that holds the tray menu locked while it stands: a setting screen or the monitor.
QWidget *qzScreenHoldingMenu()
{
    for (QWidget *screen : std::initializer_list<QWidget *>{frmSettingNew::loaded(), frmSettingQZ::loaded(),
                                                            frmSetOption::loaded(), frmMonitorQZ::loaded()})
        if (screen && screen->isVisible())
            return screen;
    return nullptr;
}

// The menu opens; a screen a fault left standing (the cause told, the clerk's entries kept) is
// left first by its way out once that is offered (Esc where it has a cancel button, its ✕
// otherwise), the entries let go (はい).
bool trayMenuOpensLeavingScreens()
{
    if (frmMain::loaded() && frmMain::loaded()->popupEnabled())
        return true;
    if (QWidget *screen = qzScreenHoldingMenu(); screen && screen->isEnabled()) {
        const QAbstractButton *way = escapeButtonOf(screen);
        if (!way || way->isEnabled()) {
            const bool ownAnswer = PromptSeam::pendingAnswers() == 0;
            if (ownAnswer)
                PromptSeam::queueAnswer(mbrYes);
            escapeOrCloseScreen(screen, way != nullptr);
            if (ownAnswer)
                PromptSeam::clear(); // unasked
        }
    }
    return false;
}

// The clerk's pick of the entry from the tray menu; where the entry's own screen still stands
// (`itsScreen`), the clerk goes on with it.
void pickFromTray(QAction *entry, QWidget *itsScreen = nullptr)
{
    if (itsScreen && itsScreen->isVisible())
        return;
    QTRY_VERIFY_WITH_TIMEOUT(trayMenuOpensLeavingScreens(), 5000);
    pickTrayMenuEntry(frmMain::loaded()->mnuPopup, trayMenuKind(entry));
}

// The start dialog from the menu, with the way `mode` chosen and OK pressed.
void startWay(int mode)
{
    pickFromTray(frmMain::loaded()->mnuSettingQZ, frmSettingNew::loaded());
    QPointer<frmSettingNew> form = frmSettingNew::loaded();
    ASSERT_TRUE(form);
    QTRY_VERIFY_WITH_TIMEOUT(form->cmdOk->isEnabled(), 5000);
    // On the option's round mark, which takes the click wherever the caption ends.
    QTest::mouseClick(form->optMode[mode], Qt::LeftButton, {}, QPoint(8, form->optMode[mode]->height() / 2));
    ASSERT_TRUE(form->optMode[mode]->isChecked());
    QTest::mouseClick(form->cmdOk, Qt::LeftButton);
}

// The start dialog's 「ファイルを開く」 with a registration file, the editor it opens, and 戻る.
class OpenRegistrationFlow : public QzSettingFixture {
public:
    void begin()
    {
        gsbInstallQzLinks(); // the tool's screens know each other, as in the program
        gQz().gfNetworkUse = true;
        QzRegistrationValues values;
        values.gbRegUnitIp = {10, 0, 0, 100};
        values.gsRegDataName = QStringLiteral("SCHOOL");
        QzAdapterRow row;
        row.fldNum = 4;
        row.ip = {10, 0, 0, 4};
        row.fldRemoteCh1 = 2;
        chosen = writeProgramFile(QStringLiteral("stick/QZREGIST.DAT"),
                                  qzEncodeRegistrationFile(values, {row}, QDateTime::currentDateTime()));
    }
    void run()
    {
        frmSettingNew::openFromMenu();
        QPointer<frmSettingNew> form = frmSettingNew::loaded();
        ASSERT_TRUE(form);
        QTest::mouseClick(form->optMode[1], Qt::LeftButton);
        PromptSeam::queueAnswer(chosen);
        QTest::mouseClick(form->cmdOk, Qt::LeftButton);
        settle();
        QPointer<frmSettingQZ> editor = frmSettingQZ::loaded();
        ASSERT_TRUE(editor);
        QTest::mouseClick(editor->cmdBack, Qt::LeftButton);
        settle();
        ASSERT_FALSE(frmSettingQZ::loaded());
    }

private:
    QString chosen;
};

// The start dialog's 新規作成 with the LAN off: one adapter entered and 登録, the list made into
// "QZREGIST.DAT" on a fixed drive in the program folder; the editor closes itself after the made
// message.
class NewListFileFlow : public QzSettingFixture {
public:
    void begin()
    {
        gsbInstallQzLinks(); // the menu opens the real start dialog
        const QString drive = programFile(QStringLiteral("D"));
        QDir().mkpath(drive);
        DriveTable::useFakeDrives({FakeDrive(drive, DriveKind::Fixed)});
        addAdapter(3, {10, 0, 0, 3}); // the old list, replaced by the new one
    }
    void run()
    {
        startWay(0);
        QTRY_VERIFY_WITH_TIMEOUT(frmSettingQZ::loaded(), 2000);
        QPointer<frmSettingQZ> editor = frmSettingQZ::loaded();
        ASSERT_TRUE(editor);
        ASSERT_FALSE(editor->mfSendMode);
        enterOneAdapter(editor);
        editor->cboDrive->setCurrentIndex(
            editor->cboDrive->findData(QDir(programFile(QStringLiteral("D"))).absolutePath(), DriveRootRole));
        PromptSeam::queueAnswer(QDir(programFile(QStringLiteral("D"))).absolutePath()); // the folder
        if (QFile::exists(programFile(QStringLiteral("D/QZREGIST.DAT"))))
            PromptSeam::queueAnswer(mbrYes); // the old file replaced
        PromptSeam::queueAnswer(mbrOk); // made
        QTest::mouseClick(editor->cmdSend, Qt::LeftButton);
        settle();
        ASSERT_FALSE(frmSettingQZ::loaded());
    }
};

// The same over an earlier make's file on the drive: the old-file question, its delete and the
// space check are steps, and the old file stays whole until the new one replaces it.
class NewListFileOverOldFlow : public NewListFileFlow {
public:
    void begin()
    {
        NewListFileFlow::begin();
        writeProgramFile(QStringLiteral("D/QZREGIST.DAT"), QByteArray(1024, '\x5A'));
    }
};

// The adapter tool started with the real hub, the real monitor (where a session reports its
// faults) and the fake unit, the LAN on, nothing registered.
class QzLinkFlow : public QzSessionFixture {
public:
    void begin()
    {
        useOwnTempFolder();
        normalStart(false);
        gsbInstallQzLinks();
        gQz().glMonitorPort = freeUdpPort(); // apart from the runs beside this one
        ASSERT_TRUE(frmMain::Main(environment));
        QTRY_VERIFY_WITH_TIMEOUT(frmMain::loaded()->popupEnabled(), 5000);
        useRegisteredUnitWithoutMonitor();
        ASSERT_TRUE(gfnfSetNetworkSetting(1, 0)); // as stored, for the option dialog to read
        qz::frmNetLog::loaded()->tcpSock->setReceiveInterval(kFaultReceiveWaitMs);
    }
    void TearDown() override
    {
        PromptSeam::clear();
        frmSettingQZ::unload();
        frmSettingNew::unload();
        frmMonitorQZ::unloadMonitor();
        QzSessionFixture::TearDown();
    }
    FakeUnit *faultUnit() { return &unit; }
};

// The start dialog's 「QVR-X740から取得する」: the unit's list in the editor, and 戻る.
class ReceiveListFlow : public QzLinkFlow {
public:
    void run()
    {
        startWay(2);
        QTRY_VERIFY_WITH_TIMEOUT(frmSettingQZ::loaded(), 5000);
        leaveEditor();
    }
};

// The start dialog's 新規作成 with the LAN on: one adapter entered and 登録, 転送 (156 はい, the file
// sent and the unit's registration read back, 80 OK), and 戻る.
class SendListFlow : public QzLinkFlow {
public:
    void begin()
    {
        QzLinkFlow::begin();
        QzRegistrationValues values;
        values.gbRegUnitIp = {127, 0, 0, 1};
        values.glRegUnitPort = 56010;
        values.gsRegDataName = QStringLiteral("TEST");
        image = qzEncodeRegistrationFile(values, {}, QDateTime(QDate(2024, 4, 1), QTime(9, 0)));
        image.replace(0, 12, "QVR-X740QZRG");
    }
    void run()
    {
        unit.adapters().setImage(image); // the unit's registration as it was before the transfer
        startWay(0);
        QTRY_VERIFY_WITH_TIMEOUT(frmSettingQZ::loaded(), 2000);
        QPointer<frmSettingQZ> editor = frmSettingQZ::loaded();
        ASSERT_TRUE(editor);
        ASSERT_TRUE(editor->mfSendMode);
        enterOneAdapter(editor);
        PromptSeam::queueAnswer(mbrYes); // 156
        PromptSeam::queueAnswer(mbrOk);  // 80
        QTest::mouseClick(editor->cmdSend, Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(editor && editor->cmdSend->isEnabled(), 5000);
        leaveEditor();
    }

private:
    QByteArray image;
};

// The tool as a clerk starts it, with monitoring on: the registration at start-up (the monitor
// stood in for, with no window the menu could show), then 終了, which cancels the registration
// and ends the program.
class StartExitFlow : public QzSessionFixture {
public:
    void begin()
    {
        useOwnTempFolder();
        normalStart(true);
        gQzLinks().monitor.show = {};
    }
    void run()
    {
        startTool();
        QPointer<frmMain> window = frmMain::loaded();
        QTRY_VERIFY_WITH_TIMEOUT(window && window->popupEnabled(), 5000);
        QObject ended;
        bool gone = false;
        QObject::connect(window, &frmMain::ended, &ended, [&gone] { gone = true; });
        faultRunClerkEnds([this, reportsBefore = monitorCalls.size()] { return frmMain::loaded() && !errorTold(reportsBefore); });
        pickFromTray(window->mnuEnd);
        QTRY_VERIFY_WITH_TIMEOUT(gone, 5000);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    FakeUnit *faultUnit() { return &unit; }

protected:
    // A cancel that cannot reach the unit keeps the tool with the fault told: the monitor's
    // error report (its pop-up) or the icon's error state; the next 終了 ends it at once.
    bool errorTold(std::size_t reportsBefore) const
    {
        const auto error = [](const MonitorCall &call) { return call.what == QLatin1String("error"); };
        return frmMain::loaded()->iconIndex() >= ticError
               || std::any_of(monitorCalls.begin() + qsizetype(reportsBefore), monitorCalls.end(), error);
    }
    // The hub's waits shortened, as every run of the program loads it afresh; then the start.
    void startTool()
    {
        qz::frmNetLog *hub = qz::frmNetLog::load();
        hub->timing = {20, 10, 20};
        hub->tcpSock->setFrameGap(5);
        hub->tcpSock->setReceiveInterval(kFaultReceiveWaitMs);
        hub->tmrConnKeep->setInterval(50);
        ASSERT_TRUE(frmMain::Main(environment));
    }
};

// The tool started as a clerk starts it with monitoring on and the real monitor: registered, its
// watchdog fed by the unit's status datagrams, the tray menu usable.
class MonitoringFlow : public StartExitFlow {
public:
    void begin()
    {
        StartExitFlow::begin();
        gsbInstallQzLinks();
        gQz().glMonitorPort = freeUdpPort(); // apart from the runs beside this one
        // After a refused start the alarm is on, as a school that wants to hear faults keeps it:
        // the refusal's pop-up sounds it, and 戻る stops it.
        gQz().gfAlarmSound = busyStart;
        ASSERT_TRUE(gfnfSetNetworkSetting(1, 1));
        unit.status().setIntervalMs(100);
        frmMonitorQZ::load()->timing.secondMs = 100;
        startTool();
        QTRY_VERIFY_WITH_TIMEOUT(frmMonitorQZ::loaded() && frmMonitorQZ::loaded()->formLoaded(), 5000);
        if (busyStart) {
            // Told, and counting down to the next try.
            QTRY_VERIFY_WITH_TIMEOUT(frmMain::loaded() && frmMain::loaded()->tmrRestart->isActive()
                                         && !gQzLinks().session.running(), 15000);
            return;
        }
        waitRegistered();
    }
    void TearDown() override
    {
        PromptSeam::clear();
        frmSettingQZ::unload();
        frmSettingNew::unload();
        frmMonitorQZ::unloadMonitor();
        StartExitFlow::TearDown();
    }

protected:
    // The start's registration refused by the unit (see AfterBusyStartFlow).
    bool busyStart = false;
    // The monitor a fault popped up closed by its 戻る, as the clerk does before the tray menu.
    static void dismissMonitor()
    {
        if (frmMonitorQZ *monitor = frmMonitorQZ::loaded(); monitor && monitor->isVisible()) {
            QTRY_VERIFY_WITH_TIMEOUT(monitor->isEnabled(), 5000);
            QTest::mouseClick(monitor->cmdBack, Qt::LeftButton);
        }
    }
    // The option dialog from the tray menu, once its `ready` button takes a press.
    static void openOptionDialog(QPushButton *frmSetOption::*ready, QPointer<frmSetOption> &dialog)
    {
        dismissMonitor();
        QPointer<frmMain> window = frmMain::loaded();
        ASSERT_TRUE(window);
        pickFromTray(window->mnuSettingOption, frmSetOption::loaded());
        dialog = frmSetOption::loaded();
        ASSERT_TRUE(dialog);
        QTRY_VERIFY_WITH_TIMEOUT(dialog && dialog->isEnabled() && (dialog->*ready)->isEnabled(), 5000);
    }
    // The registration standing again, the tray menu usable. It takes the unit's answers and the
    // tool's own pauses between them: a machine running many runs at once may take seconds more.
    static void waitRegistered()
    {
        QTRY_VERIFY_WITH_TIMEOUT(frmMain::loaded() && frmMain::loaded()->popupEnabled() && gQz().gfMonitorEntry, 15000);
    }
};

// The option dialog from the tray menu while registered (the registration cancelled first), the
// monitor port changed and 登録; the tool registers again.
class OptionWhileRegisteredFlow : public MonitoringFlow {
public:
    void run()
    {
        QPointer<frmSetOption> dialog;
        ASSERT_NO_FATAL_FAILURE(openOptionDialog(&frmSetOption::cmdEntry, dialog));
        if (!dialog->chkMonitorPort->isChecked())
            dialog->chkMonitorPort->click();
        dialog->txtMonitorPort->setText(QString::number(freeUdpPort()));
        QTest::mouseClick(dialog->cmdEntry, Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(!frmSetOption::loaded() || !frmSetOption::loaded()->isVisible(), 5000);
        waitRegistered();
    }
};

// The option dialog from the tray menu while registered (the registration cancelled first): its
// 接続テスト (the result's box OK), then 戻る; the tool registers again.
class OptionConnectTestFlow : public MonitoringFlow {
public:
    void run()
    {
        QPointer<frmSetOption> dialog;
        ASSERT_NO_FATAL_FAILURE(openOptionDialog(&frmSetOption::cmdConnect, dialog));
        PromptSeam::queueAnswer(mbrOk); // the test's result
        QTest::mouseClick(dialog->cmdConnect, Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(!dialog || (dialog->isEnabled() && dialog->cmdBack->isEnabled() && !hubLoaded()), 5000);
        if (dialog && dialog->isVisible())
            QTest::mouseClick(dialog->cmdBack, Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(!frmSetOption::loaded() || !frmSetOption::loaded()->isVisible(), 5000);
        waitRegistered();
    }
};

// The monitor from the tray menu: each of its views chosen, 一覧初期化 (はい), アラーム停止, and
// 戻る; the tool monitoring.
class MonitorButtonsFlow : public MonitoringFlow {
public:
    void run()
    {
        dismissMonitor();
        QPointer<frmMain> window = frmMain::loaded();
        ASSERT_TRUE(window);
        pickFromTray(window->mnuMonitor);
        QPointer<frmMonitorQZ> monitor = frmMonitorQZ::loaded();
        QTRY_VERIFY_WITH_TIMEOUT(monitor && monitor->isVisible() && monitor->isEnabled(), 5000);
        for (QRadioButton *view : monitor->optView) {
            ASSERT_TRUE(monitor);
            QTest::mouseClick(view, Qt::LeftButton, {}, QPoint(8, view->height() / 2));
        }
        ASSERT_TRUE(monitor);
        PromptSeam::queueAnswer(mbrYes); // the list emptied
        QTest::mouseClick(monitor->cmdListInit, Qt::LeftButton);
        ASSERT_TRUE(monitor);
        QTest::mouseClick(monitor->cmdAlarmStop, Qt::LeftButton);
        ASSERT_TRUE(monitor);
        QTest::mouseClick(monitor->cmdBack, Qt::LeftButton);
        waitRegistered();
    }
};

// QZ設定 from the tray menu while registered: the start dialog's 「QVR-X740から取得する」, the
// unit's list in the editor, and 戻る; the tool registers again.
class ReceiveListWhileMonitoringFlow : public MonitoringFlow {
public:
    void run()
    {
        dismissMonitor();
        startWay(2);
        QTRY_VERIFY_WITH_TIMEOUT(frmSettingQZ::loaded(), 5000);
        leaveEditor();
        waitRegistered();
    }
};

// A flow started while the unit was busy with another PC's session: the tool's registration at
// start-up refused (0xF6), told, and counting down to its next try.
template <class Flow>
class AfterBusyStartFlow : public Flow {
public:
    void begin()
    {
        this->unit.scenario().on(cmdConnectAuth).reply(0xF6);
        this->busyStart = true;
        Flow::begin();
    }
};

// The monitor from the tray menu (the real monitor), its リモート設定確認, and 戻る; the tool
// monitoring.
class MonitorRemoteCheckFlow : public MonitoringFlow {
public:
    void begin()
    {
        unit.adapters().setRemoteState(12, 5);
        MonitoringFlow::begin();
    }
    void run()
    {
        dismissMonitor();
        QPointer<frmMain> window = frmMain::loaded();
        ASSERT_TRUE(window);
        pickFromTray(window->mnuMonitor);
        checkRemoteSettings();
        QTest::mouseClick(frmMonitorQZ::loaded()->cmdBack, Qt::LeftButton);
        waitRegistered(); // where the monitor's opening registered, that registration stands
    }

protected:
    // The shown monitor's リモート設定確認 once it is usable, and the check's line in its list.
    static void checkRemoteSettings()
    {
        QPointer<frmMonitorQZ> monitor = frmMonitorQZ::loaded();
        QTRY_VERIFY_WITH_TIMEOUT(monitor && monitor->isVisible() && monitor->cmdRemoteData->isEnabled(), 5000);
        const int lines = monitor->lstLog->count();
        QTest::mouseClick(monitor->cmdRemoteData, Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(monitor && monitor->lstLog->count() > lines && !hubLoaded(), 5000);
    }
};

// After a start the unit refused: リモート設定確認 on the monitor that popped up with the refusal,
// the tool counting down to its next try; then the monitor's flow, whose opening of the monitor
// registers.
class RemoteCheckAfterBusyStartFlow : public AfterBusyStartFlow<MonitorRemoteCheckFlow> {
public:
    void run()
    {
        // Run again, the tool is registered and the monitor hidden.
        if (frmMonitorQZ::loaded() && frmMonitorQZ::loaded()->isVisible())
            checkRemoteSettings();
        MonitorRemoteCheckFlow::run();
    }
};

// The tool's timers a flow can meet: the re-registration timer, the monitor's watchdog, and the
// link's keep-alive, receive wait and wait before the disconnect.
QMap<QString, QTimer *> qzTimers()
{
    QMap<QString, QTimer *> timers;
    if (frmMain *main = frmMain::loaded())
        timers[QStringLiteral("timerRestart")] = main->tmrRestart;
    if (frmMonitorQZ *monitor = frmMonitorQZ::loaded())
        timers[QStringLiteral("timerWatchdog")] = monitor->tmrKeepAlive;
    if (qz::frmNetLog *hub = qz::frmNetLog::loaded()) {
        timers[QStringLiteral("timerConnKeep")] = hub->tmrConnKeep;
        timers[QStringLiteral("timerReceiveWait")] = hub->tcpSock->findChild<QTimer *>(QStringLiteral("receiveWait"));
        timers[QStringLiteral("timerCloseWait")] = hub->session.tmrSendInterval;
    }
    return timers;
}

// The re-registration counts minutes up to the retry span: its time runs out at the last.
int qzTimeoutsToRunOut(const QString &kind)
{
    const frmMain *main = frmMain::loaded();
    return kind == QLatin1String("timerRestart") && main ? gQz().giRetrySpan - main->restartCount() : 1;
}

// The tray menu while its icon's right click opens it.
QMenu *qzTrayMenu()
{
    frmMain *main = frmMain::loaded();
    return main && main->popupEnabled() ? main->mnuPopup : nullptr;
}

// The tool monitoring: registered, its watchdog running, no session out. A re-registration counting down its
// minutes is let run out a tick at a time, as the time would. A setting screen the fault left
// standing (a store refused, told, the clerk's entries kept) holds the registration back until
// the clerk leaves it, which registers again, as the screen's own tests show: it counts as
// monitoring.
bool qzMonitoring()
{
    const QzScreenLinks &links = gQzLinks();
    if (links.settingScreenShown && links.settingScreenShown())
        return true;
    frmMain *main = frmMain::loaded();
    if (main && main->tmrRestart->isActive()) {
        main->tmrRestart->start();
        QMetaObject::invokeMethod(main->tmrRestart, "timeout", Qt::DirectConnection);
    }
    // Registered, and the registration's session over: the clerk has the tool back.
    const frmMonitorQZ *monitor = frmMonitorQZ::loaded();
    const bool sessionOut = links.session.running && links.session.running();
    return frmMain::loaded() && gQz().gfMonitorEntry && monitor && monitor->tmrKeepAlive->isActive() && !sessionOut;
}

QString qzMenuHolder()
{
    const QWidget *screen = qzScreenHoldingMenu();
    return screen ? screen->objectName() : QString();
}

// The options of a flow of the tool: its timers and monitoring, and the clerk's tray menu and
// window closes.
FaultFlow qzOptions(FaultFlow options = {})
{
    options.timers = qzTimers;
    options.timeoutsToRunOut = qzTimeoutsToRunOut;
    options.watching = qzMonitoring;
    options.trayMenu = qzTrayMenu;
    options.menuHolder = qzMenuHolder;
    options.windowClose = true;
    return options;
}

// The option dialog's flows: the ports are free ones, picked afresh in each run, the unit's (the
// fake unit's) and the monitor's typed.
FaultFlow optionEntryOptions()
{
    return qzOptions({.allowedFiles = {QStringLiteral("*.log"), QStringLiteral("Log/*"),
                                       QStringLiteral("Mastqz.dat#tblLocalSetting:fldSettingNo IN (5, 7)")},
                      .lateMs = 200});
}

const FaultFlow kFlows[] = {
    faultFlow<OpenRegistrationFlow>("OpenRegistrationFile", qzOptions()),
    faultFlow<NewListFileFlow>("NewListFile", qzOptions()),
    // The old file is let go only as the new one replaces it.
    faultFlow<NewListFileOverOldFlow>("NewListFileOverOld", qzOptions({.setFiles = {QStringLiteral("D/*")},
                                                                       .pointOfNoReturn = QStringLiteral("file QZREGIST.DAT #2")})),
    faultFlow<ReceiveListFlow>("ReceiveList", qzOptions({.lateMs = 200, .sliceCarries = {QStringLiteral("timerReceiveWait")}})),
    faultFlow<SendListFlow>("SendList", qzOptions({.refusals = {0xF1, 0xF6}, .lateMs = 200, .sliceCarries = {QStringLiteral("refuseF1")}})),
    // The start ends the program on a work database it cannot open, read or build, with its report.
    faultFlow<StartExitFlow>("StartExit", qzOptions({.lateMs = 200, .fatalSteps = {QStringLiteral("db* QZTemp.dat.part*"), QStringLiteral("file QZTemp.dat")}})),
    faultFlow<OptionWhileRegisteredFlow>("OptionWhileRegistered", optionEntryOptions()),
    faultFlow<ReceiveListWhileMonitoringFlow>("ReceiveListWhileMonitoring", qzOptions({.lateMs = 200})),
    faultFlow<MonitorRemoteCheckFlow>("MonitorRemoteCheck", qzOptions({.lateMs = 200})),
    faultFlow<OptionConnectTestFlow>("OptionConnectTest", qzOptions({.lateMs = 200})),
    faultFlow<MonitorButtonsFlow>("MonitorButtons", qzOptions({.lateMs = 200})),
    faultFlow<RemoteCheckAfterBusyStartFlow>("RemoteCheckAfterBusyStart", qzOptions({.lateMs = 200})),
    faultFlow<AfterBusyStartFlow<OptionWhileRegisteredFlow>>("OptionAfterBusyStart", optionEntryOptions()),
    faultFlow<AfterBusyStartFlow<ReceiveListWhileMonitoringFlow>>("ReceiveListAfterBusyStart", qzOptions({.lateMs = 200})),
};

} // namespace

FAULT_RUNS(QzFaultRuns, kFlows);
