#pragma once
// The unit-data day view's rules: the day the unit stored in its export as the view's three
// grids show it (steps, interval broadcast, BGM periods), the shift and pause of the export's
// table dated that day, and the same grids with the shift and pause applied, moved rows
// re-timed and coloured and dropped rows grey. No widget here: the screen paints the result.

#include "live/TodayScheduleData.h"
#include "live/mdlUpDownRule.h"

#include <QByteArrayView>
#include <QDate>
#include <QString>
#include <array>
#include <cstdint>

constexpr std::uint32_t kDayViewBack = 0xE2E2E2;   // light grey (226, 226, 226)
constexpr QStringView kFollowerText = u"↓　";      // a joined step shows no time of its own

struct DayViewCell {
    QString text;
    std::uint32_t back = kDayViewBack;
};

// The grids by row (0-based) and column (0-based: column 1 of the grid is index 0).
struct DayViewGrids {
    std::array<std::array<DayViewCell, 6>, TodayBlock::StepSlots> broadcast;   // 時刻 … 設定時刻
    std::array<DayViewCell, 3> interval;                                      // 開始, 終了, 内容
    std::array<std::array<DayViewCell, 4>, TodayBlock::BgmSlots> bgm;          // 開始, 終了, -, ﾒｯｾｰｼﾞ
};

// The stored day as the grids show it: times with seconds, "↓　" for a follower, "時報" for a
// time signal, the interval's minutes and six channels, a BGM period's source in decimal.
DayViewGrids gfnStoredDayGrids(const TodaySchedule &day);

// The day's shift and pause from the export's table, and the labels that show them.
struct DayUpDown {
    UpDownSetting setting;
    std::array<QString, 2> lblMoveTime;
    std::array<QString, 2> lblMoveMode;
    QString lblMoveMinute;
    bool found = false;   // a record is dated the day: the applied view can be offered
};

// Reads the shift and pause records dated `day` (a later one replaces an earlier one); a
// record whose bytes are no BCD date and time is left out.
DayUpDown sbReadDayUpDown(QByteArrayView shiftPauseTable, const QDate &day);

// The grids with the shift and the pause applied (sbShowAppliedDay).
void sbShowAppliedDay(DayViewGrids &grids, const UpDownSetting &setting);
