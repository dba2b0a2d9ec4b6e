// The chime and message register driven as the operator drives it.
#include "core/ProgramState.h"
#include "editors/mdlSetMessage.h"
#include "platform/DatabaseFault.h"
#include "platform/MsgBoxCodes.h"
#include "platform/Printers.h"
#include "platform/PromptSeam.h"
#include "printing/frmSetPrinter.h"
#include "platform/SpreadGrid.h"
#include "schedule/mdlUsage.h"
#include "tests/editors/SoundRegisterFixture.h"
#include "tests/support/SmallDisk.h"

#include <QApplication>
#include <QLabel>
#include <QSpinBox>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <cerrno>
#include <cstdio>
#include <utility>
#include <gtest/gtest.h>
#include <sqlite3.h>

namespace {

using SetMessageTest = SoundRegisterFixture;

// The rows, the usage step and school mode are all set before open(), because the screen fills its
// lists and marks from the project while it opens.
TEST_F(SetMessageTest, OpensOnChannel1OfTheChimeTabAndEachTabSetsItsFrame)
{
    // Chime 1 is updated where message 5 is inserted: the project starts with a row for each chime
    // channel, while a message row exists only once it is added.
    project.execute(QStringLiteral("UPDATE tblChime SET fldRepeat = 2, fldComment = '予鈴', fldCommentQVR = 'ﾖﾚｲ' WHERE fldCh = 1"));
    project.execute(QStringLiteral("INSERT INTO tblMessage VALUES (5, '朝の会', 'ｱｻﾉｶｲ')"));
    addStep(1, 1, 0);   // chime 1 used by a pattern
    gState().gfSchoolMode = true;
    open();

    EXPECT_EQ(screen->windowTitle(), QStringLiteral("チャイム、メッセージ"));
    SpreadGrid *chimes = screen->sstSource[0];
    EXPECT_EQ(chimes->MaxRows(), 31);
    EXPECT_EQ((QStringList{chimes->GetText(1, 1), chimes->GetText(2, 1), chimes->GetText(3, 1), chimes->GetText(4, 1)}),
              (QStringList{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("予鈴"), QStringLiteral("ﾖﾚｲ")}));
    // Row 31 belongs to the external chime and shows no channel number, unlike row 1.
    EXPECT_EQ(chimes->GetText(1, 31), QString());
    // BackColor() reads the cell chosen by the current row and column, so both are set first.
    // Light blue marks chime 1 as used, which it is through the step added above.
    chimes->setRow(1);
    chimes->setCol(1);
    EXPECT_EQ(chimes->BackColor(), UseColour::LightBlue);
    EXPECT_EQ(screen->sstSource[1]->GetText(2, 5), QStringLiteral("朝の会"));
    // No row for message 7 was inserted, yet its number is listed: the message grid numbers its
    // rows whether or not the project holds them.
    EXPECT_EQ(screen->sstSource[1]->GetText(1, 7), QStringLiteral("7"));

    EXPECT_EQ(screen->txtCh->text(), QStringLiteral("1"));
    EXPECT_EQ(screen->cboComment1->currentText(), QStringLiteral("予鈴"));
    EXPECT_EQ(screen->txtCommentQvr->text(), QStringLiteral("ﾖﾚｲ"));
    EXPECT_EQ(screen->txtChmRepeat->text(), QStringLiteral("2"));
    EXPECT_TRUE(screen->txtChmRepeat->isVisible());
    // The Tag follows the shown tab and, with school mode on, names a tblSchool table. It must
    // change together with the tab, as is checked again after the switch below.
    EXPECT_EQ(screen->cboComment1->property("Tag").toString(), QStringLiteral("tblSchoolChime"));
    EXPECT_EQ(screen->lblComment1->text(), QStringLiteral("チャイム"));
    EXPECT_FALSE(screen->sstSource[1]->isEnabled());

    // Changing the index is enough to run the screen's tab handling: the grids swap their enabled
    // state, the repeat box disappears and the captions, tips and channel limit change.
    screen->tabSource->setCurrentIndex(1);
    EXPECT_TRUE(screen->sstSource[1]->isEnabled());
    EXPECT_FALSE(screen->sstSource[0]->isEnabled());
    EXPECT_FALSE(screen->txtChmRepeat->isVisible());
    EXPECT_EQ(screen->lblComment1->text(), QStringLiteral("放送内容"));
    EXPECT_EQ(screen->cboComment1->toolTip(), QStringLiteral("放送内容を入力してください。"));
    EXPECT_EQ(screen->cmdPrint->toolTip(), QStringLiteral("メッセージ一覧表を印刷します。"));
    EXPECT_EQ(screen->cboComment1->property("Tag").toString(), QStringLiteral("tblSchoolMessage"));
    EXPECT_EQ(screen->updCh->maximum(), 99);
    // Channel 5 now loads the message and not chime 5, so the same box reads from a different
    // table once the tab has changed.
    retype(screen->txtCh, QStringLiteral("5"));
    EXPECT_EQ(screen->cboComment1->currentText(), QStringLiteral("朝の会"));
    EXPECT_EQ(screen->txtCommentQvr->text(), QStringLiteral("ｱｻﾉｶｲ"));
}

TEST_F(SetMessageTest, ChannelBoxIsClampedToTheTabsRange)
{
    // The range runs from 1 to 31 on the chime tab and to 99 on the message tab. So 45 becomes 31
    // with a beep on the first and stands on the second, 120 becomes 99, and an empty box becomes
    // 1 with a beep. Full-width digits are turned into plain ones without a beep.
    open();
    const struct {
        int tab;
        const char *typed;
        const char *shown;
        int beeps;
    } cases[] = {
        {0, "45", "31", 1}, {0, "", "1", 1}, {0, "１２", "12", 0}, {1, "45", "45", 0}, {1, "120", "99", 1},
    };
    for (const auto &c : cases) {
        // The tab is chosen before typing, since the limit depends on it, and outside beepsOf so
        // that only the typing is counted.
        screen->tabSource->setCurrentIndex(c.tab);
        const int beeps = beepsOf([&] { retype(screen->txtCh, QString::fromUtf8(c.typed)); });
        EXPECT_EQ(screen->txtCh->text(), QLatin1String(c.shown)) << c.typed;
        EXPECT_EQ(beeps, c.beeps) << c.typed;
        // Grid row n holds channel n, so the active row must follow the corrected number and not
        // the typed one.
        EXPECT_EQ(screen->sstSource[c.tab]->ActiveRow(), screen->txtCh->text().toInt()) << c.typed;
    }
}

TEST_F(SetMessageTest, RegisteringAChimeWritesItsRowAndMovesToTheNextChannel)
{
    open();
    // The channel comes first because choosing it loads that channel's row into the other boxes,
    // which would replace anything typed earlier.
    retype(screen->txtCh, QStringLiteral("3"));
    typeName(QStringLiteral("始業"));
    // The label is typed after the name, since emptying the name box also empties the label.
    retype(screen->txtCommentQvr, QStringLiteral("SIGYO"));
    retype(screen->txtChmRepeat, QStringLiteral("4"));
    click(screen->cmdSet);

    EXPECT_TRUE(PromptSeam::shown().empty());   // an empty row is written without asking
    // chimeRow gives the stored row as repeat, name and label joined by bars, so this also shows
    // that the three values reached their own fields.
    EXPECT_EQ(chimeRow(3), "4|始業|SIGYO");
    EXPECT_TRUE(gState().gfEdited);
    EXPECT_EQ(screen->sstSource[0]->GetText(2, 3), QStringLiteral("4"));
    EXPECT_EQ(screen->sstSource[0]->GetText(3, 3), QStringLiteral("始業"));
    EXPECT_EQ(screen->txtCh->text(), QStringLiteral("4"));

    // Overwriting asks message 5; No writes nothing.
    retype(screen->txtCh, QStringLiteral("3"));
    typeName(QStringLiteral("終業"));
    // The answer is queued before the click because the question is asked while the click is still
    // being handled.
    PromptSeam::queueAnswer(mbrNo);
    click(screen->cmdSet);
    EXPECT_EQ(lastPrompt(), 5);
    EXPECT_EQ(chimeRow(3), "4|始業|SIGYO");
    // After No the channel and the typed name stay as they were, so the second click below
    // registers the same entry without retyping.
    EXPECT_EQ(screen->txtCh->text(), QStringLiteral("3"));
    PromptSeam::queueAnswer(mbrYes);
    click(screen->cmdSet);
    // The repeat is still 4 because returning to channel 3 loaded it from the stored row.
    EXPECT_EQ(chimeRow(3), "4|終業|");   // emptying the name emptied the label
}

TEST_F(SetMessageTest, ARegistrationTheProgramFolderRefusesIsToldAndNotShownAsKept)
{
    SmallDisk disk("1m");
    if (!disk.mounted())
        GTEST_SKIP() << "a tmpfs cannot be mounted here (needs root and mount rights)";
    // The fixture closes its connection before the program folder goes onto the small disk. Inside
    // the loop it opens the file there only briefly, to look at what was kept.
    project.close();
    ASSERT_TRUE(disk.holdProgramFolder());
    const QString work = disk.filePath(QStringLiteral("QVR-PC.dat"));
    open();
    for (const SmallDisk::Refusal &c : disk.refusals()) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(c.refuse());
        retype(screen->txtCh, QStringLiteral("3"));
        typeName(QStringLiteral("始業"));
        // The count of boxes shown so far lets the check below look only at the one told in this
        // round, since the list keeps growing over the loop.
        const size_t from = PromptSeam::shown().size();
        PromptSeam::queueAnswer(mbrOk);
        click(screen->cmdSet);

        EXPECT_TRUE(toldRefusedWrite(from, c.cause, work));
        // The stored row is read from the file itself, read-only, and the connection is closed
        // again before the next refusal is set up. "1||" is an unregistered chime: repeat 1, no
        // name, no label.
        project.open(work, Database::Mode::ReadOnly);
        EXPECT_EQ(chimeRow(3), "1||");
        project.close();
        // A refused write must leave no trace of success: the project is not marked edited, the
        // list keeps its empty name and the channel does not move on to 4.
        EXPECT_FALSE(gState().gfEdited);
        EXPECT_EQ(screen->sstSource[0]->GetText(3, 3), QString());
        EXPECT_EQ(screen->txtCh->text(), QStringLiteral("3"));
        EXPECT_TRUE(screen->isEnabled());
    }
}

// Opening refreshes the usage marks in the project: a write the program folder refuses is told
// by its cause and the screen closes.
TEST_F(SetMessageTest, AnOpeningWhoseUsageMarksAreRefusedIsToldAndCloses)
{
    // Every write fails with SQLite's full-disk code, which has to reach the operator as the cause
    // ENOSPC. The fault is lifted straight after open() so that it touches nothing else.
    setDatabaseWriteFault([](const QString &, const QString &) { return SQLITE_FULL; });
    PromptSeam::queueAnswer(mbrOk);
    open();
    setDatabaseWriteFault({});
    EXPECT_TRUE(toldRefusedWrite(0, ENOSPC, programFile(QStringLiteral("QVR-PC.dat"))));
    EXPECT_TRUE(screen.isNull());
}

TEST_F(SetMessageTest, RepeatAloneIsARegistrationButNothingAtAllOnlyBeeps)
{
    open();
    retype(screen->txtCh, QStringLiteral("2"));
    // Channel 2 holds repeat 1 and no texts, so there is nothing to register: the click beeps,
    // writes no row and leaves the project unedited.
    EXPECT_EQ(beepsOf([&] { click(screen->cmdSet); }), 1);
    EXPECT_EQ(chimeRow(2), "1||");
    EXPECT_FALSE(gState().gfEdited);

    retype(screen->txtChmRepeat, QStringLiteral("12"));   // clamped to 9
    EXPECT_EQ(screen->txtChmRepeat->text(), QStringLiteral("9"));
    // Name and label are still empty here; a repeat other than 1 is enough for the row to be
    // written.
    click(screen->cmdSet);
    EXPECT_EQ(chimeRow(2), "9||");
}

TEST_F(SetMessageTest, ExternalChimeTakesANameOrALabelWithRepeat1)
{
    open();
    // Registering on channel 30 moves on to 31, so the external chime is reached by the ordinary
    // advance. The checks that follow depend on that, hence the ASSERT.
    retype(screen->txtCh, QStringLiteral("30"));
    typeName(QStringLiteral("録音"));
    click(screen->cmdSet);
    ASSERT_EQ(screen->txtCh->text(), QStringLiteral("31"));
    EXPECT_TRUE(screen->txtExt->isVisible());
    EXPECT_EQ(screen->txtExt->text(), QStringLiteral("外部"));
    EXPECT_FALSE(screen->txtCh->isVisible());
    EXPECT_EQ(screen->txtChmRepeat->text(), QStringLiteral("1"));
    EXPECT_FALSE(screen->txtChmRepeat->isEnabled());
    EXPECT_FALSE(screen->cmdDelete->isEnabled());
    EXPECT_TRUE(screen->cmdSet->isEnabled());

    typeName(QStringLiteral("外部チャイム"));
    click(screen->cmdSet);
    EXPECT_EQ(chimeRow(31), "1|外部チャイム|");
    EXPECT_EQ(screen->txtCh->text(), QStringLiteral("31"));   // the last channel stays selected
    // The row stores repeat 1, but the list leaves the repeat column empty for the external chime.
    EXPECT_EQ(screen->sstSource[0]->GetText(2, 31), QString());

    // With both a name and a label it can be neither registered nor deleted.
    project.execute(QStringLiteral("UPDATE tblChime SET fldCommentQVR = 'GAIBU' WHERE fldCh = 31"));
    // The list was filled before the update above, so the label is put into the grid as well to
    // keep it in step with the table.
    screen->sstSource[0]->SetText(4, 31, QStringLiteral("GAIBU"));
    // Channel 31 is already selected, so the test leaves for 30 and comes back to have the entry
    // loaded, and the buttons set, afresh.
    retype(screen->txtCh, QStringLiteral("30"));
    retype(screen->txtCh, QStringLiteral("31"));
    EXPECT_FALSE(screen->cmdSet->isEnabled());
    EXPECT_FALSE(screen->cmdDelete->isEnabled());
}

TEST_F(SetMessageTest, MessagesAreAddedOverwrittenAndRemoved)
{
    // Three starting states are prepared: channel 3 has no row, channel 4 has a row with empty
    // texts, and channel 6 has a named one. Only the last may ask before it is overwritten.
    project.execute(QStringLiteral("INSERT INTO tblMessage VALUES (4, '', '')"));
    project.execute(QStringLiteral("INSERT INTO tblMessage VALUES (6, '清掃', 'SEISO')"));
    open();
    screen->tabSource->setCurrentIndex(1);

    retype(screen->txtCh, QStringLiteral("3"));
    typeName(QStringLiteral("朝の会"));
    click(screen->cmdSet);
    EXPECT_EQ(messageRow(3), "朝の会|");
    EXPECT_EQ(screen->txtCh->text(), QStringLiteral("4"));

    // A row without name and label is overwritten without asking; a named one asks message 5.
    typeName(QStringLiteral("昼休み"));
    click(screen->cmdSet);
    // No box has been shown since the screen opened, so this covers the new row 3 as well as the
    // empty row 4.
    EXPECT_TRUE(PromptSeam::shown().empty());
    EXPECT_EQ(messageRow(4), "昼休み|");
    retype(screen->txtCh, QStringLiteral("6"));
    typeName(QStringLiteral("清掃開始"));
    PromptSeam::queueAnswer(mbrYes);
    click(screen->cmdSet);
    EXPECT_EQ(lastPrompt(), 5);
    EXPECT_EQ(messageRow(6), "清掃開始|");

    retype(screen->txtCh, QStringLiteral("99"));
    typeName(QStringLiteral("下校"));
    click(screen->cmdSet);
    // 99 is the last message channel, so registering it has no next channel to move to.
    EXPECT_EQ(screen->txtCh->text(), QStringLiteral("99"));

    // Deleting: an unregistered message only beeps; a registered one asks message 1.
    retype(screen->txtCh, QStringLiteral("50"));
    EXPECT_EQ(beepsOf([&] { click(screen->cmdDelete); }), 1);
    retype(screen->txtCh, QStringLiteral("3"));
    PromptSeam::queueAnswer(mbrNo);
    click(screen->cmdDelete);
    EXPECT_EQ(messageRow(3), "朝の会|");
    PromptSeam::queueAnswer(mbrYes);
    click(screen->cmdDelete);
    EXPECT_EQ(lastPrompt(), 1);
    // The empty result means the row is gone; a row with empty texts would still give the bar.
    // Deleting a chime, by contrast, keeps its row and resets it.
    EXPECT_EQ(messageRow(3), "");
    EXPECT_EQ(screen->sstSource[1]->GetText(2, 3), QString());
    EXPECT_EQ(screen->cboComment1->currentText(), QString());
    EXPECT_EQ(screen->txtCh->text(), QStringLiteral("3"));
}

TEST_F(SetMessageTest, DeletingABuiltInChimeEmptiesItsRow)
{
    project.execute(QStringLiteral("UPDATE tblChime SET fldRepeat = 3, fldComment = '本鈴', fldCommentQVR = 'HONREI' WHERE fldCh = 2"));
    addStep(1, 2, 0);   // in use: deleted all the same
    open();
    retype(screen->txtCh, QStringLiteral("5"));
    EXPECT_EQ(beepsOf([&] { click(screen->cmdDelete); }), 1);   // empty already
    retype(screen->txtCh, QStringLiteral("2"));
    PromptSeam::queueAnswer(mbrYes);
    click(screen->cmdDelete);
    EXPECT_EQ(lastPrompt(), 1);
    EXPECT_EQ(chimeRow(2), "1||");
    // A deleted chime goes back to repeat 1 in the table, the list and the entry box alike, not to
    // an empty repeat.
    EXPECT_EQ(screen->sstSource[0]->GetText(2, 2), QStringLiteral("1"));
    EXPECT_EQ(screen->sstSource[0]->GetText(3, 2), QString());
    EXPECT_EQ(screen->txtChmRepeat->text(), QStringLiteral("1"));
    EXPECT_TRUE(nameHasFocus());
}

TEST_F(SetMessageTest, ClearAllGestureEmptiesTheShownTabsTable)
{
    // Channel 0 is filled to show that clearing passes it over, and 5 and 31 to show that both an
    // ordinary chime and the external one are emptied.
    project.execute(QStringLiteral("UPDATE tblChime SET fldRepeat = 2, fldComment = 'x', fldCommentQVR = 'X' WHERE fldCh IN (0, 5, 31)"));
    project.execute(QStringLiteral("INSERT INTO tblMessage VALUES (8, 'y', 'Y')"));
    open();
    retype(screen->txtCh, QStringLiteral("5"));

    // Other buttons and Alt do nothing; a left click with the keys is the ordinary delete.
    QTest::mouseClick(screen->cmdDelete, Qt::RightButton, Qt::ShiftModifier);
    QTest::mouseClick(screen->cmdDelete, Qt::RightButton, Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    EXPECT_TRUE(PromptSeam::shown().empty());

    PromptSeam::queueAnswer(mbrNo);
    // Clearing everything needs the right button with Shift and Ctrl together and no Alt. It asks
    // message 121, not the single delete's message 1.
    QTest::mouseClick(screen->cmdDelete, Qt::RightButton, Qt::ShiftModifier | Qt::ControlModifier);
    EXPECT_EQ(lastPrompt(), 121);
    EXPECT_EQ(chimeRow(5), "2|x|X");

    PromptSeam::queueAnswer(mbrYes);
    QTest::mouseClick(screen->cmdDelete, Qt::RightButton, Qt::ShiftModifier | Qt::ControlModifier);
    // All 32 rows, channels 0 to 31, are still there: clearing the chimes resets their rows and
    // removes none.
    EXPECT_EQ(project.scalar(QStringLiteral("SELECT COUNT(*) FROM tblChime")).toInt(), 32);
    EXPECT_EQ(chimeRow(0), "2|x|X");
    for (int ch : {5, 31})
        EXPECT_EQ(chimeRow(ch), "1||") << ch;
    EXPECT_EQ(screen->sstSource[0]->GetText(3, 5), QString());
    EXPECT_EQ(screen->txtCh->text(), QStringLiteral("1"));
    EXPECT_EQ(project.scalar(QStringLiteral("SELECT COUNT(*) FROM tblMessage")).toInt(), 2);   // other tab untouched

    screen->tabSource->setCurrentIndex(1);
    PromptSeam::queueAnswer(mbrYes);
    QTest::mouseClick(screen->cmdDelete, Qt::RightButton, Qt::ShiftModifier | Qt::ControlModifier);
    // On the message tab the rows themselves are deleted. Only channel 0 remains, which the
    // gesture spares here too.
    EXPECT_EQ(project.scalar(QStringLiteral("SELECT GROUP_CONCAT(fldCh) FROM tblMessage")).toString(), QStringLiteral("0"));
    EXPECT_EQ(screen->sstSource[1]->GetText(2, 8), QString());
}

TEST_F(SetMessageTest, EnterMovesThroughTheEntryFrame)
{
    open();
    enterOn(screen->sstSource[0]);
    EXPECT_TRUE(nameHasFocus());
    enterOn(screen->txtCh);
    EXPECT_TRUE(nameHasFocus());
    // enterOn presses Enter on a control and returns the one that has the focus afterwards, so
    // these lines follow the walk step by step.
    EXPECT_EQ(enterOn(screen->cboComment1), screen->txtCommentQvr);
    EXPECT_EQ(enterOn(screen->txtCommentQvr), screen->txtChmRepeat);
    EXPECT_EQ(enterOn(screen->txtChmRepeat), screen->cmdSet);
    // The walk ends on 登録, which Enter presses: a chime is registered by keyboard alone.
    typeName(QStringLiteral("始業"));
    enterOn(screen->cmdSet);
    EXPECT_EQ(chimeRow(1), "1|始業|");
    EXPECT_EQ(screen->txtCh->text(), QStringLiteral("2"));
    retype(screen->txtCh, QStringLiteral("31"));
    // The repeat box is disabled for channel 31 and hidden on the message tab, so in both cases
    // Enter goes from the label straight to the register button.
    EXPECT_EQ(enterOn(screen->txtCommentQvr), screen->cmdSet);
    screen->tabSource->setCurrentIndex(1);
    EXPECT_EQ(enterOn(screen->txtCommentQvr), screen->cmdSet);
}

// "外部" takes the channel box's place once 31 is typed, leaving the focus on the channel's
// up-down: Enter goes on from there as from the box. The repeat's up-down does the same.
TEST_F(SetMessageTest, EnterGoesOnFromAnUpDownAsFromItsBox)
{
    open();
    retype(screen->txtCh, QStringLiteral("31"));
    ASSERT_FALSE(screen->txtCh->isVisible());
    ASSERT_EQ(QApplication::focusWidget(), screen->updCh);
    // The key goes straight to the up-down, which already holds the focus from the typing, as the
    // ASSERT above makes sure.
    QTest::keyClick(screen->updCh, Qt::Key_Return);
    EXPECT_TRUE(nameHasFocus());
    // An ordinary channel is chosen again because the repeat controls are not in use on 31.
    retype(screen->txtCh, QStringLiteral("2"));
    EXPECT_EQ(enterOn(screen->updChmRepeat), screen->cmdSet);
}

// A unit label of 18 of the widest half-width letters shows whole in both lists.
TEST_F(SetMessageTest, AFullUnitLabelShowsWholeInItsColumn)
{
    const QString label = QStringLiteral("MWMWMWMWMWMWMWMWMW");
    project.execute(QStringLiteral("UPDATE tblChime SET fldCommentQVR = ? WHERE fldCh = 1"), {label});
    project.execute(QStringLiteral("INSERT INTO tblMessage VALUES (1, '', ?)"), {label});
    open();
    // The label stands in column 4 of the chime list but in column 3 of the message list, which
    // has no repeat column.
    for (const auto &[grid, col] : {std::pair{screen->sstSource[0], 4}, std::pair{screen->sstSource[1], 3}}) {
        // The text is checked first, since an empty cell would also have nothing cut off and the
        // width check would then prove nothing.
        ASSERT_EQ(grid->GetText(col, 1), label);
        EXPECT_EQ(cellCut(grid, col, 1), 0) << grid->objectName().toStdString();
    }
}

TEST_F(SetMessageTest, ClickingAGridRowLoadsItsChannel)
{
    project.execute(QStringLiteral("UPDATE tblChime SET fldComment = '下校' WHERE fldCh = 7"));
    open();
    SpreadGrid *grid = screen->sstSource[0];
    // The grid's items count from 0, so item row 6 is channel 7. visualItemRect is given in
    // viewport coordinates, so the click is sent to the viewport.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualItemRect(grid->item(6, 2)).center());
    EXPECT_EQ(screen->txtCh->text(), QStringLiteral("7"));
    EXPECT_EQ(screen->cboComment1->currentText(), QStringLiteral("下校"));
    EXPECT_TRUE(nameHasFocus());
}

} // namespace

namespace {

TEST_F(SetMessageTest, PrintButtonOpensThePrintDialogForTheShownTabsList)
{
    QTemporaryDir pdfs;
    Printers::replaceForTest({{QStringLiteral("Office"), QStringLiteral("USB001")}}, pdfs.path());
    open();
    QStringList captions;
    for (int tab : {0, 1}) {
        screen->tabSource->setCurrentIndex(tab);
        // The timer is set before the click because the click does not return while the dialog is
        // open. It fires inside the dialog's own event loop, notes the caption and presses Back,
        // which lets the click finish.
        QTimer::singleShot(0, [&] {
            captions << frmSetPrinter::loaded()->windowTitle();
            QTest::mouseClick(frmSetPrinter::loaded()->cmdBack, Qt::LeftButton);
        });
        QTest::mouseClick(screen->cmdPrint, Qt::LeftButton);
    }
    Printers::restorePlatform();
    EXPECT_EQ(captions, (QStringList{QStringLiteral("印刷 - チャイム"), QStringLiteral("印刷 - メッセージ")}));
    EXPECT_EQ(frmSetPrinter::loaded(), nullptr);
}

TEST_F(SetMessageTest, AProjectWithoutItsTablesClosesTheScreen)
{
    project.execute(QStringLiteral("DROP TABLE tblMessage"));
    screen = frmSetMessage::openFromMenu();
    // The pointer becomes null only once the closed screen is destroyed, which may need the event
    // loop, so the check is repeated until it holds.
    QTRY_VERIFY(screen.isNull());
}

} // namespace

namespace {

using SoundRegisterRulesTest = ProjectFixture;

// A chime row is never missing from a sound project: the program ends rather than write
// around a damaged project. The report runs in a child process, which prints its boxes.
TEST_F(SoundRegisterRulesTest, AMissingChimeRowEndsTheProgram)
{
    gState().gfDebugMode = true;
    const auto registerChime = [this] {
        // EXPECT_EXIT compares what the child process writes to stderr, so each box's text is sent
        // there in brackets.
        PromptSeam::setScripted(true, [](const QString &what) { std::fprintf(stderr, "[%s]\n", what.toUtf8().constData()); });
        fnfSetChime(project, 4, QStringLiteral("予鈴"), QString(), 1);
        // This line is reached only if the call returns; the process must already have ended by
        // then.
        std::fprintf(stderr, "still running\n");
    };
    // The pattern ends with the closing bracket, a newline and the end of the output, so the box
    // has to be the last thing written before the failure exit.
    EXPECT_EXIT(registerChime(), testing::ExitedWithCode(EXIT_FAILURE), "指定チャイムチャンネルがない\\]\n$");
}

} // namespace
