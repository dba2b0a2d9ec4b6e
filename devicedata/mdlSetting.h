#pragma once
// The unit settings of a project (tblSetting): the numbered rows, the edit kind of each row,
// the range check and the unused-value rule a write applies, and the content text that the
// settings screen and the printed settings list show.

// gfnfGeneralOnlySetting and gfnsSettingContent live with the display texts, which the
// printed settings list shares.
#include "core/mdlDisplayText.h"

#include <QString>
#include <array>
#include <cstdint>

// V1-V4 of a row; 255 marks a value its kind does not use.
using SettingValues = std::array<std::uint8_t, 4>;

enum SettingNo : int {
    snAmpStartTime = 1,
    snBgmStartTime = 2,      // general edition only
    snExtChimeStartTime = 3,
    snExtChimeDuration = 4,  // V1 + 256 x V2 seconds
    snExtChimeHold = 5,
    snTimeCorrection = 6,    // 2 = NTP
    snNtpServer = 7,
    snCorrectionTime = 8,    // V1:V2, up to V3:V4 unless NTP
    snTimeUnit = 9,          // general edition only
    snTimeSignal = 10,       // general edition only
    snClockDevice = 11,      // general edition only
    snRemoteCount = 12,
    snFirstRemote = 13,      // remote broadcast k is row 12 + k, k = 1-50
    snLastRemote = 62,
    snStartYear = 101,       // V1 = first year of the ten-year calendar - 2000
};

// fldMode of a row.
enum SettingKind : int {
    kdStartTime = 1,
    kdDuration = 2,
    kdPresence = 3,
    kdCorrection = 7,
    kdRemoteCount = 9,
    kdChime = 10,
    kdRemote = 11,
    kdAddress = 12,
    kdTimeUnit = 13,
    kdUse = 15,
    kdTime = 16,
    kdLevel = 17,
};

constexpr int kNtpCorrection = 2;
constexpr std::uint8_t kUnusedSettingValue = 255;

// The refusal text of values the kind does not accept ("起動時間が範囲外", ...), empty when
// they pass. Kinds without a check, and unknown kinds, pass everything.
QString gfnsSettingCheck(int kind, const SettingValues &values);

// Sets the value bytes the kind does not use to 255; unknown kinds are left as they are.
void gsbMarkUnusedSettingValues(int kind, SettingValues &values);
