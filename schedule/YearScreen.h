#pragma once
// An annual-calendar screen as the annual-calendar controller (mdlYearSchedule.h) sees it. The
// offline, live and export calendars each fill a YearScreenControls with their own widgets,
// named and typed here, and keep one YearScreen over them: it holds the screen's calendar
// state and wires the controls' events to the controller, so the screens stay shells.
//
// Control arrays keep their indices: sstMonth[2] is sstMonth(2), objectName "sstMonth_2".
//
// Combo boxes: the controller reacts to the operator's choice (`activated`). When it sets a
// list index itself it does so with the combo's signals blocked and runs the matching handler
// once, so a programmatic change never reaches a handler twice and re-setting the shown index
// draws nothing.

#include "core/WaitCursor.h"
#include "schedule/YearDayStore.h"
#include "schedule/mdlCalendarGrid.h"

#include <QByteArray>
#include <QDate>
#include <QObject>
#include <QPointer>
#include <QString>
#include <array>
#include <functional>
#include <optional>

class Database;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QWidget;
class SpreadGrid;
struct PaletteHost;

constexpr int kYearGrids = 6;

struct YearScreenControls {
    QWidget *form = nullptr;
    std::array<QGroupBox *, kYearGrids> fraMonth{};   // one month each, upper row 0-2, lower 3-5
    std::array<SpreadGrid *, kYearGrids> sstMonth{};  // inside fraMonth of the same index
    std::array<QLabel *, kYearGrids> lblZoom{};       // over each frame's caption strip
    QComboBox *cboYear = nullptr;
    QComboBox *cboMonth = nullptr;
    QPushButton *cmdToday = nullptr;                  // "今日　yyyy/m/d": the date that counts as today
    QPushButton *cmdBeforeMonth = nullptr;
    QPushButton *cmdNextMonth = nullptr;
    QPushButton *cmdAllDelete = nullptr;
    QGroupBox *fraPrgTunen = nullptr;
    std::array<QPushButton *, 3> cmdShowPrgTunen{};   // base, national-holiday, yearly-holiday editor
    QLabel *lblToolBar_1 = nullptr;                   // legend of the special-day colour
    std::array<QLabel *, 3> lblColorSample{};         // legends of the other colours (live, export)
    QWidget *picLoadMessage = nullptr;                // wait panel
    QLabel *lblLoadMessage = nullptr;
    QPushButton *cmdBack = nullptr;
    QPushButton *cmdHelp = nullptr;
    QPushButton *cmdPrint = nullptr;                  // null where the screen cannot print
};

// The controls of a screen whose members carry the controller's names (lblToolBar(1) as
// lblToolBar[1]; lblColorSample where the screen has the legends).
template <class Form>
YearScreenControls gfnYearScreenControls(Form &form)
{
    YearScreenControls c;
    c.form = &form;
    c.fraMonth = form.fraMonth;
    c.sstMonth = form.sstMonth;
    c.lblZoom = form.lblZoom;
    c.cboYear = form.cboYear;
    c.cboMonth = form.cboMonth;
    c.cmdToday = form.cmdToday;
    c.cmdBeforeMonth = form.cmdBeforeMonth;
    c.cmdNextMonth = form.cmdNextMonth;
    c.cmdAllDelete = form.cmdAllDelete;
    c.fraPrgTunen = form.fraPrgTunen;
    c.cmdShowPrgTunen = form.cmdShowPrgTunen;
    c.lblToolBar_1 = form.lblToolBar[1];
    if constexpr (requires { form.lblColorSample; })
        c.lblColorSample = form.lblColorSample;
    c.picLoadMessage = form.picLoadMessage;
    c.lblLoadMessage = form.lblLoadMessage;
    c.cmdBack = form.cmdBack;
    c.cmdHelp = form.cmdHelp;
    return c;
}

// The editors of the recurring schedules, opened from the offline calendar. When one closes it
// restores and enables the calendar and redraws what it changed.
class YearBaseEditors {
public:
    virtual ~YearBaseEditors() = default;
    // 0 base schedule, 1 national holidays, 2 yearly holidays.
    virtual void showBaseEditor(int index) = 0;
};

// What the screen remembers while one month is zoomed, and the day whose tip shows.
struct YearScreenWork {
    bool nextEnabled = false;     // cmdNextMonth and cmdBeforeMonth before the zoom
    bool beforeEnabled = false;
    int zoomedLeft = 0;           // the zoomed frame's place before the zoom
    int zoomedTop = 0;
    int tipDay = 0;               // the day the grids' tool tip was set for, 0 none
};

class YearScreen : public QObject {
    Q_OBJECT
public:
    // Gives the controls their fixed design: the month names, the six grids' rows, columns and
    // headers, the wait panel hidden.
    explicit YearScreen(const YearScreenControls &controls);
    ~YearScreen() override;

    const YearScreenControls controls;

    // The screen's public variables.
    int miNowMonth = 0;   // month shown in grid 0; 0 while not chosen
    int miNowYear = 0;    // year shown in grid 0; 0 while not chosen
    int miMaxYear = 0;    // last year of the span
    bool mfZoomUp = false;

    CalendarCellMetrics metrics;   // of the month grids, for the tool tip
    YearScreenWork work;

    Database *gdbSchedule = nullptr;    // the calendar's database, open while the screen lives
    bool *edited = nullptr;             // set when tblYear changes (gfEdited offline; a send is due live)
    bool mfTodayChanged = false;        // a paint changed the date on cmdToday
    std::optional<WaitCursor> busy;     // from a busy period's start to its end, or the screen's
    QByteArray UnitShiftText;           // the unit's shift and pause table; empty offline
    YearBaseEditors *baseEditors = nullptr;
    std::function<QDate()> clock = &QDate::currentDate;   // the PC's date
    // Asked before cmdBack closes the screen; false keeps it. Unset: it always closes.
    std::function<bool()> mayClose;

    // Kept by the controller: the warning flags read at start-up, and each shown day's tool
    // tip by grid and day (1-31).
    RestDayWarnFlags restDayWarn;
    std::array<std::array<QString, 32>, kYearGrids> DayTipTable;

    // The painting areas and zoom labels the pattern palette gives its pointers.
    PaletteHost paletteHost() const;
    // The date on cmdToday; invalid when its caption holds none.
    QDate todayOnButton() const;

    // Wires navigation, the tool tip and the close button; with `painting` also the grids'
    // painting, zoom, delete-all and the editors' buttons. Each handler runs guarded: an error
    // ends it with a report.
    void connectEvents(bool painting);

signals:
    // The six months were laid out afresh (once per navigation).
    void monthsDrawn();
    // A month was zoomed, or zoomed back (mfZoomUp tells which).
    void zoomToggled();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool m_painting = false;
    // The month grids the filter watches. Destroying the form sends mouse moves to the widget
    // under the pointer while grids destroyed before it are gone.
    std::array<QPointer<SpreadGrid>, kYearGrids> m_watchedGrids;
};
