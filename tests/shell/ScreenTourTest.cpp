// The screen tour: every screen of QVR-PC opened the way the operator opens it (menu buttons,
// menu items, the buttons of the screen before it), in both editions and on three displays: a
// main window of 1280×1024, and the main window an operator has on a 1024×768 and a 1366×768
// display once a 32-pixel desktop panel and the window manager's title bar and frame have
// taken their part. Under scripts/real-display.sh it runs on that real desktop instead (X server,
// window manager, panel), clicking and pressing keys through the X server, and the desktop's
// judges (tests/support/DesktopJudges.h) look at every screen and page. For each screen it checks that the frame shows whole (not collapsed, not
// minimised, its content the screen's form size, every visible control inside its parent with
// its text uncut and clear of its frame's caption, every grid without an empty strip or a cut
// column, every value in a list or grid drawn whole rather than cut with "…" (free text such as
// a comment may be cut), the frame inside the work area; the same on every other page of its tab sets and in every state an option or tick box of it
// brings that shows or hides controls, set back after), that
// a way back works and leaves no frame behind, and that opening it again gives the same place.
// On every display each button of the screen lies in the visible work area without scrolling:
// a screen taller than the area gives up height in its grid rows (it is marked `yields`) and
// then fits the area whole, and keeps its design size where the area holds it. The focus is on
// a control of the screen (the one the row names in `focus`), Tab walks it as it reads and
// reaches every button on each of its pages (tests/support/TabWalkCheck.h), and no screen shows
// a network toolbar. A screen that shows more than one state (a panel opened, debug mode) has a
// row for each. It saves pictures of each screen under the build folder
// ("tour/<edition>-<display>/<screen>.png", and "<screen>-<tab set>-<page>.png" for the other
// pages): look at them whenever a screen changes.
//
// Adding a screen: add one row to gTourStops() below with
//   - the screen's object name (also the picture's name),
//   - its form size in twips, as it was designed, and the general edition's when that one
//     differs; none for a state whose content sizes the screen (it must then fit the work area),
//   - `open`: what the operator does from the main menu to bring it up, with the Tour's helpers
//     (menuButton, trigger, click, answerNext, ...); a screen that runs modally is marked
//     `modal`, and one run through the prompt seam (gsbRunModalPrompt) is announced by calling
//     promptShows() just before the action that opens it,
//   - the name of its way-back button, whether Esc also leads back, and `leave`: what brings
//     the operator back to the main menu from the screens the row opened on the way.
// A screen placed by its own rule (beside the palette, say) is marked `centred = false`.
// A screen that talks to the unit is marked `session = true`: its row's program starts with the
// network on, pointed at the fake unit on 127.0.0.1 (today's schedule on pattern 7 and a few
// sounds, as LiveUnitFixture prepares them), and its `open` presses the network menu's button;
// the tour looks at the screen once it shows and is enabled, which is once its exchange with
// the unit is over.
#include "core/MainWindowRef.h"
#include "core/ProgramState.h"
#include "core/mdlOption.h"
#include "platform/Database.h"
#include "platform/DriveTable.h"
#include "platform/MsgBoxCodes.h"
#include "platform/Printers.h"
#include "platform/PromptSeam.h"
#include "platform/SpreadGrid.h"
#include "shell/StartRoutine.h"
#include "shell/frmMain.h"
#include "shell/frmMainMenu.h"
#include "live/frmNetDayStep.h"
#include "live/frmNetMoveUpDown.h"
#include "tests/devicedata/FirmwareBytes.h"
#include "tests/devicedata/WaveBytes.h"
#include "tests/shell/LiveUnitFixture.h"
#include "tests/support/Bytes.h"
#include "tests/support/TabWalkCheck.h"
#include "tests/support/TourCheck.h"
#include "tests/support/UnitExportFile.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMargins>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <functional>

namespace {

class Tour;

struct TourStop {
    const char *screen;                     // object name of the screen
    QSize form = {};                        // its form size in twips; none where its content sizes it
    std::function<void(Tour &)> open;       // what the operator does to bring it up
    const char *back = "cmdBack";           // the way back; none for the main menu, where the tour starts
    bool esc = false;                       // Esc also leads back
    std::function<void(Tour &)> leave = {}; // back to the main menu from the screens opened on the way
    bool modal = false;                     // runs modally (its load is done before it shows)
    bool centred = true;                    // opens centred in the work area
    QSize generalForm = {};                 // its form size in the general edition, when it differs
    const char *picture = nullptr;          // the picture's name, when not the screen's
    bool session = false;                   // talks to the unit: the program starts pointed at the fake unit
    bool yields = false;                    // gives up height in its grid rows where the work area is lower
    const char *focus = nullptr;            // the control that takes the focus, where the screen names one
    bool debug = false;                     // the program started in debug mode (the developer's controls shown)
    int rows = 0;                           // the least rows each of its grids shows whole on every display
};

const std::vector<TourStop> &gTourStops();

// The controls each screen enables from the content of a list's active row, by the screen's
// own rule on that row's cells.
std::vector<ActiveRowControls> activeRowControlsOf(const QString &screen)
{
    const auto filled = [](std::initializer_list<int> cols) {
        return [cols](const SpreadGrid &list, int row) {
            return std::all_of(cols.begin(), cols.end(), [&](int col) { return !list.GetText(col, row).isEmpty(); });
        };
    };
    // The kind cell of a sound list's row names a sound.
    const auto sound = [](const SpreadGrid &list, int row) { return list.GetText(6, row).toDouble() > 0; };
    // A preset with a start chime, a message or an end chime.
    const auto preset = [](const SpreadGrid &list, int row) {
        return list.GetText(5, row).toInt() + list.GetText(6, row).toInt() + list.GetText(8, row).toInt() > 0;
    };
    if (screen == u"frmNetSendReceive")
        return {{"sstChime_0", {"cmdPlay_0", "cmdStop_0"}, sound}, {"sstMessage_0", {"cmdPlay_2", "cmdStop_2"}, sound}};
    if (screen == u"frmNetReceive")   // a received sound has its mark in the row header
        return {{"sstSource_0", {"cmdPlay_0", "cmdStop_0"}, filled({0})},
                {"sstSource_1", {"cmdPlay_1", "cmdStop_1"}, filled({0})}};
    if (screen == u"frmFileMake")     // an assigned file: its name and its folder
        return {{"sstSource_0", {"cmdSoundDel"}, filled({5, 7})}, {"sstSource_1", {"cmdSoundDel"}, filled({4, 6})}};
    if (screen == u"frmNetManualBroadcast")
        return {{"sstSetting", {"cmdDeleteBroadcast"}, preset}};
    if (screen == u"frmNetMoveUpDown")   // a complete entry
        return {{"sstUpDown_0", {"cmdDel"}, filled({1, 2, 4, 5})}, {"sstUpDown_1", {"cmdDel"}, filled({1, 2})}};
    return {};
}

// A display the tour models, or the real desktop it runs on. With a desktop panel the main
// window's client area is what the panel and the window manager's title bar and frame leave of
// the display. On the real desktop the main window is the program's, maximised by the window
// manager in what the panel leaves.
struct TourDisplay {
    QSize size;
    bool panel;
    bool real = false;

    static constexpr int kPanel = 32;
    static constexpr QMargins kWindowFrame{1, 18, 1, 1};   // title bar and edges

    QSize mainClient() const
    {
        if (!panel)
            return size;
        return size - QSize(kWindowFrame.left() + kWindowFrame.right(), kPanel + kWindowFrame.top() + kWindowFrame.bottom());
    }
    std::string name() const
    {
        if (real)
            return "desktop";
        return std::to_string(size.width()) + 'x' + std::to_string(size.height()) + (panel ? "-panel" : "");
    }
};

// The test entry point's choice of platform (tests/support/testMain.cpp): the test suite is
// made before the application object is.
const std::vector<TourDisplay> &gTourDisplays()
{
    static const std::vector<TourDisplay> displays =
        qgetenv("QVR_TEST_DISPLAY") == "x11"
            ? std::vector<TourDisplay>{{{}, false, true}}
            : std::vector<TourDisplay>{{{1280, 1024}, false}, {{1024, 768}, true}, {{1366, 768}, true}};
    return displays;
}

// Any visible widget of that object name, in the main window or a window of its own.
QWidget *findShown(const QString &name)
{
    for (QWidget *top : QApplication::topLevelWidgets()) {
        if (!top->isVisible())
            continue;
        if (top->objectName() == name)
            return top;
        for (QWidget *w : top->findChildren<QWidget *>(name))
            if (w->isVisible())
                return w;
    }
    return nullptr;
}

class Tour : public LiveUnitFixture,
             public ::testing::WithParamInterface<std::tuple<int, QString, int>> {
public:
    const TourStop &stop() const { return gTourStops()[std::get<0>(GetParam())]; }
    QString edition() const { return std::get<1>(GetParam()); }
    const TourDisplay &display() const { return gTourDisplays()[size_t(std::get<2>(GetParam()))]; }
    QSize mainSize() const { return display().mainClient(); }

    // Helpers for the rows.
    frmMainMenu *menu() const { return frmMainMenu::loaded(); }
    void menuButton(int index)
    {
        if (index >= 10)
            tourClick(menu()->findChild<QWidget *>(QStringLiteral("optMode_1")));
        click(menu(), QStringLiteral("cmdMenu_%1").arg(index));
    }
    static void trigger(QAction *action) { action->trigger(); }
    // Clicks a control of a shown screen.
    static void click(const char *screen, const char *control) { click(shown(screen), QLatin1String(control)); }
    static void click(QWidget *screen, const QString &control)
    {
        ASSERT_TRUE(screen);
        // The operator clicks what the screen shows once it is laid out.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        auto *button = screen->findChild<QWidget *>(control);
        ASSERT_TRUE(button) << control.toStdString();
        tourClick(button);
    }
    static QWidget *shown(const char *screen)
    {
        QWidget *found = nullptr;
        [&] { QTRY_VERIFY_WITH_TIMEOUT((found = findShown(QLatin1String(screen))) && found->isEnabled(), 3000); }();
        EXPECT_TRUE(found) << screen << " did not show";
        return found;
    }
    static void back(const char *screen) { click(screen, "cmdBack"); }
    // What the operator does inside a modal screen once it shows: the click that opens it may
    // come through the window system after the events already waiting.
    static void whenShown(const char *screen, const std::function<void()> &then)
    {
        auto *poll = new QTimer;
        poll->setInterval(5);
        QObject::connect(poll, &QTimer::timeout, [poll, screen, then] {
            const QWidget *shownScreen = findShown(QLatin1String(screen));
            if (!shownScreen || !shownScreen->isEnabled())
                return;
            poll->deleteLater();
            poll->stop();
            then();
        });
        poll->start();
    }
    static void answerNext(int button) { PromptSeam::queueAnswer(button); }
    static void answerNext(const QString &file) { PromptSeam::queueAnswer(file); }
    // The next prompt of the program's own (a dialog run through the prompt seam) is the screen.
    void promptShows() { m_visitor.promptShows(); }
    // The main menu's hidden service item, with the unit's export chosen in its file dialog.
    void unitDataMenu()
    {
        const QString file = writeProgramFile(QStringLiteral("media/QVRSTICK/SCHEDULE.DAT"),
                                              UnitExportFile(programFile(QStringLiteral("QVR-PC.dat")))
                                                  .bytes(edition() == u"/general" ? "DATA" : "SCHL"));
        QTest::mouseClick(menu()->findChild<QWidget *>(QStringLiteral("lblSecret")), Qt::RightButton,
                          Qt::ShiftModifier | Qt::ControlModifier);
        answerNext(file);
        trigger(menu()->mnuUtilMenu);
    }
    // The main menu's hidden firmware item, with an image chosen in its file dialog.
    void firmwareMenu()
    {
        const QString image = writeProgramFile(QStringLiteral("images/fw.bin"), firmwareImage(4096));
        QTest::mouseClick(menu()->findChild<QWidget *>(QStringLiteral("lblSecret")), Qt::RightButton,
                          Qt::ShiftModifier | Qt::ControlModifier);
        answerNext(image);
        trigger(menu()->mnuMaintenanceFirm);
    }
    // The device-data screen of that menu button, with "音源ファイルの割り付け" ticked.
    void openWithSoundPanel(int button)
    {
        menuButton(button);
        click("frmFileMake", "chkMakeSound");
        auto *tick = shown("frmFileMake")->findChild<QAbstractButton *>(QStringLiteral("chkMakeSound"));
        ASSERT_TRUE(tick);
        EXPECT_TRUE(tick->isChecked());
    }
    // Printing needs a printer; pages go to files.
    void printer()
    {
        Printers::replaceForTest({{QStringLiteral("Office"), QString()}}, programFolder.path());
    }

protected:
    void SetUp() override
    {
        LiveUnitFixture::SetUp();
        // One labelled stick, whatever this machine has mounted.
        const QString stick = programFile(QStringLiteral("media/QVRSTICK"));
        QDir().mkpath(stick);
        DriveTable::useFakeDrives({{stick, DriveKind::Removable, QStringLiteral("QVRSTICK")}});
        general = edition() == u"/general";
        if (stop().debug) {
            // Debug mode as the developer starts it: the debug log in the program folder, and
            // "No" to leaving it.
            writeProgramFile(QStringLiteral("QVR-PC.log"), "");
            answerNext(mbrNo);
        }
        if (stop().session) {
            prepareUnit();
            startProgram();
        } else {
            ASSERT_TRUE(gfnfStartProgram(environment(edition())));
        }
        // Values the screens must show whole: a yearly holiday without broadcast, a sound.
        Database(programFile(QStringLiteral("QVR-PC.dat")))
            .execute(QStringLiteral("INSERT INTO tblHoliday (fldMonth, fldDay, fldPattern, fldComment) VALUES (8, 15, 0, 'お盆')"));
        writeSparseWave(gState().gsSoundFolder + QStringLiteral("/CHM_23.wav"), muLaw, 22050 * 3);
        frmMain *main = frmMain::loaded();
        if (display().real) {
            // Maximised as the program shows it, once the window manager has framed it so.
            const QRect area = main->screen()->availableGeometry();
            QTRY_VERIFY_WITH_TIMEOUT(main->isActiveWindow() && main->frameGeometry() == area, 5000);
        } else {
            main->showNormal();
            main->resize(mainSize());
        }
        QCoreApplication::processEvents();
    }

    void TearDown() override
    {
        DriveTable::useSystemDrives();
        LiveUnitFixture::TearDown();
    }

    QMdiArea *workArea() const { return frmMain::loaded()->mdiArea; }
    QString pictureFile() const
    {
        const QString place = display().real ? realDisplayName() : QString::fromStdString(display().name());
        const QString folder = QStringLiteral(QVR_TOUR_DIR "/%1-%2").arg(edition().mid(1), place);
        return folder + u'/' + QLatin1String(stop().picture ? stop().picture : stop().screen) + QStringLiteral(".png");
    }

    // Opens the row's screen and runs `atScreen` on it once it shows (inside its modal loop for
    // a modal screen); `atScreen` must leave it.
    void visit(const std::function<void(QWidget *)> &atScreen)
    {
        m_visitor.visit([this] { return findShown(QLatin1String(stop().screen)); }, stop().modal,
                        [this] { stop().open(*this); },
                        [&atScreen](QWidget *screen) {
                            awaitFramed(screen->window());
                            atScreen(screen);
                        });
    }

    TourVisitor m_visitor;

    // What shows of the screen: its frame, its size, its controls, and the picture. Debug mode
    // adds the developer's controls, columns and labels to a screen; a debug row names no form
    // size, since the screen may grow to hold them, and is checked as any other, save that the
    // developer's columns may lie past their grid's view for the developer to scroll to.
    void inspect(QWidget *screen)
    {
        QWidget *frame = childWindowFrame(screen);
        QSize twips = edition() == u"/general" && stop().generalForm.isValid() ? stop().generalForm : stop().form;
        if (frame != screen && stop().yields) {
            // What the work area holds, and no less.
            const QMargins margins = frame->contentsMargins();
            const int room = workArea()->maximumViewportSize().height() - margins.top() - margins.bottom();
            twips.setHeight(std::min(twips.height(), room * 15));
        }
        expectShownWhole(screen, frame, twips);
        expectCaptionsClear(screen);
        expectFocusInside(screen, stop().focus);
        expectNoNetworkToolbar(screen);
        expectRuleFonts(screen);
        expectTabOrderReading(screen);
        expectColumnsWhole(screen, stop().debug);
        if (stop().rows)
            expectGridRowsShown(screen, stop().rows);
        expectControlsFollowRowOne(screen, activeRowControlsOf(QLatin1String(stop().screen)));
        if (frame != screen) {
            expectButtonsInView(screen, workArea()->viewport());
            const QRect area = workArea()->viewport()->rect();
            if (stop().yields || !stop().form.isValid()) {
                EXPECT_LE(frame->height(), area.height()) << "gave up too little height";
            }
            if (!stop().form.isValid()) {
                EXPECT_LE(frame->width(), area.width()) << "gave up too little width";
            }
            if (stop().centred)
                expectCentred(frame->geometry(), area);
            expectInside(frame->geometry(), area, workArea()->horizontalScrollBarPolicy() != Qt::ScrollBarAlwaysOff);
        } else {
            expectInside(frame->geometry(), frmMain::loaded()->geometry(), false);
        }
        expectDesktopJudged(true);
        saveTourPicture(frame, pictureFile());
        expectOtherPagesWhole(screen, frame, pictureFile());
        expectChoicesWhole(screen, frame, pictureFile());
        expectTabWalksEveryPage(screen);
    }

    // No frame of the screen is left in the work area, and the screen itself is not shown.
    void expectLeft()
    {
        const QString name = QLatin1String(stop().screen);
        QTRY_VERIFY_WITH_TIMEOUT(!findShown(name), 3000);
        for (QMdiSubWindow *frame : workArea()->subWindowList())
            EXPECT_FALSE(frame->isVisible() && (!frame->widget() || frame->widget()->objectName() == name))
                << "a frame of " << stop().screen << " stays in the work area";
    }

    // A visit from the main menu and back to it.
    // The operator's next click comes once the program is done with the screen left: a screen
    // deleted on closing is gone, and what its going set in motion has run.
    void visitAndReturn(const std::function<void(QWidget *)> &atScreen)
    {
        QPointer<QWidget> left;
        visit([&](QWidget *screen) {
            if (screen->testAttribute(Qt::WA_DeleteOnClose))
                left = screen;
            atScreen(screen);
        });
        expectLeft();
        if (stop().leave)
            stop().leave(*this);
        QTRY_VERIFY_WITH_TIMEOUT(menu()->isVisible() && menu()->isEnabled() && !left, 3000);
        QCoreApplication::sendPostedEvents();
    }

    void leaveByButton(QWidget *screen)
    {
        auto *button = screen->findChild<QAbstractButton *>(QLatin1String(stop().back));
        ASSERT_TRUE(button) << stop().back;
        tourClick(button);
    }
};

TEST_P(Tour, OpensWholeLeavesCleanAndReopensInPlace)
{
    if (!stop().back) {
        // The main menu itself: the tour starts and ends there.
        visit([&](QWidget *screen) { inspect(screen); });
        return;
    }
    QRect first;
    visitAndReturn([&](QWidget *screen) {
        inspect(screen);
        first = childWindowFrame(screen)->geometry();
        leaveByButton(screen);
    });
    if (stop().esc)
        visitAndReturn([&](QWidget *screen) { tourKey(screen, Qt::Key_Escape); });
    QRect again;
    visitAndReturn([&](QWidget *screen) {
        again = childWindowFrame(screen)->geometry();
        leaveByButton(screen);
    });
    EXPECT_EQ(again, first) << "opened again elsewhere";
    EXPECT_EQ(PromptSeam::pendingAnswers(), 0);
}

// The table of screens.
const std::vector<TourStop> &gTourStops()
{
    const auto dayPatterns = [](Tour &t) { t.menuButton(1); };
    const auto year = [](Tour &t) { t.menuButton(2); };
    const auto yearEditor = [year](const char *button) {
        return [year, button](Tour &t) {
            year(t);
            Tour::click("frmPrgYear", button);
        };
    };
    const auto backToYear = [](Tour &) { Tour::back("frmPrgYear"); };
    const auto unitData = [](Tour &t) { t.unitDataMenu(); };
    const auto unitView = [unitData](const char *button) {
        return [unitData, button](Tour &t) {
            unitData(t);
            Tour::click("frmUtilMenu", button);
        };
    };
    const auto backToUnitData = [](Tour &) { Tour::back("frmUtilMenu"); };
    const auto printFrom = [](const char *screen) {
        return [screen](Tour &t) {
            t.printer();
            Tour::click(screen, "cmdPrint");
        };
    };
    const auto manualPanel = [](Tour &t) {
        t.menuButton(11);
        Tour::click("frmNetManualBroadcast", "chkSetting");
    };
    // The step's message list dropped down under its ▼, whole inside its screen: Tab leaves it
    // for its box.
    const auto messageList = [](const char *name) {
        return [name](Tour &) {
            QWidget *screen = Tour::shown(name);
            ASSERT_TRUE(screen);
            QWidget *list = screen->findChild<QWidget *>(QStringLiteral("fraInputMessage"));
            ASSERT_TRUE(list);
            expectTabClosesList(
                [screen, list] {
                    Tour::click(screen, QStringLiteral("cmdShowMessage_0"));
                    const QRect place(list->mapTo(screen, QPoint(0, 0)), list->size());
                    EXPECT_TRUE(screen->rect().contains(place)) << "the message list runs past its screen";
                },
                list, screen->findChild<QWidget *>(QStringLiteral("txtMessage_0")));
        };
    };
    // The data-read screens' folder on the test's stick: the tour never makes one in the real
    // documents folder.
    // A sound there as chime 1, none as message 1: the two-way screen's lists begin full and empty.
    const auto sessionFolder = [] {
        const QString folder = QDir(gState().gsAppPath).filePath(QStringLiteral("media/QVRSTICK"));
        gfnfSetOption(QStringLiteral("装置用データ作成先"), folder);
        QFile sound(QDir(folder).filePath(QStringLiteral("ONGEN001.DAT")));
        ASSERT_TRUE(sound.open(QIODevice::WriteOnly) && sound.write(handSoundFile(441, 441)) > 0);
    };
    static const std::vector<TourStop> stops{
        {.screen = "frmSetMessage", .form = {13350, 7350}, .open = [](Tour &t) { t.menuButton(0); }},
        {.screen = "frmSetPrinter", .form = {8400, 7050},
         .open = [printFrom](Tour &t) {
             t.menuButton(0);
             printFrom("frmSetMessage")(t);
         },
         .leave = [](Tour &) { Tour::back("frmSetMessage"); }, .modal = true, .centred = false},
        {.screen = "frmPrintPreview", .form = {12705, 10065},
         .open = [printFrom](Tour &t) {
             gState().gfDebugMode = true;   // the print dialog's preview button shows in debug mode only
             t.menuButton(0);
             // Inside the print dialog: its preview, and back from the dialog once it closes.
             Tour::whenShown("frmSetPrinter", [] {
                 Tour::answerNext(mbrYes);   // nothing is registered yet: print anyway
                 Tour::click("frmSetPrinter", "cmdPreview");
                 Tour::back("frmSetPrinter");
             });
             printFrom("frmSetMessage")(t);
         },
         .leave = [](Tour &) { Tour::back("frmSetMessage"); }, .modal = true, .centred = false},
        {.screen = "frmPrgDayPattern", .form = {13500, 8400}, .open = dayPatterns, .focus = "sstDayPattern"},
        // The day-pattern job: its number group in the place of the range's pickers.
        {.screen = "frmSetPrinter", .form = {8400, 7050},
         .open = [printFrom, dayPatterns](Tour &t) {
             dayPatterns(t);
             printFrom("frmPrgDayPattern")(t);
         },
         .leave = [](Tour &) { Tour::back("frmPrgDayPattern"); }, .modal = true, .centred = false,
         .picture = "frmSetPrinter-dayPattern"},
        {.screen = "frmSelDayPattern", .form = {4560, 7080},
         .open = [printFrom, dayPatterns](Tour &t) {
             dayPatterns(t);
             // Inside the print dialog: the content pages' target, its "参照", and back from the
             // dialog once the list closes.
             Tour::whenShown("frmSetPrinter", [] {
                 Tour::click("frmSetPrinter", "optObject_1");
                 Tour::click("frmSetPrinter", "cmdDayPattern");
                 Tour::back("frmSetPrinter");
             });
             printFrom("frmPrgDayPattern")(t);
         },
         .back = "cmdCancel", .esc = true, .leave = [](Tour &) { Tour::back("frmPrgDayPattern"); }, .modal = true,
         .centred = false},
        {.screen = "frmPrgDayStep", .form = {13800, 10020},
         .open = [dayPatterns](Tour &t) {
             dayPatterns(t);
             Tour::click("frmPrgDayPattern", "cmdShowPrgStep");
         },
         .leave = [](Tour &) { Tour::back("frmPrgDayPattern"); }, .generalForm = {13800, 10500}, .yields = true,
         .focus = "sstBroadcast"},
        {.screen = "frmPrgDayStep", .form = {13800, 10020},
         .open = [dayPatterns](Tour &t) {
             // The general edition's BGM and interval page (the school edition has none), with
             // the BGM source's list open beside the period inputs.
             dayPatterns(t);
             Tour::click("frmPrgDayPattern", "cmdShowPrgStep");
             QWidget *editor = Tour::shown("frmPrgDayStep");
             auto *pages = editor->findChild<QTabWidget *>(QStringLiteral("tabStep"));
             if (!pages || !pages->isVisible())
                 return;
             pages->setCurrentIndex(1);
             Tour::click(editor, QStringLiteral("cmdShowMessage_7"));
             EXPECT_TRUE(editor->findChild<QWidget *>(QStringLiteral("fraInputMessage"))->isVisible());
         },
         .leave = [](Tour &) { Tour::back("frmPrgDayPattern"); }, .generalForm = {13800, 10500},
         .picture = "frmPrgDayStep-periods", .yields = true},
        {.screen = "frmPrgYear", .form = {11805, 8590}, .open = year, .centred = false},
        {.screen = "frmPrgBase", .form = {9135, 3975}, .open = yearEditor("cmdShowPrgTunen_0"), .leave = backToYear,
         .centred = false, .generalForm = {4575, 3255}},
        {.screen = "frmPrgSyukujitu", .form = {7635, 8895}, .open = yearEditor("cmdShowPrgTunen_1"), .leave = backToYear,
         .centred = false},
        {.screen = "frmPrgSyukujitu", .form = {10935, 8895},
         .open = [yearEditor](Tour &t) {
             yearEditor("cmdShowPrgTunen_1")(t);
             Tour::click("frmPrgSyukujitu", "chkEditSyukujitu");
         },
         .leave = backToYear, .centred = false, .picture = "frmPrgSyukujitu-list"},
        {.screen = "frmPrgHoliday", .form = {11850, 4875}, .open = yearEditor("cmdShowPrgTunen_2"), .leave = backToYear,
         .centred = false},
        {.screen = "frmShowSchedule", .form = {13620, 10665}, .open = [](Tour &t) { t.menuButton(3); }, .yields = true},
        {.screen = "frmSetSetting", .form = {12135, 10260}, .open = [](Tour &t) { t.menuButton(4); }, .yields = true,
         .focus = "optTenKey_0"},
        {.screen = "frmFileMake", .form = {10665, 2550}, .open = [](Tour &t) { t.menuButton(5); }, .centred = false,
         .focus = "txtScheduleName"},
        // With its sound panel open the screen grows to what the panel holds, and no further
        // than the work area.
        {.screen = "frmFileMake", .open = [](Tour &t) { t.openWithSoundPanel(5); }, .centred = false,
         .picture = "frmFileMake-sounds", .rows = 5},
        {.screen = "frmShowError", .form = {7890, 4320},
         .open = [](Tour &t) {
             // A day of the calendar on a pattern without steps: the data check finds it.
             Database(t.programFile(QStringLiteral("QVR-PC.dat")))
                 .execute(QStringLiteral("INSERT OR REPLACE INTO tblYear (fldYear, fldMonth, fldDay, fldPattern) VALUES (2026, 5, 1, 7)"));
             t.menuButton(5);
             Tour::answerNext(mbrOk);
             t.promptShows();
             Tour::click("frmFileMake", "cmdStart");
         },
         .esc = true, .leave = [](Tour &) { Tour::back("frmFileMake"); }, .modal = true},
        {.screen = "frmSetLanConnect", .form = {5430, 3330}, .open = [](Tour &t) { t.menuButton(10); }},
        {.screen = "frmSetOption", .form = {7035, 3825},
         .open = [](Tour &t) {
             t.promptShows();
             Tour::trigger(t.menu()->mnuSettingOption);
         },
         .esc = true, .modal = true},
        {.screen = "frmSetPassword", .form = {6540, 6270},
         .open = [](Tour &t) {
             t.promptShows();
             Tour::trigger(t.menu()->mnuSettingPassword);
         },
         .esc = true, .modal = true},
        {.screen = "frmMaintenance", .form = {7065, 1560},
         .open = [](Tour &t) {
             gState().gfDebugMode = true;
             Tour::answerNext(mbrYes);
             t.promptShows();
             QTest::mouseClick(t.menu()->findChild<QWidget *>(QStringLiteral("lblFileChange")), Qt::RightButton,
                               Qt::ShiftModifier | Qt::ControlModifier);
         },
         .back = "cmdExit", .esc = true, .modal = true},
        {.screen = "frmAbout", .form = {6240, 3270},
         .open = [](Tour &t) {
             t.promptShows();
             Tour::trigger(t.menu()->mnuHelpVersion);
         },
         .back = "cmdOK", .esc = true, .modal = true},
        {.screen = "frmNetDayStep", .form = {13800, 10470}, .open = [](Tour &t) { t.menuButton(12); },
         .generalForm = {13800, 10950}, .session = true, .yields = true},
        {.screen = "frmNetDayStep", .form = {13800, 10470}, .open = [](Tour &t) { t.menuButton(16); },
         .generalForm = {13800, 10950}, .picture = "frmNetDayStep-check", .session = true, .yields = true},
        {.screen = "frmNetDayStep", .form = {13800, 10470},
         .open = [](Tour &t) {
             t.menuButton(12);
             // The shift of the afternoon previewed; leaving drops the preview.
             auto *screen = static_cast<frmNetDayStep *>(Tour::shown("frmNetDayStep"));
             screen->tabSet->setCurrentIndex(1);
             screen->txtHour[3]->setText(QStringLiteral("12"));
             Tour::click(screen, QStringLiteral("cmdShowSchedule"));
             Tour::answerNext(mbrYes);
         },
         .generalForm = {13800, 10950}, .picture = "frmNetDayStep-preview", .session = true, .yields = true},
        {.screen = "frmUtilFirmUp", .form = {7440, 3000}, .open = [](Tour &t) { t.firmwareMenu(); }, .esc = true},
        {.screen = "frmUtilMenu", .form = {8400, 7500}, .open = unitData},
        {.screen = "frmUtilDayStep", .form = {12000, 10500}, .open = unitView("cmdMenu_12"), .leave = backToUnitData,
         .yields = true},
        {.screen = "frmUtilDayStep", .form = {12000, 10500},
         .open = [unitView](Tour &t) {
             unitView("cmdMenu_12")(t);
             StartUpFixture::tick(Tour::shown("frmUtilDayStep")->findChild<QAbstractButton *>(QStringLiteral("chkShowSchedule")));
         },
         .leave = backToUnitData, .picture = "frmUtilDayStep-applied", .yields = true},
        {.screen = "frmUtilMoveUpDown", .form = {9300, 6300}, .open = unitView("cmdMenu_13"), .leave = backToUnitData},
        {.screen = "frmUtilYear", .form = {11790, 8595}, .open = unitView("cmdMenu_17"), .leave = backToUnitData},
        {.screen = "frmNetManualBroadcast", .form = {9450, 6075}, .open = [](Tour &t) { t.menuButton(11); }, .session = true,
         .focus = "sstSetting"},
        {.screen = "frmNetMoveUpDown", .form = {10110, 6300}, .open = [](Tour &t) { t.menuButton(13); }, .session = true},
        {.screen = "frmNetMoveUpDown", .form = {10110, 6300},
         .open = [](Tour &t) {
             t.menuButton(13);
             Tour::click("frmNetMoveUpDown", "cmdShowCalendar");
         },
         .picture = "frmNetMoveUpDown-calendar", .session = true},
        {.screen = "frmNetDayStep", .form = {13800, 10470},
         .open = [](Tour &t) {
             // Tomorrow previewed with the proposed shift: the day's screen comes in its place.
             t.menuButton(13);
             Tour::click("frmNetMoveUpDown", "cmdShowSchedule");
         },
         .leave =
             [](Tour &) {
                 Tour::back("frmNetMoveUpDown");
                 QTRY_VERIFY_WITH_TIMEOUT(!frmNetMoveUpDown::loaded(), 3000);
             },
         .generalForm = {13800, 10950}, .picture = "frmNetDayStep-reference", .session = true, .yields = true},
        {.screen = "frmNetYear", .form = {11790, 8595}, .open = [](Tour &t) { t.menuButton(17); }, .centred = false,
         .session = true},
        {.screen = "frmNetReceive", .form = {11625, 7245},
         .open = [sessionFolder](Tour &t) {
             sessionFolder();
             t.menuButton(15);
         },
         .session = true, .focus = "chkSchedule"},
        {.screen = "frmFileMake", .form = {7575, 4530}, .open = [](Tour &t) { t.menuButton(14); }, .centred = false,
         .picture = "frmFileMake-unit", .session = true, .focus = "txtScheduleName"},
        {.screen = "frmFileMake", .open = [](Tour &t) { t.openWithSoundPanel(14); }, .centred = false,
         .picture = "frmFileMake-unit-sounds", .session = true, .rows = 5},

        {.screen = "frmNetSendReceive", .form = {14475, 9165},
         .open = [sessionFolder](Tour &t) {
             sessionFolder();
             Tour::trigger(t.menu()->mnuSendReceive);   // the hidden item of the settings menu
         },
         .esc = true, .session = true},

        // The states a screen shows besides the one it opens in: the manual broadcast's entry
        // panel, the step editors' message list, and debug mode where it shows more controls
        // (the main menu's message viewer among them).
        {.screen = "frmNetManualBroadcast", .form = {14100, 6075}, .open = manualPanel, .centred = false,
         .picture = "frmNetManualBroadcast-panel", .session = true, .focus = "txtChime_0"},
        {.screen = "frmPrgDayStep", .form = {13800, 10020},
         .open = [dayPatterns, messageList](Tour &t) {
             dayPatterns(t);
             Tour::click("frmPrgDayPattern", "cmdShowPrgStep");
             messageList("frmPrgDayStep")(t);
         },
         .leave = [](Tour &) { Tour::back("frmPrgDayPattern"); }, .generalForm = {13800, 10500},
         .picture = "frmPrgDayStep-messages", .yields = true},
        {.screen = "frmNetDayStep", .form = {13800, 10470},
         .open =
             [messageList](Tour &t) {
                 t.menuButton(12);
                 messageList("frmNetDayStep")(t);
             },
         .generalForm = {13800, 10950}, .picture = "frmNetDayStep-messages", .session = true, .yields = true},
        {.screen = "frmMainMenu", .open = [](Tour &) {}, .back = nullptr, .centred = false, .picture = "frmMainMenu-debug",
         .focus = "cmdMenu_0", .debug = true},
        {.screen = "frmNetManualBroadcast", .open = manualPanel, .centred = false, .picture = "frmNetManualBroadcast-debug",
         .session = true, .focus = "txtChime_0", .debug = true},
        {.screen = "frmSetSetting", .open = [](Tour &t) { t.menuButton(4); }, .picture = "frmSetSetting-debug",
         .focus = "optTenKey_0", .debug = true},
        {.screen = "frmSetPrinter",
         .open = [printFrom](Tour &t) {
             t.menuButton(0);
             printFrom("frmSetMessage")(t);
         },
         .leave = [](Tour &) { Tour::back("frmSetMessage"); }, .modal = true, .centred = false,
         .picture = "frmSetPrinter-debug", .debug = true},
        {.screen = "frmSetLanConnect", .open = [](Tour &t) { t.menuButton(10); }, .picture = "frmSetLanConnect-debug",
         .debug = true},
        {.screen = "frmNetDayStep", .open = [](Tour &t) { t.menuButton(12); }, .picture = "frmNetDayStep-debug",
         .session = true, .debug = true},
        {.screen = "frmNetMoveUpDown", .open = [](Tour &t) { t.menuButton(13); }, .picture = "frmNetMoveUpDown-debug",
         .session = true, .debug = true},
        {.screen = "frmNetYear", .open = [](Tour &t) { t.menuButton(17); }, .centred = false,
         .picture = "frmNetYear-debug", .session = true, .debug = true},
        {.screen = "frmNetReceive",
         .open = [sessionFolder](Tour &t) {
             sessionFolder();
             t.menuButton(15);
         },
         .picture = "frmNetReceive-debug", .session = true, .focus = "chkSchedule", .debug = true},
        {.screen = "frmNetSendReceive",
         .open = [sessionFolder](Tour &t) {
             sessionFolder();
             Tour::trigger(t.menu()->mnuSendReceive);
         },
         .picture = "frmNetSendReceive-debug", .session = true, .debug = true},
        {.screen = "frmPrgDayStep",
         .open = [dayPatterns, messageList](Tour &t) {
             dayPatterns(t);
             Tour::click("frmPrgDayPattern", "cmdShowPrgStep");
             messageList("frmPrgDayStep")(t);
         },
         .leave = [](Tour &) { Tour::back("frmPrgDayPattern"); }, .picture = "frmPrgDayStep-messages-debug",
         .debug = true},
        {.screen = "frmPrgDayPattern", .form = {13500, 8400}, .open = dayPatterns,
         .picture = "frmPrgDayPattern-debug", .focus = "sstDayPattern", .debug = true},
        {.screen = "frmFileMake", .open = [](Tour &t) { t.openWithSoundPanel(5); }, .centred = false,
         .picture = "frmFileMake-sounds-debug", .session = true, .debug = true},
        {.screen = "frmFileMake", .open = [](Tour &t) { t.openWithSoundPanel(14); }, .centred = false,
         .picture = "frmFileMake-unit-sounds-debug", .session = true, .debug = true},
    };
    return stops;
}

std::string stopName(const ::testing::TestParamInfo<Tour::ParamType> &info)
{
    const TourStop &stop = gTourStops()[std::get<0>(info.param)];
    std::string name = std::string(stop.picture ? stop.picture : stop.screen) + '_' +
                       std::get<1>(info.param).mid(1).toStdString() + '_' +
                       gTourDisplays()[size_t(std::get<2>(info.param))].name();
    std::replace(name.begin(), name.end(), '-', '_');
    return name;
}

INSTANTIATE_TEST_SUITE_P(EveryScreen, Tour,
                         ::testing::Combine(::testing::Range(0, int(gTourStops().size())),
                                            ::testing::Values(QStringLiteral("/school"), QStringLiteral("/general")),
                                            ::testing::Range(0, int(gTourDisplays().size()))),
                         stopName);

} // namespace
