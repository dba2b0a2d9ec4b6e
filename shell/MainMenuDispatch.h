#pragma once
// The one table from a main-menu function to the screen it opens. Each screen joins the table
// when it exists in the program; until then its entry has no opener, and the menu keeps the
// button or service item disabled (with its tooltip), so the operator never meets an empty
// screen.

#include <QString>
#include <vector>

// The service items of the hidden Setting-menu group, numbered after the buttons' indexes.
namespace MenuService {
constexpr int FirmwareUpdate = 100; // ファームウェア更新: frmUtilFirmUp
constexpr int UnitDataView = 101;   // 本体設定情報: frmUtilMenu
constexpr int SendReceive = 102;    // 設定データ転送: frmNetSendReceive
} // namespace MenuService

// Opens the function's screen. A button's screen is opened modeless as a child of the main
// window after the menu has hidden itself, and shows the menu again when it closes (also when
// it unloads itself while loading). A service item's opener does what its item does itself:
// the firmware screen shows modally only when an image was chosen, the unit-data view hides
// the menu only when a file was chosen, the transfer screen hides the menu and prepares the
// status strip.
using ScreenOpener = void (*)();

struct MenuScreen {
    int index;            // cmdMenu index 0-5, 10-17, or a MenuService number
    QString screen;       // the screen's name
    QString toolTip;      // the button's tooltip; empty for a service item
    ScreenOpener open;    // null while the screen is not part of the program
};

const std::vector<MenuScreen> &gMenuScreens();
// The entry of a button or service item; null for an index the table does not hold.
const MenuScreen *gfnMenuScreen(int index);
// True when the function can be opened in this program.
bool gfnfMenuScreenAvailable(int index);
