/*
 * Builds a fixed-size window with year and month lists above a row of month grids, and redraws the
 * grids when the first shown year or month changes. Opening shows the window, opens the project,
 * then selects the starting year and month through the same handlers an operator's choice runs.
 * miShowYear and miShowMonth hold what is on screen, 0 meaning nothing yet; the handlers compare
 * against them and call sbShowSchedule only when both are set. Controls are disabled during a draw
 * because it lets events through. The database opened in Form_Load serves the redraws until the
 * destructor closes it.
 */
#include "editors/frmShowSchedule.h"

#include "core/Cp932.h"
#include "core/MainWindowRef.h"
#include "core/ProgramState.h"
#include "core/ScreenHeightFit.h"
#include "core/ScreenKit.h"
#include "core/ScreenLifetime.h"
#include "core/WaitCursor.h"
#include "core/mdlDisplayText.h"
#include "core/mdlErrorReport.h"
#include "core/mdlSub.h"
#include "editors/EditorScreen.h"
#include "editors/mdlShowSchedule.h"
#include "platform/SpreadGrid.h"
#include "platform/SystemBeep.h"
#include "platform/Twips.h"
#include "printing/frmSetPrinter.h"
#include "printing/mdlPrintSetting.h"
#include "schedule/YearGridCells.h"
#include "schedule/mdlCalendar.h"

#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPushButton>
#include <QSignalBlocker>
#include <algorithm>

namespace {

constexpr std::uint32_t kReadOnlyGrey = 0xE2E2E2;
constexpr int kRowHeight = 17;
constexpr int kHeaderHeight = 20;
constexpr int kGridTop = 40;
// Header, 31 day rows and 4 spare pixels: 20 + 31 * 17 + 4 = 551. The totals then start at 40 +
// 551 + 4 = 595 and the bottom controls at 595 + 44 + 8 = 647.
constexpr int kGridHeight = kHeaderHeight + 31 * kRowHeight + 4;
constexpr int kMonthLeft = 40;
constexpr int kMonthWidth = 204;
constexpr int kMonthStep = 208;
constexpr int kTotalTop = kGridTop + kGridHeight + 4;
constexpr int kTotalHeight = 2 * 20 + 4;
// Four months make 40 + 4 * 208 + 36 = 908 pixels; the last 36 hold the right-hand column of day
// numbers.
constexpr int kFormWidth = kMonthLeft + kShownMonths * kMonthStep + 36;
constexpr int kBottomTop = kTotalTop + kTotalHeight + 8;

// Shared by the month, total and day-number grids. The minimum section size drops to 1 so that the
// header's own minimum cannot force rows or columns larger than asked. Stretched rows divide the
// grid's height evenly, which lets them shrink with a lower window.
void setFixedGrid(SpreadGrid &grid)
{
    grid.verticalHeader()->setMinimumSectionSize(1);
    grid.horizontalHeader()->setMinimumSectionSize(1);
    grid.horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    grid.verticalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    grid.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grid.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grid.setOperationMode(SpreadGrid::OpReadOnly);
    // The view is read: its grids take no keys, so Tab passes them by.
    grid.setFocusPolicy(Qt::NoFocus);
}

// Every cell of a grid empty, grey and black, with its drawing paused by the caller.
void resetGrid(SpreadGrid &grid)
{
    YearGrid::selectAll(grid);
    grid.setAction(SpreadGrid::ActionClearText);
    grid.setBackColor(kReadOnlyGrey);
    grid.setForeColor(SpreadGrid::Black);
    grid.setBlockMode(false);
}

// The label paints its palette's Window colour only because auto-fill is on; without it the
// parent's background would show through.
void setLegend(QLabel *label, std::uint32_t colour)
{
    label->setAutoFillBackground(true);
    label->setFrameShape(QFrame::Box);
    label->setAlignment(Qt::AlignCenter);
    QPalette palette = label->palette();
    palette.setColor(QPalette::Window, SpreadGrid::toQColor(colour));
    label->setPalette(palette);
}

// Alt is in the mask so that its state is tested too: the right button with Ctrl+Shift matches,
// with Ctrl+Shift+Alt it does not.
bool isShowGesture(const QMouseEvent *event)
{
    return event->button() == Qt::RightButton
        && (event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier))
               == (Qt::ShiftModifier | Qt::ControlModifier);
}

// The screen's pointer and controls are busy while the months are composed; they come back
// also when composing fails.
class BusyDrawing {
public:
    // The callback is copied because the caller's lambda arrives as a temporary std::function,
    // gone after the declaration, while the destructor still has to call it.
    explicit BusyDrawing(const std::function<void(bool)> &enable) : m_enable(enable) { m_enable(false); }
    ~BusyDrawing() { m_enable(true); }
    BusyDrawing(const BusyDrawing &) = delete;
    BusyDrawing &operator=(const BusyDrawing &) = delete;

private:
    // Outlives the destructor's body, so the controls are enabled again before the pointer is
    // released.
    const WaitCursor m_pointer;
    std::function<void(bool)> m_enable;
};

} // namespace

// Returns the view already loaded, if there is one, without reloading or redrawing it. Otherwise
// the window is shown before Form_Load runs, because Form_Load centres the frame around it.
frmShowSchedule *frmShowSchedule::openFromMenu()
{
    if (frmShowSchedule *open = loaded())
        return open;
    frmShowSchedule *form = load();
    showChildWindow(form);
    // A fixed frame with no system menu: the view is left through its back button.
    if (auto *frame = qobject_cast<QMdiSubWindow *>(form->parentWidget())) {
        // Changing window flags hides a widget in Qt, hence the show() below. The size is fixed
        // after the flags, since they decide the frame's border.
        frame->setWindowFlags(Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
        frame->setFixedSize(frame->sizeHint());
        frame->show();
    }
    if (!form->Form_Load()) {
        closeUnopenedScreen(form);
        return nullptr;
    }
    return form;
}

frmShowSchedule::frmShowSchedule(std::function<QDate()> clock) : m_clock(std::move(clock))
{
    setObjectName(QStringLiteral("frmShowSchedule"));
    setWindowTitle(QStringLiteral("年間スケジュール表"));
    buildControls();
    setFormSize(this, kFormWidth * Twips::PerPixel, (kBottomTop + 64) * Twips::PerPixel);
}

frmShowSchedule::~frmShowSchedule() { gsbCloseDatabase(gdbSchedule); }

void frmShowSchedule::buildControls()
{
    cboYear = named(new QComboBox(this), QStringLiteral("cboYear"));
    cboYear->setToolTip(QStringLiteral("表示したい年を選択してください。"));
    cboYear->setGeometry(kMonthLeft, 8, 110, 26);
    cboMonth = named(new QComboBox(this), QStringLiteral("cboMonth"));
    cboMonth->setToolTip(QStringLiteral("表示したい月を選択してください。"));
    cboMonth->setGeometry(kMonthLeft + 114, 8, 80, 26);
    // The entry's index is month - 1, which the handlers rely on. One-digit months get a leading
    // full-width space so that they line up with 10 to 12.
    for (int month = 1; month <= 12; ++month)
        cboMonth->addItem((month < 10 ? QStringLiteral("　") : QString()) + Cp932::toFullWidth(QString::number(month))
                          + QStringLiteral("月"));
    // Adding the first entry to an empty combo box selects it; -1 leaves the list blank until
    // Form_Load picks a month.
    cboMonth->setCurrentIndex(-1);
    // activated is sent for the operator's choice, even of the same entry again, but not for
    // setCurrentIndex. So selectYear and selectMonth call the handlers themselves, and the
    // handlers ignore an unchanged value.
    connect(cboYear, &QComboBox::activated, this, [this] { gsbRunGuarded([this] { cboYear_Click(); }); });
    connect(cboMonth, &QComboBox::activated, this, [this] { gsbRunGuarded([this] { cboMonth_Click(); }); });

    for (int i = 0; i < kShownMonths; ++i) {
        const int left = kMonthLeft + i * kMonthStep;
        // The first month has no title: the two lists stand in its place, ending at 114 + 80 = 194
        // of the month's 204 pixels.
        if (i > 0) {
            QLabel *title = named(new QLabel(this), QStringLiteral("lblYearMonth_%1").arg(i - 1));
            title->setGeometry(left, 8, kMonthWidth, 26);
            title->setAlignment(Qt::AlignCenter);
            // Sends the title's mouse releases through eventFilter, which looks for the gesture
            // that toggles the step buttons.
            title->installEventFilter(this);
            lblYearMonth[i - 1] = title;
        }
        SpreadGrid *grid = named(new SpreadGrid(this), QStringLiteral("sstMonth_%1").arg(i));
        grid->setMaxCols(3);
        grid->setMaxRows(31);
        setFixedGrid(*grid);
        // Width 0 hides the row header; the day numbers stand only in the sstDay grids at the two
        // edges.
        grid->setColWidth(0, 0);
        grid->setRowHeight(0, kHeaderHeight);
        grid->setRowHeight(-1, kRowHeight);
        grid->setColWidth(1, 26);
        grid->setColWidth(2, 128);
        grid->setColWidth(3, 44);
        fillGridWidth(grid, 2);
        grid->SetText(1, 0, QStringLiteral("曜"));
        grid->SetText(2, 0, QStringLiteral("名称・コメント"));
        grid->SetText(3, 0, QStringLiteral("日課"));
        grid->setGeometry(left, kGridTop, kMonthWidth, kGridHeight);
        sstMonth[i] = grid;

        SpreadGrid *total = named(new SpreadGrid(this), QStringLiteral("sstTotal_%1").arg(i));
        total->setMaxCols(2);
        total->setMaxRows(2);
        setFixedGrid(*total);
        // The header row is hidden. Captions go into column 0 and values into column 2, with
        // column 1 kept at width 0.
        total->setRowHeight(0, 0);
        total->setRowHeight(-1, 20);
        total->setColWidth(0, 90);
        total->setColWidth(1, 0);
        total->setColWidth(2, 106);
        fillGridWidth(total, 2);
        total->setGeometry(left, kTotalTop, kMonthWidth, kTotalHeight);
        sstTotal[i] = total;
    }
    for (int side = 0; side < 2; ++side) {
        SpreadGrid *days = named(new SpreadGrid(this), QStringLiteral("sstDay_%1").arg(side));
        days->setMaxCols(1);
        days->setMaxRows(31);
        setFixedGrid(*days);
        days->setColWidth(0, 0);
        // Header and row heights equal those of the month grids, so each number stays beside its
        // day.
        days->setRowHeight(0, kHeaderHeight);
        days->setRowHeight(-1, kRowHeight);
        days->setColWidth(1, 26);
        days->SetText(1, 0, QString());
        for (int day = 1; day <= 31; ++day)
            days->SetText(1, day, QString::number(day));
        days->setGeometry(side == 0 ? 8 : kMonthLeft + kShownMonths * kMonthStep, kGridTop, 30, kGridHeight);
        sstDay[side] = days;
    }

    fraShowItem = named(new QGroupBox(QStringLiteral("表示項目"), this), QStringLiteral("fraShowItem"));
    fraShowItem->setGeometry(8, kBottomTop, 540, 56);
    lblBase = named(new QLabel(fraShowItem), QStringLiteral("lblBase"));
    lblSyukujitu = named(new QLabel(QStringLiteral("祝日スケジュール"), fraShowItem), QStringLiteral("lblSyukujitu"));
    lblHoliday = named(new QLabel(QStringLiteral("休日スケジュール"), fraShowItem), QStringLiteral("lblHoliday"));
    lblYear = named(new QLabel(QStringLiteral("特定日スケジュール"), fraShowItem), QStringLiteral("lblYear"));
    int legendLeft = 8;
    // The left edges run 8, 138, 268, 398; the last label ends at 524, inside the 540-pixel box.
    for (QLabel *legend : {lblBase, lblSyukujitu, lblHoliday, lblYear}) {
        legend->setGeometry(legendLeft, 22, 126, 24);
        legendLeft += 130;
    }

    cmdBeforeMonth = named(new QPushButton(QStringLiteral("<<"), this), QStringLiteral("cmdBeforeMonth"));
    cmdNextMonth = named(new QPushButton(QStringLiteral(">>"), this), QStringLiteral("cmdNextMonth"));
    cmdBeforeMonth->setGeometry(560, kBottomTop + 20, 40, 32);
    cmdNextMonth->setGeometry(604, kBottomTop + 20, 40, 32);
    cmdBeforeMonth->hide();
    cmdNextMonth->hide();
    connect(cmdBeforeMonth, &QPushButton::clicked, this, [this] { gsbRunGuarded([this] { cmdBeforeMonth_Click(); }); });
    connect(cmdNextMonth, &QPushButton::clicked, this, [this] { gsbRunGuarded([this] { cmdNextMonth_Click(); }); });

    cmdPrint = named(new QPushButton(QStringLiteral("印刷"), this), QStringLiteral("cmdPrint"));
    cmdPrint->setToolTip(QStringLiteral("年間スケジュール表一覧を印刷します。"));
    cmdPrint->setGeometry(kFormWidth - 196, kBottomTop + 16, 90, 36);
    connectGuarded(cmdPrint, &QPushButton::clicked, this, [] { gsbShowPrintSetting(pmAnnualSchedule, 0); });
    cmdBack = named(new QPushButton(QStringLiteral("戻る"), this), QStringLiteral("cmdBack"));
    cmdBack->setToolTip(QStringLiteral("メニュー画面に戻ります。"));
    cmdBack->setGeometry(kFormWidth - 100, kBottomTop + 16, 90, 36);
    connect(cmdBack, &QPushButton::clicked, this, &frmShowSchedule::cmdBack_Click);
    cmdHelp = named(new QPushButton(QStringLiteral("ヘルプ"), this), QStringLiteral("cmdHelp"));
    cmdHelp->hide();

    picLoadMessage = named(new QFrame(this), QStringLiteral("picLoadMessage"));
    picLoadMessage->setFrameShape(QFrame::Box);
    picLoadMessage->setAutoFillBackground(true);
    picLoadMessage->setGeometry(kFormWidth / 2 - 150, kGridTop + kGridHeight / 2 - 30, 300, 60);
    lblLoadMessage = named(new QLabel(picLoadMessage), QStringLiteral("lblLoadMessage"));
    lblLoadMessage->setGeometry(0, 0, 300, 60);
    lblLoadMessage->setAlignment(Qt::AlignCenter);
    picLoadMessage->hide();
    // A low work area takes height from the month grids' rows, which share what is left.
    setHeightBands(this, {{kGridTop + kGridHeight - 8, 4 * 31}});
}

// Needs the window to be in its frame already. The form is disabled first because showing and
// yielding let events through before the database is open. On failure it stays disabled, and
// openFromMenu closes it.
bool frmShowSchedule::Form_Load()
{
    setEnabled(false);
    QWidget *frame = parentWidget() ? parentWidget() : this;
    if (auto *main = qobject_cast<QMainWindow *>(mainWindow())) {
        // A frame larger than the work area goes to 0 rather than a negative position, keeping its
        // top left corner in view: a width of 800 against 908 gives 400 - 454 = -54, so 0.
        if (QWidget *client = main->centralWidget())
            frame->move(std::max(0, client->width() / 2 - frame->width() / 2),
                        std::max(0, client->height() / 2 - frame->height() / 2));
    }
    show();

    const bool school = gState().gfSchoolMode;
    setLegend(lblBase, dcBase);
    lblBase->setText(school ? QStringLiteral("週間スケジュール") : QStringLiteral("月間スケジュール"));
    setLegend(lblSyukujitu, dcNationalHoliday);
    setLegend(lblHoliday, dcHoliday);
    setLegend(lblYear, dcSpecialDay);
    yieldToEvents();

    bool opened = false;
    gsbRunGuarded([&] {
        // A project another program holds, on a failing disk or no database is told by its
        // cause and the file, and the view does not open: the program goes on.
        gdbSchedule = gfnOpenProject();
        opened = true;
    });
    if (!opened)
        return false;

    const int firstYear = gState().giStartYear;
    {
        const QSignalBlocker quiet(cboYear);
        cboYear->clear();
        // Ten years are offered. Each entry carries its year as data because its text uses
        // full-width digits, and its index is year - firstYear.
        for (int year = firstYear; year <= firstYear + 9; ++year)
            cboYear->addItem(Cp932::toFullWidth(QString::number(year)) + QStringLiteral("年"), year);
        cboYear->setCurrentIndex(-1);
    }
    miLastYear = firstYear + 9;

    gsbRunGuarded([this, firstYear] {
        int year = 0;
        int month = 0;
        gsbClampYearMonth(m_clock().toString(QStringLiteral("yyyy/M/d")), year, month, kLastShownFirstMonth);
        // The year goes first: while miShowMonth is 0 its handler only stores the year, and the
        // month's handler then does the single draw. July of firstYear + 3 gives the indexes 3 and
        // 6.
        selectYear(year - firstYear);
        selectMonth(month - 1);
    });
    // The form has been disabled since the start and must come back even when the guarded
    // selection above did not finish.
    setEnabled(true);
    return true;
}

bool frmShowSchedule::eventFilter(QObject *watched, QEvent *event)
{
    // The event type is tested first, since the cast to QMouseEvent below is valid only for mouse
    // events.
    if (event->type() == QEvent::MouseButtonRelease
        && std::find(lblYearMonth.begin(), lblYearMonth.end(), watched) != lblYearMonth.end()
        && isShowGesture(static_cast<QMouseEvent *>(event))) {
        cmdNextMonth->setVisible(!cmdNextMonth->isVisible());
        cmdBeforeMonth->setVisible(!cmdBeforeMonth->isVisible());
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void frmShowSchedule::selectYear(int index)
{
    {
        const QSignalBlocker quiet(cboYear);
        cboYear->setCurrentIndex(index);
    }
    cboYear_Click();
}

void frmShowSchedule::selectMonth(int index)
{
    {
        const QSignalBlocker quiet(cboMonth);
        cboMonth->setCurrentIndex(index);
    }
    cboMonth_Click();
}

// A list without a selection gives month 0, which is stored but not drawn. The year is checked as
// well, because it can still be 0 while a step is being applied.
void frmShowSchedule::cboMonth_Click()
{
    const int month = cboMonth->currentIndex() + 1;
    if (month == miShowMonth)
        return;
    if (miShowYear == miLastYear && month > kLastShownFirstMonth) {
        // Four months from October would leave the span.
        SystemBeep::beep();
        // Re-enters this handler with the allowed month. It draws if another month was on screen,
        // and returns at once if that month is already shown, so then only the list is put back.
        selectMonth(kLastShownFirstMonth - 1);
        miShowMonth = kLastShownFirstMonth;
        return;
    }
    miShowMonth = month;
    if (miShowYear >= gState().giStartYear && miShowMonth > 0)
        sbShowSchedule();
}

void frmShowSchedule::cboYear_Click()
{
    const int index = cboYear->currentIndex();
    if (index < 0)
        return;
    const int year = cboYear->itemData(index).toInt();
    if (year == miShowYear)
        return;
    if (index == cboYear->count() - 1 && miShowMonth > kLastShownFirstMonth) {
        SystemBeep::beep();
        // Stored before the month changes, because selectMonth draws through cboMonth_Click with
        // this year. The month held here is above the limit, so that call sees a change and draws
        // once.
        miShowYear = year;
        selectMonth(kLastShownFirstMonth - 1);
        return;
    }
    miShowYear = year;
    if (year >= gState().giStartYear && miShowMonth > 0)
        sbShowSchedule();
}

void frmShowSchedule::cmdNextMonth_Click() { sbStepMonths(true); }

void frmShowSchedule::cmdBeforeMonth_Click() { sbStepMonths(false); }

// At most one draw results. If both values change, the year's handler finds month 0 and only
// stores; if only the year changes, it draws and the month's handler sees nothing new. Clearing
// the month also keeps a December still held from tripping the limit of the last year when the
// step enters that year at an earlier month.
void frmShowSchedule::sbStepMonths(bool forward)
{
    int year = 0;
    int month = 0;
    gsbShowStepMonths(miShowYear, miShowMonth, forward, year, month);
    // What changes counts as not shown yet, so the lists' handlers take it and the last draws.
    if (year != miShowYear)
        miShowYear = 0;
    if (month != miShowMonth)
        miShowMonth = 0;
    selectYear(year - gState().giStartYear);
    selectMonth(month - 1);
}

void frmShowSchedule::cmdBack_Click() { close(); }

void frmShowSchedule::enableControls(bool enabled)
{
    // The form itself is in the list to cover controls not named here, such as cmdPrint. A child
    // of a disabled parent stays disabled, so on enabling nothing responds until the form, which
    // comes last, is on again.
    for (QWidget *control : std::initializer_list<QWidget *>{cmdBack, cmdHelp, cboYear, cboMonth, cmdBeforeMonth,
                                                              cmdNextMonth, this})
        control->setEnabled(enabled);
    if (enabled) {
        picLoadMessage->hide();
        return;
    }
    lblLoadMessage->setText(QStringLiteral("スケジュール読み込み中"));
    // The message lies over the month grids, which are its siblings, so it has to be on top of
    // them.
    picLoadMessage->raise();
    picLoadMessage->show();
}

void frmShowSchedule::sbShowSchedule()
{
    const BusyDrawing busy([this](bool on) { enableControls(on); });
    // Gives the loading message a chance to be painted before the reads begin.
    yieldToEvents();
    // Totals and sources are read once per draw and serve all the shown months; the next draw
    // reads them again.
    const PatternTotals totals = gfnShowPatternTotals(gdbSchedule);
    const CalendarSources sources = gfnReadCalendarSources(gdbSchedule);
    const bool school = gState().gfSchoolMode;

    for (int i = 0; i < kShownMonths; ++i) {
        const ShownMonth shown = gfnShowMonth(miShowYear, miShowMonth, i, sources, totals);
        if (i > 0)
            lblYearMonth[i - 1]->setText(gfnsShowYearMonth(shown.year, shown.month));

        SpreadGrid &grid = *sstMonth[i];
        {
            const YearGrid::RedrawPause pause(grid);
            resetGrid(grid);
            // The grid has 31 rows whatever the month. Rows past shown.days stay empty and grey
            // from the reset, such as row 31 in a 30-day month.
            for (int day = 1; day <= shown.days; ++day) {
                const MonthCalendar &cal = shown.calendar;
                grid.SetText(1, day, gfnsShowWeekday(shown.year, shown.month, day));
                grid.SetText(2, day, cal.name[day]);
                grid.SetText(3, day, gfnsOffOrNumber(cal.pattern[day]));
                const int weekday = gfniWeekday(shown.year, shown.month, day);
                // Weekdays run from 1 for Sunday to 7 for Saturday.
                if (weekday == 7)
                    YearGrid::setFore(grid, 1, day, YearGrid::Blue);
                else if (weekday == 1)
                    YearGrid::setFore(grid, 1, day, YearGrid::Red);
                // The mark is itself the text colour, 0 meaning none. It is applied after the
                // weekday colour so that it wins on a Saturday or Sunday, and it colours the name
                // as well.
                if (cal.holidayMark[day] != 0) {
                    const auto mark = static_cast<std::uint32_t>(cal.holidayMark[day]);
                    YearGrid::setFore(grid, 2, day, mark);
                    YearGrid::setFore(grid, 1, day, mark);
                }
                // A day no source covers (no base row for it) shows as a base-schedule day.
                if (cal.colour[day] != dcBase && cal.colour[day] != 0)
                    YearGrid::setBack(grid, 3, day, cal.colour[day]);
            }
        }

        SpreadGrid &total = *sstTotal[i];
        {
            const YearGrid::RedrawPause pause(total);
            resetGrid(total);
            total.SetText(0, 1, gfnsShowDayCaption(school));
            total.SetText(2, 1, gfnsShowDayCount(shown.dayCount));
            total.SetText(0, 2, gfnsShowTimeCaption(school));
            total.SetText(2, 2, gfnsShowTotalTime(shown.minutes));
        }
        // Lets each month appear as soon as it is filled, not all of them at the end.
        yieldToEvents();
    }
}
