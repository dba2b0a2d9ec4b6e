// The device-data screen's unit-write mode opened from main-menu entry 14 of a program started
// for real, against the fake unit: the screen and its session come and go with the menu, also
// when the unit hangs up in the middle of a write.

#include "core/MainWindowRef.h"
#include "core/ProgramState.h"
#include "devicedata/frmFileMake.h"
#include "link/LanFrame.h"
#include "session/frmNetLog.h"
#include "shell/frmMain.h"
#include "shell/frmMainMenu.h"
#include "tests/devicedata/WaveBytes.h"
#include "tests/shell/LiveUnitFixture.h"
#include "tests/support/TestWait.h"
#include "tests/support/TourCheck.h"

#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <QMdiArea>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

namespace {

using From = FakeUnitFrame::From;

class FileMakeUnitMenuTest : public LiveUnitFixture {
protected:
    void SetUp() override
    {
        LiveUnitFixture::SetUp();
        // The build folders go under a temporary folder of the test's own.
        tempRoot = useOwnTempFolder();
        prepareUnit();
        startProgram();
        // Five seconds of message 3: two chunks.
        const QString wav = programFile(QStringLiteral("wav"));
        QDir().mkpath(wav);
        writeSparseWave(wav + QStringLiteral("/MSG_03.wav"), muLaw, 22050 * 5);
        gState().gsSoundFolder = wav;
    }
    void TearDown() override
    {
        if (screen)
            screen->close();
        LiveUnitFixture::TearDown();
    }
    void open()
    {
        pressMenu(14);
        screen = frmFileMake::loaded();
        ASSERT_FALSE(screen.isNull());
        ASSERT_TRUE(testWaitFor([&] { return screen->isEnabled(); }, 5000));
    }
    bool buildFoldersLeft() const { return !QDir(tempRoot).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty(); }

    QPointer<frmFileMake> screen;
    QString tempRoot;
};

TEST_F(FileMakeUnitMenuTest, EntryFourteenOpensTheWriteModeAndBackEndsItsSession)
{
    open();
    EXPECT_EQ(screen->MakeMode(), mkUnit);
    EXPECT_EQ(screen->windowTitle(), QStringLiteral("装置用データ書込"));
    EXPECT_FALSE(frmMainMenu::loaded()->isVisible());
    EXPECT_EQ(sent(LanCommand::cmdConnectAuth).size(), 1);
    QTest::mouseClick(screen->cmdBack, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(frmMainMenu::loaded()->isVisible(), 5000);
    QTRY_VERIFY_WITH_TIMEOUT(!frmNetLog::loaded() || !frmNetLog::loaded()->isLoaded(), 5000);
    EXPECT_EQ(sent(LanCommand::cmdDisconnect).size(), 1);
}

TEST_F(FileMakeUnitMenuTest, AUnitThatHangsUpInTheMiddleOfASoundGivesTheMenuBack)
{
    unit.scenario().on(LanCommand::cmdSoundSend).when(isChunk(2)).drop();
    open();
    screen->chkMakeSound->click();
    screen->tabSource->setCurrentIndex(1);
    PromptSeam::queueAnswer(mbrYes);   // every file to its channel
    QTest::mouseClick(screen->cmdSoundAll, Qt::LeftButton);
    screen->chkSchedule->click();
    PromptSeam::queueAnswer(mbrYes);   // 156
    PromptSeam::queueAnswer(mbrOk);    // the link's message
    QTest::mouseClick(screen->cmdStart, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(screen.isNull() || !screen->isVisible(), 10000);
    QTRY_VERIFY_WITH_TIMEOUT(frmMainMenu::loaded()->isVisible(), 5000);
    EXPECT_EQ(boxesShown().back().number, 86);
    EXPECT_EQ(sent(LanCommand::cmdSoundSend).size(), 2);
    EXPECT_TRUE(testWaitFor([&] { return !buildFoldersLeft(); }, 5000));
}

// On a 1366×768 display with a 40-pixel desktop panel the main window keeps 1364×708 inside its
// title bar and edges. A unit without a schedule leaves the unit-schedule labels empty, so
// nothing but the name box holds the left column wide: with the sound panel open or shut, the
// name box keeps its width and the whole screen, 書込 and 戻る with it, shows in the work area.
TEST_F(FileMakeUnitMenuTest, FitsALowDisplayWithTheNameBoxWholeWithTheSoundPanelOpenOrShut)
{
    unit.state().setSchedule(QByteArray());
    frmMain *main = frmMain::loaded();
    main->showNormal();
    main->resize(1364, 708);
    QCoreApplication::processEvents();
    open();
    QWidget *view = main->mdiArea->viewport();
    const auto expectWhole = [&](const char *state) {
        SCOPED_TRACE(state);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        EXPECT_GE(screen->txtScheduleName->width(), screen->txtScheduleName->sizeHint().width());
        EXPECT_LE(childWindowFrame(screen)->height(), view->height());
        expectButtonsInView(screen, view);
    };
    expectWhole("first shown");
    screen->chkMakeSound->click();
    expectWhole("panel open");
    screen->chkMakeSound->click();
    expectWhole("panel shut");
    screen->chkMakeSound->click();
    expectWhole("panel open again");
}

} // namespace
