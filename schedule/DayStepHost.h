#pragma once
// What the day-pattern engine reaches of the screen it serves. The offline step editor and the
// live today's-schedule screen both implement this interface, so the engine's rules and
// storage never depend on either screen, and tests drive the engine through a plain host.
//
// Controls are named as both screens name them; an element of a control array carries its
// index after an underscore, which is also its objectName (txtHour_0 is txtHour(0)).

#include <QString>
#include <vector>

class TimeChartPicture;

enum class DayStepControl {
    // fixed-time step inputs
    txtHour_0, txtMinute_0, txtSecond_0, cboComment1_1, txtChime, txtMessage_0, txtMsgRepeat,
    chkTimeStamp,
    // hidden mirrors of the selected list row, and the totals
    lblJoinSeq, lblJoinFlg, lblBroadcastNo, lblTotalHour, lblTotalMinute,
    // BGM and interval inputs
    txtHour_1, txtMinute_1, txtSecond_1, txtHour_2, txtMinute_2, txtSecond_2, cboComment1_2,
    txtMessage_1, txtMessage_2, txtMessage_3, txtMessage_4, txtMessage_5, txtMessage_6,
    txtMessage_7, txtInterval, lblStepNo,
    // the pattern's header
    lblPatternNo, cboComment1_0, txtCommentQvr,
};

// The objectName of a control ("txtHour_0").
QString dayStepControlName(DayStepControl control);

// One of the host's lists: rows and columns are numbered from 1, as the screens show them.
class DayStepGrid {
public:
    virtual ~DayStepGrid() = default;
    virtual int maxRows() const = 0;
    virtual int maxCols() const = 0;
    virtual QString text(int row, int col) const = 0;
    virtual void setText(int row, int col, const QString &text) = 0;
    // The current row (the grid's Row).
    virtual int activeRow() const = 0;
    // Every selected row in ascending order; the current row alone when only one is selected.
    virtual std::vector<int> selectedRows() const = 0;
    // Clears any selection, then makes row the current and only selected row.
    virtual void selectRow(int row) = 0;
    // Inserts an empty row at row; the rows below move down and the last row's content drops out.
    virtual void insertRow(int row) = 0;
    virtual void setTopRow(int row) = 0;
    virtual int visibleRows() const = 0;
    virtual void setRedraw(bool on) = 0;
    // Empties every cell and greys the list, before it is filled from the tables.
    virtual void clearAll() = 0;
};

class DayStepHost {
public:
    virtual ~DayStepHost() = default;

    virtual DayStepGrid &sstBroadcast() = 0;   // the 64-position step list
    virtual DayStepGrid &sstStep() = 0;        // rows 1-6 BGM periods, row 7 the interval broadcast
    virtual TimeChartPicture &picTimeChart() = 0;

    // Text of a box, combo or label; a check box reads and takes "1" (ticked) or "0".
    virtual QString text(DayStepControl control) const = 0;
    virtual void setText(DayStepControl control, const QString &text) = 0;
    virtual bool isEnabled(DayStepControl control) const = 0;
    // Focuses the control only when it is visible and enabled.
    virtual void setFocusSafe(DayStepControl control) = 0;

    // lblBroadcastNo has been written: show that row in the inputs and re-derive which inputs
    // and buttons are enabled.
    virtual void showSelectedStep() = 0;
    // lblStepNo has been written: show that BGM or interval row in the inputs.
    virtual void showBgmIntervalStep() = 0;
    // The lists no longer match the tables: load them again from the database.
    virtual void reloadStepList() = 0;
    virtual void reloadBgmIntervalList() = 0;

    virtual void beep() = 0;
};
