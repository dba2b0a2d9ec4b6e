/*
 * Paints one day of a unit's schedule file, read-only, into grids for the steps, the interval
 * broadcast and the BGM periods. openFromMenu sets ShowDate before Form_Load, which decodes the
 * day into mStored and that date's shift and pause into mUpDown. Both then stay as they are: the
 * check box switches between painting mStored itself and painting a copy to which the shift and
 * pause were applied. The menu is hidden while the view lives and comes back when it is destroyed.
 */
#include "live/frmUtilDayStep.h"

#include "core/FormKeys.h"
#include "core/Cp932.h"
#include "core/MainWindowRef.h"
#include "core/ProgramState.h"
#include "core/ScreenHeightFit.h"
#include "core/mdlErrorReport.h"
#include "core/mdlWheelScroll.h"
#include "editors/EditorScreen.h"
#include "live/UtilScreenParts.h"
#include "live/UnitExportArea.h"
#include "live/frmUtilMenu.h"
#include "platform/SpreadGrid.h"
#include "platform/Twips.h"
#include "schedule/ShiftPauseTable.h"

#include <QCheckBox>
#include <QEvent>
#include <QFrame>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>

namespace {

constexpr int kWidth = 800;
constexpr int kHeight = 700;

// Each sample starts 86 pixels after the one before: the third, i = 2, runs from 372 to 454 and so
// still fits the panel's width of 460.
QLabel *legend(QWidget *parent, int i, const QString &text, std::uint32_t colour)
{
    QLabel *label = namedLabel(parent, indexedName("lblUpDownSample", i), text,
                               {200 + i * 86, 8, 82, 20});
    label->setAlignment(Qt::AlignCenter);
    gsbSetBackColour(label, colour);
    return label;
}

} // namespace

frmUtilDayStep::frmUtilDayStep()
{
    setObjectName(QStringLiteral("frmUtilDayStep"));
    setWindowTitle(QStringLiteral("本日スケジュール"));
    setFormSize(this, kWidth * Twips::PerPixel, kHeight * Twips::PerPixel);

    fraPattern = named(new QGroupBox(this), "fraPattern", {10, 6, 300, 56});
    lblPattern = namedLabel(fraPattern, "lblPattern", QStringLiteral("パターン"), {12, 24, 70, 22});
    lblPatternNo2 = namedLabel(fraPattern, "lblPatternNo2", QString(), {90, 24, 60, 22});
    lblPatternNo = namedLabel(fraPattern, "lblPatternNo", QString(), {160, 24, 60, 22});
    for (QLabel *label : {lblPattern, lblPatternNo2, lblPatternNo})
        label->setToolTip(QStringLiteral("本日スケジュールのパターン番号"));
    gsbSetBackColour(lblPatternNo, kDayViewBack);

    chkShowSchedule = named(new QCheckBox(QStringLiteral("繰上げ・繰下げ、休止適用後"), this), "chkShowSchedule",
                            {330, 10, 260, 22});
    // setChecked does not emit clicked, so ticking the box from code would leave the panel and the
    // grids as they were.
    connectGuarded(chkShowSchedule, &QCheckBox::clicked, this, &frmUtilDayStep::chkShowSchedule_Click);
    picUpDown = named(new QFrame(this), "picUpDown", {330, 34, 460, 56});
    for (int i = 0; i < 2; ++i) {
        lblMoveTime[i] = namedLabel(picUpDown, indexedName("lblMoveTime", i), QString(),
                                    {4, 4 + i * 26, 70, 20});
        lblMoveMode[i] = namedLabel(picUpDown, indexedName("lblMoveMode", i), QString(),
                                    {80, 4 + i * 26, 60, 20});
    }
    lblMoveMinute = namedLabel(picUpDown, "lblMoveMinute", QString(), {146, 4, 60, 20});
    lblUpDownSample[0] = legend(picUpDown, 0, QStringLiteral("繰上げ"), kEarlierColour);
    lblUpDownSample[1] = legend(picUpDown, 1, QStringLiteral("繰下げ"), kLaterColour);
    lblUpDownSample[2] = legend(picUpDown, 2, QStringLiteral("休止ステップ"), kDroppedColour);

    sstBroadcast = gfnHeadedGrid(this, "sstBroadcast", {10, 96, kWidth - 20, 270},
                        {QStringLiteral("時刻"), QStringLiteral("コメント"), QStringLiteral("ﾁｬｲﾑ"), QStringLiteral("ﾒｯｾｰｼﾞ"),
                         QStringLiteral("回数"), QStringLiteral("設定時刻")},
                        {}, TodayBlock::StepSlots, QStringLiteral("定時放送の登録状態"), SpreadGrid::OpReadOnly);
    const int widths[] = {90, 300, 60, 70, 50, 100};
    for (int c = 0; c < 6; ++c)
        sstBroadcast->setColWidth(c + 1, widths[c]);
    const QStringList periodColumns{QStringLiteral("開始時刻"), QStringLiteral("終了時刻"), QStringLiteral("コメント／内容")};
    sstInterval = gfnHeadedGrid(this, "sstInterval", {10, 374, kWidth - 20, 54}, periodColumns, {QStringLiteral("間隔放送")}, 1,
                       QStringLiteral("間隔放送の登録状態"), SpreadGrid::OpReadOnly);
    QStringList bgmRows;
    for (int j = 1; j <= TodayBlock::BgmSlots; ++j)
        bgmRows << QStringLiteral("BGM%1").arg(j);
    sstBgm = gfnHeadedGrid(this, "sstBgm", {10, 436, kWidth - 20, 206}, periodColumns + QStringList{QStringLiteral("ﾒｯｾｰｼﾞ")},
                  bgmRows, TodayBlock::BgmSlots, QStringLiteral("ＢＧＭの登録状態"), SpreadGrid::OpReadOnly);
    for (SpreadGrid *period : {sstInterval, sstBgm}) {
        period->setColWidth(1, 90);
        period->setColWidth(2, 90);
        period->setColWidth(3, 420);
        fillGridWidth(period, 3);
        fillGridHeight(period);
    }
    // A fixed header height, whatever the font, leaves the period grids' rows their whole room.
    for (SpreadGrid *grid : {sstBroadcast, sstInterval, sstBgm})
        grid->setRowHeight(0, 20);
    fillGridWidth(sstBroadcast, 2);
    // Lets eventFilter see the focus changes of this grid, which the wheel hook follows.
    sstBroadcast->installEventFilter(this);

    cmdBack = named(new QPushButton(QStringLiteral("戻る"), this), "cmdBack", {kWidth - 110, kHeight - 42, 100, 34});
    cmdBack->setToolTip(QStringLiteral("本体設定情報画面に戻ります。"));
    connect(cmdBack, &QPushButton::clicked, this, [this] { childWindowFrame(this)->close(); });
    setFormButtons(this, nullptr, cmdBack);
    // A low work area takes height from the steps' rows.
    setHeightBands(this, {{sstBroadcast->geometry().bottom() - 8, 150}});
}

// ShowDate has to be set before Form_Load, which takes the title and the lookup in the shift table
// from it.
frmUtilDayStep *frmUtilDayStep::openFromMenu(frmUtilMenu &menu)
{
    frmUtilDayStep *form = load();
    form->ShowDate = menu.todayDate();
    menu.showView(form);
    form->Form_Load(menu.fileBytes());
    return form;
}

// The day and the shift table are read under separate guards, so damage in one does not keep the
// other from being shown. The form is disabled until both are read and its labels are filled.
void frmUtilDayStep::Form_Load(const QByteArray &file)
{
    setEnabled(false);
    fraPattern->setTitle(Cp932::toFullWidth(ShowDate.toString(QStringLiteral("yyyy年MM月dd日"))));
    picUpDown->hide();
    lblPatternNo->setVisible(gState().gfDebugMode);
    // A damaged record ends the reading: the day shows its pattern and what came before it.
    TodaySchedule day;
    gsbRunGuarded([&] { decodeTodayScheduleInto(gfnExportRange(file, UnitExport::Today, TodayBlock::Size), day); });
    ShowPatternNo = day.patternNo;
    // Pattern 5 gives 105 here; lblPatternNo shows the result, and only in debug mode.
    EditPatternNo = day.patternNo + 100;
    mFlags = day.flags;
    // Kept as the day without its shift and pause, so unticking the check box can repaint it
    // without decoding the file again.
    mStored = gfnStoredDayGrids(day);
    sbShowStoredDay();
    gsbRunGuarded([&] {
        // An error in this reading leaves mUpDown as it was before; its found flag then decides
        // whether the check box is offered.
        mUpDown = sbReadDayUpDown(gfnExportRange(file, UnitExport::ShiftPauseTable, ShiftPause::TableSize), ShowDate);
    });
    for (int i = 0; i < 2; ++i) {
        lblMoveTime[i]->setText(mUpDown.lblMoveTime[i]);
        lblMoveMode[i]->setText(mUpDown.lblMoveMode[i]);
    }
    lblMoveMinute->setText(mUpDown.lblMoveMinute);
    chkShowSchedule->setVisible(mUpDown.found);
    // A star marks a day whose flags are not 0: pattern 5 then reads "5*" instead of "5".
    lblPatternNo2->setText(QString::number(ShowPatternNo) + (mFlags != 0 ? QStringLiteral("*") : QString()));
    lblPatternNo->setText(QString::number(EditPatternNo));
    setEnabled(true);
}

void frmUtilDayStep::sbShowStoredDay() { paint(mStored); }

void frmUtilDayStep::chkShowSchedule_Click()
{
    const bool applied = chkShowSchedule->isChecked();
    picUpDown->setVisible(applied);
    if (!applied) {
        sbShowStoredDay();
        return;
    }
    // sbShowAppliedDay changes the grids it is given, so it gets a copy. Applied to mStored
    // itself, the change would be made again with each tick, and unticking could not bring the
    // stored day back.
    DayViewGrids grids = mStored;
    sbShowAppliedDay(grids, mUpDown.setting);
    paint(grids);
}

// A cell is written by making it the grid's current row and column first. Indexes go up by one to
// pass the headings: broadcast[0][0] lands in row 1, column 1. The row counts come from the data,
// so they must not exceed the slots the constructor gave each grid.
void frmUtilDayStep::paint(const DayViewGrids &grids)
{
    const auto fill = [](SpreadGrid *g, int row, int col, const DayViewCell &cell) {
        g->setRow(row);
        g->setCol(col);
        g->setText(cell.text);
        g->setBackColor(cell.back);
    };
    // Redrawing stays off during the whole fill, so the grids do not repaint cell by cell; the
    // last loop has to turn it on again.
    for (SpreadGrid *g : {sstBroadcast, sstInterval, sstBgm})
        g->setReDraw(false);
    for (int r = 0; r < int(grids.broadcast.size()); ++r)
        for (int c = 0; c < 6; ++c)
            fill(sstBroadcast, r + 1, c + 1, grids.broadcast[r][c]);
    for (int c = 0; c < 3; ++c)
        fill(sstInterval, 1, c + 1, grids.interval[c]);
    for (int r = 0; r < int(grids.bgm.size()); ++r)
        for (int c = 0; c < 4; ++c)
            fill(sstBgm, r + 1, c + 1, grids.bgm[r][c]);
    for (SpreadGrid *g : {sstBroadcast, sstInterval, sstBgm})
        g->setReDraw(true);
}

// The wheel is hooked only while the step grid has the focus. The event still goes on to the base
// class, so the grid handles its own focus change as usual.
bool frmUtilDayStep::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == sstBroadcast && event->type() == QEvent::FocusIn)
        gsbWheelHook(this, sstBroadcast);
    else if (watched == sstBroadcast && event->type() == QEvent::FocusOut)
        gsbWheelUnhook();
    return QWidget::eventFilter(watched, event);
}
