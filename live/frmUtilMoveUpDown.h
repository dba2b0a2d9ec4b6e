#pragma once
// The unit-data shift and pause view "繰上げ・繰下げ、休止": the time shifts and pauses the main
// unit held when it exported its schedule file, read-only, as two lists, with a month calendar
// that shows the day patterns of the selected entry's month and stars the days that carry a
// shift or pause. Opened from the unit-data view menu; it reads the menu's copy of the file and
// the file's project database "QVR-NET.dat".

#include "core/SingleInstance.h"
#include "live/ShiftPauseCalendar.h"
#include "live/mdlShiftPause.h"
#include "platform/Database.h"

#include <QDate>
#include <QWidget>
#include <array>
#include <memory>
#include <vector>

class QFrame;
class QLabel;
class QPushButton;
class QTabWidget;
class SpreadGrid;
class frmUtilMenu;

class frmUtilMoveUpDown : public QWidget, public SingleInstance<frmUtilMoveUpDown> {
    Q_OBJECT
public:
    frmUtilMoveUpDown();
    ~frmUtilMoveUpDown() override;

    // The menu's button: the view shows in the menu's place. Null when the file's database
    // cannot be opened (message 67; the menu comes back).
    static frmUtilMoveUpDown *openFromMenu(frmUtilMenu &menu);

    const ShiftPauseCalendar &calendar() const { return *mCalendar; }

    QTabWidget *tabMode;
    std::array<SpreadGrid *, 2> sstUpDown{};
    QFrame *picMonth;
    QLabel *lblMonth;
    SpreadGrid *sstMonth;
    QPushButton *cmdBack;

private slots:
    void tabMode_Click();

private:
    bool Form_Load(const frmUtilMenu &menu);
    void sbReadShiftPauseFile(int list, const QByteArray &file);
    void sbSelectionStep(int list);

    Database gdbSchedule;
    std::unique_ptr<ShiftPauseCalendar> mCalendar;
    std::array<std::vector<ShiftPauseRow>, 2> mRows;
    QDate mdToday;
    int mTodayFlags = 0;
};
