#pragma once
// The unit-data annual view "年間スケジュール": the annual schedule held in a schedule file the
// main unit exported, read-only: six months of the ten-year calendar computed from the file's
// project database after the unit's own day table was merged into its special days, with the
// unit's shifts, pauses and today starred. No session, painting, zoom or printing. Opened from
// the unit-data view menu.

#include "core/SingleInstance.h"
#include "live/YearCalendarForm.h"
#include "platform/Database.h"

class frmUtilMenu;

class frmUtilYear : public YearCalendarForm, public SingleInstance<frmUtilYear> {
    Q_OBJECT
public:
    frmUtilYear();
    ~frmUtilYear() override;

    // The menu's button: the view shows in the menu's place. Null when the file's database
    // cannot be opened (message 67; the menu comes back).
    static frmUtilYear *openFromMenu(frmUtilMenu &menu);

    YearScreen &screen() { return *mScreen; }

private:
    bool Form_Load(frmUtilMenu &menu);

    Database gdbSchedule;
    YearScreen *mScreen = nullptr;
};
