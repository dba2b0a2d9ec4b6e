/*
 * Reads a day pattern from the database into the editor's header, its two lists and its chart.
 * Each list is cleared, filled with redrawing off and then followed by the drawing of its part of
 * the chart. BGM periods and the interval broadcast share one list and the same six leading time
 * fields, so one helper writes the times of both. The interval's values are also loaded into the
 * input boxes on their own, because the list keeps them only as a combined text.
 */
#include "schedule/mdlDayStepLoad.h"

#include "core/ProgramState.h"
#include "core/mdlDisplayText.h"
#include "platform/Database.h"
#include "schedule/DayStepHost.h"
#include "schedule/mdlBgmInterval.h"
#include "schedule/mdlDayStep.h"
#include "schedule/mdlTimeChart.h"

#include <array>

using C = DayStepControl;

namespace {

// Rows below this one are for BGM periods; this row is kept for the interval broadcast.
constexpr int IntervalRow = 7;

// Columns 1, 2, 5 and 6 of a BGM/interval row: the times without and with seconds.
void setPeriodTimes(DayStepGrid &grid, int row, const Statement &period)
{
    // first is the index of an hour field, with minute and second right after it: 0 for the start
    // and 3 for the end.
    auto at = [&](int first, bool seconds) {
        return gfnsTimeText(period.value(first).toInt(), period.value(first + 1).toInt(),
                                     period.value(first + 2).toInt(), seconds);
    };
    grid.setText(row, 1, at(0, false));
    grid.setText(row, 2, at(3, false));
    grid.setText(row, 5, at(0, true));
    grid.setText(row, 6, at(3, true));
}

// These fields lead both queries, so indexes 0 to 5 are the times and a query's own fields begin
// at 6. Changing the order here shifts what setPeriodTimes reads.
const QString periodFields = QStringLiteral(
    "fldStartHour, fldStartMinute, fldStartSecond, fldEndHour, fldEndMinute, fldEndSecond");

// The pattern's interval broadcast: the six times, the minutes and the six messages.
QString intervalQuery()
{
    return QStringLiteral("SELECT ") + periodFields +
           QStringLiteral(", fldInterval, fldBroadcast1, fldBroadcast2, fldBroadcast3, fldBroadcast4, "
                          "fldBroadcast5, fldBroadcast6 FROM tblInterval WHERE fldPatternNo = ?");
}

} // namespace

// An unknown pattern number still writes every field, with empty names and a total of 0, so
// nothing of the previous pattern stays on screen.
void gsbLoadPatternHeader(DayStepHost &host, Database &db, int patternNo)
{
    QString name;
    QString unitLabel;
    int total = 0;
    Statement row(db, QStringLiteral("SELECT fldPatternName, fldPatternNameQVR, fldTotalTime FROM tblDayPattern "
                                     "WHERE fldPatternNo = ?"),
                  {patternNo});
    if (row.next()) {
        name = row.value(0).toString();
        unitLabel = row.value(1).toString();
        total = row.value(2).toInt();
    }
    host.setText(C::lblPatternNo, QString::number(patternNo));
    host.setText(C::cboComment1_0, name);
    host.setText(C::txtCommentQvr, unitLabel);
    // The total is kept in minutes: 135 is shown as 2 hours and 15 minutes.
    host.setText(C::lblTotalHour, QString::number(total / 60));
    host.setText(C::lblTotalMinute, QString::number(total % 60));
}

// Sorting by join sequence after the time puts the steps that share a time in their joined order.
void gsbLoadBroadcastGrid(DayStepHost &host, Database &db, int patternNo)
{
    DayStepGrid &grid = host.sstBroadcast();
    grid.setRedraw(false);
    grid.clearAll();
    const ProgramState &program = gState();
    Statement rows(db, QStringLiteral("SELECT fldHour, fldMinute, fldSecond, fldJoinSeq, fldJoinFlg, fldComment, "
                                      "fldChime, fldMessage, fldMesRepeat, fldTimeStamp FROM tblBroadcast "
                                      "WHERE fldPatternNo = ? ORDER BY fldHour, fldMinute, fldSecond, fldJoinSeq"),
                   {patternNo});
    // Steps beyond the grid's row count are not listed.
    for (int row = 1; rows.next() && row <= grid.maxRows(); ++row) {
        BroadcastStep step;
        step.iHour = rows.value(0).toInt();
        step.iMinute = rows.value(1).toInt();
        // Where the program does not use seconds, a stored second is shown as 0.
        step.iSecond = program.gfUseSecond ? rows.value(2).toInt() : 0;
        step.iJoinSeq = rows.value(3).toInt();
        step.iJoinFlg = rows.value(4).toInt();
        step.sComment = rows.value(5).toString();
        step.iChime = rows.value(6).toInt();
        step.iMessage = rows.value(7).toInt();
        step.iMesRepeat = rows.value(8).toInt();
        step.iTimeStamp = rows.value(9).toInt();
        // A time signal carries no message, so stored leftovers are replaced by message 0 and one
        // repeat. This changes the copy for the grid, not the database.
        if (step.iTimeStamp != 0) {
            step.iMessage = 0;
            step.iMesRepeat = 1;
            if (program.gfUseTimeSignal) {
                step.iChime = 0;
            } else {
                // Without time signals the unit plays such a step as the external chime.
                step.iChime = 31;
                step.iTimeStamp = 0;
            }
        }
        gsbSetStepRow(host, row, step);
    }
    grid.setRedraw(true);
    gsbDrawChartSteps(host, db, patternNo);
}

void gsbLoadBgmIntervalGrid(DayStepHost &host, Database &db, int patternNo)
{
    DayStepGrid &grid = host.sstStep();
    grid.setRedraw(false);
    grid.clearAll();
    Statement periods(db, QStringLiteral("SELECT ") + periodFields +
                              QStringLiteral(", fldComment, fldMessage FROM tblBgm WHERE fldPatternNo = ? "
                                             "ORDER BY fldStartHour, fldStartMinute, fldStartSecond"),
                      {patternNo});
    // At most six periods are listed, since a seventh would land on the interval's row.
    for (int row = 1; periods.next() && row < IntervalRow; ++row) {
        setPeriodTimes(grid, row, periods);
        const int message = periods.value(7).toInt();
        grid.setText(row, 3, gfnvBgmListText(periods.value(6).toString(), message));
        // Column 4 keeps the bare message number beside the readable text of column 3, so it can
        // be read back for the source box.
        grid.setText(row, 4, QString::number(message));
    }
    grid.setRedraw(true);
    gsbDrawChartBgm(host, db, patternNo);

    Statement interval(db, intervalQuery(),
                       {patternNo});
    // Without a stored interval the row stays cleared.
    while (interval.next()) {
        setPeriodTimes(grid, IntervalRow, interval);
        std::array<int, 6> messages{};
        // Index 6 is the interval in minutes, so the six messages are fields 7 to 12.
        for (int i = 0; i < 6; ++i)
            messages[i] = interval.value(7 + i).toInt();
        grid.setText(IntervalRow, 3, gfnvIntervalListText(interval.value(6).toInt(), messages));
    }
    gsbDrawChartInterval(host, db, patternNo);
}

void gsbShowIntervalInputs(DayStepHost &host, Database &db, int patternNo)
{
    // The values used when the pattern has no interval: all times and messages 0, and 15 minutes.
    std::array<int, 13> values{0, 0, 0, 0, 0, 0, 15, 0, 0, 0, 0, 0, 0};
    Statement interval(db, intervalQuery(),
                       {patternNo});
    while (interval.next())
        for (std::size_t i = 0; i < values.size(); ++i)
            values[i] = interval.value(static_cast<int>(i)).toInt();
    // The order must match the fields of intervalQuery, as value i goes to box i; index 6, for
    // example, is the minutes in both.
    const C boxes[] = {C::txtHour_1, C::txtMinute_1, C::txtSecond_1, C::txtHour_2, C::txtMinute_2,
                       C::txtSecond_2, C::txtInterval, C::txtMessage_1, C::txtMessage_2, C::txtMessage_3,
                       C::txtMessage_4, C::txtMessage_5, C::txtMessage_6};
    for (std::size_t i = 0; i < values.size(); ++i)
        host.setText(boxes[i], QString::number(values[i]));
}
