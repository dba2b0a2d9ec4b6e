/*
 * Maps menu indexes to the functions that open the screens. A caller finds the row with
 * gfnMenuScreen, or first asks gfnfMenuScreenAvailable, and then calls the row's open pointer.
 * Screens that work with the current project get a bundle of callbacks onto the main menu, built
 * at the moment of opening. With no menu loaded the bundle goes out as it was constructed, with
 * nothing filled in.
 */
#include "shell/MainMenuDispatch.h"

#include "devicedata/frmFileMake.h"
#include "devicedata/frmSetSetting.h"
#include "devicedata/frmUtilFirmUp.h"
#include "editors/frmPrgDayPattern.h"
#include "editors/frmPrgYear.h"
#include "editors/frmSetMessage.h"
#include "editors/frmShowSchedule.h"
#include "live/frmNetDayStep.h"
#include "live/frmNetManualBroadcast.h"
#include "live/frmNetMoveUpDown.h"
#include "live/frmNetYear.h"
#include "live/frmUtilMenu.h"
#include "session/FileMakeUnitLink.h"
#include "session/frmNetReceive.h"
#include "session/frmNetSendReceive.h"
#include "session/frmSetLanConnect.h"
#include "shell/frmMainMenu.h"

#include <QPointer>
#include <algorithm>

namespace {
// ScreenOpener is a plain function pointer and can carry no state, so whatever a screen needs is
// either fixed inside its opener or fetched there when it is called.
void openFirmwareUpdate() { frmUtilFirmUp::openFromMenu(); }
void openSetMessage() { frmSetMessage::openFromMenu(); }
void openPrgDayPattern() { frmPrgDayPattern::openFromMenu(); }
void openYear() { frmPrgYear::openFromMenu(); }
void openScheduleView() { frmShowSchedule::openFromMenu(); }
void openUnitSettings() { frmSetSetting::openFromMenu(); }
void openLanConnect() { frmSetLanConnect::openFromMenu(); }
void openManualBroadcast() { frmNetManualBroadcast::openFromMenu(); }
// Indexes 12 and 16 open the same screen; only the mode code passed here and in the next opener
// tells them apart.
void openTodaySchedule() { frmNetDayStep::openFromMenu(ShowModeCode::smToday); }
void openScheduleCheck() { frmNetDayStep::openFromMenu(ShowModeCode::smCheck); }
void openMoveUpDown() { frmNetMoveUpDown::openFromMenu(); }
void openNetYear() { frmNetYear::openFromMenu(); }

// The unit-data view menu takes the main menu's place only once a file was accepted.
void openUtilMenu()
{
    UtilMenuHost host;
    if (QPointer<frmMainMenu> menu = frmMainMenu::loaded()) {
        // The lambda keeps its own QPointer, which Qt sets to null when the menu is destroyed. A
        // screen that outlives the menu can therefore still call this, and nothing happens.
        host.msbGetSetting = [menu](bool fNetwork) {
            if (menu)
                menu->msbGetSetting(fNetwork);
        };
        host.hideMainMenu = [menu] {
            if (menu)
                menu->msbHideMenu();
        };
    }
    frmUtilMenu::openFromMenu(host);
}

// The transfer screens open a received schedule file as the project through the menu.
NetReceiveProject menuNetProject()
{
    NetReceiveProject project;
    if (QPointer<frmMainMenu> menu = frmMainMenu::loaded()) {
        // Asked anew at each call, so the path follows a project loaded after the screen was
        // opened. Once the menu is gone the path is empty and msbLoadFile reports false.
        project.msFullFileName = [menu] { return menu ? menu->msFullFileName() : QString(); };
        project.msbLoadFile = [menu](const QString &path) { return menu && menu->msbLoadFile(path); };
    }
    return project;
}

void openNetReceive() { frmNetReceive::openFromMenu(menuNetProject()); }
void openNetSendReceive() { frmNetSendReceive::openFromMenu(menuNetProject()); }

// The device-data screen names the schedule on the menu, which the next save writes into the
// project file's header, and tells it of the schedule file it made.
FileMakeProject menuProject()
{
    FileMakeProject project;
    // The plain pointer is used only while this function runs; the two callbacks, which run later,
    // each wrap it in a QPointer of their own.
    if (frmMainMenu *menu = frmMainMenu::loaded()) {
        ProjectFileService &files = menu->projectFiles();
        // The file and the two names are read once, as the screen opens. Later changes travel the
        // other way, from the screen to the menu, through the two callbacks below.
        project.loadedFile = files.msFullFileName;
        project.headerScheduleName = files.display().headerScheduleName;
        project.scheduleName = files.display().lblScheduleName;
        project.setScheduleName = [menu = QPointer<frmMainMenu>(menu)](const QString &name) {
            if (menu)
                menu->projectFiles().setScheduleName(name);
        };
        project.scheduleFileMade = [menu = QPointer<frmMainMenu>(menu)](const QString &path) {
            if (menu)
                menu->projectFiles().scheduleFileMade(path);
        };
    }
    return project;
}

void openFileMake() { frmFileMake::openFromMenu(menuProject()); }

// Index 14 reuses the screen of index 5. The mode mkUnit and the link factory make the difference;
// the factory is handed over here, not called.
void openFileWrite() { frmFileMake::openFromMenu(menuProject(), mkUnit, &FileMakeUnitLink::create); }
}

// Entries without an opener belong to screens of the schedule editors, the device data, the
// link sessions and the live unit functions that this program does not contain yet; each is
// plugged in here when its screen lands.
const std::vector<MenuScreen> &gMenuScreens()
{
    // Built at the first call and kept, unchanged, until the program ends, so the pointers that
    // gfnMenuScreen gives out stay valid. Several indexes may name the same screen, but each index
    // may stand here only once.
    static const std::vector<MenuScreen> screens{
        {0, QStringLiteral("frmSetMessage"), QStringLiteral("チャイム、メッセージのコメント登録・修正を行います。"), openSetMessage},
        {1, QStringLiteral("frmPrgDayPattern"), QStringLiteral("日課パターンの登録・修正を行います。"), openPrgDayPattern},
        {2, QStringLiteral("frmPrgYear"), QStringLiteral("年間スケジュールを作成します。"), openYear},
        {3, QStringLiteral("frmShowSchedule"), QStringLiteral("年間スケジュールを確認します。"), openScheduleView},
        {4, QStringLiteral("frmSetSetting"), QStringLiteral("QVR-X740装置設定を登録します。"), openUnitSettings},
        {5, QStringLiteral("frmFileMake"), QStringLiteral("QVR-X740用のスケジュール、音声データファイルを作成します。"), openFileMake},
        {10, QStringLiteral("frmSetLanConnect"), QStringLiteral("QVR-X740とのネットワーク接続設定を登録します。"), openLanConnect},
        {11, QStringLiteral("frmNetManualBroadcast"), QStringLiteral("手動放送を行います。"), openManualBroadcast},
        {12, QStringLiteral("frmNetDayStep"), QStringLiteral("本日のスケジュールを確認、修正します。"), openTodaySchedule},
        {13, QStringLiteral("frmNetMoveUpDown"), QStringLiteral("放送時刻の繰上げ・繰下げ、放送休止を設定します。"), openMoveUpDown},
        {14, QStringLiteral("frmFileMake"), QStringLiteral("QVR-X740にスケジュール、音声ファイルの書き込みを行います。"), openFileWrite},
        {15, QStringLiteral("frmNetReceive"), QStringLiteral("QVR-X740からスケジュール、音源、リモート放送の履歴を読み込みます。"), openNetReceive},
        {16, QStringLiteral("frmNetDayStep"), QStringLiteral("本日スケジュールを確認します。"), openScheduleCheck},
        {17, QStringLiteral("frmNetYear"), QStringLiteral("年間スケジュールを変更します。"), openNetYear},
        {MenuService::FirmwareUpdate, QStringLiteral("frmUtilFirmUp"), QString(), openFirmwareUpdate},
        {MenuService::UnitDataView, QStringLiteral("frmUtilMenu"), QString(), openUtilMenu},
        {MenuService::SendReceive, QStringLiteral("frmNetSendReceive"), QString(), openNetSendReceive},
    };
    return screens;
}

const MenuScreen *gfnMenuScreen(int index)
{
    const std::vector<MenuScreen> &screens = gMenuScreens();
    // The index is searched for, never used as a position: the numbers have gaps, and index 10,
    // for example, is the seventh row. If an index were entered twice, the first row would win.
    const auto found = std::find_if(screens.begin(), screens.end(), [index](const MenuScreen &s) { return s.index == index; });
    return found == screens.end() ? nullptr : &*found;
}

bool gfnfMenuScreenAvailable(int index)
{
    // An unknown index and a row with a null opener both give false, so after true the row's open
    // pointer can be called without another test.
    const MenuScreen *entry = gfnMenuScreen(index);
    return entry && entry->open;
}
