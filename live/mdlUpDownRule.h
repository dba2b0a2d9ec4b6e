#pragma once
// How one time shift (繰上げ / 繰下げ) and one pause (休止) of a day change its broadcasts: the
// time rule moves, keeps or drops one time of day, the period rule applies both to a BGM period
// or the interval broadcast. The screens that preview a day apply these and colour their rows
// with the marks below; nothing here touches a widget or a database.

#include "devicedata/ScheduleRecords.h"
#include "schedule/ShiftPauseTable.h"

#include <QDateTime>
#include <cstdint>

// The day's shift and pause as the screens hold them.
struct UpDownSetting {
    int meUpDown = 0;          // ShiftKind: 1 earlier, 2 later, 0 none
    QDateTime mdUpDownTime;    // the day and the time from which the shift applies
    int miAddMinute = 0;       // negative for an earlier shift
    int meSuspend = 0;         // skPause (9) when a pause applies, else 0
    QDateTime mdSuspendTime;   // the day and the time from which the pause applies
};

// Which time the time rule is given.
enum UpDownWhich { udStep = 0, udStart = 1, udEnd = 2 };

// Results of the time rule: unchanged, changed (the new time is given back), dropped.
constexpr std::uint8_t kUpDownKept = 0;
constexpr std::uint8_t kUpDownMoved = 1;
constexpr std::uint8_t kUpDownDropped = 9;

// The time rule for one time of day under `kind` (meUpDown or meSuspend of the setting): kinds
// 1 and 2 move from mdUpDownTime by miAddMinute, kind 9 stops from mdSuspendTime; any other
// kind keeps the time. An end may be 24:00:00. `time` is changed in place.
std::uint8_t fnbUpDownTime(const UpDownSetting &setting, int which, int kind, ClockTime &time);

// The period rule: the shift, then the pause, on a period's start and end (changed in place).
// 9 the period is dropped; otherwise the sum of 1 (start moved), 2 (end moved) and 10 (end
// cut back to the pause time).
std::uint8_t fnbUpDownRange(const UpDownSetting &setting, ClockTime &start, ClockTime &end);

// A step under the shift, then under the pause as the shift left it: 0, 1 or 9.
std::uint8_t gfnbUpDownStep(const UpDownSetting &setting, ClockTime &time);

// Mark colours (0x00BBGGRR).
constexpr std::uint32_t kEarlierColour = 0xFFFFC0;   // light cyan (192, 255, 255)
constexpr std::uint32_t kLaterColour = 0xFFC0FF;     // light magenta (255, 192, 255)
constexpr std::uint32_t kDroppedColour = 0x808080;   // grey
constexpr std::uint32_t kCutBackColour = kEarlierColour;

// The colour of a moved time: light cyan earlier, light magenta later, grey for another kind.
std::uint32_t gfnlShiftColour(int kind);

// How a period's row is painted for its result: a dropped period is grey in its first three
// columns; otherwise the start and end cells take a colour when they moved (0 = unmarked).
struct PeriodMarks {
    bool dropped = false;
    std::uint32_t startColour = 0;
    std::uint32_t endColour = 0;
    bool marked() const { return dropped || startColour || endColour; }
};
PeriodMarks gfnPeriodMarks(std::uint8_t code, int shiftKind);
