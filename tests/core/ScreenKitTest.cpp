
/*
 * Exercises the helpers that name and place widgets, connect signals to guarded handlers, frame
 * screens in an MDI work area and stretch grids to fill their viewport. Report boxes are answered
 * through PromptSeam: an answer is queued before the action that raises a box, and the texts shown
 * are read back afterwards. The framed-screen tests share a main window that the fixture registers
 * before each test and unregisters after it, which the desktop-centring test depends on. Frames
 * are deleted and posted events delivered by the event loop, so those outcomes are awaited with
 * QTRY macros instead of being checked at once.
 */
#include "core/GuardedApplication.h"
#include "core/MainWindowRef.h"
#include "core/ProgramState.h"
#include "core/QvrError.h"
#include "core/ScreenKit.h"
#include "platform/MsgBoxCodes.h"
#include "platform/PromptSeam.h"
#include "platform/SpreadGrid.h"
#include "tests/support/ProgramFolderTest.h"
#include "tests/support/TestWait.h"
#include "tests/support/WindowSystemClose.h"

#include <QGuiApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QScreen>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QStyleOptionTitleBar>
#include <QtTest/QTest>
#include <cstdlib>

namespace {

TEST(Named, NamesAndPlacesOnlyWithAValidPlace)
{
    QWidget screen;
    auto *placed = named(new QPushButton(&screen), "cmdSet", {8, 16, 80, 26});
    EXPECT_EQ(placed->objectName(), QStringLiteral("cmdSet"));
    EXPECT_EQ(placed->geometry(), QRect(8, 16, 80, 26));
    auto *box = new QLineEdit(&screen);
    box->setGeometry(1, 2, 30, 20);
    // Without a place the call sets just the object name and hands back the same pointer, so the
    // geometry given by hand above has to survive.
    EXPECT_EQ(named(box, "txtCh"), box);
    EXPECT_EQ(box->geometry(), QRect(1, 2, 30, 20));
    EXPECT_EQ(screen.findChild<QLineEdit *>(QStringLiteral("txtCh")), box);
}

class Handlers : public QWidget {
public:
    int clicks = 0;
    QString typed;
    void cmdSet_Click() { ++clicks; }
    void txtCh_Change(const QString &text) { typed = text; }
    void fails() { throw QvrError(13, QStringLiteral("型が一致しません。")); }
    void cancels() { throw InternalCancel(); }
};

class ConnectGuardedTest : public ProgramFolderTest {};

TEST_F(ConnectGuardedTest, HandlersTakeWhatTheyNeedOfTheSignal)
{
    Handlers screen;
    auto *button = new QPushButton(&screen);
    auto *box = new QLineEdit(&screen);
    // clicked carries a bool that cmdSet_Click does not take, so the connection has to drop it;
    // txtCh_Change below does receive its signal's text.
    connectGuarded(button, &QPushButton::clicked, &screen, &Handlers::cmdSet_Click);
    connectGuarded(box, &QLineEdit::textChanged, &screen, &Handlers::txtCh_Change);
    QString seen;
    // A callable works like a member function here, with the screen as its context, and shares the
    // signal with the handler connected above.
    connectGuarded(box, &QLineEdit::textChanged, &screen, [&seen](const QString &text) { seen = text; });
    button->click();
    box->setText(QStringLiteral("12"));
    EXPECT_EQ(screen.clicks, 1);
    EXPECT_EQ(screen.typed, QStringLiteral("12"));
    EXPECT_EQ(seen, QStringLiteral("12"));
}

TEST_F(ConnectGuardedTest, ErrorsStopAtTheHandlerAndOnlyUnexpectedOnesAreReported)
{
    gState().gfDebugMode = true;   // so a report shows
    Handlers screen;
    auto *cancel = new QPushButton(&screen);
    auto *fail = new QPushButton(&screen);
    auto *lambdaFail = new QPushButton(&screen);
    connectGuarded(cancel, &QPushButton::clicked, &screen, &Handlers::cancels);
    connectGuarded(fail, &QPushButton::clicked, &screen, &Handlers::fails);
    connectGuarded(lambdaFail, &QPushButton::clicked, &screen, [] { throw 7; });

    // InternalCancel ends a handler silently. No box opens, which is why no answer is queued for
    // this click.
    cancel->click();
    EXPECT_TRUE(PromptSeam::shown().empty());

    // The report box opens inside click(), so its answer has to be waiting before the button is
    // pressed.
    PromptSeam::queueAnswer(mbrOk);
    fail->click();
    ASSERT_EQ(PromptSeam::shown().size(), 1u);
    // Heading, error number and message are joined by carriage returns; the 13 given to QvrError
    // in fails() comes back as "No.13".
    EXPECT_EQ(PromptSeam::shown()[0].text, QStringLiteral("重大なエラー\rNo.13\r型が一致しません。"));

    PromptSeam::queueAnswer(mbrOk);
    lambdaFail->click();   // not even a standard exception gets past
    // shown() accumulates over the test: one report from fail and one from lambdaFail make 2.
    EXPECT_EQ(PromptSeam::shown().size(), 2u);
}

// A widget whose event handler lets an exception out.
class Leaky : public QObject {
public:
    bool event(QEvent *e) override
    {
        if (e->type() == QEvent::User)
            throw QvrError(6, QStringLiteral("オーバーフローしました。"));
        return QObject::event(e);
    }
};

TEST_F(ConnectGuardedTest, TheApplicationObjectStopsWhatAHandlerLetsThrough)
{
    ASSERT_TRUE(dynamic_cast<GuardedApplication *>(qApp)) << "tests run under the programs' application object";
    gState().gfDebugMode = true;
    Leaky leaky;
    PromptSeam::queueAnswer(mbrOk);
    // The event must come from the heap because postEvent takes ownership of it. Delivery happens
    // later in the event loop, with no guarded connection in between, so the application object
    // alone can catch the throw.
    QCoreApplication::postEvent(&leaky, new QEvent(QEvent::User));
    QTRY_COMPARE(PromptSeam::shown().size(), 1u);
    EXPECT_EQ(PromptSeam::shown()[0].text, QStringLiteral("重大なエラー\rNo.6\rオーバーフローしました。"));
}

// A main window of the given size whose work area holds the screens.
class FramedScreenTest : public ProgramFolderTest {
protected:
    void SetUp() override
    {
        ProgramFolderTest::SetUp();
        main.setCentralWidget(area = new QMdiArea);
        main.resize(1024, 768);
        // Shown before a screen is placed, so that the work area already has its laid-out size
        // when a frame is centred in it.
        main.show();
        setMainWindow(&main);
    }
    void TearDown() override
    {
        // The registered pointer is cleared while the window still exists; main is a member and is
        // destroyed after TearDown.
        setMainWindow(nullptr);
        ProgramFolderTest::TearDown();
    }

    QMainWindow main;
    QMdiArea *area = nullptr;
};

TEST_F(FramedScreenTest, AShownScreenIsSizedOnceAndCentredInAFrameThatFitsIt)
{
    auto *screen = new QWidget;
    // Fifteen units make one pixel: 6000 / 15 = 400 and 3015 / 15 = 201. Equal minimum and maximum
    // sizes then keep the frame's layout from stretching the screen.
    setFormSize(screen, 6000, 3015);   // 400 × 201 pixels
    EXPECT_EQ(screen->minimumSize(), QSize(400, 201));
    EXPECT_EQ(screen->maximumSize(), QSize(400, 201));
    showChildWindow(screen);
    QWidget *frame = childWindowFrame(screen);
    ASSERT_NE(frame, screen);
    EXPECT_TRUE(frame->isVisible());
    EXPECT_EQ(frame->contentsRect().size(), QSize(400, 201));
    const QSize client = area->viewport()->size();
    // One pixel of tolerance covers halving an odd remainder: 623 spare pixels would put the frame
    // at 311 or 312.
    EXPECT_NEAR(frame->x(), (client.width() - frame->width()) / 2, 1);
    EXPECT_NEAR(frame->y(), (client.height() - frame->height()) / 2, 1);
    EXPECT_FALSE(frame->windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
    EXPECT_FALSE(frame->windowFlags() & Qt::WindowCloseButtonHint);

    // A QPointer turns null when its object is destroyed, so the frame's end can be observed
    // without touching a dangling pointer.
    QPointer<QWidget> watch = frame;
    screen->close();   // the screen goes, and its frame with it
    QTRY_VERIFY(!watch);
}

TEST_F(FramedScreenTest, TheFrameHidesShowsAndGoesWithItsScreenAndIsNeverMinimised)
{
    auto *screen = new QWidget;
    setFormSize(screen, 4500, 3000);
    // Placing builds and sizes the frame but leaves it hidden; showing the screen is what brings
    // the frame up.
    placeChildWindow(screen);
    QPointer<QWidget> frame = childWindowFrame(screen);
    ASSERT_NE(frame.data(), screen);
    EXPECT_FALSE(frame->isVisible());
    EXPECT_EQ(frame->contentsRect().size(), QSize(300, 200));

    screen->show();
    EXPECT_TRUE(frame->isVisible());
    const QRect shown = frame->geometry();
    screen->hide();
    EXPECT_FALSE(frame->isVisible());
    screen->show();
    EXPECT_EQ(frame->geometry(), shown);

    // The frame may be restored in a later event, so the check waits; the contents must be back at
    // full size as well.
    frame->showMinimized();
    QTRY_VERIFY(!frame->isMinimized());
    EXPECT_EQ(frame->contentsRect().size(), QSize(300, 200));

    // Deleting the screen directly skips close(), yet the frame must still go and the work area
    // must forget it.
    delete screen;
    QTRY_VERIFY(!frame);
    EXPECT_TRUE(area->subWindowList().isEmpty());
}

TEST_F(FramedScreenTest, AScreenLargerThanTheWorkAreaKeepsItsCornerInside)
{
    auto *screen = new QWidget;
    // Plain centring in a work area 1024 wide would give x = (1024 - 2000) / 2 = -488, hiding the
    // title bar's left end; the position has to stop at 0.
    setFormSize(screen, 30000, 15000);   // 2000 × 1000
    showChildWindow(screen, true, true);
    QWidget *frame = childWindowFrame(screen);
    EXPECT_EQ(frame->pos(), QPoint(0, 0));
    EXPECT_TRUE(frame->windowFlags() & Qt::WindowCloseButtonHint);
    screen->close();
}

// The ✕ of the frame's title bar, where the style draws it.
QPoint closeBoxOf(QWidget *frame)
{
    QStyleOptionTitleBar option;
    option.initFrom(frame);
    option.subControls = QStyle::SC_All;
    // The hint flags and the rectangle below decide where the style puts each button, so both must
    // match the real frame for the point to hit the ✕.
    option.titleBarFlags = frame->windowFlags();
    option.rect = QRect(0, 0, frame->width(), frame->style()->pixelMetric(QStyle::PM_TitleBarHeight, &option, frame));
    return frame->style()->subControlRect(QStyle::CC_TitleBar, &option, QStyle::SC_TitleBarCloseButton, frame).center();
}

// A screen disables itself while it loads or works under a handler: its ✕ then closes nothing,
// whether clicked or asked by the window system, until the screen is enabled again; the
// program's own close goes through.
TEST_F(FramedScreenTest, TheCloseBoxOfADisabledScreenClosesNothing)
{
    auto *screen = new QWidget;
    setFormSize(screen, 4500, 3000);
    showChildWindow(screen, true, true);
    QPointer<QWidget> frame = childWindowFrame(screen);
    ASSERT_NE(frame.data(), screen);
    const QPoint closeBox = closeBoxOf(frame);

    screen->setEnabled(false);
    // The move comes first so that the title bar knows the ✕ is under the pointer when the press
    // arrives.
    QTest::mouseMove(frame, closeBox);
    QTest::mouseClick(frame, Qt::LeftButton, {}, closeBox);
    EXPECT_FALSE(windowSystemClose(*frame));
    // A frame that had closed could still be waiting for its deferred deletion. Running that now
    // keeps the next check from passing too early.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(frame);
    EXPECT_TRUE(screen->isVisible());

    screen->setEnabled(true);
    QTest::mouseMove(frame, closeBox);
    QTest::mouseClick(frame, Qt::LeftButton, {}, closeBox);
    QTRY_VERIFY(!frame);

    auto *busy = new QWidget;
    setFormSize(busy, 4500, 3000);
    showChildWindow(busy, true, true);
    frame = childWindowFrame(busy);
    busy->setEnabled(false);
    frame->close();
    QTRY_VERIFY(!frame);
}

// A program without a main window (the adapter tool) centres its screens on the desktop.
TEST(CentreScreen, WithoutAMainWindowCentresOnTheDesktop)
{
    ASSERT_EQ(mainWindow(), nullptr);
    QWidget screen;
    setFormSize(&screen, 4500, 3000);   // 300 × 200
    screen.move(0, 0);
    centreScreen(&screen);
    // availableGeometry leaves out task bars and docks, so the expected centre is that of the
    // usable desktop.
    EXPECT_EQ(screen.geometry().center(), QGuiApplication::primaryScreen()->availableGeometry().center());
}

} // namespace

// The column named (or every column) takes the width the others leave, through a resize and
// the coming of a scroll bar; rows that never scroll share the height.
TEST(FillGrid, ColumnsAndRowsLeaveNoStrip)
{
    QWidget screen;
    auto *list = new SpreadGrid(&screen);
    list->setGeometry(0, 0, 300, 200);
    list->setMaxCols(3);
    list->setMaxRows(5);
    for (int col = 1; col <= 3; ++col)
        list->setColWidth(col, 50);
    // Columns 1 and 3 keep their 50 pixels and column 2 absorbs whatever remains of the viewport.
    fillGridWidth(list, 2);
    auto *calendar = new SpreadGrid(&screen);
    calendar->setGeometry(0, 210, 300, 200);
    calendar->setMaxCols(7);
    calendar->setMaxRows(5);
    // -1 names no single column, so all seven share the width.
    fillGridWidth(calendar, -1);
    fillGridHeight(calendar);
    screen.resize(320, 420);
    screen.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&screen));

    // Header lengths follow a resize once the grid has laid itself out again.
    const auto fills = [](const SpreadGrid *grid) {
        return testWaitFor([grid] { return grid->horizontalHeader()->length() == grid->viewport()->width(); }, 1000);
    };
    EXPECT_TRUE(fills(list));
    EXPECT_EQ(list->ColWidth(1), 50);
    EXPECT_EQ(list->ColWidth(3), 50);
    list->setMaxRows(40);   // a vertical scroll bar takes its room from the named column
    // The scroll bar is awaited first; otherwise the width check could pass on the layout from
    // before the rows were added.
    EXPECT_TRUE(testWaitFor([list] { return list->verticalScrollBar()->isVisible(); }, 1000));
    EXPECT_TRUE(fills(list));
    list->resize(260, 200);
    EXPECT_TRUE(fills(list));

    EXPECT_TRUE(fills(calendar));
    // A width seldom divides evenly by seven: 300 = 7 × 42 + 6 leaves some columns one pixel wider
    // than others.
    EXPECT_LE(std::abs(calendar->ColWidth(1) - calendar->ColWidth(7)), 1);
    EXPECT_EQ(calendar->verticalHeader()->length(), calendar->viewport()->height());
}
