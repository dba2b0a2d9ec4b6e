#pragma once
// Program-wide state of QVR-PC. One instance, reached through gState(); the test fixture
// resets it before every test. No other mutable globals exist in the program.

#include "core/SharedProgramState.h"

#include <QByteArray>
#include <QString>
#include <array>
#include <cstdint>

// gsAppPath, gfDebugMode and gsImeReading come from the part both programs share.
struct ProgramState : SharedProgramState {
    bool gfSchoolMode = false;  // school edition (true) or general edition
    int giUserId = 0;
    bool gfEdited = false;
    int giStartYear = 0;
    bool gfUseSecond = false;
    bool gfUseTimeSignal = false;
    bool gfUseClockDevice = false;
    bool gfNetworkUse = false;
    std::array<std::uint8_t, 4> gbUnitIp{};
    std::int32_t glUnitPort = 56000;
    std::int32_t glMaxRecordTime = 0;
    QString gsSoundFolder;
    QByteArray gbFileInfo;
    int giPaletteMode = 0;
    int giPalettePattern = 0;
    QString gsPaletteComment;
};

ProgramState &gState();
void resetProgramState();
