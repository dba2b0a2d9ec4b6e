/*
 * Turns mouse gestures on a calendar grid into written and painted cells, and passes the pattern
 * palette between the annual screen and the editor in front of it. watchGrid routes a grid's
 * signals to gridClick and gridBlock, which the derived editors implement with the block, paint
 * and busy helpers here. noteWritten supplies the callback that records each written row in
 * mfChanged, the project's edited flag and the comment table, which showCellTip reads back under
 * the pointer. The busy state has to be left again after it is entered, and returnToYear is the
 * way out even for an editor that failed to load.
 */
#include "editors/CalendarEditor.h"

#include "core/MainWindowRef.h"
#include "core/ProgramState.h"
#include "core/ScreenKit.h"
#include "core/ScreenLifetime.h"
#include "core/mdlErrorReport.h"
#include "editors/PrintBehindPalette.h"
#include "editors/frmPrgYear.h"
#include "platform/SpreadGrid.h"
#include "schedule/frmInputPattern.h"
#include "schedule/mdlPalette.h"
#include "schedule/mdlYearSchedule.h"

#include <QAbstractButton>
#include <QApplication>
#include <QHeaderView>
#include <QMouseEvent>
#include <QPushButton>
#include <QScopeGuard>
#include <QTimer>
#include <algorithm>

namespace {

constexpr int kPaletteWidth = 228;

} // namespace

// Both dimensions get one extra element so that grid numbers index the table directly: 12 rows by
// 31 columns give 13 by 32, and row 0 and column 0 stay unused. Comments held before are dropped.
void CellComments::reset(int rows, int cols)
{
    text.assign(rows + 1, std::vector<QString>(cols + 1));
    lastRow = 0;
    lastCol = 0;
}

CalendarEditor::CalendarEditor(const QString &name, const QString &caption)
    : cmdPrint(new QPushButton(QStringLiteral("印刷"), this)), cmdBack(new QPushButton(QStringLiteral("戻る"), this))
{
    setObjectName(name);
    setWindowTitle(caption);
    // A title bar without a close button, so the operator leaves by the Back button.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    cmdPrint->setObjectName(QStringLiteral("cmdPrint"));
    connectGuarded(cmdPrint, &QPushButton::clicked, this, &CalendarEditor::cmdPrint_Click);
    cmdBack->setObjectName(QStringLiteral("cmdBack"));
    cmdBack->setToolTip(QStringLiteral("年間スケジュール画面に戻ります。"));
    // cmdPrint needs no entry here: it is a child of the editor and goes off with it in
    // sbEnableControls.
    mBusyControls = {cmdBack};
}

void CalendarEditor::cmdPrint_Click()
{
    gsbPrintBehindPalette(*this, printMode(), [this] { return paletteAfterPrint(); });
}

frmPrgYear *CalendarEditor::yearScreen() { return frmPrgYear::loaded(); }

void CalendarEditor::setUpCalendarGrid(SpreadGrid &grid, int rows, int cols, int width)
{
    grid.setMaxRows(rows);
    grid.setMaxCols(cols);
    // Qt's headers enforce a minimum section size; unless it is lowered first, narrow columns and
    // 18-pixel rows could come out larger than asked.
    grid.horizontalHeader()->setMinimumSectionSize(1);
    grid.verticalHeader()->setMinimumSectionSize(1);
    grid.setColWidth(-1, width);
    // Header and rows keep the form's pixel sizes whatever the font, so the rows fill the grid.
    grid.setRowHeight(0, 20);
    // Row -1 stands for all data rows. 31 of them need 558 pixels below the header, and with the
    // scroll bars off a shorter grid would leave its last rows out of reach.
    grid.setRowHeight(-1, 18);
    grid.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grid.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grid.horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    grid.verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
}

void CalendarEditor::showChild(CalendarEditor *editor)
{
    showChildWindow(editor, false);
}

// The editor stays disabled until its grids are filled, so no click reaches a half-loaded one. If
// a step throws it remains disabled, and showInFront then closes it through abandonOpening.
void CalendarEditor::openBesidePalette(int scheduleMode, const std::vector<QWidget *> &paintAreas,
                                       const std::function<void()> &loadGrids)
{
    setEnabled(false);
    placeBesidePalette(frmInputPattern::load()->height());
    PaletteHost host;
    host.form = this;
    host.paintAreas = paintAreas;
    frmInputPattern::load()->msbFormIni(scheduleMode, host);
    loadGrids();
    // Cleared after the load, so only what the operator writes from here on counts as a change.
    mfChanged = false;
    setEnabled(true);
}

// Runs inside showInFront's catch block, which rethrows afterwards; an exception leaving here
// would replace the one being reported.
void CalendarEditor::abandonOpening()
{
    try {
        returnToYear(false);
    } catch (...) {
        // The palette could not serve the annual screen again (the same fault still there): the
        // first failure is the one told.
    }
}

// The comment table is kept by pointer in mTips, so it must live as long as the grid is watched.
void CalendarEditor::watchGrid(SpreadGrid *grid, CellComments *comments)
{
    grid->setOperationMode(SpreadGrid::OpReadOnly);
    // mfGridGestures is read at each press, not when connecting, so an editor can switch the
    // gestures at any time.
    connect(grid, &SpreadGrid::MouseDown, this, [this, grid](Qt::MouseButton button) {
        if (mfGridGestures && button == Qt::LeftButton)
            grid->setOperationMode(SpreadGrid::OpNormal);
    });
    connect(grid, &SpreadGrid::MouseUp, this, [this, grid] {
        if (mfGridGestures)
            grid->setOperationMode(SpreadGrid::OpReadOnly);
    });
    connect(grid, &SpreadGrid::Click, this,
            [this, grid](int col, int row) { gsbRunGuarded([&] { gridClick(grid, col, row); }); });
    connect(grid, &SpreadGrid::BlockSelected, this, [this, grid](int col1, int row1, int col2, int row2) {
        gsbRunGuarded([&] { gridBlock(grid, col1, row1, col2, row2); });
    });
    // The headers select whole columns and rows: the grid must be selectable before they act
    // on the press.
    grid->horizontalHeader()->viewport()->installEventFilter(this);
    grid->verticalHeader()->viewport()->installEventFilter(this);
    // The corner button of a Qt table is a direct child without a name. Its click is passed on
    // with -1 for every bound, which gfnBlockBounds turns into the whole data range.
    if (auto *corner = grid->findChild<QAbstractButton *>(QString(), Qt::FindDirectChildrenOnly))
        connect(corner, &QAbstractButton::clicked, this,
                [this, grid] { gsbRunGuarded([&] { gridBlock(grid, -1, -1, -1, -1); }); });
    if (comments) {
        mTips[grid] = comments;
        // Without tracking, Qt sends mouse moves only while a button is held, and no tip would
        // follow the pointer.
        grid->viewport()->setMouseTracking(true);
        grid->viewport()->installEventFilter(this);
    }
}

bool CalendarEditor::eventFilter(QObject *watched, QEvent *event)
{
    for (const auto &[grid, comments] : mTips)
        if (watched == grid->viewport() && event->type() == QEvent::MouseMove) {
            showCellTip(grid, static_cast<QMouseEvent *>(event)->position().toPoint());
            return false;
        }
    // Header events arrive at the header's viewport, so the grid is two parents up; the casts give
    // null for any other watched object.
    auto *header = qobject_cast<QHeaderView *>(watched->parent());
    auto *grid = header ? qobject_cast<SpreadGrid *>(header->parent()) : nullptr;
    if (grid && watched == header->viewport() && mfGridGestures) {
        if (event->type() == QEvent::MouseButtonPress &&
            static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton)
            grid->setOperationMode(SpreadGrid::OpNormal);
        else if (event->type() == QEvent::MouseButtonRelease)
            // After the header has reported the block it selected.
            QTimer::singleShot(0, grid, [grid] { grid->setOperationMode(SpreadGrid::OpReadOnly); });
    }
    return QWidget::eventFilter(watched, event);
}

void CalendarEditor::showCellTip(SpreadGrid *grid, QPoint at)
{
    CellComments &comments = *mTips.at(grid);
    // Every data row is as high, and every data column as wide, as the grid's rows and columns.
    const int row = grid->rowAt(at.y()) + 1;
    // rowAt and columnAt count from 0 and give -1 outside the cells, so adding 1 gives the grid's
    // own numbers, with 0 for outside. With 18-pixel rows, y = 40 gives 2 and thus row 3.
    const int col = grid->columnAt(at.x()) + 1;
    if (row <= 0 || col <= 0) {
        grid->setToolTip(QString());
        comments.lastRow = 0;
        comments.lastCol = 0;
        return;
    }
    if (row == comments.lastRow && col == comments.lastCol)
        return;
    grid->setToolTip(QString());
    if (comments.holds(row, col))
        grid->setToolTip(comments.at(row, col));
    comments.lastRow = row;
    comments.lastCol = col;
}

// Centres editor and palette as one pair: a 600-pixel frame in a 1000-pixel client area goes to
// (1000 - 828) / 2 = 86. When the pair is too wide the result is negative and becomes 0, which
// keeps the editor's left edge in view.
void CalendarEditor::placeBesidePalette(std::optional<int> centringHeight)
{
    QWidget *frame = childWindowFrame(this);
    QWidget *client = mainClientArea();
    if (!client)
        return;
    const int height = centringHeight.value_or(frame->height());
    const int left = (client->width() - (kPaletteWidth + frame->width())) / 2;
    const int top = (client->height() - height) / 2;
    frame->move(std::max(0, left), std::max(0, top));
}

// Enabling switches on every listed control, whatever its state was before the busy period. A
// second disable keeps the wait cursor already held.
void CalendarEditor::sbEnableControls(bool enable)
{
    if (!enable && !mBusy)
        mBusy.emplace();
    for (QWidget *control : mBusyControls)
        control->setEnabled(enable);
    if (frmInputPattern::loaded())
        frmInputPattern::load()->setEnabled(enable);
    setEnabled(enable);
    // As the annual screen's busy period: a yield as it begins, none as it ends.
    if (enable)
        mBusy.reset();
    else
        yieldToEvents();
}

// The first bound decides for both ends. With data cells 1 to 12 by 1 to 31, a click on the header
// of column 5 gives rows -1 and the block 1, 5, 12, 5.
CellBlock CalendarEditor::gfnBlockBounds(int col1, int row1, int col2, int row2, const CellBlock &all)
{
    return {row1 == -1 ? all.row1 : row1, col1 == -1 ? all.col1 : col1, row1 == -1 ? all.row2 : row2,
            col1 == -1 ? all.col2 : col2};
}

// Not to be nested: the end of an inner call enables the controls while the outer work is still
// running.
void CalendarEditor::busyWhile(const std::function<void()> &work)
{
    sbEnableControls(false);
    struct Leave {
        CalendarEditor &editor;
        ~Leave() { editor.sbEnableControls(true); }
    } leave{*this};
    work();
}

void CalendarEditor::paintBlockBusy(SpreadGrid &grid, const std::function<void()> &paint, int activeRow, int activeCol)
{
    busyWhile([&] {
        // Declared inside the work, so the grid is restored and drawing again before busyWhile
        // enables the controls, also when paint throws.
        struct Restore {
            SpreadGrid &grid;
            int row;
            int col;
            ~Restore()
            {
                grid.setRow(row);
                grid.setCol(col);
                grid.setAction(SpreadGrid::ActionActiveCell);
                grid.clearSelection();
                grid.setToolTip(QString());
                grid.setReDraw(true);
            }
        } restore{grid, activeRow, activeCol};
        grid.setReDraw(false);
        paint();
    });
}

void CalendarEditor::showPainted(SpreadGrid &grid, const CellBlock &block, const QString &text,
                                 std::optional<std::uint32_t> back)
{
    grid.setBlockMode(true);
    grid.setRow(block.row1);
    grid.setRow2(block.row2);
    grid.setCol(block.col1);
    grid.setCol2(block.col2);
    grid.setText(text);
    // Colours carry red in the low byte, so this value is red.
    grid.setForeColor(0x0000FF);
    if (back)
        grid.setBackColor(*back);
    grid.setBlockMode(false);
}

void CalendarEditor::clearCells(SpreadGrid &grid, const CellBlock &cells)
{
    grid.setBlockMode(true);
    grid.setRow(cells.row1);
    grid.setRow2(cells.row2);
    grid.setCol(cells.col1);
    grid.setCol2(cells.col2);
    grid.setAction(SpreadGrid::ActionClearText);
    // showPainted leaves red text and perhaps a background behind, so the colours are reset along
    // with the text.
    grid.setBackColor(SpreadGrid::White);
    grid.setForeColor(SpreadGrid::Black);
    grid.setBlockMode(false);
}

// The returned function holds the editor and the table by pointer and must not outlive them. A
// cell outside the table, or a null table, loses only its comment; both change flags are still
// set.
CellWritten CalendarEditor::noteWritten(CellComments *comments)
{
    return [this, comments](const WrittenCell &cell) {
        if (comments && comments->holds(cell.row, cell.col))
            comments->at(cell.row, cell.col) = cell.comment;
        mfChanged = true;
        gState().gfEdited = true;
    };
}

void CalendarEditor::returnToYear(bool changed, bool relayout)
{
    // A palette or a recomputation that meets a lock or a failing disk stops the way back: the
    // annual screen is given back usable all the same, and the editor closes; the caller tells
    // the failure.
    const auto giveBack = qScopeGuard([this] {
        // Runs on every way out, possibly with an exception in flight, so nothing called here may
        // throw. The annual screen is looked up afresh because the yields below let other events
        // run.
        mBusy.reset();
        if (frmPrgYear *year = yearScreen()) {
            year->show();
            gsbEnableYearForm(year->screen(), true);
        }
        childWindowFrame(this)->close();
    });
    hide();
    yieldToEvents();
    if (frmInputPattern::loaded())
        frmInputPattern::load()->msbFormIni(schSpecialDay);
    if (frmPrgYear *year = yearScreen()) {
        year->show();
        yieldToEvents();
        // relayout is tested first and redraws the months whether or not changed is set.
        if (relayout)
            gsbDrawYearMonths(year->screen());
        else if (changed)
            gsbRefreshYearSchedule(year->screen());
    }
}
