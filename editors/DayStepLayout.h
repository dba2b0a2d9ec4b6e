#pragma once
// The controls the two step editors (the offline frmPrgDayStep and the live frmNetDayStep)
// share, built the same way for both: the step list with its inputs, the totals, the BGM and
// interval tab, the time chart and the two sound pickers. Each editor builds its own header
// and its own buttons, chooses where the step inputs go (a frame of their own offline, the
// first page of the live editor's tab), and hands controls() to its DayStepView.

#include "schedule/DayStepView.h"

#include <QRect>
#include <QString>
#include <array>

class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QObject;
class QLineEdit;
class QListWidget;
class QPushButton;
class QSpinBox;
class QTabWidget;
class QWidget;
class SpreadGrid;
class TimeChartView;

// A plain label, named and placed.
QLabel *gfnDayStepCaption(QWidget *parent, const QString &name, const QString &text, const QRect &where);
// A label on the read-only light grey of the editors' number fields.
void gsbGreyBack(QLabel *label);

struct DayStepLayout {
    // header (each editor builds its own)
    QLabel *lblPatternNo = nullptr;
    std::array<QComboBox *, 3> cboComment1{};   // 0 pattern name, 1 step comment, 2 BGM comment
    QLineEdit *txtCommentQvr = nullptr;
    QListWidget *lstComment2 = nullptr;

    // fixed-time steps
    QTabWidget *tabStep = nullptr;
    QGroupBox *fraStep = nullptr;
    SpreadGrid *sstBroadcast = nullptr;
    std::array<QGroupBox *, 2> fraSet{};
    std::array<QLineEdit *, 4> txtHour{}, txtMinute{}, txtSecond{};   // 0 step, 1 start, 2 end, 3 shift
    std::array<QSpinBox *, 4> updHour{}, updMinute{}, updSecond{};
    std::array<QLabel *, 4> lblTime{}, lblHourMin{}, lblSecond{};
    QCheckBox *chkTimeStamp = nullptr;
    QLineEdit *txtChime = nullptr;
    QPushButton *cmdShowChime = nullptr;
    std::array<QLineEdit *, 8> txtMessage{};   // 0 step, 1-6 interval, 7 BGM source
    std::array<QPushButton *, 8> cmdShowMessage{};
    QLineEdit *txtMsgRepeat = nullptr;
    QSpinBox *updMsgRepeat = nullptr;
    QPushButton *cmdBroadcastInsert = nullptr, *cmdBroadcastJoin = nullptr, *cmdBroadcastUpdate = nullptr,
                *cmdBroadcastDelete = nullptr;
    QLabel *lblBroadcastNo = nullptr, *lblJoinFlg = nullptr, *lblJoinSeq = nullptr;
    QGroupBox *fraTotal = nullptr;
    QLabel *lblTotal = nullptr, *lblTotalHour = nullptr, *lblTotalMinute = nullptr, *lblSumHour = nullptr;

    // BGM periods and the interval broadcast
    SpreadGrid *sstStep = nullptr;
    QLabel *lblStepNo = nullptr;
    QFrame *picInterval = nullptr;
    QLineEdit *txtInterval = nullptr;
    QSpinBox *updInterval = nullptr;
    QFrame *picBgm = nullptr;
    QPushButton *cmdStepSet = nullptr, *cmdStepDelete = nullptr;

    // pickers and chart
    QFrame *fraInputChime = nullptr;
    SpreadGrid *sstChime = nullptr;
    QFrame *fraInputMessage = nullptr;
    SpreadGrid *sstMessage = nullptr;
    TimeChartView *picTimeChart = nullptr;

    // tabStep in `area` with its two pages, and fraStep (the school edition's frame) over it.
    void buildStepTabs(QWidget *window, const QRect &area);
    QWidget *stepPage() const;
    QWidget *periodPage() const;
    void buildStepList(QWidget *page, const QRect &where);
    // The inputs of one step, the hidden state labels and the four buttons.
    void buildStepInputs(QWidget *container);
    void buildTotals(QWidget *page, const QRect &where);
    void buildPeriods(QWidget *page);
    // One time input: its caption, hour, minute and second boxes with their up-downs.
    void buildTimeInputs(QWidget *parent, int index, const QString &title, int x, int y);
    // The lane captions and the chart, from `top`.
    void buildChart(QWidget *window, int top);
    void buildPickers(QWidget *window);
    // Digits only, clamped as they change, up-downs, the whole text selected on focus.
    void bindInputs(QObject *context);
    // The school edition: fraStep in the tab control's place holds the step list and the
    // controls beside it (the list `listLeft` pixels from the frame's edge, the others 9 pixels
    // right of it, one below the other), the chart loses its BGM and interval
    // lanes, and `movedUp` with the window get 32 pixels shorter. No chains, seconds or time
    // signals. The general edition: the BGM and interval inputs lose their borders.
    void applyEdition(QWidget *window, int listLeft, std::initializer_list<QWidget *> besideList,
                      std::initializer_list<QWidget *> movedUp);
    // The period list's developer columns (the source and the two keys), shown in debug mode:
    // they stand beyond the period's text, which keeps the list's width, and the list scrolls
    // across to them.
    void showPeriodKeys(bool shown);

    DayStepControls controls(QWidget *window) const;
};
