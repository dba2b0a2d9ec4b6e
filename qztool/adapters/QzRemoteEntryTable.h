#pragma once
// The main unit's remote-broadcast registrations as its answer 0xD2 carries them (273 bytes):
// a state byte per remote number at 20 + n, the use setting at 72 and a 4-byte record per
// number at 69 + 4n (start chime, message sound code, repeat count, end chime).

#include "qztool/adapters/QzMonitorEvent.h"

#include <QByteArrayView>
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace QzRemoteLayout {
constexpr int FrameSize = 273;
constexpr int RemoteCount = 50;
constexpr int UseMode = 72;
constexpr int stateOffset(int number) { return 20 + number; }
constexpr int recordOffset(int number) { return 69 + 4 * number; }
}

// One row of tblRemoteData.
struct QzRemoteEntry {
    int fldRemoteNo = 0;
    std::uint8_t fldStartChime = 0; // 0 none, 1-30 chime channel, 31 external chime
    std::uint8_t fldMessage = 0;    // message channel, 0 none
    std::uint8_t fldMsgRepeat = 0;
    std::uint8_t fldEndChime = 0;
    std::uint8_t fldState = 0;      // the unit's state bits of the number

    bool operator==(const QzRemoteEntry &) const = default;
};

struct QzRemoteEntryTable {
    std::uint8_t useMode = 0;
    // Only the numbers in use: 1-5, 1-31 or 1-50 by the use setting, none for setting 0.
    std::vector<QzRemoteEntry> entries;
};

// Reads the frame. A message byte that is no message sound code (1-99) is read as no message.
// Throws QvrError 321 (invalid file format) for a frame shorter than 273 bytes.
QzRemoteEntryTable qzDecodeRemoteEntryTable(QByteArrayView frame);

// The event of a use setting other than all 50 numbers (category Monitoring); none for 3.
std::optional<QzMonitorEvent> qzRemoteUseModeEvent(std::uint8_t useMode);

// What the check reports of one number from its state byte (category Info): a number without
// a registration, or one naming sounds that the unit has not recorded; nothing otherwise.
std::optional<QzMonitorEvent> qzRemoteStateEvent(int number, std::uint8_t state);

// The check's closing line when it found nothing to report.
QzMonitorEvent qzRemoteCheckPassedEvent();
