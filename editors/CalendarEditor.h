#pragma once
// What the calendar editors (base schedule, yearly holidays, national holidays) share. Each one
// opens in front of the annual special-day screen, which waits minimised, with the pattern
// palette docked on its right. A click on a cell, or a block dragged out or chosen by a header,
// is written to the project at once and shown in red; there is no save, cancel or undo. On
// closing the palette goes back to the annual screen, which is recomputed when anything was
// written.
//
// The grids are read-only except while the left button is down on them, so keys never change
// a cell and only a left-button drag selects a block.

#include "core/WaitCursor.h"
#include "editors/mdlCalendarCells.h"

#include <QString>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <vector>

class QPushButton;
class SpreadGrid;
class frmPrgYear;
struct PaletteHost;

// The stored comment of each data cell of a grid, shown as the tool tip of the cell under the
// pointer.
struct CellComments {
    void reset(int rows, int cols);
    QString &at(int row, int col) { return text[row][col]; }
    bool holds(int row, int col) const { return row >= 1 && row < int(text.size()) && col >= 1 && col < int(text[0].size()); }

    std::vector<std::vector<QString>> text;   // [row][col], data cells from 1
    int lastRow = 0;                          // the cell the tip was last set for; 0, 0 none
    int lastCol = 0;
};

class CalendarEditor : public QWidget {
    Q_OBJECT
public:
    // Set by every row the editor writes or deletes since its grid was loaded.
    bool mfChanged = false;

    QPushButton *cmdPrint;
    QPushButton *cmdBack;

    // The annual screen this editor works in front of; null when it is gone.
    static frmPrgYear *yearScreen();

protected:
    CalendarEditor(const QString &name, const QString &caption);

    // A grid of rows x cols data cells, each column `width` pixels wide, all in view.
    static void setUpCalendarGrid(SpreadGrid &grid, int rows, int cols, int width);

    // Shows the editor as a child of the main window in front of the annual screen and loads it.
    template <class Editor>
    static void showInFront()
    {
        Editor *editor = Editor::load();
        showChild(editor);
        try {
            editor->Form_Load();
        } catch (...) {
            editor->abandonOpening();
            throw;
        }
    }
    // The opening shared by the base and yearly-holiday editors: placed beside the palette,
    // which is re-targeted to the editor's painting areas, the grids loaded, nothing changed.
    void openBesidePalette(int scheduleMode, const std::vector<QWidget *> &paintAreas,
                           const std::function<void()> &loadGrids);

    // The grid's gestures: a left press makes it selectable, any release read-only again; a
    // click and a block come to the handlers, the pointer's cell shows its comment. Header
    // clicks and the top-left corner give blocks with -1 bounds.
    void watchGrid(SpreadGrid *grid, CellComments *comments = nullptr);
    // While false the grids stay as they are set: a press makes none selectable.
    bool mfGridGestures = true;
    virtual void gridClick(SpreadGrid *grid, int col, int row) = 0;
    virtual void gridBlock(SpreadGrid *grid, int col1, int row1, int col2, int row2) = 0;

    // Places the editor, and the palette docked on its right, in the middle of the main
    // window's client area (the palette's height when centring: the editor's own when null).
    void placeBesidePalette(std::optional<int> centringHeight);
    // The busy state: disables (or enables again) the editor, its buttons, the palette and
    // the controls given, with the hourglass on the main window; pending events are processed.
    void sbEnableControls(bool enable);
    std::vector<QWidget *> mBusyControls;
    std::optional<WaitCursor> mBusy;   // while the controls are off

    // A block with its -1 bounds (whole rows or columns) replaced by the grid's data range.
    static CellBlock gfnBlockBounds(int col1, int row1, int col2, int row2, const CellBlock &all);
    // Runs the work in the busy state, which ends also when the work fails.
    void busyWhile(const std::function<void()> &work);
    // Paints a block in the busy state with the grid's drawing off; afterwards the given cell
    // is the active one (no highlight left) and the tool tip is cleared.
    void paintBlockBusy(SpreadGrid &grid, const std::function<void()> &paint, int activeRow = 1, int activeCol = 1);

    // Shows a painted block in red with its text, and the background when one is given.
    static void showPainted(SpreadGrid &grid, const CellBlock &block, const QString &text,
                            std::optional<std::uint32_t> back);
    // Clears the data cells to empty white cells with black text.
    static void clearCells(SpreadGrid &grid, const CellBlock &cells);
    // Marks each cell as its row is written: its comment into the table, the editor and the
    // project changed.
    CellWritten noteWritten(CellComments *comments);

    // Hands control back to the annual screen: the palette serves it again, it is restored,
    // recomputed (relaid out with relayout) when anything was written, enabled, and the editor
    // closes. A failure on the way is thrown after the screen is enabled and the editor closed.
    void returnToYear(bool changed, bool relayout = false);

    bool eventFilter(QObject *watched, QEvent *event) override;

    // The print button's job, and whether the palette shows again after the dialog.
    virtual int printMode() const = 0;
    virtual bool paletteAfterPrint() const { return true; }

private:
    void cmdPrint_Click();
    static void showChild(CalendarEditor *editor);
    // An editor that could not load goes, half-filled grids and all, before anything is painted on
    // them, and the annual screen takes control back; the caller tells the failure.
    void abandonOpening();
    void showCellTip(SpreadGrid *grid, QPoint at);

    std::map<SpreadGrid *, CellComments *> mTips;
};
