// Layout and navigation of the annual calendar; its painting is in mdlYearSchedulePaint.cpp.

#include "schedule/mdlYearSchedule.h"

#include "core/Cp932.h"
#include "core/MainWindowRef.h"
#include "core/ProgramState.h"
#include "core/ScreenLifetime.h"
#include "core/mdlLocalSetting.h"
#include "platform/SpreadGrid.h"
#include "platform/SystemBeep.h"
#include "schedule/YearGridCells.h"
#include "schedule/YearScreen.h"
#include "schedule/frmInputPattern.h"
#include "schedule/mdlCalendar.h"
#include "schedule/mdlMonthCalendar.h"
#include "schedule/mdlUsage.h"

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStyle>
#include <QStyleOptionGroupBox>
#include <algorithm>

namespace {

constexpr int kTwipsPerPixel = 15;
constexpr int kPaletteWidth = 228;        // pixels left free for the palette docked on the right
constexpr int kLastFirstMonth = 7;        // six months always fit: the span ends with July-December
// Must agree with the ten years gsbClampYearMonth allows, since a clamped year minus the first
// year serves as an index into the year list.
constexpr int kSpanYears = 10;
constexpr int kZoomedTop = 500 / kTwipsPerPixel;
constexpr double kZoomedFontFactor = 1.5;

// Design sizes of a month grid, in pixels.
constexpr int kHeaderHeight = 17;
constexpr int kRowHeight = 16;
constexpr int kDayWidth = 33;

void setBackColour(QWidget *widget, std::uint32_t bgr)
{
    widget->setStyleSheet(QStringLiteral("background-color: %1").arg(SpreadGrid::toQColor(bgr).name()));
}

// Sets a list index as the operator would and runs the list's handler once (see YearScreen.h).
void setListIndex(YearScreen &screen, QComboBox *list, int index)
{
    {
        // Without the blocker the list's own signal could run the handler as well. The direct call
        // below also covers an unchanged index, for which Qt emits nothing.
        const QSignalBlocker quiet(list);
        list->setCurrentIndex(index);
    }
    if (index < 0)
        return;
    if (list == screen.controls.cboYear)
        gsbYearYearChanged(screen);
    else
        gsbYearMonthChanged(screen);
}

// Marking comes second because the drawing clears the text and colours of the grids.
void drawAndMark(YearScreen &screen)
{
    gsbDrawYearMonths(screen);
    gsbMarkUnitShiftDays(screen, false);
}

// Shrinks or grows a grid to show all its rows and columns.
void fitGrid(SpreadGrid &grid)
{
    // Column 0 is not counted, which fits because gsbSetUpMonthGrid gives it width 0. The heading,
    // row 0, is added separately to the height.
    int width = 2 * grid.frameWidth();
    for (int col = 1; col <= grid.MaxCols(); ++col)
        width += grid.ColWidth(col);
    int height = 2 * grid.frameWidth() + grid.RowHeight(0);
    for (int row = 1; row <= grid.MaxRows(); ++row)
        height += grid.RowHeight(row);
    grid.resize(width, height);
}

// A month grid taller than the room its frame leaves below the grid's top (a frame whose
// caption's font has taller lines) gives up height in its week rows, so its last row shows
// whole inside the frame's border.
void fitIntoFrame(SpreadGrid &grid)
{
    auto *frame = qobject_cast<QGroupBox *>(grid.parentWidget());
    if (!frame)
        return;
    // The style derives the contents area from this option, so it must carry the title and the
    // label part for the caption's height to be taken off.
    QStyleOptionGroupBox option;
    option.initFrom(frame);
    option.text = frame->title();
    option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
    const QRect inside = frame->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxContents, frame);
    // QRect::bottom() is the last pixel inside, hence the + 1: with bottom 219 and the grid at y =
    // 20 the room is 200.
    const int room = inside.bottom() + 1 - grid.y();
    if (grid.height() <= room)
        return;
    // With room 200, a frame width of 1 and a heading of 17, 181 pixels remain for twelve rows: 15
    // each after rounding down, which makes the grid 199 high. The lower limit of 1 keeps the rows
    // from vanishing.
    const int weekRows = room - 2 * grid.frameWidth() - grid.RowHeight(0);
    grid.setRowHeight(-1, std::max(1, weekRows / grid.MaxRows()));
    fitGrid(grid);
}

// Zooms a month grid in (factor 2) or back (factor 0.5): fonts, rows, columns and place.
void scaleGrid(SpreadGrid &grid, double factor)
{
    // Both directions start from the widget's own font size, which therefore has to stay unzoomed:
    // times 1.5 going in, times 1 coming back.
    const double font = grid.font().pointSizeF() * (factor > 1 ? kZoomedFontFactor : 1.0);
    for (int row = 0; row <= grid.MaxRows(); ++row) {
        grid.setBlockMode(true);
        grid.setRow(row);
        grid.setRow2(row);
        grid.setCol(1);
        grid.setCol2(7);
        grid.setFontSize(font);
        grid.setBlockMode(false);
        // Doubling whole pixels and halving them later is exact (16, 32, 16), so repeated zooming
        // does not drift.
        grid.setRowHeight(row, static_cast<int>(grid.RowHeight(row) * factor));
    }
    grid.setColWidth(-1, static_cast<int>(grid.ColWidth(1) * factor));
    grid.move(static_cast<int>(grid.x() * factor), static_cast<int>(grid.y() * factor));
    fitGrid(grid);
}

void scaleFrame(QGroupBox &frame, double factor)
{
    QFont font = frame.font();
    font.setPointSizeF(font.pointSizeF() * factor);
    frame.setFont(font);
    frame.resize(static_cast<int>(frame.width() * factor), static_cast<int>(frame.height() * factor));
}

// The pointer images come from the palette; while it is not loaded the label keeps its present
// cursor.
void setZoomPointer(QLabel *label, int image)
{
    if (frmInputPattern::loaded())
        label->setCursor(frmInputPattern::load()->pointerImage(image));
}

} // namespace

// Sizes the grid to its design first and then to its frame. The grid must therefore already be a
// child of the frame at its final y, and the frame must have its caption font, when this is
// called.
void gsbSetUpMonthGrid(SpreadGrid &grid)
{
    // The grid sits in a frame with a large bold month caption; its cells keep the ordinary
    // font, or a day's pattern ("OFF", "*  7") no longer fits its 33-pixel column.
    QFont cells = QApplication::font();
    cells.setBold(false);                        // set explicitly, so the frame's caption font
    cells.setPointSizeF(cells.pointSizeF());     // does not flow into the grid
    grid.setFont(cells);
    grid.setMaxCols(7);
    grid.setMaxRows(12);
    const char *weekdays[] = {"日", "月", "火", "水", "木", "金", "土"};
    for (int col = 1; col <= 7; ++col)
        grid.SetText(col, 0, QString::fromUtf8(weekdays[col - 1]));
    grid.setColWidth(0, 0);
    grid.verticalHeader()->setMinimumSectionSize(1);   // rows as low as the design wants
    grid.horizontalHeader()->setMinimumSectionSize(1);
    grid.setRowHeight(0, kHeaderHeight);
    grid.setRowHeight(-1, kRowHeight);
    grid.setColWidth(-1, kDayWidth);
    grid.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grid.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grid.horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    grid.setOperationMode(SpreadGrid::OpReadOnly);
    fitGrid(grid);
    fitIntoFrame(grid);
}

// On a false return the form is left disabled, and the rest-day flags, zoom state, cell metrics
// and today's date have not been set, so the caller must not go on to fill the calendar.
bool gsbInitYearForm(YearScreen &screen, int scheduleMode)
{
    const YearScreenControls &c = screen.controls;
    QWidget *frame = childWindowFrame(c.form);
    if (QWidget *client = mainClientArea()) {
        // Window and palette are centred as one unit: a client width of 1280 and a window of 900
        // give (1280 - 1128) / 2 = 76. If the client area is too small the value is negative, and
        // max() keeps the top left corner in view.
        const int left = (client->width() - (kPaletteWidth + frame->width())) / 2;
        const int top = (client->height() - frame->height()) / 2;
        frame->move(std::max(0, left), std::max(0, top));
    }
    c.form->setEnabled(false);

    frmInputPattern &palette = *frmInputPattern::load();
    palette.setScheduleMode(scheduleMode);
    // Relies on the move above. A window at x = 76 and 900 wide puts the palette at pixel 976, or
    // 14640 twips.
    palette.setFormTop(frame->y() * kTwipsPerPixel);
    palette.setFormLeft((frame->x() + frame->width()) * kTwipsPerPixel);

    const std::uint32_t legend[] = {dcBase, dcNationalHoliday, dcHoliday};
    if (scheduleMode == schNetSpecialDay) {
        for (int i = 0; i < 3; ++i)
            setBackColour(c.lblColorSample[i], legend[i]);
    } else {
        for (int i = 0; i < 3; ++i)
            setBackColour(c.cmdShowPrgTunen[i], legend[i]);
        const QString base = gState().gfSchoolMode ? QStringLiteral("週間スケジュール") : QStringLiteral("月間スケジュール");
        c.cmdShowPrgTunen[0]->setText(base);
        c.cmdShowPrgTunen[0]->setToolTip(base + QStringLiteral("を登録します。"));
    }
    setBackColour(c.lblToolBar_1, dcSpecialDay);
    for (QLabel *label : c.lblZoom)
        label->setFrameShape(QFrame::NoFrame);

    HolidayCheck check;
    if (!gfnfGetHolidayCheck(check))
        return false;
    screen.restDayWarn = gfnRestDayWarnFlags(check);

    screen.mfZoomUp = false;
    // One grid is measured for all of them, which works as long as they share one cell size.
    // gsbShowDayTip passes the result on.
    gsbSpreadCellMetrics(*c.sstMonth[0], screen.metrics);
    // The date must start at the fourth character, because gsbShowYearMonths reads it back from
    // this caption with mid(3, 10).
    c.cmdToday->setText(QStringLiteral("今日　") + screen.clock().toString(QStringLiteral("yyyy/M/d")));
    return true;
}

void gsbFillYearList(YearScreen &screen)
{
    const YearScreenControls &c = screen.controls;
    const int firstYear = gState().giStartYear;
    // Drawn afresh: nothing counts as shown yet.
    screen.miNowMonth = 0;
    screen.miNowYear = 0;
    {
        // clear() and the first addItem(), which selects entry 0, would otherwise fire the
        // handlers on half-filled lists.
        const QSignalBlocker quietMonths(c.cboMonth);
        const QSignalBlocker quietYears(c.cboYear);
        c.cboMonth->setCurrentIndex(-1);
        c.cboYear->clear();
        for (int i = 0; i < kSpanYears; ++i)
            c.cboYear->addItem(Cp932::toFullWidth(QString::number(firstYear + i)) + QStringLiteral("年"),
                               firstYear + i);
        c.cboYear->setCurrentIndex(-1);
    }
    screen.miMaxYear = c.cboYear->itemData(kSpanYears - 1).toInt();

    int year = 0;
    int month = 0;
    gsbClampYearMonth(screen.clock().toString(QStringLiteral("yyyy/M/d")), year, month, kLastFirstMonth);
    // Year first, then month: the month's handler draws once both are known.
    setListIndex(screen, c.cboYear, year - firstYear);
    // If today lies after July of the last year, the month handler beeps and falls back to July.
    setListIndex(screen, c.cboMonth, month - 1);
}

// Redraws when the list's month differs from the one shown. An empty selection has index -1 and so
// gives month 0, which is stored but not drawn.
void gsbYearMonthChanged(YearScreen &screen)
{
    const YearScreenControls &c = screen.controls;
    const int month = c.cboMonth->currentIndex() + 1;
    if (month == screen.miNowMonth)
        return;
    if (month > kLastFirstMonth && screen.miMaxYear == screen.miNowYear) {
        // Six months from August would leave the span.
        SystemBeep::beep();
        // Runs this handler again with July, which passes the check above and draws, unless July
        // was already on show; then the list is merely set back.
        setListIndex(screen, c.cboMonth, kLastFirstMonth - 1);
        screen.miNowMonth = kLastFirstMonth;
        return;
    }
    screen.miNowMonth = month;
    if (screen.miNowMonth > 0 && screen.miNowYear >= gState().giStartYear)
        drawAndMark(screen);
}

void gsbYearYearChanged(YearScreen &screen)
{
    const YearScreenControls &c = screen.controls;
    const int index = c.cboYear->currentIndex();
    if (index < 0)
        return;
    const int year = c.cboYear->itemData(index).toInt();
    if (year == screen.miNowYear)
        return;
    // With a span of 2020 to 2029, going from October 2028 to the year 2029 lands on July 2029.
    if (screen.miNowMonth > kLastFirstMonth && index == c.cboYear->count() - 1) {
        SystemBeep::beep();
        // Stored before the month is set, because the month handler draws with it. The return then
        // avoids a second drawing.
        screen.miNowYear = year;
        setListIndex(screen, c.cboMonth, kLastFirstMonth - 1);
        return;
    }
    screen.miNowYear = year;
    if (screen.miNowMonth > 0 && year >= gState().giStartYear)
        drawAndMark(screen);
}

void gsbShowYearMonths(int kind, YearScreen &screen)
{
    const YearScreenControls &c = screen.controls;
    QString target;
    if (kind == ymToday) {
        target = c.cmdToday->text().mid(3, 10);
    } else {
        const QDate shown(screen.miNowYear, screen.miNowMonth, 1);
        // From October 2024 the next block starts in April 2025. Year and month must both be set
        // here: a 0 in either makes the date invalid, and gsbClampYearMonth then throws.
        target = shown.addMonths(kind == ymNextMonths ? 6 : -6).toString(QStringLiteral("yyyy/M/d"));
    }
    int year = 0;
    int month = 0;
    gsbClampYearMonth(target, year, month, kLastFirstMonth);

    // What changes counts as not chosen, so the list handlers that follow accept it and the
    // last of them draws, once.
    if (screen.miNowYear != year)
        screen.miNowYear = 0;
    // If the year alone changes, its handler draws and the month's returns early. If both change,
    // the year handler finds month 0 and leaves the drawing to the month's. If neither changes,
    // nothing is redrawn.
    if (screen.miNowMonth != month)
        screen.miNowMonth = 0;
    setListIndex(screen, c.cboYear, year - gState().giStartYear);
    setListIndex(screen, c.cboMonth, month - 1);
    // Also covers the case where neither value changed and drawAndMark did not run.
    gsbMarkUnitShiftDays(screen, false);
}

// Starts the busy period, writes the bare day numbers month by month, then has the schedule
// painted over them. miNowYear and miNowMonth must be set beforehand.
void gsbDrawYearMonths(YearScreen &screen)
{
    const YearScreenControls &c = screen.controls;
    gsbEnableYearForm(screen, false);
    c.lblLoadMessage->setText(QStringLiteral("スケジュール書き込み中"));
    c.picLoadMessage->raise();
    c.picLoadMessage->show();
    yieldToEvents();

    const QDate first(screen.miNowYear, screen.miNowMonth, 1);
    for (int g = 0; g < kYearGrids; ++g) {
        const QDate month = first.addMonths(g);
        c.fraMonth[g]->setTitle(Cp932::toFullWidth(QStringLiteral("%1年 %2月").arg(month.year()).arg(month.month())));
        SpreadGrid &grid = *c.sstMonth[g];
        {
            // The inner scope ends the pause before the yield below, so each month can appear as
            // soon as it is finished.
            YearGrid::RedrawPause pause(grid);
            grid.setTag(month.toString(QStringLiteral("yyyy/M/")));
            YearGrid::selectAll(grid);
            grid.setAction(SpreadGrid::ActionClearText);
            grid.setBackColor(SpreadGrid::White);
            grid.setForeColor(SpreadGrid::Black);
            grid.setBlockMode(false);
            const int firstWeekday = gfniWeekday(month.year(), month.month(), 1);
            for (int day = 1; day <= month.daysInMonth(); ++day) {
                // Serves as the column too: 1 is Sunday and 7 Saturday, in line with the headings
                // from gsbSetUpMonthGrid.
                const int weekday = gfniWeekday(month.year(), month.month(), day);
                const int row = gfniWeekRow(day, firstWeekday, weekday) - 1;
                grid.SetText(weekday, row, QString::number(day));
                if (weekday == 7)
                    YearGrid::setFore(grid, weekday, row, YearGrid::Blue);
                else if (weekday == 1)
                    YearGrid::setFore(grid, weekday, row, YearGrid::Red);
            }
        }
        yieldToEvents();
    }
    // Has to follow the loop, since clearing a grid would wipe what was painted on it.
    gsbRefreshYearSchedule(screen);
    emit screen.monthsDrawn();
}

void gsbEnableYearForm(YearScreen &screen, bool enabled)
{
    const YearScreenControls &c = screen.controls;
    const bool free = enabled && !screen.mfZoomUp;   // navigation waits while a month is zoomed
    // Started once and kept over repeated disabling. The first enabling call ends it, so calls do
    // not nest.
    if (!enabled && !screen.busy)
        screen.busy.emplace();
    for (QWidget *w : {c.cmdBack, c.cmdHelp, c.cmdPrint})
        if (w)
            w->setEnabled(enabled);
    for (QWidget *w : {static_cast<QWidget *>(c.cboYear), static_cast<QWidget *>(c.cboMonth),
                       static_cast<QWidget *>(c.cmdToday), static_cast<QWidget *>(c.cmdAllDelete)})
        w->setEnabled(free);
    for (QPushButton *button : c.cmdShowPrgTunen)
        button->setEnabled(free);

    const int firstYear = gState().giStartYear;
    // July of the last year is the last possible start, so there is nothing to move on to. In the
    // other branch January of the first year blocks going back; from February it still works, as
    // gsbClampYearMonth stops at January.
    if (screen.miNowMonth == kLastFirstMonth && screen.miNowYear == screen.miMaxYear) {
        c.cmdBeforeMonth->setEnabled(free);
        c.cmdNextMonth->setEnabled(false);
    } else {
        c.cmdBeforeMonth->setEnabled(free && !(screen.miNowMonth == 1 && screen.miNowYear == firstYear));
        c.cmdNextMonth->setEnabled(free);
    }

    if (frmInputPattern::loaded())
        frmInputPattern::load()->setEnabled(enabled);
    c.form->setEnabled(enabled);
    // The busy period begins with a yield, so the screen shows it disabled; a screen unloaded
    // meanwhile (the link ended, say) stops the work there. Its end needs none: the handler
    // that ends it returns to the event loop.
    if (enabled)
        screen.busy.reset();
    else
        yieldToEvents();
}

// Toggles on mfZoomUp, so the second call must name the same month as the first: it halves what
// the first doubled and returns the frame to its saved place.
void gsbZoomYearMonth(YearScreen &screen, int i)
{
    // Zooming may be repeated without limit: nothing here uses up anything that lasts.
    const YearScreenControls &c = screen.controls;
    QGroupBox &frame = *c.fraMonth[i];
    QLabel &label = *c.lblZoom[i];
    SpreadGrid &grid = *c.sstMonth[i];
    const std::initializer_list<QWidget *> navigation{c.cboYear, c.cboMonth, c.cmdToday, c.cmdAllDelete,
                                                      c.cmdShowPrgTunen[0], c.cmdShowPrgTunen[1],
                                                      c.cmdShowPrgTunen[2]};
    if (!screen.mfZoomUp) {
        for (QGroupBox *month : c.fraMonth)
            month->hide();
        screen.work.zoomedLeft = frame.x();
        screen.work.zoomedTop = frame.y();
        // isEnabledTo() reports the button's own setting even while the form is disabled, which
        // isEnabled() would not.
        screen.work.nextEnabled = c.cmdNextMonth->isEnabledTo(c.form);
        screen.work.beforeEnabled = c.cmdBeforeMonth->isEnabledTo(c.form);
        c.cmdNextMonth->setEnabled(false);
        c.cmdBeforeMonth->setEnabled(false);
        for (QWidget *w : navigation)
            w->setEnabled(false);

        scaleFrame(frame, 2.0);
        frame.move((c.form->width() - frame.width()) / 2, kZoomedTop);
        frame.raise();
        setZoomPointer(&label, kZoomedPointer);
        label.setGeometry(0, 0, label.width() * 2, label.height() * 2);
        grid.raise();
        scaleGrid(grid, 2.0);
        // Measured anew, or day tips would work with cells of the old size.
        gsbSpreadCellMetrics(grid, screen.metrics);
        frame.show();
        screen.mfZoomUp = true;
        return;
    }

    frame.hide();
    scaleFrame(frame, 0.5);
    frame.move(screen.work.zoomedLeft, screen.work.zoomedTop);
    frame.raise();
    setZoomPointer(&label, kZoomPointer);
    label.resize(label.width() / 2, label.height() / 2);
    scaleGrid(grid, 0.5);
    gsbSpreadCellMetrics(grid, screen.metrics);
    for (QGroupBox *month : c.fraMonth)
        month->show();
    screen.mfZoomUp = false;
    for (QWidget *w : navigation)
        w->setEnabled(true);
    // Restored rather than switched on, since at either end of the span one of the two has to stay
    // disabled.
    c.cmdNextMonth->setEnabled(screen.work.nextEnabled);
    c.cmdBeforeMonth->setEnabled(screen.work.beforeEnabled);
}

// The grid and its tip table must share the index i, and the metrics must match the present zoom
// state.
void gsbShowDayTip(YearScreen &screen, int i, float x, float y)
{
    gsbCalendarCellTip(*screen.controls.sstMonth[i], x, y, screen.metrics, screen.DayTipTable[i], screen.work.tipDay);
}

void gsbOpenBaseEditors(YearScreen &screen, int index)
{
    screen.controls.form->hide();
    screen.controls.form->setEnabled(false);
    // Lets the hiding take effect before an editor opens.
    yieldToEvents();
    if (screen.baseEditors)
        screen.baseEditors->showBaseEditor(index);
}

void gsbUnloadYearForm(YearScreen &screen)
{
    // Closes the window around the form, the one gsbInitYearForm positioned, and not the form
    // widget itself.
    childWindowFrame(screen.controls.form)->close();
}
