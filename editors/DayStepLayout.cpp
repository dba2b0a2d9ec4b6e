/*
 * Builds the controls of a day-step screen at fixed pixel positions, wires their number inputs,
 * fits them to the edition in use and hands them out as one DayStepControls. The build methods
 * fill shared pointer members and arrays; in the time arrays, index 0 is the fixed-time step, 1
 * the start and 2 the end of a period. buildStepTabs comes first, since stepPage and periodPage
 * read its tabs. bindInputs, applyEdition, showPeriodKeys and controls work on the finished
 * widgets, so they follow the build methods. Some captions have no member and are found again by
 * object name, which makes those names part of the contract.
 */
#include "editors/DayStepLayout.h"

#include "core/ProgramState.h"
#include "core/ScreenKit.h"
#include "core/UpDownBuddy.h"
#include "core/WindowsFonts.h"
#include "core/mdlErrorReport.h"
#include "core/mdlInput.h"
#include "platform/ListControls.h"
#include "platform/SpreadGrid.h"
#include "schedule/TimeChartView.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <vector>

namespace {

// Taken alike from the chart's height, the position of the buttons moved up and the window's
// height, so the gaps between them stay the same.
constexpr int kSchoolShrink = 32;   // the school edition has no BGM or interval lane in the chart

// Headers and widths run in parallel, one entry for each column; a width list that is too short
// throws from at(). Grid columns count from 1 and the lists from 0, and row 0 holds the headings.
SpreadGrid *listGrid(QWidget *parent, const QString &name, int rows, const QStringList &headers,
                     const std::vector<int> &widths, int mode)
{
    auto *grid = named(new SpreadGrid(parent), name);
    grid->setMaxRows(rows);
    grid->setMaxCols(static_cast<int>(headers.size()));
    grid->setOperationMode(mode);
    for (int col = 1; col <= headers.size(); ++col) {
        grid->SetText(col, 0, headers.at(col - 1));
        grid->setColWidth(col, widths.at(static_cast<std::size_t>(col - 1)));
    }
    return grid;
}

// Sized to stand against the right edge of a 24-pixel-high input: a box at x = 82, 40 wide, takes
// its button at 122.
QPushButton *dropButton(QWidget *parent, const QString &name, int x, int y)
{
    return named(new QPushButton(QStringLiteral("▼"), parent), name, {x, y, 22, 24});
}

} // namespace

QLabel *gfnDayStepCaption(QWidget *parent, const QString &name, const QString &text, const QRect &where)
{
    return named(new QLabel(text, parent), name, where);
}

// A label does not paint its own background by default, so the fill has to be switched on for the
// colour to show. The palette is a copy, which limits the change to this label.
void gsbGreyBack(QLabel *label)
{
    label->setAutoFillBackground(true);
    QPalette palette = label->palette();
    palette.setColor(QPalette::Window, QColor::fromRgb(kDayStepGrey));
    label->setPalette(palette);
}

// The tab control and the frame take the same area. The frame starts hidden, and applyEdition
// swaps the two for the school edition.
void DayStepLayout::buildStepTabs(QWidget *window, const QRect &area)
{
    tabStep = named(new QTabWidget(window), QStringLiteral("tabStep"), area);
    fraStep = named(new QGroupBox(QStringLiteral("定時放送"), window), QStringLiteral("fraStep"), area);
    fraStep->hide();
    // The order of the two addTab calls matters: stepPage and periodPage fetch the pages by index
    // 0 and 1. The tab control takes ownership of both.
    tabStep->addTab(new QWidget, QStringLiteral("定時放送"));
    tabStep->addTab(new QWidget, QStringLiteral("ＢＧＭ／間隔放送"));
}

QWidget *DayStepLayout::stepPage() const { return tabStep->widget(0); }
QWidget *DayStepLayout::periodPage() const { return tabStep->widget(1); }

// The headings and widths give nine columns that later code addresses by number, so a new column
// belongs at the end. The comment column, number 2, takes up the width the others leave.
void DayStepLayout::buildStepList(QWidget *page, const QRect &where)
{
    sstBroadcast = listGrid(page, QStringLiteral("sstBroadcast"), 64,
                            {QStringLiteral("時刻"), QStringLiteral("コメント"), QStringLiteral("ﾁｬｲﾑ"),
                             QStringLiteral("ﾒｯｾｰｼﾞ"), QStringLiteral("回数"), QStringLiteral("ｷｰ"),
                             QStringLiteral("連結"), QStringLiteral("親"), QStringLiteral("時報")},
                            {70, 250, 50, 60, 40, 70, 40, 30, 40}, SpreadGrid::OpExtendedSelect);
    gsbStepListLook(sstBroadcast, 1, sstBroadcast->MaxRows());
    fillGridWidth(sstBroadcast, 2);
    sstBroadcast->setGeometry(where);
    sstBroadcast->verticalHeader()->hide();
}

// Lays out one caption and three pairs of box and spinner from x to the right. For x = 10 the
// caption starts at 10, the hour box at 82, the minute box at 142 and the second box at 202; the
// last spinner ends at 252. Captions sit 4 pixels lower, so their 20 pixels end level with the
// 24-pixel boxes.
void DayStepLayout::buildTimeInputs(QWidget *parent, int index, const QString &title, int x, int y)
{
    const auto i = static_cast<std::size_t>(index);
    lblTime[i] = gfnDayStepCaption(parent, indexedName("lblTime", index), title, {x, y + 4, 70, 20});
    // From here on x is the left edge of the hour box, past the 70-pixel caption and a gap of 2.
    x += 72;
    txtHour[i] = named(new QLineEdit(parent), indexedName("txtHour", index), {x, y, 32, 24});
    updHour[i] = named(new QSpinBox(parent), indexedName("updHour", index), {x + 32, y, 18, 24});
    lblHourMin[i] = gfnDayStepCaption(parent, indexedName("lblHourMin", index), QStringLiteral(":"), {x + 52, y + 4, 8, 20});
    txtMinute[i] = named(new QLineEdit(parent), indexedName("txtMinute", index), {x + 60, y, 32, 24});
    updMinute[i] = named(new QSpinBox(parent), indexedName("updMinute", index), {x + 92, y, 18, 24});
    lblSecond[i] = gfnDayStepCaption(parent, indexedName("lblSecond", index), QStringLiteral(":"), {x + 112, y + 4, 8, 20});
    txtSecond[i] = named(new QLineEdit(parent), indexedName("txtSecond", index), {x + 120, y, 32, 24});
    updSecond[i] = named(new QSpinBox(parent), indexedName("updSecond", index), {x + 152, y, 18, 24});
}

// Several captions here are made without keeping the pointer. controls() looks up lblChime_2,
// lblCh_2, lblMessage_1, lblChRep_2, lblRepeat and lblKai by these names, so renaming one leaves a
// null pointer there.
void DayStepLayout::buildStepInputs(QWidget *set)
{
    lblBroadcastNo = gfnDayStepCaption(set, QStringLiteral("lblBroadcastNo"), QString(), {300, 20, 40, 18});
    lblJoinFlg = gfnDayStepCaption(set, QStringLiteral("lblJoinFlg"), QStringLiteral("親"), {300, 38, 40, 18});
    lblJoinSeq = gfnDayStepCaption(set, QStringLiteral("lblJoinSeq"), QStringLiteral("00"), {300, 56, 40, 18});
    gfnDayStepCaption(set, QStringLiteral("lblStepComment"), QStringLiteral("コメント"), {10, 24, 80, 20});
    // The comment boxes are numbered from 1: this one belongs to the fixed-time step, and number 2
    // to the BGM period.
    cboComment1[1] = named(new QComboBox(set), indexedName("cboComment1", 1), {10, 44, 280, 26});

    buildTimeInputs(set, 0, QStringLiteral("時刻"), 10, 84);
    chkTimeStamp = named(new QCheckBox(QStringLiteral("時報"), set), QStringLiteral("chkTimeStamp"), {270, 84, 70, 24});

    gfnDayStepCaption(set, QStringLiteral("lblChime_2"), QStringLiteral("チャイム"), {10, 128, 70, 20});
    txtChime = named(new QLineEdit(set), QStringLiteral("txtChime"), {82, 124, 40, 24});
    cmdShowChime = dropButton(set, QStringLiteral("cmdShowChime"), 122, 124);
    gfnDayStepCaption(set, QStringLiteral("lblCh_2"), QStringLiteral("ch"), {148, 128, 20, 20});
    gfnDayStepCaption(set, QStringLiteral("lblMessage_1"), QStringLiteral("メッセージ"), {10, 164, 70, 20});
    // Message inputs share one array over the whole screen: 0 is the step's message, 1 to 6 are
    // the interval broadcasts and 7 is the BGM source. The drop buttons use the same numbers.
    txtMessage[0] = named(new QLineEdit(set), indexedName("txtMessage", 0), {82, 160, 40, 24});
    cmdShowMessage[0] = dropButton(set, indexedName("cmdShowMessage", 0), 122, 160);
    gfnDayStepCaption(set, QStringLiteral("lblChRep_2"), QStringLiteral("ch"), {148, 164, 20, 20});
    gfnDayStepCaption(set, QStringLiteral("lblRepeat"), QStringLiteral("回数"), {180, 164, 40, 20});
    txtMsgRepeat = named(new QLineEdit(set), QStringLiteral("txtMsgRepeat"), {220, 160, 30, 24});
    updMsgRepeat = named(new QSpinBox(set), QStringLiteral("updMsgRepeat"), {250, 160, 18, 24});
    gfnDayStepCaption(set, QStringLiteral("lblKai"), QStringLiteral("回"), {272, 164, 20, 20});

    // Names, texts and the four assignments below follow one order; changing it in one place only
    // would give a button another's caption or name. The buttons start at x = 10, 95, 180 and 265,
    // each 80 wide with a gap of 5.
    const char *const names[] = {"cmdBroadcastInsert", "cmdBroadcastJoin", "cmdBroadcastUpdate", "cmdBroadcastDelete"};
    const QString texts[] = {QStringLiteral("新規"), QStringLiteral("連結"), QStringLiteral("変更"), QStringLiteral("削除")};
    QPushButton *buttons[4];
    for (int i = 0; i < 4; ++i)
        buttons[i] = named(new QPushButton(texts[i], set), QLatin1String(names[i]), {10 + 85 * i, 204, 80, 36});
    cmdBroadcastInsert = buttons[0];
    cmdBroadcastJoin = buttons[1];
    cmdBroadcastUpdate = buttons[2];
    cmdBroadcastDelete = buttons[3];
}

void DayStepLayout::buildTotals(QWidget *page, const QRect &where)
{
    fraTotal = named(new QGroupBox(QStringLiteral("集計"), page), QStringLiteral("fraTotal"), where);
    // Left empty here because the wording depends on the edition; applyEdition fills it in.
    lblTotal = gfnDayStepCaption(fraTotal, QStringLiteral("lblTotal"), QString(), {10, 32, 100, 20});
    lblTotalHour = gfnDayStepCaption(fraTotal, QStringLiteral("lblTotalHour"), QString(), {112, 28, 40, 26});
    lblSumHour = gfnDayStepCaption(fraTotal, QStringLiteral("lblSumHour"), QStringLiteral("時間"), {156, 32, 34, 20});
    lblTotalMinute = gfnDayStepCaption(fraTotal, QStringLiteral("lblTotalMinute"), QString(), {192, 28, 40, 26});
    gfnDayStepCaption(fraTotal, QStringLiteral("lblSumMinute"), QStringLiteral("分"), {236, 32, 20, 20});
    for (QLabel *total : {lblTotalHour, lblTotalMinute}) {
        total->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        gsbGreyBack(total);
    }
}

void DayStepLayout::buildPeriods(QWidget *page)
{
    // Seven rows hold six BGM periods and the interval. The widths given add up to 624 pixels in a
    // grid only 500 wide, so the text column cannot keep its 360 while the rest is in view.
    sstStep = listGrid(page, QStringLiteral("sstStep"), 7,
                       {QStringLiteral("開始"), QStringLiteral("終了"), QStringLiteral("内容"), QStringLiteral("音源"),
                        QStringLiteral("開始ｷｰ"), QStringLiteral("終了ｷｰ")},
                       // The times and keys no wider than they need.
                       {50, 50, 360, 40, 62, 62}, SpreadGrid::OpSingleSelect);
    sstStep->setGeometry(16, 8, 500, 200);
    // A BGM period's text pads its comment to 30 bytes, so its source stands in one column.
    useFixedPitchFont(sstStep);
    // The six BGM periods and the interval show at once, the text column giving way to the others.
    fillGridWidth(sstStep, 3);
    fillGridHeight(sstStep);

    QGroupBox *set = fraSet[1] = named(new QGroupBox(QStringLiteral("登録"), page), indexedName("fraSet", 1),
                                       {525, 4, 360, 420});
    lblStepNo = gfnDayStepCaption(set, QStringLiteral("lblStepNo"), QString(), {300, 20, 40, 18});
    // Index 1 is the start and 2 the end. The rows stand at y = 28 and 64, so the second ends at
    // 88, clear of the frames that begin at 100.
    for (int i = 1; i <= 2; ++i)
        buildTimeInputs(set, i, i == 1 ? QStringLiteral("開始時刻") : QStringLiteral("終了時刻"), 10, 28 + (i - 1) * 36);

    // picInterval and picBgm are both placed at 10, 100 and overlap, so only one of them can be in
    // use at a time.
    picInterval = named(new QFrame(set), QStringLiteral("picInterval"), {10, 100, 150, 250});
    picInterval->setFrameShape(QFrame::Box);
    gfnDayStepCaption(picInterval, indexedName("lblInterval", 1), QStringLiteral("間隔時間"), {4, 8, 70, 20});
    txtInterval = named(new QLineEdit(picInterval), QStringLiteral("txtInterval"), {82, 4, 32, 24});
    updInterval = named(new QSpinBox(picInterval), QStringLiteral("updInterval"), {114, 4, 18, 24});
    gfnDayStepCaption(picInterval, QStringLiteral("lblMin"), QStringLiteral(" 分"), {134, 8, 30, 20});
    for (int i = 1; i <= 6; ++i) {
        // The six rows run from y = 40 to y = 200 in steps of 32; the last ends at 224, inside the
        // 250-pixel frame.
        const int y = 40 + (i - 1) * 32;
        gfnDayStepCaption(picInterval, indexedName("lblBroadcast", i), QStringLiteral("放送%1").arg(i), {4, y + 4, 70, 20});
        txtMessage[i] = named(new QLineEdit(picInterval), indexedName("txtMessage", i), {82, y, 40, 24});
        cmdShowMessage[i] = dropButton(picInterval, indexedName("cmdShowMessage", i), 122, y);
    }

    picBgm = named(new QFrame(set), QStringLiteral("picBgm"), {10, 100, 340, 100});
    picBgm->setFrameShape(QFrame::Box);
    gfnDayStepCaption(picBgm, indexedName("lblStepComment", 2), QStringLiteral("コメント"), {4, 4, 80, 20});
    cboComment1[2] = named(new QComboBox(picBgm), indexedName("cboComment1", 2), {4, 24, 280, 26});
    gfnDayStepCaption(picBgm, indexedName("lblMessage", 7), QStringLiteral("音源"), {4, 62, 70, 20});
    txtMessage[7] = named(new QLineEdit(picBgm), indexedName("txtMessage", 7), {82, 58, 40, 24});
    cmdShowMessage[7] = dropButton(picBgm, indexedName("cmdShowMessage", 7), 122, 58);

    // Beside the interval inputs, below the BGM ones: the frame's foot is free to give way on a
    // low display.
    cmdStepSet = named(new QPushButton(QStringLiteral("登録"), set), QStringLiteral("cmdStepSet"), {240, 240, 100, 36});
    cmdStepDelete = named(new QPushButton(QStringLiteral("削除"), set), QStringLiteral("cmdStepDelete"),
                          {240, 286, 100, 36});
    // A start or end second shows only when the period has one.
    for (int i = 1; i <= 2; ++i)
        for (QWidget *second : std::initializer_list<QWidget *>{txtSecond[i], updSecond[i], lblSecond[i]})
            second->hide();
}

// Lane captions are spaced 22 pixels apart, starting 14 below the chart's top, and have to match
// the lanes the chart draws. They end at x = 110, just left of the chart at 115.
void DayStepLayout::buildChart(QWidget *window, int top)
{
    const char *const lanes[] = {"lblChime", "lblMessage", "lblBgm", "lblInterval"};
    const QString texts[] = {QStringLiteral("チャイム"), QStringLiteral("メッセージ"), QStringLiteral("ＢＧＭ"),
                             QStringLiteral("間隔放送")};
    // Index 0 gives names such as lblBgm_0, by which applyEdition finds the two lanes it hides.
    for (int i = 0; i < 4; ++i)
        gfnDayStepCaption(window, indexedName(lanes[i], 0), texts[i], {10, top + 14 + i * 22, 100, 20});
    picTimeChart = new TimeChartView(window);
    picTimeChart->setObjectName(QStringLiteral("picTimeChart"));
    // The chart states its own size, so a change to its lanes needs no new numbers here.
    picTimeChart->setGeometry(QRect(QPoint(115, top), picTimeChart->sizeHint()));
}

// The pickers are children of the window rather than of a tab page, so they can open over any part
// of the screen. The columns of each grid start at 240 pixels in a 262-pixel frame, which leaves
// 22 for the scroll bar and borders.
void DayStepLayout::buildPickers(QWidget *window)
{
    fraInputChime = named(new QFrame(window), QStringLiteral("fraInputChime"), {0, 0, 262, 300});
    sstChime = listGrid(fraInputChime, QStringLiteral("sstChime"), 32,
                        {QStringLiteral("ch"), QStringLiteral("回数"), QStringLiteral("チャイム名")}, {30, 30, 180},
                        SpreadGrid::OpSingleSelect);
    fraInputMessage = named(new QFrame(window), QStringLiteral("fraInputMessage"), {0, 0, 262, 300});
    sstMessage = listGrid(fraInputMessage, QStringLiteral("sstMessage"), 100,
                          {QStringLiteral("ch"), QStringLiteral("メッセージ名")}, {30, 210},
                          SpreadGrid::OpSingleSelect);
    for (SpreadGrid *picker : {sstChime, sstMessage}) {
        picker->verticalHeader()->hide();
        picker->setGeometry(0, 0, 262, 300);
        // The name column takes what the channel columns and the scroll bar leave.
        fillGridWidth(picker, picker == sstChime ? 3 : 2);
    }
    lstComment2 = new ListBox(window);
    lstComment2->setObjectName(QStringLiteral("lstComment2"));
    lstComment2->resize(200, 112);
    for (QFrame *frame : {fraInputChime, fraInputMessage}) {
        frame->setAutoFillBackground(true);
        frame->setFrameShape(QFrame::Box);
    }
    // They open where and when an input asks for them: until then they would stand empty in the
    // screen's top left corner, over its header.
    for (QWidget *popup : std::initializer_list<QWidget *>{fraInputChime, fraInputMessage, lstComment2})
        popup->hide();
}

// Needs the inputs of both the step and the periods to exist. The context object is the receiver
// of the direct connections, so they end when it is destroyed; the layout itself must live as
// long, because the handler for the seconds uses it.
void DayStepLayout::bindInputs(QObject *context)
{
    // Checks on every change of the text, so a value that is typed or pasted is held to the same
    // limits as one set with the spinner.
    auto clamp = [context](QLineEdit *box, int min, int max) {
        QObject::connect(box, &QLineEdit::textChanged, context,
                         [box, min, max] { gsbRunGuarded([&] { gsbTextClampNumber(box, min, max); }); });
    };
    std::vector<QLineEdit *> numbers{txtInterval, txtChime, txtMsgRepeat};
    for (std::size_t i = 0; i < txtHour.size(); ++i) {
        // A time set that was never built has null pointers and is passed over.
        if (!txtHour[i])
            continue;
        // Only the end time, index 2, may reach 24, so that a period can run to the end of the
        // day; the step and the start time stop at 23.
        updHour[i]->setRange(0, i == 2 ? 24 : 23);
        updMinute[i]->setRange(0, 59);
        updSecond[i]->setRange(0, 59);
        gsbBindUpDown(updHour[i], txtHour[i]);
        gsbBindUpDown(updMinute[i], txtMinute[i]);
        gsbBindUpDown(updSecond[i], txtSecond[i]);
        clamp(txtMinute[i], 0, 59);
        clamp(txtSecond[i], 0, 59);
        numbers.insert(numbers.end(), {txtHour[i], txtMinute[i], txtSecond[i]});
    }
    for (int i = 1; i <= 2; ++i)
        QObject::connect(txtSecond[i], &QLineEdit::textChanged, context, [this, i] {
            // An empty or non-numeric text converts to 0, so clearing the box hides it together
            // with its colon; any second above 0 shows both.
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
    // Taken without a null test, unlike the time sets above: every message input must have been
    // built by now.
    numbers.insert(numbers.end(), txtMessage.begin(), txtMessage.end());
    for (QLineEdit *box : numbers) {
        gsbBindKeyFilter(box, KeyFilterKind::DigitOnly);
        gsbBindSelectAllOnFocus(box);
    }
}

// Meant to run once. In the school edition each further call would take another 32 pixels off the
// chart, the buttons and the window.
void DayStepLayout::applyEdition(QWidget *window, int listLeft, std::initializer_list<QWidget *> besideList,
                                 std::initializer_list<QWidget *> movedUp)
{
    if (!gState().gfSchoolMode) {
        lblTotal->setText(QStringLiteral("総稼動時間"));
        picTimeChart->setToolTip(QStringLiteral("定時放送、ＢＧＭ、間隔放送の動作一覧が表示されます。"));
        picInterval->setFrameShape(QFrame::NoFrame);
        picBgm->setFrameShape(QFrame::NoFrame);
        // In the full edition both frames lose their border, and the BGM inputs move 16 pixels
        // below the top of the interval inputs, from y = 100 to 116.
        picBgm->move(picInterval->x(), picInterval->y() + 16);
        return;
    }
    // One frame of fixed-time steps in the tab control's place: no BGM or interval here.
    sstBroadcast->setParent(fraStep);
    sstBroadcast->move(listLeft, 24);
    int y = 20;
    for (QWidget *beside : besideList) {
        // Read before setParent, which hides the widget. isHidden tells whether it was hidden
        // itself, where isVisible would also be false merely because the window is not on screen
        // yet.
        const bool hidden = beside->isHidden();   // a new parent hides it
        beside->setParent(fraStep);
        // QRect's right() is the last pixel inside, hence the + 1 before the gap of 9: a list at x
        // = 10 and 500 wide puts these widgets at 519.
        beside->move(sstBroadcast->geometry().right() + 1 + 9, y);
        // bottom() is likewise the last pixel inside, so adding 9 leaves 8 free pixels: a widget
        // at y = 20 and 100 high puts the next one at 128.
        y = beside->geometry().bottom() + 9;
        beside->setVisible(!hidden);
    }
    // setParent hid the list as well, so it has to be shown explicitly.
    sstBroadcast->show();
    fraStep->show();
    tabStep->hide();
    lblTotal->setText(QStringLiteral("総授業時間"));
    picTimeChart->setToolTip(QStringLiteral("定時放送の動作一覧が表示されます。"));
    // Both captions are used without a null test, so buildChart must have run on this same window.
    window->findChild<QLabel *>(QStringLiteral("lblBgm_0"))->hide();
    window->findChild<QLabel *>(QStringLiteral("lblInterval_0"))->hide();
    picTimeChart->setFixedHeight(picTimeChart->height() - kSchoolShrink);
    for (QWidget *button : movedUp)
        button->move(button->x(), button->y() - kSchoolShrink);
    // The size is fixed again at the lower height; a window 700 pixels high becomes 668, matching
    // what the chart gave up.
    window->setFixedSize(window->width(), window->height() - kSchoolShrink);
    // No joined chains, no seconds and no time signal in the school edition.
    for (QWidget *unused : std::initializer_list<QWidget *>{cmdBroadcastJoin, txtSecond[0], updSecond[0], lblSecond[0],
                                                           chkTimeStamp}) {
        unused->hide();
        // Disabled as well as hidden, so that showing one of them later does not by itself make it
        // usable.
        unused->setEnabled(false);
    }
}

// Hides or shows the source column and the two key columns, 4 to 6. When they are shown, columns 1
// to 3 still fill the whole view, and the others lie to the right of it, reached by scrolling.
void DayStepLayout::showPeriodKeys(bool shown)
{
    for (int col = 4; col <= 6; ++col)
        sstStep->setColHiddenAt(col, !shown);
    if (!shown)
        return;
    // The grid must have its final width by now. At 500 pixels with a 1-pixel frame and a row
    // header of 30, the view is 500 - 2 - 30 = 468; two time columns of 50 leave 368 for the text.
    const int view = sstStep->width() - 2 * sstStep->frameWidth() - sstStep->verticalHeader()->sizeHint().width();
    // Qt counts sections from 0, so section 2 is grid column 3. It must be fixed first: a
    // stretched section would take its width from the header and ignore the one set next.
    sstStep->horizontalHeader()->setSectionResizeMode(2, QHeaderView::Fixed);
    sstStep->setColWidth(3, view - sstStep->ColWidth(1) - sstStep->ColWidth(2));
}

// Copies the pointers as they are at the time of the call; the widgets still belong to their
// parents. Anything built or assigned afterwards does not reach a set already handed out.
DayStepControls DayStepLayout::controls(QWidget *window) const
{
    DayStepControls c;
    c.window = window;
    c.tabStep = tabStep;
    c.fraStep = fraStep;
    c.fraTotal = fraTotal;
    c.sstBroadcast = sstBroadcast;
    c.fraSet = fraSet;
    c.lblBroadcastNo = lblBroadcastNo;
    c.cboComment1 = cboComment1;
    c.lblTime_0 = lblTime[0];
    c.lblHourMin_0 = lblHourMin[0];
    c.lblSecond_0 = lblSecond[0];
    c.txtHour = txtHour;
    c.txtMinute = txtMinute;
    c.txtSecond = txtSecond;
    c.updHour_0 = updHour[0];
    // Minutes and seconds pass on the spinners of all three time sets, while for the hour only
    // that of the fixed-time step is included.
    c.updMinute = {updMinute[0], updMinute[1], updMinute[2]};
    c.updSecond = {updSecond[0], updSecond[1], updSecond[2]};
    c.chkTimeStamp = chkTimeStamp;
    // Searches the whole tree below the window, so the caption is found on whichever page or frame
    // it now stands. A name that does not exist gives null.
    c.lblChime_2 = window->findChild<QLabel *>(QStringLiteral("lblChime_2"));
    c.lblCh_2 = window->findChild<QLabel *>(QStringLiteral("lblCh_2"));
    c.txtChime = txtChime;
    c.cmdShowChime = cmdShowChime;
    c.lblMessage_1 = window->findChild<QLabel *>(QStringLiteral("lblMessage_1"));
    c.lblChRep_2 = window->findChild<QLabel *>(QStringLiteral("lblChRep_2"));
    c.txtMessage = txtMessage;
    c.cmdShowMessage = cmdShowMessage;
    c.lblRepeat = window->findChild<QLabel *>(QStringLiteral("lblRepeat"));
    c.lblKai = window->findChild<QLabel *>(QStringLiteral("lblKai"));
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
    // No build method above creates lblPatternNo or txtCommentQvr; they must be assigned before
    // this call to be carried along.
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
    return c;
}
