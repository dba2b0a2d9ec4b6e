#include "live/frmUtilYear.h"

#include "core/FormKeys.h"
#include "core/MainWindowRef.h"
#include "core/ProgramState.h"
#include "core/mdlErrorReport.h"
#include "core/mdlMsg.h"
#include "core/mdlSub.h"
#include "editors/EditorScreen.h"
#include "live/UtilScreenParts.h"
#include "live/frmUtilMenu.h"
#include "live/mdlUtilMenu.h"
#include "live/mdlYearDayTable.h"
#include "platform/SpreadGrid.h"
#include "platform/Twips.h"
#include "schedule/mdlMonthCalendar.h"
#include "schedule/mdlYearSchedule.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

namespace {

constexpr int kMsgNotScheduleFile = 67;

} // namespace

frmUtilYear::frmUtilYear() : YearCalendarForm("frmUtilYear", QStringLiteral("本体設定情報画面に戻ります。"))
{
    mScreen = new YearScreen(gfnYearScreenControls(*this));
    mScreen->gdbSchedule = &gdbSchedule;
    mScreen->connectEvents(false);
    // Read-only: the annual view has no printing, help, delete-all or editors of its own.
    for (QWidget *absent : {static_cast<QWidget *>(cmdAllDelete), static_cast<QWidget *>(fraPrgTunen),
                            static_cast<QWidget *>(cmdPrint), static_cast<QWidget *>(cmdHelp)})
        absent->hide();
    setFormButtons(this, nullptr, cmdBack);
}

frmUtilYear::~frmUtilYear()
{
    mScreen->miNowMonth = 0;
    mScreen->miNowYear = 0;
    mScreen->mfZoomUp = false;
    gsbCloseDatabase(gdbSchedule);
    // The controller watches the controls: it goes before them.
    delete mScreen;
}

frmUtilYear *frmUtilYear::openFromMenu(frmUtilMenu &menu)
{
    frmUtilYear *form = load();
    menu.showView(form);
    if (!form->Form_Load(menu)) {
        childWindowFrame(form)->close();
        return nullptr;
    }
    return form;
}

bool frmUtilYear::Form_Load(frmUtilMenu &menu)
{
    setEnabled(false);
    const QDate today = menu.todayDate();
    cmdToday->setText(QStringLiteral("今日　") + today.toString(QStringLiteral("yyyy/M/d")));
    showLegend();
    for (QLabel *label : lblZoom)
        label->setFrameShape(QFrame::NoFrame);
    gsbSpreadCellMetrics(*sstMonth[0], mScreen->metrics);
    try {
        gdbSchedule.open(gfnsUnitDatabasePath(gState().gsAppPath));
    } catch (...) {
        // Without the file's database there is no calendar: the view closes, and the program
        // with its open project goes on. A database another program holds is told by its cause.
        frmUtilMenu::tellUnusableFile();
        return false;
    }
    menu.msbGetSetting(true);
    QByteArray marks;
    // Without the unit's days the file's own calendar is shown, unmarked: the file is still the
    // one the operator chose, so nothing is said.
    if (!fnfMergeExportDayTable(gdbSchedule, menu.fileBytes(), gState().giStartYear, today, marks))
        marks.clear();
    mScreen->UnitShiftText = marks;
    bool loaded = false;
    gsbRunGuarded([&] {
        gsbFillYearList(*mScreen);
        loaded = true;
    });
    gsbEnableYearForm(*mScreen, loaded);
    setEnabled(true);
    // A calendar the file's database cannot give closes the view: the operator is told why.
    if (!loaded)
        gfniShowMsg(kMsgNotScheduleFile);
    return loaded;
}
