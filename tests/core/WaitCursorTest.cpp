// The busy pointer as its holders show it: over the main window once that is up, over the whole
// program before, and normal again when the last holder ends, in whatever order they end.
#include "core/MainWindowRef.h"
#include "core/WaitCursor.h"
#include "core/mdlMsg.h"

#include "platform/MsgBoxCodes.h"
#include "platform/PromptSeam.h"
#include "tests/support/ProgramFolderTest.h"

#include <QGuiApplication>
#include <QMainWindow>
#include <QTest>
#include <memory>
#include <optional>

namespace {

class WaitCursorTest : public ProgramFolderTest {
protected:
    void TearDown() override
    {
        setMainWindow(nullptr);
        while (QGuiApplication::overrideCursor())
            QGuiApplication::restoreOverrideCursor();
        ProgramFolderTest::TearDown();
    }
    static bool mainBusy(const QWidget &main) { return main.cursor().shape() != Qt::ArrowCursor; }
};

TEST_F(WaitCursorTest, OverlappingHoldersOnTheMainWindowEndInAnyOrder)
{
    QMainWindow main;
    main.show();
    setMainWindow(&main);
    std::optional<WaitCursor> screen(std::in_place, Qt::BusyCursor);
    EXPECT_EQ(main.cursor().shape(), Qt::BusyCursor);
    auto step = std::make_optional<WaitCursor>();
    EXPECT_EQ(main.cursor().shape(), Qt::WaitCursor);
    screen.reset();   // the screen's lock ends first: the step still works
    EXPECT_TRUE(mainBusy(main));
    step.reset();
    EXPECT_FALSE(mainBusy(main));
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);   // a box over the window keeps the arrow
}

TEST_F(WaitCursorTest, BeforeTheMainWindowShowsTheWholeProgramIsBusy)
{
    QMainWindow main;
    setMainWindow(&main);   // registered, not yet shown: the program is starting
    {
        const WaitCursor starting;
        const WaitCursor step(Qt::BusyCursor);
        ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
        EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::BusyCursor);
        EXPECT_FALSE(mainBusy(main));
    }
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST_F(WaitCursorTest, AHolderOutlivingTheMainWindowEndsQuietly)
{
    auto main = std::make_unique<QMainWindow>();
    main->show();
    setMainWindow(main.get());
    std::optional<WaitCursor> screen(std::in_place);
    setMainWindow(nullptr);
    main.reset();
    screen.reset();
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

// A box put while the whole program is busy stands under the arrow; the step gets its busy
// pointer back when the box is answered.
TEST_F(WaitCursorTest, ABoxStandsUnderTheArrowWhileTheProgramIsBusy)
{
    const WaitCursor starting;
    Qt::CursorShape overBox = Qt::BlankCursor;
    PromptSeam::queueInteraction([&overBox](QWidget *box) {
        overBox = QGuiApplication::overrideCursor() ? QGuiApplication::overrideCursor()->shape() : Qt::BlankCursor;
        QTest::keyClick(box, Qt::Key_Return);
    });
    EXPECT_EQ(gfniShowMsg(60), mbrOk);
    EXPECT_EQ(overBox, Qt::ArrowCursor);
    ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
}

} // namespace
