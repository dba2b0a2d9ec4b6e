/*
 * Shows a whole year of holidays as a grid of months by days and writes each painted date straight
 * to the project database. The constructor builds the grid, and Form_Load fills it beside the
 * pattern palette. Clicks and drags both end in paintCells, which reads the palette's mode,
 * pattern and comment from the shared program state, stores the block and then redraws it. The
 * comments of the stored dates are kept in msComment under the same row and column as the grid.
 */
#include "editors/frmPrgHoliday.h"

#include "core/ProgramState.h"
#include "core/ScreenKit.h"
#include "core/WindowsFonts.h"
#include "core/mdlDisplayText.h"
#include "editors/frmPrgYear.h"
#include "editors/mdlHolidaySchedule.h"
#include "platform/SpreadGrid.h"
#include "platform/SystemBeep.h"
#include "platform/Twips.h"
#include "printing/frmSetPrinter.h"
#include "schedule/YearGridCells.h"
#include "schedule/mdlCalendar.h"
#include "schedule/mdlMonthCalendar.h"
#include "schedule/mdlPalette.h"

#include <QPushButton>

namespace {

constexpr int kMonths = 12;
constexpr int kDays = 31;
constexpr int kDayNumberRow = 13;
constexpr std::uint32_t kBlack = 0x000000;

// Leaves out the day-number row below December, so clearing the year does not wipe that footer.
const CellBlock kYear{1, 1, kMonths, kDays};

} // namespace

frmPrgHoliday::frmPrgHoliday() : CalendarEditor(QStringLiteral("frmPrgHoliday"), QStringLiteral("休日スケジュール"))
{
    setFormSize(this, 11850, 4875);
    picHoliday = named(new QWidget(this), "picHoliday", Twips::toPixels(105, 105, 11640, 3885));
    sstHoliday = named(new SpreadGrid(picHoliday), "sstHoliday", picHoliday->rect());
    frmSetPrinter::registerGrid(sstHoliday->objectName(), sstHoliday); // for the table-form job
    setUpCalendarGrid(*sstHoliday, kDayNumberRow, kDays, 23);
    // A day's cell is narrow: the fixed-pitch gothic writes "OFF" within it, where the
    // proportional one needs more room than the cell has.
    useFixedPitchFont(sstHoliday);
    fillGridWidth(sstHoliday, -1);
    fillGridHeight(sstHoliday);
    for (int month = 1; month <= kMonths; ++month)
        sstHoliday->SetText(0, month, QStringLiteral("%1月").arg(month, 2));
    sstHoliday->SetText(0, kDayNumberRow, QStringLiteral(" "));
    for (int day = 1; day <= kDays; ++day) {
        sstHoliday->SetText(day, 0, QString::number(day));
        sstHoliday->SetText(day, kDayNumberRow, QString::number(day));
    }

    cmdPrint->setToolTip(QStringLiteral("休日スケジュール一覧を印刷します。"));
    cmdPrint->setGeometry(Twips::toPixels(11850 - 2640, 4080, 1200, 420));
    cmdBack->setGeometry(Twips::toPixels(11850 - 1320, 4080, 1200, 420));
    watchGrid(sstHoliday, &msComment);
    connect(cmdBack, &QPushButton::clicked, this, &frmPrgHoliday::cmdBack_Click);
}

void frmPrgHoliday::open() { showInFront<frmPrgHoliday>(); }

void frmPrgHoliday::Form_Load()
{
    openBesidePalette(schHoliday, {picHoliday}, [this] { sbLoadHolidayGrid(); });
}

void frmPrgHoliday::sbLoadHolidayGrid()
{
    sbEnableControls(false);
    sstHoliday->hide();
    sstHoliday->setReDraw(false);
    clearCells(*sstHoliday, kYear);
    msComment.reset(kMonths, kDays);
    for (const StoredCell &cell : gfnReadHolidayCells(yearScreen()->project())) {
        // Stored cells outside 12 by 31 are skipped before their row and column are used as
        // indexes.
        if (!msComment.holds(cell.row, cell.col))
            continue;
        sstHoliday->SetText(cell.col, cell.row, gfnsOffOrNumber(cell.pattern));
        YearGrid::setBack(*sstHoliday, cell.col, cell.row, dcHoliday);
        msComment.at(cell.row, cell.col) = cell.comment;
    }
    // This must follow the stored cells, so that an entry held for a date such as 31 April is
    // covered by the black mark.
    sbMarkInvalidDates();
    sstHoliday->setReDraw(true);
    sstHoliday->show();
    sbEnableControls(true);
}

void frmPrgHoliday::sbMarkInvalidDates()
{
    // Each month is blacked out from the day after its last: April has 30 days, so only column 31
    // is marked, while January would start at 32 and marks nothing.
    for (int month = 1; month <= kMonths; ++month)
        for (int day = gfniDaysInMonth(month, 0) + 1; day <= kDays; ++day) {
            sstHoliday->SetText(day, month, QStringLiteral("－"));
            YearGrid::setBack(*sstHoliday, day, month, kBlack);
            YearGrid::setFore(*sstHoliday, day, month, kBlack);
        }
}

void frmPrgHoliday::gridClick(SpreadGrid * /*grid*/, int col, int row)
{
    if (row <= 0 || col <= 0 || row > kMonths)
        return;
    // A blacked-out date is refused with a beep; headers and the day-number row are passed over
    // silently above.
    if (!gfnfHolidayDateExists(row, col)) {
        SystemBeep::beep();
        return;
    }
    paintCells({row, col, row, col});
    sstHoliday->setToolTip(QString());
}

void frmPrgHoliday::gridBlock(SpreadGrid *grid, int col1, int row1, int col2, int row2)
{
    CellBlock block = gfnBlockBounds(col1, row1, col2, row2, kYear);
    // A block that begins on the day-number row holds no dates, so it is only deselected. One that
    // merely reaches it is trimmed: rows 10 to 13 become 10 to 12.
    if (block.row1 > kMonths) {
        grid->clearSelection();
        return;
    }
    block.row2 = std::min(block.row2, kMonths);
    paintBlockBusy(*grid, [&] { paintCells(block); });
}

// Stores the block first and shows it afterwards. In any mode but register the cells go back to
// empty text on white.
void frmPrgHoliday::paintCells(const CellBlock &block)
{
    const ProgramState &state = gState();
    const bool registering = state.giPaletteMode == palRegister;
    gfnWriteHolidayCells(yearScreen()->project(), block, registering, state.giPalettePattern, state.gsPaletteComment,
                         noteWritten(&msComment));
    showPainted(*sstHoliday, block, registering ? gfnsOffOrNumber(state.giPalettePattern) : QString(),
                registering ? std::uint32_t(dcHoliday) : SpreadGrid::White);
    // A block may span dates that do not exist, and showPainted has just coloured those too, so
    // their black marks are put back.
    sbMarkInvalidDates();
}

void frmPrgHoliday::cmdBack_Click() { returnToYear(mfChanged); }

int frmPrgHoliday::printMode() const { return pmHoliday; }
