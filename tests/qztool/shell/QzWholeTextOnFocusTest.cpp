// Every box of the adapter tool that selects its whole text as it gets the focus does so when
// the clerk clicks into it after its text: the keys typed then replace what it held. One row a
// screen, opened from the notification area's menu as the clerk opens it, with its boxes in the
// order the clerk fills them; a box holds its old text before the click.
#include "platform/Printers.h"
#include "qztool/adapters/frmSetPrinter.h"
#include "qztool/adapters/frmSettingNew.h"
#include "qztool/adapters/frmSettingQVR.h"
#include "qztool/adapters/frmSettingQZ.h"
#include "tests/qztool/shell/QzSessionFixture.h"
#include "tests/support/HandClick.h"
#include "tests/support/TestWait.h"
#include "tests/support/TourCheck.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <functional>
#include <vector>

namespace {

struct QzFocusStop {
    const char *name;
    std::function<QWidget *()> find;   // the screen once it shows
    std::function<void()> open;        // what the clerk does to bring it up
    std::vector<BoxTyping> boxes;
    std::vector<const char *> ticks = {};   // the check boxes that open the boxes to input
    bool modal = false;                     // runs modally: left by its 戻る
};

const std::vector<QzFocusStop> &gQzFocusStops();

class QzWholeTextOnFocusTest : public QzSessionFixture, public ::testing::WithParamInterface<int> {
protected:
    void SetUp() override
    {
        QzSessionFixture::SetUp();
        Printers::replaceForTest({{QStringLiteral("Office"), QStringLiteral("USB001")}}, QDir::tempPath());
        normalStart(false);
        ASSERT_TRUE(frmMain::Main(environment));
        ASSERT_TRUE(testWaitFor([] { return frmMain::loaded()->popupEnabled(); }));
    }
    void TearDown() override
    {
        frmSettingQVR::unload();
        frmSettingQZ::unload();
        frmSettingNew::unload();
        Printers::restorePlatform();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QzSessionFixture::TearDown();
    }
    const QzFocusStop &stop() const { return gQzFocusStops()[size_t(GetParam())]; }

    TourVisitor m_visitor;
};

TEST_P(QzWholeTextOnFocusTest, TheKeysTypedAfterAClickReplaceTheText)
{
    m_visitor.visit(stop().find, stop().modal, stop().open, [this](QWidget *screen) {
        screen->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(screen));
        for (const char *tick : stop().ticks) {
            auto *box = screen->findChild<QAbstractButton *>(QLatin1String(tick));
            ASSERT_TRUE(box) << tick;
            if (!box->isChecked())
                QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2)); // on its mark
            ASSERT_TRUE(box->isChecked()) << tick;
        }
        for (const BoxTyping &typing : stop().boxes)
            clickIntoAndType(screen, typing);
        if (stop().modal)
            clickButton(screen, "cmdBack");
    });
}

// The list editor, as a new list.
void openEditor()
{
    frmMain::loaded()->mnuSettingQZ->trigger();
    frmSettingNew *start = frmSettingNew::loaded();
    ASSERT_TRUE(start && testWaitFor([start] { return start->cmdOk->isEnabled(); }));
    clickButton(start, "optMode_0");
    clickButton(start, "cmdOk");
    ASSERT_TRUE(testWaitFor([] { return frmSettingQZ::loaded() && frmSettingQZ::loaded()->isEnabled(); }));
}

const std::vector<QzFocusStop> &gQzFocusStops()
{
    static const std::vector<QzFocusStop> stops{
        {"option", [] { return frmSetOption::loaded(); }, [] { frmMain::loaded()->mnuSettingOption->trigger(); },
         {{"txtNetworkPort", "8080", "9000", "9000"}, {"txtMonitorPort", "8080", "9000", "9000"},
          {"txtRetrySpan", "12", "5", "5"}},
         {"chkUseNetwork", "chkNetworkPort", "chkUseMonitor", "chkMonitorPort"}},
        {"listEditor", [] { return frmSettingQZ::loaded(); }, openEditor,
         {{"txtRemoteCh_1", "12", "5", "5"}, {"txtRemoteCh_2", "12", "5", "5"}, {"txtComment", "AB", "XY", "XY"},
          {"txtCommentQVR", "AB", "XY", "XY"}, {"txtPort", "8080", "9000", "9000"}, {"txtDataName", "AB", "XY", "XY"}},
         {"chkPortChange"}},
        {"unitDetail", [] { return frmSettingQVR::loaded(); },
         [] {
             openEditor();
             clickButton(frmSettingQZ::loaded(), "cmdDetail");
         },
         {{"txtPort", "8080", "9000", "9000"}, {"txtKeepAlive", "12", "5", "5"}}, {"chkPortChange"}},
        {"printMargins", [] { return qz::frmSetPrinter::loaded(); },
         [] {
             openEditor();
             clickButton(frmSettingQZ::loaded(), "cmdPrint");
         },
         {{"txtMargin_0", "12", "5", "5"}, {"txtMargin_1", "12", "5", "5"}, {"txtMargin_2", "12", "5", "5"},
          {"txtMargin_3", "12", "5", "5"}, {"txtWidthLine", "3", "2", "2"}},
         {}, true},
    };
    return stops;
}

std::string stopName(const ::testing::TestParamInfo<int> &info) { return gQzFocusStops()[size_t(info.param)].name; }

INSTANTIATE_TEST_SUITE_P(EveryScreen, QzWholeTextOnFocusTest, ::testing::Range(0, int(gQzFocusStops().size())), stopName);

} // namespace
