#pragma once
// The step-editor window as the shared handlers see it. Both editors (the offline frmPrgDayStep
// and the live frmNetDayStep) fill a DayStepControls with their own widgets, each named and
// typed here, so the compiler checks every name the handlers use. A DayStepView over those
// controls is the engine's host for that window, keeps the window's two variables, and wires
// the controls' events to the shared handlers and commands.
//
// Control arrays keep their indices: txtHour[2] is txtHour(2), objectName "txtHour_2". A control
// that only one index of an array has carries the index in its name (lblChime_2). Elements an
// editor does not have stay null (the live editor's shift inputs, index 3).

#include "schedule/DayStepHost.h"

#include <QPointer>
#include <QString>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>

class Database;
class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTabWidget;
class QWidget;
class SpreadGrid;
class TimeChartView;

struct DayStepControls {
    QWidget *window = nullptr;   // its objectName tells the offline editor from the live one
    QTabWidget *tabStep = nullptr;
    QGroupBox *fraStep = nullptr;   // the school edition's frame in tabStep's place

    // tab 0: the fixed-time steps
    SpreadGrid *sstBroadcast = nullptr;
    std::array<QGroupBox *, 2> fraSet{};
    QLabel *lblBroadcastNo = nullptr;
    std::array<QComboBox *, 3> cboComment1{};   // 0 pattern name, 1 step comment, 2 BGM comment
    QLabel *lblTime_0 = nullptr, *lblHourMin_0 = nullptr, *lblSecond_0 = nullptr;
    std::array<QLineEdit *, 4> txtHour{}, txtMinute{}, txtSecond{};   // 0 step, 1 start, 2 end, 3 shift
    QSpinBox *updHour_0 = nullptr;
    std::array<QSpinBox *, 3> updMinute{}, updSecond{};   // indices 0 and 2
    QCheckBox *chkTimeStamp = nullptr;
    QLabel *lblChime_2 = nullptr, *lblCh_2 = nullptr;
    QLineEdit *txtChime = nullptr;
    QPushButton *cmdShowChime = nullptr;
    QLabel *lblMessage_1 = nullptr, *lblChRep_2 = nullptr;
    std::array<QLineEdit *, 8> txtMessage{};   // 0 step, 1-6 interval, 7 BGM source
    std::array<QPushButton *, 8> cmdShowMessage{};
    QLabel *lblRepeat = nullptr, *lblKai = nullptr;
    QLineEdit *txtMsgRepeat = nullptr;
    QSpinBox *updMsgRepeat = nullptr;
    QLabel *lblJoinSeq = nullptr, *lblJoinFlg = nullptr;
    QPushButton *cmdBroadcastInsert = nullptr, *cmdBroadcastJoin = nullptr, *cmdBroadcastUpdate = nullptr,
                *cmdBroadcastDelete = nullptr;

    // tab 1: BGM periods and the interval broadcast
    SpreadGrid *sstStep = nullptr;
    QLabel *lblStepNo = nullptr;
    QWidget *picBgm = nullptr, *picInterval = nullptr;
    QLineEdit *txtInterval = nullptr;
    QPushButton *cmdStepSet = nullptr, *cmdStepDelete = nullptr;

    // header, totals, pickers, chart
    QLabel *lblPatternNo = nullptr;
    QLineEdit *txtCommentQvr = nullptr;
    QGroupBox *fraTotal = nullptr;
    QLabel *lblTotalHour = nullptr, *lblTotalMinute = nullptr;
    QFrame *fraInputChime = nullptr;
    SpreadGrid *sstChime = nullptr;   // row n + 1 is chime n
    QFrame *fraInputMessage = nullptr;
    SpreadGrid *sstMessage = nullptr; // row n + 1 is message n; its Tag: the message box it serves
    QListWidget *lstComment2 = nullptr;   // property "Tag": the comment box it serves
    TimeChartView *picTimeChart = nullptr;

    // the live editor's time shift or pause, on tabSet's second page beside the step inputs
    QTabWidget *tabSet = nullptr;
    std::array<QRadioButton *, 3> optTimeMove{};
    QLineEdit *txtMoveMin = nullptr;
    QPushButton *cmdShowSchedule = nullptr;
};

// The light grey of the step editors' read-only fields and of their lists' cells.
constexpr std::uint32_t kDayStepGrey = 0xE2E2E2;

// Gives rows firstRow..lastRow of the step list the look every row of it has, loaded or
// inserted: light grey, the time and the comment (columns 1 and 2) in the fixed-pitch Gothic.
void gsbStepListLook(SpreadGrid *grid, int firstRow, int lastRow);

// What the live editor adds to the shared wiring; the offline editor leaves it empty.
struct DayStepHooks {
    // Runs before 新規, 連結, 変更 and 登録 store anything (given the pressed button); false
    // stops the command.
    std::function<bool(QPushButton *command)> beforeStore;
    // False while a change of tabStep's page is to be left alone.
    std::function<bool()> stepTabTaken;
    // After tabStep's page changed and the shared handler ran.
    std::function<void()> stepTabChanged;
    // After the selected step (lblBroadcastNo) filled the inputs.
    std::function<void()> broadcastRowShown;
    // True when a release on tabStep's BGM and interval tab puts the focus on their list
    // rather than on the start hour txtHour(1).
    std::function<bool()> periodTabFocusesList;
};

class DayStepView : public DayStepHost {
public:
    explicit DayStepView(const DayStepControls &controls);
    ~DayStepView() override;

    const DayStepControls controls;
    Database *gdbSchedule = nullptr;   // the database the window edits, open while it lives
    int miPatternNo = 0;               // the pattern whose lists the window shows
    std::int32_t mlSaveTopRow = 1;     // the step list's first visible row while tab 1 shows
    std::uint8_t mbPreviousChime = 0;  // the chime to put back when an external chime is refused

    bool isOfflineEditor() const;
    // The window's events, wired once: the step list, pickers and boxes to the shared handlers,
    // the Enter key, and the command buttons with the pattern number the editor passes.
    void connectEvents(std::function<int()> patternNo, DayStepHooks hooks = {});
    DayStepHooks hooks;

    // DayStepHost
    DayStepGrid &sstBroadcast() override;
    DayStepGrid &sstStep() override;
    TimeChartPicture &picTimeChart() override;
    QString text(DayStepControl control) const override;
    void setText(DayStepControl control, const QString &text) override;
    bool isEnabled(DayStepControl control) const override;
    void setFocusSafe(DayStepControl control) override;
    void showSelectedStep() override;
    void showBgmIntervalStep() override;
    void reloadStepList() override;
    void reloadBgmIntervalList() override;
    void beep() override;

private:
    QWidget *widgetOf(DayStepControl control) const;
    // The window's event filter goes with the view: the window's controls, destroyed after
    // it, still send their last events.
    QPointer<QObject> m_events;
    std::unique_ptr<DayStepGrid> m_steps;
    std::unique_ptr<DayStepGrid> m_periods;
};
