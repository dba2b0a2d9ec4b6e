#include "core/mdlWindow.h"
#include "tests/support/WindowSystemClose.h"

#include <QWidget>
#include <gtest/gtest.h>

namespace {

TEST(SetTopMost, RaisesAndLowersInPlaceAndIgnoresOtherModes)
{
    QWidget palette;
    palette.setGeometry(40, 50, 228, 300);
    palette.show();

    EXPECT_NE(gfnlSetTopMost(&palette, 1), 0);
    EXPECT_TRUE(palette.windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(palette.isVisible());
    EXPECT_EQ(palette.geometry(), QRect(40, 50, 228, 300));

    EXPECT_EQ(gfnlSetTopMost(&palette, 2), 0);
    EXPECT_TRUE(palette.windowFlags() & Qt::WindowStaysOnTopHint);

    EXPECT_NE(gfnlSetTopMost(&palette, 0), 0);
    EXPECT_FALSE(palette.windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(palette.isVisible());
    EXPECT_EQ(palette.geometry(), QRect(40, 50, 228, 300));
}

TEST(SystemMenuItem, WithoutItsCloseItemAWindowOnlyClosesFromTheProgram)
{
    QWidget main;
    main.show();
    EXPECT_TRUE(windowSystemClose(main));   // an ordinary window lets the operator close it

    EXPECT_EQ(gfnlSystemMenuItem(&main, SystemMenuItem::Close, false), 1);
    EXPECT_FALSE(main.windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_TRUE(main.windowFlags() & Qt::WindowMinimizeButtonHint);   // the other items stay
    EXPECT_TRUE(main.isVisible());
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

} // namespace
