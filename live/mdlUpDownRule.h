#pragma once
// How the unit runs a day under one time shift (繰上げ / 繰下げ by some minutes from a time of
// day on) and one pause (休止: nothing from a time of day on). The time rule moves, keeps or
// drops one time of day; the period rule applies the shift and then the pause to a BGM period
// or the interval broadcast. sbApplyUpDown copies a source day pattern into a target pattern
// under both and describes the source rows that changed, so the screen showing the source can
// re-time and colour them. Widget-free: the today's-schedule screen and the unit-data day view
// both use it.

#include "devicedata/ScheduleRecords.h"
#include "schedule/ShiftPauseTable.h"

#include <QDateTime>
#include <QString>
#include <cstdint>
#include <utility>
#include <vector>

class Database;

// The day's shift and pause as the screens hold them. Kinds other than skEarlier, skLater and
// skPause leave every time as it is.
struct UpDownSetting {
    int meUpDown = 0;          // ShiftKind: 1 earlier, 2 later, 0 none
    QDateTime mdUpDownTime;    // the day and the time from which the shift applies
    int miAddMinute = 0;       // negative for an earlier shift
    int meSuspend = 0;         // skPause when a pause applies, else 0
    QDateTime mdSuspendTime;   // the day and the time from which the pause applies
};

// Which time the time rule is given.
enum UpDownWhich { udStep = 0, udStart = 1, udEnd = 2 };

// Results of the time rule: kept, moved (the new time is given back), dropped.
constexpr std::uint8_t kUpDownKept = 0;
constexpr std::uint8_t kUpDownMoved = 1;
constexpr std::uint8_t kUpDownDropped = 9;
// Parts of a period-rule result other than kUpDownDropped.
constexpr std::uint8_t kUpDownStartMoved = 1;
constexpr std::uint8_t kUpDownEndMoved = 2;
constexpr std::uint8_t kUpDownEndCut = 10;

// The time rule for one time of day under `kind` (meUpDown or meSuspend of the setting). Every
// time is placed on the calendar day of the reference and moved as a normalised date-time, so
// a shift can carry it over midnight: a step pushed off the day is dropped, a period start
// pulled before midnight becomes 00:00:00, an end pushed past midnight 24:00:00 (an end may be
// 24:00:00). An earlier shift overruns the stretch from the moved reference up to the
// reference itself. `time` is changed in place.
std::uint8_t fnbUpDownTime(const UpDownSetting &setting, int which, int kind, ClockTime &time);

// The period rule: the shift, then the pause, on a period's start and end (changed in place).
// kUpDownDropped, or the sum of kUpDownStartMoved, kUpDownEndMoved and kUpDownEndCut.
std::uint8_t fnbUpDownRange(const UpDownSetting &setting, ClockTime &start, ClockTime &end);

// A step under the shift, then under the pause as the shift left it: kept, moved or dropped.
std::uint8_t gfnbUpDownStep(const UpDownSetting &setting, ClockTime &time);

// Mark colours, as the grid takes them (0x00BBGGRR).
constexpr std::uint32_t kEarlierColour = 0xFFFFC0;   // light cyan (192, 255, 255)
constexpr std::uint32_t kLaterColour = 0xFFC0FF;     // light magenta (255, 192, 255)
constexpr std::uint32_t kDroppedColour = 0x808080;   // grey
constexpr std::uint32_t kCutBackColour = kEarlierColour;

// The colour of a moved time: light cyan earlier, light magenta later, grey for another kind.
std::uint32_t gfnlShiftColour(int kind);

// How a list row shows after the rule: new cell texts and back colours by column.
struct UpDownRowMark {
    int row = 0;
    std::vector<std::pair<int, QString>> texts;
    std::vector<std::pair<int, std::uint32_t>> colours;
};

// The step list's row for a step's result (nothing to show for a kept step): column 1 the new
// time ("↓　" for a joined follower), coloured by the shift, or columns 1-5 grey when dropped.
UpDownRowMark gfnStepMark(int row, const ClockTime &time, bool follower, std::uint8_t code, int shiftKind,
                          bool withSeconds);
// The period list's row for a period's result: columns 1 and 2 the start and end as the rule
// left them (always); columns 1-3 grey when dropped, else a moved start or end coloured by
// the shift and an end cut at the pause light cyan.
UpDownRowMark gfnPeriodMark(int row, const ClockTime &start, const ClockTime &end, std::uint8_t code, int shiftKind);

struct UpDownResult {
    bool mfUpDownMarked = false;            // at least one row moved, was cut or dropped
    std::vector<UpDownRowMark> broadcast;   // the step list, rows in source order from 1
    std::vector<UpDownRowMark> step;        // the BGM periods (rows 1-6) and the interval (row 7)
};

// Rebuilds the target pattern of the session database from the source pattern under the
// shift and the pause, in one transaction (a failure leaves the target as it was), and returns
// the marks of the source's rows. The school edition copies the steps only.
UpDownResult sbApplyUpDown(Database &schedule, const UpDownSetting &setting, int sourcePatternNo, int targetPatternNo,
                           bool schoolMode, bool useSecond);
