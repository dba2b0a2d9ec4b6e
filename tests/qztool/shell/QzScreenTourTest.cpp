// The screen tour of the adapter tool: each of its screens opened the way the operator opens it
// (the notification area's menu, then the buttons of the screen before), against the fake unit on
// 127.0.0.1, with the same checks as QVR-PC's tour (tests/support/TourCheck): the window shows
// whole (no text cut short, no value in a list or grid drawn cut with "…", in every state an
// option or tick box that shows or hides controls brings too), centred on the desktop (the tool
// has no main window), the focus is on one of its controls once it is active, Tab walks it as it
// reads and reaches every button (tests/support/TabWalkCheck.h), a way back works and opening it
// again gives the same place. Pictures go under the build folder as "tour/qz-<screen>.png"
// ("tour/<desktop>/qz-<screen>.png" when the tour runs on a real desktop, tests/support/XHand.h,
// where the desktop's judges look at each screen too). Each screen is also closed from its title
// bar, with the adapters' monitoring on: that takes the screen's way back (or is refused, and the
// way back follows), so the tool is usable afterwards and registered for monitoring again.
//
// Adding a screen: one row in gQzTourStops() with its object name, its form size in twips,
// `open` (what the operator does, from the menu), the name of its way-back button and `leave`
// (back from the screens opened on the way); `monitoring` where the screen needs the adapters'
// monitoring on, `modal` for a screen that runs modally (it is looked at inside its modal
// loop), `debug` for one the tool started in debug mode shows, and `picture` where one screen is
// shown in more than one way (a row for each state it shows).
#include "platform/MsgBoxCodes.h"
#include "platform/Printers.h"
#include "platform/PromptSeam.h"
#include "qztool/adapters/frmMonitorQZ.h"
#include "qztool/adapters/frmSettingNew.h"
#include "qztool/adapters/frmSettingQVR.h"
#include "qztool/adapters/frmSettingQZ.h"
#include "tests/qztool/shell/QzSessionFixture.h"
#include "tests/support/FakeUnitStatusSender.h"
#include "tests/support/TabWalkCheck.h"
#include "tests/support/TourCheck.h"
#include "tests/support/WindowSystemClose.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QGuiApplication>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <algorithm>
#include <functional>

namespace {

class QzTour;

struct QzTourStop {
    const char *screen;                   // object name of the screen
    QSize form;                           // its form size in twips
    std::function<void(QzTour &)> open;   // what the operator does to bring it up, and the unit meanwhile
    const char *back = "cmdBack";         // the way back
    std::function<void()> leave = {};     // back from the screens opened on the way
    bool monitoring = false;              // the tool starts with the adapters' monitoring on
    bool modal = false;                   // runs modally
    const char *picture = nullptr;        // the picture's name, when not the screen's
    bool debug = false;                   // the tool started in debug mode
};

const std::vector<QzTourStop> &gQzTourStops();

QWidget *shownWindow(const char *name)
{
    for (QWidget *top : QApplication::topLevelWidgets())
        if (top->isVisible() && top->isEnabled() && top->objectName() == QLatin1String(name))
            return top;
    return nullptr;
}

QWidget *waitShown(const char *name)
{
    QWidget *found = nullptr;
    [&] { QTRY_VERIFY_WITH_TIMEOUT((found = shownWindow(name)) != nullptr, 5000); }();
    EXPECT_TRUE(found) << name << " did not show";
    return found;
}

void click(const char *screen, const char *button)
{
    QWidget *window = waitShown(screen);
    ASSERT_TRUE(window);
    auto *control = window->findChild<QAbstractButton *>(QLatin1String(button));
    ASSERT_TRUE(control) << button;
    // A screen that cancels the monitoring at its load is operable once that has ended.
    QTRY_VERIFY_WITH_TIMEOUT(control->isEnabled(), 5000);
    tourClick(control);
}

class QzTour : public QzSessionFixture, public ::testing::WithParamInterface<int> {
public:
    // The unit reports a change of an adapter's state, and the monitor has answered it.
    void stateChange(int adapter, std::uint8_t state, std::uint8_t param1 = 0, std::uint8_t param2 = 0)
    {
        const qsizetype answered = unit.status().acks().size();
        unit.status().send(FakeUnitStatusSender::stateChange(adapter, ++m_sequence, state, param1, param2));
        QTRY_VERIFY_WITH_TIMEOUT(unit.status().acks().size() > answered, 5000);
    }

protected:
    void SetUp() override
    {
        QzSessionFixture::SetUp();
        gsbInstallQzLinks();   // the real monitor too
        gQz().glMonitorPort = freeUdpPort();
        ASSERT_TRUE(gfnfSetNetworkSetting(1, 1));
        normalStart(monitoring());
        if (stop().debug) {
            environment.commandLine += QStringLiteral(" /debug");
            PromptSeam::queueAnswer(mbrNo);   // stay in debug mode
        }
        ASSERT_TRUE(frmMain::Main(environment));
        QTRY_VERIFY_WITH_TIMEOUT(frmMain::loaded()->popupEnabled(), 5000);
    }
    void TearDown() override
    {
        frmSettingQVR::unload();
        frmSettingQZ::unload();
        frmSettingNew::unload();
        frmMonitorQZ::unloadMonitor();
        Printers::restorePlatform();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QzSessionFixture::TearDown();
    }
    const QzTourStop &stop() const { return gQzTourStops()[GetParam()]; }
    virtual bool monitoring() const { return stop().monitoring; }

    // Opens the row's screen, runs `atScreen` on it, leaves it by its way back (or by a close
    // from its title bar), and waits until the operator is back at the notification area's menu.
    void visit(const std::function<void(QWidget *)> &atScreen, bool titleBarClose = false)
    {
        QPointer<QWidget> screen;
        m_visitor.visit([this] { return shownWindow(stop().screen); }, stop().modal, [this] { stop().open(*this); },
                        [&](QWidget *shown) {
            screen = shown;
            awaitFramed(shown);
            atScreen(shown);
            auto *back = shown->findChild<QAbstractButton *>(QLatin1String(stop().back));
            ASSERT_TRUE(back) << stop().back;
            QTRY_VERIFY_WITH_TIMEOUT(back->isEnabled(), 5000);
            if (titleBarClose)
                windowSystemClose(*shown);
            else
                tourClick(back);
        });
        QTRY_VERIFY_WITH_TIMEOUT(!screen || !screen->isVisible(), 5000);
        if (stop().leave)
            stop().leave();
        QTRY_VERIFY_WITH_TIMEOUT(frmMain::loaded()->popupEnabled(), 5000);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::sendPostedEvents();
    }

    TourVisitor m_visitor;
    // The sequence byte of the unit's last state change: each one is new.
    std::uint8_t m_sequence = 0;
};

TEST_P(QzTour, OpensWholeLeavesCleanAndReopensInPlace)
{
    const QRect desktop = QGuiApplication::primaryScreen()->availableGeometry();
    QRect first;
    visit([&](QWidget *screen) {
        expectShownWhole(screen, screen, stop().form);
        expectCaptionsClear(screen);
        expectRuleFonts(screen);
        expectTabOrderReading(screen);
        expectDesktopJudged(true);
        if (!gQz().gfDebugMode) // debug mode adds the developer's columns
            expectColumnsWhole(screen);
        // The window system activates a window as it opens; the offscreen platform waits to be
        // asked.
        screen->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(screen));
        expectFocusInside(screen, nullptr);
        // Placed as the program places it: its corner where a window of its size stands centred
        // (the border around it is the window system's).
        expectCentred(QRect(screen->pos(), screen->size()), desktop);
        expectInside(screen->frameGeometry(), desktop, true);   // one larger than the desktop: its corner on it
        const QString real = realDisplayName();
        const QString picture = QStringLiteral(QVR_TOUR_DIR "/%1qz-%2.png")
                                    .arg(real.isEmpty() ? QString() : real + u'/',
                                         QLatin1String(stop().picture ? stop().picture : stop().screen));
        saveTourPicture(screen, picture);
        first = screen->frameGeometry();
        expectChoicesWhole(screen, screen, picture);
        expectTabWalksEveryPage(screen);
    });
    QRect again;
    visit([&](QWidget *screen) { again = screen->frameGeometry(); });
    EXPECT_EQ(again, first) << "opened again elsewhere";
    EXPECT_EQ(PromptSeam::pendingAnswers(), 0);
}

// The same screens, met with the adapters' monitoring on and closed from the title bar.
class QzTourClose : public QzTour {
protected:
    bool monitoring() const override { return true; }
};

TEST_P(QzTourClose, ATitleBarCloseTakesTheWayBack)
{
    ASSERT_TRUE(unit.adapters().registered());
    visit([](QWidget *) {}, true);
    frmMain *main = frmMain::loaded();
    QTRY_VERIFY_WITH_TIMEOUT(gQz().gfMonitorEntry && unit.adapters().registered() && main->popupEnabled(), 5000);
    EXPECT_TRUE(main->cmdSettingQZ->isEnabled() && main->mnuMonitor->isEnabled());
    EXPECT_EQ(PromptSeam::pendingAnswers(), 0);
}

const std::vector<QzTourStop> &gQzTourStops()
{
    const auto menu = [](QAction *frmMain::*item) { return [item](QzTour &) { (frmMain::loaded()->*item)->trigger(); }; };
    const auto monitor = menu(&frmMain::mnuMonitor);
    const auto editor = [menu](QzTour &t) {
        menu(&frmMain::mnuSettingQZ)(t);
        click("frmSettingNew", "optMode_0");   // a new setting
        click("frmSettingNew", "cmdOk");
    };
    // The list editor's print button; printing needs a printer, whose pages go to files.
    const auto printDialog = [editor](bool developer) {
        return [editor, developer](QzTour &t) {
            editor(t);
            Printers::replaceForTest({{QStringLiteral("Office"), QStringLiteral("USB001")}}, QDir::tempPath());
            gQz().gfDebugMode = gQz().gfDesignEnv = developer;
            click("frmSettingQZ", "cmdPrint");
        };
    };
    static const std::vector<QzTourStop> stops{
        {.screen = "frmSetOption", .form = {6300, 6450}, .open = menu(&frmMain::mnuSettingOption)},
        {.screen = "frmMonitorQZ", .form = {14460, 10035}, .open = monitor, .monitoring = true},
        // The tiles by their addresses.
        {.screen = "frmMonitorQZ", .form = {14460, 10035},
         .open = [monitor](QzTour &t) {
             monitor(t);
             click("frmMonitorQZ", "optView_1");
         },
         .monitoring = true, .picture = "frmMonitorQZ-addresses"},
        // Adapter 1 not answering, a start on adapter 7 and an address twice on adapter 50, with
        // their events listed and the alarm sounding.
        {.screen = "frmMonitorQZ", .form = {14460, 10035},
         .open = [monitor](QzTour &t) {
             monitor(t);
             t.stateChange(1, 14);
             t.stateChange(7, 2, 5, 2);
             t.stateChange(50, 11);
         },
         .monitoring = true, .picture = "frmMonitorQZ-faults"},
        // Debug mode shows when the last status came and what it was.
        {.screen = "frmMonitorQZ", .form = {14460, 10035},
         .open = [monitor](QzTour &t) {
             monitor(t);
             t.stateChange(1, 14);
         },
         .monitoring = true, .picture = "frmMonitorQZ-debug", .debug = true},
        {.screen = "frmSettingNew", .form = {3600, 2910}, .open = menu(&frmMain::mnuSettingQZ), .back = "cmdCancel"},
        {.screen = "frmSettingQZ", .form = {14760, 10005}, .open = editor},
        // Debug mode shows the list's detail button.
        {.screen = "frmSettingQZ", .form = {14760, 10005},
         .open =
             [editor](QzTour &t) {
                 gQz().gfDebugMode = true;
                 editor(t);
             },
         .picture = "frmSettingQZ-debug"},
        // The list's detail button shows in debug mode only.
        {.screen = "frmSettingQVR", .form = {6795, 4260},
         .open = [editor](QzTour &t) {
             gQz().gfDebugMode = true;
             editor(t);
             click("frmSettingQZ", "cmdDetail");
         },
         .leave = [] { click("frmSettingQZ", "cmdBack"); }},
        {.screen = "frmSetPrinter", .form = {7260, 4050}, .open = printDialog(false),
         .leave = [] { click("frmSettingQZ", "cmdBack"); }, .modal = true},
        // With debug mode and the developer marker: the preview, test and save tools show.
        {.screen = "frmSetPrinter", .form = {7260, 4050}, .open = printDialog(true),
         .leave = [] { click("frmSettingQZ", "cmdBack"); }, .modal = true, .picture = "frmSetPrinter-developer"},
    };
    return stops;
}

std::string stopName(const ::testing::TestParamInfo<int> &info)
{
    const QzTourStop &stop = gQzTourStops()[info.param];
    std::string name = stop.picture ? stop.picture : stop.screen;
    std::replace(name.begin(), name.end(), '-', '_');
    return name;
}

INSTANTIATE_TEST_SUITE_P(EveryScreen, QzTour, ::testing::Range(0, int(gQzTourStops().size())), stopName);
INSTANTIATE_TEST_SUITE_P(EveryScreen, QzTourClose, ::testing::Range(0, int(gQzTourStops().size())), stopName);

} // namespace
