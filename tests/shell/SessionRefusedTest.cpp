// A live screen whose session the unit refuses ("セッション数オーバー", 0xF6) ends at once: after OK
// on the refusal's box the disconnect reaches the unit and the main menu is usable again within
// a second, however long the link would wait for an answer, whether the unit refuses the first
// request, the request of a reload, or a keep-alive while the screen asks a question.

#include "core/mdlOption.h"
#include "devicedata/frmFileMake.h"
#include "link/LanFrame.h"
#include "live/frmNetDayStep.h"
#include "live/frmNetManualBroadcast.h"
#include "live/frmNetMoveUpDown.h"
#include "live/frmNetYear.h"
#include "session/frmNetLog.h"
#include "session/frmNetReceive.h"
#include "shell/frmMainMenu.h"
#include "tests/shell/LiveUnitFixture.h"
#include "tests/shell/NetMoveUpDownFixture.h"
#include "tests/support/TestWait.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <functional>
#include <ostream>
#include <tuple>

using namespace LanCommand;
using namespace LanResult;

namespace {

// The link's real wait for an answer: a close that waited on it would be seen at once.
constexpr qint16 kReceiveWaitMs = 15000;
constexpr qint64 kBackWithinMs = 1000;

// Checks shared by the fixtures: the refusal's box answered OK, and the way back to the menu.
template <class Fixture>
class RefusalChecks : public Fixture {
protected:
    void useRealReceiveWait() { frmNetLog::loaded()->tcpSock->setReceiveInterval(kReceiveWaitMs); }

    // The refusal's box, answered OK as soon as it shows; `okAt` starts then.
    void answerRefusal(QElapsedTimer &okAt)
    {
        PromptSeam::queueInteraction([&okAt](QWidget *box) {
            okAt.start();
            QTest::mouseClick(box->findChild<QPushButton *>(QStringLiteral("cmdResult_%1").arg(mbrOk)), Qt::LeftButton);
        });
    }

    // The refusal of `command` was told, the disconnect has reached the unit, and the menu
    // entry `index` could be pressed again within a second of the box's OK.
    void expectBackAtMenuSoon(const QPointer<QWidget> &screen, int index, const QElapsedTimer &okAt, quint8 command)
    {
        const QPushButton *entry = frmMainMenu::loaded()->findChild<QPushButton *>(QStringLiteral("cmdMenu_%1").arg(index));
        const auto back = [&] {
            const frmNetLog *hub = frmNetLog::loaded();
            return screen.isNull() && (!hub || !hub->isLoaded()) && frmMainMenu::loaded()->isVisible() && entry->isEnabled();
        };
        ASSERT_TRUE(testWaitFor(back, kReceiveWaitMs + 5000));
        ASSERT_TRUE(okAt.isValid()) << "the refusal was never told";
        EXPECT_LT(okAt.elapsed(), kBackWithinMs) << "the close waited after the refusal";
        EXPECT_EQ(this->sentAfterLast(command), QList<quint8>{cmdDisconnect});
        EXPECT_TRUE(testWaitFor([&] { return this->unit.openConnections() == 0; }, 5000));
        const QString told = QStringLiteral("セッション数オーバーエラーのため接続できません。(0x%1 : 0xF6 - 0x2)")
                                 .arg(lanHex(command));
        EXPECT_TRUE(this->shownTexts().contains(told)) << this->shownTexts().join(QLatin1Char('\n')).toStdString();
    }
};

struct LiveScreen {
    int menuIndex;
    const char *name;
    std::function<QWidget *()> loaded;
};
void PrintTo(const LiveScreen &screen, std::ostream *out) { *out << screen.name; }

const LiveScreen kScreens[] = {
    {11, "ManualBroadcast", [] { return static_cast<QWidget *>(frmNetManualBroadcast::loaded()); }},
    {12, "Today", [] { return static_cast<QWidget *>(frmNetDayStep::loaded()); }},
    {13, "MoveUpDown", [] { return static_cast<QWidget *>(frmNetMoveUpDown::loaded()); }},
    {15, "DataRead", [] { return static_cast<QWidget *>(frmNetReceive::loaded()); }},
    {16, "TodayCheck", [] { return static_cast<QWidget *>(frmNetDayStep::loaded()); }},
    {17, "Year", [] { return static_cast<QWidget *>(frmNetYear::loaded()); }},
};
// The unit write reloads only after a write of its own.
const LiveScreen kUnitWrite{14, "UnitWrite", [] { return static_cast<QWidget *>(frmFileMake::loaded()); }};

// Which request the unit refuses: the session's first, or the first of a reload.
enum class Refused { FirstRequest, ReloadRequest };
void PrintTo(Refused refused, std::ostream *out) { *out << (refused == Refused::FirstRequest ? "first" : "reload"); }

class SessionRefusedTest : public RefusalChecks<LiveUnitFixture>,
                           public ::testing::WithParamInterface<std::tuple<LiveScreen, Refused>> {
protected:
    void TearDown() override { tearDownClosing(form); }

    static const LiveScreen &screen() { return std::get<0>(GetParam()); }
    // The screen has its session and has finished loading from the unit.
    static bool ready(QWidget *screen)
    {
        const frmNetLog *hub = frmNetLog::loaded();
        return screen && screen->isVisible() && screen->isEnabled() && hub && hub->isLoaded()
            && hub->NetMode == NetModeCode::nmNone;
    }

    QPointer<QWidget> form;
};

TEST_P(SessionRefusedTest, TheMenuIsBackWithinASecondOfTheRefusalsOk)
{
    prepareUnit();
    startProgram();
    useRealReceiveWait();
    // The data-read screen's folder lies in the program folder.
    QDir().mkpath(programFile(QStringLiteral("pc")));
    gfnfSetOption(QStringLiteral("装置用データ作成先"), programFile(QStringLiteral("pc")));
    QElapsedTimer okAt;
    answerRefusal(okAt);
    if (std::get<1>(GetParam()) == Refused::FirstRequest) {
        unit.scenario().on(cmdFileInfoRq).reply(resSessionOver, 2);
        pressMenu(screen().menuIndex);
        form = screen().loaded();
    } else {
        pressMenu(screen().menuIndex);
        form = screen().loaded();
        ASSERT_TRUE(testWaitFor([&] { return ready(form); }, 5000));
        unit.scenario().on(cmdFileInfoRq).reply(resSessionOver, 2);
        QTest::mouseClick(form->findChild<QPushButton *>(QStringLiteral("cmdReload")), Qt::LeftButton);
    }
    expectBackAtMenuSoon(form, screen().menuIndex, okAt, cmdFileInfoRq);
}

std::string caseName(const ::testing::TestParamInfo<std::tuple<LiveScreen, Refused>> &info)
{
    return std::string(std::get<0>(info.param).name) + (std::get<1>(info.param) == Refused::FirstRequest ? "_First" : "_Reload");
}

INSTANTIATE_TEST_SUITE_P(Screens, SessionRefusedTest,
                         ::testing::Combine(::testing::ValuesIn(kScreens),
                                            ::testing::Values(Refused::FirstRequest, Refused::ReloadRequest)),
                         caseName);
INSTANTIATE_TEST_SUITE_P(UnitWrite, SessionRefusedTest,
                         ::testing::Combine(::testing::Values(kUnitWrite), ::testing::Values(Refused::FirstRequest)),
                         caseName);

using KeepAliveRefusedTest = RefusalChecks<NetMoveUpDownFixture>;

// The question whether to drop the edits keeps the link alive; the unit refuses a keep-alive
// meanwhile: the question goes with the screen, and the session ends as promptly.
TEST_F(KeepAliveRefusedTest, ARefusedKeepAliveUnderAQuestionEndsTheSessionAtOnce)
{
    open();
    useRealReceiveWait();
    setInto(1, workday(2));
    QElapsedTimer okAt;
    PromptSeam::queueInteraction([&](QWidget *question) {
        const QPointer<QWidget> held = question;
        answerRefusal(okAt);
        unit.scenario().on(cmdConnKeep).reply(resSessionOver, 2);
        EXPECT_TRUE(testWaitFor([&] { return !held || !held->isVisible(); }, 5000));
    });
    click(screen->cmdBack);
    const QPointer<QWidget> form = screen.data();
    expectBackAtMenuSoon(form, 13, okAt, cmdConnKeep);
    ASSERT_FALSE(boxesShown().empty());
    EXPECT_EQ(boxesShown().front().number, 49);
}

} // namespace
