// The main window's status strip as the clerk sees it: the lamp beside the unit's mode is green
// while a screen's link to the unit is up and grey once it is closed, judged by the pixels the
// main window paints, not by the lamp's palette.

#include "live/frmNetDayStep.h"
#include "session/frmNetLog.h"
#include "shell/frmMain.h"
#include "tests/shell/LiveUnitFixture.h"
#include "tests/support/TestWait.h"

#include <QFrame>
#include <QImage>
#include <QLabel>
#include <QPointer>
#include <QToolBar>

namespace {

constexpr int kDayStepMenu = 12;

// The colour painted inside the lamp's sunken frame, beside the centred mode text.
QColor lampColour()
{
    frmMain *main = frmMain::loaded();
    const QRect inside = main->picDisplay->contentsRect();
    const QPoint spot = main->picDisplay->mapTo(main, QPoint(inside.left() + 4, inside.center().y()));
    return main->grab().toImage().pixelColor(spot);
}

using StatusLampTest = LiveUnitFixture;

TEST_F(StatusLampTest, TheLampIsGreenWhileTheLinkIsUpAndGreyOnceItIsClosed)
{
    prepareUnit();
    startProgram();
    pressMenu(kDayStepMenu);
    QPointer<QWidget> screen = frmNetDayStep::loaded();
    ASSERT_TRUE(testWaitFor([&] {
        const frmNetLog *hub = frmNetLog::loaded();
        return screen && screen->isEnabled() && hub && hub->isLoaded() && hub->NetMode == NetModeCode::nmNone;
    }, 5000));
    ASSERT_TRUE(frmMain::loaded()->picToolbar->isVisible());
    EXPECT_EQ(lampColour().name(), QColor(160, 255, 160).name());

    // The unit ends the link: the lamp is looked at while the clerk reads that it has.
    QColor whileTold;
    PromptSeam::queueInteraction([&](QWidget *) { whileTold = lampColour(); });
    unit.dropConnections();
    ASSERT_TRUE(testWaitFor([&] { return whileTold.isValid(); }, 5000));
    EXPECT_EQ(whileTold.name(), QColor(224, 224, 224).name());
    EXPECT_EQ(boxesShown().back().number, 86);
    waitBackAtMenu(screen, kDayStepMenu);
}

} // namespace
