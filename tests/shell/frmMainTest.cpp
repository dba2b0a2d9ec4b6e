// The main window's status strip buttons and close rules, and the real program started as a
// user starts it.
#include "core/ProgramState.h"
#include "core/frmDlgProgress.h"
#include "shell/StartRoutine.h"
#include "shell/frmMain.h"
#include "shell/mdlStatusStrip.h"
#include "tests/shell/StartUpFixture.h"

#include <QDir>
#include <QFile>
#include <QFileSystemWatcher>
#include <QProcess>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

namespace {

// Stands in for the session behind the main window: tests set owner and mode, and each forwarded
// press is noted in pressed, in order, so an empty list proves nothing got through.
class FakeSession : public NetSessionLink {
public:
    bool hasOwner() const override { return owner; }
    int modeStatus() const override { return mode; }
    void pressActMode() override { pressed << QStringLiteral("actmode"); }
    void pressCancel() override { pressed << QStringLiteral("cancel"); }
    void pressStart() override { pressed << QStringLiteral("start"); }
    void sendTimeAdjust() override { pressed << QStringLiteral("timeadjust"); }

    bool owner = true;
    int mode = 0;
    QStringList pressed;
};

// Starts the program in-process and links its main window to the fake session. The session is a
// member of the fixture, so it outlives each test body and TearDown.
class frmMainTest : public StartUpFixture {
protected:
    void SetUp() override
    {
        StartUpFixture::SetUp();
        ASSERT_TRUE(gfnfStartProgram(environment()));
        main = frmMain::loaded();
        main->setNetSessionLink(&session);
    }
    void TearDown() override
    {
        // The close test leaves the progress window showing; unloaded here, it cannot silence the
        // next test's messages.
        frmDlgProgress::unload();
        StartUpFixture::TearDown();
    }
    void click(const char *button) { QTest::mouseClick(main->findChild<QPushButton *>(QLatin1String(button)), Qt::LeftButton); }
    // Covers the prompts since the test began, not just the last one, so expectations grow: two
    // questions give {142, 142}.
    std::vector<int> shownNumbers() const
    {
        std::vector<int> numbers;
        for (const PromptSeam::Prompt &prompt : PromptSeam::shown())
            numbers.push_back(prompt.number);
        return numbers;
    }

    frmMain *main = nullptr;
    FakeSession session;
};

// 0 stands for no question. Cancelling asks 98 for modes 32 and 33, 99 for 48 and 49, 153 for 64
// and 65; the low bit alone is not enough, as 1 and 34 ask nothing.
TEST(StatusStripTest, TheUnitModeChoosesTheQuestion)
{
    EXPECT_EQ(gfniActModeQuestion(0), 141);
    EXPECT_EQ(gfniActModeQuestion(32), 141);
    EXPECT_EQ(gfniActModeQuestion(33), 142);
    const std::pair<int, int> cancel[] = {{32, 98}, {33, 98}, {48, 99}, {49, 99}, {64, 153}, {65, 153}, {0, 0}, {34, 0}, {1, 0}};
    for (const auto &[mode, message] : cancel)
        EXPECT_EQ(gfniCancelQuestion(mode), message) << mode;
}

TEST_F(frmMainTest, AutomaticBroadcastIsForwardedOnlyAfterYes)
{
    session.mode = 1;
    // Answers are queued before the click, because the question opens and is answered while the
    // click is being handled.
    PromptSeam::queueAnswer(mbrNo);
    click("cmdActMode");
    EXPECT_TRUE(session.pressed.isEmpty());
    EXPECT_TRUE(main->cmdActMode->isEnabled());

    PromptSeam::queueAnswer(mbrYes);
    click("cmdActMode");
    EXPECT_EQ(session.pressed, QStringList{QStringLiteral("actmode")});
    EXPECT_FALSE(main->cmdActMode->isEnabled()); // the session's next mode display sets it again
    EXPECT_EQ(shownNumbers(), (std::vector<int>{142, 142}));

    gState().gfDebugMode = true; // a developer is not asked
    // The forwarded press switched the button off, and a disabled button ignores clicks.
    main->cmdActMode->setEnabled(true);
    click("cmdActMode");
    EXPECT_EQ(session.pressed.size(), 2);
}

// The mode counts twice: it picks the question, and it is looked at again after the answer. Mode
// 48 asks 99, but has become 0 by the time Yes is pressed, so nothing is forwarded.
TEST_F(frmMainTest, CancelAsksByModeAndActsOnlyWhileTheBroadcastRuns)
{
    session.mode = 48;
    // The broadcast ends while the question is open, and the operator answers Yes.
    PromptSeam::queueInteraction([this](QWidget *box) {
        session.mode = 0;
        QTest::mouseClick(box->findChild<QPushButton *>(QStringLiteral("cmdResult_%1").arg(mbrYes)), Qt::LeftButton);
    });
    click("cmdCancel");
    EXPECT_TRUE(session.pressed.isEmpty());

    main->cmdCancel->setEnabled(true);
    session.mode = 65;
    PromptSeam::queueAnswer(mbrYes);
    click("cmdCancel");
    EXPECT_EQ(session.pressed, QStringList{QStringLiteral("cancel")});
    // A forwarded cancel switches off the mode button too, not only its own.
    EXPECT_FALSE(main->cmdActMode->isEnabled());
    EXPECT_EQ(shownNumbers(), (std::vector<int>{99, 153}));

    main->cmdCancel->setEnabled(true);
    session.mode = 16; // nothing to cancel: no question, the button stays off
    click("cmdCancel");
    EXPECT_FALSE(main->cmdCancel->isEnabled());
    EXPECT_EQ(PromptSeam::shown().size(), 2u);
}

// Each button shows its own text and forwards nothing. With the owner back, start and time
// adjustment go straight through without a question.
TEST_F(frmMainTest, WithoutAnOwnerEachButtonSaysSo)
{
    session.owner = false;
    main->cmdTimeAdjust->show();
    for (const char *button : {"cmdActMode", "cmdCancel", "cmdStart", "cmdTimeAdjust"}) {
        PromptSeam::queueAnswer(mbrOk);
        click(button);
    }
    EXPECT_EQ(shownTexts(), (QStringList{QStringLiteral("呼び出し元フォーム未設定(frmMain  - モード変更)"),
                                         QStringLiteral("呼び出し元フォーム未設定(Main  - 放送中止)"),
                                         QStringLiteral("呼び出し元フォーム未設定(Main  - 放送開始)"),
                                         QStringLiteral("呼び出し元フォーム未設定(Main  - 時刻校正)")}));
    EXPECT_TRUE(session.pressed.isEmpty());

    session.owner = true;
    click("cmdStart");
    click("cmdTimeAdjust");
    EXPECT_EQ(session.pressed, (QStringList{QStringLiteral("start"), QStringLiteral("timeadjust")}));
}

// The argument tells the operator's close (true) from the program's own (false); the result says
// whether closing may go on. A visible menu is closed first, a hidden one means another screen is
// open.
TEST_F(frmMainTest, TheOperatorClosesOnlyFromTheMainMenu)
{
    QWidget menu(main);
    main->setMainMenu(&menu);
    menu.show();
    EXPECT_TRUE(main->Form_QueryUnload(true));
    EXPECT_FALSE(menu.isVisible()); // the menu's own close handling ran

    // A screen is open: refused with a message, silently while a long operation shows progress.
    menu.hide();
    PromptSeam::queueAnswer(mbrOk);
    EXPECT_FALSE(main->Form_QueryUnload(true));
    EXPECT_EQ(shownNumbers(), std::vector<int>{105});
    frmDlgProgress::load()->show();
    EXPECT_FALSE(main->Form_QueryUnload(true));
    // Still one prompt: the second refusal added none.
    EXPECT_EQ(PromptSeam::shown().size(), 1u);

    // Allowed even with the menu hidden and the progress window up, the state that has just
    // refused the operator.
    EXPECT_TRUE(main->Form_QueryUnload(false)); // the program's own close
}

TEST_F(frmMainTest, AMenuThatCancelsItsCloseKeepsTheProgram)
{
    class StayingMenu : public QWidget {
    protected:
        // An ignored close event makes QWidget::close() return false and leaves the widget
        // visible, so the main window has to refuse as well.
        void closeEvent(QCloseEvent *event) override { event->ignore(); }
    } menu;
    main->setMainMenu(&menu);
    menu.show();
    EXPECT_FALSE(main->Form_QueryUnload(true));
    EXPECT_TRUE(menu.isVisible());
}

// The executable itself, copied with the shipped databases into a program folder of its own,
// as a user starts it: it passes its checks, clears the stale session copy and keeps running.
TEST_F(StartUpFixture, TheRealProgramStartsInAPreparedFolder)
{
    const QString program = programFile(QStringLiteral("QVR-PC"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(QVR_PROGRAM_DIR "/QVR-PC"), program));
    const QString stale = writeProgramFile(QStringLiteral("QVR-NET.dat"), "stale");

    // Watching starts before the process does, so the removal of the stale file cannot slip by
    // unnoticed.
    QFileSystemWatcher watcher({programFolder.path()});
    QSignalSpy changed(&watcher, &QFileSystemWatcher::directoryChanged);
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("LANG"), QStringLiteral("ja_JP.UTF-8"));
    // LC_ALL would override the LANG set above.
    env.remove(QStringLiteral("LC_ALL"));
    process.setProcessEnvironment(env);
    process.start(program, {QStringLiteral("/general")});
    ASSERT_TRUE(process.waitForStarted());
    // Each change in the folder wakes the loop to look again. It ends when the stale file is gone,
    // the program has exited, or 20 seconds pass without a change; the checks below tell which.
    while (QFile::exists(stale) && process.state() == QProcess::Running && changed.wait(20000)) {
    }
    EXPECT_FALSE(QFile::exists(stale)) << process.readAllStandardError().toStdString();
    EXPECT_EQ(process.state(), QProcess::Running);
    EXPECT_TRUE(QFile::exists(programFile(QStringLiteral("QVR-PC.lock"))));
    process.kill();
    // Waits for the process to end before its QProcess and folder are torn down.
    process.waitForFinished();
}

} // namespace
