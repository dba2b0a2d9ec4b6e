// A key's release reaches only the control that took its press, whichever key it is and however
// the keyboard names it coming up; option buttons drawn as push buttons are met by Tab at the
// selected option and changed by the arrow keys. Keys go to the window as a keyboard gives them.
#include "core/StrayKeyRelease.h"
#include "tests/support/FormKeysCheck.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>
#include <QWindow>
#include <gtest/gtest.h>

namespace {

// Counts the key releases a control is given.
class ReleaseCount : public QObject {
public:
    int releases = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        releases += event->type() == QEvent::KeyRelease;
        return false;
    }
};

class StrayKeyReleaseTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto *layout = new QVBoxLayout(&window);
        auto *row = new QWidget;
        auto *options = new QHBoxLayout(row);
        for (int i = 0; i < 3; ++i) {
            repeat[i] = new QPushButton(QString::number(i + 1));
            repeat[i]->setCheckable(true);
            repeat[i]->setAutoExclusive(true);
            options->addWidget(repeat[i]);
        }
        repeat[1]->setChecked(true);
        for (QWidget *control : std::initializer_list<QWidget *>{box, row, opener})
            layout->addWidget(control);
        box->installEventFilter(&boxReleases);
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }
    QWindow *keys() const { return window.windowHandle(); }

    QWidget window;
    QLineEdit *box = new QLineEdit;
    std::array<QPushButton *, 3> repeat{};
    QPushButton *opener = new QPushButton;
    ReleaseCount boxReleases;
};

TEST_F(StrayKeyReleaseTest, AReleaseComesOnlyToTheControlThatTookThePress)
{
    // Enter presses a button that puts the focus on the box: its release is no key of the box.
    QObject::connect(opener, &QPushButton::clicked, box, [this] { box->setFocus(); });
    opener->setFocus();
    QTest::keyClick(keys(), Qt::Key_Return);
    ASSERT_EQ(QApplication::focusWidget(), box);
    EXPECT_EQ(boxReleases.releases, 0);
    // Shift+Tab back to the box, Shift let go after Tab or before it (Tab then comes up as Tab).
    for (const ShiftUp order : {ShiftUp::AfterTab, ShiftUp::BeforeTab}) {
        repeat[1]->setFocus();
        keyboardTab(&window, Qt::ShiftModifier, order);
        ASSERT_EQ(QApplication::focusWidget(), box);
        EXPECT_EQ(boxReleases.releases, 0) << (order == ShiftUp::AfterTab ? "Shift up after Tab" : "Shift up before Tab");
    }
    // A key pressed and released on the box is its own.
    QTest::keyClick(keys(), Qt::Key_A);
    EXPECT_EQ(boxReleases.releases, 1);
}

TEST_F(StrayKeyReleaseTest, AControlMadeOfPartsTakesAReleaseOnAnyOfItsParts)
{
    // The control moves the focus to its second part as the key goes down.
    QWidget control;
    auto *parts = new QHBoxLayout(&control);
    QLineEdit *first = new QLineEdit, *second = new QLineEdit;
    parts->addWidget(first);
    parts->addWidget(second);
    window.layout()->addWidget(&control);
    QObject::connect(first, &QLineEdit::textEdited, second, [second] { second->setFocus(); });
    ReleaseCount secondReleases;
    second->installEventFilter(&secondReleases);
    for (const bool oneControl : {false, true}) {
        if (oneControl)
            keepKeysWithinControl(&control);
        first->setFocus();
        QTest::keyClick(keys(), Qt::Key_A);
        ASSERT_EQ(QApplication::focusWidget(), second);
        EXPECT_EQ(secondReleases.releases, oneControl ? 1 : 0) << (oneControl ? "one control" : "two controls");
    }
}

TEST_F(StrayKeyReleaseTest, OptionButtonsDrawnAsPushButtonsAreMetAtTheSelectedOneAndChangedByArrows)
{
    box->setFocus();
    keyboardTab(&window, Qt::NoModifier);
    ASSERT_EQ(QApplication::focusWidget(), repeat[1]);
    QTest::keyClick(keys(), Qt::Key_Right);
    EXPECT_TRUE(repeat[2]->isChecked());
    EXPECT_EQ(QApplication::focusWidget(), repeat[2]);
    keyboardTab(&window, Qt::ShiftModifier);
    keyboardTab(&window, Qt::NoModifier);
    EXPECT_EQ(QApplication::focusWidget(), repeat[2]);
}

} // namespace
