#pragma once
// How the main window reaches the screens and the link session hub that are built on top of
// it (the adapter setting, the option dialog, the status monitor, the session hub): the
// program registers them at start. A menu item whose screen is not registered is disabled; a
// registration that needs the hub, when none is registered, does not start, and the menu is
// unlocked at once.

#include <functional>

// Session phases and connect modes the main window opens sessions with.
enum QzNetMode : int { nmInitialize = 10, nmMonitorCancel = 75 };
enum QzConnectMode : int { cmMonitor = 2 };

struct QzMonitorLink {
    std::function<bool()> loaded;
    std::function<bool()> visible;
    std::function<void()> loadHidden;     // load it, hidden: it starts listening
    std::function<void()> show;           // show it without waiting
    std::function<void()> unload;
    std::function<void(bool)> setEnabled;
    std::function<void(bool)> runWatchdog; // its tmrKeepAlive
};

struct QzSessionLink {
    // Opens a session for the main window; the hub reports to frmMain::tcpSock_*.
    std::function<void(int connectMode, int netMode)> open;
    std::function<int()> netMode; // the running session's phase
    std::function<void()> unload; // closes the hub (disconnecting first when connected)
};

struct QzScreenLinks {
    std::function<void()> showSettingNew; // the start-of-setting dialog
    std::function<void()> showSetOption;  // the option settings dialog
    QzMonitorLink monitor;
    QzSessionLink session;
};

QzScreenLinks &gQzLinks();
