#include "editors/frmPrgDayStep.h"

#include "core/CommentPickList.h"
#include "core/MainWindowRef.h"
#include "core/ProgramState.h"
#include "core/ScreenKit.h"
#include "core/UpDownBuddy.h"
#include "core/mdlErrorReport.h"
#include "core/mdlInput.h"
#include "core/mdlWheelScroll.h"
#include "editors/EditorScreen.h"
#include "editors/frmPrgDayPattern.h"
#include "editors/mdlPrgDayStep.h"
#include "platform/SpreadGrid.h"
#include "printing/frmSetPrinter.h"
#include "printing/mdlPrintSetting.h"
#include "schedule/DayStepView.h"
#include "schedule/TimeChartView.h"
#include "schedule/mdlDayStep.h"
#include "schedule/mdlDayStepInput.h"
#include "schedule/mdlUsage.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFrame>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr std::uint32_t kReadOnlyGrey = 0xE2E2E2;
constexpr int kSchoolShrink = 32;   // the school edition has no BGM or interval band in the chart

template <class Control>
Control *place(Control *control, const QString &name, const QRect &where)
{
    control->setObjectName(name);
    control->setGeometry(where);
    return control;
}

QLabel *caption(QWidget *parent, const QString &name, const QString &text, const QRect &where)
{
    return place(new QLabel(text, parent), name, where);
}

void greyBack(QLabel *label)
{
    label->setAutoFillBackground(true);
    QPalette palette = label->palette();
    palette.setColor(QPalette::Window, QColor::fromRgb(kReadOnlyGrey));
    label->setPalette(palette);
}

SpreadGrid *listGrid(QWidget *parent, const QString &name, int rows, const QStringList &headers,
                     const std::vector<int> &widths, int mode)
{
    auto *grid = new SpreadGrid(parent);
    grid->setObjectName(name);
    grid->setMaxRows(rows);
    grid->setMaxCols(static_cast<int>(headers.size()));
    grid->setOperationMode(mode);
    for (int col = 1; col <= headers.size(); ++col) {
        grid->SetText(col, 0, headers.at(col - 1));
        grid->setColWidth(col, widths.at(static_cast<std::size_t>(col - 1)));
    }
    return grid;
}

// The pointer of the main window shows the hourglass while a pattern loads.
class Hourglass {
public:
    Hourglass()
    {
        if (QWidget *main = mainWindow())
            main->setCursor(Qt::WaitCursor);
    }
    ~Hourglass()
    {
        if (QWidget *main = mainWindow())
            main->unsetCursor();
    }
};

} // namespace

frmPrgDayStep *frmPrgDayStep::instance()
{
    if (frmPrgDayStep *screen = loaded())
        return screen;
    frmPrgDayStep *screen = load();
    placeChildWindow(screen);
    try {
        screen->Form_Load();
    } catch (...) {
        gsbErrorReport(QString(), false);
        unload();
        return nullptr;
    }
    return screen;
}

frmPrgDayStep::frmPrgDayStep()
{
    setObjectName(QStringLiteral("frmPrgDayStep"));
    setWindowTitle(QStringLiteral("日課パターン表"));
    setFormSize(this, 13800, 10500);

    buildHeader();
    tabStep = place(new QTabWidget(this), QStringLiteral("tabStep"), {10, 44, 900, 470});
    fraStep = place(new QGroupBox(QStringLiteral("定時放送"), this), QStringLiteral("fraStep"), tabStep->geometry());
    fraStep->hide();
    auto *steps = new QWidget;
    auto *periods = new QWidget;
    tabStep->addTab(steps, QStringLiteral("定時放送"));
    tabStep->addTab(periods, QStringLiteral("ＢＧＭ／間隔放送"));
    buildSteps(steps);
    buildPeriods(periods);
    buildChartAndButtons();
    buildPickers();

    DayStepControls c;
    c.window = this;
    c.tabStep = tabStep;
    c.sstBroadcast = sstBroadcast;
    c.fraSet = fraSet;
    c.lblBroadcastNo = lblBroadcastNo;
    c.cboComment1 = cboComment1;
    c.lblTime_0 = findChild<QLabel *>(QStringLiteral("lblTime_0"));
    c.lblHourMin_0 = findChild<QLabel *>(QStringLiteral("lblHourMin_0"));
    c.lblSecond_0 = lblSecond[0];
    for (int i = 0; i < 3; ++i) {
        c.txtHour[i] = txtHour[i];
        c.txtMinute[i] = txtMinute[i];
        c.txtSecond[i] = txtSecond[i];
    }
    c.updHour_0 = updHour[0];
    c.updMinute = updMinute;
    c.updSecond = updSecond;
    c.chkTimeStamp = chkTimeStamp;
    c.lblChime_2 = findChild<QLabel *>(QStringLiteral("lblChime_2"));
    c.lblCh_2 = findChild<QLabel *>(QStringLiteral("lblCh_2"));
    c.txtChime = txtChime;
    c.cmdShowChime = cmdShowChime;
    c.lblMessage_1 = findChild<QLabel *>(QStringLiteral("lblMessage_1"));
    c.lblChRep_2 = findChild<QLabel *>(QStringLiteral("lblChRep_2"));
    c.txtMessage = txtMessage;
    c.cmdShowMessage = cmdShowMessage;
    c.lblRepeat = findChild<QLabel *>(QStringLiteral("lblRepeat"));
    c.lblKai = findChild<QLabel *>(QStringLiteral("lblKai"));
    c.txtMsgRepeat = txtMsgRepeat;
    c.updMsgRepeat = updMsgRepeat;
    c.lblJoinSeq = lblJoinSeq;
    c.lblJoinFlg = lblJoinFlg;
    c.cmdBroadcastInsert = cmdBroadcastInsert;
    c.cmdBroadcastJoin = cmdBroadcastJoin;
    c.cmdBroadcastUpdate = cmdBroadcastUpdate;
    c.cmdBroadcastDelete = cmdBroadcastDelete;
    c.sstStep = sstStep;
    c.lblStepNo = lblStepNo;
    c.picBgm = picBgm;
    c.picInterval = picInterval;
    c.txtInterval = txtInterval;
    c.cmdStepSet = cmdStepSet;
    c.cmdStepDelete = cmdStepDelete;
    c.lblPatternNo = lblPatternNo;
    c.txtCommentQvr = txtCommentQvr;
    c.lblTotalHour = lblTotalHour;
    c.lblTotalMinute = lblTotalMinute;
    c.fraInputChime = fraInputChime;
    c.sstChime = sstChime;
    c.fraInputMessage = fraInputMessage;
    c.sstMessage = sstMessage;
    c.lstComment2 = lstComment2;
    c.picTimeChart = picTimeChart;
    mView = std::make_unique<DayStepView>(c);

    for (int i = 0; i < 3; ++i) {
        mComments[i] = new CommentPickList(cboComment1[i], lstComment2, i == 0 ? txtCommentQvr : nullptr, this);
        connect(cboComment1[i], &QComboBox::activated, this, [this, i] { placeCommentList(i); });
    }
    connect(mComments[0], &CommentPickList::nameChanged, this, [this] { mfNameEdited = true; });
    connect(txtCommentQvr, &QLineEdit::textChanged, this, [this] { mfNameEdited = true; });
    bindInputs();
    connect(cmdBack, &QPushButton::clicked, this, &frmPrgDayStep::cmdBack_Click);
    connect(cmdPrint, &QPushButton::clicked, this, &frmPrgDayStep::cmdPrint_Click);
    mView->connectEvents([this] { return lblPatternNo->text().toInt(); });
}

frmPrgDayStep::~frmPrgDayStep()
{
    // Content edited but never committed still makes the project unsaved.
    if (gfnfIsStepEdited())
        gState().gfEdited = true;
}

void frmPrgDayStep::buildHeader()
{
    caption(this, QStringLiteral("lblDayPattern"), QStringLiteral("日課パターン"), {10, 14, 90, 20});
    caption(this, QStringLiteral("lblPattern"), QStringLiteral("パターン"), {100, 14, 60, 20});
    lblPatternNo = caption(this, QStringLiteral("lblPatternNo"), QString(), {160, 10, 40, 26});
    lblPatternNo->setAlignment(Qt::AlignCenter);
    lblPatternNo->setToolTip(QStringLiteral("現在登録中のパターン番号です。"));
    caption(this, QStringLiteral("lblPatternName"), QStringLiteral("パターン名"), {215, 14, 80, 20});
    cboComment1[0] = place(new QComboBox(this), indexedName("cboComment1", 0), {295, 10, 290, 26});
    cboComment1[0]->setToolTip(QStringLiteral("日課パターン一覧表に表示するパターン名を入力してください。"));
    caption(this, QStringLiteral("lblPatternNameQvr"), QStringLiteral("装置表示"), {600, 14, 70, 20});
    txtCommentQvr = place(new QLineEdit(this), QStringLiteral("txtCommentQvr"), {670, 10, 200, 26});
    txtCommentQvr->setToolTip(QStringLiteral("QVR-X740に表示するパターン名を入力してください。"));
}

// One time input: hour, minute and second boxes with their up-downs.
namespace {
struct TimeRow {
    QLineEdit *hour, *minute, *second;
    QSpinBox *updHour, *updMinute, *updSecond;
    QLabel *secondMark;
};

TimeRow timeInputs(QWidget *parent, int index, const QString &title, int x, int y)
{
    caption(parent, indexedName("lblTime", index), title, {x, y + 4, 70, 20});
    x += 72;
    TimeRow row;
    row.hour = place(new QLineEdit(parent), indexedName("txtHour", index), {x, y, 32, 24});
    row.updHour = place(new QSpinBox(parent), indexedName("updHour", index), {x + 32, y, 18, 24});
    caption(parent, indexedName("lblHourMin", index), QStringLiteral(":"), {x + 52, y + 4, 8, 20});
    row.minute = place(new QLineEdit(parent), indexedName("txtMinute", index), {x + 60, y, 32, 24});
    row.updMinute = place(new QSpinBox(parent), indexedName("updMinute", index), {x + 92, y, 18, 24});
    row.secondMark = caption(parent, indexedName("lblSecond", index), QStringLiteral(":"), {x + 112, y + 4, 8, 20});
    row.second = place(new QLineEdit(parent), indexedName("txtSecond", index), {x + 120, y, 32, 24});
    row.updSecond = place(new QSpinBox(parent), indexedName("updSecond", index), {x + 152, y, 18, 24});
    return row;
}

QPushButton *dropButton(QWidget *parent, const QString &name, int x, int y)
{
    return place(new QPushButton(QStringLiteral("▼"), parent), name, {x, y, 22, 24});
}
} // namespace

void frmPrgDayStep::buildSteps(QWidget *page)
{
    sstBroadcast = listGrid(page, QStringLiteral("sstBroadcast"), 64,
                            {QStringLiteral("時刻"), QStringLiteral("コメント"), QStringLiteral("ﾁｬｲﾑ"),
                             QStringLiteral("ﾒｯｾｰｼﾞ"), QStringLiteral("回数"), QStringLiteral("ｷｰ"),
                             QStringLiteral("連結"), QStringLiteral("親"), QStringLiteral("時報")},
                            {70, 250, 50, 60, 40, 70, 40, 30, 40}, SpreadGrid::OpExtendedSelect);
    sstBroadcast->setGeometry(16, 8, 500, 420);
    sstBroadcast->verticalHeader()->hide();
    sstBroadcast->setToolTip(QStringLiteral("登録するステップを選択してください。"));

    QGroupBox *set = fraSet[0] = place(new QGroupBox(QStringLiteral("登録"), page), indexedName("fraSet", 0),
                                       {525, 4, 360, 260});
    lblBroadcastNo = caption(set, QStringLiteral("lblBroadcastNo"), QString(), {300, 20, 40, 18});
    lblJoinFlg = caption(set, QStringLiteral("lblJoinFlg"), QStringLiteral("親"), {300, 38, 40, 18});
    lblJoinSeq = caption(set, QStringLiteral("lblJoinSeq"), QStringLiteral("00"), {300, 56, 40, 18});
    caption(set, QStringLiteral("lblStepComment"), QStringLiteral("コメント"), {10, 24, 80, 20});
    cboComment1[1] = place(new QComboBox(set), indexedName("cboComment1", 1), {10, 44, 280, 26});

    const TimeRow time = timeInputs(set, 0, QStringLiteral("時刻"), 10, 84);
    txtHour[0] = time.hour;
    txtMinute[0] = time.minute;
    txtSecond[0] = time.second;
    updHour[0] = time.updHour;
    updMinute[0] = time.updMinute;
    updSecond[0] = time.updSecond;
    lblSecond[0] = time.secondMark;
    chkTimeStamp = place(new QCheckBox(QStringLiteral("時報"), set), QStringLiteral("chkTimeStamp"), {270, 84, 70, 24});

    caption(set, QStringLiteral("lblChime_2"), QStringLiteral("チャイム"), {10, 128, 70, 20});
    txtChime = place(new QLineEdit(set), QStringLiteral("txtChime"), {82, 124, 40, 24});
    cmdShowChime = dropButton(set, QStringLiteral("cmdShowChime"), 122, 124);
    caption(set, QStringLiteral("lblCh_2"), QStringLiteral("ch"), {148, 128, 20, 20});
    caption(set, QStringLiteral("lblMessage_1"), QStringLiteral("メッセージ"), {10, 164, 70, 20});
    txtMessage[0] = place(new QLineEdit(set), indexedName("txtMessage", 0), {82, 160, 40, 24});
    cmdShowMessage[0] = dropButton(set, indexedName("cmdShowMessage", 0), 122, 160);
    caption(set, QStringLiteral("lblChRep_2"), QStringLiteral("ch"), {148, 164, 20, 20});
    caption(set, QStringLiteral("lblRepeat"), QStringLiteral("回数"), {180, 164, 40, 20});
    txtMsgRepeat = place(new QLineEdit(set), QStringLiteral("txtMsgRepeat"), {220, 160, 30, 24});
    updMsgRepeat = place(new QSpinBox(set), QStringLiteral("updMsgRepeat"), {250, 160, 18, 24});
    caption(set, QStringLiteral("lblKai"), QStringLiteral("回"), {272, 164, 20, 20});

    cmdBroadcastInsert = place(new QPushButton(QStringLiteral("新規"), set), QStringLiteral("cmdBroadcastInsert"),
                               {10, 204, 80, 36});
    cmdBroadcastJoin = place(new QPushButton(QStringLiteral("連結"), set), QStringLiteral("cmdBroadcastJoin"),
                             {95, 204, 80, 36});
    cmdBroadcastUpdate = place(new QPushButton(QStringLiteral("変更"), set), QStringLiteral("cmdBroadcastUpdate"),
                               {180, 204, 80, 36});
    cmdBroadcastDelete = place(new QPushButton(QStringLiteral("削除"), set), QStringLiteral("cmdBroadcastDelete"),
                               {265, 204, 80, 36});

    fraTotal = place(new QGroupBox(QStringLiteral("集計"), page), QStringLiteral("fraTotal"), {525, 272, 360, 70});
    lblTotal = caption(fraTotal, QStringLiteral("lblTotal"), QString(), {10, 32, 100, 20});
    lblTotalHour = caption(fraTotal, QStringLiteral("lblTotalHour"), QString(), {112, 28, 40, 26});
    lblSumHour = caption(fraTotal, QStringLiteral("lblSumHour"), QStringLiteral("時間"), {156, 32, 34, 20});
    lblTotalMinute = caption(fraTotal, QStringLiteral("lblTotalMinute"), QString(), {192, 28, 40, 26});
    caption(fraTotal, QStringLiteral("lblSumMinute"), QStringLiteral("分"), {236, 32, 20, 20});
    for (QLabel *total : {lblTotalHour, lblTotalMinute})
        total->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
}

void frmPrgDayStep::buildPeriods(QWidget *page)
{
    sstStep = listGrid(page, QStringLiteral("sstStep"), 7,
                       {QStringLiteral("開始"), QStringLiteral("終了"), QStringLiteral("内容"), QStringLiteral("音源"),
                        QStringLiteral("開始ｷｰ"), QStringLiteral("終了ｷｰ")},
                       {60, 60, 360, 40, 70, 70}, SpreadGrid::OpSingleSelect);
    sstStep->setGeometry(16, 8, 500, 200);
    sstStep->setToolTip(QStringLiteral("登録するＢＧＭまたは間隔放送を選択してください。"));

    QGroupBox *set = fraSet[1] = place(new QGroupBox(QStringLiteral("登録"), page), indexedName("fraSet", 1),
                                       {525, 4, 360, 420});
    lblStepNo = caption(set, QStringLiteral("lblStepNo"), QString(), {300, 20, 40, 18});
    for (int i = 1; i <= 2; ++i) {
        const TimeRow time = timeInputs(set, i, i == 1 ? QStringLiteral("開始時刻") : QStringLiteral("終了時刻"),
                                        10, 28 + (i - 1) * 36);
        txtHour[i] = time.hour;
        txtMinute[i] = time.minute;
        txtSecond[i] = time.second;
        updHour[i] = time.updHour;
        updMinute[i] = time.updMinute;
        updSecond[i] = time.updSecond;
        lblSecond[i] = time.secondMark;
    }

    picInterval = place(new QFrame(set), QStringLiteral("picInterval"), {10, 100, 340, 250});
    picInterval->setFrameShape(QFrame::Box);
    caption(picInterval, indexedName("lblInterval", 1), QStringLiteral("間隔時間"), {4, 8, 70, 20});
    txtInterval = place(new QLineEdit(picInterval), QStringLiteral("txtInterval"), {82, 4, 32, 24});
    updInterval = place(new QSpinBox(picInterval), QStringLiteral("updInterval"), {114, 4, 18, 24});
    caption(picInterval, QStringLiteral("lblMin"), QStringLiteral(" 分"), {134, 8, 30, 20});
    for (int i = 1; i <= 6; ++i) {
        const int y = 40 + (i - 1) * 32;
        caption(picInterval, indexedName("lblBroadcast", i), QStringLiteral("放送%1").arg(i), {4, y + 4, 70, 20});
        txtMessage[i] = place(new QLineEdit(picInterval), indexedName("txtMessage", i), {82, y, 40, 24});
        cmdShowMessage[i] = dropButton(picInterval, indexedName("cmdShowMessage", i), 122, y);
    }

    picBgm = place(new QFrame(set), QStringLiteral("picBgm"), {10, 100, 340, 100});
    picBgm->setFrameShape(QFrame::Box);
    caption(picBgm, indexedName("lblStepComment", 2), QStringLiteral("コメント"), {4, 4, 80, 20});
    cboComment1[2] = place(new QComboBox(picBgm), indexedName("cboComment1", 2), {4, 24, 280, 26});
    caption(picBgm, indexedName("lblMessage", 7), QStringLiteral("音源"), {4, 62, 70, 20});
    txtMessage[7] = place(new QLineEdit(picBgm), indexedName("txtMessage", 7), {82, 58, 40, 24});
    cmdShowMessage[7] = dropButton(picBgm, indexedName("cmdShowMessage", 7), 122, 58);

    cmdStepSet = place(new QPushButton(QStringLiteral("登録"), set), QStringLiteral("cmdStepSet"), {10, 370, 100, 36});
    cmdStepDelete = place(new QPushButton(QStringLiteral("削除"), set), QStringLiteral("cmdStepDelete"),
                          {120, 370, 100, 36});
}

void frmPrgDayStep::buildChartAndButtons()
{
    const int top = 524;
    const char *const bands[] = {"lblChime", "lblMessage", "lblBgm", "lblInterval"};
    const QString texts[] = {QStringLiteral("チャイム"), QStringLiteral("メッセージ"), QStringLiteral("ＢＧＭ"),
                             QStringLiteral("間隔放送")};
    for (int i = 0; i < 4; ++i)
        caption(this, indexedName(bands[i], 0), texts[i], {10, top + 14 + i * 22, 100, 20});
    picTimeChart = new TimeChartView(this);
    picTimeChart->setObjectName(QStringLiteral("picTimeChart"));
    picTimeChart->setGeometry(QRect(QPoint(115, top), picTimeChart->sizeHint()));

    cmdHelp = place(new QPushButton(QStringLiteral("ヘルプ"), this), QStringLiteral("cmdHelp"), {440, 640, 140, 44});
    cmdHelp->hide();
    cmdPrint = place(new QPushButton(QStringLiteral("印刷"), this), QStringLiteral("cmdPrint"), {600, 640, 150, 44});
    cmdPrint->setToolTip(QStringLiteral("日課パターン表を印刷します。"));
    cmdBack = place(new QPushButton(QStringLiteral("戻る"), this), QStringLiteral("cmdBack"), {760, 640, 150, 44});
    cmdBack->setToolTip(QStringLiteral("日課パターン一覧表画面に戻ります。"));
}

void frmPrgDayStep::buildPickers()
{
    fraInputChime = place(new QFrame(this), QStringLiteral("fraInputChime"), {0, 0, 262, 300});
    sstChime = listGrid(fraInputChime, QStringLiteral("sstChime"), 32,
                        {QStringLiteral("ch"), QStringLiteral("回数"), QStringLiteral("チャイム名")}, {30, 30, 180},
                        SpreadGrid::OpSingleSelect);
    fraInputMessage = place(new QFrame(this), QStringLiteral("fraInputMessage"), {0, 0, 262, 300});
    sstMessage = listGrid(fraInputMessage, QStringLiteral("sstMessage"), 100,
                          {QStringLiteral("ch"), QStringLiteral("メッセージ名")}, {30, 210},
                          SpreadGrid::OpSingleSelect);
    for (SpreadGrid *picker : {sstChime, sstMessage}) {
        picker->verticalHeader()->hide();
        picker->setGeometry(0, 0, 262, 300);
    }
    lstComment2 = new QListWidget(this);
    lstComment2->setObjectName(QStringLiteral("lstComment2"));
    lstComment2->resize(200, 112);
    for (QFrame *frame : {fraInputChime, fraInputMessage}) {
        frame->setAutoFillBackground(true);
        frame->setFrameShape(QFrame::Box);
        frame->hide();
    }
}

// The number boxes: digits only, clamped as they change, with their up-downs.
void frmPrgDayStep::bindInputs()
{
    auto clamp = [this](QLineEdit *box, int min, int max) {
        connect(box, &QLineEdit::textChanged, this,
                [box, min, max] { gsbRunGuarded([&] { gsbTextClampNumber(box, min, max); }); });
    };
    for (int i = 0; i < 3; ++i) {
        updHour[i]->setRange(0, i == 2 ? 24 : 23);
        updMinute[i]->setRange(0, 59);
        updSecond[i]->setRange(0, 59);
        gsbBindUpDown(updHour[i], txtHour[i]);
        gsbBindUpDown(updMinute[i], txtMinute[i]);
        gsbBindUpDown(updSecond[i], txtSecond[i]);
        clamp(txtMinute[i], 0, 59);
        clamp(txtSecond[i], 0, 59);
    }
    // A start or end second shows only when the period has one.
    for (int i = 1; i <= 2; ++i)
        connect(txtSecond[i], &QLineEdit::textChanged, this, [this, i] {
            const bool shown = txtSecond[i]->text().toInt() > 0;
            txtSecond[i]->setVisible(shown);
            lblSecond[i]->setVisible(shown);
        });
    updInterval->setRange(1, 99);
    updMsgRepeat->setRange(1, 9);
    gsbBindUpDown(updInterval, txtInterval);
    gsbBindUpDown(updMsgRepeat, txtMsgRepeat);
    clamp(txtInterval, 1, 99);
    clamp(txtMsgRepeat, 1, 9);

    std::vector<QLineEdit *> numbers{txtInterval, txtChime, txtMsgRepeat};
    for (int i = 0; i < 3; ++i)
        numbers.insert(numbers.end(), {txtHour[i], txtMinute[i], txtSecond[i]});
    numbers.insert(numbers.end(), txtMessage.begin(), txtMessage.end());
    for (QLineEdit *box : numbers) {
        gsbBindKeyFilter(box, KeyFilterKind::DigitOnly);
        gsbBindSelectAllOnFocus(box);
    }

    for (QObject *watched : std::initializer_list<QObject *>{fraStep, fraTotal, tabStep->tabBar(), sstBroadcast,
                                                            sstChime, sstMessage, cboComment1[1], cboComment1[2]})
        watched->installEventFilter(this);
}

void frmPrgDayStep::Form_Load()
{
    Hourglass hourglass;
    setEnabled(false);
    QCoreApplication::processEvents();
    greyBack(lblPatternNo);
    greyBack(lblTotalHour);
    greyBack(lblTotalMinute);
    for (int i = 1; i <= 2; ++i)
        for (QWidget *second : std::initializer_list<QWidget *>{txtSecond[i], updSecond[i], lblSecond[i]})
            second->hide();

    const ProgramState &program = gState();
    QStringList presets;
    if (program.gfSchoolMode) {
        // One frame of fixed-time steps in the tab control's place: no BGM or interval here.
        for (QWidget *moved : std::initializer_list<QWidget *>{sstBroadcast, fraSet[0], fraTotal})
            moved->setParent(fraStep);
        sstBroadcast->move(16, 24);
        fraSet[0]->move(sstBroadcast->geometry().right() + 1 + 9, 20);
        fraTotal->move(fraSet[0]->x(), fraSet[0]->geometry().bottom() + 9);
        for (QWidget *moved : std::initializer_list<QWidget *>{sstBroadcast, fraSet[0], fraTotal})
            moved->show();
        fraStep->show();
        tabStep->hide();
        lblTotal->setText(QStringLiteral("総授業時間"));
        picTimeChart->setToolTip(QStringLiteral("定時放送の動作一覧が表示されます。"));
        findChild<QLabel *>(QStringLiteral("lblBgm_0"))->hide();
        findChild<QLabel *>(QStringLiteral("lblInterval_0"))->hide();
        presets = {QStringLiteral("tblSchoolPattern"), QStringLiteral("tblSchoolBroadcast"),
                   QStringLiteral("tblSchoolBgm")};
        picTimeChart->resize(picTimeChart->width(), picTimeChart->height() - kSchoolShrink);
        for (QWidget *button : std::initializer_list<QWidget *>{cmdPrint, cmdHelp, cmdBack})
            button->move(button->x(), button->y() - kSchoolShrink);
        setFixedSize(width(), height() - kSchoolShrink);
        // No joined chains, no seconds and no time signal in the school edition.
        for (QWidget *unused : std::initializer_list<QWidget *>{cmdBroadcastJoin, txtSecond[0], updSecond[0],
                                                               lblSecond[0], chkTimeStamp}) {
            unused->hide();
            unused->setEnabled(false);
        }
    } else {
        lblTotal->setText(QStringLiteral("総稼動時間"));
        picTimeChart->setToolTip(QStringLiteral("定時放送、ＢＧＭ、間隔放送の動作一覧が表示されます。"));
        presets = {QStringLiteral("tblGeneralPattern"), QStringLiteral("tblGeneralBroadcast"),
                   QStringLiteral("tblGeneralBgm")};
        chkTimeStamp->setVisible(program.gfUseTimeSignal);
        for (QWidget *second : std::initializer_list<QWidget *>{txtSecond[0], updSecond[0], lblSecond[0]})
            second->setVisible(program.gfUseSecond);
        picInterval->setFrameShape(QFrame::NoFrame);
        picBgm->setFrameShape(QFrame::NoFrame);
        picBgm->move(picInterval->x(), picInterval->y() + 16);
    }
    if (QWidget *frame = childWindowFrame(this); frame != this)
        frame->adjustSize();
    centreScreen(this);

    for (int i = 0; i < 3; ++i)
        mComments[i]->setPresetTable(presets.at(i));
    if (!gfnfLoadTimeWindow()) {
        // The settings store has told the operator; nothing can be checked without the window.
        std::fflush(nullptr);
        std::_Exit(EXIT_FAILURE);
    }
    txtMessage[0]->setText(QStringLiteral("0"));
    {
        Database project = gfnOpenProject();
        gsbFillChimeGrid(project, sstChime, 1, 0);
        gsbFillMessageGrid(project, sstMessage, 1, 0);
    }
    const bool debug = program.gfDebugMode;
    for (QWidget *debugOnly : std::initializer_list<QWidget *>{lblBroadcastNo, lblStepNo, lblJoinFlg, lblJoinSeq})
        debugOnly->setVisible(debug);
    for (int col = 6; col <= 9; ++col)
        sstBroadcast->setColHiddenAt(col, !debug);
    for (int col = 4; col <= 6; ++col)
        sstStep->setColHiddenAt(col, !debug);
    setEnabled(true);
}

void frmPrgDayStep::msbInitialize()
{
    Hourglass hourglass;
    const frmPrgDayPattern *list = frmPrgDayPattern::loaded();
    const auto pattern = static_cast<std::int16_t>(list ? list->txtPatternNo->text().toInt() : 0);
    if (!mProject.isOpen())
        mProject = gfnOpenProject();
    mView->gdbSchedule = &mProject;
    gsbInitDayStep(*mView, mView->mlSaveTopRow, pattern, 0);
    setEnabled(true);
    mfNameEdited = false;
    gsbSetFocusSafe(sstBroadcast);
}

void frmPrgDayStep::sbSavePatternHeader()
{
    const int total = lblTotalHour->text().toInt() * 60 + lblTotalMinute->text().toInt();
    const std::optional<PatternNames> kept =
        gfnSavePatternHeader(mProject, lblPatternNo->text().toInt(),
                             {cboComment1[0]->currentText(), txtCommentQvr->text()}, total, mfNameEdited);
    if (kept) {
        cboComment1[0]->setEditText(kept->name);
        txtCommentQvr->setText(kept->label);
    }
    mfNameEdited = false;
}

void frmPrgDayStep::cmdPrint_Click()
{
    gsbRunGuarded([this] {
        // The page reads the pattern's names from its row: commit them first.
        sbSavePatternHeader();
        const bool bgmTab = !gState().gfSchoolMode && tabStep->currentIndex() == 1;
        gsbShowPrintSetting(bgmTab ? pmPatternBgmTab : pmPatternFixedTab, lblPatternNo->text().toInt());
    });
}

void frmPrgDayStep::cmdBack_Click()
{
    gsbRunGuarded([this] {
        sbSavePatternHeader();
        hide();
        QCoreApplication::processEvents();
        if (frmPrgDayPattern *list = frmPrgDayPattern::loaded()) {
            gsbFillPatternGrid(mProject, list->sstDayPattern, false, false);
            list->txtPatternNo_Change();
            list->txtPatternNoCopy_Change();
            list->show();
            list->activateWindow();
            list->setEnabled(true);
            gsbSetFocusSafe(list->cboComment1);
        }
        mProject.close();
        QCoreApplication::processEvents();
    });
}

// The sub-entry list opens beside the combo whose entry has sub-entries, and remembers it.
void frmPrgDayStep::placeCommentList(int index)
{
    if (!mComments[index]->isChoicePending())
        return;
    QComboBox *combo = cboComment1[index];
    lstComment2->setProperty("Tag", index);
    lstComment2->move(combo->mapTo(this, QPoint(40, combo->height() + 2)));
    lstComment2->raise();
}

bool frmPrgDayStep::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        if (watched == fraStep || watched == fraTotal)
            gsbRunGuarded([this] { gsbCloseInputPopups(*mView); });
        break;
    case QEvent::MouseButtonRelease:
        if (watched == tabStep->tabBar())
            gsbSetFocusSafe(tabStep->currentIndex() == 0 ? static_cast<QWidget *>(sstBroadcast) : txtHour[1]);
        break;
    case QEvent::FocusIn:
        if (auto *grid = qobject_cast<SpreadGrid *>(watched)) {
            gsbWheelHook(this, grid);
        } else {
            // Whichever name box gets the focus, the input method serves the pattern name.
            gsbImeSetTarget(cboComment1[0]);
            gState().gsImeReading.clear();
        }
        break;
    case QEvent::FocusOut:
        if (qobject_cast<SpreadGrid *>(watched))
            gsbWheelUnhook();
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}
