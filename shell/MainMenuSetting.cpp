/*
 * Turns the user's rights, the project's settings and the LAN flag into the state of the main
 * menu's controls. sbSetUserRight has to run first: it writes the button tags and fills the
 * MainMenuRights that sbMenuEnabled reads later. msbGetSetting loads a project's values into
 * gState(), which the whole program shares. All three end up in enableNetworkButtons, which works
 * the state out again from tags and LAN flag, so no earlier enabled state has to be remembered.
 */
#include "shell/MainMenuSetting.h"

#include "core/HandledError.h"
#include "core/ProgramState.h"
#include "core/mdlErrorReport.h"
#include "core/mdlLocalSetting.h"
#include "platform/Database.h"
#include "platform/StdDialogs.h"
#include "platform/YieldSeam.h"

#include <QDir>
#include <array>

namespace {

constexpr int kLastSpanYear = 2050;
constexpr int kSpanYears = 10;
constexpr int kNoSuchPassword = 3031;
constexpr int kCannotOpenFile = 31037;

const QString tagAllowed = QStringLiteral("1");

// Only the exact text "1" allows. An empty tag, as on a button never tagged, refuses, and so does
// any other number.
bool allowed(const MenuControl &control) { return control.tag() == tagAllowed; }

// Buttons of each panel and the right each answers to, applied in this order so the later,
// finer rights override the network right for their buttons.
constexpr std::array<int, 6> scheduleButtons{0, 1, 2, 3, 4, 5};
constexpr std::array<int, 8> networkButtons{10, 11, 12, 13, 14, 15, 16, 17};
// With right 2 at 1 and right 4 at 0, button 12 is first tagged "1" and then "0". Button 16 is not
// listed here, so it keeps the tag of right 2.
constexpr struct {
    int button;
    int right;
} finerRights[] = {{10, 3}, {12, 4}, {13, 4}, {17, 4}, {14, 5}, {15, 5}, {11, 6}};

void setTags(MainMenuControls &menu, const UserRights &user)
{
    for (int i : scheduleButtons)
        menu.button(i).setTag(QString::number(user.right(1)));
    for (int i : networkButtons)
        menu.button(i).setTag(QString::number(user.right(2)));
    for (const auto &finer : finerRights)
        menu.button(finer.button).setTag(QString::number(user.right(finer.right)));
}

void moveTo(MenuControl &control, const QPoint &topLeft)
{
    // moveTopLeft shifts the rectangle and keeps its size; setting only its top-left corner would
    // stretch it instead.
    QRect geometry = control.geometry();
    geometry.moveTopLeft(topLeft);
    control.setGeometry(geometry);
}

// The network checks alone, perhaps with manual broadcast, in a narrow window.
void compactLayout(MainMenuControls &menu, MainMenuRights &rights, const UserRights &user)
{
    rights.miFocusMenu = 16;
    moveTo(menu.button(16), menu.button(10).geometry().topLeft());
    // This layout is used when rights 3, 4 and 5 are all 0, so the tags can leave only button 16
    // and button 11 visible. That is why 16 may take the place of 10, and 11 that of 12.
    for (int i : networkButtons)
        menu.button(i).setVisible(allowed(menu.button(i)));

    QRect window = menu.window->geometry();
    window.setWidth(431);
    QRect panel = menu.picNetwork->geometry();
    panel.moveLeft(60);
    panel.setWidth(308);
    MenuControl &exit = menu.button(99);
    if (user.right(6) != 0) {
        moveTo(menu.button(11), menu.button(12).geometry().topLeft());
        moveTo(exit, {226, 300});
    } else {
        panel.setHeight(125);
        moveTo(exit, {226, 182});
    }
    menu.picNetwork->setGeometry(panel);
    // Must follow the move of the exit button. QRect::bottom() is the last row inside the
    // rectangle, hence the + 1; the 40 is the margin below. An exit button at 182 with a height of
    // 30 ends at row 211 and gives a window height of 252.
    window.setHeight(exit.geometry().bottom() + 1 + 40);
    menu.window->setGeometry(window);
}

void placeSecretLabel(MainMenuControls &menu)
{
    const QRect client = menu.window->geometry();
    QRect label = menu.lblSecret->geometry();
    // Right and bottom of a QRect are inclusive, so in a window 431 wide the label's last column
    // is 430. The window must have its final size by now, which is why this runs after
    // compactLayout.
    label.moveBottomRight(QPoint(client.width() - 1, client.height() - 1));
    menu.lblSecret->setGeometry(label);
}

// The LAN-settings button follows its right; the unit's functions need the LAN function too.
void enableNetworkButtons(MainMenuControls &menu)
{
    const bool network = gState().gfNetworkUse;
    // Button 10 opens the LAN connection settings. If it depended on the LAN flag too, those
    // settings could not be reached while the LAN function is off.
    menu.button(10).setEnabled(allowed(menu.button(10)));
    for (int i = 11; i <= 17; ++i)
        menu.button(i).setEnabled(allowed(menu.button(i)) && network);
    menu.mnuSendReceive->setEnabled(network);
}

// Everything of the menu that follows the user's rights or the program's state.
void applyMenuState(MainMenuControls &menu, const MainMenuRights &rights)
{
    menu.mnuFile->setEnabled(rights.mfScheduleRight);
    menu.mnuSetting->setEnabled(rights.mfSettingRight);
    menu.mnuSettingPassword->setEnabled(rights.mfPasswordRight);
    menu.mnuHelp->setEnabled(true);
    enableNetworkButtons(menu);
}

// Reads the rows that change how times are entered, and purges the special days of years
// already past. Flags are set as their rows are read.
void readProjectSetting(const QString &path, int currentYear)
{
    Database db(path);
    Statement rows(db, QStringLiteral("SELECT fldSettingNo, fldValue1 FROM tblSetting WHERE fldSettingNo IN (101, 10, 9, 11)"));
    ProgramState &state = gState();
    // The rows may come in any order, as no case depends on another. A setting without a row
    // leaves the value in gState() as it was.
    while (rows.next()) {
        const int value = rows.value(1).toInt();
        switch (rows.value(0).toInt()) {
        case 9:
            state.gfUseSecond = value == 1;
            break;
        case 10:
            // The school edition keeps the time signal off whatever the row says.
            state.gfUseTimeSignal = value == 1 && !state.gfSchoolMode;
            break;
        case 11:
            state.gfUseClockDevice = value != 0;
            break;
        case 101:
            // The row holds the year without its century: 24 becomes 2024.
            state.giStartYear = value + 2000;
            break;
        default:
            break;
        }
    }
    // Editing a project is not what this is: the project stays unedited.
    if (state.giStartYear < currentYear)
        db.execute(QStringLiteral("DELETE FROM tblYear WHERE fldYear < ?"), {currentYear});
}

} // namespace

int gfniStartYear(int currentYear)
{
    // The span counts its first year: 2041 + 9 is 2050 and still fits, while 2045 + 9 is 2054, so
    // 2045 also gives 2041.
    return currentYear + kSpanYears - 1 > kLastSpanYear ? kLastSpanYear - kSpanYears + 1 : currentYear;
}

bool sbSetUserRight(MainMenuControls &menu, MainMenuRights &rights)
{
    UserRights user;
    // A user id of 0 or below is the master. No rights are read for it; all are set to 1, so the
    // tests further down need no special case.
    rights.mfPasswordRight = gState().giUserId <= 0;
    if (rights.mfPasswordRight) {
        user.rights.fill(1);
        for (int i : scheduleButtons)
            menu.button(i).setTag(tagAllowed);
        for (int i : networkButtons)
            menu.button(i).setTag(tagAllowed);
    } else {
        if (!gfnfGetUserSetting(gState().giUserId, user))
            return false;
        setTags(menu, user);
    }
    rights.mfScheduleRight = user.right(1) == 1;
    rights.mfNetworkRight = user.right(2) == 1;
    // Without the schedule functions the Setting menu is left to those who change the unit's schedule.
    rights.mfSettingRight = rights.mfScheduleRight || user.right(4) == 1;

    if (rights.mfScheduleRight && rights.mfNetworkRight) {
        menu.optMode0->select();
        rights.miFocusMenu = 0;
    } else {
        // With only one panel to offer there is nothing to choose. A user with neither right 1 nor
        // right 2 gets the network panel.
        menu.optMode0->setVisible(false);
        menu.optMode1->setVisible(false);
        menu.picSchedule->setVisible(rights.mfScheduleRight);
        menu.picNetwork->setVisible(!rights.mfScheduleRight);
        if (rights.mfScheduleRight) {
            rights.miFocusMenu = 0;
        } else {
            menu.lblLoadFileName->setVisible(false);
            menu.lblLoadFileDate->setVisible(false);
            rights.miFocusMenu = 10;
            // The focus goes to the first of buttons 10, 12 and 14 whose right is exactly 1, and
            // stays on 10 if none is. compactLayout sets it to 16 itself.
            if (user.right(3) != 0 || user.right(4) != 0 || user.right(5) != 0) {
                if (user.right(3) == 1)
                    rights.miFocusMenu = 10;
                else if (user.right(4) == 1)
                    rights.miFocusMenu = 12;
                else if (user.right(5) == 1)
                    rights.miFocusMenu = 14;
            } else {
                compactLayout(menu, rights, user);
            }
        }
    }
    placeSecretLabel(menu);
    applyMenuState(menu, rights);
    return true;
}

void sbMenuEnabled(MainMenuControls &menu, const MainMenuRights &rights, bool fEnabled)
{
    // showBusy may be unset, and calling an empty std::function throws, hence the test here and
    // below.
    if (!fEnabled && menu.showBusy)
        menu.showBusy(true);
    menu.window->setEnabled(fEnabled);
    if (fEnabled) {
        applyMenuState(menu, rights);
        if (menu.showBusy)
            menu.showBusy(false);
        // Comes last, since a button that is still disabled would not take the focus.
        menu.button(rights.miFocusMenu).setFocusSafe();
    } else {
        menu.mnuFile->setEnabled(false);
        menu.mnuHelp->setEnabled(false);
    }
    gsbProcessEvents();
}

void msbGetSetting(MainMenuControls &menu, bool fNetwork, const QDate &today)
{
    const QString file = fNetwork ? QStringLiteral("QVR-NET.dat") : QStringLiteral("QVR-PC.dat");
    try {
        readProjectSetting(QDir(gState().gsAppPath).filePath(file), today.year());
    } catch (...) {
        // The purge of past years that the program folder refuses is told; the project stays open.
        if (tellRefusedWrite(std::current_exception()))
            return;
        const ErrorInfo error = handledError();
        QString detail;
        switch (error.number) {
        case kNoSuchPassword:
        case DbErrorNo::NotADatabase:
            detail = QStringLiteral("データベースエラー：") + error.description;
            break;
        case DbErrorNo::FileInUse:
        case kCannotOpenFile:
            detail = QStringLiteral("データベースオープンエラー：") + error.description;
            break;
        default:
            // detail stays empty here, so an error already reported does not bring up the debug
            // box as well.
            gsbErrorReport(QString(), false, error);
            break;
        }
        if (gState().gfDebugMode && !detail.isEmpty())
            StdDialogs::messageBox(QStringLiteral("ファイルオープンエラー！\r") + detail, 0, mbbOk);
        return;
    }
    gfnfGetNetworkSetting();
    // Replaces the year read from row 101, which has served its purpose in the purge; doing this
    // earlier would let the read overwrite it. The buttons follow last because they depend on the
    // LAN flag.
    gState().giStartYear = gfniStartYear(today.year());
    enableNetworkButtons(menu);
}
