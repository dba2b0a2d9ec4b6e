// How the adapter tool's windows come back from a session the unit refused or ended: the unit
// refusing the session (0xF6) for each window that opens one, the unit closing the link under
// a setting screen with monitoring on, and the link ending while the transfer's on-air
// question is open.

#include "platform/MsgBoxCodes.h"
#include "platform/PromptSeam.h"
#include "qztool/adapters/frmSettingNew.h"
#include "qztool/adapters/frmSettingQZ.h"
#include "qztool/adapters/mdlSettingQZ.h"
#include "tests/qztool/shell/QzSessionFixture.h"
#include "tests/support/TestWait.h"

#include <QAction>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QSystemTrayIcon>
#include <QMenu>
#include <QTest>
#include <functional>
#include <memory>

using namespace LanCommand;
using namespace LanResult;

namespace {

const QString kSessionOver = QStringLiteral("セッション数オーバーエラーのため接続できません。(0x%1 : 0xF6 - 0x2)");

class QzSessionEndTest : public QzSessionFixture {
protected:
    void SetUp() override
    {
        QzSessionFixture::SetUp();
        useOwnTempFolder();
    }
    void TearDown() override
    {
        PromptSeam::clear();
        frmSettingQZ::unload();
        frmSettingNew::unload();
        QzSessionFixture::TearDown();
    }
    // The tool started, registered at the fake unit or not, and then with monitoring on.
    frmMain *start(bool registered)
    {
        normalStart(registered);
        EXPECT_TRUE(frmMain::Main(environment));
        frmMain *window = frmMain::loaded();
        EXPECT_TRUE(testWaitFor([&] { return window->popupEnabled(); }, 5000));
        EXPECT_EQ(gQz().gfMonitorEntry, registered);
        gQz().gfMonitorUse = true;
        gQz().gfNetworkUse = true;
        unit.recorder().clear();
        monitorCalls.clear();
        return window;
    }
};

// The list editor in transfer mode with an unsent list, its 転送 pressed (the answer to its
// question queued by the caller).
frmSettingQZ *transfer()
{
    QzSessionFixture::storeOneAdapter();
    gQz().gbRegUnitIp = gQz().gbUnitIp;
    gQz().glRegUnitPort = 56010;
    frmSettingQZ *editor = frmSettingQZ::open(mmTransfer);
    editor->mfEdited = true;
    QTest::mouseClick(editor->cmdSend, Qt::LeftButton);
    return editor;
}

frmSettingNew *startDialog()
{
    frmMain::loaded()->mnuSettingQZ->trigger();
    return frmSettingNew::loaded();
}

// Each window that opens a session, and how it shows it is usable again once the hub's box
// about the refusal has been answered.
struct RefusedRow {
    enum Start { AtStart, Unregistered, Registered };
    const char *name;
    Start start;
    quint8 refused;     // the request the unit answers with 0xF6
    bool timerRestarts; // the re-registration timer starts (no setting screen is shown)
    std::function<std::function<bool()>()> open; // opens it; gives the test of its usability
};
void PrintTo(const RefusedRow &row, std::ostream *out) { *out << row.name; }

const RefusedRow kRefusedRows[] = {
    {"StartUpRegistration", RefusedRow::AtStart, cmdQzSettingRecvRq, true,
     [] { return [] { return frmMain::loaded()->popupEnabled(); }; }},
    {"StartDialogsCancel", RefusedRow::Registered, cmdQzMonitorEntry, false,
     [] {
         frmSettingNew *dialog = startDialog();
         return [dialog] { return dialog->cmdOk->isEnabled() && dialog->cmdCancel->isEnabled(); };
     }},
    {"StartDialogsUnitList", RefusedRow::Unregistered, cmdQzSettingRecvRq, false,
     [] {
         frmSettingNew *dialog = startDialog();
         dialog->optMode[2]->click();
         QTest::mouseClick(dialog->cmdOk, Qt::LeftButton);
         return [dialog] { return dialog->cmdOk->isEnabled() && dialog->cmdCancel->isEnabled(); };
     }},
    {"ListEditorsTransfer", RefusedRow::Unregistered, cmdQzSettingSendRq, false,
     [] {
         PromptSeam::queueAnswer(mbrYes); // 156
         frmSettingQZ *editor = transfer();
         return [editor] { return editor->cmdBack->isEnabled() && editor->cmdSend->isEnabled(); };
     }},
    {"OptionDialogsCancel", RefusedRow::Registered, cmdQzMonitorEntry, false,
     [] {
         frmMain::loaded()->mnuSettingOption->trigger();
         frmSetOption *dialog = frmSetOption::loaded();
         return [dialog] { return dialog->isEnabled() && dialog->cmdBack->isEnabled(); };
     }},
    {"Exit", RefusedRow::Registered, cmdQzMonitorEntry, false,
     [] {
         auto ended = std::make_shared<bool>(false);
         QObject::connect(frmMain::loaded(), &frmMain::ended, [ended] { *ended = true; });
         frmMain::loaded()->mnuEnd->trigger();
         return [ended] { return *ended; };
     }},
};

class QzSessionRefusedTest : public QzSessionEndTest, public ::testing::WithParamInterface<RefusedRow> {};

// The hub's box is the one message; the registration counts as lost; the window that waited
// for the session is usable again, and the exit ends the program.
TEST_P(QzSessionRefusedTest, TheBoxIsTheOneMessageAndTheWindowIsUsableAgain)
{
    const RefusedRow &row = GetParam();
    if (row.start != RefusedRow::AtStart)
        start(row.start == RefusedRow::Registered);
    unit.scenario().on(row.refused).reply(resSessionOver, 2);
    if (row.start == RefusedRow::AtStart) {
        normalStart(true);
        ASSERT_TRUE(frmMain::Main(environment));
    }
    const QPointer<frmMain> window = frmMain::loaded();
    const std::function<bool()> usable = row.open();
    PromptSeam::queueAnswer(mbrOk); // the refusal comes in the event loop
    ASSERT_TRUE(testWaitFor(usable, 5000));
    ASSERT_FALSE(PromptSeam::shown().empty());
    EXPECT_EQ(PromptSeam::shown().back().text, kSessionOver.arg(QString::number(row.refused, 16).toUpper()));
    EXPECT_EQ(PromptSeam::pendingAnswers(), 0);
    EXPECT_TRUE(monitorCalls.empty()); // no second report in the monitor
    EXPECT_FALSE(gQz().gfMonitorEntry);
    EXPECT_FALSE(hubLoaded());
    if (window) {
        EXPECT_GE(window->iconIndex(), ticError);
        EXPECT_EQ(window->tmrRestart->isActive(), row.timerRestarts);
    }
}

INSTANTIATE_TEST_SUITE_P(Windows, QzSessionRefusedTest, ::testing::ValuesIn(kRefusedRows),
                         [](const ::testing::TestParamInfo<RefusedRow> &info) { return std::string(info.param.name); });

// The unit closes the link while the start dialog fetches its list: nothing registers while a
// setting screen is shown, neither through the timer the link's end restarts nor through the
// monitor's watchdog, and the editor's close registers again after 100 ms.
TEST_F(QzSessionEndTest, NothingRegistersUnderASettingScreenUntilItCloses)
{
    frmMain *window = start(true);
    frmSettingNew *dialog = startDialog();
    ASSERT_TRUE(testWaitFor([&] { return dialog->cmdOk->isEnabled(); }, 5000)); // cancelled
    EXPECT_FALSE(gQz().gfMonitorEntry);
    unit.scenario().on(cmdQzSettingRecvRq).drop();
    PromptSeam::queueAnswer(mbrOk); // 86
    dialog->optMode[2]->click();
    QTest::mouseClick(dialog->cmdOk, Qt::LeftButton);
    ASSERT_TRUE(testWaitFor([&] { return !PromptSeam::shown().empty() && dialog->cmdOk->isEnabled(); }, 5000));
    EXPECT_EQ(PromptSeam::shown().back().number, 86);
    EXPECT_GE(window->iconIndex(), ticError);
    EXPECT_FALSE(window->tmrRestart->isActive());

    dialog->optMode[0]->click();
    QTest::mouseClick(dialog->cmdOk, Qt::LeftButton);
    frmSettingQZ *editor = frmSettingQZ::loaded();
    ASSERT_TRUE(editor);
    unit.recorder().clear();
    unit.scenario().clear();
    // The watchdog's expiry, and the timer's own way in.
    window->msbRestartTimer(true, 500);
    EXPECT_FALSE(window->tmrRestart->isActive());
    window->cmdRestart->click();
    EXPECT_NE(qz::frmNetLog::loaded()->NetMode, nmInitialize); // no registration opened
    EXPECT_FALSE(window->popupEnabled());

    QTest::mouseClick(editor->cmdBack, Qt::LeftButton);
    // The entry is marked before its frame has gone out: wait for the frame itself.
    EXPECT_TRUE(testWaitFor([&] { return clientCommands().contains(cmdQzMonitorEntry); }, 5000));
    EXPECT_EQ(clientCommands().mid(0, 4), (QList<quint8>{0xFA, 0x81, 0x82, 0x8A}));
}

// The unit answers the start dialog's cancel of the registration and closes the link before the
// session's own disconnect: the end is told once, and the dialog is operable again.
TEST_F(QzSessionEndTest, ALinkEndAfterTheStartDialogsCancelGivesTheDialogBack)
{
    const frmMain *window = start(true);
    qz::frmNetLog::loaded()->session.timing.stepMs = 0; // the session's close due with the unit's
    unit.scenario().dropAfterFrames(2);                 // 0xFA, 0x8A
    PromptSeam::queueAnswer(mbrOk);                     // 86
    QPointer<frmSettingNew> dialog = startDialog();
    ASSERT_TRUE(testWaitFor([&] { return dialog && dialog->cmdOk->isEnabled(); }, 5000));
    EXPECT_EQ(clientCommands(), (QList<quint8>{cmdConnectAuth, cmdQzMonitorEntry}));
    ASSERT_EQ(PromptSeam::shown().size(), 1u);
    EXPECT_EQ(PromptSeam::shown().front().number, 86);
    EXPECT_TRUE(dialog->isEnabled() && dialog->cmdCancel->isEnabled() && dialog->optMode[0]->isEnabled());
    EXPECT_FALSE(gQz().gfMonitorEntry);
    EXPECT_GE(window->iconIndex(), ticError);
    EXPECT_FALSE(testWaitFor([] { return PromptSeam::shown().size() > 1; }, 200));
}

// 終了 with the registration standing: while its cancel is out, the clerk's right click on the
// icon opens no menu, so QZ設定 cannot close the exit's session before the unit has heard the
// cancel, and the tool ends with its registration gone from the unit.
TEST_F(QzSessionEndTest, TheExitsCancelReachesTheUnitWhileTheClerkReachesForTheMenu)
{
    frmMain *window = start(true);
    unit.scenario().on(cmdConnectAuth).delay(300);
    QSignalSpy ended(window, &frmMain::ended);
    window->mnuEnd->trigger();
    emit window->trayIcon->activated(QSystemTrayIcon::Context);
    if (window->mnuPopup->isVisible())
        QTest::mouseClick(window->mnuPopup, Qt::LeftButton, {}, window->mnuPopup->actionGeometry(window->mnuSettingQZ).center());
    EXPECT_FALSE(frmSettingNew::loaded());
    ASSERT_TRUE(ended.wait(5000));
    EXPECT_EQ(clientCommands(), (QList<quint8>{cmdConnectAuth, cmdQzMonitorEntry, cmdDisconnect}));
}

// The link ends while the transfer's "自動放送を解除しますか？" is open: Yes sends nothing, and the
// end is told once the question is answered.
TEST_F(QzSessionEndTest, ALinkEndUnderTheOnAirQuestionIsToldOnceItIsAnswered)
{
    useRegisteredUnitWithoutMonitor();
    unit.scenario().on(cmdQzSettingSendRq).reply(resAutoOnAir, 17);
    qz::QzSession &session = qz::frmNetLog::loaded()->session;
    QByteArray sentAtDrop;
    PromptSeam::queueAnswer(mbrYes); // 156
    PromptSeam::queueInteraction([&](QWidget *box) {
        unit.dropConnections();
        EXPECT_TRUE(testWaitFor([&] { return session.tcpSock->State() != 7; }, 3000));
        sentAtDrop = session.lastSent();
        box->findChild<QPushButton *>(QStringLiteral("cmdResult_%1").arg(mbrYes))->click();
    });
    PromptSeam::queueAnswer(mbrOk); // 86
    frmSettingQZ *editor = transfer();
    ASSERT_TRUE(testWaitFor([&] { return PromptSeam::shown().size() == 3 && editor->cmdBack->isEnabled(); }, 5000));
    EXPECT_EQ(PromptSeam::shown().at(1).number, 97);
    EXPECT_EQ(PromptSeam::shown().at(2).number, 86);
    EXPECT_EQ(session.lastSent(), sentAtDrop);
    EXPECT_FALSE(testWaitFor([] { return PromptSeam::shown().size() > 3; }, 200));
}

} // namespace
