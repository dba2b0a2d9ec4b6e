// A live screen whose session the unit refuses ("セッション数オーバー", 0xF6, or a refused request
// that ends it, as 0xF9) ends at once: after OK on the refusal's box, the one box told, the
// disconnect reaches the unit and the main menu is usable again within a second, however long the
// link would wait for an answer and whatever the unit does with the disconnect (never answers it,
// answers, hangs up, refuses it), whether the unit refuses the first request, the request of a
// reload, or a keep-alive while the screen asks a question.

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
#include <QTimer>
#include <functional>
#include <ostream>
#include <sstream>
#include <tuple>

using namespace LanCommand;
using namespace LanResult;

namespace {

// The link's real wait for an answer: a close that waited on it would be seen at once.
constexpr qint16 kReceiveWaitMs = 15000;
constexpr qint64 kBackWithinMs = 1000;

// How the unit refuses: the session (0xF6), or the request with a result that ends it (0xF9);
// the box that tells it, for the refused command.
struct Refusal {
    quint8 result;
    const char *box;
};
void PrintTo(const Refusal &refusal, std::ostream *out) { *out << "0x" << lanHex(refusal.result).toStdString(); }
const Refusal kSessionOver{resSessionOver, "セッション数オーバーエラーのため接続できません。(0x%1 : 0xF6 - 0x2)"};
const Refusal kWriteError{resWriteError, "データ書き込みエラーが発生しました。(0x%1 : 0xF9 - 0x2)"};

// What the unit does with the disconnect that follows the refusal.
enum class Goodbye { NeverAnswers, Answers, HangsUp, RefusesF6, RefusesF9 };
void PrintTo(Goodbye goodbye, std::ostream *out)
{
    static const char *const names[] = {"NeverAnswers", "Answers", "HangsUp", "RefusesF6", "RefusesF9"};
    *out << names[int(goodbye)];
}

// Checks shared by the fixtures: the unit's goodbye, the refusal's box answered OK, and the way
// back to the menu.
template <class Fixture>
class RefusalChecks : public Fixture {
protected:
    void useRealReceiveWait() { frmNetLog::loaded()->tcpSock->setReceiveInterval(kReceiveWaitMs); }

    // The unit's part once it has the disconnect; the session hears what it does (an answer,
    // its hang-up, a refusal) while the refusal's box is still open, as a clerk reading it lets it.
    void scriptGoodbye(Goodbye goodbye)
    {
        m_goodbye = goodbye;
        FakeUnitRule &rule = this->unit.scenario().on(cmdDisconnect).times(0);
        switch (goodbye) {
        case Goodbye::NeverAnswers: rule.silent(); break;
        case Goodbye::Answers: break;
        case Goodbye::HangsUp: rule.drop(); break;
        case Goodbye::RefusesF6: rule.reply(resSessionOver, 2); break;
        case Goodbye::RefusesF9: rule.reply(resWriteError, 2); break;
        }
        const auto heard = [this] { m_goodbyeHeard = m_goodbyeHeard || !this->sent(cmdDisconnect).isEmpty(); };
        QVRTcpipSocket *link = frmNetLog::loaded()->tcpSock;
        QObject::connect(link, &QVRTcpipSocket::ReceiveComplete, &m_watch, heard);
        QObject::connect(link, &QVRTcpipSocket::ReceiveConnectNG, &m_watch, heard);
        QObject::connect(link, &QVRTcpipSocket::Error, &m_watch, heard);
        QObject::connect(link, &QVRTcpipSocket::Closed, &m_watch, heard);
    }

    // The refusal's box, answered OK once the session has heard the unit's goodbye (at once
    // when it never answers); `okAt` starts then.
    void answerRefusal(QElapsedTimer &okAt)
    {
        PromptSeam::queueInteraction([this, &okAt](QWidget *box) {
            if (m_goodbye != Goodbye::NeverAnswers) {
                EXPECT_TRUE(testWaitFor([this] { return m_goodbyeHeard; }, 5000)) << "the unit's goodbye was not heard";
            }
            okAt.start();
            QTest::mouseClick(box->findChild<QPushButton *>(QStringLiteral("cmdResult_%1").arg(mbrOk)), Qt::LeftButton);
        });
    }

    // The refusal of `command` was told, the last box and the only one of its text, the
    // disconnect has reached the unit, and the menu entry `index` could be pressed again within
    // a second of the box's OK.
    void expectBackAtMenuSoon(const QPointer<QWidget> &screen, int index, const QElapsedTimer &okAt, quint8 command,
                              const Refusal &refusal)
    {
        const QPushButton *entry = frmMainMenu::loaded()->findChild<QPushButton *>(QStringLiteral("cmdMenu_%1").arg(index));
        const auto back = [&] {
            const frmNetLog *hub = frmNetLog::loaded();
            return screen.isNull() && (!hub || !hub->isLoaded()) && frmMainMenu::loaded()->isVisible() && entry->isEnabled();
        };
        ASSERT_TRUE(testWaitFor(back, kReceiveWaitMs + 5000));
        ASSERT_TRUE(okAt.isValid()) << "the refusal was never told";
        EXPECT_LT(okAt.elapsed(), kBackWithinMs) << "the close waited after the refusal";
        // A unit that refused the disconnect may be sent another, and nothing else.
        const QList<quint8> after = this->sentAfterLast(command);
        EXPECT_FALSE(after.isEmpty());
        EXPECT_EQ(after.count(cmdDisconnect), after.size());
        EXPECT_TRUE(testWaitFor([&] { return this->unit.openConnections() == 0; }, 5000));
        // What waited for the refusal's box to close runs before this.
        bool turned = false;
        QTimer::singleShot(0, [&turned] { turned = true; });
        ASSERT_TRUE(testWaitFor([&] { return turned; }));
        const QString told = QString::fromUtf8(refusal.box).arg(lanHex(command));
        ASSERT_FALSE(this->shownTexts().isEmpty());
        EXPECT_EQ(this->shownTexts().last(), told) << this->shownTexts().join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(this->shownTexts().count(told), 1);
    }

private:
    QObject m_watch;
    Goodbye m_goodbye = Goodbye::Answers;
    bool m_goodbyeHeard = false;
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

using RefusedCase = std::tuple<LiveScreen, Refused, Refusal, Goodbye>;

class SessionRefusedTest : public RefusalChecks<LiveUnitFixture>, public ::testing::WithParamInterface<RefusedCase> {
protected:
    void TearDown() override { tearDownClosing(form); }

    static const LiveScreen &screen() { return std::get<0>(GetParam()); }
    static const Refusal &refusal() { return std::get<2>(GetParam()); }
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
        scriptGoodbye(std::get<3>(GetParam()));
        unit.scenario().on(cmdFileInfoRq).reply(refusal().result, 2);
        pressMenu(screen().menuIndex);
        form = screen().loaded();
    } else {
        pressMenu(screen().menuIndex);
        form = screen().loaded();
        // The check of today disconnects once it has loaded: the unit answers that disconnect.
        ASSERT_TRUE(testWaitFor([&] { return ready(form); }, 5000));
        scriptGoodbye(std::get<3>(GetParam()));
        unit.scenario().on(cmdFileInfoRq).reply(refusal().result, 2);
        QTest::mouseClick(form->findChild<QPushButton *>(QStringLiteral("cmdReload")), Qt::LeftButton);
    }
    expectBackAtMenuSoon(form, screen().menuIndex, okAt, cmdFileInfoRq, refusal());
}

std::string caseName(const ::testing::TestParamInfo<RefusedCase> &info)
{
    const auto &[screen, refused, refusal, goodbye] = info.param;
    std::ostringstream name;
    name << screen.name << (refused == Refused::FirstRequest ? "_First_" : "_Reload_");
    PrintTo(refusal, &name);
    name << '_';
    PrintTo(goodbye, &name);
    return name.str();
}

const auto kBothRefusals = ::testing::Values(kSessionOver, kWriteError);

// Every screen, the unit never answering the disconnect: a close that waited for it would hold
// the menu for the whole answer wait.
INSTANTIATE_TEST_SUITE_P(Screens, SessionRefusedTest,
                         ::testing::Combine(::testing::ValuesIn(kScreens),
                                            ::testing::Values(Refused::FirstRequest, Refused::ReloadRequest),
                                            kBothRefusals, ::testing::Values(Goodbye::NeverAnswers)),
                         caseName);
INSTANTIATE_TEST_SUITE_P(UnitWrite, SessionRefusedTest,
                         ::testing::Combine(::testing::Values(kUnitWrite), ::testing::Values(Refused::FirstRequest),
                                            kBothRefusals, ::testing::Values(Goodbye::NeverAnswers)),
                         caseName);
// Whatever else the unit does with the disconnect while the refusal's box is open, nothing more
// is told.
INSTANTIATE_TEST_SUITE_P(Goodbyes, SessionRefusedTest,
                         ::testing::Combine(::testing::Values(kScreens[2] /* MoveUpDown */),
                                            ::testing::Values(Refused::FirstRequest), kBothRefusals,
                                            ::testing::Values(Goodbye::Answers, Goodbye::HangsUp, Goodbye::RefusesF6,
                                                              Goodbye::RefusesF9)),
                         caseName);

class KeepAliveRefusedTest : public RefusalChecks<NetMoveUpDownFixture>, public ::testing::WithParamInterface<Refusal> {};

// The question whether to drop the edits keeps the link alive; the unit refuses a keep-alive
// meanwhile and never answers the disconnect: the question goes with the screen, and the
// session ends as promptly.
TEST_P(KeepAliveRefusedTest, ARefusedKeepAliveUnderAQuestionEndsTheSessionAtOnce)
{
    open();
    useRealReceiveWait();
    scriptGoodbye(Goodbye::NeverAnswers);
    setInto(1, workday(2));
    QElapsedTimer okAt;
    PromptSeam::queueInteraction([&](QWidget *question) {
        const QPointer<QWidget> held = question;
        answerRefusal(okAt);
        unit.scenario().on(cmdConnKeep).reply(GetParam().result, 2);
        EXPECT_TRUE(testWaitFor([&] { return !held || !held->isVisible(); }, 5000));
    });
    click(screen->cmdBack);
    const QPointer<QWidget> form = screen.data();
    expectBackAtMenuSoon(form, 13, okAt, cmdConnKeep, GetParam());
    ASSERT_FALSE(boxesShown().empty());
    EXPECT_EQ(boxesShown().front().number, 49);
}

INSTANTIATE_TEST_SUITE_P(Refusals, KeepAliveRefusedTest, kBothRefusals,
                         [](const ::testing::TestParamInfo<Refusal> &info) {
                             return "0x" + lanHex(info.param.result).toStdString();
                         });

} // namespace
