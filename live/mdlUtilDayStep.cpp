/*
 * Lays a decoded day out as text cells, finds the shift and pause dated that day, and applies them
 * to the cells. The cell text is the working data: sbShowAppliedDay parses the times back out of
 * it and overwrites them, so it needs freshly laid out grids, and a second pass over the same
 * grids would shift them again. Empty time cells mark where the filled rows end.
 */
#include "live/mdlUtilDayStep.h"

#include "core/mdlDisplayText.h"
#include "schedule/ShiftPauseTable.h"

#include <QStringList>

namespace {

QString timeText(const ClockTime &time) { return gfnsTimeText(time.hour, time.minute, time.second, true); }

// A time the grid shows (" 8:30:15", "24:00:00") back as hour, minute and second.
ClockTime clockOf(const QString &text)
{
    const QStringList parts = text.split(QLatin1Char(':'));
    ClockTime time;
    // Text that does not split into three parts gives a default ClockTime.
    if (parts.size() == 3)
        time = {parts[0].trimmed().toInt(), parts[1].toInt(), parts[2].toInt()};
    return time;
}

// A period (the interval broadcast or a BGM period) under the shift and the pause: both times
// re-written, the row coloured by its result.
void applyToPeriod(DayViewCell &startCell, DayViewCell &endCell, DayViewCell &thirdCell, const UpDownSetting &setting)
{
    ClockTime start = clockOf(startCell.text);
    ClockTime end = clockOf(endCell.text);
    const std::uint8_t code = fnbUpDownRange(setting, start, end);
    // The times are written back even when the period is dropped, so a grey row can show times the
    // shift had already changed.
    startCell.text = timeText(start);
    endCell.text = timeText(end);
    const PeriodMarks marks = gfnPeriodMarks(code, setting.meUpDown);
    if (marks.dropped) {
        for (DayViewCell *cell : {&startCell, &endCell, &thirdCell})
            cell->back = kDroppedColour;
        return;
    }
    if (marks.startColour)
        startCell.back = marks.startColour;
    if (marks.endColour)
        endCell.back = marks.endColour;
}

} // namespace

DayViewGrids gfnStoredDayGrids(const TodaySchedule &day)
{
    DayViewGrids grids;
    // Steps beyond the grid's rows are not shown. Rows left over keep empty text, which
    // sbShowAppliedDay takes as the end of the list.
    for (std::size_t n = 0; n < day.steps.size() && n < grids.broadcast.size(); ++n) {
        const StepRecord &step = day.steps[n].record;
        auto &row = grids.broadcast[n];
        // sbShowAppliedDay recognises a follower by exactly this text, so both places must use the
        // same constant.
        row[0].text = step.joinSeq > 0 ? kFollowerText.toString() : timeText(step.time);
        if (step.timeSignal) {
            row[2].text = QStringLiteral("時報");
        } else {
            row[2].text = gfnsChannelPad(step.chime, 1, true);
            row[3].text = gfnsChannelPad(step.message, 2, false);
        }
        row[4].text = QString::number(step.repeat);
    }
    if (day.interval) {
        const IntervalRecord &interval = *day.interval;
        grids.interval[0].text = timeText(interval.start);
        grids.interval[1].text = timeText(interval.end);
        QStringList channels;
        for (int message : interval.messages)
            channels << QStringLiteral("%1").arg(message, 2);
        // The separator carries the "ch" of every channel but the last, which gets its own at the
        // end: channels 1 and 2 alone would read " 1ch →  2ch".
        grids.interval[2].text = QStringLiteral("%1分 ").arg(interval.interval, 2) + channels.join(QStringLiteral("ch → ")) +
                                 QStringLiteral("ch");
    }
    for (std::size_t j = 0; j < day.bgm.size() && j < grids.bgm.size(); ++j) {
        grids.bgm[j][0].text = timeText(day.bgm[j].start);
        grids.bgm[j][1].text = timeText(day.bgm[j].end);
        grids.bgm[j][3].text = QString::number(day.bgm[j].message);
    }
    return grids;
}

DayUpDown sbReadDayUpDown(QByteArrayView shiftPauseTable, const QDate &day)
{
    DayUpDown upDown;
    for (const ShiftPauseRecord &shift : gfnShiftPauseRecords(shiftPauseTable, ShiftPauseList::Shifts)) {
        const std::optional<QDateTime> when = gfnStrictRecordTime(shift.when);
        if (!when || when->date() != day)
            continue;
        upDown.found = true;
        UpDownSetting &setting = upDown.setting;
        setting.mdUpDownTime = *when;
        // A record of any other kind still sets the found mark, the time and the minutes label,
        // but leaves the kind and the minutes of the setting as they were.
        if (shift.kind == skEarlier || shift.kind == skLater) {
            upDown.lblMoveMode[0] = gfnsShiftKindWord(shift.kind);
            setting.meUpDown = shift.kind;
            // The sign comes from the kind: a record of 30 minutes earlier becomes -30 for the
            // time rule, while the label below shows 30.
            setting.miAddMinute = shift.kind == skEarlier ? -shift.minutes : shift.minutes;
        }
        upDown.lblMoveTime[0] = when->toString(QStringLiteral("HH:mm:ss"));
        upDown.lblMoveMinute = QString::number(shift.minutes) + QStringLiteral("分");
    }
    // The pauses are read after the shifts, because the label row chosen below depends on whether
    // a shift's word is already in place.
    for (const ShiftPauseRecord &pause : gfnShiftPauseRecords(shiftPauseTable, ShiftPauseList::Pauses)) {
        const std::optional<QDateTime> when = gfnStrictRecordTime(pause.when);
        if (!when || when->date() != day)
            continue;
        upDown.found = true;
        upDown.setting.mdSuspendTime = *when;
        upDown.setting.meSuspend = skPause;
        // Below the shift when there is one, else in its place.
        const int row = upDown.lblMoveMode[0].isEmpty() ? 0 : 1;
        upDown.lblMoveMode[row] = QStringLiteral("休止");
        upDown.lblMoveTime[row] = when->toString(QStringLiteral("HH:mm:ss"));
    }
    return upDown;
}

void sbShowAppliedDay(DayViewGrids &grids, const UpDownSetting &setting)
{
    ClockTime headTime;   // a chain's time as its head showed it before this pass
    for (auto &row : grids.broadcast) {
        if (row[0].text.isEmpty())
            break;
        const bool follower = row[0].text == kFollowerText;
        if (!follower)
            headTime = clockOf(row[0].text);
        // A follower starts from its head's original time, so it gets the same result and the
        // chain moves or drops as one. Taking the head's new text instead would shift it twice: a
        // head at 9:00 moved to 9:30 would put its follower at 10:00.
        ClockTime time = headTime;
        const std::uint8_t code = gfnbUpDownStep(setting, time);
        if (code == kUpDownKept)
            continue;
        // A step dropped by the pause shows the time the shift gave it: moved 30 minutes later
        // with a pause at 9:00, a step at 8:45 turns grey and reads 9:15.
        row[0].text = follower ? kFollowerText.toString() : timeText(time);
        if (code == kUpDownMoved) {
            row[0].back = gfnlShiftColour(setting.meUpDown);
        } else {
            for (int col = 0; col < 5; ++col)
                row[col].back = kDroppedColour;
        }
    }
    // Without an interval broadcast these cells are empty; the test keeps them from being parsed
    // as times, filled in and coloured.
    if (!grids.interval[0].text.isEmpty() && !grids.interval[1].text.isEmpty())
        applyToPeriod(grids.interval[0], grids.interval[1], grids.interval[2], setting);
    for (auto &row : grids.bgm) {
        // BGM rows are filled from the top without gaps, so the first empty one ends the pass.
        if (row[0].text.isEmpty() || row[1].text.isEmpty())
            break;
        applyToPeriod(row[0], row[1], row[2], setting);
    }
}
