// The step editor opened from the day-pattern list and driven as the operator drives it; going
// back commits the pattern's row and hands the refreshed list back.
#include "core/HandledError.h"
#include "core/ProgramState.h"
#include "core/WindowsFonts.h"
#include "core/mdlFile.h"
#include "editors/frmPrgDayPattern.h"
#include "editors/frmPrgDayStep.h"
#include "platform/MsgBoxCodes.h"
#include "platform/Printers.h"
#include "platform/PromptSeam.h"
#include "platform/SpreadGrid.h"
#include "printing/frmSetPrinter.h"
#include "schedule/mdlDayStep.h"
#include "platform/DatabaseFault.h"
#include "tests/editors/DayStepFixture.h"
#include "tests/support/SmallDisk.h"

#include <QCheckBox>
#include <cerrno>
#include <cstdlib>
#include <QComboBox>
#include <QFontInfo>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTabBar>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <string>
#include <vector>

namespace {

using PrgDayStepTest = DayStepFixture;

TEST_F(PrgDayStepTest, OpensOnTheListsPatternAndComesBackToARefreshedList)
{
    addPattern(3, QStringLiteral("通常"), false);
    open();
    retype(screen->txtPatternNo, QStringLiteral("0"));
    EXPECT_FALSE(screen->cmdShowPrgStep->isEnabled());   // the day without broadcasts has no steps

    openEditor(3);
    EXPECT_EQ(editor->windowTitle(), QStringLiteral("日課パターン表"));
    EXPECT_EQ(editor->lblPatternNo->text(), QStringLiteral("3"));
    EXPECT_EQ(editor->cboComment1[0]->currentText(), QStringLiteral("通常"));
    EXPECT_EQ(editor->txtCommentQvr->text(), QStringLiteral("P3"));
    EXPECT_EQ(editor->cboComment1[0]->property("Tag").toString(), QStringLiteral("tblGeneralPattern"));
    EXPECT_EQ(editor->cboComment1[2]->property("Tag").toString(), QStringLiteral("tblGeneralBgm"));
    EXPECT_EQ(editor->lblTotal->text(), QStringLiteral("総稼動時間"));
    EXPECT_FALSE(screen->isEnabled());
    EXPECT_FALSE(screen->isVisible());

    addStep(8, 0, QStringLiteral("始業開始"));
    addStep(12, 30, QStringLiteral("終了"));
    EXPECT_EQ(editor->lblTotalHour->text(), QStringLiteral("4"));
    EXPECT_EQ(editor->lblTotalMinute->text(), QStringLiteral("30"));
    EXPECT_EQ(project.scalar(QStringLiteral("SELECT COUNT(*) FROM tblBroadcast WHERE fldPatternNo = 3")).toInt(), 2);
    EXPECT_FALSE(gState().gfEdited);   // the engine's writes wait for the commit to mark the project

    back();
    EXPECT_TRUE(PromptSeam::shown().empty());
    EXPECT_EQ(patternRow(3), "通常|P3|1|270");
    EXPECT_TRUE(gState().gfEdited);
    EXPECT_FALSE(gfnfIsStepEdited());
    EXPECT_FALSE(editor->isVisible());
    EXPECT_EQ(frmPrgDayStep::loaded(), editor);   // kept loaded for the next opening
    EXPECT_TRUE(screen->isEnabled());
    EXPECT_TRUE(screen->isVisible());
    EXPECT_TRUE(nameHasFocus());
    EXPECT_EQ(screen->sstDayPattern->GetText(4, 4), QStringLiteral("-1"));
    EXPECT_EQ(screen->sstDayPattern->GetText(5, 4), QStringLiteral("270"));
    EXPECT_EQ(screen->cboComment1->currentText(), QStringLiteral("通常"));

    // The next opening loads another pattern into the same editor; closing the list unloads it.
    openEditor(4);
    EXPECT_EQ(frmPrgDayStep::loaded(), editor);
    EXPECT_EQ(editor->lblPatternNo->text(), QStringLiteral("4"));
    EXPECT_EQ(editor->sstBroadcast->GetText(1, 1), QString());
    back();
    delete screen;
    EXPECT_EQ(frmPrgDayStep::loaded(), nullptr);
}

// Every row of the step list, loaded or inserted, shows on the list's grey with its time and
// comment in the fixed-pitch Gothic and the other columns in the grid's own font.
void expectStepListReadsAsOne(const SpreadGrid *grid)
{
    const QColor grey(0xE2, 0xE2, 0xE2);
    for (int row = 1; row <= grid->MaxRows(); ++row) {
        for (int col = 1; col <= grid->MaxCols(); ++col) {
            const QTableWidgetItem *cell = grid->item(row - 1, col - 1);
            ASSERT_NE(cell, nullptr) << row << "," << col;
            EXPECT_EQ(cell->background().color(), grey) << row << "," << col;
            const QFont font = cell->data(Qt::FontRole).isValid() ? cell->font() : grid->font();
            EXPECT_EQ(font.family(), col <= 2 ? QStringLiteral("ＭＳ ゴシック") : grid->font().family())
                << row << "," << col;
            EXPECT_EQ(font.pointSizeF(), grid->font().pointSizeF()) << row << "," << col;
        }
    }
    EXPECT_EQ(QFontInfo(grid->item(0, 0)->font()).family(), QFontInfo(QFont(kFixedGothic)).family());
}

// The comment lists cannot be read (a failing disk under the shipped comments): the cause and
// the file are told, the step editor does not open, and the list stays.
TEST_F(PrgDayStepTest, CommentsThatCannotBeReadAreToldByTheirCauseAndTheEditorStaysShut)
{
    open();
    ASSERT_TRUE(screen);
    QString failed;
    setDatabaseFault([&](const QString &path, const QString &, DbAccess access) {
        if (access != DbAccess::Read || !path.endsWith(QLatin1String("Comment.dat")))
            return 0;
        failed = path;
        return SQLITE_IOERR;
    });
    PromptSeam::queueAnswer(mbrOk);
    retype(screen->txtPatternNo, QStringLiteral("1"));
    click(screen->cmdShowPrgStep);
    setDatabaseFault({});
    EXPECT_EQ(frmPrgDayStep::loaded(), nullptr);
    ASSERT_FALSE(failed.isEmpty());
    ASSERT_FALSE(PromptSeam::shown().empty());
    EXPECT_EQ(PromptSeam::shown().back().text, gfnFileSystemError(EIO).description + QStringLiteral(": ") + failed);
    EXPECT_TRUE(screen->isVisible());
}

TEST_F(PrgDayStepTest, LoadedAndInsertedStepsShowAlikeAlsoAfterReopening)
{
    addPattern(3, QStringLiteral("通常"), false);
    openEditor(3);
    addStep(12, 30, QStringLiteral("終了"));   // into the empty first row
    back();

    openEditor(3);
    ASSERT_EQ(editor->sstBroadcast->GetText(2, 1), QStringLiteral("終了"));
    expectStepListReadsAsOne(editor->sstBroadcast);

    addStep(8, 0, QStringLiteral("始業開始"));   // inserted before the loaded step
    ASSERT_EQ(editor->sstBroadcast->GetText(2, 1), QStringLiteral("始業開始"));
    ASSERT_EQ(editor->sstBroadcast->GetText(2, 2), QStringLiteral("終了"));
    expectStepListReadsAsOne(editor->sstBroadcast);
    back();

    for (int pattern : {3, 4}) {
        SCOPED_TRACE(pattern);
        openEditor(pattern);
        expectStepListReadsAsOne(editor->sstBroadcast);
        back();
    }
}

TEST_F(PrgDayStepTest, StepEditsAFullProgramFolderRefusesAreToldAndTheListShowsWhatIsStored)
{
    SmallDisk disk("1m");
    if (!disk.mounted())
        GTEST_SKIP() << "a tmpfs cannot be mounted here (needs root and mount rights)";
    ASSERT_TRUE(disk.holdProgramFolder(&project));
    addPattern(3, QStringLiteral("通常"), false);
    openEditor(3);
    addStep(8, 0, QStringLiteral("始業開始"));
    const bool stepEdited = gfnfIsStepEdited();
    ASSERT_TRUE(disk.fill());

    PromptSeam::queueAnswer(mbrOk);
    addStep(12, 30, QStringLiteral("終了"));

    EXPECT_TRUE(toldRefusedWrite(0, ENOSPC, disk.filePath(QStringLiteral("QVR-PC.dat"))));
    EXPECT_EQ(project.scalar(QStringLiteral("SELECT COUNT(*) FROM tblBroadcast WHERE fldPatternNo = 3")).toInt(), 1);
    EXPECT_NE(editor->sstBroadcast->GetText(1, 1), QString());
    EXPECT_EQ(editor->sstBroadcast->GetText(1, 2), QString());
    EXPECT_EQ(gfnfIsStepEdited(), stepEdited);
    EXPECT_FALSE(gState().gfEdited);
    EXPECT_TRUE(editor->isEnabled());

    // Deleting all the steps (right button with Shift and Ctrl) is refused in the same way.
    PromptSeam::queueAnswer(mbrYes);   // 定時放送をすべて削除しますか？
    PromptSeam::queueAnswer(mbrOk);
    QTest::mouseClick(editor->cmdBroadcastDelete, Qt::RightButton, Qt::ShiftModifier | Qt::ControlModifier);
    ASSERT_GE(PromptSeam::shown().size(), 2u);
    EXPECT_EQ(PromptSeam::shown()[1].number, 126);
    EXPECT_TRUE(toldRefusedWrite(2, ENOSPC, disk.filePath(QStringLiteral("QVR-PC.dat"))));
    EXPECT_EQ(project.scalar(QStringLiteral("SELECT COUNT(*) FROM tblBroadcast WHERE fldPatternNo = 3")).toInt(), 1);
    EXPECT_EQ(editor->sstBroadcast->GetText(2, 1), QStringLiteral("始業開始"));
    EXPECT_EQ(editor->lblTotalHour->text(), QStringLiteral("16"));   // 8:00 to the end of the day
    EXPECT_EQ(gfnfIsStepEdited(), stepEdited);
    EXPECT_TRUE(editor->isEnabled());
}

// The list's refresh on the way back writes its usage marks: refused, it is told, and the list
// comes back all the same with what the project holds.
TEST_F(PrgDayStepTest, AListRefreshTheProgramFolderRefusesIsToldAndTheListComesBack)
{
    addPattern(3, QStringLiteral("通常"), false);
    openEditor(3);
    addStep(8, 0, QStringLiteral("始業開始"));
    setDatabaseWriteFault([](const QString &, const QString &sql) { return sql.startsWith(QLatin1String("BEGIN")) ? SQLITE_FULL : 0; });
    PromptSeam::queueAnswer(mbrOk);
    back();
    setDatabaseWriteFault({});

    EXPECT_TRUE(toldRefusedWrite(0, ENOSPC, programFile(QStringLiteral("QVR-PC.dat"))));
    EXPECT_FALSE(editor->isVisible());
    EXPECT_TRUE(screen->isVisible());
    EXPECT_TRUE(screen->isEnabled());
    EXPECT_EQ(patternRow(3), "通常|P3|1|960");
}

TEST_F(PrgDayStepTest, APatternWithoutRowGetsOneOnlyWhenThereIsSomethingToStore)
{
    openEditor(5);
    back();
    EXPECT_EQ(patternRow(5), "");
    EXPECT_FALSE(gState().gfEdited);

    openEditor(5);
    addStep(9, 0, QStringLiteral("朝"));
    back();
    EXPECT_EQ(patternRow(5), "||1|0");
    EXPECT_TRUE(PromptSeam::shown().empty());
}

TEST_F(PrgDayStepTest, ARenamedPatternAsksBeforeItsNameIsOverwritten)
{
    struct Case {
        int answer;
        const char *row;
        const char *shownName;
    };
    const Case cases[] = {
        {mbrYes, "新名|NEW|1|0", "新名"},
        // No keeps the stored names, while the content flag still follows the new step.
        {mbrNo, "旧名|P2|1|0", "旧名"},
    };
    for (const Case &c : cases) {
        project.execute(QStringLiteral("DELETE FROM tblDayPattern"));
        project.execute(QStringLiteral("DELETE FROM tblBroadcast"));
        addPattern(2, QStringLiteral("旧名"), false, 50);
        PromptSeam::clear();
        openEditor(2);
        nameInEditor(QStringLiteral("新名"), QStringLiteral("NEW"));
        addStep(7, 0, QStringLiteral("朝"));
        PromptSeam::queueAnswer(c.answer);
        back();
        EXPECT_EQ(prompts(), std::vector<int>{21});
        EXPECT_EQ(patternRow(2), c.row);
        EXPECT_EQ(editor->cboComment1[0]->currentText(), QString::fromUtf8(c.shownName));
        delete screen;
    }
}

TEST_F(PrgDayStepTest, EmptiedNamesOfAPatternWithoutContentRemoveItsRow)
{
    // Changed in the editor: message 32 decides; No puts the names back and keeps the row.
    addPattern(6, QStringLiteral("臨時"), false, 40);
    openEditor(6);
    nameInEditor(QString(), QString());
    PromptSeam::queueAnswer(mbrNo);
    back();
    EXPECT_EQ(prompts(), std::vector<int>{32});
    EXPECT_EQ(patternRow(6), "臨時|P6|0|40");
    EXPECT_EQ(editor->cboComment1[0]->currentText(), QStringLiteral("臨時"));
    EXPECT_EQ(editor->txtCommentQvr->text(), QStringLiteral("P6"));

    openEditor(6);
    nameInEditor(QString(), QString());
    PromptSeam::queueAnswer(mbrYes);
    back();
    EXPECT_EQ(patternRow(6), "");
    EXPECT_EQ(screen->sstDayPattern->GetText(2, 7), QString());

    // Already empty and left untouched: removed without a question.
    project.execute(QStringLiteral("INSERT INTO tblDayPattern (fldPatternNo, fldPatternName, fldPatternNameQVR, "
                                   "fldProgramStep, fldTotalTime) VALUES (7, '', '', 0, 0)"));
    PromptSeam::clear();
    openEditor(7);
    back();
    EXPECT_TRUE(PromptSeam::shown().empty());
    EXPECT_EQ(project.scalar(QStringLiteral("SELECT COUNT(*) FROM tblDayPattern WHERE fldPatternNo = 7")).toInt(), 0);
}

TEST_F(PrgDayStepTest, BgmEditsRewriteTheContentFlagButNotTheTotal)
{
    addPattern(4, QStringLiteral("行事"), false, 123);
    openEditor(4);
    editor->tabStep->setCurrentIndex(1);
    EXPECT_TRUE(editor->picBgm->isVisible());
    retype(editor->txtHour[1], QStringLiteral("12"));
    retype(editor->txtHour[2], QStringLiteral("13"));
    retype(editor->txtMessage[7], QStringLiteral("9"));
    click(editor->cmdStepSet);
    back();
    EXPECT_EQ(patternRow(4), "行事|P4|1|123");
}

TEST_F(PrgDayStepTest, BgmSecondsShowOnlyForAPeriodThatHasThem)
{
    project.execute(QStringLiteral("INSERT INTO tblBgm VALUES (4, 9, 0, 0, 10, 0, 0, '', 12), "
                                   "(4, 11, 0, 0, 12, 0, 30, '', 12)"));
    openEditor(4);
    editor->tabStep->setCurrentIndex(1);
    EXPECT_FALSE(editor->txtSecond[2]->isVisible());
    QTest::mouseClick(editor->sstStep->viewport(), Qt::LeftButton, {},
                      editor->sstStep->visualItemRect(editor->sstStep->item(1, 0)).center());
    EXPECT_EQ(editor->txtSecond[2]->text(), QStringLiteral("30"));
    EXPECT_TRUE(editor->txtSecond[2]->isVisible());
    EXPECT_FALSE(editor->txtSecond[1]->isVisible());
}

// A BGM period's text pads its comment to 30 bytes: in the list's fixed-pitch font its source
// stands in one column whatever the comment.
TEST_F(PrgDayStepTest, BgmPeriodsShowTheirSourcesInOneColumn)
{
    project.execute(QStringLiteral("INSERT INTO tblBgm VALUES (4, 9, 0, 0, 10, 0, 0, '朝の音楽', 12), "
                                   "(4, 11, 0, 0, 12, 0, 0, 'BGM', 9)"));
    openEditor(4);
    editor->tabStep->setCurrentIndex(1);
    const QFontMetrics metrics(editor->sstStep->font());
    QList<int> sources;
    for (int row : {1, 2})
        sources << metrics.horizontalAdvance(editor->sstStep->GetText(3, row).chopped(4));   // before "12ch", " 9ch"
    EXPECT_EQ(sources[0], sources[1]);
}

TEST_F(PrgDayStepTest, SchoolEditionHasOnlyFixedTimeStepsAndIgnoresBgmRowsForContent)
{
    gState().gfSchoolMode = true;
    project.execute(QStringLiteral("INSERT INTO tblBgm VALUES (8, 9, 0, 0, 10, 0, 0, '', 12)"));
    openEditor(8);
    EXPECT_FALSE(editor->tabStep->isVisible());
    EXPECT_TRUE(editor->fraStep->isVisible());
    EXPECT_TRUE(editor->sstBroadcast->isVisible());
    EXPECT_EQ(editor->sstBroadcast->parentWidget(), editor->fraStep);
    EXPECT_FALSE(editor->cmdBroadcastJoin->isVisible());
    EXPECT_FALSE(editor->chkTimeStamp->isVisible());
    EXPECT_EQ(editor->lblTotal->text(), QStringLiteral("総授業時間"));
    EXPECT_EQ(editor->cboComment1[1]->property("Tag").toString(), QStringLiteral("tblSchoolBroadcast"));

    nameInEditor(QStringLiteral("遠足"), QStringLiteral("ENSOKU"));
    addStep(8, 40, QStringLiteral("朝"));
    PromptSeam::queueAnswer(mbrYes);   // the delete asks before the step goes
    click(editor->cmdBroadcastDelete);
    back();
    EXPECT_EQ(patternRow(8), "遠足|ENSOKU|0|0");
}

TEST_F(PrgDayStepTest, ANameTypedInTheListArrivesAsAnEditOfTheName)
{
    addPattern(9, QStringLiteral("旧"), false);
    open();
    retype(screen->txtPatternNo, QStringLiteral("9"));
    typeName(QStringLiteral("未登録"));
    retype(screen->txtCommentQvr, QStringLiteral("MITOUROKU"));
    click(screen->cmdShowPrgStep);
    editor = frmPrgDayStep::loaded();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->cboComment1[0]->currentText(), QStringLiteral("未登録"));
    EXPECT_EQ(editor->txtCommentQvr->text(), QStringLiteral("MITOUROKU"));
    PromptSeam::queueAnswer(mbrYes);
    back();
    EXPECT_EQ(prompts(), std::vector<int>{21});
    EXPECT_EQ(patternRow(9), "未登録|MITOUROKU|0|0");
}

// The same window handlers as today's schedule: a tab release moves the focus, a frame click
// closes an open picker.
TEST_F(PrgDayStepTest, TabClicksMoveTheFocusAndAFrameClickClosesThePicker)
{
    addPattern(3, QStringLiteral("通常"), false);
    openEditor(3);
    QApplication::setActiveWindow(editor);
    ASSERT_TRUE(QTest::qWaitForWindowActive(editor));
    QTabBar *bar = editor->tabStep->tabBar();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(1).center());
    EXPECT_EQ(QApplication::focusWidget(), editor->txtHour[1]);
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(0).center());
    EXPECT_EQ(QApplication::focusWidget(), editor->sstBroadcast);

    click(editor->cmdShowChime);
    ASSERT_TRUE(editor->fraInputChime->isVisible());
    QTest::mouseClick(editor->fraTotal, Qt::LeftButton, {}, QPoint(4, editor->fraTotal->height() - 4));
    EXPECT_FALSE(editor->fraInputChime->isVisible());
}

TEST_F(PrgDayStepTest, PickersAndPresetSubEntriesServeTheStepInputs)
{
    project.execute(QStringLiteral("INSERT INTO tblChime (fldCh, fldRepeat, fldComment, fldCommentQVR) "
                                   "VALUES (3, 1, 'チャイム３', 'CH3')"));
    addPattern(3, QStringLiteral("通常"), false);
    openEditor(3);
    QApplication::setActiveWindow(editor);
    ASSERT_TRUE(QTest::qWaitForWindowActive(editor));

    // Enter walks the step inputs in their order.
    EXPECT_EQ(enterOn(editor->txtHour[0]), editor->txtMinute[0]);
    EXPECT_EQ(enterOn(editor->txtMinute[0]), editor->txtChime);

    // The chime picker lists the project's chimes, channel n in row n + 1.
    click(editor->cmdShowChime);
    ASSERT_TRUE(editor->fraInputChime->isVisible());
    SpreadGrid *chimes = editor->sstChime;
    EXPECT_EQ(chimes->GetText(3, 4), QStringLiteral("チャイム３"));
    chimes->scrollToItem(chimes->item(3, 0));
    QTest::mouseClick(chimes->viewport(), Qt::LeftButton, {}, chimes->visualItemRect(chimes->item(3, 0)).center());
    EXPECT_EQ(editor->txtChime->text(), QStringLiteral("3"));
    EXPECT_FALSE(editor->fraInputChime->isVisible());

    // A step comment with sub-entries opens the one list beside its own combo; the pattern's
    // unit label is not touched.
    QComboBox *comment = editor->cboComment1[1];
    comment->setFocus();
    const int entry = comment->findText(QStringLiteral("第＊直開始＞"));
    ASSERT_GT(entry, 0);
    comment->setCurrentIndex(entry - 1);
    QTest::keyClick(comment, Qt::Key_Down);
    QListWidget *list = editor->lstComment2;
    ASSERT_TRUE(list->isVisible());
    EXPECT_EQ(list->property("Tag").toInt(), 1);
    EXPECT_EQ(list->pos(), comment->mapTo(editor, QPoint(40, comment->height() + 2)));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(1)).center());
    EXPECT_EQ(comment->currentText(), QStringLiteral("第２直開始"));
    EXPECT_EQ(editor->txtCommentQvr->text(), QStringLiteral("P3"));

    // Content stored but never committed still marks the project when the editor unloads.
    addStep(8, 0, QStringLiteral("朝"));
    EXPECT_FALSE(gState().gfEdited);
    delete screen;
    EXPECT_TRUE(gState().gfEdited);
}

// Printing commits the row first and prints the page of the tab in view.
// The out-of-hours check cannot work without its window: the program ends rather than let
// steps be stored unchecked. The store's own report is the only message; it runs in a child
// process.
// A lock, a failing disk or a damaged file keeps the time window in "Master.dat" from being read:
// the cause and the file are told once, the editor does not open, the list comes back, and the
// editor opens once the file can be read.
TEST_F(PrgDayStepTest, ATimeWindowTheStorageKeepsBackIsToldAndTheEditorStaysShut)
{
    addPattern(3, QStringLiteral("通常"), false);
    open();
    const QString master = programFile(QStringLiteral("Master.dat"));
    const struct {
        DbAccess access;
        int code;
        QString cause;
    } cases[] = {{DbAccess::Open, SQLITE_BUSY, gfnsHeldFileCause()},
                 {DbAccess::Read, SQLITE_IOERR, gfnFileSystemError(EIO).description},
                 {DbAccess::Open, SQLITE_NOTADB, QStringLiteral("データベースが壊れています")}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.code);
        const size_t before = PromptSeam::shown().size();
        setDatabaseFault([&](const QString &path, const QString &, DbAccess access) {
            return access == c.access && path == master ? c.code : 0;
        });
        PromptSeam::queueAnswer(mbrOk);
        retype(screen->txtPatternNo, QStringLiteral("3"));
        click(screen->cmdShowPrgStep);
        setDatabaseFault({});
        EXPECT_EQ(frmPrgDayStep::loaded(), nullptr);
        ASSERT_EQ(PromptSeam::shown().size(), before + 1);
        EXPECT_EQ(PromptSeam::shown().back().text, c.cause + QStringLiteral(": ") + master);
        EXPECT_TRUE(screen->isVisible());
        EXPECT_TRUE(screen->isEnabled());
    }
    openEditor(3);
}

// Another program holds the project from a step's store on: the store and the list's reload
// after it meet the same lock, which the one press tells once.
TEST_F(PrgDayStepTest, AProjectHeldAtAStoreIsToldOncePerPress)
{
    addPattern(3, QStringLiteral("通常"), false);
    openEditor(3);
    const QString path = programFile(QStringLiteral("QVR-PC.dat"));
    bool held = false;
    setDatabaseFault([&](const QString &file, const QString &sql, DbAccess access) {
        held = held || (file == path && sql.startsWith(QLatin1String("INSERT INTO tblBroadcast")));
        return held && access != DbAccess::Open && file == path ? SQLITE_BUSY : 0;
    });
    PromptSeam::queueAnswer(mbrOk);
    addStep(8, 0, QStringLiteral("始業"));
    setDatabaseFault({});
    ASSERT_EQ(PromptSeam::shown().size(), 1u);
    EXPECT_EQ(PromptSeam::shown().back().text, gfnsHeldFileCause() + QStringLiteral(": ") + path);
    EXPECT_TRUE(editor->isEnabled());
    EXPECT_EQ(project.scalar(QStringLiteral("SELECT COUNT(*) FROM tblBroadcast WHERE fldPatternNo = 3")).toInt(), 0);
}

TEST_F(PrgDayStepTest, AnUnreadableTimeWindowEndsTheProgramWhenTheEditorLoads)
{
    {
        Database master(programFile(QStringLiteral("Master.dat")));
        master.execute(QStringLiteral("DELETE FROM tblLocalSetting WHERE fldSettingNo = 2"));
    }
    open();
    const auto openEditorButton = [this] {
        PromptSeam::setScripted(true, [](const QString &) {});
        click(screen->cmdShowPrgStep);
    };
    // The screens run threads of their own: the child starts afresh instead of forking them.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(openEditorButton(), testing::ExitedWithCode(EXIT_FAILURE), "");
    EXPECT_EQ(frmPrgDayStep::loaded(), nullptr);
}

} // namespace

namespace {

TEST_F(PrgDayStepTest, PrintButtonCommitsThePatternAndPrintsItsPageForTheShownTab)
{
    QTemporaryDir pdfs;
    Printers::replaceForTest({{QStringLiteral("Office"), QString()}}, pdfs.path());
    openEditor(7);
    nameInEditor(QStringLiteral("行事"), QStringLiteral("GYOJI"));
    addStep(8, 30, QStringLiteral("朝"));
    struct Seen {
        int mode = 0;
        int pattern = 0;
        std::string row;
    };
    const auto printFrom = [&](int tab, bool print) {
        editor->tabStep->setCurrentIndex(tab);
        Seen seen;
        QTimer::singleShot(0, [&] {
            frmSetPrinter *dialog = frmSetPrinter::loaded();
            seen = {dialog->job.giPrintMode, dialog->giPatternNo, patternRow(7)};
            if (print)
                PromptSeam::queueAnswer(mbrOk);
            QTest::mouseClick(print ? dialog->cmdPrint : dialog->cmdBack, Qt::LeftButton);
        });
        click(editor->cmdPrint);
        return seen;
    };
    const Seen fixed = printFrom(0, true);
    EXPECT_EQ(fixed.mode, pmPatternFixedTab);
    EXPECT_EQ(fixed.pattern, 7);
    EXPECT_EQ(fixed.row, "行事|GYOJI|1|0");   // committed before the page reads it
    EXPECT_EQ(PromptSeam::shown().back().number, 120);
    EXPECT_EQ(Printers::writtenForTest().size(), 1);
    EXPECT_EQ(printFrom(1, false).mode, pmPatternBgmTab);
    EXPECT_EQ(frmSetPrinter::loaded(), nullptr);
    EXPECT_TRUE(editor->isVisible());
    Printers::restorePlatform();
}

TEST_F(PrgDayStepTest, SchoolEditionPrintsTheFixedTimePage)
{
    gState().gfSchoolMode = true;
    addPattern(3, QStringLiteral("授業"), true);
    QTemporaryDir pdfs;
    Printers::replaceForTest({{QStringLiteral("Office"), QString()}}, pdfs.path());
    openEditor(3);
    editor->tabStep->setCurrentIndex(1);
    int mode = 0;
    QTimer::singleShot(0, [&] {
        mode = frmSetPrinter::loaded()->job.giPrintMode;
        QTest::mouseClick(frmSetPrinter::loaded()->cmdBack, Qt::LeftButton);
    });
    click(editor->cmdPrint);
    Printers::restorePlatform();
    EXPECT_EQ(mode, pmPatternFixedTab);
}

} // namespace
