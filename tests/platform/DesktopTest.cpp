// The real desktop's hand and judges (tests/support/XHand.h, tests/support/DesktopJudges.h), on
// the X server of scripts/real-display.sh: the hand's input reaches the program as a clerk's
// does, and each judge names a fault it is shown and is silent on a window without one.
// Skipped off a real display.
#include "tests/support/DesktopJudges.h"
#include "tests/support/XDisplay.h"
#include "tests/support/XHand.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QVBoxLayout>
#include <functional>
#include <memory>

namespace {

// SetUp skips before a test body runs, so the hand, the judges and the X calls are used on a real
// display alone. A test that needs controls calls showForm itself; the fault cases build windows
// of their own.
class Desktop : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!XHand::available())
            GTEST_SKIP() << "not on a real display";
    }

    // A window of two boxes, a spin box, a check box and a button, shown, active and judged whole.
    void showForm()
    {
        form = std::make_unique<QWidget>();
        form->setObjectName(QStringLiteral("form"));
        auto *layout = new QVBoxLayout(form.get());
        // The order of this list is the order the controls join the form, and with it the Tab
        // order: first, second, spin, tick, button. The focus moves tested below rest on it.
        for (QWidget *w : std::initializer_list<QWidget *>{first = new QLineEdit, second = new QLineEdit, spin = new QSpinBox,
                                                          tick = new QCheckBox(QStringLiteral("印刷する")),
                                                          button = new QPushButton(QStringLiteral("登録"))})
            layout->addWidget(w);
        // The judges name a control by its object name, as the fault cases below expect, so each
        // control here has one.
        first->setObjectName(QStringLiteral("txtFirst"));
        second->setObjectName(QStringLiteral("txtSecond"));
        spin->setObjectName(QStringLiteral("spnCount"));
        tick->setObjectName(QStringLiteral("chkPrint"));
        button->setObjectName(QStringLiteral("cmdSet"));
        form->show();
        // Keys go to the active window, so the form has to be active before the hand types or
        // clicks.
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    }

    // Owns the controls below: the layout made them its children, so the plain pointers hold as
    // long as the form does.
    std::unique_ptr<QWidget> form;
    QLineEdit *first = nullptr;
    QLineEdit *second = nullptr;
    QSpinBox *spin = nullptr;
    QCheckBox *tick = nullptr;
    QPushButton *button = nullptr;
};

TEST_F(Desktop, TheHandsInputReachesTheProgramAsTheClerksDoes)
{
    showForm();
    // The click gives the box the focus; the typing that follows names no target and goes to
    // whatever has it.
    XHand::click(first);
    ASSERT_TRUE(first->hasFocus());
    XHand::type(QStringLiteral("Ab 1"));
    // Home puts the cursor before "Ab 1", so the pasted text must land in front of it. Text set
    // from outside, past the cursor, would not show that.
    XHand::key(Qt::Key_Home);
    XHand::type(QStringLiteral("学校"));   // pasted
    EXPECT_EQ(first->text(), QStringLiteral("学校Ab 1"));

    // The focus keys, each from where the one before left it.
    const struct {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        // The control expected to have the focus once the key was pressed.
        QWidget *focus;
    } moves[]{{Qt::Key_Tab, {}, second}, {Qt::Key_Tab, {}, spin}, {Qt::Key_Backtab, {}, second}, {Qt::Key_Tab, Qt::ShiftModifier, first}};
    // From first the focus goes to second, to spin, back to second and back to first. The way back
    // is tried both as Backtab and as Tab with Shift.
    for (const auto &move : moves) {
        XHand::key(move.key, move.modifiers);
        EXPECT_EQ(QApplication::focusWidget(), move.focus) << move.key;
    }

    // A positive count turns the wheel up. The spin box starts at 0, so three up and one down
    // leave 2.
    XHand::wheel(XHand::on(spin), 3);
    XHand::wheel(XHand::on(spin), -1);
    EXPECT_EQ(spin->value(), 2);

    // The count runs on through both checks: one for the click and two more for the double click
    // make 3.
    int clicks = 0;
    QObject::connect(button, &QPushButton::clicked, [&] { ++clicks; });
    XHand::click(button);
    EXPECT_EQ(clicks, 1);
    XHand::doubleClick(button);
    EXPECT_EQ(clicks, 3) << "a double click is two presses";
}

TEST_F(Desktop, AWindowWithoutFaultPassesEveryJudge)
{
    showForm();
    // The focus judge finds fault with a window where no control has the focus, so one is given it
    // first.
    XHand::click(second);
    EXPECT_EQ(mappedFaults(), QStringList());
    EXPECT_EQ(wholeFaults(), QStringList());
    EXPECT_EQ(readableFaults(), QStringList());
    EXPECT_EQ(focusFaults(), QStringList());
    // The panel's strip is no part of the work area the program sees.
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    // Both bottoms are counted the same way, so their difference is the height of the strip: 32
    // pixels.
    EXPECT_EQ(area.bottom(), QGuiApplication::primaryScreen()->geometry().bottom() - 32);
    // The program's idea of the work area must also agree with the one read through XDisplay.
    EXPECT_EQ(area, XDisplay::workArea());
}

TEST_F(Desktop, EachJudgeNamesTheFaultItIsShown)
{
    const struct {
        const char *fault;
        // Puts the fault into a window that is already shown, active, 200 by 100 and named
        // "faulty".
        std::function<void(QWidget &window)> make;
        QStringList (*judge)();
        // Text the judge's report must contain: the control's name or the words for the fault.
        const char *names;
    } cases[]{
        {"a button its frame cuts",
         [](QWidget &window) {
             auto *frame = new QGroupBox(QStringLiteral("枠"), &window);
             frame->setGeometry(10, 10, 120, 60);
             auto *set = new QPushButton(QStringLiteral("登録"), frame);
             set->setObjectName(QStringLiteral("cmdCut"));
             // The button runs from x 80 to 160 in a frame 120 wide, so its right half is cut.
             set->setGeometry(80, 20, 80, 24);
         },
         wholeFaults, "cmdCut"},
        {"a window in the panel's strip",
         [](QWidget &window) {
             const QRect screen = QGuiApplication::primaryScreen()->geometry();
             // The window's top is 60 pixels above the screen's bottom and the strip takes 32 of
             // them, so a window 100 high reaches into the strip and past the screen.
             window.move(10, screen.bottom() - 60);
         },
         wholeFaults, "runs out of the work area"},
        {"a caption longer than its label",
         [](QWidget &window) {
             auto *label = new QLabel(QStringLiteral("音源ファイルの割り付け"), &window);
             label->setObjectName(QStringLiteral("lblCut"));
             // Eleven characters get 40 pixels, and a label does not wrap unless told to.
             label->setGeometry(10, 10, 40, 20);
         },
         readableFaults, "lblCut"},
        {"a tab whose caption its bar cuts",
         [](QWidget &window) {
             auto *pages = new QTabWidget(&window);
             // With eliding on and the scroll buttons off, the bar has to shorten its captions
             // when three tabs share 140 pixels; otherwise it could scroll and leave them whole.
             pages->setElideMode(Qt::ElideRight);
             pages->setUsesScrollButtons(false);
             for (const char *page : {"午前の放送", "午後の放送", "チャイムと音楽"})
                 pages->addTab(new QWidget, QString::fromUtf8(page));
             pages->setGeometry(0, 0, 140, 80);
             pages->tabBar()->setObjectName(QStringLiteral("tabCut"));
         },
         readableFaults, "tabCut"},
        {"a window the window manager took off the screen",
         [](QWidget &window) { XDisplay::unmap(window.winId()); }, mappedFaults, "shown by the program, not on the screen"},
        {"a window where nothing takes the focus",
         [](QWidget &window) { (new QLabel(QStringLiteral("お知らせ"), &window))->setObjectName(QStringLiteral("lblOnly")); },
         focusFaults, "no control has the focus"},
    };
    for (const auto &fault : cases) {
        SCOPED_TRACE(fault.fault);
        // Each case gets a new window, so no fault is left over for the next judge. The controls
        // added to it go with it.
        QWidget window;
        window.setObjectName(QStringLiteral("faulty"));
        window.resize(200, 100);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        fault.make(window);
        // Controls added to a window shown already show once told to.
        for (QWidget *control : window.findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
            control->show();
        // Delivers the waiting layout requests now, so that the judge measures the geometry the
        // controls end up with.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        // The report must name the window as well as the fault, so a finding about something else
        // does not pass.
        const QString found = fault.judge().join(u'\n');
        EXPECT_TRUE(found.contains(QLatin1String(fault.names)) && found.contains(QLatin1String("faulty"))) << found.toStdString();
    }
}

TEST_F(Desktop, TheSnapshotSeesWhatAPressChanges)
{
    showForm();
    const QStringList before = observableState();
    XHand::click(first);
    EXPECT_EQ(observableState(), before) << "a click into an empty box shows nothing new";
    // The indicator is at the left end of the check box; x 8 at half the height hits it.
    XHand::click(tick, QPoint(8, tick->height() / 2));   // on its box
    const QStringList ticked = observableState();
    EXPECT_NE(ticked, before);
    // Two presses toggle the box twice, so the state to come back to is the ticked one, not the
    // one before the first click.
    XHand::doubleClick(tick, QPoint(8, tick->height() / 2));
    EXPECT_EQ(observableState(), ticked) << "a double click ticks and unticks";
}

} // namespace
