#include "tests/support/TabWalkCheck.h"

#include "tests/support/FormKeysCheck.h"
#include "tests/support/TourCheck.h"

#include <QCoreApplication>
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
    for (QTabWidget *pages : screen->findChildren<QTabWidget *>()) {
        if (!pages->isVisibleTo(screen))
            continue;
        const int first = pages->currentIndex();
        for (int page = 0; page < pages->count(); ++page) {
            if (page == first || !pages->isTabEnabled(page) || !pages->isTabVisible(page))
                continue;
            SCOPED_TRACE(pages->objectName().toStdString() + " page " + std::to_string(page));
            pages->setCurrentIndex(page);
            // The page as the operator meets it: laid out once the event loop has come round.
            QCoreApplication::processEvents();
            expectTabWalks(screen);
        }
        pages->setCurrentIndex(first);
    }
}

void expectTabClosesList(const std::function<void()> &open, QWidget *frame, QWidget *box)
{
    // Keys come to the active window, as the operator types into it.
    box->window()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(box->window()));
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
