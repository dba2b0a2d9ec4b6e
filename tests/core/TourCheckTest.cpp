// The screen tours' way into a screen: a screen that never shows fails the test (it must not
// pass unseen), and nothing of a finished visit is looked at later.
#include "core/ModalPrompt.h"
#include "tests/support/TourCheck.h"

#include <QDialog>
#include <QPointer>
#include <QPushButton>
#include <QWidget>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>
#include <utility>

namespace {

// The failures a call reports, caught instead of failing this test: (fatal ones, all).
template <class Call>
std::pair<int, int> failuresOf(Call call)
{
    testing::TestPartResultArray results;
    {
        testing::ScopedFakeTestPartResultReporter reporter(
            testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &results);
        call();
    }
    int fatal = 0;
    for (int i = 0; i < results.size(); ++i)
        fatal += results.GetTestPartResult(i).fatally_failed() ? 1 : 0;
    return {fatal, results.size()};
}

TEST(TourCheckTest, AScreenThatNeverShowsFailsItsVisitAndIsNotLookedAtLater)
{
    TourVisitor visitor(50);
    int looks = 0;
    const auto failures = failuresOf([&] {
        visitor.visit([]() -> QWidget * { return nullptr; }, false, [] {}, [&](QWidget *) { ++looks; });
    });
    EXPECT_EQ(failures, std::make_pair(1, 1));
    EXPECT_EQ(looks, 0);

    // A dialog of the program's own after the visit is no screen of it.
    visitor.promptShows();
    QDialog later;
    gsbRunModalPrompt(later, QStringLiteral("test"));
    EXPECT_EQ(looks, 0);
}

TEST(TourCheckTest, AScreenLooksOnceWhetherItShowsAfterOpeningOrInsideItsModalLoop)
{
    TourVisitor visitor(2000);
    QPointer<QWidget> screen;
    int looks = 0;
    const auto shown = failuresOf([&] {
        visitor.visit([&] { return screen.data(); }, false, [&] {
            screen = new QWidget;
            screen->setAttribute(Qt::WA_DeleteOnClose);
            screen->show();
        }, [&](QWidget *seen) {
            EXPECT_EQ(seen, screen);
            ++looks;
            seen->close();
        });
    });
    EXPECT_EQ(shown, std::make_pair(0, 0));
    EXPECT_EQ(looks, 1);

    QDialog dialog;
    const auto modal = failuresOf([&] {
        visitor.visit([&]() -> QWidget * { return dialog.isVisible() ? &dialog : nullptr; }, true, [&] {
            visitor.promptShows();
            gsbRunModalPrompt(dialog, QStringLiteral("test"));
        }, [&](QWidget *seen) {
            EXPECT_EQ(seen, &dialog);
            ++looks;
            dialog.reject();
        });
    });
    EXPECT_EQ(modal, std::make_pair(0, 0));
    EXPECT_EQ(looks, 2);
}

TEST(TourCheckTest, TabOrderMustFollowRowsOrColumnsAsTheControlsStand)
{
    struct Case {
        const char *name;
        std::vector<QRect> made;   // the controls' places, in the order they are made
        int failures;
    };
    const QRect left(10, 200, 80, 30), right(100, 200, 80, 30), top(10, 10, 300, 150);
    const Case cases[] = {
        {"a list, then its buttons left to right", {top, left, right}, 0},
        {"a list, then its buttons right to left", {top, right, left}, 1},
        {"columns top to bottom, left to right", {QRect(10, 10, 80, 30), QRect(10, 50, 80, 30), QRect(100, 10, 80, 30), QRect(100, 50, 80, 30)}, 0},
        {"the rows of a key pad from the bottom up", {QRect(10, 100, 80, 30), QRect(10, 50, 80, 30), QRect(100, 50, 80, 30), QRect(10, 10, 80, 30)}, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QWidget screen;
        screen.resize(400, 300);
        for (const QRect &place : c.made)
            (new QPushButton(&screen))->setGeometry(place);
        screen.show();
        EXPECT_EQ(failuresOf([&] { expectTabOrderReading(&screen); }).second, c.failures);
    }
}

} // namespace
