/*
 * Checks the message box by operating it as a user would: buttons, keys, layout, nesting and its
 * effect on the owner window. A test first queues its steps with drive() and then calls
 * ShowModeless or gfniShowMsg, which does not return until the box has closed. The queued steps
 * run in between, look at the box and as a rule press a key that closes it, and the call then
 * returns the answer as a number. The helpers find the buttons by object name, which ends in that
 * same number.
 */
#include "core/frmMsgBox.h"
#include "core/MainWindowRef.h"
#include "core/mdlMsg.h"

#include "platform/PromptSeam.h"
#include "tests/support/ProgramFolderTest.h"
#include "tests/support/TestWait.h"

#include <QLabel>
#include <QMainWindow>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <algorithm>

namespace {

class MsgBoxTest : public ProgramFolderTest {
protected:
    void TearDown() override
    {
        // The owner and the hook are global, while the window and the vector they refer to are
        // locals of a test body, gone by the time this runs. Both are cleared so that the next
        // test's box does not reach them.
        setMainWindow(nullptr);
        frmMsgBox::setShowingHook({});
        ProgramFolderTest::TearDown();
    }
};

// Queues a drive of the next box, once it is up and active as the operator would meet it.
void drive(std::function<void(QWidget *)> steps)
{
    // The steps are moved into the queued lambda because it runs after drive() has returned. The
    // wait matters because Qt gives no widget the keyboard focus in an inactive window, so
    // focusedButton() would find nothing.
    PromptSeam::queueInteraction([steps = std::move(steps)](QWidget *box) {
        EXPECT_TRUE(QTest::qWaitForWindowActive(box));
        steps(box);
    });
}

QPushButton *button(QWidget *box, int index)
{
    // The index is the result code, not a position in the row. A name that is not found gives
    // null, which the callers do not test for, so they stay within 1 to 7.
    return box->findChild<QPushButton *>(QStringLiteral("cmdResult_%1").arg(index));
}

// The visible buttons, left to right, by their result.
std::vector<int> shownButtons(QWidget *box)
{
    std::vector<QPushButton *> shown;
    // The buttons outside the set exist too but are hidden, so visibility decides.
    for (int index = 1; index <= 7; ++index)
        if (button(box, index)->isVisible())
            shown.push_back(button(box, index));
    // Result order is not screen order: set 3 stands as 6, 7, 2 from left to right.
    std::sort(shown.begin(), shown.end(), [](auto *a, auto *b) { return a->x() < b->x(); });
    std::vector<int> results;
    // "cmdResult_" has ten characters, so mid(10) leaves the number: "cmdResult_6" gives 6.
    for (QPushButton *b : shown)
        results.push_back(b->objectName().mid(10).toInt());
    return results;
}

int focusedButton(QWidget *box)
{
    for (int index = 1; index <= 7; ++index)
        if (button(box, index)->hasFocus())
            return index;
    // 0 is no button's index, so a box without a focused button fails the comparison.
    return 0;
}

using KeyPress = std::pair<Qt::Key, Qt::KeyboardModifiers>;

// Types the keys into whatever has the focus in the box, as the operator would.
void keys(QWidget *box, const std::vector<KeyPress> &presses)
{
    for (auto [key, modifiers] : presses) {
        // Looked up again for each key, since the key before may have moved the focus.
        QWidget *target = box->focusWidget() ? box->focusWidget() : box;
        QTest::keyClick(target, key, modifiers);
    }
}

TEST_F(MsgBoxTest, ButtonSetsAndFirstFocus)
{
    // A default of 0, 256 or 512 picks the first, second or third button from the left, so set 3
    // with 256 focuses No (7). When the set has no such button the first one gets the focus, as in
    // set 1 with 512. The unknown sets 9 and -1 fall back to a lone OK.
    const struct {
        int buttons;
        int defaultButton;
        std::vector<int> shown;
        int focus;
    } cases[] = {
        {0, 0, {1}, 1},          {0, 512, {1}, 1},          {1, 0, {1, 2}, 1},       {1, 256, {1, 2}, 2},
        {1, 512, {1, 2}, 1},     {2, 0, {3, 4, 5}, 3},      {2, 256, {3, 4, 5}, 4},  {2, 512, {3, 4, 5}, 5},
        {3, 256, {6, 7, 2}, 7},  {3, 512, {6, 7, 2}, 2},    {4, 0, {6, 7}, 6},       {4, 512, {6, 7}, 6},
        {5, 256, {4, 2}, 2},     {5, 512, {4, 2}, 4},       {9, 256, {1}, 1},        {-1, 7, {1}, 1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.buttons << "/" << c.defaultButton);
        drive([&c](QWidget *box) {
            EXPECT_EQ(shownButtons(box), c.shown);
            EXPECT_EQ(focusedButton(box), c.focus);
            keys(box, {{Qt::Key_Return, Qt::NoModifier}});
        });
        // Return presses the focused button, so the result must equal the expected focus.
        // Capturing c by reference in the steps works because they run inside this call.
        EXPECT_EQ(frmMsgBox::ShowModeless(QStringLiteral("x"), 0, c.buttons, c.defaultButton), c.focus);
    }
}

TEST_F(MsgBoxTest, KeysAnswerAsTheButtonsOfTheSetAllow)
{
    // The message number decides the button set. Message 1 has no Cancel, so Escape does not
    // answer it: after Escape and R the box is still open and takes Y as Yes. Where there is a
    // Cancel, Escape means Cancel (165 and 7), and for message 9 it gives OK.
    const struct {
        int message;
        std::vector<KeyPress> presses;
        int result;
    } cases[] = {
        {1, {{Qt::Key_Return, Qt::NoModifier}}, mbrNo},                   // No has the focus
        {1, {{Qt::Key_Space, Qt::NoModifier}}, mbrNo},
        {1, {{Qt::Key_Escape, Qt::NoModifier}, {Qt::Key_R, Qt::NoModifier}, {Qt::Key_Y, Qt::NoModifier}}, mbrYes},
        {1, {{Qt::Key_Y, Qt::AltModifier}}, mbrYes},
        {1, {{Qt::Key_N, Qt::ShiftModifier}}, mbrNo},
        {1, {{Qt::Key_Escape, Qt::NoModifier}}, mbrNone},                  // nothing pressed: closed unanswered
        {9, {{Qt::Key_Escape, Qt::NoModifier}}, mbrOk},
        {165, {{Qt::Key_Escape, Qt::NoModifier}}, mbrCancel},
        {165, {{Qt::Key_Return, Qt::NoModifier}}, mbrOk},
        {7, {{Qt::Key_A, Qt::NoModifier}, {Qt::Key_Escape, Qt::NoModifier}}, mbrCancel},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.message);
        drive([&c](QWidget *box) { keys(box, c.presses); });
        EXPECT_EQ(gfniShowMsg(c.message), c.result);
    }
}

TEST_F(MsgBoxTest, TextSitsLevelWithTheIconOnlyWhenBrokenByCrLf)
{
    // 13 is the top edge of the icon; 21 lies 8 pixels lower.
    const struct {
        int message;
        int labelTop;
    } cases[] = {{1, 21}, {6, 21}, {36, 13}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.message);
        drive([&c](QWidget *box) {
            EXPECT_EQ(box->findChild<QLabel *>(QStringLiteral("imgIcon"))->geometry(), QRect(14, 13, 32, 32));
            EXPECT_EQ(box->findChild<QLabel *>(QStringLiteral("lblMsg"))->geometry().top(), c.labelTop);
            keys(box, {{Qt::Key_Y, Qt::NoModifier}});
        });
        gfniShowMsg(c.message);
    }
}

TEST_F(MsgBoxTest, JapaneseTextIsLaidOutWithoutClipping)
{
    // Four CR LF lines, one of them far wider than the button row, and three lines broken by CR.
    for (int message : {38, 103}) {
        SCOPED_TRACE(message);
        drive([message](QWidget *box) {
            const QImage shot = box->grab().toImage();
            EXPECT_EQ(shot.size(), box->size());
            const auto *label = box->findChild<QLabel *>(QStringLiteral("lblMsg"));
            const QFontMetrics metrics(label->font());
            const QStringList lines = label->text().split(QLatin1Char('\n'));
            // Both kinds of break must have become line feeds in the label, or the split would
            // give a single line.
            ASSERT_EQ(lines.size(), message == 38 ? 4 : 3);
            int widest = 0;
            for (const QString &line : lines)
                widest = std::max(widest, metrics.horizontalAdvance(line));
            const QRect text = label->geometry();
            EXPECT_GE(text.width(), widest);
            // Four lines need three line spacings plus the height of one line.
            EXPECT_GE(text.height(), metrics.lineSpacing() * (lines.size() - 1) + metrics.height());
            EXPECT_EQ(text.left(), 72);
            // The box widens to the text plus the margin, and the buttons stay centred below it.
            EXPECT_EQ(box->width(), text.right() + 1 + 14);
            // Looking up a button outside the set is harmless here, as it exists but stays hidden.
            const QPushButton *yes = button(box, mbrYes);
            const QPushButton *no = button(box, mbrNo);
            const QPushButton *ok = button(box, mbrOk);
            if (message == 38) {
                // Two buttons of 100 with a gap of 8 are centred as a pair. In a box 400 wide Yes
                // starts at 96 and No at 204.
                EXPECT_EQ(yes->x(), box->width() / 2 - 4 - 100);
                EXPECT_EQ(no->x(), box->width() / 2 + 4);
                // QRect::bottom() is the last row inside the rectangle, hence the + 1 before the
                // gap of 19.
                EXPECT_EQ(yes->y(), text.bottom() + 1 + 19);
                EXPECT_EQ(box->height(), yes->geometry().bottom() + 1 + 14);
                keys(box, {{Qt::Key_N, Qt::NoModifier}});
            } else {
                EXPECT_EQ(ok->x(), (box->width() - 100) / 2);
                EXPECT_EQ(ok->y(), text.bottom() + 1 + 19);
                keys(box, {{Qt::Key_Return, Qt::NoModifier}});
            }
            EXPECT_TRUE(box->rect().contains(text));
        });
        gfniShowMsg(message);
    }
}

TEST_F(MsgBoxTest, ShortTextKeepsTheButtonRowWidthAndSitsBelowTheIcon)
{
    drive([](QWidget *box) {
        // Three buttons: 3 x 100 + 2 x 14 + 2 x 8.
        EXPECT_EQ(box->width(), 344);
        EXPECT_EQ(button(box, mbrYes)->geometry(), QRect(14, 13 + 32 + 19, 100, 26));
        // Each button starts 100 + 8 after the one before: 14, 122, 230.
        EXPECT_EQ(button(box, mbrNo)->x(), 122);
        EXPECT_EQ(button(box, mbrCancel)->x(), 230);
        keys(box, {{Qt::Key_Escape, Qt::NoModifier}});
    });
    EXPECT_EQ(frmMsgBox::ShowModeless(QStringLiteral("短い"), mbiQuestion, mbbYesNoCancel, mbdFirst), mbrCancel);
}

TEST_F(MsgBoxTest, TimersRunWhileABoxIsOpenAndUnloadClosesEveryBoxUnanswered)
{
    bool sawOpen = false;
    // Neither a result nor mbrNone is -1, so a nested call that never returned would show.
    int inner = -1;
    drive([&](QWidget *) {
        // A second box asked for while the first is showing (a link event, say) is a box of its own.
        drive([&](QWidget *innerBox) {
            // The timer is set before the wait and fires while testWaitFor runs events, when both
            // boxes are open. unload() must therefore close the outer box as well, and both calls
            // return mbrNone.
            QTimer::singleShot(0, [&sawOpen] {
                sawOpen = frmMsgBox::isLoaded();
                frmMsgBox::unload();
            });
            EXPECT_TRUE(testWaitFor([innerBox] { return !innerBox->isVisible(); }));
        });
        inner = gfniShowMsg(1);
    });
    EXPECT_EQ(gfniShowMsg(9), mbrNone);
    EXPECT_EQ(inner, mbrNone);
    EXPECT_TRUE(sawOpen);
    EXPECT_FALSE(frmMsgBox::isLoaded());
}

TEST_F(MsgBoxTest, OwnerIsRestoredAndTheTopmostWindowStepsDownWhileShowing)
{
    QMainWindow main;
    main.showMinimized();
    main.setCursor(Qt::WaitCursor);
    setMainWindow(&main);
    std::vector<bool> hookCalls;
    frmMsgBox::setShowingHook([&hookCalls](bool showing) { hookCalls.push_back(showing); });
    // By the time the steps run, the owner has been restored from minimized, its wait cursor is an
    // arrow, and the hook has been called once with true. The call with false follows before
    // gfniShowMsg returns.
    drive([&](QWidget *box) {
        EXPECT_FALSE(main.windowState() & Qt::WindowMinimized);
        EXPECT_EQ(main.cursor().shape(), Qt::ArrowCursor);
        EXPECT_EQ(box->parentWidget(), &main);
        EXPECT_EQ(hookCalls, std::vector<bool>{true});
        keys(box, {{Qt::Key_Return, Qt::NoModifier}});
    });
    EXPECT_EQ(gfniShowMsg(60), mbrOk);
    EXPECT_EQ(hookCalls, (std::vector<bool>{true, false}));
}
} // namespace
