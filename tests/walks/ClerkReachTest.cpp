// The inventory of a screen's controls and the recorder of what the clerk's inputs reached.
#include "tests/support/ClerkReach.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>
#include <memory>

namespace {

// Tests ClerkReach on a small hand-built window: first which controls it lists for a screen, then
// which lines it records while the window is shown, clicked and typed into. Both tests build their
// own Screen, whose widgets get their object names through withName, and those names are what the
// expected lists and recorded lines contain. withName returns the widget with its own type, so a
// control can be created, named and stored in one expression.
template <class W>
W *withName(W *widget, const char *name)
{
    widget->setObjectName(QLatin1String(name));
    return widget;
}

// A screen with one control of each kind, parts of composite controls, an unnamed button, a
// menu, and a screen of its own inside it.
struct Screen {
    // Stays the first member: members are initialised in declaration order, and the ones below
    // take window.get() as their parent. Deleting it deletes its child widgets too.
    std::unique_ptr<QWidget> window{withName(new QWidget, "frmOuter")};
    QPushButton *button = withName(new QPushButton(QStringLiteral("登録"), window.get()), "cmdSet");
    QLineEdit *box = withName(new QLineEdit(window.get()), "txtName");
    QTabWidget *tabs = withName(new QTabWidget(window.get()), "tabStep");
    QMdiArea *area = new QMdiArea(window.get());
    QWidget *inner = withName(new QWidget, "frmInner");

    Screen()
    {
        auto *layout = new QVBoxLayout(window.get());
        auto *combo = withName(new QComboBox(window.get()), "cboWeek");
        // An editable combo box holds a line edit of its own, as a spin box does. These parts must
        // not turn up as controls beside cboWeek and updHour.
        combo->setEditable(true);
        auto *spin = withName(new QSpinBox(window.get()), "updHour");
        for (QWidget *w : std::initializer_list<QWidget *>{button, box, combo, spin, withName(new QCheckBox(window.get()), "chkAll"),
                                                            new QPushButton(QStringLiteral("unnamed"), window.get()), tabs, area})
            layout->addWidget(w);
        tabs->addTab(new QWidget, QStringLiteral("平日"));
        tabs->addTab(new QWidget, QStringLiteral("土曜"));
        auto *menu = withName(new QMenu(window.get()), "mnuFile");
        withName(menu->addAction(QStringLiteral("開く")), "mnuOpen");
        withName(new QPushButton(inner), "cmdInner");
        // Until here inner has no parent. The area wraps it in a subwindow, which puts it under
        // window, so it is freed along with it.
        area->addSubWindow(inner);
        window->resize(400, 500);
    }
};

TEST(ClerkReachTest, AScreenListsItsOwnInputControlsOnce)
{
    Screen screen;
    // The names come in alphabetical order, not layout order. Each tab is an entry numbered from
    // 0, the menu appears through its action mnuOpen, and the unnamed button and the inner
    // screen's cmdInner are left out.
    EXPECT_EQ(ClerkReach::controlsOf(screen.window.get()).join(u' ').toStdString(),
              "cboWeek chkAll cmdSet mnuOpen tabStep[0] tabStep[1] txtName updHour");
    EXPECT_EQ(ClerkReach::controlsOf(screen.inner).join(u' ').toStdString(), "cmdInner");
    // The inner screen is the answer for its own button, although frmOuter encloses it as well.
    EXPECT_EQ(ClerkReach::screenOf(screen.inner->findChild<QPushButton *>()), screen.inner);
    EXPECT_EQ(ClerkReach::screenOf(screen.box), screen.window.get());
}

TEST(ClerkReachTest, TheRecorderWritesScreensShownAndControlsTheClerkReached)
{
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("reach"));
    qputenv("QVR_REACH_FILE", QFile::encodeName(file));
    // Recording has to be on before the window is shown, since the screen and offer lines are
    // expected from that moment. The variable is set just for this call.
    ClerkReach::recordIfAsked();
    qunsetenv("QVR_REACH_FILE");

    Screen screen;
    screen.window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(screen.window.get()));
    QTest::mouseClick(screen.button, Qt::LeftButton);
    // Tab 0 is current at the start, so clicking the centre of tab 1 changes the page.
    QTest::mouseClick(screen.tabs->tabBar(), Qt::LeftButton, {}, screen.tabs->tabBar()->tabRect(1).center());
    QTest::keyClicks(screen.box, QStringLiteral("a"));
    // A click on the screen's background reaches no control.
    QTest::mouseClick(screen.window.get(), Qt::LeftButton, {}, QPoint(1, 1));

    QFile lines(file);
    ASSERT_TRUE(lines.open(QIODevice::ReadOnly));
    const QStringList written = QString::fromUtf8(lines.readAll()).split(u'\n', Qt::SkipEmptyParts);
    const auto has = [&](const char *line) { return written.contains(QString::fromUtf8(line)); };
    // Fields are separated by tabs: program, kind of line, screen and, where there is one, the
    // control.
    EXPECT_TRUE(has("QVR-PC\tscreen\tfrmOuter"));
    EXPECT_TRUE(has("QVR-PC\toffer\tfrmOuter"));
    EXPECT_TRUE(has("QVR-PC\toffer\tfrmOuter\tcmdSet"));
    EXPECT_TRUE(has("QVR-PC\toffer\tfrmInner\tcmdInner"));
    EXPECT_TRUE(has("QVR-PC\tpress\tfrmOuter\tcmdSet"));
    EXPECT_TRUE(has("QVR-PC\tpress\tfrmOuter\ttabStep[1]"));
    EXPECT_TRUE(has("QVR-PC\tpress\tfrmOuter\ttxtName"));
    // Compares all press lines with those ending in one of the three controls used. A press logged
    // for the background click would make the first count larger; a repeated line for cmdSet would
    // raise both and pass.
    EXPECT_EQ(written.filter(QStringLiteral("\tpress\t")).size(), written.filter(QRegularExpression(QStringLiteral("press\t.*(cmdSet|tabStep\\[1\\]|txtName)$"))).size());
    EXPECT_FALSE(written.filter(QStringLiteral("\tpress\t")).filter(QStringLiteral("tabStep[0]")).size());
}

} // namespace
