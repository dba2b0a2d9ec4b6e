/*
 * Checks that wheel turns over a screen scroll the grid hooked for it, sending simulated wheel
 * events and reading the grid's TopRow. One hook at most is in force, held outside the test
 * objects, so each test must leave it released for the next. It ends by gsbWheelUnhook or with the
 * destruction of its screen.
 */
#include "core/mdlWheelScroll.h"
#include "platform/SpreadGrid.h"
#include "tests/support/WindowSystemWheel.h"

#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>
#include <memory>

namespace {

// A screen with a button and a grid of 30 rows, of which a few are in view.
struct Screen {
    // The member initialisers make the button and grid without a parent; adding them to the form's
    // layout hands them to the form, which deletes them.
    Screen()
    {
        auto *layout = new QVBoxLayout(&form);
        layout->addWidget(button);
        layout->addWidget(grid);
        grid->setMaxRows(30);
        grid->setMaxCols(2);
        grid->setRowHeight(-1, 20);
        form.resize(240, 200);
        form.show();
    }
    QWidget form;
    QPushButton *button = new QPushButton(QStringLiteral("登録"));
    SpreadGrid *grid = new SpreadGrid;
};

class WheelHookTest : public ::testing::Test {
protected:
    // Runs even when an ASSERT ends a test early, so a leftover hook cannot make the next test's
    // hook ignored.
    void TearDown() override { gsbWheelUnhook(); }
};

TEST_F(WheelHookTest, TheWheelOverTheScreenScrollsTheHookedGridALinePerNotch)
{
    Screen screen;
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&screen.form));
    wheelOver(screen.button, -3);
    EXPECT_EQ(screen.grid->TopRow(), 1) << "not hooked yet";

    gsbWheelHook(&screen.form, screen.grid);
    wheelOver(screen.button, -3);   // towards the operator: down
    // From row 1, three notches down give 4.
    EXPECT_EQ(screen.grid->TopRow(), 4);
    wheelOver(screen.button, 2);
    EXPECT_EQ(screen.grid->TopRow(), 2);

    gsbWheelUnhook();
    wheelOver(screen.button, -3);
    EXPECT_EQ(screen.grid->TopRow(), 2);
    gsbWheelUnhook();   // a second release changes nothing
}

TEST_F(WheelHookTest, ASecondHookIsIgnoredUntilTheFirstIsReleasedOrItsScreenIsGone)
{
    auto first = std::make_unique<Screen>();
    Screen second;
    gsbWheelHook(&first->form, first->grid);
    gsbWheelHook(&second.form, second.grid);
    wheelOver(second.button, -2);
    EXPECT_EQ(second.grid->TopRow(), 1);
    wheelOver(first->button, -2);
    EXPECT_EQ(first->grid->TopRow(), 3);

    first.reset();   // closed without releasing its hook
    gsbWheelHook(&second.form, second.grid);
    wheelOver(second.button, -2);
    EXPECT_EQ(second.grid->TopRow(), 3);
}

} // namespace
