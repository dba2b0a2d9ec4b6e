/*
 * These tests drive the main window after a start: its icon and lamps, the restart timer, the menu
 * lock, the exit, the version box and the alarm. Requests to other screens and to the session hub
 * go out through the fixture's links, which only count them or set flags, and the hub's side is
 * played by handing a disconnect answer to tcpSock_ReceiveComplete. The menu lock runs through
 * most of it: registrations and open screens hold it, and the end of a session or the closing of a
 * box may release it. Steps that depend on a timer or on deferred deletion are awaited with the
 * QTRY macros, which keep the event loop running.
 */
#include "core/ProgramFolder.h"
#include "core/frmDlgProgress.h"
#include "platform/PromptSeam.h"
#include "platform/SystemBeep.h"
#include "core/mdlMsg.h"
#include "qztool/shell/mdlQzWindow.h"
#include "tests/qztool/shell/QzStartFixture.h"
#include "tests/support/FakeWavePlayer.h"
#include "tests/support/ScreenFaults.h"

#include <QAction>
#include <QCursor>
#include <QGuiApplication>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QSystemTrayIcon>
#include <QTest>
#include <QTimer>

namespace {

// The main window after a normal start with monitoring off (menu unlocked, nothing registered).
class QzMainWindowTest : public QzStartFixture {
protected:
    // EXPECT is used here because GoogleTest's ASSERT macros can only return from a function
    // without a result. With monitoring on, the menu is still locked when this returns, until the
    // test feeds in the disconnect answer.
    frmMain *start(bool monitoring = false)
    {
        normalStart(monitoring);
        EXPECT_TRUE(frmMain::Main(environment));
        return frmMain::loaded();
    }
    // A lamp is a plain label whose state is its background colour, so the palette is what has to
    // be read.
    QColor lampColour(QLabel *lamp) const { return lamp->palette().color(QPalette::Window); }
};

TEST_F(QzMainWindowTest, IconStates)
{
    frmMain *window = start();
    struct Case { int code; bool monitorUse; int icon; bool blinking; };
    // The rows build on each other: the second expects the icon the first one set, because with
    // monitoring off an error leaves it as it was. Codes 0 and 7 both give the receiving icon, and
    // code 5 blinks just as ticError does.
    const Case cases[] = {
        {ticEntered, false, ticEntered, false},
        {ticError, false, ticEntered, false},     // with monitoring off nothing changes
        {0, false, ticReceiving, false},
        {7, false, ticReceiving, false},
        {ticError, true, 6, true},                 // one blink step at once
        {5, true, 6, true},
        {ticStandby, true, ticStandby, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.code);
        gQz().gfMonitorUse = c.monitorUse;
        window->msbIconChange(c.code, false);
        EXPECT_EQ(window->iconIndex(), c.icon);
        EXPECT_EQ(window->tmrIconChange->isActive(), c.blinking);
    }
    // The last row stopped the blinking, so this starts it afresh: icon 6 at once, then 5 at the
    // timer's next tick.
    gQz().gfMonitorUse = true;
    window->msbIconChange(ticError, false);
    QTRY_COMPARE(window->iconIndex(), 5); // the blink alternates 6 and 5 every 500 ms
    EXPECT_EQ(window->trayIcon->toolTip(), QStringLiteral("QVR-QZ290設定ソフト")); // only the picture changes
}

TEST_F(QzMainWindowTest, IconStateDrivesTheWatchdogOfALoadedMonitorAndTheRestartTimer)
{
    // The second argument of msbIconChange asks for the restart timer: true starts it and false
    // stops it, as long as the tool is not registered.
    frmMain *window = start();
    window->msbIconChange(ticEntered, false);
    EXPECT_FALSE(watchdogRunning); // not loaded: left alone
    // The window asks the monitor link afresh at each change, so setting the flag is enough for
    // the next call to reach the watchdog.
    monitorLoaded = true;
    window->msbIconChange(ticReceiving, true);
    EXPECT_TRUE(watchdogRunning);
    EXPECT_EQ(lampColour(window->lblKeepAlive), QColor(Qt::blue));
    EXPECT_TRUE(window->tmrRestart->isActive());
    EXPECT_EQ(lampColour(window->lblRestart), QColor(Qt::blue));

    window->msbIconChange(ticStandby, false);
    EXPECT_FALSE(watchdogRunning);
    EXPECT_FALSE(window->tmrRestart->isActive());
    EXPECT_EQ(lampColour(window->lblRestart), QColor(Qt::red));

    // The call below asks for the timer just as the receiving change did, but a registered tool
    // has nothing to retry, so the timer stays stopped.
    gQz().gfMonitorEntry = true; // registered: the timer is not touched
    window->msbIconChange(ticError, true);
    EXPECT_FALSE(window->tmrRestart->isActive());
}

TEST_F(QzMainWindowTest, RestartTimerCountsMinutesUnlessStartedForAnImmediateRegistration)
{
    frmMain *window = start();
    // The timer registers when its count reaches this span. Started at 60000 ms the count begins
    // at 0 and takes minutes to get there; started at 100 ms it begins at 3, the span itself, so
    // the first tick is enough.
    gQz().giRetrySpan = 3;
    window->msbRestartTimer(true, 60000);
    EXPECT_EQ(window->restartCount(), 0);
    EXPECT_EQ(window->tmrRestart->interval(), 60000);

    window->msbRestartTimer(true, 100);
    EXPECT_EQ(window->restartCount(), 3);
    QTRY_COMPARE(sessions.size(), size_t(1)); // the very first tick registers again
    EXPECT_EQ(sessions[0], std::make_pair(int(cmMonitor), int(nmInitialize)));
    EXPECT_FALSE(window->tmrRestart->isActive());
    // The interval is back at a minute after the quick start, so a later retry does not run at 100
    // ms.
    EXPECT_EQ(window->tmrRestart->interval(), 60000);
    EXPECT_EQ(lampColour(window->lblRestart), QColor(Qt::yellow));
    // The registration started by the tick locks the menu just as one started from Main does.
    EXPECT_FALSE(window->popupEnabled());
}

// A registration tick closes an open box as if OK had been pressed, whatever its buttons.
TEST_F(QzMainWindowTest, RegistrationTickPressesOkOfAnOpenBox)
{
    frmMain *window = start();
    // With a short interval the first tick registers whatever the span is; 0 keeps the count
    // plain.
    gQz().giRetrySpan = 0;
    // The interaction runs while the box is open. The wait inside it lets the timer tick under the
    // box, and returns once the tick has closed it.
    PromptSeam::queueInteraction([&](QWidget *box) {
        window->msbRestartTimer(true, 10);
        QTRY_VERIFY(!box->isVisible());
    });
    // The caller gets OK although nobody pressed a button, and the registration asked for by the
    // tick goes ahead as well.
    EXPECT_EQ(gfniShowMsg(20018), mbrOk);
    EXPECT_EQ(sessions.size(), 1u);
}

TEST_F(QzMainWindowTest, RightClickOpensTheMenuOnlyWhenUnlocked)
{
    frmMain *window = start();
    // The beep count runs on over the whole test program, so only the difference from here tells
    // anything.
    const int beeps = SystemBeep::count();
    window->msbEnablePopupMenu(false);
    // Emitting the icon's own signal takes the place of a real click in the notification area,
    // which a test cannot rely on.
    emit window->trayIcon->activated(QSystemTrayIcon::Context);
    EXPECT_EQ(SystemBeep::count(), beeps + 1);
    EXPECT_FALSE(window->mnuPopup->isVisible());

    window->msbEnablePopupMenu(true);
    emit window->trayIcon->activated(QSystemTrayIcon::Context);
    EXPECT_EQ(SystemBeep::count(), beeps + 1);
    QTRY_VERIFY(window->mnuPopup->isVisible());
    EXPECT_EQ(window->mnuPopup->defaultAction(), window->mnuMonitor);
    window->mnuPopup->close();
}

// The icon sits in a corner of the screen: the menu opens beside it, wholly on the screen.
TEST_F(QzMainWindowTest, TheMenuStaysOnTheScreenAtItsCorner)
{
    frmMain *window = start();
    window->msbEnablePopupMenu(true);
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    // From two pixels inside the corner, a menu opened down and to the right of the pointer would
    // run off the screen on both sides.
    QCursor::setPos(screen.bottomRight() - QPoint(2, 2));
    emit window->trayIcon->activated(QSystemTrayIcon::Context);
    QTRY_VERIFY(window->mnuPopup->isVisible());
    EXPECT_TRUE(screen.contains(window->mnuPopup->geometry())) << window->mnuPopup->geometry().y();
    window->mnuPopup->close();
}

// The window's buttons against the menu: locked or not, with the option and adapter setting
// screens built or not. A button whose screen is not built is never offered.
TEST_F(QzMainWindowTest, ButtonsFollowTheMenuAndTheScreensOfThisBuild)
{
    // The fields are the menu lock and whether each of the two screens exists; the expectations
    // below are worked out from them.
    struct Case { bool unlocked, optionBuilt, qzBuilt; };
    const Case cases[] = {{true, true, true}, {true, false, true}, {true, true, false}, {true, false, false},
                          {false, true, true}, {false, false, false}};
    frmMain *window = start();
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.unlocked << c.optionBuilt << c.qzBuilt);
        // An empty function is how a link says that its screen is not built. The links are set
        // before msbEnablePopupMenu, because that call brings the items and buttons in line with
        // them.
        gQzLinks().showSetOption = c.optionBuilt ? std::function<void()>([this] { ++optionDialogShown; }) : nullptr;
        gQzLinks().showSettingNew = c.qzBuilt ? std::function<void()>([this] { ++settingNewShown; }) : nullptr;
        window->msbEnablePopupMenu(c.unlocked);
        EXPECT_EQ(window->mnuSettingOption->isEnabled(), c.optionBuilt);   // a locked menu does not open
        EXPECT_EQ(window->mnuSettingQZ->isEnabled(), c.qzBuilt);
        EXPECT_TRUE(window->mnuEnd->isEnabled());
        // A button needs both an unlocked menu and its screen, while the End button below depends
        // on the lock alone.
        EXPECT_EQ(window->cmdSettingOption->isEnabled(), c.unlocked && c.optionBuilt);
        EXPECT_EQ(window->cmdSettingQZ->isEnabled(), c.unlocked && c.qzBuilt);
        EXPECT_EQ(window->cmdEnd->isEnabled(), c.unlocked);

        // The counters run on over the cases, so each case compares with the values before its
        // clicks. A click on a disabled button must leave them unchanged.
        const int options = optionDialogShown, settings = settingNewShown;
        QTest::mouseClick(window->cmdSettingOption, Qt::LeftButton);
        QTest::mouseClick(window->cmdSettingQZ, Qt::LeftButton);
        EXPECT_EQ(optionDialogShown - options, c.unlocked && c.optionBuilt ? 1 : 0);
        EXPECT_EQ(settingNewShown - settings, c.unlocked && c.qzBuilt ? 1 : 0);
    }
}

// The window (with its debug frame) and the version box show every text whole.
TEST_F(QzMainWindowTest, TheWindowAndTheVersionBoxShowWhole)
{
    // The flag is set before the start, because the start decides whether the debug frame stays or
    // is cut off, and asks about debug mode.
    gQz().gfDebugMode = true;
    PromptSeam::queueAnswer(mbrNo);   // stay in debug mode
    frmMain *window = start();
    window->show();
    EXPECT_EQ(screenFaults(window), QStringList());
    frmVersion *version = frmVersion::load();
    version->show();
    EXPECT_EQ(screenFaults(version), QStringList());
    frmVersion::unload();
}

TEST_F(QzMainWindowTest, EscPressesExitOnlyWhileItIsEnabled)
{
    frmMain *window = start();
    window->show();
    bool ended = false;
    QObject::connect(window, &frmMain::ended, [&ended] { ended = true; });
    // Esc works through the End button, so locking the menu, which disables that button, must also
    // make the key do nothing.
    window->msbEnablePopupMenu(false);
    QTest::keyClick(window, Qt::Key_Escape);
    EXPECT_FALSE(ended);
    window->msbEnablePopupMenu(true);
    QTest::keyClick(window, Qt::Key_Escape);
    EXPECT_TRUE(ended);
    // The window is not gone as soon as it reports its end; the wait lets the event loop remove
    // it.
    QTRY_COMPARE(frmMain::loaded(), nullptr);
}

TEST_F(QzMainWindowTest, MonitorItemRegistersFirstWhenTheMonitorWasNeverLoaded)
{
    frmMain *window = start(true);
    window->tcpSock_ReceiveComplete(21, disconnectAnswer()); // the start's registration ends
    // The end of the start's registration loaded the monitor, so the flag is cleared to get back
    // to a monitor that was never loaded.
    monitorLoaded = false;
    sessions.clear();
    // A double click on the icon does the same as the menu's monitor item, which is used further
    // down.
    emit window->trayIcon->activated(QSystemTrayIcon::DoubleClick);
    ASSERT_EQ(sessions.size(), 1u);
    EXPECT_TRUE(monitorVisible);
    EXPECT_FALSE(window->popupEnabled());
    // Held until its registration has ended: its buttons would open a session that drops it.
    EXPECT_FALSE(monitorEnabled);
    sessionMode = nmInitialize;
    window->tcpSock_ReceiveComplete(21, disconnectAnswer());
    EXPECT_TRUE(monitorEnabled);
    // The registration is over, but the monitor is still on the screen and keeps the menu locked.
    EXPECT_FALSE(window->popupEnabled());

    // Loaded and no timer running: shown without a new registration.
    window->msbEnablePopupMenu(true);
    sessions.clear();
    window->mnuMonitor->trigger();
    EXPECT_TRUE(sessions.empty());
}

TEST_F(QzMainWindowTest, ExitWhileNotRegisteredEndsAtOnceAndCleansUp)
{
    frmMain *window = start();
    // Files that the exit has to remove; QZTemp.dat is already there, built by the start.
    writeProgramFile(QStringLiteral("QZREGIST.tmp"), "x");
    writeProgramFile(QStringLiteral("QZ-NET.DAT"), "x");
    // The box is left open on purpose, since the exit has to close the tool's other windows too.
    frmVersion::load()->show();
    bool ended = false;
    QObject::connect(window, &frmMain::ended, [&ended] { ended = true; });
    QTest::mouseClick(window->cmdEnd, Qt::LeftButton);
    EXPECT_TRUE(ended);
    for (const char *name : {"QZTemp.dat", "QZREGIST.tmp", "QZ-NET.DAT"})
        EXPECT_FALSE(QFile::exists(programFile(QLatin1String(name)))) << name;
    // The window can still be read here although it has reported its end, because it is unloaded
    // only once the event loop runs.
    EXPECT_FALSE(window->trayIcon->isVisible());
    EXPECT_EQ(frmVersion::loaded(), nullptr);
    const QString log = QString::fromUtf8(readWholeFile(programFile(QStringLiteral("Log/APP_LOG.txt"))));
    EXPECT_TRUE(log.endsWith(QStringLiteral("\t 情報 \t＝＝＝＝＝　アプリケーション終了　＝＝＝＝＝\r\n")));
    QTRY_COMPARE(frmMain::loaded(), nullptr);
    EXPECT_TRUE(sessions.empty());
}

TEST_F(QzMainWindowTest, ExitWhileRegisteredWaitsForTheCancelSessionsDisconnect)
{
    frmMain *window = start();
    // The flag alone makes the tool count as registered, so the exit must first open a session
    // that cancels the registration.
    gQz().gfMonitorEntry = true;
    window->mnuEnd->trigger();
    ASSERT_EQ(sessions.size(), 1u);
    EXPECT_EQ(sessions[0], std::make_pair(int(cmMonitor), int(nmMonitorCancel)));
    // The work database must outlast the cancel session, so nothing is cleaned up before its
    // disconnect answer.
    EXPECT_TRUE(QFile::exists(programFile(QStringLiteral("QZTemp.dat"))));

    // The frame that unlocks the menu after a registration here unloads the hub and ends the
    // program.
    window->tcpSock_ReceiveComplete(21, disconnectAnswer());
    EXPECT_EQ(hubUnloaded, 1);
    EXPECT_FALSE(QFile::exists(programFile(QStringLiteral("QZTemp.dat"))));
    QTRY_COMPARE(frmMain::loaded(), nullptr);
}

TEST_F(QzMainWindowTest, VersionBoxTogglesItsFormAndUnlocksTheMenuOnEsc)
{
    frmMain *window = start();
    window->mnuVersion->trigger();
    frmVersion *box = frmVersion::loaded();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->lblVersion->text(), QStringLiteral("ﾊﾞｰｼﾞｮﾝ 1.00"));
    // Each double click switches between the short and the long form, so the second one brings
    // back the first text.
    QTest::mouseDClick(box->lblVersion, Qt::LeftButton);
    EXPECT_EQ(box->lblVersion->text(), QStringLiteral("ﾊﾞｰｼﾞｮﾝ 1.00.000"));
    QTest::mouseDClick(box->lblVersion, Qt::LeftButton);
    EXPECT_EQ(box->lblVersion->text(), QStringLiteral("ﾊﾞｰｼﾞｮﾝ 1.00"));

    // The lock is set by hand with no other screen open, which is the case where closing the box
    // may release it.
    window->msbEnablePopupMenu(false);
    QTest::keyClick(box, Qt::Key_Escape);
    EXPECT_TRUE(window->popupEnabled());
    QTRY_COMPARE(frmVersion::loaded(), nullptr);
}

// The box does not lock the menu, so a screen may open from the menu while it stands: closing
// the box then must not unlock what that screen holds.
TEST_F(QzMainWindowTest, TheVersionBoxLeavesTheMenuLockedUnderAScreenOpenedMeanwhile)
{
    frmMain *window = start(true);
    window->tcpSock_ReceiveComplete(21, disconnectAnswer()); // the start's registration ends
    bool settingShown = false;
    // The version box has to learn through this link that a setting screen is open; the flag
    // stands in for the screen.
    gQzLinks().settingScreenShown = [&settingShown] { return settingShown; };
    // The monitor's item locks the menu by itself, while the setting screen is played by setting
    // the lock and the flag together.
    const std::pair<const char *, std::function<void()>> screens[] = {
        {"the monitor", [window] { window->mnuMonitor->trigger(); }},
        {"a setting screen", [window, &settingShown] {
             window->msbEnablePopupMenu(false);
             settingShown = true;
         }},
    };
    for (const auto &[screen, open] : screens) {
        window->msbEnablePopupMenu(true);
        window->mnuVersion->trigger();
        open();
        ASSERT_FALSE(window->popupEnabled()) << screen;
        QTest::keyClick(frmVersion::loaded(), Qt::Key_Escape);
        EXPECT_FALSE(window->popupEnabled()) << screen;
        EXPECT_FALSE(window->cmdEnd->isEnabled()) << screen;
        QTRY_COMPARE(frmVersion::loaded(), nullptr);
        // No real screen closes here, so both flags are cleared by hand. Left set, they would keep
        // the menu locked in the next row and in the last check.
        monitorVisible = false;
        settingShown = false;
    }
    // With the screens gone the box gives the menu back.
    window->mnuVersion->trigger();
    window->msbEnablePopupMenu(false);
    QTest::keyClick(frmVersion::loaded(), Qt::Key_Escape);
    EXPECT_TRUE(window->popupEnabled());
}

// Without a main window of its own on screen the tool's dialogs stand alone in the middle.
TEST_F(QzMainWindowTest, ProgressDialogOpensInTheMiddleOfTheScreen)
{
    start();
    frmDlgProgress *progress = frmDlgProgress::load();
    progress->show();
    EXPECT_EQ(progress->parentWidget(), nullptr);
    const QPoint middle = QGuiApplication::primaryScreen()->geometry().center();
    // The distance adds the offsets of both directions, so a dialog two pixels off each way still
    // passes; this leaves room for rounding of the centre.
    EXPECT_LE((progress->frameGeometry().center() - middle).manhattanLength(), 4);
    frmDlgProgress::unload();
}

TEST_F(QzMainWindowTest, AlarmLoopsOnceAndStops)
{
    start();
    // The scope has to stand before the alarm starts, so that the alarm gets a fake player whose
    // calls can be read.
    FakeWavePlayerScope players;
    gsbAlarmSound(true);
    // Asking again while the alarm sounds must do nothing, which the single open and play in the
    // list below prove.
    gsbAlarmSound(true);
    EXPECT_TRUE(gfnfAlarmSounding());
    // QPointer turns null when the player is deleted, which is what the check after the stop
    // relies on.
    QPointer<FakeWavePlayer> player = players.last;
    ASSERT_TRUE(player);
    EXPECT_EQ(player->calls, QStringList({QStringLiteral("open ") + shippedFilePath(QStringLiteral("Alarm.wav")),
                                          QStringLiteral("play")}));
    // Heard to its end, it plays again; a device that gave up is not asked again.
    player->reach(player->lengthMs);
    emit player->done();
    EXPECT_EQ(player->calls.count(QStringLiteral("play")), 2);
    // The count stays at two: the first play and the repeat, with no third try on a broken device.
    player->breakDown(QStringLiteral("オーディオデバイスが見つかりません。"));
    EXPECT_EQ(player->calls.count(QStringLiteral("play")), 2);
    EXPECT_TRUE(gfnfAlarmSounding()) << "asked for, whether heard or not";

    gsbAlarmSound(false);
    EXPECT_FALSE(gfnfAlarmSounding());
    EXPECT_FALSE(player) << "the player goes as the alarm stops";
    // Stopping an alarm that is already silent must do no harm, although its player no longer
    // exists.
    gsbAlarmSound(false);
    EXPECT_FALSE(gfnfAlarmSounding());
}

} // namespace
