/*
 * Carries out the operator's add, change and delete commands on one day pattern, both for the
 * fixed-time steps and for the BGM and interval periods. A command reads its input from the host's
 * controls or grid, passes it through the rules, asks where a question is due, and writes to the
 * database before the grid shows the new state. Fixed-time steps go through the day-step engine,
 * which also repairs join chains, and the list is then sorted again. BGM and interval periods keep
 * fixed grid rows, so their cells are rewritten in place without a sort.
 */
#include "schedule/mdlDayStepCommand.h"

#include "core/WaitCursor.h"
#include "core/mdlCodec.h"
#include "core/mdlDisplayText.h"
#include "core/mdlMsg.h"
#include "platform/Database.h"
#include "schedule/DayStepHost.h"
#include "schedule/ShownNumber.h"
#include "schedule/mdlBgmInterval.h"
#include "schedule/mdlDayStep.h"
#include "schedule/mdlDayStepLoad.h"


using namespace DayStep;
using C = DayStepControl;

namespace {

// Rows 1 to 6 of the period grid hold BGM periods and row 7 holds the pattern's interval setting;
// the save and delete commands below branch on this split.
constexpr int IntervalRow = 7;
constexpr int LastBgmRow = 6;

int valueOf(DayStepHost &host, C control) { return shownNumber(host.text(control)); }

} // namespace

void gsbInsertBroadcastStep(DayStepHost &host, Database &db, int patternNo, int mode)
{
    WaitCursor wait;
    DayStepGrid &grid = host.sstBroadcast();
    BroadcastStep step;
    step.iPatternNo = patternNo;
    // The active row and its emptiness are noted before anything changes. Dropping the step at
    // position 64 empties that row, so a test made after it could take an occupied active row for
    // a free one.
    const int noted = grid.activeRow();
    const bool notedEmpty = grid.text(noted, colKey).isEmpty();

    int row = 0;
    bool outside = false;
    if (!gfnfCheckBroadcastStep(db, mode, host, row, step, outside))
        return;
    // The rules give a new step's place in time order, and for a join the step it follows.
    const int place = mode == dsNew ? row : row + 1;
    if (outside && gfniShowMsg(44) != mbrYes)
        return;
    // A key in position 64 means the list is full, so the new step fits only if that last step is
    // given up. Refusing puts the selection back on the noted row.
    if (!grid.text(MaxSteps, colKey).isEmpty()) {
        if (gfniShowMsg(40) != mbrYes) {
            grid.selectRow(noted);
            return;
        }
        // The dropped step leaves its chain as a deletion would.
        if (!gfnfDeleteStepWithChain(db, host, patternNo, MaxSteps, false))
            return;
    }
    // Cleared before the step is stored, so that the table and the list row, both filled from this
    // struct, agree.
    if (patternNo > 99)
        step.sComment.clear();   // the live working copies carry no comments
    if (!gfnfAddBroadcastStep(db, step, host))
        return;

    grid.setRedraw(false);
    int target = noted;
    // An empty active row takes the step directly and the sort moves it to its place. An occupied
    // one must not be overwritten, so a row is inserted at the step's place: a join that follows
    // row 5 goes in at row 6.
    if (!notedEmpty) {
        target = place;
        grid.insertRow(target);
    }
    grid.selectRow(target);
    grid.setRedraw(true);
    gsbSetStepRow(host, target, step);
    gsbSortStepList(host, place, 0, 0, 0, 0);
}

void gsbUpdateBroadcastStep(DayStepHost &host, Database &db, int patternNo)
{
    WaitCursor wait;
    BroadcastStep step;
    step.iPatternNo = patternNo;
    int row = 0;
    bool outside = false;
    if (!gfnfCheckBroadcastStep(db, dsUpdate, host, row, step, outside))
        return;
    // The operator confirms every update; a time outside the window changes the question from 5 to
    // 45 instead of adding a second one.
    if (gfniShowMsg(outside ? 45 : 5) != mbrYes)
        return;
    if (!gfnfUpdateBroadcastStep(db, host, step))
        return;
    host.sstBroadcast().selectRow(row);
    gsbSetStepRow(host, row, step);
    // A changed time can move the step to another row, so the sort gets -1 and finds the row to
    // select by time and sequence.
    gsbSortStepList(host, -1, step.iHour, step.iMinute, step.iSecond, step.iJoinSeq);
}

void gsbDeleteBroadcastStep(DayStepHost &host, Database &db, int patternNo)
{
    DayStepGrid &grid = host.sstBroadcast();
    std::vector<int> rows = grid.selectedRows();
    // With one row selected or none, the command works on the active row.
    if (rows.size() <= 1)
        rows = {grid.activeRow()};
    if (grid.text(rows.front(), colKey).isEmpty()) {
        host.beep();
        return;
    }
    const bool several = rows.size() > 1;
    // Several rows are confirmed once here. For a single row the question is left to the delete
    // call, which gets !several as its ask argument.
    if (several && gfniShowMsg(33) != mbrYes)
        return;

    WaitCursor wait;
    grid.setRedraw(false);
    const int noted = grid.activeRow();
    // A deletion empties its row without moving the others up, so the collected row numbers hold
    // through the loop. The sort must therefore wait until the loop is done. Empty rows within the
    // selection are skipped.
    for (int row : rows) {
        if (!grid.text(row, colKey).isEmpty())
            gfnfDeleteStepWithChain(db, host, patternNo, row, !several);
        grid.selectRow(row);
    }
    gsbSortStepList(host, noted, 0, 0, 0, 0);
}

// Runs only on a right click with exactly Shift and Ctrl held, and after a confirmation. The edit
// flag is set only when rows were really removed, while the list is reloaded and the inputs reset
// even if the pattern was already empty.
void gsbDeleteAllBroadcastSteps(DayStepHost &host, Database &db, int patternNo, int button, int shift)
{
    using namespace DayStepMouse;
    WaitCursor wait;
    if (button != RightButton || shift != (Shift | Ctrl))
        return;
    if (gfniShowMsg(126) != mbrYes)
        return;
    // A refused delete goes to the window's handler, which tells the operator why; the list
    // and the inputs then still show the steps the table holds.
    if (db.execute(QStringLiteral("DELETE FROM tblBroadcast WHERE fldPatternNo = ?"), {patternNo}) > 0)
        gDayStepState().gfBroadcastEdited = true;
    gsbLoadBroadcastGrid(host, db, patternNo);
    const std::pair<C, const char *> inputs[] = {
        {C::txtHour_0, "0"}, {C::txtMinute_0, "0"}, {C::txtChime, "0"}, {C::txtMessage_0, "0"},
        {C::txtMsgRepeat, "1"}, {C::lblTotalHour, "0"}, {C::lblTotalMinute, "0"}};
    for (const auto &[control, text] : inputs)
        host.setText(control, QString::fromLatin1(text));
    host.sstBroadcast().selectRow(1);
    host.setText(C::lblBroadcastNo, QStringLiteral("1"));
    host.showSelectedStep();
}

void gsbSetBgmIntervalStep(DayStepHost &host, Database &db, int patternNo)
{
    WaitCursor wait;
    BgmIntervalStep step;
    step.iPatternNo = patternNo;
    step.iStartHour = valueOf(host, C::txtHour_1);
    step.iStartMinute = valueOf(host, C::txtMinute_1);
    step.iStartSecond = valueOf(host, C::txtSecond_1);
    step.iEndHour = valueOf(host, C::txtHour_2);
    if (step.iEndHour == 24) {
        // Midnight at the end of the day: whatever the boxes held, the end is 24:00:00.
        host.setText(C::txtMinute_2, QStringLiteral("0"));
        host.setText(C::txtSecond_2, QStringLiteral("0"));
    } else {
        step.iEndMinute = valueOf(host, C::txtMinute_2);
        step.iEndSecond = valueOf(host, C::txtSecond_2);
    }
    step.sComment = host.text(C::cboComment1_2);
    step.iMessage = valueOf(host, C::txtMessage_7);
    host.setFocusSafe(C::txtHour_1);

    DayStepGrid &grid = host.sstStep();
    const int active = grid.activeRow();
    // The stored period's keys are taken before columns 5 and 6 are overwritten below; on an empty
    // row they are empty.
    step.sOldStartKey = grid.text(active, 5);
    step.sOldEndKey = grid.text(active, 6);

    const int start = gfnlHmsToSec(step.iStartHour, step.iStartMinute, step.iStartSecond);
    const int end = gfnlHmsToSec(step.iEndHour, step.iEndMinute, step.iEndSecond);
    // A period must end after it starts and within the same day. An end of 24:00:00 gives 86400
    // and is allowed, while 22:00:00 to 02:00:00 gives 79200 and 7200 and is refused.
    if (end <= start || end > DaySeconds) {
        gfniShowMsg(9);
        return;
    }
    const bool outside = !gfnfPeriodInTimeWindow(start, end);

    int row = active;
    if (valueOf(host, C::lblStepNo) <= LastBgmRow) {
        // The overlap check comes first, so a clashing BGM period is not saved. The interval
        // branch makes no such check here.
        if (!gfnfCheckBgmOverlap(db, step) || !gfnfSaveBgm(db, host, step, outside))
            return;
        grid.setText(row, 3, gfnvBgmListText(step.sComment, step.iMessage));
        grid.setText(row, 4, QString::number(step.iMessage));
    } else {
        step.iInterval = valueOf(host, C::txtInterval);
        std::size_t used = 0;
        // Boxes showing 0 are skipped and the rest close up in order: 0, 5, 0, 8, 0, 0 is stored
        // as 5, 8 with used at 2. An interval without a single message is refused.
        for (C box : {C::txtMessage_1, C::txtMessage_2, C::txtMessage_3, C::txtMessage_4, C::txtMessage_5,
                      C::txtMessage_6}) {
            if (const int message = valueOf(host, box))
                step.iBroadcast[used++] = message;
        }
        if (used == 0) {
            gfniShowMsg(12);
            return;
        }
        if (!gfnfSaveInterval(db, host, step, outside))
            return;
        // The interval has one fixed row, whichever row is active.
        row = IntervalRow;
        grid.setText(row, 3, gfnvIntervalListText(step.iInterval, step.iBroadcast));
        grid.setText(row, 4, QString());
    }
    grid.setText(row, 1, gfnsTimeText(step.iStartHour, step.iStartMinute, step.iStartSecond, false));
    grid.setText(row, 2, gfnsTimeText(step.iEndHour, step.iEndMinute, step.iEndSecond, false));
    // These keys identify the period when it is next changed or deleted, so they must match what
    // was just saved.
    grid.setText(row, 5, gfnsTimeKey(step.iStartHour, step.iStartMinute, step.iStartSecond));
    grid.setText(row, 6, gfnsTimeKey(step.iEndHour, step.iEndMinute, step.iEndSecond));
    // The next BGM row is offered for the next entry; the last one and the interval stay.
    if (row >= 1 && row < LastBgmRow)
        host.setText(C::lblStepNo, QString::number(row + 1));
    host.showBgmIntervalStep();
}

void gsbDeleteBgmIntervalStep(DayStepHost &host, Database &db, int patternNo)
{
    DayStepGrid &grid = host.sstStep();
    const int row = grid.activeRow();
    const QString startKey = grid.text(row, 5);
    const QString endKey = grid.text(row, 6);
    if (startKey.isEmpty() || endKey.isEmpty()) {
        host.beep();
        return;
    }
    WaitCursor wait;
    // A BGM period is found by its start and end keys, whereas the interval needs only the pattern
    // number. The cells are cleared only after the delete succeeds.
    const bool deleted = valueOf(host, C::lblStepNo) <= LastBgmRow
                             ? gfnfDeleteBgm(db, host, patternNo, startKey, endKey)
                             : gfnfDeleteInterval(db, host, patternNo);
    if (!deleted)
        return;
    for (int col = 1; col <= 6; ++col)
        grid.setText(row, col, QString());
    host.showBgmIntervalStep();
    host.setFocusSafe(C::txtHour_1);
}
