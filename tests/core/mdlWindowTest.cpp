#include "core/mdlWindow.h"
#include "tests/support/TestWait.h"
#include "tests/support/WindowHides.h"
#include "tests/support/WindowSystemClose.h"

#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QWidget>
#include <QWindow>
#include <gtest/gtest.h>

namespace {

// The window system is told on the window as it stands: the native window is neither hidden
// nor made anew, so the window manager does not stack it afresh.
TEST(SetTopMost, RaisesAndLowersInPlaceAndIgnoresOtherModes)
{
    QWidget palette;
    palette.setGeometry(40, 50, 228, 300);
    palette.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&palette));
    const QWindow *native = palette.windowHandle();
    const WId id = palette.winId();
    const WindowHides hides(palette);

    EXPECT_NE(gfnlSetTopMost(&palette, 1), 0);
    EXPECT_TRUE(palette.windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(palette.windowHandle()->flags() & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(palette.isVisible());
    EXPECT_EQ(palette.geometry(), QRect(40, 50, 228, 300));

    EXPECT_EQ(gfnlSetTopMost(&palette, 2), 0);
    EXPECT_TRUE(palette.windowFlags() & Qt::WindowStaysOnTopHint);

    EXPECT_NE(gfnlSetTopMost(&palette, 0), 0);
    EXPECT_FALSE(palette.windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_FALSE(palette.windowHandle()->flags() & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(palette.isVisible());
    EXPECT_EQ(palette.geometry(), QRect(40, 50, 228, 300));

    EXPECT_EQ(palette.windowHandle(), native);
    EXPECT_EQ(palette.winId(), id);
    EXPECT_EQ(hides.count(), 0);
}

// A window that has not been shown yet takes its flags with it when it first shows.
TEST(SetTopMost, AWindowNotYetShownShowsTopmost)
{
    QWidget palette;
    EXPECT_NE(gfnlSetTopMost(&palette, 1), 0);
    EXPECT_TRUE(palette.isVisible());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&palette));
    EXPECT_TRUE(palette.windowHandle()->flags() & Qt::WindowStaysOnTopHint);
}

TEST(SystemMenuItem, WithoutItsCloseItemAWindowOnlyClosesFromTheProgram)
{
    QWidget main;
    main.show();
    EXPECT_TRUE(windowSystemClose(main));   // an ordinary window lets the operator close it

    const WId id = main.winId();
    const WindowHides hides(main);
    EXPECT_EQ(gfnlSystemMenuItem(&main, SystemMenuItem::Close, false), 1);
    EXPECT_FALSE(main.windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(main.windowHandle()->flags() & Qt::WindowCloseButtonHint);
    EXPECT_TRUE(main.windowFlags() & Qt::WindowMinimizeButtonHint);   // the other items stay
    EXPECT_TRUE(main.isVisible());
    EXPECT_EQ(main.winId(), id);   // the frame changes on the window as it stands
    EXPECT_EQ(hides.count(), 0);
    EXPECT_FALSE(windowSystemClose(main));

    EXPECT_EQ(gfnlSystemMenuItem(&main, SystemMenuItem::Close, true), 0);   // removed for good
    EXPECT_FALSE(main.windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(windowSystemClose(main));

    EXPECT_TRUE(main.close());
    EXPECT_FALSE(main.isVisible());
}

TEST(SystemMenuItem, MinimiseAndMaximiseGoWithoutTouchingClose)
{
    QWidget form;
    EXPECT_EQ(gfnlSystemMenuItem(&form, SystemMenuItem::Maximize, false), 1);
    EXPECT_EQ(gfnlSystemMenuItem(&form, SystemMenuItem::Minimize, false), 1);
    EXPECT_EQ(gfnlSystemMenuItem(&form, SystemMenuItem::Restore, false), 0);
    EXPECT_FALSE(form.windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
    EXPECT_TRUE(form.windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_TRUE(windowSystemClose(form));
}

// A close request of the window system presses the window's way back once it has been
// answered, never while the button is disabled; the program's own close still goes through.
TEST(SystemMenuItem, ACloseRequestPressesTheWayBackInstead)
{
    QWidget form(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    auto *back = new QPushButton(QStringLiteral("戻る"), &form);
    QSignalSpy pressed(back, &QPushButton::clicked);
    routeCloseRequestTo(&form, back);
    form.show();

    EXPECT_FALSE(windowSystemClose(form));
    EXPECT_EQ(pressed.count(), 0);   // not inside the request
    EXPECT_TRUE(pressed.wait(1000));
    EXPECT_TRUE(form.isVisible());

    back->setEnabled(false);
    EXPECT_FALSE(windowSystemClose(form));
    QCoreApplication::processEvents();
    EXPECT_EQ(pressed.count(), 1);

    EXPECT_TRUE(form.close());
    EXPECT_EQ(pressed.count(), 1);
}

// Minimised or maximised by the window system, a window without those items is put back; the
// program may still minimise it.
TEST(SystemMenuItem, AWindowWithoutMinimiseOrMaximiseIsPutBack)
{
    QWidget form(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    routeCloseRequestTo(&form, nullptr);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    for (Qt::WindowState state : {Qt::WindowMinimized, Qt::WindowMaximized}) {
        form.windowHandle()->setWindowState(state);   // as the window system reports it
        EXPECT_TRUE(testWaitFor([&] { return form.windowHandle()->windowState() == Qt::WindowNoState; }, 1000))
            << state;
        EXPECT_EQ(form.windowState(), Qt::WindowNoState);
    }
    form.showMinimized();
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_TRUE(form.windowState() & Qt::WindowMinimized);
    EXPECT_FALSE(windowSystemClose(form));   // no way back: the request is refused
    EXPECT_TRUE(form.isVisible());
}

} // namespace

