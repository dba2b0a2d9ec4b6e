#include "tests/support/TabWalkCheck.h"

#include "tests/support/FormKeysCheck.h"
#include "tests/support/TourCheck.h"

#include <QApplication>
#include <QTabWidget>
#include <QTest>
#include <gtest/gtest.h>

namespace {

void expectTabWalks(QWidget *screen)
{
    expectTabOrderReading(screen);
    expectTabWalk(screen);
}

} // namespace

void expectTabWalksEveryPage(QWidget *screen)
{
    expectTabWalks(screen);
    forEachOtherPage(screen, [screen](QTabWidget *pages, int page) {
        SCOPED_TRACE(pages->objectName().toStdString() + " page " + std::to_string(page));
        expectTabWalks(screen);
    });
}

void expectTabClosesList(const std::function<void()> &open, QWidget *frame, QWidget *box)
{
    // Keys come to the active window, as the operator types into it. The window system's word
    // that it is active reaches the widgets a pass later: after a closed dialog (a live screen's
    // connecting box) they would see no focus change until then.
    box->window()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(box->window()));
    QTRY_VERIFY_WITH_TIMEOUT(QApplication::activeWindow() == box->window(), 3000);
    for (const Qt::KeyboardModifier shift : {Qt::NoModifier, Qt::ShiftModifier}) {
        SCOPED_TRACE(shift ? "Shift+Tab" : "Tab");
        open();
        ASSERT_TRUE(frame->isVisible());
        ASSERT_TRUE(frame->isAncestorOf(box->window()->focusWidget())) << "the list has not the focus";
        keyboardTab(box->window(), shift);
        EXPECT_FALSE(frame->isVisible()) << "the list stays open";
        EXPECT_EQ(box->window()->focusWidget(), box) << "the focus is on " << box->window()->focusWidget()->objectName().toStdString();
    }
}
