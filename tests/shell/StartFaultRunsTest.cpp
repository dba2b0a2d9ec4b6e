// Fault runs over QVR-PC's start and end: each flow's steps met by every fault (see
// tests/support/FaultRun.h).
#include "core/ProgramState.h"
#include "editors/frmPrgBase.h"
#include "editors/frmPrgYear.h"
#include "platform/SpreadGrid.h"
#include "schedule/mdlPalette.h"
#include "shell/frmMain.h"
#include "tests/shell/MainMenuFixture.h"
#include "tests/support/FaultRun.h"
#include "tests/support/SmallDisk.h"

#include <QDir>
#include <QFile>

namespace {

// The program started as the clerk starts it (the shipped files in its folder), then 終了 on the
// menu, which ends it; the program is unloaded as the end of its process would.
class StartExitFlow : public MainMenuFixture {
public:
    void run()
    {
        const bool started = start() != nullptr;
        if (started)
            QTest::mouseClick(button(99), Qt::LeftButton);
        frmMain::unload();
        ASSERT_TRUE(started);
    }
};

// The program started as the clerk starts it the first time, with no edition on its command
// line nor yet chosen: the clerk answers 学校用, which is stored; then 終了.
class StartAskEditionFlow : public MainMenuFixture {
public:
    void run()
    {
        PromptSeam::queueInteraction(
            [](QWidget *dialog) { QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("cmdMode_0")), Qt::LeftButton); },
            QStringLiteral("askschool"));
        const bool started = start(QString()) != nullptr;
        if (started)
            QTest::mouseClick(button(99), Qt::LeftButton);
        frmMain::unload();
        ASSERT_TRUE(started);
    }
};

// The program started with its folder on a disk that is full: it cannot make its working project,
// tells why and ends. Where it is up (the disk filled once it is), a day of the weekly base
// schedule painted (the refusal told by its cause and file, the day kept), back to the menu,
// then 終了.
class AccountFullFlow : public MainMenuFixture {
public:
    QString faultProgramFolder() { return disk.path(); }
    void begin()
    {
        ASSERT_TRUE(disk.mounted()) << "a tmpfs cannot be mounted here (needs root and mount rights)";
        const QDir from(programFolder.path());
        for (const QString &name : from.entryList(QDir::Files | QDir::Hidden))
            ASSERT_TRUE(QFile::copy(from.filePath(name), disk.filePath(name))) << name.toStdString();
        if (!fillAfterStart) {
            ASSERT_TRUE(disk.fill());
        }
    }
    void run()
    {
        StartEnvironment onDisk = environment(QStringLiteral("/general"));
        onDisk.programFolder = disk.path();
        menu = gfnfStartProgram(onDisk) ? frmMainMenu::loaded() : nullptr;
        if (fillAfterStart) {
            ASSERT_TRUE(disk.fill());
        }
        if (menu)
            paintAndEnd();
        frmMain::unload();
    }

private:
    void paintAndEnd()
    {
        gState().giStartYear = QDate::currentDate().year();
        // Opened from the menu as the clerk opens it: a press of its own.
        QTest::mouseClick(button(2), Qt::LeftButton);
        QPointer<frmPrgYear> year = frmPrgYear::loaded();
        ASSERT_TRUE(year);
        QTest::mouseClick(year->cmdShowPrgTunen[0], Qt::LeftButton);
        QPointer<frmPrgBase> base = frmPrgBase::loaded();
        ASSERT_TRUE(base);
        gState().giPaletteMode = palRegister;
        gState().giPalettePattern = 9;
        gState().gsPaletteComment = QStringLiteral("朝会");
        PromptSeam::queueAnswer(mbrOk); // the refusal
        SpreadGrid &grid = *base->sstMonth;
        QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, grid.visualRect(grid.model()->index(1, 2)).center());
        for (QPointer<QWidget> screen : {QPointer<QWidget>(base), QPointer<QWidget>(year)}) {
            QTest::mouseClick(screen->findChild<QPushButton *>(QStringLiteral("cmdBack")), Qt::LeftButton);
            QTRY_VERIFY(screen.isNull());
        }
        QTest::mouseClick(button(99), Qt::LeftButton);
    }

protected:
    bool fillAfterStart = false;

private:
    SmallDisk disk{"1m"};
};

class AccountFilledFlow : public AccountFullFlow {
public:
    AccountFilledFlow() { fillAfterStart = true; }
};

const QStringList kAccountAllowed = {QStringLiteral("*.log"), QStringLiteral("Log/*"), QStringLiteral(".filler")};

// A start that cannot build the working project's files tells why and ends the program; one that
// cannot note its run in the master database (the next start would not know it was interrupted)
// tells why and goes on.
const FaultFlow kStartOptions = {.fatalSteps = {QStringLiteral("db Temp.dat*"), QStringLiteral("file QVR-PC.dat")},
                                 .goesOnSteps = {QStringLiteral("db Master.dat INSERT INTO tblOption")}};

const FaultFlow kFlows[] = {
    faultFlow<StartExitFlow>("StartExit", kStartOptions),
    faultFlow<StartAskEditionFlow>("StartAskEdition", kStartOptions),
    // The disk's filler is the flow's own.
    faultFlow<AccountFullFlow>("AccountFull", {.allowedFiles = kAccountAllowed}),
    faultFlow<AccountFilledFlow>("AccountFilled", {.allowedFiles = kAccountAllowed, .startsUnderLastingFault = true}),
};

} // namespace

FAULT_RUNS(StartFaultRuns, kFlows);
