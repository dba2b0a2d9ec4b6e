#pragma once
// The phases (NetModeCode) and connect modes (ConnectModeCode) of the adapter tool's link
// sessions, and the states of the tray icon that the sessions set.

#include <QtGlobal>

enum QzNetMode : qint32 {
    nmNone = 0,
    nmInitialize = 10,   // register for status datagrams
    nmSend = 20,         // registration file to the unit
    nmReceive = 30,      // registration data and remote-broadcast registrations from the unit
    nmChange = 60,       // a refused mode change is being ended
    nmMonitorCancel = 75,
    nmRemoteCheck = 78,
};

enum QzConnectMode : quint8 {
    cmReadOnly = 1,
    cmMonitor = 2,
    cmReadWrite = 17,
    cmTest = 255, // sent as 1
};

// The tray icon's states (frmMain::msbIconChange).
enum TrayIconCode : int { ticStandby = 1, ticEntered = 2, ticReceiving = 3, ticError = 4 };
