/*
 * Edits the list of national holidays and the patterns each one carries, in two modes of one
 * window. In view mode, clicks and drags on the grid register or clear patterns with the palette.
 * In edit mode the palette is hidden, the window widens, and the selected row is loaded into an
 * entry frame where holidays are added, changed or deleted. A holiday is identified by its month
 * and a rule code, kept in two grid columns that are normally hidden; every database call made for
 * a row takes its key from there. Changes are written at once, while separate flags for list and
 * pattern changes are collected and handed to the annual screen on closing.
 */
#include "editors/frmPrgSyukujitu.h"

#include "core/FormKeys.h"
#include "core/ProgramState.h"
#include "core/ScreenKit.h"
#include "core/UpDownBuddy.h"
#include "core/mdlDisplayText.h"
#include "core/mdlErrorReport.h"
#include "core/mdlInput.h"
#include "core/mdlMsg.h"
#include "editors/frmPrgYear.h"
#include "editors/mdlSyukujitu.h"
#include "platform/MsgBoxCodes.h"
#include "platform/SpreadGrid.h"
#include "platform/SystemBeep.h"
#include "platform/Twips.h"
#include "printing/frmSetPrinter.h"
#include "schedule/YearGridCells.h"
#include "schedule/frmInputPattern.h"
#include "schedule/mdlCalendar.h"
#include "schedule/mdlMonthCalendar.h"
#include "schedule/mdlPalette.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>

namespace {

// The grid shows at most this many holidays; sbReadSyukujitu drops the ones after it.
constexpr int kRows = 25;
// The limit counts bytes, not characters, so a name in full-width characters reaches it sooner.
constexpr int kNameBytes = 30;
constexpr int kMargin = 17;            // pixels right of the last control shown
constexpr std::uint32_t kGrey = 0xE2E2E2;
constexpr std::uint32_t kBlack = 0x000000;

// Grid columns.
enum { colDate = 1, colName, colHoliday, colMonday, colSunday, colMonth, colCode };

// The field a pattern column stands for.
int columnMask(int col) { return col == colHoliday ? sfHoliday : col == colMonday ? sfMonday : col == colSunday ? sfSunday : 0; }

} // namespace

frmPrgSyukujitu::frmPrgSyukujitu() : CalendarEditor(QStringLiteral("frmPrgSyukujitu"), QStringLiteral("祝日スケジュール"))
{
    setFormSize(this, 10260, 8895);   // the width follows the mode

    picSyukujitu = named(new QWidget(this), "picSyukujitu", {8, 8, 476, 474});
    sstSyukujitu = named(new SpreadGrid(picSyukujitu), "sstSyukujitu", picSyukujitu->rect());
    sstSyukujitu->setToolTip(QStringLiteral("登録する祝日を選択してください。"));
    setUpCalendarGrid(*sstSyukujitu, kRows, colCode, 56);
    const char *headers[] = {"日付", "祝日名", "祝日", "振替休日", "日曜祝日", "月", "日にち"};
    // The captions are matched to the columns by position, starting from colDate, so the array
    // must follow the order of the column enum.
    for (int col = colDate; col <= colCode; ++col)
        sstSyukujitu->SetText(col, 0, QString::fromUtf8(headers[col - 1]));
    sstSyukujitu->setColWidth(0, 24);
    sstSyukujitu->setColWidth(colDate, 110);
    sstSyukujitu->setColWidth(colName, 170);

    lblHint = named(new QLabel(this), "lblHint", {8, 488, 476, 64});
    lblHint->setText(QStringLiteral("※春分の日、秋分の日は年によって自動計算されますが実際\n"
                                    "　の日にちと異なる場合があります。\n"
                                    "※「国民の休日」とは、その前日及び翌日が祝日である日の\n"
                                    "　ことを言います。但し、その日が祝日のときを除きます。"));

    cmdHelp = named(new QPushButton(this), "cmdHelp", {8, 560, 80, 26});
    cmdHelp->setText(QStringLiteral("ヘルプ"));
    cmdHelp->setToolTip(QStringLiteral("電子ファイル(PDF)の取扱説明書を表示します。"));
    cmdHelp->hide();
    cmdPrint->setGeometry(170, 560, 90, 26);
    cmdPrint->setToolTip(QStringLiteral("祝日スケジュール一覧を印刷します。"));
    cmdBack->setGeometry(266, 560, 90, 26);
    chkEditSyukujitu = named(new QCheckBox(this), "chkEditSyukujitu", {362, 560, 130, 26});
    chkEditSyukujitu->setText(QStringLiteral("祝日の編集　　＞"));
    chkEditSyukujitu->setToolTip(QStringLiteral("祝日の追加、削除、編集を行います。"));
    lblSyukujituNo = named(new QLabel(this), "lblSyukujituNo", {100, 560, 40, 26});
    lblSyukujituNo->setText(QStringLiteral("1"));
    lblSyukujituNo->hide();

    fmeSet = named(new QGroupBox(this), "fmeSet", {512, 8, 200, 300});
    fmeSet->setTitle(QStringLiteral("登録"));
    QFont bold = fmeSet->font();
    bold.setBold(true);
    fmeSet->setFont(bold);
    lblComment = named(new QLabel(fmeSet), "lblComment", {10, 22, 180, 18});
    lblComment->setText(QStringLiteral("祝日名"));
    txtComment = named(new QLineEdit(fmeSet), "txtComment", {10, 40, 180, 22});
    txtComment->setToolTip(QStringLiteral("祝日名を入力してください。"));
    txtMonth = named(new QLineEdit(fmeSet), "txtMonth", {10, 72, 40, 22});
    txtMonth->setToolTip(QStringLiteral("祝日の月を入力してください。"));
    updMonth = named(new QSpinBox(fmeSet), "updMonth", {50, 72, 18, 22});
    updMonth->setRange(1, 12);
    named(new QLabel(fmeSet), "lblMonth", {72, 72, 20, 22})->setText(QStringLiteral("月"));
    optSyukujitu[0] = named(new QRadioButton(fmeSet), "optSyukujitu_0", {10, 102, 80, 22});
    optSyukujitu[0]->setText(QStringLiteral("固定日"));
    txtDay = named(new QLineEdit(fmeSet), "txtDay", {100, 102, 40, 22});
    txtDay->setToolTip(QStringLiteral("祝日の日を入力してください。"));
    updDay = named(new QSpinBox(fmeSet), "updDay", {140, 102, 18, 22});
    updDay->setRange(1, 31);
    named(new QLabel(fmeSet), "lblDay", {162, 102, 20, 22})->setText(QStringLiteral("日"));
    optSyukujitu[1] = named(new QRadioButton(fmeSet), "optSyukujitu_1", {10, 132, 80, 22});
    optSyukujitu[1]->setText(QStringLiteral("変動日"));
    cboWeekNo = named(new QComboBox(fmeSet), "cboWeekNo", {20, 160, 70, 24});
    cboWeekNo->addItems({QStringLiteral("第１"), QStringLiteral("第２"), QStringLiteral("第３"), QStringLiteral("第４"),
                         QStringLiteral("第５")});
    cboWeekNo->setToolTip(QStringLiteral("祝日の週を入力してください。"));
    cboWeek = named(new QComboBox(fmeSet), "cboWeek", {100, 160, 90, 24});
    cboWeek->addItems({QStringLiteral("日曜日"), QStringLiteral("月曜日"), QStringLiteral("火曜日"), QStringLiteral("水曜日"),
                       QStringLiteral("木曜日"), QStringLiteral("金曜日"), QStringLiteral("土曜日")});
    cboWeek->setToolTip(QStringLiteral("祝日の曜日を入力してください。"));
    cmdDelete = named(new QPushButton(fmeSet), "cmdDelete", {10, 260, 85, 28});
    cmdDelete->setText(QStringLiteral("削除"));
    cmdDelete->setToolTip(QStringLiteral("登録内容を削除します。"));
    cmdSet = named(new QPushButton(fmeSet), "cmdSet", {105, 260, 85, 28});
    cmdSet->setText(QStringLiteral("登録"));
    cmdSet->setToolTip(QStringLiteral("入力内容を登録します。"));
    // The frame's bold font passes down to its children. Giving each child the form's own font
    // leaves only the frame title bold.
    for (QWidget *child : fmeSet->findChildren<QWidget *>())
        child->setFont(font());

    cmdSaveMaster = named(new QPushButton(this), "cmdSaveMaster", {512, 320, 200, 28});
    cmdSaveMaster->setText(QStringLiteral("既定値として保存"));
    cmdSaveMaster->setToolTip(QStringLiteral("現在の祝日を既定値として設定します。既定値に設定すると、以後の新規作成時に反映されます。"));
    cmdReadMaster = named(new QPushButton(this), "cmdReadMaster", {512, 354, 200, 28});
    cmdReadMaster->setText(QStringLiteral("既定値を読み込む"));
    cmdReadMaster->setToolTip(QStringLiteral("既定値の祝日を読み込み現在の登録と置き換えます。"));

    // The buttons of the bottom row, made with the editor's frame, come after the list and the
    // entry panel.
    setTabChain({cmdReadMaster, cmdPrint, cmdBack, chkEditSyukujitu});

    gsbBindKeyFilter(txtMonth, KeyFilterKind::DigitOnly);
    gsbBindKeyFilter(txtDay, KeyFilterKind::DigitOnly);
    gsbBindUpDown(updMonth, txtMonth);
    gsbBindUpDown(updDay, txtDay);
    for (QLineEdit *box : {txtComment, txtMonth, txtDay})
        gsbBindSelectAllOnFocus(box);
    // These are the controls between which Enter moves the focus; eventFilter catches the key and
    // moveFocusOnEnter picks the next one.
    for (QWidget *w : std::initializer_list<QWidget *>{txtComment, txtMonth, txtDay, optSyukujitu[0], optSyukujitu[1],
                                                        cboWeekNo, cboWeek})
        w->installEventFilter(this);
    keepOwnEnterRule(this);

    mBusyControls = {cmdBack, cmdHelp, chkEditSyukujitu};
    watchGrid(sstSyukujitu);
    // In edit mode a mouse click loads the row and moves on to the name box, ready for typing. The
    // key handler below loads the row but leaves the focus in the grid, so the arrow keys can go
    // on stepping through the list.
    connect(sstSyukujitu, &SpreadGrid::MouseUp, this, [this] {
        if (mfEditMode) {
            selectRow(sstSyukujitu->ActiveRow(), false);
            gsbSetFocusSafe(txtComment);
        }
    });
    connect(sstSyukujitu, &SpreadGrid::KeyUp, this, [this] {
        if (mfEditMode)
            selectRow(sstSyukujitu->ActiveRow(), false);
    });
    connect(chkEditSyukujitu, &QCheckBox::clicked, this, &frmPrgSyukujitu::chkEditSyukujitu_Click);
    connect(cmdBack, &QPushButton::clicked, this, &frmPrgSyukujitu::cmdBack_Click);
    connect(cmdHelp, &QPushButton::clicked, this, &frmPrgSyukujitu::cmdHelp_Click);
    connectGuarded(cmdSet, &QPushButton::clicked, this, &frmPrgSyukujitu::cmdSet_Click);
    connectGuarded(cmdDelete, &QPushButton::clicked, this, &frmPrgSyukujitu::cmdDelete_Click);
    connectGuarded(cmdReadMaster, &QPushButton::clicked, this, &frmPrgSyukujitu::cmdReadMaster_Click);
    connectGuarded(cmdSaveMaster, &QPushButton::clicked, this, &frmPrgSyukujitu::cmdSaveMaster_Click);
    // The clicked signal is not sent when a button is checked from code, which is why setKind
    // calls the handler itself.
    for (QRadioButton *option : optSyukujitu)
        connect(option, &QRadioButton::clicked, this, &frmPrgSyukujitu::optSyukujitu_Click);
    connect(txtComment, &QLineEdit::textChanged, this, &frmPrgSyukujitu::txtComment_Change);
    connect(txtMonth, &QLineEdit::textChanged, this, &frmPrgSyukujitu::txtMonth_Change);
    connect(txtDay, &QLineEdit::textChanged, this, &frmPrgSyukujitu::txtDay_Change);
}

void frmPrgSyukujitu::open() { showInFront<frmPrgSyukujitu>(); }

void frmPrgSyukujitu::Form_Load()
{
    setEnabled(false);
    // The narrow view-mode width is set before the window is placed beside the palette, so the
    // placing works with the size that will be shown.
    setFixedWidth(chkEditSyukujitu->geometry().right() + 1 + kMargin);
    placeBesidePalette(std::nullopt);
    if (gState().gfSchoolMode) {
        // One pattern column, twice as wide; the grid shrinks to its visible columns.
        const int pattern = sstSyukujitu->ColWidth(colHoliday);
        sstSyukujitu->setColHiddenAt(colMonday, true);
        sstSyukujitu->setColHiddenAt(colSunday, true);
        sstSyukujitu->setColWidth(colHoliday, 2 * pattern);
        // Three pattern columns of equal width have become one of double width, so the grid gets
        // narrower by one column: 3 x 60 pixels would become 120, a loss of 60.
        picSyukujitu->resize(picSyukujitu->width() - pattern, picSyukujitu->height());
        sstSyukujitu->resize(picSyukujitu->size());
    }
    // Unchecking from code does not send clicked, so the handler is called directly to put the
    // window into view mode.
    chkEditSyukujitu->setChecked(false);
    chkEditSyukujitu_Click();
    PaletteHost host;
    host.form = this;
    host.paintAreas = {picSyukujitu};
    frmInputPattern &palette = *frmInputPattern::load();
    palette.msbFormIni(schNationalHoliday, host);
    sbReadSyukujitu();
    // National holidays carry no comment.
    palette.chkComment->setEnabled(false);
    palette.cboComment1->setEnabled(false);
    // From here on the two flags record what the operator changes; Form_Unload passes them to the
    // annual screen.
    mfListChanged = false;
    mfPatternChanged = false;
    lblSyukujituNo->setVisible(gState().gfDebugMode);
    setEnabled(true);
}

// ---- the grid

std::uint32_t frmPrgSyukujitu::sbGetPatternColor(int pattern)
{
    // A pattern of 255 gets the same white as a cleared cell; all other values get the national
    // holiday colour.
    return pattern == 255 ? SpreadGrid::White : std::uint32_t(dcNationalHoliday);
}

// The month column tells whether a row is in use. It is filled for each holiday read or saved and
// emptied by a delete, so it must never be left blank for a holiday.
bool frmPrgSyukujitu::rowHoldsHoliday(int row) const { return !sstSyukujitu->GetText(colMonth, row).isEmpty(); }

// An empty row gives 0, because toInt returns 0 for text that is not a number.
int frmPrgSyukujitu::rowCode(int row) const { return sstSyukujitu->GetText(colCode, row).toInt(); }

void frmPrgSyukujitu::sbReadSyukujitu()
{
    // A read that fails ends the busy state all the same.
    busyWhile([this] {
        SpreadGrid &grid = *sstSyukujitu;
        grid.hide();
        grid.setReDraw(false);
        clearCells(grid, {1, 1, kRows, colCode});
        // The hidden columns hold the key of each row, and GetText goes on reading them while they
        // are out of sight. Debug mode shows them again below.
        grid.setColHiddenAt(colMonth, true);
        grid.setColHiddenAt(colCode, true);
        // Date and name start out grey on all rows, so the unused ones look the same as the used
        // ones apart from their text.
        for (int row = 1; row <= kRows; ++row) {
            YearGrid::setBack(grid, colDate, row, kGrey);
            YearGrid::setBack(grid, colName, row, kGrey);
        }
        // Rows are filled from 1 without gaps, which paintBlock relies on when it stops at the
        // first empty row.
        int row = 0;
        for (const SyukujituRow &holiday : gfnReadSyukujitu(yearScreen()->project())) {
            if (++row > kRows)
                break;
            grid.SetText(colDate, row, gfnsHolidayRuleToStr(holiday.month, holiday.code));
            grid.SetText(colName, row, holiday.name);
            grid.SetText(colMonth, row, QString::number(holiday.month));
            grid.SetText(colCode, row, QString::number(holiday.code));
            // The order must match the columns from colHoliday to colSunday, as the loop picks
            // each pattern by its distance from colHoliday.
            const int patterns[] = {holiday.syukujitu, holiday.monday, holiday.sunday};
            for (int col = colHoliday; col <= colSunday; ++col) {
                grid.SetText(col, row, gfnsOffOrNumber(patterns[col - colHoliday]));
                YearGrid::setBack(grid, col, row, sbGetPatternColor(patterns[col - colHoliday]));
            }
            // Such a holiday has no Monday or Sunday pattern, so the two cells written just above
            // are emptied and blacked out. cmdSet_Click later recognises them by this black.
            if (gfnfHolidayHasOnlyItsOwnPattern(holiday.code))
                for (int col = colMonday; col <= colSunday; ++col) {
                    grid.SetText(col, row, QString());
                    YearGrid::setBack(grid, col, row, kBlack);
                }
        }
        if (gState().gfDebugMode) {
            grid.setColHiddenAt(colMonth, false);
            grid.setColHiddenAt(colCode, false);
        }
        grid.setReDraw(true);
        grid.show();
        sbEnableControls(true);
    });
}

void frmPrgSyukujitu::sbSetSyukujituPattern(int month, int code, int mask, int pattern)
{
    // Registering expects the holiday to be in the project, so a failure is reported as an error.
    // Clearing, in the next method, treats it as nothing to do and leaves the change flags alone.
    if (!gfnfSetSyukujituPattern(yearScreen()->project(), month, code, mask, pattern))
        gsbErrorReport(QStringLiteral("祝日登録がない"), true);
    mfPatternChanged = true;
    gState().gfEdited = true;
}

void frmPrgSyukujitu::sbClearSyukujituPattern(int month, int code, int mask, int pattern)
{
    if (gfnfClearSyukujituPattern(yearScreen()->project(), month, code, mask, pattern)) {
        mfPatternChanged = true;
        gState().gfEdited = true;
    }
}

void frmPrgSyukujitu::sbShowPatternCells(int row, int col1, int col2, const QString &text, std::uint32_t back)
{
    showPainted(*sstSyukujitu, {row, col1, row, col2}, text, back);
}

void frmPrgSyukujitu::gridClick(SpreadGrid * /*grid*/, int col, int row)
{
    // In edit mode a click selects a row through the MouseUp handler and must not paint. Column 0
    // and row 0 are headers.
    if (mfEditMode || col <= 0 || row <= 0)
        return;
    int mask = columnMask(col);
    // The date and name columns stand for no pattern, so a click there is ignored without a beep.
    if (mask == 0)
        return;
    // Empty rows cannot be painted, nor can the blacked-out Monday and Sunday cells of a holiday
    // that has only its own pattern.
    if (!rowHoldsHoliday(row) || (col != colHoliday && gfnfHolidayHasOnlyItsOwnPattern(rowCode(row)))) {
        SystemBeep::beep();
        return;
    }
    // School mode shows a single pattern column, so painting it writes all the pattern fields
    // together and the hidden ones stay in step.
    if (gState().gfSchoolMode)
        mask = sfAll;
    const int month = sstSyukujitu->GetText(colMonth, row).toInt();
    const int pattern = gState().giPalettePattern;
    const bool registering = gState().giPaletteMode == palRegister;
    if (registering)
        sbSetSyukujituPattern(month, rowCode(row), mask, pattern);
    else
        sbClearSyukujituPattern(month, rowCode(row), mask, pattern);
    sbShowPatternCells(row, col, col, gfnsOffOrNumber(pattern), registering ? std::uint32_t(dcNationalHoliday) : SpreadGrid::White);
}

void frmPrgSyukujitu::gridBlock(SpreadGrid * /*grid*/, int col1, int row1, int col2, int row2)
{
    // The mode is tested inside the callback, so the busy handling of the block runs in edit mode
    // as well, only without painting. A whole-column selection arrives with row -1, and row 1 is
    // passed on in its place.
    paintBlockBusy(
        *sstSyukujitu,
        [&] {
            if (!mfEditMode)
                paintBlock(col1, row1, col2, row2);
        },
        row1 == -1 ? 1 : row1, colHoliday);
}

void frmPrgSyukujitu::paintBlock(int col1, int row1, int col2, int row2)
{
    // A first row of -1 stands for whole columns and a first column of -1 for whole rows; each is
    // widened to the full range that can be painted.
    if (row1 == -1) {
        row1 = 1;
        row2 = kRows;
    }
    if (col1 == -1) {
        col1 = colHoliday;
        col2 = colSunday;
    } else {
        // The block is cut down to the pattern columns: a drag over columns 2 to 4 paints 3 and 4.
        // One that misses them altogether, such as columns 1 to 2, is refused with a beep.
        col1 = std::max(col1, int(colHoliday));
        if (col1 > colSunday || col2 < colHoliday) {
            SystemBeep::beep();
            return;
        }
        col2 = std::min(col2, int(colSunday));
    }
    const bool school = gState().gfSchoolMode;
    // One mask covers all the selected columns, so each row needs a single database call however
    // many of its cells are painted.
    int mask = 0;
    for (int col = col1; col <= col2; ++col)
        mask |= columnMask(col);
    if (school)
        mask = sfAll;
    const int pattern = gState().giPalettePattern;
    const bool registering = gState().giPaletteMode == palRegister;
    const QString text = gfnsOffOrNumber(pattern);
    const std::uint32_t back = registering ? std::uint32_t(dcNationalHoliday) : SpreadGrid::White;
    // Painting ends at the first row without a holiday. This needs a list without gaps, which the
    // re-read on leaving edit mode restores after a delete.
    for (int row = row1; row <= row2 && rowHoldsHoliday(row); ++row) {
        const int month = sstSyukujitu->GetText(colMonth, row).toInt();
        const int code = rowCode(row);
        const bool ownOnly = gfnfHolidayHasOnlyItsOwnPattern(code);
        // A holiday with only its own pattern is skipped when the block does not include the
        // holiday column, since its other two cells cannot be painted.
        if (ownOnly && col1 != colHoliday)
            continue;
        // For such a holiday the mask is narrowed to its own field, except in school mode, where
        // all fields are written. The display further down is narrowed in the same way, so the
        // black cells stay black.
        const int rowMask = ownOnly ? (school ? int(sfAll) : int(sfHoliday)) : mask;
        if (registering)
            sbSetSyukujituPattern(month, code, rowMask, pattern);
        else
            sbClearSyukujituPattern(month, code, rowMask, pattern);
        sbShowPatternCells(row, col1, ownOnly ? int(colHoliday) : col2, text, back);
    }
}

// ---- modes, closing

void frmPrgSyukujitu::chkEditSyukujitu_Click()
{
    // Runs on a click and is also called directly after setChecked, so it takes the mode from the
    // check box and sets everything that depends on it.
    frmInputPattern &palette = *frmInputPattern::load();
    // The entry frame and the defaults buttons lie beyond the narrow window of the view mode:
    // they are hidden with it, so nothing is left cut at its edge.
    for (QWidget *editOnly : {static_cast<QWidget *>(fmeSet), static_cast<QWidget *>(cmdSaveMaster),
                              static_cast<QWidget *>(cmdReadMaster)})
        editOnly->setVisible(chkEditSyukujitu->isChecked());
    if (!chkEditSyukujitu->isChecked()) {
        setFixedWidth(chkEditSyukujitu->geometry().right() + 1 + kMargin);
        mfGridGestures = true;
        sstSyukujitu->setOperationMode(SpreadGrid::OpReadOnly);
        // Rows added or deleted in edit mode sit where the operator left them, possibly with gaps
        // between. Reading the list again closes the gaps before the grid can be painted.
        if (mfListMark)
            sbReadSyukujitu();
        palette.show();
        palette.optMode_Click(gState().giPaletteMode);   // its pointer over the grid again
        mfEditMode = false;
        fmeSet->setEnabled(false);
        return;
    }
    palette.hide();
    setFixedWidth(cmdSaveMaster->geometry().right() + 1 + kMargin);
    mfGridGestures = false;
    sstSyukujitu->setOperationMode(SpreadGrid::OpSingleSelect);
    picSyukujitu->unsetCursor();
    mfEditMode = true;
    fmeSet->setEnabled(true);
    // When the list is full no empty row is found and the last row is selected, so its holiday is
    // loaded for editing.
    int firstEmpty = kRows;
    for (int row = 1; row <= kRows; ++row)
        if (!rowHoldsHoliday(row)) {
            firstEmpty = row;
            break;
        }
    // The reload is forced because this row may still be the selected one from the last time, and
    // selectRow would then leave the old entries in the frame.
    selectRow(firstEmpty, true);
    gsbSetFocusSafe(txtComment);
    // Cleared on entry, so that it tells at the end whether the list was changed during this stay
    // in edit mode.
    mfListMark = false;
}

void frmPrgSyukujitu::cmdBack_Click()
{
    // Edit mode is left first, through the same handler as a click, so the palette is shown and
    // the list is in order before the window closes.
    if (chkEditSyukujitu->isChecked()) {
        chkEditSyukujitu->setChecked(false);
        chkEditSyukujitu_Click();
    }
    Form_Unload();
}

void frmPrgSyukujitu::Form_Unload()
{
    // Guards against running twice, so the annual screen is told of the changes only once.
    if (mfUnloaded)
        return;
    mfUnloaded = true;
    // The palette is shared with other editors. The comment controls that Form_Load disabled must
    // be enabled again, or they would stay unusable there.
    if (frmInputPattern::loaded()) {
        frmInputPattern::load()->chkComment->setEnabled(true);
        frmInputPattern::load()->cboComment1->setEnabled(true);
    }
    returnToYear(mfPatternChanged, mfListChanged);
}

// The help button has nothing to show.
void frmPrgSyukujitu::cmdHelp_Click() {}

void frmPrgSyukujitu::keyReleaseEvent(QKeyEvent *event)
{
    // F1 without modifiers acts as the help button; the event still goes on to the base class.
    if (event->key() == Qt::Key_F1 && event->modifiers() == Qt::NoModifier)
        cmdHelp_Click();
    CalendarEditor::keyReleaseEvent(event);
}

// ---- the entry frame

void frmPrgSyukujitu::selectRow(int row, bool reload)
{
    if (row < 1 || row > kRows)
        return;
    // Mouse and key releases arrive even when the row has not changed. Loading it again would
    // discard what the operator has typed, so only a caller that asks for a reload gets one.
    if (row == miSelectedRow && !reload)
        return;
    miSelectedRow = row;
    lblSyukujituNo->setText(QString::number(row));
    loadRow(row);
}

// Takes 0 for a fixed day, 1 for a weekday of a numbered week, and -1 for neither.
void frmPrgSyukujitu::setKind(int kind)
{
    // Qt does not let the checked button of an exclusive group be unchecked, so exclusivity is
    // lifted while the two are set. Without this, -1 would leave the old choice standing.
    for (QRadioButton *option : optSyukujitu)
        option->setAutoExclusive(false);
    optSyukujitu[0]->setChecked(kind == 0);
    optSyukujitu[1]->setChecked(kind == 1);
    for (QRadioButton *option : optSyukujitu)
        option->setAutoExclusive(true);
    optSyukujitu_Click();
}

void frmPrgSyukujitu::loadRow(int row)
{
    // Moves the grid's active cell along with the selection, since callers also choose rows from
    // code, such as the first empty one.
    sstSyukujitu->setRow(row);
    sstSyukujitu->setCol(colDate);
    sstSyukujitu->setAction(SpreadGrid::ActionActiveCell);
    txtComment->setText(sstSyukujitu->GetText(colName, row));
    txtMonth->setEnabled(true);
    updMonth->setEnabled(true);
    // Zero means that no special code is held; only codes 35 and 36 set it below.
    miTagCode = 0;
    const QString month = sstSyukujitu->GetText(colMonth, row);
    const int code = rowCode(row);
    for (QRadioButton *option : optSyukujitu)
        option->setEnabled(true);
    if (!rowHoldsHoliday(row)) {
        // An empty row is offered as a fixed day, 1 January.
        txtMonth->setText(QStringLiteral("1"));
        setKind(0);
        txtDay->setText(QStringLiteral("1"));
    } else if (code == 35 || code == 36) {
        // Codes 35 and 36 are neither a fixed day nor a numbered week, so both options are cleared
        // and locked together with the month, and only the name can be edited.
        txtMonth->setText(code == 35 ? month : QStringLiteral("1"));
        setKind(-1);
        for (QWidget *w : std::initializer_list<QWidget *>{txtMonth, updMonth, optSyukujitu[0], optSyukujitu[1]})
            w->setEnabled(false);
        // The month for code 36 is 13, which the month box cannot hold because it is clamped to 1
        // to 12. The real key is therefore kept in the tag fields, from which cmdSet_Click takes
        // it.
        miTagMonth = code == 35 ? month.toInt() : 13;
        miTagCode = code;
    } else if (code >= 41 && code <= 87) {
        // The tens digit less 3 is the week and the units digit is the weekday counted from Sunday
        // as 1. Code 52 gives indexes 5 - 4 = 1 and 2 - 1 = 1, the second Monday.
        txtMonth->setText(month);
        setKind(1);
        cboWeekNo->setCurrentIndex(code / 10 - 4);
        cboWeek->setCurrentIndex(code % 10 - 1);
        // Returns here because the lines at the end of the method would set both lists back to
        // their defaults.
        return;
    } else {
        // The order matters: a change of month resets the day to 1, so the stored day has to be
        // written last.
        txtMonth->setText(month);
        setKind(0);
        txtDay->setText(QString::number(code));
    }
    cboWeekNo->setCurrentIndex(0);
    cboWeek->setCurrentIndex(code == 36 ? 1 : 0);
}

void frmPrgSyukujitu::optSyukujitu_Click()
{
    // Both are false for the special codes, and then the day as well as the week and weekday are
    // disabled.
    const bool fixed = optSyukujitu[0]->isChecked();
    const bool nth = optSyukujitu[1]->isChecked();
    if (!fixed)
        txtDay->setText(QStringLiteral("1"));
    txtDay->setEnabled(fixed);
    updDay->setEnabled(fixed);
    cboWeekNo->setEnabled(nth);
    cboWeek->setEnabled(nth);
}

void frmPrgSyukujitu::txtComment_Change() { gsbTextLimitBytes(txtComment, kNameBytes); }

void frmPrgSyukujitu::txtMonth_Change()
{
    gsbTextClampNumber(txtMonth, 1, 12);
    // Year 0 is passed since the rule holds for any year. Choosing month 4 limits the day to 30,
    // and the day goes back to 1 so that a 31 left from another month cannot remain.
    const int days = gfniDaysInMonth(txtMonth->text().toInt(), 0);
    updDay->setRange(1, days);
    txtDay->setText(QStringLiteral("1"));
}

void frmPrgSyukujitu::txtDay_Change()
{
    // The limit depends on the month box, so the month must be set before the day.
    gsbTextClampNumber(txtDay, 1, gfniDaysInMonth(txtMonth->text().toInt(), 0));
}

bool frmPrgSyukujitu::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            moveFocusOnEnter(watched);
            // The key is used up here, so Enter only moves the focus and does nothing else in the
            // control.
            return true;
        }
    }
    return CalendarEditor::eventFilter(watched, event);
}

void frmPrgSyukujitu::moveFocusOnEnter(QObject *from)
{
    // The chain runs from name to month, then through the chosen kind of date to the register
    // button. For codes 35 and 36 the month is disabled, so the name leads straight to the button.
    QWidget *next = nullptr;
    if (from == txtComment)
        next = txtMonth->isEnabled() ? static_cast<QWidget *>(txtMonth) : cmdSet;
    else if (from == txtMonth)
        next = optSyukujitu[0]->isChecked() ? optSyukujitu[0] : optSyukujitu[1];
    else if (from == optSyukujitu[0])
        next = txtDay;
    else if (from == optSyukujitu[1])
        next = cboWeekNo;
    else if (from == cboWeekNo)
        next = cboWeek;
    else if (from == cboWeek || from == txtDay)
        next = cmdSet;
    gsbSetFocusSafe(next);
}

void frmPrgSyukujitu::cmdSet_Click()
{
    const QString name = txtComment->text();
    int month = txtMonth->text().toInt();
    int code = 0;
    if (optSyukujitu[1]->isChecked()) {
        // Builds the code that loadRow takes apart. The second Monday has indexes 1 and 1: 10 x (1
        // + 1 + 3) + 1 + 1 = 52.
        code = 10 * (cboWeekNo->currentIndex() + 1 + 3) + cboWeek->currentIndex() + 1;
    } else if (optSyukujitu[0]->isChecked()) {
        code = txtDay->text().toInt();
    } else {
        // Neither option is checked only for the special codes, whose month and code come from the
        // tags set by loadRow, as the boxes may show other values.
        month = miTagMonth;
        code = miTagCode == 36 ? 36 : 35;
    }
    const QString dateText = gfnsHolidayRuleToStr(month, code);
    // The focus goes back to the name before saving, so this also happens when the save is
    // refused.
    gsbSetFocusSafe(txtComment);

    const int selected = miSelectedRow;
    // An empty row passes 0 for both old values, which is how fnfSaveSyukujitu tells a new holiday
    // from a change.
    const bool wasEmpty = !rowHoldsHoliday(selected);
    const int oldMonth = wasEmpty ? 0 : sstSyukujitu->GetText(colMonth, selected).toInt();
    const int oldCode = wasEmpty ? 0 : rowCode(selected);
    if (!fnfSaveSyukujitu(oldMonth, oldCode, name, month, code))
        return;

    // A new entry may have overwritten a holiday that is already listed. Its row is then found by
    // the date text and updated, so the same date does not appear twice; otherwise the selected
    // row is used.
    int row = selected;
    if (wasEmpty)
        for (int r = 1; r <= kRows; ++r)
            if (sstSyukujitu->GetText(colDate, r) == dateText) {
                row = r;
                break;
            }
    SpreadGrid &grid = *sstSyukujitu;
    grid.SetText(colDate, row, dateText);
    grid.SetText(colName, row, name);
    grid.SetText(colMonth, row, QString::number(month));
    grid.SetText(colCode, row, QString::number(code));
    // Patterns already shown are kept when the rule changes. Only the black marks are adjusted:
    // set when the new code allows no Monday or Sunday pattern, and turned back to white when it
    // does.
    for (int col = colMonday; col <= colSunday; ++col) {
        if (gfnfHolidayHasOnlyItsOwnPattern(code)) {
            grid.SetText(col, row, QString());
            YearGrid::setBack(grid, col, row, kBlack);
        } else if (YearGrid::back(grid, col, row) == kBlack) {
            YearGrid::setBack(grid, col, row, SpreadGrid::White);
        }
    }
    // The clerk goes on below the row just written, which an overwrite may have moved.
    if (row < kRows)
        selectRow(row + 1, true);
    mfListMark = true;
}

// Returns false when nothing was written, and the caller then leaves the grid as it was.
bool frmPrgSyukujitu::fnfSaveSyukujitu(int oldMonth, int oldCode, const QString &name, int month, int code)
{
    Database &project = yearScreen()->project();
    if (oldMonth != 0 || oldCode != 0) {
        // The new key is looked up only if it differs from the old one; otherwise a change of name
        // alone would be refused as a clash with itself.
        const bool taken = (month != oldMonth || code != oldCode) && gfnfSyukujituExists(project, month, code);
        if (taken) {
            gfniShowMsg(18);
            return false;
        }
        if (!gfnfSyukujituExists(project, oldMonth, oldCode))
            gsbErrorReport(QStringLiteral("更新なのに登録がない"), true);
        if (gfniShowMsg(5) == mbrNo)
            return false;
        gfnfChangeSyukujitu(project, oldMonth, oldCode, name, month, code);
    } else {
        // For a new entry an existing holiday is not a refusal but a question, and any answer but
        // No goes on to the write.
        if (gfnfSyukujituExists(project, month, code) && gfniShowMsg(6) == mbrNo)
            return false;
        gsbAddSyukujitu(project, name, month, code);
    }
    mfListChanged = true;
    gState().gfEdited = true;
    return true;
}

void frmPrgSyukujitu::cmdDelete_Click()
{
    const int row = miSelectedRow;
    if (!rowHoldsHoliday(row))
        return;
    // The grid is touched only after the holiday has really been deleted; a No to the question
    // leaves everything in place.
    if (!fnfDeleteSyukujitu(sstSyukujitu->GetText(colMonth, row).toInt(), rowCode(row)))
        return;
    // Clearing runs through the hidden key columns too, so the row counts as empty from now on.
    // The grey of date and name is then painted again.
    clearCells(*sstSyukujitu, {row, colDate, row, colCode});
    for (int col = colDate; col <= colName; ++col)
        YearGrid::setBack(*sstSyukujitu, col, row, kGrey);
    // The row is empty now, so this puts the entry frame back to the defaults for a new holiday.
    loadRow(row);
    // The gap stays in the list until edit mode ends, when this mark causes the list to be read
    // again.
    mfListMark = true;
}

bool frmPrgSyukujitu::fnfDeleteSyukujitu(int month, int code)
{
    Database &project = yearScreen()->project();
    // A holiday that is not in the project ends the call before the operator is asked anything.
    if (!gfnfSyukujituExists(project, month, code))
        return false;
    if (gfniShowMsg(1) == mbrNo)
        return false;
    gfnfDeleteSyukujitu(project, month, code);
    mfListChanged = true;
    gState().gfEdited = true;
    return true;
}

void frmPrgSyukujitu::cmdReadMaster_Click()
{
    if (gfniShowMsg(35) == mbrNo)
        return;
    busyWhile([this] {
        gsbReadSyukujituDefaults(yearScreen()->project(), gState().gsAppPath + QStringLiteral("/Master.dat"),
                                 gState().gfSchoolMode);
        gState().gfEdited = true;
        // The defaults replace the holidays together with their patterns, so both kinds of change
        // are recorded.
        mfListChanged = true;
        mfPatternChanged = true;
        sbReadSyukujitu();
        // The rows now hold other holidays, so row 1 is loaded even if it was selected before.
        selectRow(1, true);
    });
}

void frmPrgSyukujitu::cmdSaveMaster_Click()
{
    if (gfniShowMsg(36) == mbrNo)
        return;
    busyWhile([] {
        // The project is only the source here, so no change flag is set.
        gsbSaveSyukujituDefaults(gState().gsAppPath + QStringLiteral("/Master.dat"), yearScreen()->project().path());
    });
}

int frmPrgSyukujitu::printMode() const { return pmNationalHoliday; }

// The entry frame is enabled only in edit mode, where the palette is hidden; the palette is
// therefore wanted after printing only in view mode.
bool frmPrgSyukujitu::paletteAfterPrint() const { return !fmeSet->isEnabled(); }
