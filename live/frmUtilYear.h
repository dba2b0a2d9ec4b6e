#pragma once
// The unit-data annual view "年間スケジュール": the annual schedule held in a schedule file the
// main unit exported, read-only: six months of the ten-year calendar computed from the file's
// project database after the unit's own day table was merged into its special days, with the
// unit's shifts, pauses and today starred. No session, painting, zoom or printing. Opened from
// the unit-data view menu.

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
class frmUtilMenu;

class frmUtilYear : public QWidget, public SingleInstance<frmUtilYear> {
    Q_OBJECT
public:
    frmUtilYear();
    ~frmUtilYear() override;

    // The menu's button: the view shows in the menu's place. Null when the file's database
    // cannot be opened (message 67; the menu comes back).
    static frmUtilYear *openFromMenu(frmUtilMenu &menu);

    YearScreen &screen() { return *mScreen; }

    QComboBox *cboYear;
    QComboBox *cboMonth;
    QPushButton *cmdBeforeMonth;
    QPushButton *cmdNextMonth;
    QPushButton *cmdToday;
    QPushButton *cmdAllDelete;
    std::array<QLabel *, 2> lblToolBar{};
    QGroupBox *fraColorSample;
    std::array<QLabel *, 3> lblColorSample{};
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

private:
    void buildToolBar();
    void buildMonths();
    bool Form_Load(frmUtilMenu &menu);

    Database gdbSchedule;
    YearScreen *mScreen = nullptr;
};
