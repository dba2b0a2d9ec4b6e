#pragma once
// The phases (NetModeCode) and connect modes (ConnectModeCode) of the adapter tool's link
// sessions.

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
