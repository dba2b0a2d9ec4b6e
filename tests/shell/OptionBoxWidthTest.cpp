// QVR-PC's option buttons and check boxes take a click on the blank part right of their
// caption, and the screen follows the choice as it follows a click on the caption: one row a
// box, its screen opened as the clerk opens it, with the control the choice enables.
#include "editors/frmPrgDayPattern.h"
#include "editors/frmPrgSyukujitu.h"
#include "editors/frmPrgYear.h"
#include "platform/Printers.h"
#include "printing/frmSetPrinter.h"
#include "session/frmSetLanConnect.h"
#include "shell/StartRoutine.h"
#include "shell/frmMain.h"
#include "shell/frmMainMenu.h"
#include "tests/shell/StartUpFixture.h"
#include "tests/support/HandClick.h"
#include "tests/support/TourCheck.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <functional>
#include <vector>

namespace {

class OptionBoxWidthTest;

struct BoxStop {
    const char *name;
    std::function<QWidget *()> find;                 // the screen once it shows
    std::function<void(OptionBoxWidthTest &)> open;  // what the clerk does to bring it up
    const char *box;
    const char *follower;                            // the control enabled exactly while the box is chosen
    bool modal = false;                              // runs modally: left by its 戻る/中止
};

const std::vector<BoxStop> &gBoxStops();

class OptionBoxWidthTest : public StartUpFixture, public ::testing::WithParamInterface<int> {
public:
    const BoxStop &stop() const { return gBoxStops()[size_t(GetParam())]; }
    void promptShows() { m_visitor.promptShows(); }

protected:
    void SetUp() override
    {
        StartUpFixture::SetUp();
        Printers::replaceForTest({{QStringLiteral("Office"), QString()}}, programFolder.path());
        ASSERT_TRUE(gfnfStartProgram(environment()));
        frmMain::loaded()->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(frmMain::loaded()));
    }
    void TearDown() override
    {
        Printers::restorePlatform();
        StartUpFixture::TearDown();
    }

    TourVisitor m_visitor;
};

TEST_P(OptionBoxWidthTest, AClickRightOfTheCaptionChoosesIt)
{
    m_visitor.visit(stop().find, stop().modal, [this] { stop().open(*this); }, [this](QWidget *screen) {
        QApplication::setActiveWindow(screen->window());
        ASSERT_TRUE(QTest::qWaitForWindowActive(screen->window()));
        auto *box = screen->findChild<QAbstractButton *>(QLatin1String(stop().box));
        auto *follower = screen->findChild<QWidget *>(QLatin1String(stop().follower));
        ASSERT_TRUE(box && follower);
        ASSERT_TRUE(box->isVisible() && box->isEnabled());
        ASSERT_FALSE(box->isChecked());
        // The point lies past the caption, where Qt alone takes no click.
        ASSERT_GT(rightEnd(box).x(), box->fontMetrics().horizontalAdvance(box->text()) + 30);
        handClick(box, rightEnd(box));
        EXPECT_TRUE(box->isChecked());
        EXPECT_TRUE(follower->isEnabled());
        if (stop().modal)
            clickButton(screen, "cmdBack");
    });
}

const std::vector<BoxStop> &gBoxStops()
{
    static const std::vector<BoxStop> stops{
        {"nightTime", [] { return QApplication::activeModalWidget(); },
         [](OptionBoxWidthTest &t) {
             t.promptShows();
             frmMainMenu::loaded()->mnuSettingOption->trigger();
         },
         "chkNightTime", "txtHour_0", true},
        {"lanUse", [] { return frmSetLanConnect::loaded(); }, [](OptionBoxWidthTest &) { frmMainMenu::loaded()->cmdMenu.at(10)->click(); },
         "chkLanUse", "chkPortChange"},
        {"holidayEditing", [] { return frmPrgSyukujitu::loaded(); },
         [](OptionBoxWidthTest &) {
             frmMainMenu::loaded()->cmdMenu.at(2)->click();
             clickButton(frmPrgYear::loaded(), "cmdShowPrgTunen_1");
         },
         "chkEditSyukujitu", "cmdSet"},
        {"dayPatternContents", [] { return frmSetPrinter::loaded(); },
         [](OptionBoxWidthTest &) {
             frmMainMenu::loaded()->cmdMenu.at(1)->click();
             clickButton(frmPrgDayPattern::loaded(), "cmdPrint");
         },
         "optObject_1", "txtDayPattern", true},
    };
    return stops;
}

std::string stopName(const ::testing::TestParamInfo<int> &info) { return gBoxStops()[size_t(info.param)].name; }

INSTANTIATE_TEST_SUITE_P(EveryKind, OptionBoxWidthTest, ::testing::Range(0, int(gBoxStops().size())), stopName);

} // namespace
