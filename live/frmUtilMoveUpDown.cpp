/*
 * Shows the shift list and the pause list of a unit's schedule file on two tabs, beside a month
 * calendar that follows the selected row. Opening has a fixed order: the file's database is
 * opened, the day and its flags are taken from the menu, both lists are read from the menu's
 * bytes, and only then does the first selection step draw the calendar. Mouse, key and tab events
 * end in that same step, which looks the row up in the lists that filled the grids.
 */
#include "live/frmUtilMoveUpDown.h"

#include "core/FormKeys.h"
#include "core/MainWindowRef.h"
#include "core/ProgramState.h"
#include "core/ScreenKit.h"
#include "core/mdlErrorReport.h"
#include "core/mdlInput.h"
#include "core/mdlSub.h"
#include "editors/EditorScreen.h"
#include "live/ShiftPauseLists.h"
#include "live/UtilScreenParts.h"
#include "live/UnitExportArea.h"
#include "live/frmUtilMenu.h"
#include "live/mdlUtilMenu.h"
#include "platform/SpreadGrid.h"
#include "platform/Twips.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>

namespace {

constexpr int kWidth = 620;
constexpr int kHeight = 420;
// The table as it stands in a table frame: 21 bytes before it.
constexpr int kTableFrameStart = UnitExport::ShiftPauseTable - kShiftPauseFrameTable;

} // namespace

frmUtilMoveUpDown::frmUtilMoveUpDown()
{
    setObjectName(QStringLiteral("frmUtilMoveUpDown"));
    setWindowTitle(QStringLiteral("繰上げ・繰下げ、休止"));
    setFormSize(this, kWidth * Twips::PerPixel, kHeight * Twips::PerPixel);

    tabMode = named(new QTabWidget(this), "tabMode", {10, 10, 320, 340});
    const char *tabs[] = {"繰上げ・繰下げ", "休止"};
    for (int i = 0; i < 2; ++i) {
        auto *page = new QWidget;
        sstUpDown[i] = gfnShiftPauseListGrid(page, i, {4, 4, 300, 290});
        tabMode->addTab(page, QString::fromUtf8(tabs[i]));
        connectGuarded(sstUpDown[i], &SpreadGrid::MouseUp, this, [this, i] { sbSelectionStep(i); });
        connectGuarded(sstUpDown[i], &SpreadGrid::KeyUp, this, [this, i] { sbSelectionStep(i); });
    }
    // A click on a tab header shows that tab's list, and the calendar its selected entry's month.
    connectGuarded(tabMode, &QTabWidget::currentChanged, this, [this](int index) {
        // Enabling comes first, because a disabled widget does not take the focus.
        tabMode_Click();
        sstUpDown[index]->setFocus();
        sbSelectionStep(index);
    });
    // Clicking the header already in front changes no index, so currentChanged stays silent and
    // this handler runs the step. A click beside the headers gives -1, which the first comparison
    // turns away before the array is indexed.
    connectGuarded(tabMode, &QTabWidget::tabBarClicked, this, [this](int index) {
        if (index != tabMode->currentIndex() || !sstUpDown[index]->isVisible())
            return;
        sbSelectionStep(index);
        gsbSetFocusSafe(sstUpDown[index]);
    });

    picMonth = named(new QFrame(this), "picMonth", {340, 10, 270, 328});
    const MonthCalendarControls month = gfnBuildMonthCalendar(picMonth);
    lblMonth = month.lblMonth;
    sstMonth = month.sstMonth;
    mCalendar = std::make_unique<ShiftPauseCalendar>(month);

    cmdBack = named(new QPushButton(QStringLiteral("戻る"), this), "cmdBack", {kWidth - 110, kHeight - 44, 100, 34});
    cmdBack->setToolTip(QStringLiteral("本体設定情報画面に戻ります。"));
    connect(cmdBack, &QPushButton::clicked, this, [this] { childWindowFrame(this)->close(); });
    setFormButtons(this, nullptr, cmdBack);
}

frmUtilMoveUpDown::~frmUtilMoveUpDown() { gsbCloseDatabase(gdbSchedule); }

frmUtilMoveUpDown *frmUtilMoveUpDown::openFromMenu(frmUtilMenu &menu)
{
    frmUtilMoveUpDown *form = load();
    // Loading comes before showView, so a failed load leaves the menu in place and the form goes
    // away without having been shown.
    if (!form->Form_Load(menu)) {
        unload();
        return nullptr;
    }
    menu.showView(form);
    form->sstUpDown[0]->setFocus();
    return form;
}

bool frmUtilMoveUpDown::Form_Load(const frmUtilMenu &menu)
{
    sstUpDown[0]->setColHiddenAt(5, !gState().gfDebugMode);
    try {
        gdbSchedule.open(gfnsUnitDatabasePath(gState().gsAppPath), Database::Mode::ReadOnly);
    } catch (...) {
        // Without the file's database there is no calendar: the view does not open, and the
        // program with its open project goes on. A database another program holds is told by
        // its cause.
        frmUtilMenu::tellUnusableFile();
        return false;
    }
    mdToday = menu.todayDate();
    mTodayFlags = menu.mbEditedFlg;
    tabMode->setCurrentIndex(0);
    sbReadShiftPauseFile(0, menu.fileBytes());
    sbReadShiftPauseFile(1, menu.fileBytes());
    // Called directly, because setCurrentIndex emits nothing when tab 0 is already in front.
    tabMode_Click();
    gsbRunGuarded([this] { sbSelectionStep(0); });
    return true;
}

void frmUtilMoveUpDown::sbReadShiftPauseFile(int list, const QByteArray &file)
{
    // Emptied first, so that a table that cannot be read leaves no rows and the grid is then
    // filled from an empty list.
    mRows[list].clear();
    gsbRunGuarded([&] {
        mRows[list] = sbReadShiftPauseTable(gfnExportRange(file, kTableFrameStart, kShiftPauseFrameSize),
                                            ShiftPauseList(list), {true, true});
    });
    gsbShowShiftPauseRows(*sstUpDown[list], mRows[list]);
}

void frmUtilMoveUpDown::tabMode_Click()
{
    const int shown = tabMode->currentIndex();
    for (int i = 0; i < 2; ++i)
        sstUpDown[i]->setEnabled(i == shown);
}

// The calendar follows the selected entry: a complete row shows its month.
void frmUtilMoveUpDown::sbSelectionStep(int list)
{
    // Grid rows count from 1 and the vector from 0, so row 3 is entry 2. Without a valid row the
    // calendar keeps the month it shows.
    const int row = sstUpDown[list]->ActiveRow();
    if (row < 1 || row > int(mRows[list].size()))
        return;
    const ShiftPauseRow &entry = mRows[list][row - 1];
    if (!gfnfRowComplete(entry, ShiftPauseList(list)))
        return;
    const QDate date = QDate::fromString(entry.date, QStringLiteral("yyyy/MM/dd"));
    // An entry dated 2024/05/09 shows May 2024. Both lists are handed over whichever tab is in
    // front, so the marks do not depend on the tab.
    mCalendar->sbShowMonthCalendar(gdbSchedule, date.year(), date.month(),
                                   CalendarMarkSource{&mRows[0], &mRows[1], mdToday, mTodayFlags});
}
