// Fault runs over what the main menu opens as each user finds it: the start with passwords in use
// (the password prompt), each right's own screen, and the version box (see
// tests/support/FaultRun.h).
#include "core/ProgramState.h"
#include "core/mdlOption.h"
#include "session/frmNetLog.h"
#include "shell/MainMenuDispatch.h"
#include "shell/StartRoutine.h"
#include "shell/frmMain.h"
#include "shell/frmMainMenu.h"
#include "tests/shell/LiveUnitFixture.h"
#include "tests/support/FaultRun.h"

#include <QAction>
#include <QDir>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <array>

namespace {

// The program started from its menu's way in, the unit on the LAN: `start()` runs the start as
// the clerk meets it (counted), `end()` presses 終了 and unloads the program as its end would.
class MenuFlow : public LiveUnitFixture {
public:
    FakeUnit *faultUnit() { return &unit; }

protected:
    // The unit, the LAN setting stored, and the folder the data-read screen reads into; the
    // program then ended, so that the path starts it afresh.
    void prepare()
    {
        QDir().mkpath(programFile(QStringLiteral("pc")));
        prepareUnit();
        startProgram();
        gfnfSetOption(QStringLiteral("装置用データ作成先"), programFile(QStringLiteral("pc")));
        endRun();
    }
    bool start()
    {
        if (!gfnfStartProgram(environment()))
            return false;
        frmNetLog *hub = frmNetLog::load();
        hub->timing = {10, 10, 10, 20, 10, 20, 10};
        hub->tmrConnKeep->setInterval(100);
        hub->tcpSock->setFrameGap(5);
        hub->tcpSock->setReceiveInterval(kFaultReceiveWaitMs);
        return true;
    }
    void end()
    {
        if (frmMainMenu *menu = frmMainMenu::loaded())
            QTest::mouseClick(menu->findChild<QPushButton *>(QStringLiteral("cmdMenu_99")), Qt::LeftButton);
        frmMain::unload();
    }
};

// Passwords in use: user 1 ("one") holds right `Right` alone, logs in at the start, opens that
// right's screen from the menu, waits until it has loaded (from the unit where it reads it) and
// goes back by 戻る; then 終了.
template <int Right, int Screen, bool Live>
class LoginRightFlow : public MenuFlow {
public:
    void begin()
    {
        std::array<int, 8> rights{};
        rights[Right - 1] = 1;
        alter(QStringLiteral("Master.dat"), QStringLiteral("UPDATE tblLocalSetting SET fldEnable = 1, fldValue1 = 1 WHERE fldSettingNo = 1"));
        alter(QStringLiteral("Master.dat"),
              QStringLiteral("UPDATE tblUserSetting SET fldText = 'one', fldValue1 = ?, fldValue2 = ?, fldValue3 = ?, "
                             "fldValue4 = ?, fldValue5 = ?, fldValue6 = ?, fldValue7 = ?, fldValue8 = ? WHERE fldID = 1"),
              QVariantList(rights.begin(), rights.end()));
        logIn();
        prepare();
    }
    void run()
    {
        logIn();
        const bool started = start();
        if (started && gState().giUserId == 1)
            openAndBack();
        end();
        ASSERT_TRUE(started);
    }

private:
    static void logIn()
    {
        PromptSeam::queueInteraction(
            [](QWidget *prompt) {
                QTest::keyClicks(prompt->findChild<QLineEdit *>(QStringLiteral("txtPassword")), QStringLiteral("one"));
                QTest::mouseClick(prompt->findChild<QPushButton *>(QStringLiteral("cmdOK")), Qt::LeftButton);
            },
            QStringLiteral("password"));
    }
    void openAndBack()
    {
        // The clerk's own click, once the menu has handed its button back.
        auto *button = frmMainMenu::loaded()->findChild<QPushButton *>(QStringLiteral("cmdMenu_%1").arg(Screen));
        QTRY_VERIFY(button->isEnabled());
        QTest::mouseClick(button, Qt::LeftButton);
        QPointer<QWidget> screen = frmMain::loaded()->findChild<QWidget *>(gfnMenuScreen(Screen)->screen);
        ASSERT_TRUE(screen);
        // Loaded, or closed by what a fault did to its loading.
        ASSERT_TRUE(waitWhileTheLinkMoves([&] {
            const frmNetLog *hub = frmNetLog::loaded();
            return !screen || (screen->isVisible() && screen->isEnabled()
                               && (!Live || (hub && hub->isLoaded() && hub->NetMode == NetModeCode::nmNone)));
        }));
        if (screen)
            QTest::mouseClick(screen->findChild<QPushButton *>(QStringLiteral("cmdBack")), Qt::LeftButton);
        waitBackAtMenu(screen, Screen);
    }
};

// バージョン情報 from the ヘルプ menu, closed by its OK; then 終了.
class AboutFlow : public MenuFlow {
public:
    void begin() { prepare(); }
    void run()
    {
        const bool started = start();
        if (started) {
            PromptSeam::queueInteraction(
                [](QWidget *box) { QTest::mouseClick(box->findChild<QPushButton *>(QStringLiteral("cmdOK")), Qt::LeftButton); },
                QStringLiteral("about"));
            frmMainMenu::loaded()->mnuHelpVersion->trigger();
        }
        end();
        ASSERT_TRUE(started);
    }
};

// A start that cannot build the working project's files tells why and ends the program; one that
// cannot note its run in the master database tells why and goes on.
const FaultFlow kStart = {.refusals = {0xF3, 0xF4, 0xF5, 0xF6, 0xF7, 0xF8, 0xF9},
                          .fatalSteps = {QStringLiteral("db Temp.dat*"), QStringLiteral("file QVR-PC.dat")},
                          .goesOnSteps = {QStringLiteral("db Master.dat INSERT INTO tblOption")},
                          .windowClose = true};

// A download cut short leaves what it gathered in "TempNET.dat" for the next one to start afresh;
// the end that cannot let the session's work files go ends as it does for the project's.
FaultFlow liveStart()
{
    FaultFlow options = kStart;
    options.allowedFiles << QStringLiteral("TempNET.dat");
    options.fatalSteps << QStringLiteral("file network.tmp") << QStringLiteral("file QVR-NET.dat");
    return options;
}

const FaultFlow kFlows[] = {
    faultFlow<LoginRightFlow<1, 0, false>>("LoginScheduleRight", kStart),
    faultFlow<LoginRightFlow<2, 16, true>>("LoginCheckRight", liveStart()),
    faultFlow<LoginRightFlow<3, 10, false>>("LoginLanRight", kStart),
    faultFlow<LoginRightFlow<4, 12, true>>("LoginTodayRight", liveStart()),
    faultFlow<LoginRightFlow<5, 15, true>>("LoginReceiveRight", liveStart()),
    faultFlow<LoginRightFlow<6, 11, true>>("LoginManualRight", liveStart()),
    faultFlow<AboutFlow>("About", kStart),
};

} // namespace

FAULT_RUNS(MenuFaultRuns, kFlows);
