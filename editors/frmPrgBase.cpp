/*
 * Edits the base schedule on calendar grids: nth week by weekday in the general edition, month by
 * weekday plus a row of five Saturdays in the school edition. Form_Load fills the visible grids
 * from the project database that the year screen holds open. Clicks and blocks then meet in
 * paintCells, which takes the palette's mode, pattern and comment from the program state, writes
 * the database and afterwards updates the cells. Each grid has its own comment store, addressed by
 * the same row and column.
 */
#include "editors/frmPrgBase.h"

#include "core/Cp932.h"
#include "core/ProgramState.h"
#include "core/ScreenKit.h"
#include "core/mdlDisplayText.h"
#include "core/mdlErrorReport.h"
#include "editors/frmPrgYear.h"
#include "platform/SpreadGrid.h"
#include "platform/Twips.h"
#include "printing/frmSetPrinter.h"
#include "schedule/mdlPalette.h"

#include <QGroupBox>
#include <QPushButton>

namespace {

// Sunday comes first, so column 1 is Sunday. The array counts from 0 and the grid's day columns
// from 1, hence the - 1 where it is read.
const char *const kWeekdays[] = {"日", "月", "火", "水", "木", "金", "土"};
const char *const kNth[] = {"第１", "第２", "第３", "第４", "第５"};

void weekdayHeaders(SpreadGrid &grid)
{
    for (int col = 1; col <= 7; ++col)
        grid.SetText(col, 0, QString::fromUtf8(kWeekdays[col - 1]));
}

SpreadGrid *namedGrid(QWidget *parent, const char *name, QRect place)
{
    auto *grid = new SpreadGrid(parent);
    grid->setObjectName(QLatin1String(name));
    grid->setGeometry(place);
    return grid;
}

// Row 0 and column 0 hold the captions, so the block starts at 1 and clearing it leaves them
// alone. A CellBlock runs row, column, row, column, whereas SetText takes the column first.
CellBlock wholeGrid(const SpreadGrid &grid) { return {1, 1, grid.MaxRows(), grid.MaxCols()}; }

} // namespace

frmPrgBase::frmPrgBase()
    : CalendarEditor(QStringLiteral("frmPrgBase"),
                     gState().gfSchoolMode ? QStringLiteral("週間スケジュール") : QStringLiteral("月間スケジュール"))
{
    const bool school = gState().gfSchoolMode;

    // All three grids are created in both editions, because the registering, sizing and watching
    // below run over them without asking which edition it is; only visibility differs.
    picMonth = named(new QWidget(this), "picMonth", Twips::toPixels(120, 120, 4335, 2280));
    sstMonth = namedGrid(picMonth, "sstMonth", picMonth->rect());
    setUpCalendarGrid(*sstMonth, 5, 7, 36);
    weekdayHeaders(*sstMonth);
    for (int row = 1; row <= 5; ++row)
        sstMonth->SetText(0, row, QString::fromUtf8(kNth[row - 1]));

    picWeek = named(new QWidget(this), "picWeek", Twips::toPixels(120, 120, 5160, 3720));
    sstWeek = namedGrid(picWeek, "sstWeek", picWeek->rect());
    setUpCalendarGrid(*sstWeek, 12, 7, 40);
    weekdayHeaders(*sstWeek);
    // One-digit months get a full-width digit, which takes the room of two half-width ones: 9
    // becomes ９月, while 10 stays 10月.
    for (int month = 1; month <= 12; ++month)
        sstWeek->SetText(0, month, (month < 10 ? Cp932::toFullWidth(QString::number(month)) : QString::number(month)) + QStringLiteral("月"));

    fraSaturday = named(new QGroupBox(QStringLiteral("土曜日登録"), this), "fraSaturday", Twips::toPixels(5400, 120, 3615, 1080));
    sstSaturday = namedGrid(fraSaturday, "sstSaturday", Twips::toPixels(90, 300, 3435, 690));
    setUpCalendarGrid(*sstSaturday, 1, 5, 34);
    // The print dialog's table-form jobs print these grids.
    for (SpreadGrid *grid : {sstMonth, sstWeek, sstSaturday})
        frmSetPrinter::registerGrid(grid->objectName(), grid);
    sstSaturday->SetText(0, 1, QStringLiteral("土曜日"));
    for (int n = 1; n <= 5; ++n)
        sstSaturday->SetText(n, 0, QString::fromUtf8(kNth[n - 1]));

    // Each grid's days share its whole width and its rows its whole height.
    for (SpreadGrid *grid : {sstMonth, sstWeek, sstSaturday}) {
        fillGridWidth(grid, -1);
        fillGridHeight(grid);
    }

    picMonth->setVisible(!school);
    picWeek->setVisible(school);
    fraSaturday->setVisible(school);
    if (school) {
        setFormSize(this, 9135, 3975);
        cmdPrint->setGeometry(Twips::toPixels(6360, 3360, 1200, 420));
        cmdBack->setGeometry(Twips::toPixels(7680, 3360, 1200, 420));
    } else {
        setFormSize(this, 4575, 3255);
        // In twips, print starts at 4575 - 2640 = 1935 and back at 1935 + 1320 = 3255. With
        // buttons 1200 wide that leaves 120 between them and 120 to the form's right edge.
        cmdPrint->setGeometry(Twips::toPixels(4575 - 2640, 2520, 1200, 420));
        cmdBack->setGeometry(Twips::toPixels(4575 - 2640 + 1320, 2520, 1200, 420));
    }
    cmdPrint->setToolTip(windowTitle() + QStringLiteral("一覧を印刷します。"));

    // These pairs of grid and comment store must agree with the ones sbLoadGrid and paintCells
    // choose through kindOf.
    watchGrid(sstMonth, &msCommentMonth);
    watchGrid(sstWeek, &msCommentWeek);
    watchGrid(sstSaturday, &msCommentSaturday);
    connect(cmdBack, &QPushButton::clicked, this, &frmPrgBase::cmdBack_Click);
}

void frmPrgBase::open() { showInFront<frmPrgBase>(); }

void frmPrgBase::Form_Load()
{
    const bool school = gState().gfSchoolMode;
    // The panels passed here and the grids the callback loads have to name the same set for each
    // edition.
    openBesidePalette(schBase, school ? std::vector<QWidget *>{picWeek, fraSaturday} : std::vector<QWidget *>{picMonth},
                      [&] {
                          if (school) {
                              sbLoadGrid(*sstWeek);
                              sbLoadGrid(*sstSaturday);
                          } else {
                              sbLoadGrid(*sstMonth);
                          }
                      });
}

BaseGridKind frmPrgBase::kindOf(const SpreadGrid &grid) const
{
    // Grids are told apart by address, and one that is neither the month nor the week grid counts
    // as Saturday; a further grid would need its own test here.
    return &grid == sstMonth ? bgMonth : &grid == sstWeek ? bgWeek : bgSaturday;
}

void frmPrgBase::sbLoadGrid(SpreadGrid &grid)
{
    CellComments &comments = kindOf(grid) == bgMonth ? msCommentMonth : kindOf(grid) == bgWeek ? msCommentWeek
                                                                                               : msCommentSaturday;
    sbEnableControls(false);
    {
        Database &project = yearScreen()->project();
        grid.hide();
        grid.setReDraw(false);
        clearCells(grid, wholeGrid(grid));
        // The store takes the grid's size before the loop, which asks it whether each stored cell
        // fits.
        comments.reset(grid.MaxRows(), grid.MaxCols());
        for (const StoredCell &cell : gfnReadBaseCells(project, kindOf(grid))) {
            // A stored cell that the grid has no place for is skipped, so neither SetText nor the
            // comment store is given its position.
            if (!comments.holds(cell.row, cell.col))
                continue;
            grid.SetText(cell.col, cell.row, gfnsOffOrNumber(cell.pattern));
            comments.at(cell.row, cell.col) = cell.comment;
        }
        grid.setReDraw(true);
        grid.show();
    }
    sbEnableControls(true);
}

void frmPrgBase::gridClick(SpreadGrid *grid, int col, int row)
{
    // A click on a caption paints nothing.
    if (row <= 0 || col <= 0)
        return;
    // A single click is painted as a block of one cell, so it follows the same path as a dragged
    // block.
    paintCells(*grid, {row, col, row, col});
    grid->setToolTip(QString());
}

void frmPrgBase::gridBlock(SpreadGrid *grid, int col1, int row1, int col2, int row2)
{
    const CellBlock block = gfnBlockBounds(col1, row1, col2, row2, wholeGrid(*grid));
    paintBlockBusy(*grid, [&] { paintCells(*grid, block); });
}

void frmPrgBase::paintCells(SpreadGrid &grid, const CellBlock &block)
{
    const ProgramState &state = gState();
    const bool registering = state.giPaletteMode == palRegister;
    const BaseGridKind kind = kindOf(grid);
    CellComments *comments = kind == bgMonth ? &msCommentMonth : kind == bgWeek ? &msCommentWeek : &msCommentSaturday;
    if (!gfnWriteBaseCells(yearScreen()->project(), kind, block, registering, state.giPalettePattern,
                           state.gsPaletteComment, noteWritten(comments)))
        gsbErrorReport(kind == bgMonth ? QStringLiteral("月間スケジュール登録がない")
                                       : QStringLiteral("週間スケジュール登録がない"),
                       true);
    // When registering, the text comes from the same function as in sbLoadGrid, so a painted cell
    // reads the same after a reload. Otherwise a Saturday cell goes blank and a month or week cell
    // shows OFF.
    const QString text = registering ? gfnsOffOrNumber(state.giPalettePattern)
                         : kind == bgSaturday ? QString()
                                              : QStringLiteral("OFF");
    showPainted(grid, block, text, std::nullopt);
}

void frmPrgBase::cmdBack_Click() { returnToYear(mfChanged); }

// Follows the edition just as the visible grids do, so the two choices must change together.
int frmPrgBase::printMode() const { return gState().gfSchoolMode ? pmWeeklyBase : pmMonthlyBase; }
