#pragma once
// The rules of the option dialog: the check of the business (class) hours before they are
// stored, the check of the non-broadcast-day kinds, and the 24-hour chart that shows the hours.

#include "core/mdlLocalSetting.h"

#include <QString>

class TimeChartPicture;

// The chart's geometry, in twips from its top left.
namespace OptionChart {
constexpr int WidthTwips = 5715;
constexpr int HeightTwips = 795;
constexpr int DayLeft = 120;   // 0:00
constexpr int DayRight = 5520; // 24:00
constexpr int TwipsPerHour = 225;
constexpr int BarTop = 315;
constexpr int BarBottom = 675;
} // namespace OptionChart

// The chart position of a time, rounded to the nearest twip (halves to the even one).
int sbTimeToX(int hour, int minute);

// The hour scale and then the range.
void gsbDrawOptionChartScale(TimeChartPicture &chart, const NightCheck &range);
// The day bar in light yellow with the hours outside the range in light blue; a warning that
// is off leaves the whole bar yellow.
void gsbDrawOptionChartRange(TimeChartPicture &chart, const NightCheck &range);

struct TimeRangeVerdict {
    enum Kind { Pass, Refuse, Ask } kind = Pass;
    int message = 0;  // Refuse: the catalogue message
    QString question; // Ask: whether so short a range is meant
};

// Whether the hours may be stored: always with the warning off; an empty or reversed range is
// refused; a range shorter than five hours is stored only when the operator confirms it.
// rangeLabel is the caption the dialog shows for the range ("業務時間範囲" or "授業時間範囲").
TimeRangeVerdict gfnCheckTimeRange(const NightCheck &range, const QString &rangeLabel);

// 0 when the kinds may be stored, else the catalogue message: a warning that is on must
// watch at least one kind of schedule.
int gfniCheckHolidayKinds(const HolidayCheck &kinds);
