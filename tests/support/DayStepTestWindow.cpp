/*
 * Builds by hand a window with the controls the day step editor works on, so that its code can run
 * in a test. Each control gets its object name and goes into one DayStepControls, which is handed
 * to a DayStepView when complete; the view then gets the database and its events are connected.
 * The two editors share this window, and the live one has a further row of time shift inputs.
 * load() fills the finished window with a pattern.
 */
#include "tests/support/DayStepTestWindow.h"

#include "platform/SpreadGrid.h"
#include "schedule/TimeChartView.h"
#include "schedule/mdlDayStepInput.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// The parent goes last, after any other arguments, as Qt's widget constructors take it:
// named<QLabel>(name, f, text) calls QLabel(text, f). The parent owns the widget, so nothing here
// deletes one.
template <typename W, typename... Args>
W *named(const QString &name, QWidget *parent, Args &&...args)
{
    auto *widget = new W(std::forward<Args>(args)..., parent);
    widget->setObjectName(name);
    return widget;
}

// at("txtHour", 2) gives "txtHour_2", the form in which the members of a control array are named.
QString at(const char *name, int index) { return QStringLiteral("%1_%2").arg(QLatin1String(name)).arg(index); }

SpreadGrid *grid(const QString &name, QWidget *parent, int rows, int cols, int mode)
{
    auto *g = named<SpreadGrid>(name, parent);
    g->setMaxRows(rows);
    g->setMaxCols(cols);
    g->setOperationMode(mode);
    return g;
}

// The index is only part of the object name; the caller stores the box under the same index in
// cboComment1. The box is editable, so text that is not in its list can be typed.
QComboBox *comment(int index, QWidget *parent)
{
    auto *box = named<QComboBox>(at("cboComment1", index), parent);
    box->setEditable(true);
    return box;
}

} // namespace

DayStepTestWindow::DayStepTestWindow(Database &db, Editor editor)
{
    // The choice of editor decides three things: the window's object name, whether the shift row
    // exists, and where the pattern number comes from.
    const bool live = editor == Editor::Live;
    setObjectName(live ? QStringLiteral("frmNetDayStep") : QStringLiteral("frmPrgDayStep"));
    DayStepControls c;
    c.window = this;
    auto *layout = new QVBoxLayout(this);

    auto *header = new QHBoxLayout;
    c.lblPatternNo = named<QLabel>(QStringLiteral("lblPatternNo"), this);
    c.cboComment1[0] = comment(0, this);
    c.txtCommentQvr = named<QLineEdit>(QStringLiteral("txtCommentQvr"), this);
    c.lblTotalHour = named<QLabel>(QStringLiteral("lblTotalHour"), this);
    c.lblTotalMinute = named<QLabel>(QStringLiteral("lblTotalMinute"), this);
    // The list's type is written out because the pointers are of different widget classes, from
    // which no common type would be deduced.
    for (QWidget *w : std::initializer_list<QWidget *>{c.lblPatternNo, c.cboComment1[0], c.txtCommentQvr,
                                                       c.lblTotalHour, c.lblTotalMinute})
        header->addWidget(w);
    layout->addLayout(header);

    c.tabStep = named<QTabWidget>(QStringLiteral("tabStep"), this);
    layout->addWidget(c.tabStep);

    // Tab 0: the step list and the inputs of one step.
    auto *steps = new QWidget;
    // The page has no parent until addTab takes it over below, so it must reach that call to be
    // owned by the window.
    auto *stepsLayout = new QHBoxLayout(steps);
    // Several steps can be selected at once here; the other grids of this window allow a single
    // selection.
    c.sstBroadcast = grid(QStringLiteral("sstBroadcast"), steps, 64, 9, SpreadGrid::OpExtendedSelect);
    c.sstBroadcast->setMinimumHeight(400);
    stepsLayout->addWidget(c.sstBroadcast);
    c.fraSet[0] = named<QGroupBox>(at("fraSet", 0), steps);
    stepsLayout->addWidget(c.fraSet[0]);
    auto *set0 = new QGridLayout(c.fraSet[0]);
    // f is the parent of the inputs that follow. It is set to the second group box for the next
    // tab, so a control added in the wrong stretch lands in the wrong group.
    QWidget *f = c.fraSet[0];
    c.lblBroadcastNo = named<QLabel>(QStringLiteral("lblBroadcastNo"), f);
    c.cboComment1[1] = comment(1, f);
    c.lblTime_0 = named<QLabel>(QStringLiteral("lblTime_0"), f, QStringLiteral("時刻"));
    c.lblHourMin_0 = named<QLabel>(QStringLiteral("lblHourMin_0"), f, QStringLiteral(":"));
    c.lblSecond_0 = named<QLabel>(QStringLiteral("lblSecond_0"), f, QStringLiteral(":"));
    c.txtHour[0] = named<QLineEdit>(at("txtHour", 0), f);
    c.txtMinute[0] = named<QLineEdit>(at("txtMinute", 0), f);
    c.txtSecond[0] = named<QLineEdit>(at("txtSecond", 0), f);
    // The hour has one spin box, held in a plain field, while minutes and seconds have arrays. The
    // object names follow one pattern all the same.
    c.updHour_0 = named<QSpinBox>(QStringLiteral("updHour_0"), f);
    c.updMinute[0] = named<QSpinBox>(at("updMinute", 0), f);
    c.updSecond[0] = named<QSpinBox>(at("updSecond", 0), f);
    c.chkTimeStamp = named<QCheckBox>(QStringLiteral("chkTimeStamp"), f, QStringLiteral("時報"));
    c.lblChime_2 = named<QLabel>(QStringLiteral("lblChime_2"), f, QStringLiteral("チャイム"));
    c.txtChime = named<QLineEdit>(QStringLiteral("txtChime"), f);
    c.cmdShowChime = named<QPushButton>(QStringLiteral("cmdShowChime"), f, QStringLiteral("▼"));
    c.lblCh_2 = named<QLabel>(QStringLiteral("lblCh_2"), f, QStringLiteral("ch"));
    c.lblMessage_1 = named<QLabel>(QStringLiteral("lblMessage_1"), f, QStringLiteral("メッセージ"));
    c.txtMessage[0] = named<QLineEdit>(at("txtMessage", 0), f);
    c.cmdShowMessage[0] = named<QPushButton>(at("cmdShowMessage", 0), f, QStringLiteral("▼"));
    c.lblChRep_2 = named<QLabel>(QStringLiteral("lblChRep_2"), f, QStringLiteral("ch"));
    c.lblRepeat = named<QLabel>(QStringLiteral("lblRepeat"), f, QStringLiteral("繰返し"));
    c.txtMsgRepeat = named<QLineEdit>(QStringLiteral("txtMsgRepeat"), f);
    c.updMsgRepeat = named<QSpinBox>(QStringLiteral("updMsgRepeat"), f);
    c.lblKai = named<QLabel>(QStringLiteral("lblKai"), f, QStringLiteral("回"));
    c.lblJoinSeq = named<QLabel>(QStringLiteral("lblJoinSeq"), f);
    c.lblJoinFlg = named<QLabel>(QStringLiteral("lblJoinFlg"), f);
    c.cmdBroadcastInsert = named<QPushButton>(QStringLiteral("cmdBroadcastInsert"), f, QStringLiteral("新規"));
    c.cmdBroadcastJoin = named<QPushButton>(QStringLiteral("cmdBroadcastJoin"), f, QStringLiteral("連結"));
    c.cmdBroadcastUpdate = named<QPushButton>(QStringLiteral("cmdBroadcastUpdate"), f, QStringLiteral("変更"));
    c.cmdBroadcastDelete = named<QPushButton>(QStringLiteral("cmdBroadcastDelete"), f, QStringLiteral("削除"));
    // The pointers are copied into this table as it is built, so it has to come after the last
    // control it names. Each inner list is one row of the grid.
    const std::initializer_list<std::initializer_list<QWidget *>> stepRows{
        {c.lblBroadcastNo, c.lblJoinSeq, c.lblJoinFlg},
        {c.cboComment1[1]},
        {c.lblTime_0, c.txtHour[0], c.updHour_0, c.lblHourMin_0, c.txtMinute[0], c.updMinute[0], c.lblSecond_0,
         c.txtSecond[0], c.updSecond[0]},
        {c.chkTimeStamp},
        {c.lblChime_2, c.txtChime, c.cmdShowChime, c.lblCh_2},
        {c.lblMessage_1, c.txtMessage[0], c.cmdShowMessage[0], c.lblChRep_2},
        {c.lblRepeat, c.txtMsgRepeat, c.updMsgRepeat, c.lblKai},
        {c.cmdBroadcastInsert, c.cmdBroadcastJoin, c.cmdBroadcastUpdate, c.cmdBroadcastDelete}};
    int r = 0;
    for (const auto &row : stepRows) {
        int col = 0;
        // Columns start again at 0 in each row: the time row fills columns 0 to 8, the comment row
        // only column 0.
        for (QWidget *w : row)
            set0->addWidget(w, r, col++);
        ++r;
    }
    c.tabStep->addTab(steps, QStringLiteral("定時放送"));

    // Tab 1: BGM periods and the interval broadcast.
    auto *periods = new QWidget;
    auto *periodsLayout = new QHBoxLayout(periods);
    c.sstStep = grid(QStringLiteral("sstStep"), periods, 7, 6, SpreadGrid::OpSingleSelect);
    periodsLayout->addWidget(c.sstStep);
    c.fraSet[1] = named<QGroupBox>(at("fraSet", 1), periods);
    periodsLayout->addWidget(c.fraSet[1]);
    auto *set1 = new QGridLayout(c.fraSet[1]);
    f = c.fraSet[1];
    c.lblStepNo = named<QLabel>(QStringLiteral("lblStepNo"), f);
    set1->addWidget(c.lblStepNo, 0, 0);
    // Index 0 of these arrays belongs to the first tab and index 3 to the live editor's shift row.
    // The index serves as the grid row too. Columns 2 and 4 stay free for the spin boxes, which
    // only the second time has.
    for (int i = 1; i <= 2; ++i) {
        c.txtHour[i] = named<QLineEdit>(at("txtHour", i), f);
        c.txtMinute[i] = named<QLineEdit>(at("txtMinute", i), f);
        c.txtSecond[i] = named<QLineEdit>(at("txtSecond", i), f);
        set1->addWidget(c.txtHour[i], i, 0);
        set1->addWidget(c.txtMinute[i], i, 1);
        set1->addWidget(c.txtSecond[i], i, 3);
    }
    c.updMinute[2] = named<QSpinBox>(at("updMinute", 2), f);
    c.updSecond[2] = named<QSpinBox>(at("updSecond", 2), f);
    set1->addWidget(c.updMinute[2], 2, 2);
    set1->addWidget(c.updSecond[2], 2, 4);
    // The BGM inputs are children of this frame and the interval inputs of the next one, so
    // showing or hiding a frame takes its inputs with it.
    c.picBgm = named<QFrame>(QStringLiteral("picBgm"), f);
    auto *bgm = new QHBoxLayout(c.picBgm);
    c.cboComment1[2] = comment(2, c.picBgm);
    // The message fields share one array across the tabs: 0 is the step's message, 1 to 6 are the
    // interval's and 7 is the BGM's.
    c.txtMessage[7] = named<QLineEdit>(at("txtMessage", 7), c.picBgm);
    c.cmdShowMessage[7] = named<QPushButton>(at("cmdShowMessage", 7), c.picBgm, QStringLiteral("▼"));
    for (QWidget *w : std::initializer_list<QWidget *>{c.cboComment1[2], c.txtMessage[7], c.cmdShowMessage[7]})
        bgm->addWidget(w);
    // Both frames span five columns, the full width of the time rows above, which use columns 0 to
    // 4.
    set1->addWidget(c.picBgm, 3, 0, 1, 5);
    c.picInterval = named<QFrame>(QStringLiteral("picInterval"), f);
    auto *interval = new QGridLayout(c.picInterval);
    c.txtInterval = named<QLineEdit>(QStringLiteral("txtInterval"), c.picInterval);
    interval->addWidget(c.txtInterval, 0, 0);
    // The index is the grid row again; row 0 holds the interval itself.
    for (int i = 1; i <= 6; ++i) {
        c.txtMessage[i] = named<QLineEdit>(at("txtMessage", i), c.picInterval);
        c.cmdShowMessage[i] = named<QPushButton>(at("cmdShowMessage", i), c.picInterval, QStringLiteral("▼"));
        interval->addWidget(c.txtMessage[i], i, 0);
        interval->addWidget(c.cmdShowMessage[i], i, 1);
    }
    set1->addWidget(c.picInterval, 4, 0, 1, 5);
    c.cmdStepSet = named<QPushButton>(QStringLiteral("cmdStepSet"), f, QStringLiteral("登録"));
    c.cmdStepDelete = named<QPushButton>(QStringLiteral("cmdStepDelete"), f, QStringLiteral("削除"));
    set1->addWidget(c.cmdStepSet, 5, 0);
    set1->addWidget(c.cmdStepDelete, 5, 1);
    c.tabStep->addTab(periods, QStringLiteral("ＢＧＭ・間隔放送"));

    c.picTimeChart = new TimeChartView(this);
    layout->addWidget(c.picTimeChart);

    // For the other editor these fields of c are not filled in here, so code that serves both
    // editors must not count on them.
    if (live) {
        auto *shift = new QHBoxLayout;
        c.txtHour[3] = named<QLineEdit>(at("txtHour", 3), this);
        c.txtMinute[3] = named<QLineEdit>(at("txtMinute", 3), this);
        c.txtSecond[3] = named<QLineEdit>(at("txtSecond", 3), this);
        // Radio buttons with the same parent exclude each other, so these three form one choice
        // without a button group.
        for (int i = 0; i < 3; ++i)
            c.optTimeMove[i] = named<QRadioButton>(at("optTimeMove", i), this);
        c.txtMoveMin = named<QLineEdit>(QStringLiteral("txtMoveMin"), this);
        c.cmdShowSchedule = named<QPushButton>(QStringLiteral("cmdShowSchedule"), this);
        for (QWidget *w : std::initializer_list<QWidget *>{c.txtHour[3], c.txtMinute[3], c.txtSecond[3],
                                                           c.optTimeMove[0], c.optTimeMove[1], c.optTimeMove[2],
                                                           c.txtMoveMin, c.cmdShowSchedule})
            shift->addWidget(w);
        layout->addLayout(shift);
    }

    // The pop-ups float over the inputs, outside the layout.
    c.fraInputChime = named<QFrame>(QStringLiteral("fraInputChime"), this);
    // The grid's parent is the frame, so it appears and disappears with its pop-up.
    c.sstChime = grid(QStringLiteral("sstChime"), c.fraInputChime, 32, 3, SpreadGrid::OpSingleSelect);
    c.fraInputMessage = named<QFrame>(QStringLiteral("fraInputMessage"), this);
    c.sstMessage = grid(QStringLiteral("sstMessage"), c.fraInputMessage, 100, 2, SpreadGrid::OpSingleSelect);
    c.lstComment2 = named<QListWidget>(QStringLiteral("lstComment2"), this);
    // Without an explicit hide, child widgets appear together with their window. Hidden this way,
    // they wait until they are shown themselves.
    for (QWidget *popup : std::initializer_list<QWidget *>{c.fraInputChime, c.fraInputMessage, c.lstComment2})
        popup->hide();

    // The view is made only now, when c holds every control of this editor.
    m_view = std::make_unique<DayStepView>(c);
    // The view works on the caller's database through this pointer, so the database must outlive
    // the window's use of it.
    m_view->gdbSchedule = &db;
    // The number is worked out at each call, so the label's current text counts. Text that is no
    // number gives 0. The controls are reached through the view because c is gone once the
    // constructor ends.
    m_view->connectEvents([this, live] {
        return live ? EditPatternNo : m_view->controls.lblPatternNo->text().toInt();
    });
}

// m_view is a member, so it is destroyed before the base class deletes the child widgets, and the
// view never outlasts its controls.
DayStepTestWindow::~DayStepTestWindow() = default;

void DayStepTestWindow::load(int patternNo, int headerPatternNo)
{
    // The view's own saved top row is passed beside the view, so it is the state this view keeps
    // that is used, not a separate copy in the window.
    gsbInitDayStep(*m_view, m_view->mlSaveTopRow, patternNo, headerPatternNo);
    // The window takes input after a load, whatever enabled state it had before.
    setEnabled(true);
}
