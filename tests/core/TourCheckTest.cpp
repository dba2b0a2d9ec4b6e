// The screen tours' way into a screen: a screen that never shows fails the test (it must not
// pass unseen), and nothing of a finished visit is looked at later.
#include "core/ModalPrompt.h"
#include "tests/support/TourCheck.h"

#include <QDialog>
#include <QPointer>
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

} // namespace
