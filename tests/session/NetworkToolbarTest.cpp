// The network toolbar's presses and the main-window link buttons that a screen's enabling
// leaves usable.

#include "core/Cp932.h"
#include "core/ProgramState.h"
#include "session/NetStatusStrip.h"
#include "session/NetworkToolbar.h"
#include "session/frmNetLog.h"
#include "tests/support/ProgramFolderTest.h"

#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QToolBar>

namespace {

// Checks the toolbar's click handlers, and the free functions that set the main window's link
// buttons and mode label. Presses are judged by signal spies and by the text of the link log,
// which needs frmNetLog loaded first. The functions are judged through a Strip, which registers
// itself as the program's status strip for as long as it lives, so it has to exist before they are
// called. Tables of cases run the same checks for different screens and unit modes.
class NetworkToolbarTest : public ProgramFolderTest {
protected:
    void TearDown() override
    {
        // The log window goes before the base class tears down the program folder that holds its
        // log file.
        frmNetLog::unload();
        ProgramFolderTest::TearDown();
    }
    QString logText() const { return Cp932::decode(readWholeFile(programFile(QStringLiteral("SocketLog/TcpLog.log")))); }
};

TEST_F(NetworkToolbarTest, APressRaisesItsEventAndLeavesAMemoInDebugMode)
{
    gState().gfDebugMode = true;
    frmNetLog::load();
    QWidget host;
    // The memo in the log names the toolbar's host by its object name, so the name has to be set
    // before the press.
    host.setObjectName(QStringLiteral("frmNetDayStep"));
    NetworkToolbar netTool(&host);
    QSignalSpy send(&netTool, &NetworkToolbar::NetToolClickSend);
    QSignalSpy start(&netTool, &NetworkToolbar::NetToolClickStart);

    netTool.cmdSend_Click();
    EXPECT_EQ(send.size(), 1);
    EXPECT_EQ(logText(), QStringLiteral("◆frmNetDayStep\t転送\r\n"));

    netTool.cmdStart->setEnabled(false);
    // The handler is called directly, past the button's own blocking of clicks. What is tested is
    // the handler's check, first for one disabled button and then for the whole toolbar; neither
    // press raises an event or adds to the log.
    netTool.cmdStart_Click();
    netTool.setToolbarEnabled(false);
    EXPECT_FALSE(netTool.toolbarEnabled());
    netTool.cmdSend_Click();
    EXPECT_EQ(start.size(), 0);
    EXPECT_EQ(send.size(), 1);
    EXPECT_EQ(logText(), QStringLiteral("◆frmNetDayStep\t転送\r\n"));

    netTool.resize(500, 80);
    // The toolbar keeps its fixed size of 300 by 20 whatever size is asked for.
    EXPECT_EQ(netTool.size(), QSize(300, 20));
}

TEST_F(NetworkToolbarTest, OutsideDebugModeAPressStillRaisesItsEvent)
{
    frmNetLog::load();
    QWidget host;
    NetworkToolbar netTool(&host);
    QSignalSpy reload(&netTool, &NetworkToolbar::NetToolClickReload);
    netTool.cmdReload_Click();
    EXPECT_EQ(reload.size(), 1);
    EXPECT_TRUE(logText().isEmpty());
}

// A stand-in for the main window's strip.
struct Strip {
    Strip()
    {
        // The loop goes through the addresses of the view's pointers so that it can fill them. The
        // buttons start disabled, so an enabled one later is the work of the function under test.
        // The bar owns them as their parent.
        for (QPushButton **b : {&view.cmdActMode, &view.cmdCancel, &view.cmdStart, &view.cmdTimeAdjust}) {
            *b = new QPushButton(&bar);
            (*b)->setEnabled(false);
        }
        view.picToolbar = &bar;
        view.lblModeStatus = new QLabel(QStringLiteral("自動放送"), &bar);
        view.lblUpdateTime = new QLabel(QStringLiteral("12:00:00"), &bar);
        view.fillActMode = [this](const QColor &c) { lamp = c; };
        gsbSetNetStatusStrip(&view);
    }
    // The strip is a local of each test, so the registered pointer is taken back before the view
    // it points to is gone.
    ~Strip() { gsbSetNetStatusStrip(nullptr); }
    QList<bool> buttons() const
    {
        // The order is that of the case tables, not that of the constructor's loop. A button also
        // reads as disabled while its parent bar is disabled.
        return {view.cmdActMode->isEnabled(), view.cmdStart->isEnabled(), view.cmdCancel->isEnabled(),
                view.cmdTimeAdjust->isEnabled()};
    }
    QWidget bar;
    NetStatusStrip view;
    // A default QColor is invalid, so a valid one proves that the lamp was painted.
    QColor lamp;
};

struct ToolbarStateCase {
    const char *name;
    const char *form;
    int showMode;
    QList<bool> buttons; // 自動放送, 放送開始, 放送中止, 時刻校正
};

class ToolbarStateTest : public NetworkToolbarTest, public ::testing::WithParamInterface<ToolbarStateCase> {};

TEST_P(ToolbarStateTest, EnablingAScreenSetsTheMainWindowsButtons)
{
    const ToolbarStateCase &c = GetParam();
    Strip strip;
    gsbNetToolbarState(QLatin1String(c.form), true, c.showMode);
    EXPECT_EQ(strip.buttons(), c.buttons);
    // The bar is enabled even for a form that gets none of the four buttons, such as frmUtilYear.
    EXPECT_TRUE(strip.bar.isEnabled());

    gsbNetToolbarState(QLatin1String(c.form), false, c.showMode);
    EXPECT_EQ(strip.buttons(), (QList<bool>{false, false, false, false}));
    EXPECT_FALSE(strip.bar.isEnabled());
}

INSTANTIATE_TEST_SUITE_P(
    Screens, ToolbarStateTest,
    ::testing::Values(ToolbarStateCase{"TodaysSchedule", "frmNetDayStep", 0, {true, false, false, false}},
                      ToolbarStateCase{"CheckOnly", "frmNetDayStep", 1, {false, false, false, false}},
                      ToolbarStateCase{"AnnualSchedule", "frmNetYear", 0, {true, false, false, false}},
                      ToolbarStateCase{"DataRead", "frmNetReceive", 0, {true, false, false, true}},
                      ToolbarStateCase{"ManualBroadcast", "frmNetManualBroadcast", 0, {false, false, false, false}},
                      ToolbarStateCase{"UnlistedForm", "frmUtilYear", 0, {false, false, false, false}}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(NetworkToolbarTest, TheClockButtonShowsOnlyForTheTransferScreenInDebugMode)
{
    Strip strip;
    // A child of a hidden widget is not visible, so without this the clock button would read as
    // hidden in debug mode as well.
    strip.bar.show();
    gsbNetToolbarState(QStringLiteral("frmNetSendReceive"), true);
    EXPECT_FALSE(strip.view.cmdTimeAdjust->isVisible());
    gState().gfDebugMode = true;
    gsbNetToolbarState(QStringLiteral("frmNetSendReceive"), true);
    EXPECT_TRUE(strip.view.cmdTimeAdjust->isVisible());
    gsbNetToolbarState(QStringLiteral("frmNetReceive"), true);
    EXPECT_FALSE(strip.view.cmdTimeAdjust->isVisible());

    gsbNetToolbarState(QStringLiteral("frmMainMenu"), false);
    EXPECT_TRUE(strip.view.lblModeStatus->text().isEmpty());
    EXPECT_TRUE(strip.view.lblUpdateTime->text().isEmpty());
    EXPECT_FALSE(strip.view.lblModeStatus->isEnabled());
    // Turning the toolbar off still paints the lamp, while the mode and time texts are cleared.
    EXPECT_TRUE(strip.lamp.isValid());
    EXPECT_EQ(strip.buttons(), (QList<bool>{false, false, false, false}));
}

struct ModeCase {
    const char *name;
    qint32 mode;
    quint8 connectMode;
    QString text;
    bool cancel;
};

class UnitModeTest : public NetworkToolbarTest, public ::testing::WithParamInterface<ModeCase> {};

TEST_P(UnitModeTest, TheUnitsModeShowsInTheStrip)
{
    const ModeCase &c = GetParam();
    Strip strip;
    strip.bar.show();
    // Starts enabled, so a false result shows that the call turned it off.
    strip.view.cmdCancel->setEnabled(true);
    gsbShowUnitModeStrip(c.mode, c.connectMode);
    EXPECT_EQ(strip.view.lblModeStatus->text(), c.text);
    EXPECT_EQ(strip.view.cmdCancel->isEnabled(), c.cancel);
    // Connect mode 1 hides the label although its text is still set.
    EXPECT_EQ(strip.view.lblModeStatus->isVisible(), c.connectMode != 1);
}

// An unknown mode is shown as its number in hex: 0x80, decimal 128, gives "80".
INSTANTIATE_TEST_SUITE_P(
    Modes, UnitModeTest,
    ::testing::Values(ModeCase{"Standby", 0, 17, QStringLiteral("待機中"), false},
                      ModeCase{"DayPattern", 17, 17, QStringLiteral("日課パターン放送中"), false},
                      ModeCase{"Manual", 33, 17, QStringLiteral("手動放送中"), true},
                      ModeCase{"LanManualReadOnly", 65, 1, QStringLiteral("ＬＡＮ手動放送中"), false},
                      ModeCase{"UnitOperated", 255, 17, QStringLiteral("本体操作中"), true},
                      ModeCase{"Unknown", 0x80, 17, QStringLiteral("本体動作モード：80"), false}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
