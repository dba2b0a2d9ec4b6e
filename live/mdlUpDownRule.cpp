/*
 * Decides what a shift or a pause does to a time of day by comparing three instants: the
 * reference, the reference after the shift, and the time itself. The period rule runs the time
 * rule on start and end under the shift and then again under the pause, each run working on the
 * times the previous one left. The step rule does the same for a single time. The result codes
 * then select the row colours, so the code sums and the tests in gfnPeriodMarks must stay in step.
 */
#include "live/mdlUpDownRule.h"

namespace {

// 24:00:00 gives 86400, which sorts after every other time and which onDay turns into midnight of
// the next day.
int secondsOf(const ClockTime &time) { return time.hour * 3600 + time.minute * 60 + time.second; }

// Every time is placed on the reference's calendar day and all sums are normalised, so moving
// a time can cross midnight into the day before or after. UTC keeps the sums free of clock
// changes.
QDateTime onDay(const QDate &day, int seconds) { return QDateTime(day, QTime(0, 0), Qt::UTC).addSecs(seconds); }

// The date of `when` is lost here, so a crossing into another day must be settled before the call.
void setTime(ClockTime &time, const QDateTime &when)
{
    const QTime t = when.time();
    time = {t.hour(), t.minute(), t.second()};
}

} // namespace

std::uint8_t fnbUpDownTime(const UpDownSetting &setting, int which, int kind, ClockTime &time)
{
    QDateTime reference;
    int minutes = 0;
    if (kind == skEarlier || kind == skLater) {
        reference = setting.mdUpDownTime;
        minutes = setting.miAddMinute;
    } else if (kind == skPause) {
        // The minutes stay 0 for a pause, so t0 equals r and every time before the pause is kept
        // by the first test below.
        reference = setting.mdSuspendTime;
    } else {
        return kUpDownKept;
    }
    const QDate day = reference.date();
    const QTime at = reference.time();
    const QDateTime r = onDay(day, at.hour() * 3600 + at.minute() * 60 + at.second());
    const QDateTime t0 = r.addSecs(minutes * 60);
    const QDateTime t = onDay(day, secondsOf(time));
    const QDateTime moved = t.addSecs(minutes * 60);

    // With a reference of 9:00 and -30 minutes, t0 is 8:30: a step at 8:20 is kept and one at 8:45
    // is dropped, while a start or end at 8:45 becomes 8:30. For a later shift t0 lies after r, so
    // all times before the reference are kept.
    if (t < r) {
        if (t < t0)
            return kUpDownKept;
        // Only an earlier shift gets here: the time lies in the stretch it overruns.
        switch (which) {
        case udStep:
            return kUpDownDropped;
        case udStart:
            if (t == t0)
                return kUpDownKept;
            // The stretch begins on the day before, as with a reference of 0:10 and -30 minutes: a
            // start at 0:05 is held at 0:00:00, and one already there is kept.
            if (t0.date() < t.date()) {
                if (secondsOf(time) == 0)
                    return kUpDownKept;
                time = {0, 0, 0};
                return kUpDownMoved;
            }
            setTime(time, t0);
            return kUpDownMoved;
        default:
            if (t0.date() != t.date())
                return kUpDownDropped;
            if (t0 < t) {
                setTime(time, t0);
                return kUpDownMoved;
            }
            return kUpDownKept;
        }
    }

    bool dayTest = true;
    // 24:00:00 already lies on the next date, so the date test would wrongly drop an end pulled
    // back to 23:30.
    if (time.hour == 24) {
        if (moved > t)
            return kUpDownKept;   // the end of the day stays the end of the day
        dayTest = false;
    }
    // A period is cut at the edges of the day. Thirty minutes later, an end at 23:50 becomes
    // 24:00:00 but a start at 23:50 is dropped; thirty minutes earlier, a start at 0:20 becomes
    // 0:00:00. A step that leaves the day is dropped either way.
    if (dayTest && moved.date() != t.date()) {
        switch (which) {
        case udStart:
            if (moved.date() < t.date()) {
                time = {0, 0, 0};
                return kUpDownMoved;
            }
            return kUpDownDropped;
        case udEnd:
            if (moved.date() > t.date()) {
                time = {24, 0, 0};
                return kUpDownMoved;
            }
            return kUpDownDropped;
        default:
            return kUpDownDropped;
        }
    }
    // Steps and starts at or after the pause end here. An end falls through and reports moved,
    // which fnbUpDownRange reads as a period that runs up to or past the pause.
    if (which != udEnd && kind == skPause)
        return kUpDownDropped;
    setTime(time, moved);
    return kUpDownMoved;
}

std::uint8_t fnbUpDownRange(const UpDownSetting &setting, ClockTime &start, ClockTime &end)
{
    std::uint8_t code = 0;
    std::uint8_t result = fnbUpDownTime(setting, udStart, setting.meUpDown, start);
    if (result == kUpDownDropped)
        return kUpDownDropped;
    if (result == kUpDownMoved)
        code += 1;
    result = fnbUpDownTime(setting, udEnd, setting.meUpDown, end);
    if (result == kUpDownDropped)
        return kUpDownDropped;
    if (result == kUpDownMoved)
        code += 2;
    // The shift can squeeze a period to nothing: with 9:00 and -30 minutes, 8:40 to 8:50 becomes
    // 8:30 to 8:30.
    if (secondsOf(start) >= secondsOf(end))
        return kUpDownDropped;
    if (fnbUpDownTime(setting, udStart, setting.meSuspend, start) != kUpDownKept)
        return kUpDownDropped;
    result = fnbUpDownTime(setting, udEnd, setting.meSuspend, end);
    if (result == kUpDownDropped)
        return kUpDownDropped;
    if (result == kUpDownMoved) {
        // The period runs on past the pause: it ends there.
        const QTime pause = setting.mdSuspendTime.time();
        const ClockTime pauseTime{pause.hour(), pause.minute(), pause.second()};
        // An end exactly on the pause time also comes back as moved but needs no cut, hence the
        // comparison. An end of 24:00:00 comes back as 0:00:00 and is replaced by the pause time
        // here.
        if (secondsOf(end) != secondsOf(pauseTime)) {
            end = pauseTime;
            code += 10;
        }
    }
    return code;
}

std::uint8_t gfnbUpDownStep(const UpDownSetting &setting, ClockTime &time)
{
    std::uint8_t code = fnbUpDownTime(setting, udStep, setting.meUpDown, time);
    // The pause is tested on the time as the shift left it.
    if (code != kUpDownDropped && fnbUpDownTime(setting, udStep, setting.meSuspend, time) != kUpDownKept)
        code = kUpDownDropped;
    return code;
}

std::uint32_t gfnlShiftColour(int kind)
{
    switch (kind) {
    case 1:
        return kEarlierColour;
    case 2:
        return kLaterColour;
    default:
        return kDroppedColour;
    }
}

PeriodMarks gfnPeriodMarks(std::uint8_t code, int shiftKind)
{
    PeriodMarks marks;
    // This must be tested first, since 9 is odd and above 2 and would otherwise pass as a moved
    // start and end.
    if (code == kUpDownDropped) {
        marks.dropped = true;
        return marks;
    }
    // Only a moved start makes the sum odd, as 2 and 10 are even. Code 13 therefore colours the
    // start by the shift and the end as cut back.
    if (code % 2 == 1)
        marks.startColour = gfnlShiftColour(shiftKind);
    if (code >= 2)
        marks.endColour = code >= 10 ? kCutBackColour : gfnlShiftColour(shiftKind);
    return marks;
}
