// The schedule view as the main menu opens it: a child window of the main window that hands
// the menu back when the operator leaves it.

#include "core/ScreenFocus.h"
#include "editors/frmShowSchedule.h"
#include "platform/SpreadGrid.h"
#include "shell/StartRoutine.h"
#include "shell/frmMain.h"
#include "shell/frmMainMenu.h"
#include "tests/shell/StartUpFixture.h"

#include <QComboBox>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QTest>

namespace {

class ShowScheduleMenuTest : public StartUpFixture {};

TEST_F(ShowScheduleMenuTest, MenuButtonThreeOpensTheViewAndBackReturnsToTheMenu)
{
    ASSERT_TRUE(gfnfStartProgram(environment(QStringLiteral("/school"))));
    frmMainMenu *menu = frmMainMenu::loaded();
    auto *button = menu->findChild<QPushButton *>(QStringLiteral("cmdMenu_3"));
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(button->isEnabled());

    QTest::mouseClick(button, Qt::LeftButton);

    QPointer<frmShowSchedule> view = frmShowSchedule::loaded();
    ASSERT_FALSE(view.isNull());
    EXPECT_EQ(frmMain::loaded()->mdiArea->findChild<frmShowSchedule *>(), view);
    EXPECT_TRUE(view->isVisible());
    EXPECT_TRUE(view->isEnabled());
    EXPECT_FALSE(menu->isVisible());
    EXPECT_EQ(view->cboYear->count(), 10);
    EXPECT_GE(view->cboMonth->currentIndex(), 0); // the months around today are drawn
    auto *frame = qobject_cast<QMdiSubWindow *>(view->parentWidget());
    ASSERT_NE(frame, nullptr);
    EXPECT_FALSE(frame->windowFlags().testFlag(Qt::WindowSystemMenuHint));
    EXPECT_FALSE(frame->windowFlags().testFlag(Qt::WindowCloseButtonHint));

    QTest::mouseClick(view->cmdBack, Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(view.isNull());
    QTRY_VERIFY(menu->isVisible());
    EXPECT_TRUE(menu->isEnabled());
    EXPECT_TRUE(menu->window()->isEnabled());
}

// The view's grids are read and take no keys: Tab passes them by, so it never lands where the
// focus cannot be seen.
TEST_F(ShowScheduleMenuTest, TabWalksTheListsAndButtonsPastTheGrids)
{
    ASSERT_TRUE(gfnfStartProgram(environment(QStringLiteral("/school"))));
    QTest::mouseClick(frmMainMenu::loaded()->findChild<QPushButton *>(QStringLiteral("cmdMenu_3")), Qt::LeftButton);
    frmShowSchedule *view = frmShowSchedule::loaded();
    ASSERT_NE(view, nullptr);
    const QList<QWidget *> stops = screenTabStops(view);
    EXPECT_TRUE(stops.contains(view->cboYear));
    EXPECT_TRUE(stops.contains(view->cmdBack));
    const QList<SpreadGrid *> grids = view->findChildren<SpreadGrid *>();
    EXPECT_EQ(grids.size(), 10);
    for (SpreadGrid *grid : grids)
        EXPECT_FALSE(stops.contains(grid)) << grid->objectName().toStdString();
    QTest::mouseClick(view->cmdBack, Qt::LeftButton);
}

} // namespace
