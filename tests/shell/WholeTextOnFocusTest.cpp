// Every box of QVR-PC that selects its whole text as it gets the focus does so when the clerk
// clicks into it after its text: the keys typed then replace what it held, where they would
// otherwise join it and be clamped. One row a screen, opened as the clerk opens it, with its
// boxes in the order the clerk fills them; a box holds its old text before the click, and what
// the keys would make of it joined (clamped to its largest value, or the external chime) differs
// from what they make of it alone.
#include "core/MainWindowRef.h"
#include "devicedata/frmSetSetting.h"
#include "editors/frmPrgDayPattern.h"
#include "editors/frmPrgDayStep.h"
#include "editors/frmPrgSyukujitu.h"
#include "editors/frmPrgYear.h"
#include "editors/frmSetMessage.h"
#include "live/frmNetDayStep.h"
#include "live/frmNetManualBroadcast.h"
#include "live/frmNetMoveUpDown.h"
#include "platform/Printers.h"
#include "platform/SpreadGrid.h"
#include "printing/frmSetPrinter.h"
#include "session/frmSetLanConnect.h"
#include "shell/StartRoutine.h"
#include "shell/frmMain.h"
#include "shell/frmMainMenu.h"
#include "tests/shell/LiveUnitFixture.h"
#include "tests/support/HandClick.h"
#include "tests/support/TestWait.h"
#include "tests/support/TourCheck.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QTabWidget>
#include <QTest>
#include <functional>
#include <vector>

namespace {

// Named ahead because a row's open function takes the fixture, while the fixture's stop() in turn
// reads the rows.
class WholeTextOnFocusTest;

struct FocusStop {
    const char *name;                                  // the row's name
    std::function<QWidget *()> find;                   // the screen once it shows
    std::function<void(WholeTextOnFocusTest &)> open;  // what the clerk does to bring it up
    // Typed in this order on one and the same showing of the screen, so an earlier box already
    // holds its new text when a later one is clicked.
    std::vector<BoxTyping> boxes;
    std::function<void(QWidget *)> prepare = {};       // what opens the boxes to input
    // The test then has to press cmdBack inside the visit; a modal screen would otherwise hold up
    // the call that opened it.
    bool modal = false;                                // runs modally: left by its 戻る/中止
    bool session = false;                              // talks to the unit
    // Left null, the database check after the visit is skipped.
    const char *stored = nullptr;                      // what the project then holds, where it stores as typed
};

const std::vector<FocusStop> &gFocusStops();

class WholeTextOnFocusTest : public LiveUnitFixture, public ::testing::WithParamInterface<int> {
public:
    // The test parameter is only an index into the row list, from 0 to its size less one.
    const FocusStop &stop() const { return gFocusStops()[size_t(GetParam())]; }
    void menu(int index) { pressMenu(index); }
    void promptShows() { m_visitor.promptShows(); }

protected:
    // The printer list is replaced before the program starts, so the start already sees the single
    // "Office" printer. Rows that talk to the unit need it prepared before startProgram(); the
    // others start the program directly. The main window must be active at the end, since Qt gives
    // keyboard focus only within the active window.
    void SetUp() override
    {
        LiveUnitFixture::SetUp();
        Printers::replaceForTest({{QStringLiteral("Office"), QString()}}, programFolder.path());
        if (stop().session) {
            prepareUnit();
            startProgram();
        } else {
            ASSERT_TRUE(gfnfStartProgram(environment()));
        }
        frmMain::loaded()->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(frmMain::loaded()));
    }
    void TearDown() override
    {
        Printers::restorePlatform();
        LiveUnitFixture::TearDown();
    }

    // Activates the screen, lets the row's prepare step open the boxes, then types into each. A
    // failed ASSERT here leaves this function only, so the caller still goes on to close a modal
    // screen.
    void typeInto(QWidget *screen)
    {
        QApplication::setActiveWindow(screen->window());
        ASSERT_TRUE(QTest::qWaitForWindowActive(screen->window()));
        if (stop().prepare)
            stop().prepare(screen);
        for (const BoxTyping &typing : stop().boxes)
            clickIntoAndType(screen, typing);
    }
    // The remote broadcast's chimes, as the unit settings' remote row stores them.
    QString storedChimes() const
    {
        // Joins the two chime columns with a comma, so chimes 5 and 7 read "5,7". Two different
        // numbers are typed so that swapped columns would show. Opened read-only, as the program
        // may still have the project open.
        Database project(programFile(QStringLiteral("QVR-PC.dat")), Database::Mode::ReadOnly);
        return project.scalar(QStringLiteral("SELECT fldValue3 || ',' || fldValue4 FROM tblSetting WHERE fldSettingNo = 13"))
            .toString();
    }

    TourVisitor m_visitor;
};

TEST_P(WholeTextOnFocusTest, TheKeysTypedAfterAClickReplaceTheText)
{
    m_visitor.visit(stop().find, stop().modal, [this] { stop().open(*this); }, [this](QWidget *screen) {
        typeInto(screen);
        // Reached even when the typing failed, so that a modal screen does not stay open and block
        // the test.
        if (stop().modal)
            clickButton(screen, "cmdBack");
    });
    // Read only after the visit has returned, when the typing is done.
    if (stop().stored) {
        EXPECT_EQ(storedChimes().toStdString(), stop().stored);
    }
}

// The list is built on the first call and kept, so the references stop() returns stay valid. Tests
// are registered from it before a screen exists; that is why rows hold functions that look a
// screen up when called, not pointers to it.
const std::vector<FocusStop> &gFocusStops()
{
    const BoxTyping hour0{"txtHour_0", "12", "5", "5"};
    const BoxTyping minute0{"txtMinute_0", "12", "5", "5"};
    const BoxTyping chime{"txtChime", "12", "5", "5"};
    const BoxTyping message0{"txtMessage_0", "12", "5", "5"};
    const BoxTyping repeat{"txtMsgRepeat", "3", "5", "5"};
    const auto tick = [](const char *name) {
        return [name](QWidget *screen) {
            auto *box = screen->findChild<QAbstractButton *>(QLatin1String(name));
            ASSERT_TRUE(box);
            // A click on a box already ticked would clear it, so only an unticked one is clicked.
            // The check below catches a click that did not take, as on a disabled box.
            if (!box->isChecked())
                StartUpFixture::tick(box);
            ASSERT_TRUE(box->isChecked());
        };
    };
    static const std::vector<FocusStop> stops{
        {"option", [] { return QApplication::activeModalWidget(); },
         [](WholeTextOnFocusTest &t) {
             // Comes before the trigger because the option screen is modal: trigger() returns only
             // once that screen has closed.
             t.promptShows();
             frmMainMenu::loaded()->mnuSettingOption->trigger();
         },
         {{"txtHour_0", "12", "5", "5"}, {"txtMinute_0", "12", "5", "5"}, {"txtHour_1", "12", "9", "9"},
          {"txtMinute_1", "12", "5", "5"}},
         tick("chkNightTime"), true},
        {"register", [] { return frmSetMessage::loaded(); }, [](WholeTextOnFocusTest &t) { t.menu(0); },
         {{"txtCommentQvr", "AB", "XY", "XY"}, {"txtChmRepeat", "3", "5", "5"}}},
        {"stepEditor", [] { return frmPrgDayStep::loaded(); },
         [](WholeTextOnFocusTest &t) {
             // The step editor is reached through the day pattern screen, which the menu has to
             // load first.
             t.menu(1);
             clickButton(frmPrgDayPattern::loaded(), "cmdShowPrgStep");
         },
         {hour0, minute0, chime, message0, repeat}},
        {"holidays", [] { return frmPrgSyukujitu::loaded(); },
         [](WholeTextOnFocusTest &t) {
             t.menu(2);
             clickButton(frmPrgYear::loaded(), "cmdShowPrgTunen_1");
         },
         {{"txtComment", "AB", "XY", "XY"}, {"txtMonth", "12", "5", "5"}, {"txtDay", "12", "5", "5"}},
         tick("chkEditSyukujitu")},
        {"unitSettings", [] { return frmSetSetting::loaded(); }, [](WholeTextOnFocusTest &t) { t.menu(4); },
         {{"txtChime_0", "12", "5", "5"}, {"txtChime_1", "12", "7", "7"}},
         [](QWidget *screen) {
             // The first remote broadcast's row.
             auto *rows = screen->findChild<SpreadGrid *>(QStringLiteral("sstSetting"));
             // Rows count from 0, so index 12 is the thirteenth row, whose values storedChimes()
             // reads back as fldSettingNo 13.
             const QModelIndex remote = rows->model()->index(12, 0);
             // visualRect() is in viewport coordinates; without scrolling, a row below the visible
             // part would give a point outside the viewport and the click would miss it.
             rows->scrollTo(remote);
             QTest::mouseClick(rows->viewport(), Qt::LeftButton, {}, rows->visualRect(remote).center());
         },
         false, false, "5,7"},
        {"lanConnection", [] { return frmSetLanConnect::loaded(); }, [](WholeTextOnFocusTest &t) { t.menu(10); },
         {{"txtPort", "8080", "9000", "9000"}},
         [tick](QWidget *screen) {
             // The helper is captured by copy, since the static list outlives this function's
             // locals.
             tick("chkLanUse")(screen);
             tick("chkPortChange")(screen);
         }},
        {"printMargins", [] { return frmSetPrinter::loaded(); },
         [](WholeTextOnFocusTest &t) {
             t.menu(0);
             clickButton(frmSetMessage::loaded(), "cmdPrint");
         },
         {{"txtMargin_0", "12", "5", "5"}, {"txtMargin_1", "12", "5", "5"}, {"txtMargin_2", "12", "5", "5"},
          {"txtMargin_3", "12", "5", "5"}, {"txtWidthLine", "3", "2", "2"}},
         {}, true},
        {"printDayPatterns", [] { return frmSetPrinter::loaded(); },
         [](WholeTextOnFocusTest &t) {
             t.menu(1);
             clickButton(frmPrgDayPattern::loaded(), "cmdPrint");
         },
         {{"txtDayPattern", "1,2", "5", "5"}}, tick("optObject_1"), true},
        {"todaysSchedule", [] { return frmNetDayStep::loaded(); }, [](WholeTextOnFocusTest &t) { t.menu(12); },
         {hour0, minute0, chime, message0, repeat}, {}, false, true},
        {"todaysShift", [] { return frmNetDayStep::loaded(); }, [](WholeTextOnFocusTest &t) { t.menu(12); },
         {{"txtMoveMin", "12", "5", "5"}},
         [](QWidget *screen) {
             // The same screen as the row before, but its second page (index 1): a box on a page
             // that is not shown cannot take the click.
             auto *pages = screen->findChild<QTabWidget *>(QStringLiteral("tabSet"));
             ASSERT_TRUE(pages);
             pages->setCurrentIndex(1);
         },
         false, true},
        {"timeShifts", [] { return frmNetMoveUpDown::loaded(); }, [](WholeTextOnFocusTest &t) { t.menu(13); },
         {{"txtHour", "12", "5", "5"}, {"txtMinute", "12", "5", "5"}, {"txtMoveMin", "12", "5", "5"}}, {}, false, true},
        {"manualBroadcast", [] { return frmNetManualBroadcast::loaded(); },
         [](WholeTextOnFocusTest &t) {
             t.menu(11);
             frmNetManualBroadcast *screen = frmNetManualBroadcast::loaded();
             // A disabled screen ignores clicks, so chkSetting is pressed only once the screen has
             // become enabled.
             ASSERT_TRUE(screen && testWaitFor([screen] { return screen->isEnabled(); }));
             clickButton(screen, "chkSetting");
         },
         {{"txtChime_0", "12", "5", "5"}, {"txtMessage", "12", "5", "5"}, {"txtMsgRepeat", "3", "5", "5"},
          {"txtChime_1", "12", "5", "5"}},
         {}, false, true},
    };
    return stops;
}

// GoogleTest accepts only letters, digits and underscores here and wants each name unique, so a
// row's name must keep to that. Index 0 gives the test ending in "/option".
std::string stopName(const ::testing::TestParamInfo<int> &info) { return gFocusStops()[size_t(info.param)].name; }

// The range's end is exclusive and follows the list's size, so a row added to the list becomes a
// test without a change here.
INSTANTIATE_TEST_SUITE_P(EveryScreen, WholeTextOnFocusTest, ::testing::Range(0, int(gFocusStops().size())), stopName);

} // namespace
