#pragma once
// The day-pattern step editor: the content of one day pattern of the open project, edited
// offline. Its fixed-time steps and, in the general edition, its BGM periods and interval
// broadcast are stored by the day-pattern engine as each button is pressed; the screen keeps
// the pattern's row of tblDayPattern (name, unit label, content flag, total minutes) and
// commits it when the operator goes back.
//
// Opened only from the day-pattern list, which loads it once, hides it between showings and
// unloads it when the list itself closes. While it shows, the list is minimised and disabled;
// going back restores the list with its grid refilled.

#include "core/SingleInstance.h"
#include "platform/Database.h"

#include <QWidget>
#include <array>
#include <memory>

class CommentPickList;
class DayStepView;
class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QSpinBox;
class QTabWidget;
class SpreadGrid;
class TimeChartView;

class frmPrgDayStep : public QWidget, public SingleInstance<frmPrgDayStep> {
    Q_OBJECT
public:
    // The editor, loaded on first use and placed (hidden) in the work area; null when it
    // could not be loaded (reported).
    static frmPrgDayStep *instance();

    ~frmPrgDayStep() override;

    // Loads the pattern chosen in the day-pattern list.
    void msbInitialize();
    DayStepView &view() { return *mView; }

    // header
    QLabel *lblPatternNo;
    std::array<QComboBox *, 3> cboComment1{};   // 0 pattern name, 1 step comment, 2 BGM comment
    QLineEdit *txtCommentQvr;
    QListWidget *lstComment2;

    // fixed-time steps
    QTabWidget *tabStep;
    QGroupBox *fraStep;
    SpreadGrid *sstBroadcast;
    std::array<QGroupBox *, 2> fraSet{};
    std::array<QLineEdit *, 3> txtHour{}, txtMinute{}, txtSecond{};   // 0 step, 1 start, 2 end
    std::array<QSpinBox *, 3> updHour{}, updMinute{}, updSecond{};
    std::array<QLabel *, 3> lblSecond{};
    QCheckBox *chkTimeStamp;
    QLineEdit *txtChime;
    QPushButton *cmdShowChime;
    std::array<QLineEdit *, 8> txtMessage{};   // 0 step, 1-6 interval, 7 BGM source
    std::array<QPushButton *, 8> cmdShowMessage{};
    QLineEdit *txtMsgRepeat;
    QSpinBox *updMsgRepeat;
    QPushButton *cmdBroadcastInsert, *cmdBroadcastJoin, *cmdBroadcastUpdate, *cmdBroadcastDelete;
    QLabel *lblBroadcastNo, *lblJoinFlg, *lblJoinSeq;
    QGroupBox *fraTotal;
    QLabel *lblTotal, *lblTotalHour, *lblTotalMinute, *lblSumHour;

    // BGM periods and the interval broadcast
    SpreadGrid *sstStep;
    QLabel *lblStepNo;
    QFrame *picInterval;
    QLineEdit *txtInterval;
    QSpinBox *updInterval;
    QFrame *picBgm;
    QPushButton *cmdStepSet, *cmdStepDelete;

    // pickers, chart, buttons
    QFrame *fraInputChime;
    SpreadGrid *sstChime;
    QFrame *fraInputMessage;
    SpreadGrid *sstMessage;
    TimeChartView *picTimeChart;
    QPushButton *cmdPrint;
    QPushButton *cmdBack;
    QPushButton *cmdHelp;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private slots:
    void cmdBack_Click();
    void cmdPrint_Click();

private:
    friend class SingleInstance<frmPrgDayStep>;
    frmPrgDayStep();
    void buildHeader();
    void buildSteps(QWidget *page);
    void buildPeriods(QWidget *page);
    void buildChartAndButtons();
    void buildPickers();
    void bindInputs();
    void Form_Load();
    void sbSavePatternHeader();
    void placeCommentList(int index);

    std::unique_ptr<DayStepView> mView;
    std::array<CommentPickList *, 3> mComments{};
    Database mProject;          // the project database, open while a pattern is edited
    bool mfNameEdited = false;  // name or unit label changed since loaded or committed
};
