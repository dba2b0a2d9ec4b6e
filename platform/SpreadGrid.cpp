/*
 * Puts a 1-based sheet with header row 0 and header column 0 on top of QTableWidget, which counts
 * from 0. Property setters work out a target from the stored cursor fields through targetRows and
 * targetCols and then visit its cells, so the cursor and block mode must be set before a property
 * or an action. Items are created when something is written; reads fall back to defaults. The
 * operation mode decides what can be selected or edited, and whether a mouse release reports a
 * block. A separate event filter turns wheel movement into single scroll steps.
 */
#include "platform/SpreadGrid.h"

#include "platform/CellTextDelegate.h"

#include <QAbstractScrollArea>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <QWheelEvent>
#include <algorithm>
#include <cstdlib>
#include <vector>

namespace {
// Qt reports wheel movement in eighths of a degree, so a usual 15 degree notch is 15 * 8 = 120.
constexpr int NotchDelta = 120;   // one wheel notch, in eighths of a degree
}

// ---------------------------------------------------------------- WheelLineFilter

WheelLineFilter::WheelLineFilter(QAbstractScrollArea *area) : QObject(area), m_area(area) {}

// A scroll area receives its wheel events on the viewport, so the filter has to sit there and not
// on the area itself.
void WheelLineFilter::attach(QAbstractScrollArea *area) { attachTo(area->viewport(), area); }

WheelLineFilter *WheelLineFilter::attachTo(QObject *watched, QAbstractScrollArea *area)
{
    // The filter's parent is the area, not the watched object, so m_area can't outlive the area it
    // points to. If the watched object goes first, the filter just stops receiving events.
    auto *filter = new WheelLineFilter(area);
    watched->installEventFilter(filter);
    return filter;
}

bool WheelLineFilter::eventFilter(QObject *, QEvent *event)
{
    if (event->type() != QEvent::Wheel)
        return false;
    const int delta = static_cast<QWheelEvent *>(event)->angleDelta().y();
    if (delta == 0)
        return false;   // a sideways wheel keeps its usual meaning
    // Without this reset, the remainder of a turn one way would have to be worked off before the
    // first step the other way. With nothing pending the reset changes nothing.
    if ((m_pendingDelta > 0) != (delta > 0))
        m_pendingDelta = 0;   // turning back starts a new notch
    m_pendingDelta += delta;
    QScrollBar *bar = m_area->verticalScrollBar();
    // Small deltas add up and large ones give several steps: three events of 50 reach 150, which
    // scrolls one line and leaves 30 pending; a single event of 360 scrolls three lines.
    while (std::abs(m_pendingDelta) >= NotchDelta) {
        // Turned away from the operator: one line up; towards: one line down.
        const bool up = m_pendingDelta > 0;
        bar->triggerAction(up ? QAbstractSlider::SliderSingleStepSub
                              : QAbstractSlider::SliderSingleStepAdd);
        m_pendingDelta += up ? -NotchDelta : NotchDelta;
    }
    // The event is consumed even when no full notch has been reached; passed on, it would also
    // scroll the area by the desktop's own wheel setting.
    return true;
}

// ---------------------------------------------------------------- SpreadGrid

SpreadGrid::SpreadGrid(QWidget *parent) : QTableWidget(parent)
{
    setItemDelegate(new CellTextDelegate(this));
    // TopRow and setTopRow read the scroll bar value as a number of rows, and the wheel filter's
    // single step is one line, so both depend on per-item scrolling.
    setVerticalScrollMode(ScrollPerItem);
    setHorizontalScrollMode(ScrollPerItem);
    // Tab and Shift+Tab go on to the next and previous control, as from any other control; the
    // arrow keys move between cells.
    setTabKeyNavigation(false);
    WheelLineFilter::attach(this);
    connect(this, &QTableWidget::cellClicked, this,
            [this](int row, int col) { emit Click(col + 1, row + 1); });
    // A click on a header selects a whole row or column: that is a block as well, even when
    // the grid has a single row or column and the block is one cell.
    auto headerBlock = [this](int) {
        // The headers are widgets of their own, so a click there doesn't pass through
        // mouseReleaseEvent and has to be reported from here.
        if (m_operationMode == OpNormal)
            reportBlockSelection(true);
    };
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, headerBlock);
    connect(verticalHeader(), &QHeaderView::sectionClicked, this, headerBlock);
    // Comes last to bring selection behaviour, selection mode and edit triggers in line with the
    // starting mode.
    setOperationMode(OpNormal);
}

void SpreadGrid::setMaxRows(int rows) { setRowCount(std::max(0, rows)); }

void SpreadGrid::setMaxCols(int cols) { setColumnCount(std::max(0, cols)); }

// Red is in the lowest byte: 0x0000FF is pure red, and 0xFF8000 gives red 0, green 128, blue 255.
// Bits above the lower 24 are ignored.
QColor SpreadGrid::toQColor(std::uint32_t bgr)
{
    return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF);
}

std::uint32_t SpreadGrid::fromQColor(const QColor &colour)
{
    return static_cast<std::uint32_t>(colour.red()) | (static_cast<std::uint32_t>(colour.green()) << 8)
           | (static_cast<std::uint32_t>(colour.blue()) << 16);
}

// ---- cells

QTableWidgetItem *SpreadGrid::cell(int row, int col)
{
    // Callers keep row and col within the data cells; there is no range check here. The table owns
    // the item once setItem has taken it.
    QTableWidgetItem *it = item(row - 1, col - 1);
    if (!it) {
        it = new QTableWidgetItem;
        it->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);   // locked until unlocked
        setItem(row - 1, col - 1, it);
    }
    return it;
}

// The read-only counterpart of cell(): it creates nothing, and returns null for an empty cell, a
// header position or a place outside the sheet.
const QTableWidgetItem *SpreadGrid::cellOrNull(int row, int col) const
{
    if (row < 1 || col < 1 || row > rowCount() || col > columnCount())
        return nullptr;
    return item(row - 1, col - 1);
}

// A header without an item shows its number, so a new item starts with that number as its text;
// otherwise setting only a colour would blank the caption. The corner (0, 0) and positions outside
// the sheet give null, which callers must check.
QTableWidgetItem *SpreadGrid::headerItem(int row, int col)
{
    if (row == 0 && col >= 1 && col <= columnCount()) {
        if (!horizontalHeaderItem(col - 1))
            setHorizontalHeaderItem(col - 1, new QTableWidgetItem(QString::number(col)));
        return horizontalHeaderItem(col - 1);
    }
    if (col == 0 && row >= 1 && row <= rowCount()) {
        if (!verticalHeaderItem(row - 1))
            setVerticalHeaderItem(row - 1, new QTableWidgetItem(QString::number(row)));
        return verticalHeaderItem(row - 1);
    }
    return nullptr;
}

// Takes the column first, while the private helpers take the row first. A header without an item
// returns its number, the same text the grid displays there; an empty cell or a position outside
// the sheet returns an empty string.
QString SpreadGrid::GetText(int col, int row) const
{
    if (row == 0 && col >= 1 && col <= columnCount()) {
        const QTableWidgetItem *h = horizontalHeaderItem(col - 1);
        return h ? h->text() : QString::number(col);
    }
    if (col == 0 && row >= 1 && row <= rowCount()) {
        const QTableWidgetItem *h = verticalHeaderItem(row - 1);
        return h ? h->text() : QString::number(row);
    }
    const QTableWidgetItem *it = cellOrNull(row, col);
    return it ? it->text() : QString();
}

void SpreadGrid::SetText(int col, int row, const QString &text)
{
    if (row == 0 || col == 0) {
        if (QTableWidgetItem *h = headerItem(row, col))
            h->setText(text);
        return;
    }
    // Writes outside the sheet are dropped; the sheet doesn't grow to fit them.
    if (row <= rowCount() && col <= columnCount() && row > 0 && col > 0)
        cell(row, col)->setText(text);
}

// ---- the cursor target

SpreadGrid::Span SpreadGrid::targetRows() const
{
    if (m_row == -1)
        return {1, rowCount()};
    if (m_blockMode && m_row2 == -1)
        return {m_row, rowCount()};
    if (!m_blockMode)
        return {m_row, m_row};
    return {std::min(m_row, m_row2), std::max(m_row, m_row2)};
}

// The same rules as targetRows, applied to Col and Col2.
SpreadGrid::Span SpreadGrid::targetCols() const
{
    if (m_col == -1)
        return {1, columnCount()};
    if (m_blockMode && m_col2 == -1)
        return {m_col, columnCount()};
    if (!m_blockMode)
        return {m_col, m_col};
    return {std::min(m_col, m_col2), std::max(m_col, m_col2)};
}

// All property setters go through here. The range is cut to the sheet but keeps index 0, so a
// block from row 0 to 3 changes the column header as well as the data cells. Empty cells in the
// target get an item, so setting a property over a whole large sheet fills it with items. The
// corner has no item and is skipped.
void SpreadGrid::forEachTargetCell(const std::function<void(QTableWidgetItem *)> &apply)
{
    const Span rows = targetRows();
    const Span cols = targetCols();
    for (int r = std::max(0, rows.first); r <= std::min(rows.last, rowCount()); ++r) {
        for (int c = std::max(0, cols.first); c <= std::min(cols.last, columnCount()); ++c) {
            QTableWidgetItem *it = (r == 0 || c == 0) ? headerItem(r, c) : cell(r, c);
            if (it)
                apply(it);
        }
    }
}

QString SpreadGrid::Text() const { return GetText(targetCols().first, targetRows().first); }

void SpreadGrid::setText(const QString &text)
{
    forEachTargetCell([&](QTableWidgetItem *it) { it->setText(text); });
}

std::uint32_t SpreadGrid::BackColor() const
{
    const QTableWidgetItem *it = cellOrNull(targetRows().first, targetCols().first);
    // An item whose background was never set has a default brush, and that brush's colour is
    // black; the validity check makes such a cell read as White instead.
    if (!it || !it->data(Qt::BackgroundRole).isValid())
        return White;
    return fromQColor(it->background().color());
}

void SpreadGrid::setBackColor(std::uint32_t bgr)
{
    const QColor colour = toQColor(bgr);
    forEachTargetCell([&](QTableWidgetItem *it) { it->setBackground(colour); });
}

std::uint32_t SpreadGrid::ForeColor() const
{
    const QTableWidgetItem *it = cellOrNull(targetRows().first, targetCols().first);
    if (!it || !it->data(Qt::ForegroundRole).isValid())
        return Black;
    return fromQColor(it->foreground().color());
}

void SpreadGrid::setForeColor(std::uint32_t bgr)
{
    const QColor colour = toQColor(bgr);
    forEachTargetCell([&](QTableWidgetItem *it) { it->setForeground(colour); });
}

bool SpreadGrid::Lock() const
{
    const QTableWidgetItem *it = cellOrNull(targetRows().first, targetCols().first);
    // A cell without an item reads as locked, in agreement with the flags that cell() gives a new
    // item.
    return !it || !(it->flags() & Qt::ItemIsEditable);
}

void SpreadGrid::setLock(bool locked)
{
    forEachTargetCell([&](QTableWidgetItem *it) {
        // Only the editable bit changes, so a locked cell can still be selected.
        it->setFlags(locked ? it->flags() & ~Qt::ItemIsEditable : it->flags() | Qt::ItemIsEditable);
    });
}

void SpreadGrid::setFontName(const QString &family)
{
    forEachTargetCell([&](QTableWidgetItem *it) {
        // Starts from the cell's own font, or the grid's if it has none, so that changing the
        // family keeps size and weight. setFontSize does the same the other way round.
        QFont f = it->data(Qt::FontRole).isValid() ? it->font() : font();
        f.setFamily(family);
        it->setFont(f);
    });
}

double SpreadGrid::FontSize() const
{
    const QTableWidgetItem *it = cellOrNull(targetRows().first, targetCols().first);
    return (it && it->data(Qt::FontRole).isValid() ? it->font() : font()).pointSizeF();
}

void SpreadGrid::setFontSize(double points)
{
    forEachTargetCell([&](QTableWidgetItem *it) {
        QFont f = it->data(Qt::FontRole).isValid() ? it->font() : font();
        f.setPointSizeF(points);
        it->setFont(f);
    });
}

// ---- actions

void SpreadGrid::setAction(int action)
{
    switch (action) {
    case ActionActiveCell: {
        // Row or column 0, -1 or a position past the end leaves the active cell as it was. The
        // cursor's -1 for "all" has no meaning for a single active cell.
        if (m_row < 1 || m_row > rowCount() || m_col < 1 || m_col > columnCount())
            return;
        // In the row-selection modes the screen marks rows itself; elsewhere the active cell
        // is the selection.
        const bool rowsMarkedByScreen = m_operationMode == OpMultiSelect || m_operationMode == OpExtendedSelect;
        setCurrentCell(m_row - 1, m_col - 1,
                       rowsMarkedByScreen ? QItemSelectionModel::NoUpdate
                                          : QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Current);
        // Also when the cell was active already and has been scrolled away since.
        scrollTo(currentIndex());
        break;
    }
    case ActionDeleteRow:
        // Deleting and inserting use Row alone, even in block mode; Row2 is not looked at.
        deleteRow(m_row);
        break;
    case ActionInsertRow:
        insertEmptyRow(m_row);
        break;
    case ActionClearText:
        clearTexts();
        break;
    default:
        break;
    }
}

void SpreadGrid::insertEmptyRow(int row)
{
    if (row < 1 || row > rowCount())
        return;
    // The count is taken before the insertion because it is then the 0-based index of the surplus
    // row: with 10 rows, insertRow makes 11 and removeRow(10) drops the old tenth.
    const int rows = rowCount();
    insertRow(row - 1);
    removeRow(rows);   // the grid keeps its size: what was the last row drops out
}

void SpreadGrid::deleteRow(int row)
{
    if (row < 1 || row > rowCount())
        return;
    removeRow(row - 1);
    // By now the count is one lower, so this appends an empty row at the end and restores the size
    // of the sheet.
    insertRow(rowCount());
}

void SpreadGrid::clearTexts()
{
    const Span rows = targetRows();
    const Span cols = targetCols();
    // Starts at 1, so header captions survive even when the cursor includes row or column 0.
    // Unlike setText(""), it creates no items for empty cells.
    for (int r = std::max(1, rows.first); r <= std::min(rows.last, rowCount()); ++r)
        for (int c = std::max(1, cols.first); c <= std::min(cols.last, columnCount()); ++c)
            if (QTableWidgetItem *it = item(r - 1, c - 1))
                it->setText(QString());
}

// ---- layout

int SpreadGrid::RowHeight(int row) const
{
    if (row == 0)
        return horizontalHeader()->height();
    return rowHeight(row - 1);
}

void SpreadGrid::setRowHeight(int row, int pixels)
{
    // Row 0 is the horizontal header; a height of 0 hides it, and a later positive height shows it
    // again.
    if (row == 0) {
        horizontalHeader()->setFixedHeight(pixels);
        horizontalHeader()->setVisible(pixels > 0);
        return;
    }
    if (row == -1) {
        for (int r = 0; r < rowCount(); ++r)
            QTableWidget::setRowHeight(r, pixels);
        // The loop handles the rows that exist now; the default size is for rows added later and
        // is also what setVisibleRows assumes for missing rows.
        verticalHeader()->setDefaultSectionSize(pixels);
        return;
    }
    QTableWidget::setRowHeight(row - 1, pixels);
}

int SpreadGrid::ColWidth(int col) const
{
    if (col == 0)
        return verticalHeader()->width();
    return columnWidth(col - 1);
}

void SpreadGrid::setColWidth(int col, int pixels)
{
    // Column 0 is the vertical header, so its width is what the row captions get; 0 hides it.
    if (col == 0) {
        verticalHeader()->setFixedWidth(pixels);
        verticalHeader()->setVisible(pixels > 0);
        return;
    }
    if (col == -1) {
        for (int c = 0; c < columnCount(); ++c)
            setColumnWidth(c, pixels);
        horizontalHeader()->setDefaultSectionSize(pixels);
        return;
    }
    setColumnWidth(col - 1, pixels);
}

bool SpreadGrid::RowHidden(int row) const { return isRowHidden(row - 1); }

void SpreadGrid::setRowHiddenAt(int row, bool hidden) { setRowHidden(row - 1, hidden); }

bool SpreadGrid::ColHidden(int col) const { return isColumnHidden(col - 1); }

void SpreadGrid::setColHiddenAt(int col, bool hidden) { setColumnHidden(col - 1, hidden); }

// ---- scrolling

// With per-item scrolling the scroll bar counts the rows in view order, hidden rows skipped.
int SpreadGrid::TopRow() const
{
    // Counts down over shown rows only. With row 2 hidden and a scroll value of 2, rows 1 and 3
    // use up the count and row 4 is returned. If the count never runs out the result is 1, or 0
    // for a sheet without rows.
    int shownBefore = verticalScrollBar()->value();
    for (int r = 0; r < rowCount(); ++r) {
        if (isRowHidden(r))
            continue;
        if (shownBefore-- == 0)
            return r + 1;
    }
    return rowCount() > 0 ? 1 : 0;
}

void SpreadGrid::setTopRow(int row)
{
    // After rows were added, removed or hidden, the scroll bar may still have its old range and
    // would cut the new value to it; finishing the pending layout first brings the range up to
    // date.
    executeDelayedItemsLayout();
    int shownBefore = 0;
    // The reverse of TopRow: with row 2 hidden, asking for row 4 counts rows 1 and 3 and sets the
    // value 2. The scroll bar limits the value, so rows near the end may not reach the top.
    for (int r = 0; r < std::min(row - 1, rowCount()); ++r)
        if (!isRowHidden(r))
            ++shownBefore;
    verticalScrollBar()->setValue(shownBefore);
}

int SpreadGrid::VisibleRows() const
{
    int room = viewport()->height();
    int count = 0;
    for (int r = TopRow() - 1; r >= 0 && r < rowCount(); ++r) {
        if (isRowHidden(r))
            continue;
        // Only rows that fit completely count: a view 100 pixels high with rows of 30 holds 3, and
        // the remaining 10 pixels are not a row.
        room -= rowHeight(r);
        if (room < 0)
            break;
        ++count;
    }
    return count;
}

void SpreadGrid::setVisibleRows(int rows)
{
    int height = 2 * frameWidth() + (horizontalHeader()->isVisible() ? horizontalHeader()->height() : 0);
    int counted = 0;
    for (int r = TopRow() - 1; r >= 0 && r < rowCount() && counted < rows; ++r) {
        if (isRowHidden(r))
            continue;
        height += rowHeight(r);
        ++counted;
    }
    // Rows asked for beyond those the sheet can show from the top row are given the default
    // height: for 10 wanted and 6 found, 4 default heights are added.
    height += (rows - counted) * verticalHeader()->defaultSectionSize();
    if (horizontalScrollBar()->isVisible())
        height += horizontalScrollBar()->height();
    resize(width(), height);
}

void SpreadGrid::setReDraw(bool on)
{
    m_redraw = on;
    setUpdatesEnabled(on);
    if (on)
        viewport()->update();
}

// ---- selection

void SpreadGrid::setOperationMode(int mode)
{
    // Stored before the switch because the default branch replaces an unknown code with OpNormal,
    // and the steps after the switch read the final value.
    m_operationMode = mode;
    switch (mode) {
    case OpReadOnly:
        setSelectionMode(NoSelection);
        break;
    case OpRowMode:
    case OpSingleSelect:
        setSelectionBehavior(SelectRows);
        setSelectionMode(SingleSelection);
        break;
    case OpMultiSelect:
        setSelectionBehavior(SelectRows);
        setSelectionMode(MultiSelection);
        break;
    case OpExtendedSelect:
        setSelectionBehavior(SelectRows);
        setSelectionMode(ExtendedSelection);
        break;
    default:
        m_operationMode = OpNormal;
        setSelectionBehavior(SelectItems);
        setSelectionMode(ContiguousSelection);
        break;
    }
    // Drops whatever was selected in the previous mode, which the new selection mode alone would
    // leave marked.
    if (m_operationMode == OpReadOnly)
        clearSelection();
    applyEditability();
}

void SpreadGrid::applyEditability()
{
    // These triggers only allow editing in general; a cell opens an editor only if its own
    // editable flag, set through setLock, permits it.
    const bool editable = m_operationMode == OpNormal || m_operationMode == OpRowMode;
    setEditTriggers(editable ? DoubleClicked | EditKeyPressed | AnyKeyPressed : NoEditTriggers);
}

// Gives the smallest rectangle around all selected ranges, since the selection model may hold one
// block in several pieces: rows 1..2 and 3..5 become 1..5. With nothing selected the range is
// empty and its row and column counts are 0.
QTableWidgetSelectionRange SpreadGrid::selectedBlock() const
{
    const QList<QTableWidgetSelectionRange> ranges = selectedRanges();
    if (ranges.isEmpty())
        return {};
    QTableWidgetSelectionRange whole = ranges.first();
    for (const QTableWidgetSelectionRange &r : ranges) {
        whole = QTableWidgetSelectionRange(std::min(whole.topRow(), r.topRow()),
                                           std::min(whole.leftColumn(), r.leftColumn()),
                                           std::max(whole.bottomRow(), r.bottomRow()),
                                           std::max(whole.rightColumn(), r.rightColumn()));
    }
    return whole;
}

int SpreadGrid::SelBlockRow() const
{
    const QTableWidgetSelectionRange b = selectedBlock();
    // A block covering the full height is reported as -1 at both ends, the cursor's own code for
    // all rows. The check for a non-empty sheet keeps an empty selection in an empty sheet from
    // matching as 0 == 0.
    if (b.rowCount() == rowCount() && rowCount() > 0)
        return -1;
    return b.topRow() + 1;
}

int SpreadGrid::SelBlockRow2() const
{
    const QTableWidgetSelectionRange b = selectedBlock();
    if (b.rowCount() == rowCount() && rowCount() > 0)
        return -1;
    return b.bottomRow() + 1;
}

int SpreadGrid::SelBlockCol() const
{
    const QTableWidgetSelectionRange b = selectedBlock();
    if (b.columnCount() == columnCount() && columnCount() > 0)
        return -1;
    return b.leftColumn() + 1;
}

int SpreadGrid::SelBlockCol2() const
{
    const QTableWidgetSelectionRange b = selectedBlock();
    if (b.columnCount() == columnCount() && columnCount() > 0)
        return -1;
    return b.rightColumn() + 1;
}

void SpreadGrid::reportBlockSelection(bool wholeLine)
{
    const QTableWidgetSelectionRange b = selectedBlock();
    // After a mouse release a single cell (1 * 1) is an ordinary click and isn't reported; after a
    // header click one cell is enough. An empty selection gives 0 and is silent in both cases.
    if (b.rowCount() * b.columnCount() > (wholeLine ? 0 : 1))
        emit BlockSelected(SelBlockCol(), SelBlockRow(), SelBlockCol2(), SelBlockRow2());
}

QList<int> SpreadGrid::SelectedRows() const
{
    QList<int> rows;
    for (const QModelIndex &index : selectionModel()->selectedRows())
        rows.append(index.row() + 1);
    // The selection model gives no promise about order, so the rows are sorted here to be rising
    // as the header states.
    std::sort(rows.begin(), rows.end());
    return rows;
}

bool SpreadGrid::SelModeSelected(int row) const
{
    return row >= 1 && row <= rowCount() && selectionModel()->isRowSelected(row - 1, QModelIndex());
}

void SpreadGrid::setSelModeSelected(int row, bool selected)
{
    if (row < 1 || row > rowCount() || columnCount() == 0)
        return;
    // The Rows flag extends the index in the first column to the whole row, so the sheet needs at
    // least one column. The row is added to or taken out of the selection; other selected rows
    // stay.
    const QModelIndex index = model()->index(row - 1, 0);
    selectionModel()->select(index, (selected ? QItemSelectionModel::Select : QItemSelectionModel::Deselect)
                                        | QItemSelectionModel::Rows);
}

// ---- sorting

namespace {
// Returns a negative, zero or positive order. An empty text comes after any other, so "" against
// "5" gives 1. Two numbers compare by value, which puts "9" before "10"; if either isn't a number,
// both compare as texts.
int compareKeyTexts(const QString &a, const QString &b)
{
    if (a.isEmpty() || b.isEmpty())
        return a.isEmpty() == b.isEmpty() ? 0 : (a.isEmpty() ? 1 : -1);
    bool aNumber = false;
    bool bNumber = false;
    const double x = a.trimmed().toDouble(&aNumber);
    const double y = b.trimmed().toDouble(&bNumber);
    if (aNumber && bNumber)
        return x < y ? -1 : (x > y ? 1 : 0);
    return a.compare(b);
}
}

void SpreadGrid::Sort(const QList<SortKey> &keys, int row, int row2)
{
    // A start of -1 or 0 becomes 1, so the header row never takes part; fewer than two rows leaves
    // nothing to sort.
    const int first = std::max(1, row);
    const int last = row2 == -1 ? rowCount() : std::min(row2, rowCount());
    if (first >= last)
        return;
    using RowCells = std::vector<QTableWidgetItem *>;
    std::vector<RowCells> rows;
    for (int r = first; r <= last; ++r) {
        RowCells cells;
        for (int c = 0; c < columnCount(); ++c)
            cells.push_back(takeItem(r - 1, c));
        rows.push_back(std::move(cells));
    }
    auto keyText = [](const RowCells &cells, int col) {
        // An empty cell or a key column outside the sheet counts as an empty key and sorts last.
        return col >= 1 && col <= static_cast<int>(cells.size()) && cells[col - 1] ? cells[col - 1]->text()
                                                                                   : QString();
    };
    // The sort is stable, so rows equal in every key keep their order. Later keys are consulted
    // only on a tie. Descending order turns "3", "", "10" into "10", "3", "".
    std::stable_sort(rows.begin(), rows.end(), [&](const RowCells &a, const RowCells &b) {
        for (const SortKey &key : keys) {
            const QString ta = keyText(a, key.col);
            const QString tb = keyText(b, key.col);
            int order = compareKeyTexts(ta, tb);
            if (!key.ascending && !ta.isEmpty() && !tb.isEmpty())
                order = -order;   // empty keys stay last either way
            if (order != 0)
                return order < 0;
        }
        return false;
    });
    // Empty cells were kept as null and stay empty. Only the items move; row heights and hidden
    // rows stay with their positions.
    for (int r = first; r <= last; ++r)
        for (int c = 0; c < columnCount(); ++c)
            setItem(r - 1, c, rows[r - first][c]);
    // The selection belongs to positions, not to items, so it would now mark rows with different
    // content.
    clearSelection();
}

// ---- events

void SpreadGrid::mousePressEvent(QMouseEvent *event)
{
    // Screens switch the operation mode on the press (a read-only calendar becomes
    // selectable while the button is down), so they hear of it before the grid acts on it.
    emit MouseDown(event->button());
    QTableWidget::mousePressEvent(event);
}

void SpreadGrid::mouseReleaseEvent(QMouseEvent *event)
{
    // The base class goes first so that the selection is final when it is examined. BlockSelected
    // is sent before MouseUp, and screens that handle both can rely on that order.
    QTableWidget::mouseReleaseEvent(event);
    if (m_operationMode == OpNormal)
        reportBlockSelection();
    emit MouseUp(event->button());
}

void SpreadGrid::keyReleaseEvent(QKeyEvent *event)
{
    // The grid handles the key first, so listeners to KeyUp see its state afterwards; they receive
    // the Qt key code without the modifiers.
    QTableWidget::keyReleaseEvent(event);
    emit KeyUp(event->key());
}
