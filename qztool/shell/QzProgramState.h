#pragma once
// Program-wide state of QVR-PCQZ. One instance, reached through gQz(); resetQzProgramState()
// gives every member its start value and makes the core pieces the tool carries serve this
// program (its state, "Mastqz.dat", "QVR-PCQZ.log", its message catalogue and box caption).
// The start-up and the test fixture call it. No other mutable globals exist in the tool.

#include "core/SharedProgramState.h"

#include <QString>
#include <array>
#include <cstdint>

using IpBytes = std::array<std::uint8_t, 4>;

// gsAppPath, gfDebugMode and gsImeReading come from the part both programs share.
struct QzProgramState : SharedProgramState {
    bool gfDesignEnv = false;          // "frmMain.frm" lies beside the program
    bool gfNetworkUse = false;
    IpBytes gbUnitIp{};
    std::int32_t glUnitPort = 56000;
    bool gfMonitorUse = false;         // the LAN is used and monitoring is switched on
    std::int32_t glMonitorPort = 56011;
    std::uint8_t gbMonitorSpan = 10;   // seconds
    bool gfAlarmSound = false;
    bool gfTerminalPopup = false;
    std::int16_t giRetrySpan = 3;      // minutes
    bool gfMonitorEntry = false;       // registered at the main unit for status datagrams
    bool gfProtocolVersionError = false;
    IpBytes gbLocalIp{};
    // The values of the registration file's first record.
    IpBytes gbNewUnitIp{};
    IpBytes gbNewUnitSubnet{};
    IpBytes gbNewUnitGateway{};
    IpBytes gbRegUnitIp{};
    std::int32_t glRegUnitPort = 0;
    QString gsRegDataName;
    std::uint8_t gbKeepAliveSpan = 0;  // seconds
    std::uint8_t gbLogMode = 0;
};

QzProgramState &gQz();
void resetQzProgramState();
