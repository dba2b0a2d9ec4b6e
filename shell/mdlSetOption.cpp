/*
 * Judges the option dialog's settings and draws its 24-hour chart. The two checks only return a
 * verdict or a message number and leave the display to the caller. Drawing the scale clears the
 * picture and ends with the range; drawing the range alone repaints the whole bar, so it can be
 * repeated after a change without redrawing the scale.
 */
#include "shell/mdlSetOption.h"

#include "schedule/TimeChartPicture.h"

#include <cmath>

namespace {
constexpr int kShortestUnquestionedMinutes = 300;
constexpr int kRangeIsEmpty = 115;
constexpr int kRangeIsReversed = 114;
constexpr int kNoHolidayKind = 116;

const QColor dayColour(255, 255, 160);
const QColor outsideColour(128, 128, 255);

int minutesOf(int hour, int minute) { return hour * 60 + minute; }
} // namespace

int sbTimeToX(int hour, int minute)
{
    using namespace OptionChart;
    // At 225 twips an hour, 8:20 gives 75 + 1800 + 120 = 1995.
    return int(std::nearbyint(minute / 60.0 * TwipsPerHour + (TwipsPerHour * hour + DayLeft)));
}

void gsbDrawOptionChartScale(TimeChartPicture &chart, const NightCheck &range)
{
    using namespace OptionChart;
    chart.clear();
    for (int hour = 0; hour <= 24; ++hour) {
        const int x = DayLeft + TwipsPerHour * hour;
        chart.line(x, 240, x, 240 + 75, Qt::black);
        if (hour % 2 == 0)
            chart.text(45 + TwipsPerHour * hour, 60, QStringLiteral("%1").arg(hour, 2));
    }
    gsbDrawOptionChartRange(chart, range);
}

void gsbDrawOptionChartRange(TimeChartPicture &chart, const NightCheck &range)
{
    using namespace OptionChart;
    chart.fillBox(DayLeft, BarTop, DayRight, BarBottom, dayColour);
    if (range.on) {
        const int start = sbTimeToX(range.startHour, range.startMinute);
        // A range from 0:00 has nothing before it, so no zero-width box is drawn.
        if (start > DayLeft)
            chart.fillBox(DayLeft, BarTop, start, BarBottom, outsideColour);
        chart.fillBox(sbTimeToX(range.endHour, range.endMinute), BarTop, DayRight, BarBottom, outsideColour);
    }
    chart.show();
}

TimeRangeVerdict gfnCheckTimeRange(const NightCheck &range, const QString &rangeLabel)
{
    if (!range.on)
        return {};
    const int start = minutesOf(range.startHour, range.startMinute);
    const int end = minutesOf(range.endHour, range.endMinute);
    if (start == end)
        return {TimeRangeVerdict::Refuse, kRangeIsEmpty, {}};
    if (end < start)
        return {TimeRangeVerdict::Refuse, kRangeIsReversed, {}};
    const int span = end - start;
    if (span >= kShortestUnquestionedMinutes)
        return {};
    // 9:00 to 13:30 is 270 minutes, below 300, so the question names 4時間30分. A part that is zero
    // is left out: 45 minutes reads only 45分.
    QString question = rangeLabel + QStringLiteral("が");
    if (span / 60 != 0)
        question += QString::number(span / 60) + QStringLiteral("時間");
    if (span % 60 != 0)
        question += QString::number(span % 60) + QStringLiteral("分");
    question += QStringLiteral("です。\r\nよろしいですか？");
    return {TimeRangeVerdict::Ask, 0, question};
}

int gfniCheckHolidayKinds(const HolidayCheck &kinds)
{
    // No kind is needed while the check is off; with it on, one is enough.
    if (!kinds.on || kinds.base || kinds.nationalHoliday || kinds.yearlyHoliday || kinds.specialDay)
        return 0;
    return kNoHolidayKind;
}
