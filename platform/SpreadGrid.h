#pragma once
// The spreadsheet-like grid every list screen of the program is built on.
//
// It counts rows and columns the way the screens do: row 0 is the column-header row, column 0
// the row-header column, data cells start at (1, 1). Property access goes through a cursor:
// `Row`/`Col` name one cell; with `BlockMode` on, `Row`..`Row2` × `Col`..`Col2` name a block.
// -1 in `Row` (or `Col`) stands for every row (column); -1 in `Row2` (`Col2`) for "to the last". Setting a cell property (text, colours,
// lock, font) then applies to the whole cursor target, and `Action` runs a grid action on it.
//
// Use only the members declared here: the QTableWidget base counts from 0 and knows nothing of
// headers as row/column 0. Colours are 0x00BBGGRR values, as the screens store them.
//
// Rows can be sorted by key columns; the mouse wheel scrolls one line per notch
// (WheelLineFilter below, which any other scroll area can use as well).

#include <QList>
#include <QObject>
#include <QString>
#include <QTableWidget>
#include <algorithm>
#include <cstdint>
#include <functional>

class QAbstractScrollArea;
class QPainter;
class QPrinter;

// Makes the mouse wheel scroll a scroll area one line per notch, whatever the desktop's
// wheel setting: the screens' long lists step through their rows one at a time.
class WheelLineFilter : public QObject {
    Q_OBJECT
public:
    // Installs a filter on the area's viewport; it lives as long as the area.
    static void attach(QAbstractScrollArea *area);
    // Installs a filter on another object (a window holding the area) that scrolls the area
    // with the wheel events reaching that object; it lives as long as the area, and deleting
    // it removes it.
    static WheelLineFilter *attachTo(QObject *watched, QAbstractScrollArea *area);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit WheelLineFilter(QAbstractScrollArea *area);
    QAbstractScrollArea *m_area;
    int m_pendingDelta = 0;   // fine-grained wheels (touchpads) add up to whole notches
};

class SpreadGrid : public QTableWidget {
    Q_OBJECT
public:
    enum Action {
        ActionActiveCell = 0,   // make the cell at Row, Col the active cell, scrolled into view
        ActionDeleteRow = 5,    // delete row Row: the rows below move up, the last row is empty
        ActionInsertRow = 7,    // insert an empty row at Row: the content of the last row drops
        ActionClearText = 12,   // clear the texts of the cursor target; colours and locks stay
    };
    enum OperationModeCode {
        OpNormal = 0,           // cells and blocks (drag, row and column headers) selectable
        OpReadOnly = 1,         // clicks only; nothing is selected
        OpRowMode = 2,          // one whole row at a time
        OpSingleSelect = 3,     // one whole row at a time
        OpMultiSelect = 4,      // each click toggles a row
        OpExtendedSelect = 5,   // rows with Shift and Ctrl
    };
    struct SortKey {
        int col;
        bool ascending = true;
    };

    static constexpr std::uint32_t White = 0xFFFFFF;
    static constexpr std::uint32_t Black = 0x000000;

    explicit SpreadGrid(QWidget *parent = nullptr);

    // Size of the sheet, headers not counted.
    int MaxRows() const { return rowCount(); }
    void setMaxRows(int rows);
    int MaxCols() const { return columnCount(); }
    void setMaxCols(int cols);

    // The cursor.
    int Row() const { return m_row; }
    void setRow(int row) { m_row = row; }
    int Col() const { return m_col; }
    void setCol(int col) { m_col = col; }
    int Row2() const { return m_row2; }
    void setRow2(int row) { m_row2 = row; }
    int Col2() const { return m_col2; }
    void setCol2(int col) { m_col2 = col; }
    bool BlockMode() const { return m_blockMode; }
    void setBlockMode(bool on) { m_blockMode = on; }
    void setAction(int action);

    // Properties of the cursor target; reads give the first cell of the target.
    QString Text() const;
    void setText(const QString &text);
    std::uint32_t BackColor() const;
    void setBackColor(std::uint32_t bgr);
    std::uint32_t ForeColor() const;
    void setForeColor(std::uint32_t bgr);
    bool Lock() const;
    void setLock(bool locked);
    void setFontName(const QString &family);
    double FontSize() const;
    void setFontSize(double points);

    // Cell access by column and row, headers included (row 0, column 0).
    QString GetText(int col, int row) const;
    void SetText(int col, int row, const QString &text);

    // Layout. Sizes are pixels; -1 as the index means every row (column).
    int RowHeight(int row) const;
    void setRowHeight(int row, int pixels);
    int ColWidth(int col) const;
    void setColWidth(int col, int pixels);
    bool RowHidden(int row) const;
    void setRowHiddenAt(int row, bool hidden);
    bool ColHidden(int col) const;
    void setColHiddenAt(int col, bool hidden);

    // Scrolling: the first data row in view, and how many rows fit the view
    // (writing it resizes the grid to show exactly that many).
    int TopRow() const;
    void setTopRow(int row);
    int VisibleRows() const;
    void setVisibleRows(int rows);

    // Drawing switched off while a screen fills or rearranges the grid.
    bool ReDraw() const { return m_redraw; }
    void setReDraw(bool on);

    int OperationMode() const { return m_operationMode; }
    void setOperationMode(int mode);

    // The active cell. The grid always has one, the first cell until the operator or the
    // program moves it; 0 only for a sheet without rows (columns).
    int ActiveRow() const { return currentRow() >= 0 ? currentRow() + 1 : std::min(1, rowCount()); }
    int ActiveCol() const { return currentColumn() >= 0 ? currentColumn() + 1 : std::min(1, columnCount()); }

    // The block the operator selected in normal mode; -1 bounds mean every row (column).
    int SelBlockRow() const;
    int SelBlockRow2() const;
    int SelBlockCol() const;
    int SelBlockCol2() const;

    // Rows selected in the row-selection modes, rising.
    QList<int> SelectedRows() const;
    int SelModeSelCount() const { return static_cast<int>(SelectedRows().size()); }
    bool SelModeSelected(int row) const;
    void setSelModeSelected(int row, bool selected);

    // Sorts rows row..row2 (-1: to the last row) by the keys, the first key deciding first.
    // Numbers compare as numbers, other texts as texts; empty keys sort after every entry.
    // Cells move with their colours and fonts; the row headers stay.
    void Sort(const QList<SortKey> &keys, int row = 1, int row2 = -1);

    QString Tag() const { return m_tag; }
    void setTag(const QString &tag) { m_tag = tag; }

    // The table-form print of the whole sheet (every row and column, filled or not) with its
    // row and column headers, border and grid lines, in black on white.
    struct PrintSettings {
        QString abortMessage; // kept with the job; no box asks it
        QString jobName;      // the document's name on the printer
        // Texts laid out by codes: "/l", "/c", "/r" put what follows at the left, centre or
        // right, "/n" starts a new line (and a piece that would run into one before it on its
        // line starts one below); in the footer "/p" is the page number, "/pc" the count.
        QString header;
        QString footer;
        int orientation = 1;  // 1 portrait, 2 landscape
        int marginTop = 0, marginBottom = 0, marginLeft = 0, marginRight = 0; // twips
    };
    // Prints onto the printer through `painter` over as many pages as the sheet needs: a
    // painter not yet active begins the document, an active one goes on with a new page.
    // `pageStarted` hears of each page before it is drawn and may throw to stop the print (the
    // caller then abandons the document). False when the printer refused the document.
    bool PrintSheet(QPainter &painter, QPrinter &printer, const PrintSettings &settings,
                    const std::function<void(int page, int pageCount)> &pageStarted = {}) const;

    static QColor toQColor(std::uint32_t bgr);
    static std::uint32_t fromQColor(const QColor &colour);

signals:
    void Click(int col, int row);
    void BlockSelected(int col, int row, int col2, int row2);
    void MouseDown(Qt::MouseButton button);
    void MouseUp(Qt::MouseButton button);
    void KeyUp(int key);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;

private:
    struct Span {
        int first;
        int last;
    };
    Span targetRows() const;
    Span targetCols() const;
    void forEachTargetCell(const std::function<void(QTableWidgetItem *)> &apply);
    QTableWidgetItem *cell(int row, int col);             // data cell, created on demand
    const QTableWidgetItem *cellOrNull(int row, int col) const;
    QTableWidgetItem *headerItem(int row, int col);       // row 0 or column 0
    void insertEmptyRow(int row);
    void deleteRow(int row);
    void clearTexts();
    // Reports the selected block: one of several cells, or any a header click selected.
    void reportBlockSelection(bool wholeLine = false);
    QTableWidgetSelectionRange selectedBlock() const;
    void applyEditability();

    int m_row = 1;
    int m_col = 1;
    int m_row2 = 1;
    int m_col2 = 1;
    bool m_blockMode = false;
    bool m_redraw = true;
    int m_operationMode = OpNormal;
    QString m_tag;
    bool m_blockPending = false;
};
