#pragma once
// The day the main unit runs today, as one 445-byte block. The today's-schedule frames carry
// it after their 21-byte header (466 bytes in all); a schedule file the unit exported holds it
// at a fixed offset. Offsets within the block:
//   0-3      the day: BCD century, year, month, day
//   4        day-pattern number (a plain number, 0 none)
//   5        flags: received, bit 0 a shift and bit 1 a pause is set for the day; sent, 4 for a
//            day edited here or received changed, else 0
//   6-389    64 step records of 6 bytes (BCD hour, minute, second or AA AA AA for a joined
//            follower; chime, 0xFA a time signal; message sound code; repeat)
//   390-402  the interval record (absent when its first byte is 0xFF)
//   403-444  6 BGM records of 7 bytes (BCD start and end; source sound code, 249 external)
// A step or BGM list ends at the first record whose first byte is 0xFF.

#include "devicedata/ScheduleRecords.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QDate>
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace TodayBlock {
constexpr int Size = 445;
constexpr int FrameSize = 21 + Size;  // the 0x42 / 0x44 frame
constexpr int FrameOffset = 21;       // where the block starts in its frame
constexpr int Day = 0;
constexpr int PatternNo = 4;
constexpr int Flags = 5;
constexpr int Steps = 6;
constexpr int StepSlots = 64;
constexpr int Interval = 390;
constexpr int Bgm = 403;
constexpr int BgmSlots = 6;
constexpr std::uint8_t FlagShift = 0x01;
constexpr std::uint8_t FlagPause = 0x02;
constexpr std::uint8_t SentChanged = 4;
}

// The date request 0x41 / 0x43: 21 header bytes (left zero for the session hub to fill), then
// BCD century, year, month, day.
constexpr int kDateRequestSize = 25;
constexpr std::uint8_t cmdTodayRecvRq = 0x41;
constexpr std::uint8_t cmdTodayRecv = 0x42;
constexpr std::uint8_t cmdTodaySendRq = 0x43;
constexpr std::uint8_t cmdTodaySend = 0x44;

QByteArray gfnTodayDateRequest(const QDate &day);

// A step as the block holds it, with its place in a chain: a follower takes the time of the
// step before; a head is joined when a follower stands right after it.
struct TodayStep {
    StepRecord record;
    bool joined = false;   // fldJoinFlg
};

struct TodaySchedule {
    std::array<std::uint8_t, 4> day{};   // BCD century, year, month, day
    int patternNo = 0;
    std::uint8_t flags = 0;
    std::vector<TodayStep> steps;          // at most 64, in block order
    std::optional<IntervalRecord> interval;
    std::vector<BgmRecord> bgm;            // at most 6, in block order
};

// The BCD bytes of a date.
std::array<std::uint8_t, 4> gfnTodayDayBytes(const QDate &day);

// Reads a block (at least 445 bytes; more are ignored). Throws QvrError(Overflow) for a block
// that is too short or a sound code between 1 and 99, which names no channel; nothing else is
// checked (BCD digits are taken as they come).
TodaySchedule gfnDecodeTodaySchedule(QByteArrayView block);

// As gfnDecodeTodaySchedule, into `day` in block order (the day, pattern number and flags,
// then the steps, the interval, the BGM periods): when a record throws, what was read before
// it stays in `day`.
void decodeTodayScheduleInto(QByteArrayView block, TodaySchedule &day);

// The 445-byte block: steps and BGM periods in the order given, then empty records; an absent
// interval in its standard empty form. A value that does not fit its byte throws
// QvrError(Overflow); steps beyond 64 and periods beyond 6 are not written.
QByteArray gfnEncodeTodaySchedule(const TodaySchedule &day);
