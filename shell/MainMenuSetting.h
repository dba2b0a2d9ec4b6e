#pragma once
// The main menu's rules for the project's settings, its locking around long operations and the
// logged-in user's rights. They reach the menu's controls through MainMenuControls, which the
// menu fills with its own buttons, panels and menu items, so these rules carry no widget code.

#include <QDate>
#include <QRect>
#include <QString>
#include <functional>
#include <map>

// One control of the main menu as these rules touch it. Geometry is in pixels within the
// control's container; a window's geometry is its client area.
class MenuControl {
public:
    virtual ~MenuControl() = default;
    virtual void setEnabled(bool enabled) = 0;
    virtual void setVisible(bool visible) = 0;
    virtual QRect geometry() const = 0;
    virtual void setGeometry(const QRect &geometry) = 0;
    // "1" when the user may use a menu button, "0" otherwise.
    virtual QString tag() const = 0;
    virtual void setTag(const QString &tag) = 0;
    // Takes the focus when enabled and visible; otherwise nothing.
    virtual void setFocusSafe() = 0;
    // Selects an option button.
    virtual void select() = 0;
};

struct MainMenuControls {
    // cmdMenu(i): 0-5 schedule functions, 10-17 network functions, 99 exit.
    std::map<int, MenuControl *> cmdMenu;
    MenuControl *optMode0 = nullptr; // the schedule-panel option
    MenuControl *optMode1 = nullptr; // the network-panel option
    MenuControl *picSchedule = nullptr;
    MenuControl *picNetwork = nullptr;
    MenuControl *lblLoadFileName = nullptr;
    MenuControl *lblLoadFileDate = nullptr;
    MenuControl *lblSecret = nullptr;
    MenuControl *window = nullptr; // frmMainMenu itself
    MenuControl *mnuFile = nullptr;
    MenuControl *mnuSetting = nullptr;
    MenuControl *mnuHelp = nullptr;
    MenuControl *mnuSettingPassword = nullptr;
    MenuControl *mnuSendReceive = nullptr;
    // The hourglass over the main window while the menu is locked.
    std::function<void(bool busy)> showBusy;

    MenuControl &button(int index) const { return *cmdMenu.at(index); }
};

// What the rights leave to the rest of the menu.
struct MainMenuRights {
    int miFocusMenu = 0;          // the button that takes the focus when the menu is unlocked
    bool mfScheduleRight = false; // right 1: the File menu
    bool mfNetworkRight = false;  // right 2: the debug menu
    bool mfSettingRight = true;   // right 1 or 4: the Setting menu
    bool mfPasswordRight = true;  // the master alone: the Password item
};

// Once, at the menu's load: the logged-in user's rights become the tags of the buttons, the
// panels and menus offered, the starting focus and, for a user with only network checks and
// manual broadcast, a compact window. False when the user's row could not be read: the
// program must end.
bool sbSetUserRight(MainMenuControls &menu, MainMenuRights &rights);

// Locks the menu (hourglass, window, File and Help menus) around a long operation, and unlocks
// it with the focus back on the menu's focus button. Every enabling of the menu's window goes
// through here, as a window enabled enables its menus with it: the menus and buttons are set
// again from the rights and the LAN setting.
void sbMenuEnabled(MainMenuControls &menu, const MainMenuRights &rights, bool fEnabled);

// After every change of project, and when a network screen has loaded the unit's copy
// ("QVR-NET.dat" when fNetwork, else "QVR-PC.dat"): the time, time-signal and clock-device
// flags, the purge of special days of past years, the LAN settings, the first year of the
// ten-year calendar span, and the enabling of the network buttons.
void msbGetSetting(MainMenuControls &menu, bool fNetwork, const QDate &today = QDate::currentDate());

// The first year of the ten-year calendar span in a given year: that year, at most 2041, so the
// span ends by 2050.
int gfniStartYear(int currentYear);
