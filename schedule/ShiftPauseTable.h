#pragma once
// The main unit's list of future time shifts and pauses: one 180-byte block, carried by the
// table frames (after the 21-byte frame header) and by a schedule file the unit exported.
//   0-99     ten shift records of 10 bytes: 0-6 BCD century, year, month, day, hour, minute,
//            second; 7 zero; 8 kind (1 earlier, 2 later); 9 minutes (a plain number)
//   100-179  ten pause records of 8 bytes: 0-6 as in a shift record; 7 zero
// In each list the first record whose first byte is 0xFF ends it; an empty record is
// FF FF FF FF FF FF FF 00 (00 00).

#include <QByteArray>
#include <QByteArrayView>
#include <QDateTime>
#include <QString>
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace ShiftPause {
constexpr int TableSize = 180;
constexpr int Records = 10;
constexpr int ShiftStart = 0;
constexpr int ShiftSize = 10;
constexpr int PauseStart = 100;
constexpr int PauseSize = 8;
constexpr int KindByte = 8;
constexpr int MinutesByte = 9;
constexpr std::uint8_t EndOfList = 0xFF;
}

// The kind byte of a shift record; received kinds other than these are kept as they came.
// skPause names a pause where one value stands for a shift or a pause.
enum ShiftKind { skNone = 0, skEarlier = 1, skLater = 2, skPause = 9 };

// "繰上げ" or "繰下げ"; empty for any other kind.
QString gfnsShiftKindWord(int kind);

enum class ShiftPauseList { Shifts = 0, Pauses = 1 };

// One record as it stands: the seven BCD date-time bytes undecoded (a damaged table still
// reads), with the kind and minutes of a shift (0 for a pause).
struct ShiftPauseRecord {
    std::array<std::uint8_t, 7> when{};
    int kind = 0;
    int minutes = 0;
};

// The entries of one list up to its end mark. A table shorter than 180 bytes ends a list at
// the first record it cuts off.
std::vector<ShiftPauseRecord> gfnShiftPauseRecords(QByteArrayView table, ShiftPauseList list);

// The date and time of a record taken strictly: nothing when a digit is no decimal digit or the
// parts make no real date and time (a damaged record, which the unit-data views skip).
std::optional<QDateTime> gfnStrictRecordTime(const std::array<std::uint8_t, 7> &when);

// The 180-byte table: the entries in the order given, then empty records up to ten. Entries
// beyond ten are not written. A kind or minutes outside 0-255 throws QvrError(Overflow).
QByteArray gfnEncodeShiftPauseTable(const std::vector<ShiftPauseRecord> &shifts,
                                    const std::vector<ShiftPauseRecord> &pauses);
