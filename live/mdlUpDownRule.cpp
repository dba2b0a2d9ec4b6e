#include "live/mdlUpDownRule.h"

#include "core/mdlDisplayText.h"
#include "live/mdlTodaySchedule.h"
#include "platform/Database.h"

namespace {

constexpr qint64 kDay = 24 * 3600;

// Seconds from midnight of the reference day; the calendar day is floor(seconds / day).
qint64 secondsOf(const ClockTime &t) { return qint64(t.hour) * 3600 + t.minute * 60 + t.second; }
qint64 dayOf(qint64 seconds) { return seconds >= 0 ? seconds / kDay : -((-seconds + kDay - 1) / kDay); }

ClockTime timeOfDay(qint64 seconds)
{
    const qint64 s = seconds - dayOf(seconds) * kDay;
    return {int(s / 3600), int(s / 60 % 60), int(s % 60)};
}

// A time compared within its day, an end of 24:00:00 at the day's end.
qint64 dayPosition(const ClockTime &t) { return t.hour >= 24 ? kDay : secondsOf(t); }

QString timeText(const ClockTime &t, bool withSeconds) { return gfnsTimeText(t.hour, t.minute, t.second, withSeconds); }

struct StoredStep {
    ClockTime time;
    int joinSeq = 0, joinFlg = 0, chime = 0, message = 0, repeat = 1, timeStamp = 0;
    QString comment;
};

struct Period {
    ClockTime start, end;
};

Period periodOf(const Statement &rows)
{
    return {{rows.value(0).toInt(), rows.value(1).toInt(), rows.value(2).toInt()},
            {rows.value(3).toInt(), rows.value(4).toInt(), rows.value(5).toInt()}};
}

QVariantList periodParams(int patternNo, const Period &p)
{
    return {patternNo, p.start.hour, p.start.minute, p.start.second, p.end.hour, p.end.minute, p.end.second};
}

// The period rule on one row, its mark kept.
std::uint8_t applyRange(const UpDownSetting &setting, int row, Period &period, UpDownResult &result)
{
    const std::uint8_t code = fnbUpDownRange(setting, period.start, period.end);
    UpDownRowMark mark = gfnPeriodMark(row, period.start, period.end, code, setting.meUpDown);
    if (!mark.colours.empty())
        result.mfUpDownMarked = true;
    result.step.push_back(std::move(mark));
    return code;
}

const QString kPeriodFields = QStringLiteral(
    "fldStartHour, fldStartMinute, fldStartSecond, fldEndHour, fldEndMinute, fldEndSecond");

void applySteps(Database &db, const UpDownSetting &setting, int source, int target, bool useSecond, UpDownResult &result)
{
    std::vector<StoredStep> steps;
    {
        Statement rows(db, QStringLiteral("SELECT fldHour, fldMinute, fldSecond, fldJoinSeq, fldJoinFlg, fldChime, "
                                          "fldMessage, fldMesRepeat, fldTimeStamp, fldComment FROM tblBroadcast "
                                          "WHERE fldPatternNo = ? ORDER BY fldHour, fldMinute, fldSecond, fldJoinSeq"),
                       {source});
        while (rows.next())
            steps.push_back({{rows.value(0).toInt(), rows.value(1).toInt(), rows.value(2).toInt()},
                             rows.value(3).toInt(), rows.value(4).toInt(), rows.value(5).toInt(),
                             rows.value(6).toInt(), rows.value(7).toInt(), rows.value(8).toInt(),
                             rows.value(9).toString()});
    }
    int row = 0;
    for (StoredStep &step : steps) {
        ++row;
        const std::uint8_t code = gfnbUpDownStep(setting, step.time);
        if (code != kUpDownKept) {
            result.broadcast.push_back(
                gfnStepMark(row, step.time, step.joinSeq != 0, code, setting.meUpDown, useSecond));
            result.mfUpDownMarked = true;
        }
        if (code == kUpDownDropped)
            continue;
        db.execute(QStringLiteral("INSERT INTO tblBroadcast (fldPatternNo, fldHour, fldMinute, fldSecond, fldJoinSeq, "
                                  "fldJoinFlg, fldComment, fldChime, fldMessage, fldMesRepeat, fldTimeStamp) "
                                  "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                   {target, step.time.hour, step.time.minute, step.time.second, step.joinSeq, step.joinFlg,
                    step.comment, step.chime, step.message, step.repeat, step.timeStamp});
    }
}

void applyInterval(Database &db, const UpDownSetting &setting, int source, int target, UpDownResult &result)
{
    struct Interval {
        Period period;
        QVariantList rest;   // fldInterval, fldBroadcast1-6
    };
    std::vector<Interval> intervals;
    {
        Statement rows(db, QStringLiteral("SELECT %1, fldInterval, fldBroadcast1, fldBroadcast2, fldBroadcast3, "
                                          "fldBroadcast4, fldBroadcast5, fldBroadcast6 FROM tblInterval "
                                          "WHERE fldPatternNo = ?").arg(kPeriodFields),
                       {source});
        while (rows.next()) {
            Interval interval{periodOf(rows), {}};
            for (int col = 6; col <= 12; ++col)
                interval.rest << rows.value(col);
            intervals.push_back(interval);
        }
    }
    for (Interval &interval : intervals) {
        if (applyRange(setting, 7, interval.period, result) == kUpDownDropped)
            continue;
        db.execute(QStringLiteral("INSERT INTO tblInterval (fldPatternNo, %1, fldInterval, fldBroadcast1, fldBroadcast2, "
                                  "fldBroadcast3, fldBroadcast4, fldBroadcast5, fldBroadcast6) "
                                  "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)").arg(kPeriodFields),
                   periodParams(target, interval.period) + interval.rest);
    }
}

void applyBgm(Database &db, const UpDownSetting &setting, int source, int target, UpDownResult &result)
{
    struct Bgm {
        Period period;
        QString comment;
        int message = 0;
    };
    std::vector<Bgm> periods;
    {
        Statement rows(db, QStringLiteral("SELECT %1, fldComment, fldMessage FROM tblBgm WHERE fldPatternNo = ? "
                                          "ORDER BY fldStartHour, fldStartMinute, fldStartSecond").arg(kPeriodFields),
                       {source});
        while (rows.next())
            periods.push_back({periodOf(rows), rows.value(6).toString(), rows.value(7).toInt()});
    }
    int row = 0;
    for (Bgm &bgm : periods) {
        if (applyRange(setting, ++row, bgm.period, result) == kUpDownDropped)
            continue;
        db.execute(QStringLiteral("INSERT INTO tblBgm (fldPatternNo, %1, fldComment, fldMessage) "
                                  "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)").arg(kPeriodFields),
                   periodParams(target, bgm.period) << bgm.comment << bgm.message);
    }
}

} // namespace

std::uint32_t gfnlShiftColour(int kind)
{
    switch (kind) {
    case skEarlier: return kEarlierColour;
    case skLater: return kLaterColour;
    default: return kDroppedColour;
    }
}

std::uint8_t fnbUpDownTime(const UpDownSetting &setting, int which, int kind, ClockTime &time)
{
    if (kind != skEarlier && kind != skLater && kind != skPause)
        return kUpDownKept;
    const QDateTime &reference = kind == skPause ? setting.mdSuspendTime : setting.mdUpDownTime;
    const qint64 shift = kind == skPause ? 0 : qint64(setting.miAddMinute) * 60;
    const qint64 r = reference.time().msecsSinceStartOfDay() / 1000;
    const qint64 t0 = r + shift;      // the reference moved
    const qint64 t = secondsOf(time); // the time on the reference's day
    const qint64 moved = t + shift;

    if (t < r) {
        if (t < t0)
            return kUpDownKept;
        // Only an earlier shift gets here: the time lies in the stretch the shift overruns.
        if (which == udStep)
            return kUpDownDropped;
        if (which == udStart) {
            if (t == t0 || (dayOf(t0) < dayOf(t) && t == 0))
                return kUpDownKept;
            time = dayOf(t0) < dayOf(t) ? ClockTime{0, 0, 0} : timeOfDay(t0);
            return kUpDownMoved;
        }
        if (dayOf(t0) != dayOf(t))
            return kUpDownDropped;
        if (t0 == t)
            return kUpDownKept;
        time = timeOfDay(t0);
        return kUpDownMoved;
    }

    bool dayTest = true;
    if (time.hour >= 24) {
        // An end of 24:00:00 stays under a later shift.
        if (moved > t)
            return kUpDownKept;
        dayTest = false;
    }
    if (dayTest && dayOf(moved) != dayOf(t)) {
        // The shift carried the time over midnight.
        const bool earlier = dayOf(moved) < dayOf(t);
        if (which == udStart && earlier)
            time = {0, 0, 0};
        else if (which == udEnd && !earlier)
            time = {24, 0, 0};
        else
            return kUpDownDropped;
        return kUpDownMoved;
    }
    if (which != udEnd && kind == skPause)
        return kUpDownDropped;
    time = timeOfDay(moved);
    return kUpDownMoved;
}

std::uint8_t fnbUpDownRange(const UpDownSetting &setting, ClockTime &start, ClockTime &end)
{
    std::uint8_t code = 0;
    switch (fnbUpDownTime(setting, udStart, setting.meUpDown, start)) {
    case kUpDownMoved: code += kUpDownStartMoved; break;
    case kUpDownDropped: return kUpDownDropped;
    }
    switch (fnbUpDownTime(setting, udEnd, setting.meUpDown, end)) {
    case kUpDownMoved: code += kUpDownEndMoved; break;
    case kUpDownDropped: return kUpDownDropped;
    }
    if (dayPosition(start) >= dayPosition(end))
        return kUpDownDropped;
    if (fnbUpDownTime(setting, udStart, setting.meSuspend, start) != kUpDownKept)
        return kUpDownDropped;
    ClockTime paused = end;
    switch (fnbUpDownTime(setting, udEnd, setting.meSuspend, paused)) {
    case kUpDownDropped:
        return kUpDownDropped;
    case kUpDownMoved: {
        // The period runs on past the pause: it ends there.
        const QTime pause = setting.mdSuspendTime.time();
        const ClockTime cut{pause.hour(), pause.minute(), pause.second()};
        if (secondsOf(end) != secondsOf(cut)) {
            end = cut;
            code += kUpDownEndCut;
        }
        break;
    }
    }
    return code;
}

std::uint8_t gfnbUpDownStep(const UpDownSetting &setting, ClockTime &time)
{
    const std::uint8_t code = fnbUpDownTime(setting, udStep, setting.meUpDown, time);
    if (code != kUpDownDropped && fnbUpDownTime(setting, udStep, setting.meSuspend, time) != kUpDownKept)
        return kUpDownDropped;
    return code;
}

UpDownRowMark gfnStepMark(int row, const ClockTime &time, bool follower, std::uint8_t code, int shiftKind,
                          bool withSeconds)
{
    UpDownRowMark mark{row, {}, {}};
    if (code == kUpDownKept)
        return mark;
    mark.texts.emplace_back(1, follower ? QStringLiteral("↓　") : timeText(time, withSeconds));
    if (code == kUpDownDropped) {
        for (int col = 1; col <= 5; ++col)
            mark.colours.emplace_back(col, kDroppedColour);
    } else {
        mark.colours.emplace_back(1, gfnlShiftColour(shiftKind));
    }
    return mark;
}

UpDownRowMark gfnPeriodMark(int row, const ClockTime &start, const ClockTime &end, std::uint8_t code, int shiftKind)
{
    UpDownRowMark mark{row, {{1, timeText(start, false)}, {2, timeText(end, false)}}, {}};
    if (code == kUpDownDropped) {
        for (int col = 1; col <= 3; ++col)
            mark.colours.emplace_back(col, kDroppedColour);
        return mark;
    }
    if (code % 2 == 1)
        mark.colours.emplace_back(1, gfnlShiftColour(shiftKind));
    if (code >= kUpDownEndMoved)
        mark.colours.emplace_back(2, code >= kUpDownEndCut ? kCutBackColour : gfnlShiftColour(shiftKind));
    return mark;
}

UpDownResult sbApplyUpDown(Database &schedule, const UpDownSetting &setting, int sourcePatternNo, int targetPatternNo,
                           bool schoolMode, bool useSecond)
{
    UpDownResult result;
    Transaction rows(schedule);
    sbDeletePatternRows(schedule, targetPatternNo);
    applySteps(schedule, setting, sourcePatternNo, targetPatternNo, useSecond, result);
    if (!schoolMode) {
        applyInterval(schedule, setting, sourcePatternNo, targetPatternNo, result);
        applyBgm(schedule, setting, sourcePatternNo, targetPatternNo, result);
    }
    rows.commit();
    return result;
}
