// The main menu driven as the operator drives it: the program started in a prepared folder, the
// menu's controls found by name, its prompts answered through the seam.
#include "core/FileHeader.h"
#include "core/HandledError.h"
#include "core/MainWindowRef.h"
#include "core/ProgramState.h"
#include "devicedata/frmFileMake.h"
#include "devicedata/frmSetSetting.h"
#include "editors/frmPrgBase.h"
#include "editors/frmPrgDayPattern.h"
#include "editors/frmPrgDayStep.h"
#include "editors/frmPrgYear.h"
#include "schedule/frmInputPattern.h"
#include "platform/DriveTable.h"
#include "platform/SystemBeep.h"
#include "shell/MainMenuDispatch.h"
#include "core/ProjectSchema.h"
#include "shell/ProjectDatabase.h"
#include "shell/StartRoutine.h"
#include "shell/frmMain.h"
#include "shell/frmMainMenu.h"
#include "shell/frmMaintenance.h"
#include "printing/frmSetPrinter.h"
#include "tests/printing/RecordingPage.h"
#include "core/mdlFile.h"
#include "platform/DatabaseFault.h"
#include "tests/shell/MainMenuFixture.h"
#include "tests/support/SmallDisk.h"
#include "tests/support/QtWaitChecks.h"

#include <QAction>
#include <QScopeGuard>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <cerrno>
#include <functional>
#include <sqlite3.h>
#include <utility>

namespace {

const QString kLastFile = QStringLiteral("最後に開いたファイル");

using MainMenuTest = MainMenuFixture;

TEST_F(MainMenuTest, StartsWithANewProjectAndTheFunctionsOfThisProgram)
{
    ASSERT_TRUE(start());
    EXPECT_TRUE(PromptSeam::shown().empty());
    EXPECT_TRUE(menuShowing());
    EXPECT_EQ(control<QLabel>(QStringLiteral("lblLoadFileName"))->text(), QStringLiteral("新規"));
    EXPECT_EQ(control<QLabel>(QStringLiteral("lblSchool"))->text(), QStringLiteral("学校用"));
    EXPECT_TRUE(QFile::exists(programFile(QStringLiteral("QVR-PC.dat"))));
    EXPECT_EQ(option(kLastFile), QStringLiteral("新規")); // until the run ends normally
    EXPECT_EQ(frmMain::loaded()->windowTitle(), QGuiApplication::applicationDisplayName() + QStringLiteral(" - 新規"));

    // Screens this program does not contain yet are offered disabled, each with its tooltip;
    // the unit's screens only while the network is in use.
    for (const MenuScreen &entry : gMenuScreens()) {
        if (entry.index >= MenuService::FirmwareUpdate)
            continue;
        QPushButton *function = button(entry.index);
        const bool unitScreen = entry.index >= 11 && entry.index <= 17;
        EXPECT_EQ(function->isEnabled(), entry.open != nullptr && (!unitScreen || gState().gfNetworkUse)) << entry.index;
        EXPECT_EQ(function->toolTip(), entry.toolTip);
    }
    EXPECT_TRUE(button(99)->isEnabled());
    EXPECT_EQ(button(99)->toolTip(), QStringLiteral("このソフトを終了します。"));

    // The panel switch: the network panel covers the schedule panel.
    QTest::mouseClick(control<QWidget>(QStringLiteral("optMode_1")), Qt::LeftButton);
    EXPECT_TRUE(control<QWidget>(QStringLiteral("picNetwork"))->isVisible());
    EXPECT_FALSE(control<QWidget>(QStringLiteral("picSchedule"))->isVisible());

    // The start-up placeholders are gone from the menu bar; the menu's own menus are there.
    frmMain *main = frmMain::loaded();
    EXPECT_FALSE(main->mnuFile->menuAction()->isVisible());
    EXPECT_TRUE(menu->mnuFile->menuAction()->isVisible());
    EXPECT_TRUE(menu->mnuFile->menuAction()->isEnabled());
    EXPECT_FALSE(menu->mnuDebug->menuAction()->isVisible());
    EXPECT_FALSE(menu->mnuMaintenanceFirm->isVisible());
}

// Keyboard alone: Alt and the underlined letter open each menu of the bar at the first press,
// with the start-up placeholders of the same letters gone from the bar.
TEST_F(MainMenuTest, AltAndTheUnderlinedLetterOpenEachMenuAtTheFirstPress)
{
    ASSERT_TRUE(start());
    frmMain *main = frmMain::loaded();
    main->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(main));
    const std::pair<Qt::Key, QMenu *> menus[] = {
        {Qt::Key_F, menu->mnuFile}, {Qt::Key_S, menu->mnuSetting}, {Qt::Key_H, menu->mnuHelp}};
    for (const auto &[letter, opened] : menus) {
        QTest::keyClick(main, letter, Qt::AltModifier);
        EXPECT_TRUE(opened->isVisible()) << opened->objectName().toStdString();
        opened->hide();
    }
}

// The panel options are push buttons of which one stays pressed. Keyboard alone: an arrow key
// on them switches the panel and hands the focus to the panel's first button, as a click does.
TEST_F(MainMenuTest, AnArrowKeyOnThePanelOptionsLeavesTheFocusOnThePanelsButton)
{
    ASSERT_TRUE(start());
    menu->window()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(menu->window()));
    auto *schedule = qobject_cast<QPushButton *>(control<QWidget>(QStringLiteral("optMode_0")));
    auto *network = qobject_cast<QPushButton *>(control<QWidget>(QStringLiteral("optMode_1")));
    ASSERT_TRUE(schedule && network);
    EXPECT_TRUE(schedule->isCheckable() && network->isCheckable());
    EXPECT_TRUE(schedule->isChecked());
    schedule->setFocus();
    QTest::keyClick(schedule, Qt::Key_Right);
    EXPECT_TRUE(network->isChecked());
    EXPECT_FALSE(schedule->isChecked());
    EXPECT_TRUE(control<QWidget>(QStringLiteral("picNetwork"))->isVisible());
    QTRY_VERIFY_WITH_TIMEOUT(QApplication::focusWidget() == button(10), 1000);
    network->setFocus();
    QTest::keyClick(network, Qt::Key_Left);
    EXPECT_TRUE(control<QWidget>(QStringLiteral("picSchedule"))->isVisible());
    QTRY_VERIFY_WITH_TIMEOUT(QApplication::focusWidget() == button(0), 1000);
}

TEST_F(MainMenuTest, PrintedPagesNameTheProjectAsTheMenuShowsIt)
{
    ASSERT_TRUE(start());
    frmSetPrinter dialog(pmChimeList);
    RecordedJob recorded;
    dialog.job.moPrintTarget = &recorded.target;
    dialog.job.miPrintRight = 10000;
    dialog.fniPrintHeader();
    EXPECT_TRUE(recorded.page.find(QStringLiteral("ファイル名：新規")));
}

TEST_F(MainMenuTest, AChildScreenSitsInTheWorkAreaAndTheMenuReturnsWhenItCloses)
{
    ASSERT_TRUE(start());
    menu->parentWidget()->hide(); // as a menu button does before it opens its screen
    auto *screen = new QWidget;
    QPointer<QWidget> alive(screen);
    showChildWindow(screen);
    EXPECT_EQ(frmMain::loaded()->mdiArea->subWindowList().size(), 2);
    EXPECT_TRUE(screen->isVisible());
    EXPECT_FALSE(menu->isVisible());

    screen->close();
    QTRY_VERIFY(alive.isNull());
    QTRY_VERIFY(menuShowing());
}

TEST_F(MainMenuTest, TheAnnualScheduleButtonOpensItsScreenAndItsBackButtonReturns)
{
    ASSERT_TRUE(start());
    QTest::mouseClick(button(2), Qt::LeftButton);
    QPointer<frmPrgYear> year = frmPrgYear::loaded();
    ASSERT_TRUE(year);
    EXPECT_TRUE(year->isVisible());
    EXPECT_TRUE(year->isEnabled());
    EXPECT_TRUE(qobject_cast<QMdiSubWindow *>(year->parentWidget()));
    EXPECT_FALSE(year->parentWidget()->windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(menu->isVisible());
    EXPECT_TRUE(frmInputPattern::loaded());

    // An editor opened from it works in front of it; closing the editor does not bring the
    // menu back.
    QTest::mouseClick(year->cmdShowPrgTunen[0], Qt::LeftButton);
    QPointer<frmPrgBase> base = frmPrgBase::loaded();
    ASSERT_TRUE(base);
    EXPECT_TRUE(qobject_cast<QMdiSubWindow *>(base->parentWidget()));
    EXPECT_FALSE(base->parentWidget()->windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(year->isEnabled());
    QTest::mouseClick(base->cmdBack, Qt::LeftButton);
    QTRY_VERIFY(base.isNull());
    QCoreApplication::processEvents();
    EXPECT_TRUE(year->isEnabled());
    EXPECT_FALSE(menu->isVisible());
    EXPECT_EQ(frmMain::loaded()->mdiArea->subWindowList().size(), 2);

    QTest::mouseClick(year->cmdBack, Qt::LeftButton);
    QTRY_VERIFY(year.isNull());
    EXPECT_FALSE(frmInputPattern::loaded());
    QTRY_VERIFY(menuShowing());
}

TEST_F(MainMenuTest, TheUnitSettingsScreenOpensFromItsButtonAndHandsTheMenuBack)
{
    ASSERT_TRUE(start());
    QTest::mouseClick(button(4), Qt::LeftButton);
    QPointer<frmSetSetting> screen = frmSetSetting::loaded();
    ASSERT_FALSE(screen.isNull());
    EXPECT_TRUE(screen->isVisible());
    EXPECT_NE(qobject_cast<QMdiSubWindow *>(screen->parentWidget()), nullptr);
    EXPECT_FALSE(menu->isVisible());

    QTest::mouseClick(screen->findChild<QPushButton *>(QStringLiteral("cmdBack")), Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(screen.isNull());
    QTRY_VERIFY(menuShowing());
}

TEST_F(MainMenuTest, TheDeviceDataButtonOpensItsScreenAndTheMenuReturnsOnBack)
{
    ASSERT_TRUE(start());
    frmMain::loaded()->showNormal();
    frmMain::loaded()->resize(1280, 1024);
    ASSERT_TRUE(button(5)->isEnabled());
    QTest::mouseClick(button(5), Qt::LeftButton);
    QPointer<frmFileMake> screen = frmMain::loaded()->mdiArea->findChild<frmFileMake *>(QStringLiteral("frmFileMake"));
    ASSERT_FALSE(screen.isNull());
    EXPECT_TRUE(screen->isVisible());
    EXPECT_FALSE(menu->isVisible());

    // It opens centred as it stands with its sound panel, which then fits the work area.
    screen->chkMakeSound->click();
    QWidget *frame = childWindowFrame(screen);
    const QSize area = frmMain::loaded()->mdiArea->viewport()->size();
    EXPECT_NEAR(frame->x(), (area.width() - frame->width()) / 2, 1);
    EXPECT_NEAR(frame->y(), (area.height() - frame->height()) / 2, 1);
    EXPECT_EQ(frame->contentsRect().size(), screen->size());

    QTest::mouseClick(screen->cmdBack, Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(screen.isNull());
    QTRY_VERIFY(menuShowing());
}

// A schedule file whose header holds no name shows its file name on the menu; the device data
// made from it carry no name either, and the project stays as it was.
TEST_F(MainMenuTest, AScheduleFileWithoutANameMakesDeviceDataWithoutOne)
{
    const QString drive = fakeDrive();
    ASSERT_TRUE(start());
    auto *label = control<QLabel>(QStringLiteral("lblLoadFileName"));
    // Made into a folder of the drive with the name box as the screen offers it.
    const auto make = [&](const QString &folder) {
        EXPECT_EQ(makeInto(folder), QString());
        const QByteArray file = readWholeFile(folder + QStringLiteral("/SCHEDULE.DAT"));
        EXPECT_EQ(file.mid(FileHeaderOffset::Specific, 15), QByteArray(15, ' '));
        EXPECT_EQ(headerScheduleName(file), QString());
    };
    make(drive + QStringLiteral("/first"));
    const QString unnamed = drive + QStringLiteral("/first/SCHEDULE.DAT");

    PromptSeam::queueAnswer(mbrNo); // the new project is not kept
    PromptSeam::queueAnswer(unnamed);
    menu->mnuFileOpen->trigger();
    ASSERT_EQ(label->toolTip(), unnamed);
    EXPECT_EQ(label->text(), QStringLiteral("SCHEDULE.DAT"));
    ASSERT_FALSE(gState().gfEdited);
    make(drive + QStringLiteral("/second"));
    EXPECT_FALSE(gState().gfEdited);
    EXPECT_EQ(label->text(), QStringLiteral("SCHEDULE.DAT"));
    EXPECT_EQ(PromptSeam::pendingAnswers(), 0);
}

// The open project is a schedule file spelled in lower case; a make into its folder replaces it
// by "SCHEDULE.DAT". The menu, and the last file the next start opens, name the file that now
// stands there.
TEST_F(MainMenuTest, AMakeOverTheOpenProjectsFileNamesTheFileThatNowStandsThere)
{
    const QString drive = fakeDrive();
    ASSERT_TRUE(start());
    const QString folder = drive + QStringLiteral("/school");
    makeInto(folder);
    const QString lower = folder + QStringLiteral("/schedule.dat");
    ASSERT_TRUE(QFile::rename(folder + QStringLiteral("/SCHEDULE.DAT"), lower));
    PromptSeam::queueAnswer(mbrNo); // the new project is not kept
    PromptSeam::queueAnswer(lower);
    menu->mnuFileOpen->trigger();
    auto *label = control<QLabel>(QStringLiteral("lblLoadFileName"));
    ASSERT_EQ(label->toolTip(), lower);

    makeInto(folder, true);
    const QString made = folder + QStringLiteral("/SCHEDULE.DAT");
    ASSERT_EQ(QDir(folder).entryList(QDir::Files), QStringList{QStringLiteral("SCHEDULE.DAT")});
    EXPECT_EQ(menu->msFullFileName(), made);
    EXPECT_EQ(label->toolTip(), made);
    EXPECT_EQ(label->text(), QStringLiteral("SCHEDULE.DAT"));
    QTest::mouseClick(button(99), Qt::LeftButton);
    EXPECT_EQ(option(kLastFile), made);
}

TEST_F(MainMenuTest, ExitCancelledAtTheSavePromptKeepsEverything)
{
    ASSERT_TRUE(start());
    QSignalSpy ended(menu, &frmMainMenu::programEnded);
    gState().gfEdited = true;
    writeProgramFile(QStringLiteral("network.tmp"), "scratch");
    writeProgramFile(QStringLiteral("QVR-NET.dat"), "session copy");
    PromptSeam::queueAnswer(mbrCancel);

    QTest::mouseClick(button(99), Qt::LeftButton);

    ASSERT_EQ(shownTexts(), QStringList{QStringLiteral("'新規'\rは変更されています。\r保存しますか？")});
    EXPECT_TRUE(menuShowing());
    EXPECT_EQ(ended.count(), 0);
    for (const char *kept : {"QVR-PC.dat", "network.tmp", "QVR-NET.dat"})
        EXPECT_TRUE(QFile::exists(programFile(QLatin1String(kept)))) << kept;
    EXPECT_TRUE(gState().gfEdited);
}

// The Exit button, or the operator closing the main window while the menu shows.
class ExitTest : public MainMenuTest, public ::testing::WithParamInterface<bool> {};

TEST_P(ExitTest, AnsweredNoCleansTheProgramFolderAndCompactsTheMaster)
{
    // Free pages in "Master.dat" that only a compaction gives back.
    alter(QStringLiteral("Master.dat"), QStringLiteral("CREATE TABLE tblBulk (x BLOB)"));
    alter(QStringLiteral("Master.dat"), QStringLiteral("INSERT INTO tblBulk VALUES (zeroblob(200000))"));
    alter(QStringLiteral("Master.dat"), QStringLiteral("DROP TABLE tblBulk"));
    ASSERT_GT(freePages(), 0);

    ASSERT_TRUE(start());
    gState().gfDebugMode = true;
    QSignalSpy ended(menu, &frmMainMenu::programEnded);
    gState().gfEdited = true;
    writeProgramFile(QStringLiteral("network.tmp"), "scratch");
    writeProgramFile(QStringLiteral("QVR-NET.dat"), "session copy");
    PromptSeam::queueAnswer(mbrNo);

    if (GetParam())
        QTest::mouseClick(button(99), Qt::LeftButton);
    else
        EXPECT_TRUE(frmMain::loaded()->Form_QueryUnload(true));
    // The program's quit closes the main window (already closed after the operator's close).
    frmMain::loaded()->close();

    EXPECT_EQ(PromptSeam::shown().size(), 1u);
    EXPECT_EQ(ended.count(), 1);
    for (const char *removed : {"QVR-PC.dat", "network.tmp", "QVR-NET.dat"})
        EXPECT_FALSE(QFile::exists(programFile(QLatin1String(removed)))) << removed;
    EXPECT_EQ(freePages(), 0);
    EXPECT_EQ(option(kLastFile), QStringLiteral("新規"));
    // The debug log tells the end of the run once.
    EXPECT_EQ(QString::fromUtf8(readWholeFile(programFile(QStringLiteral("QVR-PC.log")))).count(QStringLiteral("プログラム終了")), 1);
}

INSTANTIATE_TEST_SUITE_P(ExitButtonOrWindowClose, ExitTest, ::testing::Bool());

TEST_F(MainMenuTest, TheProjectSavedInOneRunOpensAtTheNext)
{
    ASSERT_TRUE(start());
    const QString saved = programFile(QStringLiteral("school.qvp"));
    PromptSeam::queueAnswer(saved);
    menu->mnuFileSaveAs->trigger();
    ASSERT_TRUE(QFile::exists(saved));
    QTest::mouseClick(button(99), Qt::LeftButton); // saved, so nothing to ask
    EXPECT_EQ(option(kLastFile), saved);
    EXPECT_EQ(option(QStringLiteral("最後に開いたフォルダ")), programFolder.path() + QLatin1Char('/'));

    frmMain::unload();
    PromptSeam::clear();
    ASSERT_TRUE(start());
    EXPECT_TRUE(PromptSeam::shown().empty());
    EXPECT_EQ(menu->msFullFileName(), saved);
    EXPECT_EQ(control<QLabel>(QStringLiteral("lblLoadFileName"))->text(), QStringLiteral("school.qvp"));
    EXPECT_FALSE(gState().gfEdited);
}

TEST_F(MainMenuTest, TheFileMenuStartsAfreshAndOpensTheSavedProjectFromItsFolder)
{
    ASSERT_TRUE(start());
    const auto comment = [this] {
        Database db(programFile(QStringLiteral("QVR-PC.dat")), Database::Mode::ReadOnly);
        return db.scalar(QStringLiteral("SELECT fldComment FROM tblChime WHERE fldCh = 1")).toString();
    };
    const auto edit = [this](const QString &text) {
        alter(QStringLiteral("QVR-PC.dat"), QStringLiteral("UPDATE tblChime SET fldComment = ? WHERE fldCh = 1"), {text});
        gState().gfEdited = true;
    };
    edit(QStringLiteral("始業"));
    const QString saved = programFile(QStringLiteral("term.qvp"));
    PromptSeam::queueAnswer(saved);
    menu->mnuFileSaveAs->trigger();
    ASSERT_TRUE(QFile::exists(saved));

    // New after a further edit: not saved, the templates come back.
    edit(QStringLiteral("捨てる"));
    PromptSeam::queueAnswer(mbrNo);
    menu->mnuFileNew->trigger();
    EXPECT_EQ(control<QLabel>(QStringLiteral("lblLoadFileName"))->text(), QStringLiteral("新規"));
    EXPECT_EQ(comment(), QString());

    // Open proposes the folder of the last project file and opens the chosen one.
    PromptSeam::clear();
    PromptSeam::queueAnswer(saved);
    menu->mnuFileOpen->trigger();
    ASSERT_EQ(PromptSeam::shown().size(), 1u);
    EXPECT_EQ(PromptSeam::shown()[0].kind, QStringLiteral("openfile"));
    EXPECT_EQ(PromptSeam::shown()[0].proposed, programFolder.path() + QLatin1Char('/'));
    EXPECT_EQ(control<QLabel>(QStringLiteral("lblLoadFileName"))->text(), QStringLiteral("term.qvp"));
    EXPECT_EQ(comment(), QStringLiteral("始業"));
    EXPECT_FALSE(gState().gfEdited);
    EXPECT_TRUE(menuShowing());
}

// Opening a project of past years purges their special days: a purge the program folder refuses
// is told by its cause, and the project is open all the same.
TEST_F(MainMenuTest, AnOpenWhosePurgeOfPastYearsIsRefusedIsToldAndOpens)
{
    ASSERT_TRUE(start());
    alter(QStringLiteral("QVR-PC.dat"), QStringLiteral("UPDATE tblSetting SET fldValue1 = 20 WHERE fldSettingNo = 101"));
    alter(QStringLiteral("QVR-PC.dat"), QStringLiteral("INSERT INTO tblYear (fldYear, fldMonth, fldDay, fldPattern) VALUES (2020, 4, 1, 3)"));
    const QString saved = programFile(QStringLiteral("old.qvp"));
    PromptSeam::queueAnswer(saved);
    menu->mnuFileSaveAs->trigger();
    ASSERT_TRUE(QFile::exists(saved));

    PromptSeam::clear();
    setDatabaseWriteFault([](const QString &, const QString &sql) {
        return sql.startsWith(QLatin1String("DELETE FROM tblYear")) ? SQLITE_FULL : 0;
    });
    PromptSeam::queueAnswer(saved);
    PromptSeam::queueAnswer(mbrOk);
    menu->mnuFileOpen->trigger();
    setDatabaseWriteFault({});

    EXPECT_TRUE(toldRefusedWrite(1, ENOSPC, programFile(QStringLiteral("QVR-PC.dat"))));
    EXPECT_EQ(control<QLabel>(QStringLiteral("lblLoadFileName"))->text(), QStringLiteral("old.qvp"));
    EXPECT_TRUE(menuShowing());
}

// An open whose master database another program holds from its first read on: the settings and
// the folder noted for the next open meet the same lock, which is told once; the project opens.
TEST_F(MainMenuTest, AnOpenThatMeetsAHeldMasterDatabaseTellsItOnceAndOpens)
{
    ASSERT_TRUE(start());
    const QString saved = programFile(QStringLiteral("term.qvp"));
    PromptSeam::queueAnswer(saved);
    menu->mnuFileSaveAs->trigger();
    ASSERT_TRUE(QFile::exists(saved));
    const QString master = programFile(QStringLiteral("Master.dat"));
    const struct {
        DbAccess access;
        QString sql; // the first statement that meets the lock; empty: the first open
    } cases[] = {
        {DbAccess::Open, {}},
        {DbAccess::Read, QStringLiteral("sqlite_master")},
        {DbAccess::Read, QStringLiteral("pragma_table_info")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.sql.toStdString());
        PromptSeam::clear();
        auto held = std::make_shared<bool>(false);
        setDatabaseFault([&c, master, held](const QString &file, const QString &sql, DbAccess access) {
            *held = *held || (file == master && access == c.access && sql.contains(c.sql));
            return *held && file == master ? SQLITE_BUSY : 0;
        });
        const auto cleared = qScopeGuard([] { setDatabaseFault({}); });
        PromptSeam::queueAnswer(saved);
        PromptSeam::queueAnswer(mbrOk);
        menu->mnuFileOpen->trigger();

        ASSERT_EQ(PromptSeam::shown().size(), 2u);
        EXPECT_EQ(PromptSeam::shown()[1].text, gfnsHeldFileCause() + QStringLiteral(": ") + master);
        EXPECT_EQ(control<QLabel>(QStringLiteral("lblLoadFileName"))->text(), QStringLiteral("term.qvp"));
        EXPECT_TRUE(menuShowing());
    }
}

// The start notes in "Master.dat" that a run is under way: a disk that refuses that note is told
// once, and the clerk works on.
TEST_F(MainMenuTest, AStartWhoseNoteInTheMasterDatabaseIsRefusedIsToldOnceAndGoesOn)
{
    setDatabaseWriteFault([](const QString &path, const QString &sql) {
        return path.endsWith(QLatin1String("Master.dat")) && sql.contains(QLatin1String("tblOption")) ? SQLITE_FULL : 0;
    });
    PromptSeam::queueAnswer(mbrOk);
    const bool started = start() != nullptr;
    setDatabaseWriteFault({});

    ASSERT_TRUE(started);
    EXPECT_TRUE(toldRefusedWrite(0, ENOSPC, programFile(QStringLiteral("Master.dat"))));
    EXPECT_EQ(control<QLabel>(QStringLiteral("lblLoadFileName"))->text(), QStringLiteral("新規"));
    EXPECT_TRUE(menuShowing());
}

// Without its working project the program cannot go on: a start whose disk refuses it tells the
// cause and the file, and ends there, with no second message blaming a missing file.
TEST_F(MainMenuTest, AStartThatCannotMakeItsProjectTellsWhyAndEnds)
{
    setDatabaseWriteFault([](const QString &path, const QString &) {
        return path.endsWith(QLatin1String("Temp.dat")) ? SQLITE_FULL : 0;
    });
    PromptSeam::queueAnswer(mbrOk);
    const bool started = start() != nullptr;
    setDatabaseWriteFault({});

    EXPECT_FALSE(started);
    EXPECT_TRUE(toldRefusedWrite(0, ENOSPC, programFile(QStringLiteral("Temp.dat"))));
    EXPECT_FALSE(QFile::exists(programFile(QStringLiteral("QVR-PC.dat"))));
}

// 終了 whose working copy the account may not delete: told by its cause and the file, and the
// program ends as it would.
TEST_F(MainMenuTest, AnEndWhoseWorkingCopyCannotBeDeletedIsToldAndEnds)
{
    ASSERT_TRUE(start());
    bool ended = false;
    QObject::connect(menu, &frmMainMenu::programEnded, [&ended] { ended = true; });
    const QString work = programFile(QStringLiteral("QVR-PC.dat"));
    gsbSetFileAccessFault([work](const QString &path, FileAccess access) {
        return access == FileAccess::Delete && path == work ? EACCES : 0;
    });
    const auto noFault = qScopeGuard([] { gsbSetFileAccessFault({}); });
    PromptSeam::clear();
    PromptSeam::queueAnswer(mbrOk);
    QTest::mouseClick(button(99), Qt::LeftButton);

    EXPECT_TRUE(ended);
    EXPECT_TRUE(toldRefusedWrite(0, EACCES, work));
}

struct StartCase {
    const char *name;
    std::function<void(MainMenuTest &)> prepare;
    std::vector<QVariant> answers;
    QStringList texts; // the prompts shown, in order ("#n" for catalogue message n)
    QString project;   // lblLoadFileName afterwards
    bool edited;
};

class StartDecisionTest : public MainMenuTest, public ::testing::WithParamInterface<StartCase> {};

TEST_P(StartDecisionTest, OpensRestoresOrStartsNew)
{
    GetParam().prepare(*this);
    for (const QVariant &answer : GetParam().answers)
        PromptSeam::queueAnswer(answer);
    ASSERT_TRUE(start());

    QStringList shown;
    for (const PromptSeam::Prompt &prompt : PromptSeam::shown())
        shown << (prompt.number ? QStringLiteral("#%1").arg(prompt.number) : prompt.text);
    const QString folder = programFolder.path() + QLatin1Char('/');
    EXPECT_EQ(shown.join(QLatin1Char('|')).replace(folder, QStringLiteral("<folder>/")), GetParam().texts.join(QLatin1Char('|')));
    EXPECT_EQ(control<QLabel>(QStringLiteral("lblLoadFileName"))->text(), GetParam().project);
    EXPECT_EQ(gState().gfEdited, GetParam().edited);
    // Whatever the way, the run works on a sound project database.
    EXPECT_NO_THROW(verifyProjectDatabase(programFile(QStringLiteral("QVR-PC.dat"))));
}

const QString kNewFile = QStringLiteral("\r新しくファイルを作成します。");

INSTANTIATE_TEST_SUITE_P(
    EveryWay, StartDecisionTest,
    ::testing::Values(
        StartCase{"LastFileDeleted",
                  [](MainMenuTest &t) { t.setOption(kLastFile, t.programFile(QStringLiteral("gone.qvp"))); },
                  {mbrOk},
                  {QStringLiteral("前回開いたファイル\r'<folder>/gone.qvp'\rが見つかりませんでした。") + kNewFile},
                  QStringLiteral("新規"),
                  false},
        StartCase{"LastFileRefused",
                  [](MainMenuTest &t) {
                      t.setOption(kLastFile, t.writeProgramFile(QStringLiteral("tiny.qvp"), "QVR-X740"));
                  },
                  {mbrOk, mbrOk},
                  {QStringLiteral("'<folder>/tiny.qvp'\rはファイル形式を認識できませんでした。"),
                   QStringLiteral("前回開いたファイル\r'<folder>/tiny.qvp'\rは開くことができませんでした。") + kNewFile},
                  QStringLiteral("新規"),
                  false},
        StartCase{"LeftoverThatDoesNotOpen",
                  [](MainMenuTest &t) { t.writeProgramFile(QStringLiteral("QVR-PC.dat"), QByteArray(4096, 'x')); },
                  {mbrYes, mbrOk},
                  {QStringLiteral("#111"), QStringLiteral("#112")},
                  QStringLiteral("新規"),
                  false},
        StartCase{"LeftoverNotWanted",
                  [](MainMenuTest &t) { t.writeProgramFile(QStringLiteral("QVR-PC.dat"), QByteArray(4096, 'x')); },
                  {mbrNo},
                  {QStringLiteral("#111")},
                  QStringLiteral("新規"),
                  false},
        StartCase{"LeftoverRestored",
                  [](MainMenuTest &t) {
                      createProjectDatabase(t.programFile(QStringLiteral("QVR-PC.dat")),
                                            t.programFile(QStringLiteral("Master.dat")), true);
                  },
                  {mbrYes},
                  {QStringLiteral("#111")},
                  QStringLiteral("復元されたファイル"),
                  true}),
    [](const ::testing::TestParamInfo<StartCase> &info) { return info.param.name; });

TEST_F(MainMenuTest, TheDebugCodeCountsOnlyFromAnEmptyBuffer)
{
    ASSERT_TRUE(start());
    QPushButton *exit = button(99);
    QTest::keyClicks(exit, QStringLiteral("XMUZ-KD7395"));
    EXPECT_TRUE(PromptSeam::shown().empty());
    QTest::keyClicks(exit, QStringLiteral("YMUZ"));
    QTest::keyClick(exit, Qt::Key_Backspace);
    EXPECT_TRUE(PromptSeam::shown().empty());
    EXPECT_FALSE(gState().gfDebugMode);

    PromptSeam::queueAnswer(mbrYes);
    QTest::keyClicks(exit, QStringLiteral("MUZ-KD7395"));
    EXPECT_EQ(shownTexts(), QStringList{QStringLiteral("デバッグモードにしますか？")});
    EXPECT_EQ(PromptSeam::shown()[0].defaultButton, mbdSecond);
    EXPECT_TRUE(gState().gfDebugMode);
    EXPECT_TRUE(control<QLabel>(QStringLiteral("lblFileChange"))->isVisible());
    EXPECT_TRUE(menu->mnuDebug->menuAction()->isVisible());
}

TEST_F(MainMenuTest, ServiceItemsShowOnlyForTheMaster)
{
    const auto gesture = [this] {
        QTest::mouseClick(control<QWidget>(QStringLiteral("lblSecret")), Qt::RightButton,
                          Qt::ShiftModifier | Qt::ControlModifier);
    };
    ASSERT_TRUE(start());
    QTest::mouseClick(control<QWidget>(QStringLiteral("lblSecret")), Qt::RightButton, Qt::ShiftModifier);
    EXPECT_FALSE(menu->mnuMaintenanceFirm->isVisible());
    gesture();
    for (QAction *item : {menu->mnuMaintenanceFirm, menu->mnuUtilMenu, menu->mnuSendReceive})
        EXPECT_TRUE(item->isVisible()) << item->objectName().toStdString();
    // The transfer screen is not part of this program: its item stays disabled.
    EXPECT_TRUE(menu->mnuMaintenanceFirm->isEnabled());
    EXPECT_TRUE(menu->mnuUtilMenu->isEnabled());
    EXPECT_FALSE(menu->mnuSendReceive->isEnabled());

    // The firmware item asks for the image at once; cancelling it shows no screen.
    PromptSeam::queueAnswer(QString());
    menu->mnuMaintenanceFirm->trigger();
    EXPECT_EQ(PromptSeam::shown().back().kind, QStringLiteral("openfile"));
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);

    // User 1 is allowed everything but never the service items.
    endRun();
    alter(QStringLiteral("Master.dat"), QStringLiteral("UPDATE tblLocalSetting SET fldEnable = 1, fldValue1 = 1 WHERE fldSettingNo = 1"));
    alter(QStringLiteral("Master.dat"), QStringLiteral("UPDATE tblUserSetting SET fldText = 'one' WHERE fldID = 1"));
    PromptSeam::queueInteraction([](QWidget *prompt) {
        QTest::keyClicks(prompt->findChild<QLineEdit *>(QStringLiteral("txtPassword")), QStringLiteral("one"));
        QTest::mouseClick(prompt->findChild<QPushButton *>(QStringLiteral("cmdOK")), Qt::LeftButton);
    });
    ASSERT_TRUE(start());
    ASSERT_EQ(gState().giUserId, 1);
    gesture();
    EXPECT_FALSE(menu->mnuMaintenanceFirm->isVisible());
    EXPECT_FALSE(menu->mnuSettingPassword->isEnabled());
}

TEST_F(MainMenuTest, DebugModeOffersTheMessageViewerAndTheServiceGestures)
{
    writeProgramFile(QStringLiteral("QVR-PC.log"), "");
    PromptSeam::queueAnswer(mbrNo); // stay in debug mode
    ASSERT_TRUE(start(QStringLiteral("/general")));
    ASSERT_TRUE(gState().gfDebugMode);
    EXPECT_EQ(control<QLabel>(QStringLiteral("lblVersion"))->text().count(QLatin1Char('.')), 2);

    auto *number = control<QLineEdit>(QStringLiteral("txtMsgIdx"));
    auto *show = control<QPushButton>(QStringLiteral("cmdMsgShow"));
    ASSERT_TRUE(show->isVisible());
    const int beeps = SystemBeep::count();
    number->setText(QStringLiteral("165"));
    QTest::mouseClick(show, Qt::LeftButton);
    EXPECT_EQ(SystemBeep::count(), beeps + 1);
    for (const char *text : {"105", "-3"}) {
        PromptSeam::queueAnswer(mbrOk);
        number->setText(QLatin1String(text));
        QTest::mouseClick(show, Qt::LeftButton);
    }
    ASSERT_EQ(PromptSeam::shown().size(), 3u);
    EXPECT_EQ(PromptSeam::shown()[1].number, 105);
    EXPECT_EQ(PromptSeam::shown()[2].number, -3);

    // The edition switch.
    const Qt::KeyboardModifiers both = Qt::ShiftModifier | Qt::ControlModifier;
    QTest::mouseClick(control<QWidget>(QStringLiteral("lblSchool")), Qt::RightButton, both);
    EXPECT_TRUE(gState().gfSchoolMode);
    EXPECT_EQ(control<QLabel>(QStringLiteral("lblSchool"))->text(), QStringLiteral("学校用"));

    // The raw options editor, behind its warning.
    PromptSeam::queueAnswer(mbrNo);
    QTest::mouseClick(control<QWidget>(QStringLiteral("lblFileChange")), Qt::RightButton, both);
    bool opened = false;
    PromptSeam::queueAnswer(mbrYes);
    PromptSeam::queueInteraction([&opened](QWidget *editor) { opened = qobject_cast<frmMaintenance *>(editor) != nullptr; });
    QTest::mouseClick(control<QWidget>(QStringLiteral("lblFileChange")), Qt::RightButton, both);
    EXPECT_TRUE(opened);
    EXPECT_EQ(PromptSeam::shown()[3].text.left(18), QStringLiteral("この先はサービスマン用画面です。\rサ"));
}

} // namespace

TEST_F(MainMenuTest, TheNamingButtonsOpenTheirScreensAsChildWindows)
{
    ASSERT_TRUE(start());
    for (int index : {0, 1}) {
        const QString name = gfnMenuScreen(index)->screen;
        QTest::mouseClick(button(index), Qt::LeftButton);
        QPointer<QWidget> screen = frmMain::loaded()->mdiArea->findChild<QWidget *>(name);
        ASSERT_FALSE(screen.isNull()) << index;
        EXPECT_TRUE(screen->isVisible());
        EXPECT_TRUE(screen->isEnabled());
        EXPECT_FALSE(menu->isVisible());
        EXPECT_TRUE(frmMain::loaded()->mdiArea->subWindowList().contains(qobject_cast<QMdiSubWindow *>(screen->parentWidget())));
        // The new project's first entry is loaded from the template rows.
        EXPECT_EQ(screen->findChild<QLineEdit *>(index == 0 ? QStringLiteral("txtCh") : QStringLiteral("txtPatternNo"))->text(),
                  QStringLiteral("1"));

        QTest::mouseClick(screen->findChild<QPushButton *>(QStringLiteral("cmdBack")), Qt::LeftButton);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(screen.isNull());
        QTRY_VERIFY(menuShowing());
    }
}

TEST_F(MainMenuTest, TheStepEditorWorksInPlaceOfThePatternListAndLeavesWithIt)
{
    ASSERT_TRUE(start());
    QTest::mouseClick(button(1), Qt::LeftButton);
    QPointer<frmPrgDayPattern> list = frmPrgDayPattern::loaded();
    ASSERT_FALSE(list.isNull());
    auto *listFrame = qobject_cast<QMdiSubWindow *>(list->parentWidget());
    ASSERT_NE(listFrame, nullptr);

    QTest::mouseClick(list->cmdShowPrgStep, Qt::LeftButton);
    QPointer<frmPrgDayStep> editor = frmPrgDayStep::loaded();
    ASSERT_FALSE(editor.isNull());
    QPointer<QMdiSubWindow> editorFrame = qobject_cast<QMdiSubWindow *>(editor->parentWidget());
    ASSERT_FALSE(editorFrame.isNull());
    EXPECT_TRUE(frmMain::loaded()->mdiArea->subWindowList().contains(editorFrame));
    EXPECT_TRUE(editor->isVisible());
    EXPECT_FALSE(editorFrame->windowFlags().testFlag(Qt::WindowCloseButtonHint));
    EXPECT_FALSE(editorFrame->windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_FALSE(listFrame->isVisible());   // set aside whole: no collapsed frame is left
    EXPECT_FALSE(list->isEnabled());
    EXPECT_FALSE(menu->isVisible());

    // Back hides the editor, keeps it loaded and gives the list back; the menu stays away.
    QTest::mouseClick(editor->cmdBack, Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(editorFrame->isVisible());
    EXPECT_FALSE(editor.isNull());
    EXPECT_TRUE(listFrame->isVisible());
    EXPECT_FALSE(listFrame->isMinimized());
    EXPECT_EQ(listFrame->contentsRect().size(), list->size());   // whole again, not collapsed
    EXPECT_TRUE(list->isEnabled());
    EXPECT_FALSE(menu->isVisible());

    // Leaving the list unloads the editor with it and brings the menu back.
    QTest::mouseClick(list->cmdBack, Qt::LeftButton);
    QTRY_VERIFY(list.isNull());
    EXPECT_TRUE(editor.isNull());
    EXPECT_TRUE(editorFrame.isNull());
    QTRY_VERIFY(menuShowing());
}
