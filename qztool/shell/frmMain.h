#pragma once
// The adapter tool's main window. It stays hidden and lives in the notification area: its
// load runs the start-up (single instance, debug mode, environment checks, work database,
// icon, first-start option dialog or monitoring registration); its icon shows the monitoring
// state, blinks on errors and opens the menu; its re-registration timer registers the PC with
// the main unit again after a failure; its end removes the work files and the icon.
//
// With no notification area on the desktop the window is shown instead of hidden, so the
// operator reaches every menu item through its four buttons.

#include "core/SingleInstance.h"
#include "core/StartEnvironment.h"
#include "qztool/shell/QzSessionCodes.h"
#include "qztool/shell/QzSessionOwner.h"

#include <QLockFile>
#include <QWidget>
#include <array>
#include <memory>

class QAction;
class QGroupBox;
class QKeyEvent;
class QLabel;
class QMenu;
class QPushButton;
class QSystemTrayIcon;
class QTimer;

struct QzStartEnvironment : StartEnvironment {
    bool trayAvailable = true; // the desktop has a notification area
};

// The environment of this process (QSystemTrayIcon decides about the notification area).
QzStartEnvironment systemQzStartEnvironment(const QStringList &arguments, const QString &programFolder);

class frmMain : public QWidget, public SingleInstance<frmMain>, public QzSessionOwner {
    Q_OBJECT
public:
    frmMain();
    ~frmMain() override;

    // The program's start: loads the window and runs its start-up. False when the program
    // must end at once (second instance, failed check, unreadable settings): nothing is left
    // to clean up then, and the window is gone.
    static bool Main(const QzStartEnvironment &environment);

    void msbEnablePopupMenu(bool fEnabled);
    void msbIconChange(int iIconIdx, bool fRestart);
    void msbRestartTimer(bool fEnable, int lInterval);
    // The monitor's watchdog lamp of the debug frame.
    void setKeepAliveLamp(const QColor &colour) { setLamp(lblKeepAlive, colour); }

    // Events of the link control of a session this window opened.
    QWidget *sessionForm() override { return this; }
    void tcpSock_ReceiveComplete(qint32 bytesTotal, const QByteArray &RecvData) override;
    void tcpSock_Error(qint16 Number, const QString &Description, qint32 sCode) override;
    void tcpSock_Closed() override;
    // A refused monitoring cancel of the exit ends the program: the registration counts as
    // lost, as when none was standing.
    void sessionRefused(const QString &text) override;

    // Ends the program: removes the work files and the icon, unloads the other windows and
    // itself, and tells the program to leave its event loop (ended).
    void Form_Unload();

    std::array<QIcon, 7> imgIcon; // images 1-6; 4 is never shown
    QTimer *tmrIconChange;
    QTimer *tmrRestart;
    QPushButton *cmdSettingOption;
    QPushButton *cmdSettingQZ;
    QPushButton *cmdMonitor;
    QPushButton *cmdEnd;
    QGroupBox *fraDebug;
    QPushButton *cmdRestart;
    QPushButton *cmdIsLoaded;
    QPushButton *cmdAbsoluteEnd;
    QLabel *lblRestart;
    QLabel *lblKeepAlive;
    QMenu *mnuPopup;
    QAction *mnuSettingQZ;
    QAction *mnuSettingOption;
    QAction *mnuMonitor;
    QAction *mnuVersion;
    QAction *mnuEnd;
    QSystemTrayIcon *trayIcon;

    // Read by tests and the debug frame.
    int iconIndex() const { return miIconIdx; }
    int restartCount() const { return miRestartCount; }
    bool popupEnabled() const { return mfPopupEnabled; }

signals:
    void ended();

protected:
    void contextMenuEvent(QContextMenuEvent *event) override;

private slots:
    void mnuSettingQZ_Click();
    void mnuSettingOption_Click();
    void mnuMonitor_Click();
    void mnuVersion_Click();
    void mnuEnd_Click();
    void cmdRestart_Click();
    void cmdIsLoaded_Click();
    void cmdAbsoluteEnd_Click();
    void tmrRestart_Timer();
    void tmrIconChange_Timer();
    void trayIcon_MouseEvent(int message);

private:
    bool Form_Load(const QzStartEnvironment &environment);
    void layoutWindow();
    void showIcon(int image);
    void setLamp(QLabel *lamp, const QColor &colour);
    bool openSession(int connectMode, int netMode);
    void endAfterExitSession();
    // The registration's session is over: its hub unloaded, the monitor listening, and the menu
    // or the shown monitor usable again.
    void endRegistration();
    // The start dialog, the list editor or the option dialog is shown.
    static bool settingScreenShown();
    static bool monitorShown();
    // A setting screen or the monitor is on the screen: it holds the menu locked until it closes.
    static bool screenHoldsMenu();

    std::unique_ptr<QLockFile> mInstanceLock;
    int miRestartCount = 0;
    bool mfSockError = false;
    // The unit took the monitoring cancel of the exit: only the disconnect is left, and the
    // program ends however the link ends from here.
    bool mfExitCancelled = false;
    // The unit took the registration: only the disconnect is left, and the registration ends
    // however the link ends from here.
    bool mfRegistrationTaken = false;
    int miIconIdx = 1;
    bool mfPopupEnabled = false;
    // The menu was asked to unlock while a session was under way: it does when that ends.
    bool mfUnlockAfterSession = false;
    bool mfTrayShown = false;
};
