#pragma once
// The unit's shift and pause table as the time-shift screen lists it: one row of texts per
// entry, read from a received table frame and written back into the frame to send. The list
// grids show these texts; the rules live here so that they work without a grid.

#include "schedule/ShiftPauseTable.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <cstdint>
#include <vector>

// The table frames: 21 header bytes (left zero for the session hub to fill when sending),
// then the 180-byte table.
constexpr int kShiftPauseFrameSize = 201;
constexpr int kShiftPauseFrameTable = 21;
constexpr std::uint8_t cmdShiftRecvRq = 0x51;
constexpr std::uint8_t cmdShiftRecv = 0x52;
constexpr std::uint8_t cmdShiftSendRq = 0x53;
constexpr std::uint8_t cmdShiftSend = 0x54;

// One row of a list grid, by its columns; a row with an empty date is an empty slot.
struct ShiftPauseRow {
    QString date;      // 1: "yyyy/MM/dd"
    QString time;      // 2: "HH:mm", or "HH:mm:ss" where seconds are shown
    QString kindText;  // 3, shifts: "繰上げ", "繰下げ" or "0x" and the kind in hexadecimal
    QString minutes;   // 4, shifts: decimal
    QString kind;      // 5, shifts: the kind as a decimal number

    bool operator==(const ShiftPauseRow &) const = default;
};

// A row is complete when its date and time, and for a shift its minutes and kind, are there.
bool gfnfRowComplete(const ShiftPauseRow &row, ShiftPauseList list);

// How a table is read into rows: the live screen shows "HH:mm" and refuses a record the
// calendar cannot hold; the unit-data views show seconds and leave out a damaged record (one
// whose bytes are no BCD date and time).
struct ShiftPauseReading {
    bool withSeconds = false;
    bool skipDamaged = false;
};

// The rows of one list of a received frame (the table from offset 21), up to its end mark.
// Unless damaged records are skipped, a date-time the calendar cannot hold throws QvrError.
std::vector<ShiftPauseRow> sbReadShiftPauseTable(QByteArrayView frame, ShiftPauseList list,
                                                 ShiftPauseReading reading = {});

// Entries by date, then time; rows without a date after them all. Equal rows keep their order.
void sbSortList(std::vector<ShiftPauseRow> &rows);

// The 201-byte frame of both lists: each list's entries in row order from its first slot,
// seconds 0, then empty records. A row whose date or time text is not a date or time throws
// QvrError(TypeMismatch); a kind or minutes above 255 throws QvrError(Overflow).
QByteArray sbSendShiftPauseTable(const std::vector<ShiftPauseRow> &shifts, const std::vector<ShiftPauseRow> &pauses);
