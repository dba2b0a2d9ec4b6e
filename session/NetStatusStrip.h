#pragma once
// The main window's link strip as the session sees it. The shell registers the strip's
// controls once its main window exists; the session sets them while a session runs (connection
// picture, unit mode, lamp, update time, the four link buttons). Without a registered strip
// (a test of one screen) the session runs without showing anything there.

#include <QColor>
#include <QPixmap>
#include <array>
#include <functional>

class QLabel;
class QPushButton;
class QWidget;

struct NetStatusStrip {
    QWidget *picToolbar = nullptr;
    QLabel *imgConnect = nullptr;
    std::array<QPixmap, 2> ilsConnect;  // 0 disconnected, 1 connected
    QWidget *picDisplay = nullptr;
    QLabel *lblModeStatus = nullptr;
    std::function<void(const QColor &)> fillActMode; // the automatic-broadcast lamp
    QLabel *lblUpdateTime = nullptr;
    QPushButton *cmdActMode = nullptr;
    QPushButton *cmdCancel = nullptr;
    QPushButton *cmdStart = nullptr;
    QPushButton *cmdTimeAdjust = nullptr;
    std::function<void()> restoreCursor; // the main window's pointer back to normal
};

// Registers the strip (nullptr: none).
void gsbSetNetStatusStrip(const NetStatusStrip *strip);
const NetStatusStrip *gNetStatusStrip();

// The strip for a connection state: connected (7) or closed (0); other states change nothing.
void gsbShowConnectState(qint16 state);
// The unit's operation mode in the strip; read-only sessions (connect mode 1) hide the text.
void gsbShowUnitModeStrip(qint32 modeStatus, quint8 connectMode);
// The picture of the strip and whether it shows (the hub's unload hides it).
void gsbHideStrip();
// The main window's pointer back to normal.
void gsbRestoreStripCursor();

// Which main-window link buttons a screen's enabling or disabling leaves usable. `formName` is
// the screen's name; `showMode` the day-step screen's mode (1: check only).
void gsbNetToolbarState(const QString &formName, bool fEnabled, int showMode = 0);

// What the session needs of the main menu: its two debug items and the re-reading of the
// settings after the LAN settings changed. Registered by the shell with its menu.
struct NetMenuHook {
    std::function<bool()> frameDumpChecked;   // "ネットワーク通信内容をファイル出力する"
    std::function<bool()> showNetLogChecked;  // "ネットワーク通信ログを表示する"
    std::function<void()> reReadSettings;     // the project's and the network settings
    // The unit's settings from the session database "QVR-NET.dat" (true) or the project's.
    std::function<void(bool fNetwork)> msbGetSetting;
    std::function<void()> showMenuAfterSession; // the menu shown and usable again
};
void gsbSetNetMenuHook(const NetMenuHook *hook);
const NetMenuHook *gNetMenuHook();
bool gfnfNetFrameDumpChecked();
bool gfnfNetShowLogChecked();
