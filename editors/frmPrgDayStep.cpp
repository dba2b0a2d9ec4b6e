/*
 * Edits the steps of one day pattern, with its names in a header, tabs for steps and periods, and
 * a time chart below. instance() loads the window once, and msbInitialize must follow for each
 * opening, because it ties the view to the database and to the number chosen in the pattern list.
 * The project stays open from then until cmdBack_Click, and the view works through it by pointer.
 * Changed names set a mark, and the header is saved with the total before printing and before the
 * return to the list.
 */
#include "editors/frmPrgDayStep.h"

#include "core/CommentPickList.h"
#include "core/FileCauseWatch.h"
#include "core/MainWindowRef.h"
#include "core/ProgramState.h"
#include "core/QvrError.h"
#include "core/ScreenHeightFit.h"
#include "core/ScreenKit.h"
#include "core/ScreenLifetime.h"
#include "core/WaitCursor.h"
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
#include <QEvent>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QScopeGuard>
#include <QPushButton>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

QLabel *caption(QWidget *parent, const QString &name, const QString &text, const QRect &where)
{
    return gfnDayStepCaption(parent, name, text, where);
}

} // namespace

// Returns a fully loaded editor or null. Failures are told here or by the load itself, so the
// caller only has to restore its own screen.
frmPrgDayStep *frmPrgDayStep::instance()
{
    if (frmPrgDayStep *screen = loaded())
        return screen;
    frmPrgDayStep *screen = load();
    placeChildWindow(screen);
    try {
        screen->Form_Load();
        return screen;
    } catch (const InternalCancel &) {
        // The load has told why it stopped.
    } catch (...) {
        gsbTellCaughtError();
    }
    // Reached only after a failed load: the half-prepared window is dropped, so the next call
    // starts afresh instead of finding it loaded.
    unload();
    return nullptr;
}

frmPrgDayStep::frmPrgDayStep()
{
    setObjectName(QStringLiteral("frmPrgDayStep"));
    setWindowTitle(QStringLiteral("日課パターン表"));
    setFormSize(this, 13800, 10500);

    buildHeader();
    // The tabs come first because the step list, inputs, totals and periods are placed on their
    // pages.
    buildStepTabs(this, {10, 44, 900, 470});
    buildStepList(stepPage(), {16, 8, 500, 420});
    sstBroadcast->setToolTip(QStringLiteral("登録するステップを選択してください。"));
    fraSet[0] = named(new QGroupBox(QStringLiteral("登録"), stepPage()), "fraSet_0", {525, 4, 360, 260});
    buildStepInputs(fraSet[0]);
    buildTotals(stepPage(), {525, 272, 360, 70});
    buildPeriods(periodPage());
    sstStep->setToolTip(QStringLiteral("登録するＢＧＭまたは間隔放送を選択してください。"));
    buildChart(this, 524);
    buildButtons();
    buildPickers(this);

    // Gathers the controls for the view, so it has to run after all the build steps.
    const DayStepControls c = controls(this);
    mView = std::make_unique<DayStepView>(c);

    for (int i = 0; i < 3; ++i) {
        // The three name combos share one sub-entry list; only the first, the pattern name, is
        // tied to the unit label box.
        mComments[i] = new CommentPickList(cboComment1[i], lstComment2, i == 0 ? txtCommentQvr : nullptr, this);
        connect(cboComment1[i], &QComboBox::activated, this, [this, i] { placeCommentList(i); });
    }
    // The mark is also set when code changes these fields, so methods that fill them must clear it
    // afterwards.
    connect(mComments[0], &CommentPickList::nameChanged, this, [this] { mfNameEdited = true; });
    connect(txtCommentQvr, &QLineEdit::textChanged, this, [this] { mfNameEdited = true; });
    bindInputs(this);
    for (QObject *watched : std::initializer_list<QObject *>{sstBroadcast, sstChime, sstMessage, cboComment1[1],
                                                            cboComment1[2]})
        watched->installEventFilter(this);
    connect(cmdBack, &QPushButton::clicked, this, &frmPrgDayStep::cmdBack_Click);
    connect(cmdPrint, &QPushButton::clicked, this, &frmPrgDayStep::cmdPrint_Click);
    // The number is read at each call, so the view follows the pattern currently shown and not the
    // one at construction.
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
    cboComment1[0] = named(new QComboBox(this), "cboComment1_0", {295, 10, 290, 26});
    cboComment1[0]->setToolTip(QStringLiteral("日課パターン一覧表に表示するパターン名を入力してください。"));
    caption(this, QStringLiteral("lblPatternNameQvr"), QStringLiteral("装置表示"), {600, 14, 70, 20});
    txtCommentQvr = named(new QLineEdit(this), "txtCommentQvr", {670, 10, 200, 26});
    txtCommentQvr->setToolTip(QStringLiteral("QVR-X740に表示するパターン名を入力してください。"));
}

void frmPrgDayStep::buildButtons()
{
    cmdHelp = named(new QPushButton(QStringLiteral("ヘルプ"), this), "cmdHelp", {440, 640, 140, 44});
    cmdPrint = named(new QPushButton(QStringLiteral("印刷"), this), "cmdPrint", {600, 640, 150, 44});
    cmdBack = named(new QPushButton(QStringLiteral("戻る"), this), "cmdBack", {760, 640, 150, 44});
    cmdHelp->hide();
    cmdPrint->setToolTip(QStringLiteral("日課パターン表を印刷します。"));
    cmdBack->setToolTip(QStringLiteral("日課パターン一覧表画面に戻ります。"));
}

void frmPrgDayStep::Form_Load()
{
    const WaitCursor hourglass;
    // Disabled before pending events are handled, so that no click reaches a half-loaded editor.
    // If the load throws, instance() unloads the window.
    setEnabled(false);
    yieldToEvents();
    gsbGreyBack(lblPatternNo);

    const ProgramState &program = gState();
    applyEdition(this, 16, {fraSet[0], fraTotal}, {cmdPrint, cmdHelp, cmdBack});
    // The order matches the combo indexes: pattern, broadcast, BGM.
    const QStringList presets = program.gfSchoolMode
        ? QStringList{QStringLiteral("tblSchoolPattern"), QStringLiteral("tblSchoolBroadcast"), QStringLiteral("tblSchoolBgm")}
        : QStringList{QStringLiteral("tblGeneralPattern"), QStringLiteral("tblGeneralBroadcast"),
                      QStringLiteral("tblGeneralBgm")};
    if (!program.gfSchoolMode) {
        chkTimeStamp->setVisible(program.gfUseTimeSignal);
        for (QWidget *second : std::initializer_list<QWidget *>{txtSecond[0], updSecond[0], lblSecond[0]})
            second->setVisible(program.gfUseSecond);
    }
    // A low work area takes height from the step list's rows, and in the period page from
    // below the interval inputs.
    if (program.gfSchoolMode)
        setHeightBands(this, {{fraStep->y() + 380, 100}});
    else
        setHeightBands(this, {{tabStep->y() + tabStep->tabBar()->sizeHint().height() + fraSet[1]->y() + 340, 30}});
    if (QWidget *frame = childWindowFrame(this); frame != this)
        frame->adjustSize();
    centreScreen(this);

    for (int i = 0; i < 3; ++i)
        mComments[i]->setPresetTable(presets.at(i));
    // Must exist before the time window is read, so that it can notice a storage error told during
    // that read.
    const FileCauseWatch storage;
    if (!gfnfLoadTimeWindow()) {
        // A lock or disk that kept the window from being read has been told by its cause and
        // file: the editor does not open and the program goes on.
        if (storage.told())
            throw InternalCancel();
        // The row itself is missing: nothing can be checked without the window.
        std::fflush(nullptr);
        // _Exit runs no destructors or exit handlers, hence the explicit flush of the output
        // streams before it.
        std::_Exit(EXIT_FAILURE);
    }
    txtMessage[0]->setText(QStringLiteral("0"));
    {
        // This connection serves the two grids only and ends with the block; editing uses
        // mProject, opened in msbInitialize.
        Database project = gfnOpenProject();
        gsbFillChimeGrid(project, sstChime, 1, 0);
        gsbFillMessageGrid(project, sstMessage, 1, 0);
    }
    const bool debug = program.gfDebugMode;
    for (QWidget *debugOnly : std::initializer_list<QWidget *>{lblBroadcastNo, lblStepNo, lblJoinFlg, lblJoinSeq})
        debugOnly->setVisible(debug);
    for (int col = 6; col <= 9; ++col)
        sstBroadcast->setColHiddenAt(col, !debug);
    showPeriodKeys(debug);
    setEnabled(true);
}

// Prepares the loaded editor for the pattern now in the list's box, or for pattern 0 if the list
// is not loaded.
void frmPrgDayStep::msbInitialize()
{
    const WaitCursor hourglass;
    const frmPrgDayPattern *list = frmPrgDayPattern::loaded();
    const auto pattern = static_cast<std::int16_t>(list ? list->txtPatternNo->text().toInt() : 0);
    if (!mProject.isOpen())
        mProject = gfnOpenProject();
    // The view keeps the address of the member, so it must be set before gsbInitDayStep works
    // through the view.
    mView->gdbSchedule = &mProject;
    gsbInitDayStep(*mView, mView->mlSaveTopRow, pattern, 0);
    setEnabled(true);
    // Cleared after the initialisation, because names filled in by code raise the mark just as
    // typing does.
    mfNameEdited = false;
    gsbSetFocusSafe(sstBroadcast);
}

void frmPrgDayStep::sbSavePatternHeader()
{
    // The total is stored in minutes: 1 hour and 35 minutes give 1 * 60 + 35 = 95.
    const int total = lblTotalHour->text().toInt() * 60 + lblTotalMinute->text().toInt();
    const std::optional<PatternNames> kept =
        gfnSavePatternHeader(mProject, lblPatternNo->text().toInt(),
                             {cboComment1[0]->currentText(), txtCommentQvr->text()}, total, mfNameEdited);
    // Names handed back by the save replace those in the boxes, so the screen shows what was kept.
    if (kept) {
        cboComment1[0]->setEditText(kept->name);
        txtCommentQvr->setText(kept->label);
    }
    // Comes last because refilling the boxes above sets the mark again.
    mfNameEdited = false;
}

void frmPrgDayStep::cmdPrint_Click()
{
    gsbRunGuarded([this] {
        // The page reads the pattern's names from its row: commit them first.
        sbSavePatternHeader();
        // The BGM page is printed only in the general edition with the second tab in front; all
        // other cases print the fixed-step page.
        const bool bgmTab = !gState().gfSchoolMode && tabStep->currentIndex() == 1;
        gsbShowPrintSetting(bgmTab ? pmPatternBgmTab : pmPatternFixedTab, lblPatternNo->text().toInt());
    });
}

void frmPrgDayStep::cmdBack_Click()
{
    gsbRunGuarded([this] {
        // Saved before the window hides: if this throws, the remaining steps are skipped and the
        // editor stays on screen with its entries.
        sbSavePatternHeader();
        hide();
        yieldToEvents();
        if (frmPrgDayPattern *list = frmPrgDayPattern::loaded()) {
            // The list comes back even when its refresh fails (told by the guard): the clerk is
            // never left without a screen.
            const auto showList = qScopeGuard([list] {
                list->show();
                list->activateWindow();
                list->setEnabled(true);
                gsbSetFocusSafe(list->cboComment1);
            });
            // The list is refilled through the editor's own connection, so mProject may be closed
            // only after this.
            gsbFillPatternGrid(mProject, list->sstDayPattern, false, false);
            // The list's box texts are unchanged and send no signal, so both handlers are called
            // to pick up new names from the refilled grid.
            list->txtPatternNo_Change();
            list->txtPatternNoCopy_Change();
        }
        mProject.close();
        yieldToEvents();
    });
}

// The sub-entry list opens beside the combo whose entry has sub-entries, and remembers it.
void frmPrgDayStep::placeCommentList(int index)
{
    // Without a pending choice there are no sub-entries to offer, and the list keeps its place and
    // Tag.
    if (!mComments[index]->isChoicePending())
        return;
    QComboBox *combo = cboComment1[index];
    lstComment2->setProperty("Tag", index);
    // The combos sit in different parents, so the point is mapped to window coordinates. For a
    // combo 26 high at (295, 10) in the window, the list goes to (335, 38).
    lstComment2->move(combo->mapTo(this, QPoint(40, combo->height() + 2)));
    lstComment2->raise();
}

// Only reacts to focus changes and passes each event on, so the watched controls behave normally.
// A grid holds the wheel hook just while it has the focus.
bool frmPrgDayStep::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::FocusIn:
        if (auto *grid = qobject_cast<SpreadGrid *>(watched)) {
            gsbWheelHook(this, grid);
        } else {
            // Whichever name box gets the focus, the input method serves the pattern name.
            gsbImeSetTarget(cboComment1[0]);
            // Drops the reading collected so far, so that text from an earlier field is not
            // carried into this one.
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
