/*
 * Shows patterns 0 to 99 in a grid, with an entry frame and a copy frame beside it, and writes
 * names, copies and deletions to the project database. The two number boxes carry the selection: a
 * change of their text runs a handler that loads the fields from the grid, not from the database.
 * A write therefore goes to the database first, and the grid row is patched only when it succeeds.
 * The step editor opens on the pattern in the entry box; this window hides meanwhile but stays
 * loaded, because the editor reads the number from it.
 */
#include "editors/frmPrgDayPattern.h"

#include "core/FormKeys.h"
#include "core/CommentPickList.h"
#include "core/MainWindowRef.h"
#include "core/ProgramState.h"
#include "core/ScreenKit.h"
#include "core/WaitCursor.h"
#include "core/mdlErrorReport.h"
#include "core/mdlInput.h"
#include "core/mdlInputText.h"
#include "core/mdlMsg.h"
#include "core/mdlWheelScroll.h"
#include "editors/EditorScreen.h"
#include "editors/frmPrgDayStep.h"
#include "editors/mdlPrgDayPattern.h"
#include "platform/Database.h"
#include "platform/MsgBoxCodes.h"
#include "platform/SpreadGrid.h"
#include "platform/SystemBeep.h"
#include "printing/frmSetPrinter.h"
#include "printing/mdlPrintSetting.h"
#include "schedule/DayStepView.h"
#include "schedule/mdlDayStepInput.h"
#include "schedule/mdlUsage.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QScopeGuard>
#include <QSpinBox>
#include <QTimer>

namespace {

constexpr int kLastPattern = 99;
constexpr int kMsgSameSource = 14;
constexpr int kMsgDeleteAll = 123;

// Grid columns.
constexpr int colName = 2;
constexpr int colLabel = 3;
// Kept as working data for the copy and the colours; its caption marks it as not displayed.
constexpr int colContent = 4;
constexpr int colTotal = 5;
constexpr int colCalendarUse = 6;

// Means yes in both the content and the calendar-use column. The comparison is by text, so "0" or
// an empty cell counts as no.
const char *const kContentFlag = "-1";

// Row 0 holds the captions, so pattern 0 sits in row 1 and pattern 99 in row 100.
// sstDayPattern_Release does the reverse and must change with it.
int rowOf(int pattern) { return pattern + 1; }

} // namespace

// The window is on screen before Form_Load runs, so the list placement and the focus set there act
// on a visible window.
frmPrgDayPattern *frmPrgDayPattern::openFromMenu()
{
    frmPrgDayPattern *screen = load();
    showChildWindow(screen);
    screen->Form_Load();
    return screen;
}

// Builds and wires the controls only; pattern names and content arrive later, in Form_Load.
frmPrgDayPattern::frmPrgDayPattern()
    : sstDayPattern(named(new SpreadGrid(this), "sstDayPattern", {10, 10, 560, 490})),
      fraSet(named(new QGroupBox(QStringLiteral("登録"), this), "fraSet", {580, 10, 310, 262})),
      fraCopy(named(new QGroupBox(QStringLiteral("パターンのコピー"), this), "fraCopy", {580, 300, 310, 150}))
{
    setObjectName(QStringLiteral("frmPrgDayPattern"));
    setWindowTitle(QStringLiteral("日課パターン一覧表"));
    setFormSize(this, 13500, 8400);

    sstDayPattern->setMaxCols(6);
    sstDayPattern->setMaxRows(kLastPattern + 1);
    sstDayPattern->setOperationMode(SpreadGrid::OpSingleSelect);
    sstDayPattern->verticalHeader()->setVisible(false);
    const QStringList captions{QStringLiteral("ﾊﾟﾀｰﾝ"), QStringLiteral("パターン名"), QStringLiteral("装置表示"),
                               QStringLiteral("ｽﾃｯﾌﾟ登録情報（非表示）"), QStringLiteral("総授業（稼動）時間"),
                               QStringLiteral("ｽｹｼﾞｭｰﾙ使用情報")};
    // Columns count from 1 but the list from 0: caption 0 goes to column 1 and caption 5 to column
    // 6. The list order must follow the column constants.
    for (int col = 1; col <= captions.size(); ++col)
        sstDayPattern->SetText(col, 0, captions.at(col - 1));
    sstDayPattern->setColWidth(1, 48);
    sstDayPattern->setColWidth(colName, 15 * 14);
    sstDayPattern->setColWidth(colLabel, 18 * 8);
    fillGridWidth(sstDayPattern, colName);
    for (int pattern = 0; pattern <= kLastPattern; ++pattern)
        sstDayPattern->SetText(1, rowOf(pattern), QString::number(pattern));
    namedLabel(this, "lblLegend", QStringLiteral("※青色のパターン番号は、内容が登録してあります。"), {10, 510, 560, 20});

    namedLabel(fraSet, "lblPatternNo", QStringLiteral("パターン番号"), {10, 28, 90, 20});
    txtPatternNo = named(new QLineEdit(fraSet), "txtPatternNo", {100, 24, 50, 24});
    updPatternNo = named(new QSpinBox(fraSet), "updPatternNo", {152, 24, 18, 24});
    updPatternNo->setRange(0, kLastPattern);
    namedLabel(fraSet, "lblComment1", QStringLiteral("パターン名"), {10, 60, 290, 20});
    cboComment1 = named(new QComboBox(fraSet), "cboComment1", {10, 80, 290, 24});
    cboComment1->setToolTip(QStringLiteral("日課パターン名を入力してください。"));
    namedLabel(fraSet, "lblCommentQvr", QStringLiteral("装置表示（半角英数ｶﾅのみ）"), {10, 116, 290, 20});
    txtCommentQvr = named(new QLineEdit(fraSet), "txtCommentQvr", {10, 136, 200, 24});
    cmdDelete = named(new QPushButton(QStringLiteral("削除"), fraSet), "cmdDelete", {10, 176, 140, 32});
    cmdSet = named(new QPushButton(QStringLiteral("登録"), fraSet), "cmdSet", {160, 176, 140, 32});
    cmdShowPrgStep = named(new QPushButton(QStringLiteral("日課パターン表の登録"), fraSet), "cmdShowPrgStep",
                           {10, 218, 290, 32});
    // Gets a size but no position here; Form_Load has it placed below the name combo.
    lstComment2 = new QListWidget(fraSet);
    lstComment2->setObjectName(QStringLiteral("lstComment2"));
    lstComment2->resize(153, 112);

    namedLabel(this, "lblArrow", QStringLiteral("↑"), {725, 276, 20, 20});
    namedLabel(fraCopy, "lblCopySource", QStringLiteral("コピー元"), {10, 28, 90, 20});
    txtPatternNoCopy = named(new QLineEdit(fraCopy), "txtPatternNoCopy", {100, 24, 50, 24});
    updPatternCopy = named(new QSpinBox(fraCopy), "updPatternCopy", {152, 24, 18, 24});
    // Pattern 0 cannot be a source, as it has no content; txtPatternNoCopy_Change applies the same
    // lower limit.
    updPatternCopy->setRange(1, kLastPattern);
    lblComment1Copy = namedLabel(fraCopy, "lblComment1Copy", QString(), {10, 60, 290, 24});
    lblComment1Copy->setAutoFillBackground(true);
    QPalette grey = lblComment1Copy->palette();
    grey.setColor(QPalette::Window, QColor(226, 226, 226));
    lblComment1Copy->setPalette(grey);
    cmdCopy = named(new QPushButton(QStringLiteral("コピー"), fraCopy), "cmdCopy", {160, 100, 140, 32});

    cmdPrint = named(new QPushButton(QStringLiteral("印刷"), this), "cmdPrint", {580, 500, 150, 40});
    cmdBack = named(new QPushButton(QStringLiteral("戻る"), this), "cmdBack", {740, 500, 150, 40});

    // Takes the three widgets by pointer, so they must exist before this line.
    mComments = new CommentPickList(cboComment1, lstComment2, txtCommentQvr, this);
    gsbBindNumberBox(txtPatternNo, updPatternNo);
    gsbBindNumberBox(txtPatternNoCopy, updPatternCopy);
    // A QComboBox has an inner line edit only while it is editable, so this loop must come after
    // the combo has become so. Both are watched because either can be the object that receives the
    // event.
    for (QObject *watched : std::initializer_list<QObject *>{sstDayPattern, txtPatternNo, cboComment1,
                                                            cboComment1->lineEdit(), txtCommentQvr, cmdDelete})
        watched->installEventFilter(this);
    keepOwnEnterRule(this);

    // The change handlers must be connected before Form_Load writes the first numbers, since those
    // text changes are meant to load the fields.
    connectGuarded(txtPatternNo, &QLineEdit::textChanged, this, &frmPrgDayPattern::txtPatternNo_Change);
    connectGuarded(txtPatternNoCopy, &QLineEdit::textChanged, this, &frmPrgDayPattern::txtPatternNoCopy_Change);
    connect(sstDayPattern, &SpreadGrid::MouseUp, this, &frmPrgDayPattern::sstDayPattern_Release);
    connect(sstDayPattern, &SpreadGrid::KeyUp, this, &frmPrgDayPattern::sstDayPattern_Release);
    connectGuarded(cmdSet, &QPushButton::clicked, this, &frmPrgDayPattern::cmdSet_Click);
    connectGuarded(cmdDelete, &QPushButton::clicked, this, &frmPrgDayPattern::cmdDelete_Click);
    connectGuarded(cmdCopy, &QPushButton::clicked, this, &frmPrgDayPattern::cmdCopy_Click);
    connectGuarded(cmdShowPrgStep, &QPushButton::clicked, this, &frmPrgDayPattern::cmdShowPrgStep_Click);
    connectGuarded(cmdPrint, &QPushButton::clicked, this, &frmPrgDayPattern::cmdPrint_Click);
    connect(cmdBack, &QPushButton::clicked, this, &frmPrgDayPattern::cmdBack_Click);
}

// The list print concerns no single pattern, so 0 goes where the step editor passes its pattern
// number.
void frmPrgDayPattern::cmdPrint_Click() { gsbShowPrintSetting(pmDayPattern, 0); }

// The step editor takes its pattern number from this window and returns to it, so it is unloaded
// along with the list.
frmPrgDayPattern::~frmPrgDayPattern()
{
    frmPrgDayStep::unload();
    gsbWheelUnhook();
}

void frmPrgDayPattern::Form_Load()
{
    const bool loaded = gfnfLoadScreen(this, [this] {
        mComments->placeListBelowCombo();
        mComments->setPresetTable(gState().gfSchoolMode ? QStringLiteral("tblSchoolPattern")
                                                        : QStringLiteral("tblGeneralPattern"));
        // The grid has to be filled before the boxes are set: their handlers copy the name and
        // label from the grid row, and would find empty cells otherwise.
        fillGrid();
        txtPatternNo->setText(QStringLiteral("1"));
        txtPatternNoCopy->setText(QStringLiteral("1"));
    });
    if (loaded)
        gsbSetFocusSafe(sstDayPattern);
}

int frmPrgDayPattern::pattern() const { return txtPatternNo->text().toInt(); }

// Rewrites the grid from the database but leaves the entry and copy fields alone, so a caller has
// to reload those afterwards.
void frmPrgDayPattern::fillGrid()
{
    Database project = gfnOpenProject();
    gsbFillPatternGrid(project, sstDayPattern, false, false);
}

// Colours just the number cell in column 1. Block mode is switched off first so that the colour
// goes to the cell chosen by row and column and not to a block set earlier.
void frmPrgDayPattern::colourNumber(int number, std::uint32_t colour)
{
    sstDayPattern->setBlockMode(false);
    sstDayPattern->setRow(rowOf(number));
    sstDayPattern->setCol(1);
    sstDayPattern->setBackColor(colour);
}

// Pattern 0 counts as unused whatever its cell holds.
bool frmPrgDayPattern::usedByCalendars(int number) const
{
    return number >= 1 && sstDayPattern->GetText(colCalendarUse, rowOf(number)) == QLatin1String(kContentFlag);
}

// Runs for typed text and for text set by code. When clamping alters the text, setText enters this
// slot again; the inner call finds nothing to alter and loads the pattern, so the outer one
// returns without loading. This relies on clamped text staying the same when clamped again.
void frmPrgDayPattern::txtPatternNo_Change()
{
    const QString clamped = gfnsClampNumText(txtPatternNo->text(), 0, kLastPattern, false);
    if (clamped != txtPatternNo->text()) {
        txtPatternNo->setText(clamped);   // loads the clamped pattern
        gsbTextSelectAll(txtPatternNo);
        return;
    }
    showPattern(clamped.toInt());
}

// Fills the entry fields from the grid row, replacing whatever was typed there and not registered.
void frmPrgDayPattern::showPattern(int number)
{
    sstDayPattern->setRow(rowOf(number));
    sstDayPattern->setCol(1);
    sstDayPattern->setAction(SpreadGrid::ActionActiveCell);
    cboComment1->setEditText(sstDayPattern->GetText(colName, rowOf(number)));
    txtCommentQvr->setText(sstDayPattern->GetText(colLabel, rowOf(number)));
    // Pattern 0, the day without broadcasts, never has content.
    cmdCopy->setEnabled(number >= 1);
    cmdShowPrgStep->setEnabled(number >= 1);
}

// Works like txtPatternNo_Change, but from 1 upwards. The source's name and label are kept on the
// display label, where cmdCopy_Click picks them up as defaults.
void frmPrgDayPattern::txtPatternNoCopy_Change()
{
    const QString clamped = gfnsClampNumText(txtPatternNoCopy->text(), 1, kLastPattern, false);
    if (clamped != txtPatternNoCopy->text()) {
        txtPatternNoCopy->setText(clamped);
        gsbTextSelectAll(txtPatternNoCopy);
        return;
    }
    const int row = rowOf(clamped.toInt());
    lblComment1Copy->setText(sstDayPattern->GetText(colName, row));
    lblComment1Copy->setProperty("Tag", sstDayPattern->GetText(colLabel, row));
}

// Row 13 gives pattern 12. If the box already shows that number, the text does not change, no
// handler runs, and a name being typed stays as it is.
void frmPrgDayPattern::sstDayPattern_Release()
{
    txtPatternNo->setText(QString::number(sstDayPattern->ActiveRow() - 1));
}

// Steps to the next number to allow registering in sequence: after 12 the box shows 13. At 99 the
// box keeps its text and would send no change signal, so the row is reloaded directly.
void frmPrgDayPattern::moveOnFrom(int number)
{
    if (number < kLastPattern)
        txtPatternNo->setText(QString::number(number + 1));
    else
        showPattern(number);
    txtPatternNoCopy_Change();   // the source's name may have changed
}

void frmPrgDayPattern::cmdSet_Click()
{
    const int number = pattern();
    const QString name = cboComment1->currentText();
    const QString label = txtCommentQvr->text();
    gsbSetFocusSafe(cboComment1);
    // Either a name or a label is enough; only when both are empty is the entry refused with a
    // beep.
    if (name.isEmpty() && label.isEmpty()) {
        SystemBeep::beep();
        return;
    }
    Database project = gfnOpenProject();
    // A failed write leaves the grid row, the box and the typed text as they were.
    if (!fnfSetPattern(project, number, name, label))
        return;
    sstDayPattern->SetText(colName, rowOf(number), name);
    sstDayPattern->SetText(colLabel, rowOf(number), label);
    moveOnFrom(number);
}

// The result has three outcomes: Nothing leaves the screen alone, Removed also clears content and
// total, and any other result clears just the name and label, keeping the content flag and colour.
void frmPrgDayPattern::cmdDelete_Click()
{
    const int number = pattern();
    Database project = gfnOpenProject();
    const int result = fniDeletePattern(project, number);
    if (result == PatternDeleted::Nothing)
        return;
    const int row = rowOf(number);
    sstDayPattern->SetText(colName, row, QString());
    sstDayPattern->SetText(colLabel, row, QString());
    if (result == PatternDeleted::Removed) {
        sstDayPattern->SetText(colContent, row, QStringLiteral("0"));
        sstDayPattern->SetText(colTotal, row, QStringLiteral("0"));
        // With its content gone, the number turns light red if calendars still use the pattern,
        // and grey if not.
        colourNumber(number, usedByCalendars(number) ? UseColour::LightRed : UseColour::Grey);
    }
    // The box texts have not changed, so no signal comes; both handlers are called directly to
    // show the emptied row, which may also be the copy source.
    txtPatternNo_Change();
    txtPatternNoCopy_Change();
    gsbSetFocusSafe(cboComment1);
}

void frmPrgDayPattern::cmdCopy_Click()
{
    const int source = txtPatternNoCopy->text().toInt();
    const int destination = pattern();
    if (source == destination) {
        gfniShowMsg(kMsgSameSource);
        return;
    }
    QString name = cboComment1->currentText();
    QString label = txtCommentQvr->text();
    // Names typed for the destination win. Only when both fields are empty does the copy take over
    // the source's name and label together.
    if (name.isEmpty() && label.isEmpty()) {
        name = lblComment1Copy->text();
        label = lblComment1Copy->property("Tag").toString();
    }

    bool copied = false;
    {
        // The screen waits under the hourglass while the pattern and its content are copied.
        const WaitCursor busy;
        setEnabled(false);
        // Locals are destroyed in reverse order, also on an exception: first the database, then
        // this guard, which enables the window again, then the hourglass.
        const auto enableAgain = qScopeGuard([this] { setEnabled(true); });
        Database project = gfnOpenProject();
        copied = fnfCopyPattern(project, source, destination, name, label);
    }
    if (!copied)
        return;

    const int row = rowOf(destination);
    const bool sourceHasContent = sstDayPattern->GetText(colContent, rowOf(source)) == QLatin1String(kContentFlag);
    sstDayPattern->SetText(colName, row, name);
    sstDayPattern->SetText(colLabel, row, label);
    // The copied content equals the source's, so its flag and total are taken from the source row
    // without reading the database again.
    sstDayPattern->SetText(colContent, row, sstDayPattern->GetText(colContent, rowOf(source)));
    sstDayPattern->SetText(colTotal, row, sstDayPattern->GetText(colTotal, rowOf(source)));
    // Content decides first: a source with content makes the number light blue even if calendars
    // use it. Without content, use by calendars gives light red, otherwise grey.
    colourNumber(destination, sourceHasContent              ? UseColour::LightBlue
                              : usedByCalendars(destination) ? UseColour::LightRed
                                                             : UseColour::Grey);
    moveOnFrom(destination);
}

// Hands the screen over to the step editor. On success this window stays hidden and disabled until
// the editor's cmdBack_Click shows it again; restore serves just the failure paths.
void frmPrgDayPattern::cmdShowPrgStep_Click()
{
    hide();
    setEnabled(false);
    const auto restore = [this] {
        show();
        setEnabled(true);
    };
    frmPrgDayStep *editor = frmPrgDayStep::instance();
    // A null editor means its load failed and the reason has been told, so the list simply comes
    // back.
    if (!editor) {
        restore();
        return;
    }
    try {
        // Reads the pattern number from this window's box, which is why the list is hidden and not
        // closed.
        editor->msbInitialize();
    } catch (...) {
        restore();
        throw;
    }
    editor->show();
    editor->activateWindow();
    gsbShowSelectedBroadcast(editor->view());
    gsbSetFocusSafe(editor->sstBroadcast);
    // A name or label typed here and not registered goes over as an edit of the name.
    if (editor->cboComment1[0]->currentText() != cboComment1->currentText())
        editor->cboComment1[0]->setEditText(cboComment1->currentText());
    // Has to follow msbInitialize, which clears the editor's name-edited mark; this text change
    // sets it again, so the name is saved on leaving.
    if (editor->txtCommentQvr->text() != txtCommentQvr->text())
        editor->txtCommentQvr->setText(txtCommentQvr->text());
}

void frmPrgDayPattern::cmdDelete_DeleteAll()
{
    if (gfniShowMsg(kMsgDeleteAll) != mbrYes)
        return;
    {
        // The inner block ends this database object before fillGrid opens its own.
        Database project = gfnOpenProject();
        gsbDeleteAllPatterns(project);
    }
    fillGrid();
    for (QLineEdit *box : {txtPatternNo, txtPatternNoCopy}) {
        // A box already at 1 would send no change signal, so its handler is called directly; for
        // another number, setting the text triggers it.
        if (box->text() == QStringLiteral("1"))
            box == txtPatternNo ? txtPatternNo_Change() : txtPatternNoCopy_Change();
        else
            box->setText(QStringLiteral("1"));
    }
}

void frmPrgDayPattern::cmdBack_Click() { close(); }

// Enter leads from the grid or number to the name, then the label, then the register button. Other
// objects, the delete button included, give null.
QWidget *frmPrgDayPattern::nextOnEnter(QObject *from) const
{
    QWidget *next = nullptr;
    if (from == sstDayPattern || from == txtPatternNo)
        next = cboComment1;
    else if (from == cboComment1 || from == cboComment1->lineEdit())
        next = txtCommentQvr;
    else if (from == txtCommentQvr)
        next = cmdSet;
    return next;
}

// The shared editor rules see each event first; the base class gets it only if they do not consume
// it.
bool frmPrgDayPattern::eventFilter(QObject *watched, QEvent *event)
{
    return gfnfEditorEvent(this, watched, event, [this](QObject *from) { return nextOnEnter(from); }, cmdDelete,
                           [this] { cmdDelete_DeleteAll(); }) ||
           QWidget::eventFilter(watched, event);
}
