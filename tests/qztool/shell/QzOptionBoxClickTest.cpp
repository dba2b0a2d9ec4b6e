// The adapter tool's option buttons and check boxes take a click on the blank part right of
// their caption: the start dialog of a setting runs the way so chosen, and no session with the
// unit when that way needs none; a check box of the tool's screens follows a click there as one
// on its caption.
#include "qztool/adapters/frmSettingNew.h"
#include "qztool/adapters/frmSettingQZ.h"
#include "tests/qztool/shell/QzSessionFixture.h"
#include "tests/support/HandClick.h"
#include "tests/support/TestWait.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

namespace {

class QzOptionBoxClickTest : public QzSessionFixture {
protected:
    void SetUp() override
    {
        QzSessionFixture::SetUp();
        normalStart(false);
        ASSERT_TRUE(frmMain::Main(environment));
        ASSERT_TRUE(testWaitFor([] { return frmMain::loaded()->popupEnabled(); }));
        gQz().gfNetworkUse = true;
        unit.recorder().clear();
    }
    void TearDown() override
    {
        frmSettingQZ::unload();
        frmSettingNew::unload();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QzSessionFixture::TearDown();
    }
    static void activate(QWidget *window)
    {
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    }
    // A click past the caption, where Qt alone takes none.
    static void clickRightOfCaption(QAbstractButton *box)
    {
        ASSERT_TRUE(box->isVisible() && box->isEnabled());
        ASSERT_GT(rightEnd(box).x(), box->fontMetrics().horizontalAdvance(box->text()) + 30);
        handClick(box, rightEnd(box));
    }
};

TEST_F(QzOptionBoxClickTest, TheStartDialogRunsTheWayClickedBesideItsCaption)
{
    frmMain::loaded()->mnuSettingQZ->trigger();
    frmSettingNew *dialog = frmSettingNew::loaded();
    ASSERT_TRUE(dialog);
    activate(dialog);
    ASSERT_TRUE(dialog->optMode[2]->isChecked()); // the unit's list, as the dialog offers it with the LAN on

    clickRightOfCaption(dialog->optMode[0]);
    EXPECT_TRUE(dialog->optMode[0]->isChecked());
    EXPECT_FALSE(dialog->optMode[2]->isChecked());
    QTest::mouseClick(dialog->cmdOk, Qt::LeftButton);
    EXPECT_FALSE(hubLoaded());
    ASSERT_TRUE(testWaitFor([] { return frmSettingQZ::loaded() != nullptr; }));
    EXPECT_TRUE(clientCommands().isEmpty());
}

TEST_F(QzOptionBoxClickTest, ACheckBoxFollowsAClickBesideItsCaption)
{
    frmMain::loaded()->mnuSettingOption->trigger();
    frmSetOption *options = frmSetOption::loaded();
    ASSERT_TRUE(options);
    activate(options);
    ASSERT_FALSE(options->chkUseNetwork->isChecked());
    clickRightOfCaption(options->chkUseNetwork);
    EXPECT_TRUE(options->chkUseNetwork->isChecked());
    EXPECT_TRUE(options->chkNetworkPort->isEnabled());
    clickRightOfCaption(options->chkUseNetwork);
    EXPECT_FALSE(options->chkUseNetwork->isChecked());
    EXPECT_FALSE(options->chkNetworkPort->isEnabled());
}

} // namespace
