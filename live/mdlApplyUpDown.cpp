/*
 * Writes a copy of one pattern's rows under another pattern number with a shift or pause setting
 * applied, and collects the texts and colours that mark the affected rows on a display. Each table
 * goes the same way: the source rows are read into memory, the setting's rule is run on each time
 * or period, a mark is recorded, and the rows not dropped are inserted for the target. Broadcast
 * steps have their own mark list, while interval and BGM periods share another. All of it runs in
 * one transaction.
 */
#include "live/mdlApplyUpDown.h"

#include "core/mdlDisplayText.h"
#include "live/mdlTodaySchedule.h"
#include "platform/Database.h"

namespace {

QString timeText(const ClockTime &t, bool withSeconds) { return gfnsTimeText(t.hour, t.minute, t.second, withSeconds); }

struct StoredStep {
    ClockTime time;
    int joinSeq = 0, joinFlg = 0, chime = 0, message = 0, repeat = 1, timeStamp = 0;
    QString comment;
};

struct Period {
    ClockTime start, end;
};

// Expects the six columns of kPeriodFields first in the query, which is why the callers read their
// own columns from 6 on.
Period periodOf(const Statement &rows)
{
    return {{rows.value(0).toInt(), rows.value(1).toInt(), rows.value(2).toInt()},
            {rows.value(3).toInt(), rows.value(4).toInt(), rows.value(5).toInt()}};
}

// Seven values, the pattern number and then the times in the order of kPeriodFields, to match the
// start of both period INSERT lists.
QVariantList periodParams(int patternNo, const Period &p)
{
    return {patternNo, p.start.hour, p.start.minute, p.start.second, p.end.hour, p.end.minute, p.end.second};
}

// The period rule on one row, its mark kept.
std::uint8_t applyRange(const UpDownSetting &setting, int row, Period &period, UpDownResult &result)
{
    // The rule gets the caller's period itself, so the texts below and the caller's INSERT both
    // use the times as they stand after this call.
    const std::uint8_t code = fnbUpDownRange(setting, period.start, period.end);
    const PeriodMarks marks = gfnPeriodMarks(code, setting.meUpDown);
    UpDownRowMark mark{row, {{1, timeText(period.start, false)}, {2, timeText(period.end, false)}}, {}};
    if (marks.dropped)
        for (int col = 1; col <= 3; ++col)
            mark.colours.emplace_back(col, kDroppedColour);
    // A colour of 0 means that this end of the period gets no colour entry.
    if (marks.startColour)
        mark.colours.emplace_back(1, marks.startColour);
    if (marks.endColour)
        mark.colours.emplace_back(2, marks.endColour);
    // Gathered over all rows: once one period is marked, later unmarked ones do not clear the
    // flag. The row entry itself is added even for an unmarked period, unlike the broadcast steps.
    result.mfUpDownMarked = result.mfUpDownMarked || marks.marked();
    result.step.push_back(std::move(mark));
    return code;
}

const QString kPeriodFields = QStringLiteral(
    "fldStartHour, fldStartMinute, fldStartSecond, fldEndHour, fldEndMinute, fldEndSecond");

void applySteps(Database &db, const UpDownSetting &setting, int source, int target, bool useSecond, UpDownResult &result)
{
    // The rows are read out completely and the statement is closed at the end of the inner block,
    // so no query is still open on tblBroadcast when the inserts into it begin.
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
        // Counts every source row, dropped ones included, so marks keep the source's numbering: if
        // the second of three steps is dropped, the third is still row 3.
        ++row;
        const std::uint8_t code = gfnbUpDownStep(setting, step.time);
        if (code != kUpDownKept) {
            // A step with a non-zero fldJoinSeq shows an arrow in place of its time. A dropped
            // step is coloured over columns 1 to 5, any other changed step in column 1 only.
            UpDownRowMark mark{row, {{1, step.joinSeq != 0 ? QStringLiteral("↓　") : timeText(step.time, useSecond)}}, {}};
            if (code == kUpDownDropped) {
                for (int col = 1; col <= 5; ++col)
                    mark.colours.emplace_back(col, kDroppedColour);
            } else {
                mark.colours.emplace_back(1, gfnlShiftColour(setting.meUpDown));
            }
            result.broadcast.push_back(std::move(mark));
            result.mfUpDownMarked = true;
        }
        // A dropped step leaves its mark but no row in the target; a kept one is inserted without
        // a mark.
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
            // Columns 6 to 12 are seven values carried over untouched; with the seven from
            // periodParams they fill the 14 placeholders of the INSERT.
            for (int col = 6; col <= 12; ++col)
                interval.rest << rows.value(col);
            intervals.push_back(interval);
        }
    }
    for (Interval &interval : intervals) {
        // The interval's mark has the fixed row 7, in the same list where the BGM periods are
        // numbered from 1.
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
        // The row number goes up before the rule decides, so a dropped period still uses its
        // number.
        if (applyRange(setting, ++row, bgm.period, result) == kUpDownDropped)
            continue;
        db.execute(QStringLiteral("INSERT INTO tblBgm (fldPatternNo, %1, fldComment, fldMessage) "
                                  "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)").arg(kPeriodFields),
                   periodParams(target, bgm.period) << bgm.comment << bgm.message);
    }
}

} // namespace

UpDownResult sbApplyUpDown(Database &schedule, const UpDownSetting &setting, int sourcePatternNo, int targetPatternNo,
                           bool schoolMode, bool useSecond)
{
    UpDownResult result;
    Transaction rows(schedule);
    // The target is cleared before the source is read, so the two pattern numbers must differ.
    sbDeletePatternRows(schedule, targetPatternNo);
    applySteps(schedule, setting, sourcePatternNo, targetPatternNo, useSecond, result);
    // In school mode only the broadcast steps are carried over, and result.step stays empty.
    if (!schoolMode) {
        applyInterval(schedule, setting, sourcePatternNo, targetPatternNo, result);
        applyBgm(schedule, setting, sourcePatternNo, targetPatternNo, result);
    }
    // Committing comes last, so an exception in any step above leaves the function before the new
    // rows are committed.
    rows.commit();
    return result;
}
