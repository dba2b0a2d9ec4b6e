/*
 * Keeps the broadcast steps of a day pattern consistent between tblBroadcast, the host's step list
 * and the edit flags. gfnfCheckBroadcastStep gathers and judges a step, and the add or update
 * method then stores it, relying on the old time key and row sequence gathered there. Steps at one
 * time form a chain: sequence 0 is the head, followers count up from 1, and members carry join
 * flag 1. Writes go through DayStepWrite::run, so a statement and its chain repairs succeed or
 * fail together; adding, updating and deleting then refresh the total time and the chart.
 */
#include "schedule/mdlDayStep.h"

#include "core/ProgramState.h"
#include "core/mdlCodec.h"
#include "core/mdlDisplayText.h"
#include "core/mdlErrorReport.h"
#include "core/mdlLocalSetting.h"
#include "core/mdlMsg.h"
#include "platform/Database.h"
#include "schedule/DayStepWrite.h"
#include "schedule/ShownNumber.h"
#include "schedule/mdlTimeChart.h"
#include "schedule/mdlTotalTime.h"

#include <algorithm>
#include <array>

using namespace DayStep;

namespace {

// One set of edit flags and time-window limits, shared with the BGM and interval code through
// gDayStepState.
DayStepState state;

// Stands in the time column of a follower, whose real time is still held in the key column.
const QString followerMark = QStringLiteral("↓　");

int secondsOf(int hour, int minute, int second) { return hour * 3600 + minute * 60 + second; }

struct KeyTime {
    int hour, minute, second;
};

// Splits a key back into its parts by way of seconds: 12:34:56 is 45296, giving 45296 / 3600 = 12,
// 754 % 60 = 34 and 45296 % 60 = 56.
KeyTime keyTime(const QString &key)
{
    const int sec = gfnlTimeTextToSec(key);
    return {sec / 3600, sec / 60 % 60, sec % 60};
}

int cellValue(DayStepGrid &grid, int row, int col) { return shownNumber(grid.text(row, col)); }

QString displayTime(int hour, int minute, int second)
{
    return gfnsTimeText(hour, minute, second, gState().gfUseSecond);
}

// Its four placeholders are filled by timeParams in this order; a condition added behind it needs
// its own value appended behind those.
const QString atTime = QStringLiteral(
    "fldPatternNo = ? AND fldHour = ? AND fldMinute = ? AND fldSecond = ?");

QVariantList timeParams(int patternNo, int hour, int minute, int second)
{
    return {patternNo, hour, minute, second};
}

// Counts the head and its followers alike, so 1 means a step that stands alone.
int rowsAtTime(Database &db, int patternNo, int hour, int minute, int second)
{
    return db.scalar(QStringLiteral("SELECT count(*) FROM tblBroadcast WHERE ") + atTime,
                     timeParams(patternNo, hour, minute, second)).toInt();
}

// rowid of the pattern's row at that time and sequence, 0 when there is none.
qint64 stepRowId(Database &db, int patternNo, int hour, int minute, int second, int joinSeq)
{
    QVariantList params = timeParams(patternNo, hour, minute, second);
    params << joinSeq;
    return db.scalar(QStringLiteral("SELECT rowid FROM tblBroadcast WHERE ") + atTime +
                         QStringLiteral(" AND fldJoinSeq = ? ORDER BY rowid LIMIT 1"),
                     params).toLongLong();
}

void redrawAfterStepChange(Database &db, DayStepHost &host, int patternNo)
{
    gfniShowTotalTime(db, host, patternNo);
    gsbDrawChartSteps(host, db, patternNo);
}

// ---- chain repairs that throw, so the operation around them rolls back as one ----

void setJoinFlag(Database &db, int patternNo, int hour, int minute, int second, int joinFlg)
{
    // The flag is bound twice: once to be set, once to skip rows that already have it. The edit
    // flag is therefore raised only when a row really changes.
    QVariantList params{joinFlg};
    params << timeParams(patternNo, hour, minute, second) << joinFlg;
    if (db.execute(QStringLiteral("UPDATE tblBroadcast SET fldJoinFlg = ? WHERE ") + atTime +
                       QStringLiteral(" AND fldJoinFlg <> ?"),
                   params) > 0)
        state.gfBroadcastEdited = true;
}

// Renumbers the members of the chain at the step's old time, in the table and in the list. With +1
// it opens a gap after iRowJoinSeq for a new follower, with -1 it closes the gap a deleted member
// left, and with 0 it keeps the numbers and moves the followers to the head's new time. Example
// for -1: deleting 1 from 0, 1, 2, 3 turns 2 and 3 into 1 and 2.
void shiftJoinChain(Database &db, DayStepHost &host, const BroadcastStep &step, int delta)
{
    const KeyTime old = keyTime(step.sTimeKey);
    // For +1 the row the newcomer follows keeps its number, so the shift begins one behind it.
    const int first = delta > 0 ? step.iRowJoinSeq + 1 : step.iRowJoinSeq;
    // Moving up from the end, or down from the front, never lets two rows share a sequence.
    QVariantList params = timeParams(step.iPatternNo, old.hour, old.minute, old.second);
    params << first;
    Statement rows(db, QStringLiteral("SELECT rowid, fldJoinSeq FROM tblBroadcast WHERE ") + atTime +
                           QStringLiteral(" AND fldJoinSeq >= ? ORDER BY fldJoinSeq ") +
                           (delta > 0 ? QStringLiteral("DESC") : QStringLiteral("ASC")),
                   params);
    // The rows are collected before the first update, because the updates change the very columns
    // the query selects and sorts by.
    std::vector<std::pair<qint64, int>> chain;
    while (rows.next())
        chain.emplace_back(rows.value(0).toLongLong(), rows.value(1).toInt());

    // Closing a gap leaves the chain at its time; otherwise the members take the time of the step.
    const KeyTime to = delta < 0 ? old : KeyTime{step.iHour, step.iMinute, step.iSecond};
    DayStepGrid &grid = host.sstBroadcast();
    for (const auto &[rowId, oldSeq] : chain) {
        // The list row has to be found by its old time and sequence, before its cells are
        // rewritten. If the list does not show it, only the table is changed.
        const int listRow = gfniFindStepRow(host, old.hour, old.minute, old.second, oldSeq);
        const int newSeq = oldSeq + delta;
        db.execute(QStringLiteral("UPDATE tblBroadcast SET fldHour = ?, fldMinute = ?, fldSecond = ?, "
                                  "fldJoinSeq = ? WHERE rowid = ?"),
                   {to.hour, to.minute, to.second, newSeq, rowId});
        state.gfBroadcastEdited = true;
        if (listRow == 0)
            continue;
        if (delta >= 0)
            grid.setText(listRow, colKey, gfnsTimeKey(to.hour, to.minute, to.second));
        // Two digits keep the text order used by gsbSortStepList equal to the number order.
        grid.setText(listRow, colJoinSeq, QStringLiteral("%1").arg(newSeq, 2, 10, QLatin1Char('0')));
        // A follower that moves up to head must show its time in place of the follower mark.
        if (newSeq == 0)
            grid.setText(listRow, colTime, displayTime(to.hour, to.minute, to.second));
    }
}

// A chain reduced to one member is a single step again and loses its join flag. The count must be
// taken after the deletion and the shift, which also ensures that the survivor is found in the
// list under sequence 0.
void resetLoneJoinFlag(Database &db, DayStepHost &host, const BroadcastStep &step)
{
    const KeyTime t = keyTime(step.sTimeKey);
    if (rowsAtTime(db, step.iPatternNo, t.hour, t.minute, t.second) != 1)
        return;
    db.execute(QStringLiteral("UPDATE tblBroadcast SET fldJoinFlg = 0 WHERE ") + atTime,
               timeParams(step.iPatternNo, t.hour, t.minute, t.second));
    state.gfBroadcastEdited = true;
    if (const int listRow = gfniFindStepRow(host, t.hour, t.minute, t.second, 0))
        host.sstBroadcast().setText(listRow, colJoinFlg, QStringLiteral("0"));
}

// Runs one write of the step table; on a database error the pattern, the list and the edit
// flags are as they were before, and the error is reported.
template <typename Write>
bool writeSteps(Database &db, DayStepHost &host, Write &&write)
{
    return DayStepWrite::run(db, [&] { host.reloadStepList(); }, std::forward<Write>(write));
}

// Whether a step row may be deleted: it must still exist (a missing one beeps when the operator
// asked for the deletion) and the operator must agree when asked.
bool deleteAgreed(DayStepHost &host, qint64 rowId, bool ask)
{
    if (rowId == 0) {
        if (ask)
            host.beep();
        return false;
    }
    return !ask || gfniShowMsg(1) == mbrYes;
}

} // namespace

// Hands out the state itself, not a copy: the BGM and interval code raises its edit flags through
// this reference.
DayStepState &gDayStepState() { return state; }
void resetDayStepState() { state = DayStepState{}; }

// The key carries seconds even when the display leaves them out, so two steps in the same minute
// stay distinct.
QString gfnsTimeKey(int hour, int minute, int second)
{
    return gfnsTimeText(hour, minute, second, true);
}

// ---- rules ----------------------------------------------------------------------------------

bool gfnfCheckBroadcastStep(Database &db, int mode, DayStepHost &host, int &row, BroadcastStep &step,
                            bool &outside)
{
    DayStepGrid &grid = host.sstBroadcast();
    using C = DayStepControl;
    row = grid.activeRow();
    step.sTimeKey = grid.text(row, colKey);
    step.iRowJoinSeq = cellValue(grid, row, colJoinSeq);
    step.iRowJoinFlg = cellValue(grid, row, colJoinFlg);
    step.iHour = shownNumber(host.text(C::txtHour_0));
    step.iMinute = shownNumber(host.text(C::txtMinute_0));
    step.iSecond = shownNumber(host.text(C::txtSecond_0));
    switch (mode) {
    case dsJoin:
        step.iJoinFlg = 1;
        // Follows the shown step directly; replaced below when the typed time belongs to another
        // chain.
        step.iJoinSeq = shownNumber(host.text(C::lblJoinSeq)) + 1;
        break;
    case dsNew:
        step.iJoinFlg = 0;
        step.iJoinSeq = 0;
        break;
    default:
        step.iJoinFlg = shownNumber(host.text(C::lblJoinFlg));
        step.iJoinSeq = shownNumber(host.text(C::lblJoinSeq));
        break;
    }
    step.sComment = host.text(C::cboComment1_1);
    step.iChime = gfnbChannelFromText(host.text(C::txtChime));
    step.iMessage = shownNumber(host.text(C::txtMessage_0));
    if (step.iMessage != 0) {
        step.iMesRepeat = shownNumber(host.text(C::txtMsgRepeat));
    } else {
        step.iMesRepeat = 1;
        // Without a message there is nothing to repeat, so the field is put back to 1 to agree
        // with the value stored.
        host.setText(C::txtMsgRepeat, QStringLiteral("1"));
    }
    step.iTimeStamp = shownNumber(host.text(C::chkTimeStamp));
    outside = false;

    auto refuse = [](int message) {
        gfniShowMsg(message);
        return false;
    };
    // A step has to do something: a chime, a message or a time signal.
    if (step.iChime == 0 && step.iMessage == 0 && step.iTimeStamp == 0)
        return refuse(13);

    const QString typedKey = gfnsTimeKey(step.iHour, step.iMinute, step.iSecond);
    int existingFlag = 0;
    if (gfnfGetStepAtTime(db, step.iPatternNo, step.iHour, step.iMinute, step.iSecond, existingFlag)) {
        // A new step may not share a time with another; sharing is what the join mode is for.
        // Message 41 is for a chain at that time, 20 for a single step.
        if (mode == dsNew)
            return refuse(existingFlag == 1 ? 41 : 20);
        if (mode == dsJoin) {
            if (typedKey != step.sTimeKey) {
                // The follower goes after the last member of the chain at the typed time.
                step.sTimeKey = typedKey;
                // Searching from the bottom meets the last member first. If that is sequence 2,
                // the newcomer gets 3.
                for (int r = grid.maxRows(); r >= 1; --r) {
                    if (grid.text(r, colKey) == typedKey) {
                        step.iRowJoinSeq = cellValue(grid, r, colJoinSeq);
                        step.iJoinSeq = step.iRowJoinSeq + 1;
                        row = r;
                        break;
                    }
                }
            }
            // Here row is the member to follow and the newcomer needs the one below, so the last
            // row is already refused; for a new step, row is the destination itself.
            if (row >= MaxSteps)
                return refuse(42);
            if (!gfnfCheckJoinCount(db, step.iPatternNo, step.iHour, step.iMinute, step.iSecond))
                return refuse(127);
        } else if (gfniFindStepRow(host, step.iHour, step.iMinute, step.iSecond, step.iRowJoinSeq) != row) {
            // An edited step may keep its time, in which case the search returns its own row.
            // Another row, or 0, means that the typed time is taken by a different step.
            return refuse(existingFlag == 1 ? 41 : 20);
        }
    } else if (mode == dsJoin) {
        // A follower needs a step already stored at the typed time.
        return refuse(138);
    } else if (mode == dsNew) {
        if (!gfnfCheckStepSpacing(db, step.iPatternNo, step.iHour, step.iMinute, step.iSecond, {}))
            return false;
        step.sTimeKey = typedKey;
        row = 1;
        // In a list sorted by time, the first earlier key met from the bottom is the closest one,
        // and the new step goes below it. With no earlier key it goes to row 1. This compares keys
        // as text, as gsbSortStepList does.
        for (int r = grid.maxRows(); r >= 1; --r) {
            const QString key = grid.text(r, colKey);
            if (!key.isEmpty() && key < typedKey) {
                row = r + 1;
                break;
            }
        }
        if (row > MaxSteps)
            return refuse(42);
    } else if (!gfnfCheckStepSpacing(db, step.iPatternNo, step.iHour, step.iMinute, step.iSecond,
                                     step.sTimeKey)) {
        return false;
    }

    // A follower starts with its head, so its time is not judged separately.
    if (mode != dsJoin)
        outside = !gfnfInTimeWindow(step.iHour, step.iMinute, step.iSecond, step.iJoinSeq);
    return true;
}

// Returns the message number of the spacing rule a time would break, or 0 when it is free. It
// shows nothing itself; gfnfCheckStepSpacing adds the message. previousKey is the old time of a
// step being moved and is empty for a new one.
int stepSpacingConflict(Database &db, int patternNo, int hour, int minute, int second,
                        const QString &previousKey)
{
    // A time within 30 seconds of midnight can also collide with the day before or after, which
    // the zone records.
    const int t = secondsOf(hour, minute, second);
    enum class Zone { Start, Middle, End };
    const Zone zone = t < MinSpacing ? Zone::Start : t > DaySeconds - MinSpacing ? Zone::End : Zone::Middle;
    const bool hasPrevious = !previousKey.isEmpty();
    // -1 equals no stored time, so for a new step the exclusion below leaves nothing out.
    const int previous = hasPrevious ? gfnlTimeTextToSec(previousKey) : -1;
    const QString secExpr = QStringLiteral("(fldHour * 3600 + fldMinute * 60 + fldSecond)");

    // Same pattern, same day: nothing closer than 30 seconds, the step's own old time aside.
    const int lo = zone == Zone::Start ? 0 : t - (MinSpacing - 1);
    // The limits are inclusive, so 29 seconds either way is too close and 30 is allowed: around
    // 10:00:00 (36000) the range is 35971 to 36029.
    const int hi = zone == Zone::End ? DaySeconds : t + (MinSpacing - 1);
    const int near = db.scalar(QStringLiteral("SELECT count(*) FROM tblBroadcast WHERE fldPatternNo = ? AND ") +
                                   secExpr + QStringLiteral(" BETWEEN ? AND ? AND ") + secExpr +
                                   QStringLiteral(" <> ?"),
                               {patternNo, lo, hi, previous}).toInt();
    if (near > 0)
        return 149;
    if (zone == Zone::Middle)
        return 0;

    // Across midnight, against every pattern: any two patterns can fall on consecutive days.
    const int from = zone == Zone::Start ? DaySeconds - (MinSpacing - 1) + second : 0;
    const int to = zone == Zone::Start ? DaySeconds : second - (MinSpacing + 1);
    Statement rows(db, QStringLiteral("SELECT fldPatternNo, ") + secExpr +
                           QStringLiteral(" FROM tblBroadcast WHERE ") + secExpr +
                           QStringLiteral(" BETWEEN ? AND ?"),
                   {from, to});
    bool ownPassed = !hasPrevious;
    bool withinPattern = false;
    while (rows.next()) {
        const int rowPattern = rows.value(0).toInt();
        // A row of another pattern decides at once: 150 for a clash with the end of the day
        // before, 151 with the start of the day after. A clash within the pattern is reported only
        // once no other pattern has been met.
        if (rowPattern != patternNo)
            return zone == Zone::Start ? 150 : 151;
        if (!ownPassed && rows.value(1).toInt() == previous) {
            ownPassed = true;   // the step's own row, before it moves
            continue;
        }
        withinPattern = true;
    }
    return withinPattern ? 149 : 0;
}

bool gfnfCheckStepSpacing(Database &db, int patternNo, int hour, int minute, int second,
                          const QString &previousKey)
{
    const int message = stepSpacingConflict(db, patternNo, hour, minute, second, previousKey);
    if (message == 0)
        return true;
    gfniShowMsg(message);
    return false;
}

bool gfnfCheckJoinCount(Database &db, int patternNo, int hour, int minute, int second)
{
    // The count includes the head, and the 1 is the follower about to be added.
    return rowsAtTime(db, patternNo, hour, minute, second) + 1 <= MaxChain;
}

// Looks at the first row stored at the time, which is enough to tell a chain from a single step
// because chain members share the flag. joinFlg is written only when the result is true.
bool gfnfGetStepAtTime(Database &db, int patternNo, int hour, int minute, int second, int &joinFlg)
{
    try {
        const QVariant flag = db.scalar(QStringLiteral("SELECT fldJoinFlg FROM tblBroadcast WHERE ") + atTime +
                                            QStringLiteral(" ORDER BY rowid LIMIT 1"),
                                        timeParams(patternNo, hour, minute, second));
        if (!flag.isValid())
            return false;
        joinFlg = flag.toInt();
        return true;
    } catch (const DbError &) {
        return false;
    }
}

// Finds the list row with a time and sequence, or 0. A match outside the selected row is preferred
// and the selected row is returned only when it is the sole match, which lets the edit check
// notice a second step at the same place.
int gfniFindStepRow(DayStepHost &host, int hour, int minute, int second, int joinSeq)
{
    DayStepGrid &grid = host.sstBroadcast();
    const int selected = grid.activeRow();
    const int wanted = secondsOf(hour, minute, second);
    bool selectedMatches = false;
    for (int r = 1; r <= grid.maxRows(); ++r) {
        const QString key = grid.text(r, colKey);
        if (key.isEmpty() || gfnlTimeTextToSec(key) != wanted || cellValue(grid, r, colJoinSeq) != joinSeq)
            continue;
        if (r != selected)
            return r;
        selectedMatches = true;
    }
    return selectedMatches ? selected : 0;
}

bool gfnfInTimeWindow(int hour, int minute, int second, int joinSeq)
{
    // Followers count as inside, since the window is judged by the head of their chain.
    if (state.gfTimeWindowUse == 0 || joinSeq > 0)
        return true;
    const int t = secondsOf(hour, minute, second);
    return state.glTimeWindowStart <= t && t <= state.glTimeWindowEnd;
}

// Only the two ends of the period are tested, and both limits belong to the window.
bool gfnfPeriodInTimeWindow(std::int32_t startSec, std::int32_t endSec)
{
    if (state.gfTimeWindowUse == 0)
        return true;
    auto inside = [](std::int32_t t) { return state.glTimeWindowStart <= t && t <= state.glTimeWindowEnd; };
    return inside(startSec) && inside(endSec);
}

bool gfnfLoadTimeWindow()
{
    NightCheck check;
    if (!gfnfGetNightCheck(check))
        return false;
    state.gfTimeWindowUse = check.on;
    // With the check off, the limits keep their former values; the window tests return before
    // reading them.
    if (check.on > 0) {
        state.glTimeWindowStart = check.startHour * 3600 + check.startMinute * 60;
        state.glTimeWindowEnd = check.endHour * 3600 + check.endMinute * 60;
    }
    return true;
}

// ---- storage and chains -------------------------------------------------------------------

bool gfnfAddBroadcastStep(Database &db, const BroadcastStep &step, DayStepHost &host)
{
    // Repairs to an existing chain come before the INSERT. Shifting afterwards would also move the
    // new row, because its sequence lies in the shifted range.
    const bool written = writeSteps(db, host, [&] {
        int existingFlag = 0;
        if (gfnfGetStepAtTime(db, step.iPatternNo, step.iHour, step.iMinute, step.iSecond, existingFlag)) {
            if (existingFlag == 0) {
                // A single step becomes the head of a chain.
                if (const int head = gfniFindStepRow(host, step.iHour, step.iMinute, step.iSecond, 0))
                    host.sstBroadcast().setText(head, colJoinFlg, QStringLiteral("1"));
                // No shift is needed here, as the single step keeps sequence 0 and the newcomer
                // becomes 1.
                setJoinFlag(db, step.iPatternNo, step.iHour, step.iMinute, step.iSecond, 1);
            } else {
                // Adding after sequence 1 in a chain 0, 1, 2 turns 2 into 3 and leaves 2 for the
                // newcomer.
                shiftJoinChain(db, host, step, +1);
            }
        }
        db.execute(QStringLiteral("INSERT INTO tblBroadcast (fldPatternNo, fldHour, fldMinute, fldSecond, "
                                  "fldJoinSeq, fldJoinFlg, fldComment, fldChime, fldMessage, fldMesRepeat, "
                                  "fldTimeStamp) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                   {step.iPatternNo, step.iHour, step.iMinute, step.iSecond, step.iJoinSeq, step.iJoinFlg,
                    step.sComment, step.iChime, step.iMessage, step.iMesRepeat, step.iTimeStamp});
        state.gfBroadcastEdited = true;
        return true;
    });
    if (written)
        redrawAfterStepChange(db, host, step.iPatternNo);
    return written;
}

// Rewrites the row found under the step's old time and sequence. That place comes from sTimeKey
// and iRowJoinSeq, the new one from the remaining fields, so the two sets must not be mixed up.
bool gfnfUpdateBroadcastStep(Database &db, DayStepHost &host, const BroadcastStep &step)
{
    const KeyTime old = keyTime(step.sTimeKey);
    const qint64 oldRow = stepRowId(db, step.iPatternNo, old.hour, old.minute, old.second, step.iRowJoinSeq);
    const qint64 clash = stepRowId(db, step.iPatternNo, step.iHour, step.iMinute, step.iSecond, step.iJoinSeq);
    // Finding the step's own row is normal when neither time nor sequence changed; only a
    // different row is a clash.
    if (clash != 0 && clash != oldRow) {
        gfniShowMsg(20);
        return false;
    }
    if (oldRow == 0) {
        // The list shows a step the table no longer holds: reported, not fatal, and the list
        // shown again as the table holds it.
        gsbErrorReport(QStringLiteral("更新なのに登録がない"), false);
        host.reloadStepList();
        return false;
    }
    const bool written = writeSteps(db, host, [&] {
        // Addressed by the rowid found earlier, since time and sequence are among the columns
        // being changed.
        db.execute(QStringLiteral("UPDATE tblBroadcast SET fldHour = ?, fldMinute = ?, fldSecond = ?, "
                                  "fldJoinFlg = ?, fldJoinSeq = ?, fldComment = ?, fldChime = ?, fldMessage = ?, "
                                  "fldMesRepeat = ?, fldTimeStamp = ? WHERE rowid = ?"),
                   {step.iHour, step.iMinute, step.iSecond, step.iJoinFlg, step.iJoinSeq, step.sComment,
                    step.iChime, step.iMessage, step.iMesRepeat, step.iTimeStamp, oldRow});
        state.gfBroadcastEdited = true;
        // A head takes its followers along to its new time.
        if (step.iJoinFlg == 1 && step.iJoinSeq == 0)
            shiftJoinChain(db, host, step, 0);
        return true;
    });
    if (written)
        redrawAfterStepChange(db, host, step.iPatternNo);
    return written;
}

// Removes a single row from the table and leaves its list row, the numbering of the chain and the
// join flags alone. gfnfDeleteStepWithChain is the variant that repairs them.
bool gfnfDeleteStepRow(Database &db, DayStepHost &host, int patternNo, const QString &timeKey, int joinSeq,
                       bool ask)
{
    const KeyTime t = keyTime(timeKey);
    const qint64 rowId = stepRowId(db, patternNo, t.hour, t.minute, t.second, joinSeq);
    if (!deleteAgreed(host, rowId, ask))
        return false;
    const bool written = writeSteps(db, host, [&] {
        db.execute(QStringLiteral("DELETE FROM tblBroadcast WHERE rowid = ?"), {rowId});
        state.gfBroadcastEdited = true;
        return true;
    });
    if (written)
        redrawAfterStepChange(db, host, patternNo);
    return written;
}

// Deletes the step shown in a list row and closes the gap in its chain. Time, sequence and join
// flag are read from the list at the start, because the row is emptied before the repairs run.
bool gfnfDeleteStepWithChain(Database &db, DayStepHost &host, int patternNo, int listRow, bool ask)
{
    DayStepGrid &grid = host.sstBroadcast();
    BroadcastStep step;
    step.iPatternNo = patternNo;
    step.sTimeKey = grid.text(listRow, colKey);
    step.iRowJoinSeq = cellValue(grid, listRow, colJoinSeq);
    const bool joined = cellValue(grid, listRow, colJoinFlg) == 1;
    const KeyTime t = keyTime(step.sTimeKey);
    step.iHour = t.hour;
    step.iMinute = t.minute;
    step.iSecond = t.second;

    // An empty list row has no key and is treated like a missing step.
    const qint64 rowId = step.sTimeKey.isEmpty()
                             ? 0
                             : stepRowId(db, patternNo, t.hour, t.minute, t.second, step.iRowJoinSeq);
    if (!deleteAgreed(host, rowId, ask))
        return false;
    const bool written = writeSteps(db, host, [&] {
        db.execute(QStringLiteral("DELETE FROM tblBroadcast WHERE rowid = ?"), {rowId});
        state.gfBroadcastEdited = true;
        // The row must be emptied before the shift: the next member takes over the deleted
        // sequence, and the old cells would then match the same time and number.
        gsbClearStepRow(host, listRow);
        if (joined) {
            // The shift has to come first. When the head of a pair is deleted, the follower
            // becomes 0 and can then be found and freed of its join flag.
            shiftJoinChain(db, host, step, -1);
            resetLoneJoinFlag(db, host, step);
        }
        return true;
    });
    if (written)
        redrawAfterStepChange(db, host, patternNo);
    return written;
}

void gsbSetJoinFlag(Database &db, int patternNo, int hour, int minute, int second, int joinFlg)
{
    // Only the table is changed here, so there is no list to reload.
    DayStepWrite::run(db, {}, [&] {
        setJoinFlag(db, patternNo, hour, minute, second, joinFlg);
        return true;
    });
}

void gsbShiftJoinChain(Database &db, DayStepHost &host, const BroadcastStep &step, int delta)
{
    writeSteps(db, host, [&] {
        shiftJoinChain(db, host, step, delta);
        return true;
    });
}

void gsbResetLoneJoinFlag(Database &db, DayStepHost &host, const BroadcastStep &step)
{
    writeSteps(db, host, [&] {
        resetLoneJoinFlag(db, host, step);
        return true;
    });
}

// ---- the step list ------------------------------------------------------------------------

void gsbSetStepRow(DayStepHost &host, int row, const BroadcastStep &step)
{
    DayStepGrid &grid = host.sstBroadcast();
    // A time signal takes over the chime column and leaves the message column blank.
    const bool signal = step.iTimeStamp != 0;
    // The texts stand in column order from colTime to colTimeStamp, as the loop below picks them
    // by position; a new column needs its text at the matching place.
    const std::array<QString, 9> texts{
        step.iJoinSeq > 0 ? followerMark : displayTime(step.iHour, step.iMinute, step.iSecond),
        step.sComment,
        signal ? QStringLiteral("時報") : gfnsChannelPad(step.iChime, 1, true),
        signal ? QString() : gfnsChannelPad(step.iMessage, 2, false),
        step.iMessage != 0 ? QString::number(step.iMesRepeat) : QString(),
        gfnsTimeKey(step.iHour, step.iMinute, step.iSecond),
        QStringLiteral("%1").arg(step.iJoinSeq, 2, 10, QLatin1Char('0')),
        QString::number(step.iJoinFlg),
        QString::number(step.iTimeStamp),
    };
    grid.setRedraw(false);
    for (int col = colTime; col <= colTimeStamp; ++col)
        grid.setText(row, col, texts[col - 1]);
    grid.setRedraw(true);
}

void gsbClearStepRow(DayStepHost &host, int row)
{
    DayStepGrid &grid = host.sstBroadcast();
    for (int col = 1; col <= grid.maxCols(); ++col)
        grid.setText(row, col, {});
}

// Sorts the whole list, selects a row and puts the focus on the first usable input field. A
// negative row means the step given by time and sequence, wherever the sort has put it; otherwise
// row is the number to select after sorting.
void gsbSortStepList(DayStepHost &host, int row, int hour, int minute, int second, int joinSeq)
{
    DayStepGrid &grid = host.sstBroadcast();
    grid.setRedraw(false);

    // Steps in time-key then sequence order; empty rows stay after the last step.
    std::vector<QStringList> rows;
    // All cells are copied out first, so writing the sorted rows back cannot overwrite one that is
    // still needed.
    for (int r = 1; r <= grid.maxRows(); ++r) {
        QStringList cells;
        for (int col = 1; col <= grid.maxCols(); ++col)
            cells << grid.text(r, col);
        rows.push_back(cells);
    }
    std::stable_sort(rows.begin(), rows.end(), [](const QStringList &a, const QStringList &b) {
        const QString &ka = a[colKey - 1];
        const QString &kb = b[colKey - 1];
        // When just one key is empty, the row that has a key comes first. Plain text order would
        // put the empty rows at the top.
        if (ka.isEmpty() != kb.isEmpty())
            return kb.isEmpty();
        if (ka != kb)
            return ka < kb;
        return a[colJoinSeq - 1] < b[colJoinSeq - 1];
    });
    for (int r = 1; r <= grid.maxRows(); ++r)
        for (int col = 1; col <= grid.maxCols(); ++col)
            grid.setText(r, col, rows[r - 1][col - 1]);

    int target = row;
    if (row < 0) {
        // The changed step, at its new place in time order.
        target = gfniFindStepRow(host, hour, minute, second, joinSeq);
        // If the step is not in the list, the first row is selected instead.
        if (target == 0)
            target = 1;
    }
    target = std::clamp(target, 1, grid.maxRows());
    grid.selectRow(target);
    // A row near the top is visible from the beginning of the list, so the view returns there.
    if (target < grid.visibleRows())
        grid.setTopRow(1);
    grid.setRedraw(true);

    host.setText(DayStepControl::lblBroadcastNo, QString::number(target));
    host.showSelectedStep();

    using C = DayStepControl;
    // The first enabled field gets the focus; the chime field is the fallback when all three are
    // disabled.
    for (C control : {C::cboComment1_1, C::txtHour_0, C::chkTimeStamp}) {
        if (host.isEnabled(control)) {
            host.setFocusSafe(control);
            return;
        }
    }
    host.setFocusSafe(C::txtChime);
}

// True when the first selected row, or the active row if none is selected, holds a step. A row
// counts as empty when its key is empty, whatever its other cells show.
bool gfnfIsStepRowSelected(DayStepHost &host)
{
    DayStepGrid &grid = host.sstBroadcast();
    const std::vector<int> selected = grid.selectedRows();
    const int first = selected.empty() ? grid.activeRow() : selected.front();
    return first >= 1 && !grid.text(first, colKey).isEmpty();
}

// ---- edit flags ---------------------------------------------------------------------------

void gsbGetEditFlags(bool &steps, bool &bgm, bool &interval)
{
    steps = state.gfBroadcastEdited;
    bgm = state.gfBgmEdited;
    interval = state.gfIntervalEdited;
}

bool gfnfIsStepEdited() { return state.gfBroadcastEdited || state.gfBgmEdited || state.gfIntervalEdited; }

void gsbSetEditFlags(bool steps, bool bgm, bool interval)
{
    state.gfBroadcastEdited = steps;
    state.gfBgmEdited = bgm;
    state.gfIntervalEdited = interval;
}

void gsbClearEditFlags() { gsbSetEditFlags(false, false, false); }
