// Painting of the annual calendar: the pattern cells from the month-calendar engine, special
// days painted with the pattern palette, delete-all, and the marks of the unit's shifts.

#include "schedule/mdlYearSchedule.h"

#include "core/ProgramState.h"
#include "core/ScreenLifetime.h"
#include "core/mdlDisplayText.h"
#include "core/mdlErrorReport.h"
#include "platform/Database.h"
#include "platform/SpreadGrid.h"
#include "schedule/UnitShiftMarks.h"
#include "schedule/YearDayStore.h"
#include "schedule/YearGridCells.h"
#include "schedule/YearScreen.h"
#include "schedule/mdlCalendar.h"
#include "schedule/mdlMonthCalendar.h"
#include "schedule/mdlPalette.h"

#include <QApplication>
#include <QLabel>
#include <algorithm>

namespace {

// A month can touch six weeks: 31 days starting on a Saturday put day 1 in week 1 and days 30 and
// 31 in week 6, whose pattern row is 12.
constexpr int kWeeks = 6;

// Days no source covers have no colour: they stay white.
std::uint32_t cellColour(const MonthCalendar &month, int day)
{
    return month.colour[day] == 0 ? dcBase : month.colour[day];
}

// A busy period with the wait panel; the screen is usable again when it ends, also when the
// work in between fails.
class BusyPeriod {
public:
    // Controls go off before the panel appears, because yieldToEvents lets waiting events run and
    // a click handled there must not start a second operation.
    BusyPeriod(YearScreen &screen, const QString &message) : m_screen(screen)
    {
        gsbEnableYearForm(screen, false);
        const YearScreenControls &c = screen.controls;
        c.lblLoadMessage->setText(message);
        c.picLoadMessage->raise();
        c.picLoadMessage->show();
        // Gives the panel a chance to be drawn before the caller's long work holds up the event
        // loop.
        yieldToEvents();
    }
    ~BusyPeriod()
    {
        m_screen.controls.picLoadMessage->hide();
        gsbEnableYearForm(m_screen, true);
    }
    // A copy would end the same busy period twice, the first time while work is still going on.
    BusyPeriod(const BusyPeriod &) = delete;
    BusyPeriod &operator=(const BusyPeriod &) = delete;

private:
    YearScreen &m_screen;
};

// A special day as it is painted: the palette's pattern on the special-day colour, in red
// until the next layout.
void showPainted(SpreadGrid &grid, int col, int row, int pattern)
{
    // Touches the screen only, so callers use it after the store has reported success.
    grid.SetText(col, row, gfnsOffOrNumber(pattern));
    YearGrid::setBack(grid, col, row, dcSpecialDay);
    YearGrid::setFore(grid, col, row, YearGrid::Red);
}

// An erased day shows what the other sources give it, in red.
void showErased(SpreadGrid &grid, int col, int row, const MonthCalendar &month, int day)
{
    // `month` has to be built after the deletion, or the day would get its special pattern back.
    // The back colour is set even when it is white, since the cell still carries the special-day
    // colour.
    grid.SetText(col, row, gfnsOffOrNumber(month.pattern[day]));
    YearGrid::setBack(grid, col, row, cellColour(month, day));
    YearGrid::setFore(grid, col, row, YearGrid::Red);
}

// Callers treat every palette mode other than palRegister as deletion.
bool registering() { return gState().giPaletteMode == palRegister; }

} // namespace

void gsbRefreshYearSchedule(YearScreen &screen)
{
    const YearScreenControls &c = screen.controls;
    const BusyPeriod busy(screen, QStringLiteral("スケジュール読み込み中"));
    // Read once and shared by the six gsbMakeMonthCalendar calls below, so all the grids show the
    // same state of the data.
    const CalendarSources sources = gfnReadCalendarSources(*screen.gdbSchedule);
    for (int g = 0; g < kYearGrids; ++g) {
        SpreadGrid &grid = *c.sstMonth[g];
        const QDate first = YearGrid::month(grid);
        // Cleared before the month is checked, so a grid without a valid month keeps no tips from
        // an earlier fill.
        screen.DayTipTable[g] = {};
        if (!first.isValid())
            continue;
        {
            // The inner block ends this pause before yieldToEvents, so each month can appear as
            // soon as it is filled.
            YearGrid::RedrawPause pause(grid);
            // The white back colour applies to the selected block, here the whole grid. That is
            // why only days of another colour are coloured in the loop, and fore colours, such as
            // the red of painted days, are left as they were.
            YearGrid::selectAll(grid);
            grid.setBackColor(SpreadGrid::White);
            grid.setBlockMode(false);
            MonthCalendar month;
            gsbMakeMonthCalendar(first.year(), first.month(), month, sources);
            const int firstWeekday = gfniWeekday(first.year(), first.month(), 1);
            for (int day = 1; day <= first.daysInMonth(); ++day) {
                const int weekday = gfniWeekday(first.year(), first.month(), day);
                // The row of the day's pattern. In a month starting on Wednesday (4), day 10 is a
                // Friday (6) in the second week: its pattern goes to column 6, row 4, and its
                // number stands in row 3.
                const int row = gfniWeekRow(day, firstWeekday, weekday);
                grid.SetText(weekday, row, gfnsOffOrNumber(month.pattern[day]));
                if (cellColour(month, day) != dcBase)
                    YearGrid::setBack(grid, weekday, row, month.colour[day]);
                // The mark is itself the colour for the day number, one row above the pattern; 0
                // leaves the number's colour alone.
                if (month.holidayMark[day] != 0)
                    YearGrid::setFore(grid, weekday, row - 1, static_cast<std::uint32_t>(month.holidayMark[day]));
                // Replaces the whole tip, including words added for unit shifts, so
                // gsbMarkUnitShiftDays has to run again after a refresh.
                screen.DayTipTable[g][day] = month.name[day];
            }
            grid.setOperationMode(SpreadGrid::OpReadOnly);
        }
        yieldToEvents();
    }
}

void gsbPaintYearCell(YearScreen &screen, int i, int col, int row)
{
    // Row 0 is the weekday header, and column 0 or below is no day.
    if (col <= 0 || row <= 0)
        return;
    if (row % 2 == 1)
        ++row;   // a day number stands for the pattern cell below it
    SpreadGrid &grid = *screen.controls.sstMonth[i];
    // `row` is even by now, so the cell above holds the day number; it is blank before the first
    // and after the last day of the month.
    const QString dayText = grid.GetText(col, row - 1);
    if (dayText.isEmpty())
        return;   // no day in this cell
    const int day = dayText.toInt();
    const QDate first = YearGrid::month(grid);
    // A block of one day: a click on row 5 moves to row 6, which gives week 3, and the column
    // serves as both first and last weekday.
    const YearDayBlock block{first.year(), first.month(), row / 2, row / 2, col, col};
    const ProgramState &state = gState();

    YearGrid::RedrawPause pause(grid);
    bool changed = false;
    if (registering()) {
        // Cell and tip change only when the store succeeds; otherwise the day keeps its look and
        // its tip.
        if (gfnfStoreYearDays(*screen.gdbSchedule, screen.restDayWarn, block, state.gsPaletteComment,
                              state.giPalettePattern, *screen.edited)) {
            showPainted(grid, col, row, state.giPalettePattern);
            screen.DayTipTable[i][day] = state.gsPaletteComment;
            changed = true;
        }
    } else {
        // The grid's own colour decides whether the day is special, without a query.
        if (YearGrid::back(grid, col, row) != dcSpecialDay)
            return;   // only special days can be erased
        if (gfnfDeleteYearDays(*screen.gdbSchedule, block, *screen.edited)) {
            MonthCalendar month;
            // Read again from the database after the deletion, so the day falls back to what the
            // remaining sources say.
            gsbMakeMonthCalendar(first.year(), first.month(), month, *screen.gdbSchedule);
            showErased(grid, col, row, month, day);
            screen.DayTipTable[i][day].clear();
            changed = true;
        }
    }
    // `first` is the 1st of the month, so day 1 adds nothing and day 15 adds 14 days.
    if (changed && first.addDays(day - 1) == screen.todayOnButton())
        screen.mfTodayChanged = true;
    // Writing the cell's text took away its star and the tip lost its added word, so the marks are
    // set again.
    gsbMarkUnitShiftDays(screen, screen.mfTodayChanged);
    grid.setToolTip(QString());
}

void gsbPaintYearBlock(YearScreen &screen, int i, int col1, int row1, int col2, int row2)
{
    // Busy without the wait panel. endBusy is declared outside the redraw pause, so the screen is
    // enabled again last, on failure too.
    gsbEnableYearForm(screen, false);
    struct EndBusy {
        YearScreen &screen;
        ~EndBusy() { gsbEnableYearForm(screen, true); }
    } endBusy{screen};

    // Whole rows (column -1) span the seven weekdays, whole columns (row -1) the six weeks; a
    // block that starts or ends on a day-number row covers that week.
    const int firstCol = col1 == -1 ? 1 : std::clamp(std::min(col1, col2), 1, 7);
    // A drag may run in either direction, hence min and max; the clamp drops the header column and
    // anything past Saturday.
    const int lastCol = col1 == -1 ? 7 : std::clamp(std::max(col1, col2), 1, 7);
    // Rows become weeks by (row + 1) / 2: a drag from row 3 to row 6 gives weeks 2 and 3. Header
    // row 0 gives 0, which the clamp raises to 1.
    const int firstWeek = row1 == -1 ? 1 : std::clamp((std::min(row1, row2) + 1) / 2, 1, kWeeks);
    const int lastWeek = row1 == -1 ? kWeeks : std::clamp((std::max(row1, row2) + 1) / 2, 1, kWeeks);

    SpreadGrid &grid = *screen.controls.sstMonth[i];
    const QDate first = YearGrid::month(grid);
    const YearDayBlock block{first.year(), first.month(), firstWeek, lastWeek, firstCol, lastCol};
    const ProgramState &state = gState();
    {
        YearGrid::RedrawPause pause(grid);
        // The whole block is stored or deleted in one call, and no cell is repainted unless it
        // succeeds.
        const bool ok = registering()
                            ? gfnfStoreYearDays(*screen.gdbSchedule, screen.restDayWarn, block,
                                                state.gsPaletteComment, state.giPalettePattern, *screen.edited)
                            : gfnfDeleteYearDays(*screen.gdbSchedule, block, *screen.edited);
        if (ok) {
            MonthCalendar month;
            // Read back after the change: registering compares it with the palette, deleting takes
            // the erased days' new look from it.
            gsbMakeMonthCalendar(first.year(), first.month(), month, *screen.gdbSchedule);
            const QDate today = screen.todayOnButton();
            const int firstWeekday = gfniWeekday(first.year(), first.month(), 1);
            for (int day : block.days()) {
                const int col = gfniWeekday(first.year(), first.month(), day);
                const int row = gfniWeekRow(day, firstWeekday, col);
                if (registering()) {
                    showPainted(grid, col, row, state.giPalettePattern);
                    screen.DayTipTable[i][day] = state.gsPaletteComment;
                    // A difference between what was stored and what was painted is only reported;
                    // the cell stays as painted and the loop goes on.
                    if (month.pattern[day] != state.giPalettePattern || month.colour[day] != dcSpecialDay ||
                        month.name[day] != state.gsPaletteComment)
                        gsbErrorReport(QStringLiteral("登録したのと､表示しようとしたのが違う"), false);
                } else {
                    // Days that were not special keep their look and tip, and do not count as a
                    // change of today.
                    if (YearGrid::back(grid, col, row) != dcSpecialDay)
                        continue;
                    showErased(grid, col, row, month, day);
                    screen.DayTipTable[i][day].clear();
                }
                if (first.addDays(day - 1) == today)
                    screen.mfTodayChanged = true;
            }
        }
        gsbMarkUnitShiftDays(screen, screen.mfTodayChanged);
        // pointAt names the cell that the action then makes active, so it has to come first.
        YearGrid::pointAt(grid, 1, 1);
        grid.setAction(SpreadGrid::ActionActiveCell);
        grid.setToolTip(QString());
    }
}

void gsbYearGridStateOff(SpreadGrid &grid, Qt::MouseButton button)
{
    if (button == Qt::LeftButton)
        grid.setOperationMode(SpreadGrid::OpNormal);
}

void gsbYearGridStateOn(SpreadGrid &grid) { grid.setOperationMode(SpreadGrid::OpReadOnly); }

void gsbDeleteAllSpecialDays(YearScreen &screen)
{
    Database &project = *screen.gdbSchedule;
    const QDate today = screen.todayOnButton();
    // Asked before the deletion, as the row for today is gone afterwards. An invalid date skips
    // the query.
    const bool todayWasSpecial =
        today.isValid() &&
        project.scalar(QStringLiteral("SELECT 1 FROM tblYear WHERE fldYear = ? AND fldMonth = ? AND fldDay = ?"),
                       {today.year(), today.month(), today.day()})
            .isValid();
    if (!gfnfDeleteAllYearDays(project))
        return;
    *screen.edited = true;
    if (todayWasSpecial)
        screen.mfTodayChanged = true;

    // The cleared days stay red until the next layout; the refresh keeps fore colours.
    for (SpreadGrid *grid : screen.controls.sstMonth)
        for (int row = 2; row <= 2 * kWeeks; row += 2)
            for (int col = 1; col <= 7; ++col)
                if (YearGrid::back(*grid, col, row) == dcSpecialDay)
                    YearGrid::setFore(*grid, col, row, YearGrid::Red);
    // Has to follow the loop above: the refresh turns all backs white, and the back colour is what
    // tells the cleared days apart.
    gsbRefreshYearSchedule(screen);
    gsbMarkUnitShiftDays(screen, screen.mfTodayChanged);
}

void gsbMarkUnitShiftDays(YearScreen &screen, bool todayChanged)
{
    // A reference, so clearing today's flags below lasts: later calls no longer mark today either,
    // even with todayChanged false.
    QByteArray &text = screen.UnitShiftText;
    if (text.isEmpty())
        return;
    if (todayChanged && text.size() > UnitShift::TodayFlagsByte)
        text[UnitShift::TodayFlagsByte] = 0;   // today's own marks no longer hold

    const YearScreenControls &c = screen.controls;
    const QDate first = YearGrid::month(*c.sstMonth[0]);
    const QDate lastMonth = YearGrid::month(*c.sstMonth[kYearGrids - 1]);
    if (!first.isValid() || !lastMonth.isValid())
        return;
    // The last day of the sixth month: one month on from its 1st, then one day back.
    const QDate last = lastMonth.addMonths(1).addDays(-1);

    for (const UnitShiftMark &mark : gfnUnitShiftMarks(text)) {
        if (mark.date < first || mark.date > last)
            continue;
        // Months since the first grid's month. With the first grid on October 2024, a mark in
        // February 2025 gives 12 + 2 - 10 = 4, the fifth grid. The range check above keeps the
        // index within the six consecutive months.
        const int g = (mark.date.year() - first.year()) * 12 + mark.date.month() - first.month();
        SpreadGrid &grid = *c.sstMonth[g];
        const int day = mark.date.day();
        const int weekday = gfniWeekday(mark.date.year(), mark.date.month(), day);
        const int row = gfniWeekRow(day, gfniWeekday(mark.date.year(), mark.date.month(), 1), weekday);
        grid.SetText(weekday, row, gfnsStarPatternText(grid.GetText(weekday, row)));
        screen.DayTipTable[g][day] = gfnsAddTipWord(screen.DayTipTable[g][day], mark.word);
    }
}
