// An option button or a check box takes a click anywhere on its width, as one on its caption; a
// click that leaves the box before the button comes up, another button, or a click beside the
// box chooses nothing. The application object of the tests is the programs' own.
#include "tests/support/HandClick.h"

#include <QCheckBox>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Counts the presses that go past the boxes to the window that holds them.
class PressesPast : public QObject {
public:
    int presses = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        presses += event->type() == QEvent::MouseButtonPress;
        return false;
    }
};

TEST(OptionBoxClick, AClickOnTheBlankPartChoosesAsOneOnTheCaption)
{
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    auto *tick = new QCheckBox(QStringLiteral("印刷"));
    auto *first = new QRadioButton(QStringLiteral("新規"));
    auto *second = new QRadioButton(QStringLiteral("取得"));
    for (QWidget *box : std::initializer_list<QWidget *>{tick, first, second}) {
        box->setFixedWidth(300);
        layout->addWidget(box, 0, Qt::AlignLeft);
    }
    window.resize(400, window.sizeHint().height());
    second->setChecked(true);
    PressesPast past;
    window.installEventFilter(&past);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    ASSERT_GT(rightEnd(tick).x(), 2 * tick->fontMetrics().horizontalAdvance(tick->text()));

    QSignalSpy tickClicks(tick, &QAbstractButton::clicked);
    handClick(tick, rightEnd(tick));
    EXPECT_TRUE(tick->isChecked());
    EXPECT_TRUE(tick->hasFocus());
    EXPECT_EQ(tickClicks.size(), 1);
    handClick(first, rightEnd(first));
    EXPECT_TRUE(first->isChecked());
    EXPECT_FALSE(second->isChecked());
    EXPECT_EQ(past.presses, 0);

    const struct {
        const char *gesture;
        std::function<void()> make;
    } nothing[] = {
        {"the button let go outside the box",
         [&] {
             QTest::mousePress(second, Qt::LeftButton, {}, rightEnd(second));
             QTest::mouseMove(second, rightEnd(second) + QPoint(0, second->height()));
             QTest::mouseRelease(second, Qt::LeftButton, {}, rightEnd(second) + QPoint(0, second->height()));
         }},
        {"the right button", [&] { QTest::mouseClick(second, Qt::RightButton, {}, rightEnd(second)); }},
        {"a disabled box",
         [&] {
             second->setEnabled(false);
             handClick(second, rightEnd(second));
             second->setEnabled(true);
         }},
        {"beside the box", [&] { QTest::mouseClick(&window, Qt::LeftButton, {}, second->geometry().center() + QPoint(200, 0)); }},
    };
    for (const auto &gesture : nothing) {
        SCOPED_TRACE(gesture.gesture);
        gesture.make();
        EXPECT_TRUE(first->isChecked());
        EXPECT_FALSE(second->isChecked());
        EXPECT_FALSE(second->isDown());
    }
}

} // namespace
