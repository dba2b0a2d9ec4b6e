#pragma once
// The annual special-day screen "年間スケジュール": six months of the ten-year calendar, each day
// with the day pattern the calendar engine gives it. The operator paints special days with the
// pattern palette, navigates, zooms a month and opens the editors of the base schedule, the
// national holidays and the yearly holidays. The annual-calendar controller does the work; the
// screen owns the controls, holds the project database open while it lives and opens the
// editors for the controller.

#include "core/SingleInstance.h"
#include "platform/Database.h"
#include "schedule/YearScreen.h"

#include <QWidget>
#include <array>

class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class SpreadGrid;

class frmPrgYear : public QWidget, public SingleInstance<frmPrgYear>, private YearBaseEditors {
    Q_OBJECT
public:
    frmPrgYear();
    ~frmPrgYear() override;

    // The main menu's button: shows the screen as a child of the main window and loads it;
    // the menu returns when it closes. Null when the screen could not open.
    static frmPrgYear *openFromMenu();

    // The calendar state the controller keeps (miNowMonth, miNowYear, miMaxYear, mfZoomUp).
    YearScreen &screen() { return *mScreen; }
    // The open project, on which the editors work while this screen lives.
    Database &project() { return gdbSchedule; }

    QComboBox *cboYear;
    QComboBox *cboMonth;
    QPushButton *cmdBeforeMonth;
    QPushButton *cmdNextMonth;
    QPushButton *cmdToday;
    QPushButton *cmdAllDelete;
    std::array<QLabel *, 2> lblToolBar{};
    std::array<QGroupBox *, kYearGrids> fraMonth{};
    std::array<SpreadGrid *, kYearGrids> sstMonth{};
    std::array<QLabel *, kYearGrids> lblZoom{};
    QGroupBox *fraPrgTunen;
    std::array<QPushButton *, 3> cmdShowPrgTunen{};
    QWidget *picLoadMessage;
    QLabel *lblLoadMessage;
    QPushButton *cmdPrint;
    QPushButton *cmdBack;
    QPushButton *cmdHelp;

protected:
    void keyReleaseEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private slots:
    bool Form_Load();
    void Form_Unload();
    void cmdHelp_Click();
    void cmdPrint_Click();

private:
    void showBaseEditor(int index) override;

    Database gdbSchedule;
    YearScreen *mScreen = nullptr;
    bool mfUnloaded = false;
};
