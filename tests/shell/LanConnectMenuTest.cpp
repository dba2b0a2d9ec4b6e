// The LAN connection settings as the main menu opens them: a child window of the main window
// that hands the menu back, with the network settings re-read, when it closes.

#include "core/ProgramState.h"
#include "session/frmSetLanConnect.h"
#include "shell/StartRoutine.h"
#include "shell/frmMain.h"
#include "shell/frmMainMenu.h"
#include "tests/shell/StartUpFixture.h"

#include <QCheckBox>
#include <QMdiArea>
#include <QPointer>
#include <QPushButton>
#include <QTest>

namespace {

class LanConnectMenuTest : public StartUpFixture {};

TEST_F(LanConnectMenuTest, MenuButtonTenOpensTheSettingsAndStoringReturnsToTheMenu)
{
    ASSERT_TRUE(gfnfStartProgram(environment(QStringLiteral("/school"))));
    frmMainMenu *menu = frmMainMenu::loaded();
    auto *button = menu->findChild<QPushButton *>(QStringLiteral("cmdMenu_10"));
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(button->isEnabled());
    const bool lanUse = gState().gfNetworkUse;

    button->click();

    QPointer<frmSetLanConnect> screen = frmSetLanConnect::loaded();
    ASSERT_FALSE(screen.isNull());
    EXPECT_EQ(frmMain::loaded()->mdiArea->findChild<frmSetLanConnect *>(), screen);
    EXPECT_TRUE(screen->isVisible());
    EXPECT_FALSE(menu->isVisible());
    EXPECT_EQ(screen->chkLanUse->isChecked(), lanUse);

    screen->chkLanUse->click();
    gState().gfNetworkUse = lanUse; // the menu must take the stored value, not this one
    QTest::mouseClick(screen->cmdEntry, Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(screen.isNull());
    QTRY_VERIFY(menu->isVisible());
    EXPECT_TRUE(menu->isEnabled());
    EXPECT_EQ(gState().gfNetworkUse, !lanUse);
}

} // namespace
