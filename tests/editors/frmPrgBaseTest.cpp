// The base schedule editor opened from the annual screen: painting its grids in both editions,
// what lands in tblBase, and what closing does to the annual screen.

#include "editors/frmPrgBase.h"
#include "editors/mdlBaseSchedule.h"
#include "tests/editors/BaseFixture.h"
#include "platform/MsgBoxCodes.h"
#include "platform/PromptSeam.h"
#include "tests/editors/PrintFromScreen.h"
#include "tests/support/HeldDatabase.h"
#include "tests/support/SmallDisk.h"

#include <QGroupBox>
#include <QPushButton>
#include <cerrno>

namespace {

using PrgBaseTest = BaseFixture;

// The row is seeded before the editor opens, so the grid shows it from its first load. GetText
// takes the column first, while the fixture's fore, hover and clickCell take the row first; (2, 2)
// reads the same either way, but in the tests below the order matters.
TEST_F(PrgBaseTest, GeneralEditionShowsTheMonthlyGridBesideThePalette)
{
    // In the general edition's rows fldMonth is 0, fldWeekNo becomes the grid row and fldWeek the
    // column, counted from Sunday as 1. This row is therefore the second Monday, at row 2, column
    // 2.
    project.execute(QStringLiteral("UPDATE tblBase SET fldPattern = 3, fldComment = '朝会' WHERE fldMonth = 0 AND "
                                   "fldWeekNo = 2 AND fldWeek = 2"));
    ASSERT_TRUE(openBase(false));
    EXPECT_EQ(base->windowTitle(), QStringLiteral("月間スケジュール"));
    EXPECT_EQ(year->cmdShowPrgTunen[0]->text(), QStringLiteral("月間スケジュール"));
    EXPECT_FALSE(year->isEnabled());
    EXPECT_FALSE(year->isVisible());
    EXPECT_TRUE(base->sstMonth->isVisible());
    EXPECT_FALSE(base->sstWeek->isVisible());
    EXPECT_TRUE(base->cmdPrint->isEnabled());
    EXPECT_EQ(base->cmdPrint->toolTip(), QStringLiteral("月間スケジュール一覧を印刷します。"));
    EXPECT_EQ(frmInputPattern::load()->miScheduleMode, schBase);
    // Column 0 is the row header, so this reads the caption of the fifth week's row.
    EXPECT_EQ(base->sstMonth->GetText(0, 5), QStringLiteral("第５"));
    EXPECT_EQ(base->sstMonth->GetText(2, 2), QStringLiteral("3"));
    // A pattern that was already stored is drawn in black; red is kept for cells painted while the
    // editor is open, as the next test shows.
    EXPECT_EQ(fore(*base->sstMonth, 2, 2), 0u);

    // The pointer over the second Monday shows its comment.
    hover(*base->sstMonth, 2, 2);
    EXPECT_EQ(base->sstMonth->toolTip(), QStringLiteral("朝会"));
}

TEST_F(PrgBaseTest, ACellIsWrittenAtOnceAndShownInRed)
{
    ASSERT_TRUE(openBase(false));
    palette(palRegister, 7, QStringLiteral("遠足"));
    clickCell(*base->sstMonth, 5, 2);   // the fifth Monday
    // The table is read straight after the click, with the editor still open: a paint needs no
    // save step and does not wait for closing.
    EXPECT_EQ(row(0, 5, 2), (QVariantList{7, QStringLiteral("遠足")}));
    // Column 2, row 5: the same cell that clickCell addressed as row 5, column 2.
    EXPECT_EQ(base->sstMonth->GetText(2, 5), QStringLiteral("7"));
    // Colours carry red in the lowest byte, so 0x0000FF is pure red. Reading one also moves the
    // grid's current cell, because fore and back select the cell first.
    EXPECT_EQ(fore(*base->sstMonth, 5, 2), 0x0000FFu);
    EXPECT_EQ(back(*base->sstMonth, 5, 2), 0xFFFFFFu);
    // Two separate marks: gfEdited sits in the program-wide state, mfChanged on this editor. A
    // refused write must leave both unset.
    EXPECT_TRUE(gState().gfEdited);
    EXPECT_TRUE(base->mfChanged);
    hover(*base->sstMonth, 5, 2);
    EXPECT_EQ(base->sstMonth->toolTip(), QStringLiteral("遠足"));

    // Erasing stores OFF, never "not set", and drops the comment.
    palette(palDelete, 255);
    clickCell(*base->sstMonth, 5, 2);
    // The general edition keeps the row and sets its pattern to 0, which the grid shows as OFF.
    // The Saturday entries of the school edition behave differently: there, erasing deletes the
    // row.
    EXPECT_EQ(row(0, 5, 2), (QVariantList{0, QString()}));
    EXPECT_EQ(base->sstMonth->GetText(2, 5), QStringLiteral("OFF"));
}

TEST_F(PrgBaseTest, ACellAFullProgramFolderRefusesIsToldAndKeepsItsOldText)
{
    SmallDisk disk("1m");
    if (!disk.mounted())
        GTEST_SKIP() << "a tmpfs cannot be mounted here (needs root and mount rights)";
    // The order matters: the project moves to the small disk first, the editor loads while there
    // is still room, and the disk is filled last. The refusal then hits the paint's write and not
    // the opening.
    ASSERT_TRUE(disk.holdProgramFolder(&project));
    ASSERT_TRUE(openBase(false));
    const QVariantList stored = row(0, 5, 2);
    const QString shown = base->sstMonth->GetText(2, 5);
    ASSERT_TRUE(disk.fill());

    palette(palRegister, 7, QStringLiteral("遠足"));
    // The answer has to be queued before the click, since the message box comes up inside it and
    // would otherwise find no reply waiting.
    PromptSeam::queueAnswer(mbrOk);
    clickCell(*base->sstMonth, 5, 2);

    EXPECT_TRUE(toldRefusedWrite(0, ENOSPC, disk.filePath(QStringLiteral("QVR-PC.dat"))));
    EXPECT_EQ(row(0, 5, 2), stored);
    EXPECT_EQ(base->sstMonth->GetText(2, 5), shown);
    EXPECT_FALSE(base->mfChanged);
    EXPECT_FALSE(gState().gfEdited);
    EXPECT_TRUE(base->isEnabled());
}

// Another program reading the project (a database browser's shared lock past the wait): the
// paint's commit is refused, told as the full disk is, and the cell keeps its old text.
TEST_F(PrgBaseTest, ACellAnotherProgramReadsMeanwhileIsToldAndKeepsItsOldText)
{
    // Shortens the wait for a busy database, so the refusal comes quickly. It must stay alive
    // until the click below is done.
    const ShortBusyTimeout shortWait;
    ASSERT_TRUE(openBase(false));
    const QVariantList stored = row(0, 5, 2);
    const QString shown = base->sstMonth->GetText(2, 5);
    palette(palRegister, 7, QStringLiteral("遠足"));
    {
        // The inner block limits the hold to the paint. The lock is gone again before the stored
        // row is compared.
        const HeldDatabase other(programFile(QStringLiteral("QVR-PC.dat")), HeldDatabase::Hold::Reading);
        PromptSeam::queueAnswer(mbrOk);
        clickCell(*base->sstMonth, 5, 2);
    }
    ASSERT_EQ(PromptSeam::shown().size(), 1u);
    EXPECT_EQ(PromptSeam::shown()[0].text, heldFileText(programFile(QStringLiteral("QVR-PC.dat"))));
    EXPECT_EQ(row(0, 5, 2), stored);
    EXPECT_EQ(base->sstMonth->GetText(2, 5), shown);
    EXPECT_FALSE(base->mfChanged);
    EXPECT_TRUE(base->isEnabled());
}

TEST_F(PrgBaseTest, BlocksPaintEveryCellTheyCover)
{
    // Expected counts follow from the grid's 5 weeks by 7 weekdays: the drag covers rows 2-3 and
    // columns 3-5, 2 x 3 = 6 cells; a column header covers 5 weeks and a row header 7 weekdays.
    struct Case {
        const char *what;
        std::function<void(SpreadGrid &)> gesture;
        int cells;
    };
    const Case cases[] = {
        {"drag", [](SpreadGrid &g) { dragCells(g, 2, 3, 3, 5); }, 6},
        {"column header", [](SpreadGrid &g) { clickColumnHeader(g, 4); }, 5},
        {"row header", [](SpreadGrid &g) { clickRowHeader(g, 1); }, 7},
    };
    ASSERT_TRUE(openBase(false));
    for (const Case &test : cases) {
        SCOPED_TRACE(test.what);
        // Resets the table between gestures so that each count holds one gesture's cells alone.
        // The comments stay 'x', which does no harm because the count also asks for pattern 9. The
        // open grid is not told of this reset.
        project.execute(QStringLiteral("UPDATE tblBase SET fldPattern = 0"));
        palette(palRegister, 9, QStringLiteral("x"));
        test.gesture(*base->sstMonth);
        EXPECT_EQ(count(QStringLiteral("fldMonth = 0 AND fldPattern = 9 AND fldComment = 'x'")), test.cells);
        EXPECT_EQ(count(QStringLiteral("fldMonth <> 0 AND fldPattern = 9")), 0);   // the school rows stay
        EXPECT_EQ(base->sstMonth->OperationMode(), SpreadGrid::OpReadOnly);
        EXPECT_TRUE(base->isEnabled());
    }
    // Column 3, row 2 was covered by the drag alone. It still shows 9 although the table was reset
    // twice since, because the grid keeps its painted text.
    EXPECT_EQ(base->sstMonth->GetText(3, 2), QStringLiteral("9"));
    EXPECT_EQ(fore(*base->sstMonth, 1, 7), 0x0000FFu);
}

TEST_F(PrgBaseTest, TheRightButtonNeverMakesTheGridSelectable)
{
    ASSERT_TRUE(openBase(false));
    // Press and release are sent apart so the mode can be checked while the button is still down.
    // With the left button, a block gesture ends in OpReadOnly again, so a check after the release
    // would prove less.
    QTest::mousePress(base->sstMonth->viewport(), Qt::RightButton, {}, cellCentre(*base->sstMonth, 1, 1));
    EXPECT_EQ(base->sstMonth->OperationMode(), SpreadGrid::OpReadOnly);
    QTest::mouseRelease(base->sstMonth->viewport(), Qt::RightButton, {}, cellCentre(*base->sstMonth, 1, 1));
    QTest::keyClicks(base->sstMonth, QStringLiteral("5"));
    EXPECT_FALSE(gState().gfEdited);
}

TEST_F(PrgBaseTest, SchoolEditionPaintsMonthsAndNthSaturdays)
{
    ASSERT_TRUE(openBase(true));
    EXPECT_EQ(base->windowTitle(), QStringLiteral("週間スケジュール"));
    EXPECT_TRUE(base->sstWeek->isVisible());
    EXPECT_TRUE(base->fraSaturday->isVisible());
    EXPECT_FALSE(base->sstMonth->isVisible());
    EXPECT_EQ(base->sstWeek->GetText(0, 1), QStringLiteral("１月"));
    EXPECT_EQ(base->sstWeek->GetText(0, 12), QStringLiteral("12月"));

    // The top-left corner paints all 84 month cells; the general rows stay.
    palette(palRegister, 4, QStringLiteral("授業"));
    // Qt's table view keeps its corner button as an unnamed direct child, so it is found by type
    // and depth.
    auto *corner = base->sstWeek->findChild<QAbstractButton *>(QString(), Qt::FindDirectChildrenOnly);
    ASSERT_TRUE(corner);
    QTest::mouseClick(corner, Qt::LeftButton);
    // 12 months x 7 weekdays = 84 rows, all with fldWeekNo 0. The n-th Saturdays are stored apart,
    // under fldMonth 20 and fldWeek 7, with fldWeekNo as n.
    EXPECT_EQ(count(QStringLiteral("fldWeekNo = 0 AND fldPattern = 4")), 84);
    EXPECT_EQ(count(QStringLiteral("fldMonth = 0 AND fldPattern = 4")), 0);

    // The row header "土曜日" adds the five n-th Saturday rows.
    palette(palRegister, 6, QString());
    clickRowHeader(*base->sstSaturday, 1);
    EXPECT_EQ(count(QStringLiteral("fldMonth = 20 AND fldWeek = 7 AND fldPattern = 6")), 5);
    EXPECT_EQ(base->sstSaturday->GetText(5, 1), QStringLiteral("6"));

    // Erasing the third Saturday deletes its row and shows nothing.
    palette(palDelete, 255);
    // Row 1, column 3 of the one-row grid maps to fldWeekNo 3, leaving 5 - 1 = 4 Saturday rows.
    clickCell(*base->sstSaturday, 1, 3);
    EXPECT_TRUE(row(20, 3, 7).isEmpty());
    EXPECT_EQ(count(QStringLiteral("fldMonth = 20")), 4);
    EXPECT_EQ(base->sstSaturday->GetText(3, 1), QString());

    // A column header of the one-row grid paints its Saturday entry, adding it again.
    palette(palRegister, 8, QStringLiteral("半日"));
    clickColumnHeader(*base->sstSaturday, 3);
    EXPECT_EQ(row(20, 3, 7), (QVariantList{8, QStringLiteral("半日")}));
    EXPECT_EQ(count(QStringLiteral("fldMonth = 20")), 5);
    // Just the re-added third Saturday has pattern 8; the other four rows keep their 6.
    EXPECT_EQ(count(QStringLiteral("fldMonth = 20 AND fldPattern = 8")), 1);
    EXPECT_EQ(base->sstSaturday->GetText(3, 1), QStringLiteral("8"));
    EXPECT_EQ(base->sstSaturday->OperationMode(), SpreadGrid::OpReadOnly);
}

TEST_F(PrgBaseTest, ClosingRecomputesTheAnnualScreenOnlyAfterAPaint)
{
    ASSERT_TRUE(openBase(false));
    SpreadGrid &month = *year->sstMonth[0];
    // The day is added without the annual screen noticing, so its 42 in row 2 of this column
    // serves as the sign of a recompute: absent after the first close, present after the second.
    const int col = addUnseenSpecialDay();

    QTest::mouseClick(base->cmdBack, Qt::LeftButton);
    // The editor is destroyed some time after the click, so the test waits for the guarded pointer
    // to turn null before looking at the annual screen.
    QTRY_VERIFY(base.isNull());
    EXPECT_TRUE(year->isEnabled());
    EXPECT_FALSE(year->isMinimized());
    EXPECT_EQ(frmInputPattern::load()->miScheduleMode, schSpecialDay);
    EXPECT_NE(month.GetText(col, 2), QStringLiteral("42"));

    QTest::mouseClick(year->cmdShowPrgTunen[0], Qt::LeftButton);
    base = frmPrgBase::loaded();
    ASSERT_TRUE(base);
    palette(palRegister, 8);
    clickCell(*base->sstMonth, 1, 1);
    QTest::mouseClick(base->cmdBack, Qt::LeftButton);
    QTRY_VERIFY(base.isNull());
    EXPECT_EQ(month.GetText(col, 2), QStringLiteral("42"));
    EXPECT_TRUE(year->isEnabled());
}

// A database error part-way through a block: the cells written before it are in the project,
// so they are marked as written, and closing recomputes the annual screen.
TEST_F(PrgBaseTest, ABlockCutShortByADatabaseErrorMarksWhatItWrote)
{
    // The trigger refuses the Tuesday of week 1. The drag covers columns 1 to 7 and writes them in
    // order, so Sunday and Monday are stored and the third write fails. ABORT undoes the failing
    // statement alone, which leaves the count at 2.
    project.execute(QStringLiteral("CREATE TRIGGER refuseThird BEFORE UPDATE ON tblBase WHEN NEW.fldMonth = 0 "
                                   "AND NEW.fldWeekNo = 1 AND NEW.fldWeek = 3 BEGIN SELECT RAISE(ABORT, 'disk'); END"));
    ASSERT_TRUE(openBase(false));
    palette(palRegister, 5, QStringLiteral("朝"));
    dragCells(*base->sstMonth, 1, 1, 1, 7);
    EXPECT_EQ(count(QStringLiteral("fldMonth = 0 AND fldPattern = 5")), 2);
    EXPECT_TRUE(base->mfChanged);
    EXPECT_TRUE(gState().gfEdited);
    EXPECT_TRUE(base->isEnabled());
    // The tooltips mark the border: column 2 was written and carries the new comment, column 3 was
    // refused and has none.
    hover(*base->sstMonth, 1, 2);
    EXPECT_EQ(base->sstMonth->toolTip(), QStringLiteral("朝"));
    hover(*base->sstMonth, 1, 3);
    EXPECT_EQ(base->sstMonth->toolTip(), QString());

    const int col = addUnseenSpecialDay();
    QTest::mouseClick(base->cmdBack, Qt::LeftButton);
    QTRY_VERIFY(base.isNull());
    EXPECT_EQ(year->sstMonth[0]->GetText(col, 2), QStringLiteral("42"));
}

// A permanent row that is gone stops a register where it is met; the cells before it stay
// written (the screen then reports it fatally).
TEST_F(PrgBaseTest, AMissingPermanentRowStopsTheRegisterThere)
{
    project.execute(QStringLiteral("DELETE FROM tblBase WHERE fldMonth = 0 AND fldWeekNo = 1 AND fldWeek = 3"));
    std::vector<WrittenCell> written;
    const CellWritten note = [&](const WrittenCell &cell) { written.push_back(cell); };
    // Called without a screen, on the block from row 1, column 1 to row 2, column 7. Registering
    // (true) meets the deleted row at the third cell and returns false; the callback has by then
    // reported two cells, and nothing of week 2 is written.
    EXPECT_FALSE(gfnWriteBaseCells(project, bgMonth, {1, 1, 2, 7}, true, 5, QStringLiteral("c"), note));
    ASSERT_EQ(written.size(), 2u);
    EXPECT_EQ(count(QStringLiteral("fldMonth = 0 AND fldPattern = 5")), 2);

    // Erasing passes over it.
    written.clear();
    // Erasing (false) counts a missing row as nothing to do and returns true: 7 cells less the
    // missing one gives 6 reports. The list is cleared first because the callback appends.
    EXPECT_TRUE(gfnWriteBaseCells(project, bgMonth, {1, 1, 1, 7}, false, 255, QString(), note));
    EXPECT_EQ(written.size(), 6u);
}

TEST_F(PrgBaseTest, PrintButtonPrintsTheEditionsBaseListWithThePaletteHidden)
{
    // Each round opens, prints and closes one edition. The weekly list's 89 rows are the 84 month
    // cells plus the 5 Saturdays, and 89 over 49 a page needs a second page.
    for (const bool school : {false, true}) {
        ASSERT_TRUE(openBase(school));
        // 89 weekly rows take two pages of 49.
        expectPrintedBehindPalette(printFrom(base, base->cmdPrint, programFolder.path()), base,
                                   school ? QStringLiteral("週間スケジュール") : QStringLiteral("月間スケジュール"),
                                   school ? pmWeeklyBase : pmMonthlyBase, school ? 2 : 1);
        QTest::mouseClick(base->cmdBack, Qt::LeftButton);
    }
}

} // namespace
