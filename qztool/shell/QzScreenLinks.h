#pragma once
// How the main window reaches the screens and the link session hub that are built on top of
// it (the adapter setting, the option dialog, the status monitor, the session hub): the
// program registers them at start. A menu item whose screen is not registered is disabled; a
// registration that needs the hub, when none is registered, does not start, and the menu is
// unlocked at once.

#include "qztool/shell/QzSessionCodes.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <functional>

struct QzMonitorLink {
    std::function<bool()> loaded;
    std::function<bool()> visible;
    std::function<void()> loadHidden;     // load it, hidden: it starts listening
    std::function<void()> show;           // show it without waiting
    std::function<void()> unload;
    std::function<void(bool)> setEnabled;
    std::function<void(bool)> runWatchdog; // its tmrKeepAlive
    // One monitoring event: text, application-log category, alarm, pop-up, list line, log lines.
    std::function<void(const QString &, int, bool, bool, bool, bool)> msbAddEventLog;
    // Reloads the tiles from the registered adapter list (true: also to the application log).
    std::function<void(bool)> msbReadSetting;
    // The monitor's error state, the error listed once (with the pop-up when asked).
    std::function<void(const QString &, bool)> msbEventErrRetry;
    // Puts the 50 tiles back to their first state (after a new list was transferred).
    std::function<void(bool)> msbPicBackColorInit;
    // A registration names this monitor port: the socket binds to it when it differs.
    std::function<void(quint16)> rebindIfPortChanged;
};

// What the session hub hands to the adapter side when the unit's data arrives.
struct QzRegDataLink {
    // Keeps the registration image as "QZ-NET.DAT" and reads it into tblMonitorQZ and the
    // registration values; throws, leaving the old file and table, when that fails.
    std::function<void(const QByteArray &image)> saveRegImage;
    // Stores the remote-broadcast registrations (the 0xD2 frame) and lists what they report in
    // the monitor (remoteCheck: the check session's findings too).
    std::function<void(const QByteArray &frame, bool remoteCheck)> readRemoteData;
};

struct QzSessionLink {
    // Opens a session for the main window; the hub reports to frmMain::tcpSock_*.
    std::function<void(int connectMode, int netMode)> open;
    std::function<int()> netMode; // the running session's phase
    std::function<void()> unload; // closes the hub (disconnecting first when connected)
    // A session is under way: its link lasts (its disconnect may still be on its way).
    std::function<bool()> running;
    // Calls `then` once, when the session under way has ended, by its unload or its link's end
    // (never after `context` has gone).
    std::function<void(QObject *context, std::function<void()> then)> afterEnd;
};

struct QzScreenLinks {
    std::function<void()> showSettingNew; // the start-of-setting dialog
    std::function<void()> showSetOption;  // the option settings dialog
    // The start dialog, the list editor or the option dialog is shown: no registration runs
    // meanwhile.
    std::function<bool()> settingScreenShown;
    QzMonitorLink monitor;
    QzSessionLink session;
    QzRegDataLink regData;
};

QzScreenLinks &gQzLinks();
