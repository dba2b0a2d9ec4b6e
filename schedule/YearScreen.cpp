/*
 * Binds the controls of an annual calendar to the controller functions and holds no calendar logic
 * itself. The constructor prepares the month list and grids, and connectEvents then wires signals
 * and event filters. Button, combo and grid signals go straight to the controller, while tool
 * tips, zoom labels and column headers are served through eventFilter. The painting flag decides
 * whether the screen can change days or only navigate.
 */
#include "schedule/YearScreen.h"

#include "core/Cp932.h"
#include "core/ProgramState.h"
#include "core/ScreenKit.h"
#include "core/mdlErrorReport.h"
#include "platform/SpreadGrid.h"
#include "schedule/frmInputPattern.h"
#include "schedule/mdlYearSchedule.h"

#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>

// The controls are copied, so later changes to the caller's struct have no effect. The form, month
// combo, grids and wait panel must exist already. The edited pointer starts at the program-wide
// flag and can be redirected by the screen.
YearScreen::YearScreen(const YearScreenControls &c) : QObject(c.form), controls(c), edited(&gState().gfEdited)
{
    c.cboMonth->clear();
    // "　１月" to "１２月": full-width digits, the one-digit months behind a full-width blank.
    for (int month = 1; month <= 12; ++month)
        c.cboMonth->addItem(Cp932::toFullWidth(QStringLiteral("%1").arg(month, 2)) + QStringLiteral("月"));
    // Filling the combo selects its first entry; -1 leaves no month chosen.
    c.cboMonth->setCurrentIndex(-1);
    for (SpreadGrid *grid : c.sstMonth)
        gsbSetUpMonthGrid(*grid);
    c.picLoadMessage->hide();
}

YearScreen::~YearScreen() = default;

PaletteHost YearScreen::paletteHost() const
{
    PaletteHost host;
    host.form = controls.form;
    host.paintAreas.assign(controls.fraMonth.begin(), controls.fraMonth.end());
    host.zoomLabels.assign(controls.lblZoom.begin(), controls.lblZoom.end());
    return host;
}

QDate YearScreen::todayOnButton() const
{
    return QDate::fromString(controls.cmdToday->text().mid(3, 10).trimmed(), QStringLiteral("yyyy/M/d"));
}

// Call this once per screen: a second call would connect the grid handlers again, and each press
// would then run them twice.
void YearScreen::connectEvents(bool painting)
{
    m_painting = painting;
    const YearScreenControls &c = controls;
    connectGuarded(c.cboYear, &QComboBox::activated, this, [this] { gsbYearYearChanged(*this); });
    connectGuarded(c.cboMonth, &QComboBox::activated, this, [this] { gsbYearMonthChanged(*this); });
    connectGuarded(c.cmdToday, &QPushButton::clicked, this, [this] { gsbShowYearMonths(ymToday, *this); });
    connectGuarded(c.cmdNextMonth, &QPushButton::clicked, this, [this] { gsbShowYearMonths(ymNextMonths, *this); });
    connectGuarded(c.cmdBeforeMonth, &QPushButton::clicked, this, [this] { gsbShowYearMonths(ymBeforeMonths, *this); });
    connectGuarded(c.cmdBack, &QPushButton::clicked, this, [this] {
        // An unset mayClose counts as consent; a set one is asked before anything is unloaded.
        if (!mayClose || mayClose())
            gsbUnloadYearForm(*this);
    });

    for (int i = 0; i < kYearGrids; ++i) {
        SpreadGrid *grid = c.sstMonth[i];
        m_watchedGrids[i] = grid;
        // Without tracking, moves arrive only while a button is held, and the day tip would not
        // follow a hovering pointer.
        grid->viewport()->setMouseTracking(true);
        grid->viewport()->installEventFilter(this);
        // Without painting, a grid gets the tool tip only: no clicks, header presses or zoom.
        if (!painting)
            continue;
        connectGuarded(grid, &SpreadGrid::Click, this, [this, i](int col, int row) { gsbPaintYearCell(*this, i, col, row); });
        connectGuarded(grid, &SpreadGrid::BlockSelected, this, [this, i](int col, int row, int col2, int row2) {
            gsbPaintYearBlock(*this, i, col, row, col2, row2);
        });
        connect(grid, &SpreadGrid::MouseDown, this, [grid](Qt::MouseButton button) { gsbYearGridStateOff(*grid, button); });
        connect(grid, &SpreadGrid::MouseUp, this, [grid] { gsbYearGridStateOn(*grid); });
        // A press on a column header selects the whole column: the grid must be selectable
        // before the header acts on the press.
        grid->horizontalHeader()->viewport()->installEventFilter(this);
        c.lblZoom[i]->installEventFilter(this);
    }
    if (!painting)
        return;
    connectGuarded(c.cmdAllDelete, &QPushButton::clicked, this, [this] { gsbDeleteAllSpecialDays(*this); });
    for (int index = 0; index < 3; ++index)
        connectGuarded(c.cmdShowPrgTunen[index], &QPushButton::clicked, this, [this, index] { gsbOpenBaseEditors(*this, index); });
}

bool YearScreen::eventFilter(QObject *watched, QEvent *event)
{
    const YearScreenControls &c = controls;
    for (int i = 0; i < kYearGrids; ++i) {
        SpreadGrid *grid = m_watchedGrids[i];
        if (!grid)
            continue;
        if (watched == grid->viewport() && event->type() == QEvent::MouseMove) {
            // The event position is relative to the viewport, which starts beside and below the
            // grid's headers; the tip code is given grid coordinates.
            const QPoint at = grid->viewport()->mapTo(grid, static_cast<QMouseEvent *>(event)->position().toPoint());
            gsbRunGuarded([&] { gsbShowDayTip(*this, i, at.x(), at.y()); });
            // Returning false lets the grid handle the move as well.
            return false;
        }
        if (!m_painting)
            continue;
        // The header is filtered because its presses do not reach the grid's viewport. The event
        // is passed on, so the header can still select the column.
        if (watched == grid->horizontalHeader()->viewport()) {
            if (event->type() == QEvent::MouseButtonPress)
                gsbYearGridStateOff(*grid, static_cast<QMouseEvent *>(event)->button());
            else if (event->type() == QEvent::MouseButtonRelease)
                // After the header has reported the selected column.
                QTimer::singleShot(0, grid, [grid] { gsbYearGridStateOn(*grid); });
            return false;
        }
        // Zoom reacts to the release of the left button only, and the event is consumed. The
        // signal follows the zoom call, so listeners find mfZoomUp as that call left it.
        if (watched == c.lblZoom[i] && event->type() == QEvent::MouseButtonRelease &&
            static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
            gsbRunGuarded([&] { gsbZoomYearMonth(*this, i); });
            emit zoomToggled();
            return true;
        }
    }
    return false;
}
