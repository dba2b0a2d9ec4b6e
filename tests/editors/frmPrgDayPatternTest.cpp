// The day-pattern list driven as the operator drives it.
#include "core/ProgramState.h"
#include "editors/frmPrgDayPattern.h"
#include "platform/MsgBoxCodes.h"
#include "platform/Printers.h"
#include "platform/PromptSeam.h"
#include "platform/SpreadGrid.h"
#include "platform/SystemBeep.h"
#include "printing/frmSetPrinter.h"
#include "schedule/mdlUsage.h"
#include "tests/editors/EditorScreenFixture.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QTest>
#include <gtest/gtest.h>
#include <string>

namespace {

// Drives the day-pattern list through its boxes and buttons, then compares the project's tables
// with what the grid and the entry frame show. A test usually fills the tables first and calls
// open() afterwards, so that the first listing already holds its rows. Stored patterns are
// compared as text: patternRow() gives name|label|content flag|total, or an empty string without a
// row, and content() does the like for the three content tables. Answers to the screen's questions
// are queued in PromptSeam before the click that raises them. GetText takes the column first and
// then the row, and pattern n stands in row n + 1 because the list starts at pattern 0.
class PrgDayPatternTest : public EditorScreenFixture<frmPrgDayPattern> {
protected:
    // Every content row of the pattern, pattern number left out, in a fixed order.
    std::string content(int pattern)
    {
        QStringList rows;
        for (const char *table : {"tblBroadcast", "tblBgm", "tblInterval"}) {
            // The table name goes in through arg() because SQL can bind values but not table
            // names. Ordering by rowid makes the text depend on the order of insertion, so a copy
            // equals its source only if its rows were written in the same order.
            Statement all(project, QStringLiteral("SELECT * FROM %1 WHERE fldPatternNo = ? ORDER BY rowid").arg(QLatin1String(table)),
                          {pattern});
            while (all.next()) {
                // The table's name leads the row's text, so equal values in two different tables
                // still give different text.
                QStringList cells{QLatin1String(table)};
                // Leaving out the pattern number lets the content of two patterns be compared
                // directly. A pattern without content rows gives an empty string.
                for (int col = 0; col < all.columnCount(); ++col)
                    if (all.columnName(col) != QLatin1String("fldPatternNo"))
                        cells << all.value(col).toString();
                rows << cells.join(QLatin1Char(','));
            }
        }
        return rows.join(QLatin1Char(';')).toStdString();
    }
    // Gives the pattern four rows over the three tables. The two broadcasts share 8:30 and differ
    // in fldJoinSeq, 0 and 1, so a copy that kept one row per time would be noticed. The
    // tblDayPattern row is not written here; addPattern() has to supply it with its content flag.
    void addContent(int pattern)
    {
        project.execute(QStringLiteral("INSERT INTO tblBroadcast (fldPatternNo, fldHour, fldMinute, fldJoinSeq, fldJoinFlg, "
                                       "fldComment, fldChime, fldMessage, fldMesRepeat) VALUES (?, 8, 30, 0, 1, '朝', 3, 0, 1)"),
                        {pattern});
        project.execute(QStringLiteral("INSERT INTO tblBroadcast (fldPatternNo, fldHour, fldMinute, fldJoinSeq, fldJoinFlg, "
                                       "fldComment, fldChime, fldMessage, fldMesRepeat) VALUES (?, 8, 30, 1, 1, '', 0, 7, 2)"),
                        {pattern});
        project.execute(QStringLiteral("INSERT INTO tblBgm (fldPatternNo, fldStartHour, fldEndHour, fldComment, fldMessage) "
                                       "VALUES (?, 12, 13, '昼', 9)"),
                        {pattern});
        project.execute(QStringLiteral("INSERT INTO tblInterval (fldPatternNo, fldStartHour, fldEndHour, fldInterval, "
                                       "fldBroadcast1) VALUES (?, 9, 10, 15, 4)"),
                        {pattern});
    }
    // BackColor() reads the cell chosen by setRow() and setCol(), so the call moves the grid's
    // current position although the method is const. Pattern 4, for example, is read from row 5,
    // column 1.
    std::uint32_t numberColour(int pattern) const
    {
        screen->sstDayPattern->setRow(pattern + 1);
        screen->sstDayPattern->setCol(1);
        return screen->sstDayPattern->BackColor();
    }
    // Only tblBase is written, so the pattern may be in use without having a row of its own. That
    // is the case that shows light red.
    void useInBaseSchedule(int pattern)
    {
        project.execute(QStringLiteral("INSERT INTO tblBase (fldMonth, fldWeekNo, fldWeek, fldPattern) VALUES (0, 1, 2, ?)"),
                        {pattern});
    }
};

// The three patterns cover the number colours: 1 has content and is light blue, 4 has a row
// without content and is grey, 6 has no row but is used by the base schedule and is light red.
TEST_F(PrgDayPatternTest, ListsThePatternsAndLoadsPattern1AndTheCopySource)
{
    addPattern(1, QStringLiteral("通常"), true, 300);
    addPattern(4, QStringLiteral("短縮"), false);
    useInBaseSchedule(6);
    open();
    EXPECT_EQ(screen->windowTitle(), QStringLiteral("日課パターン一覧表"));
    SpreadGrid *grid = screen->sstDayPattern;
    // Patterns 0 to 99 make 100 rows.
    EXPECT_EQ(grid->MaxRows(), 100);
    EXPECT_EQ(grid->GetText(1, 5), QStringLiteral("4"));
    EXPECT_EQ(grid->GetText(2, 2), QStringLiteral("通常"));
    EXPECT_EQ(grid->GetText(5, 2), QStringLiteral("300"));
    EXPECT_EQ(numberColour(1), UseColour::LightBlue);
    EXPECT_EQ(numberColour(4), UseColour::Grey);
    EXPECT_EQ(numberColour(6), UseColour::LightRed);
    // Column 4 carries the content flag, which the operator does not see outside debug mode.
    EXPECT_TRUE(grid->ColHidden(4));

    EXPECT_EQ(screen->txtPatternNo->text(), QStringLiteral("1"));
    EXPECT_EQ(screen->cboComment1->currentText(), QStringLiteral("通常"));
    EXPECT_EQ(screen->txtCommentQvr->text(), QStringLiteral("P1"));
    EXPECT_EQ(screen->lblComment1Copy->text(), QStringLiteral("通常"));
    EXPECT_EQ(screen->lblComment1Copy->property("Tag").toString(), QStringLiteral("P1"));
    EXPECT_EQ(screen->cboComment1->property("Tag").toString(), QStringLiteral("tblGeneralPattern"));
    EXPECT_TRUE(screen->cmdShowPrgStep->isEnabled());
    EXPECT_TRUE(screen->cmdPrint->isEnabled());
    EXPECT_TRUE(screen->cmdCopy->isEnabled());

    // Pattern 0 is never a copy destination nor source; the boxes clamp with a beep.
    EXPECT_EQ(beepsOf([&] { retype(screen->txtPatternNo, QString()); }), 1);
    EXPECT_EQ(screen->txtPatternNo->text(), QStringLiteral("0"));
    EXPECT_FALSE(screen->cmdCopy->isEnabled());
    EXPECT_FALSE(screen->cmdShowPrgStep->isEnabled());
    retype(screen->txtPatternNoCopy, QStringLiteral("0"));
    EXPECT_EQ(screen->txtPatternNoCopy->text(), QStringLiteral("1"));

    // item() counts rows and columns from 0, unlike GetText(), so item(4, 1) is the name cell of
    // pattern 4.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualItemRect(grid->item(4, 1)).center());
    EXPECT_EQ(screen->txtPatternNo->text(), QStringLiteral("4"));
    EXPECT_EQ(screen->cboComment1->currentText(), QStringLiteral("短縮"));
}

// The name and a full unit label show whole, in debug mode too, where the developer's columns
// begin past the right edge with their headers whole.
TEST_F(PrgDayPatternTest, NameAndLabelColumnsKeepTheirWidthInDebugModeToo)
{
    const QString label = QStringLiteral("MWMWMWMWMWMWMWMWMW");
    project.execute(QStringLiteral("INSERT INTO tblDayPattern (fldPatternNo, fldPatternName, fldPatternNameQVR, fldProgramStep) "
                                   "VALUES (1, '１２３４５６７８９０１２３４５', ?, 0)"),
                    {label});
    // The debug flag is set before open() and the screen is deleted at the end of each pass, so
    // both modes are measured on a newly built screen.
    for (const bool debug : {false, true}) {
        gState().gfDebugMode = debug;
        open();
        SpreadGrid *grid = screen->sstDayPattern;
        for (int col = 1; col <= (debug ? 6 : 3); ++col)
            EXPECT_EQ(headerCut(grid, col), 0) << "debug " << debug << ", column " << col;
        EXPECT_EQ(cellCut(grid, 2, 2), 0) << "debug " << debug;
        EXPECT_EQ(cellCut(grid, 3, 2), 0) << "debug " << debug;
        // Column index 2 is the third column, the unit label. Its right edge must meet the
        // viewport's edge exactly: the three operator columns fill the view, and the debug columns
        // start outside it.
        EXPECT_EQ(grid->columnViewportPosition(2) + grid->columnWidth(2), grid->viewport()->width()) << "debug " << debug;
        delete screen;
    }
}

// Registering writes the entry frame to the row of the number shown and steps to the next number.
// A pattern that already has a row is overwritten only after message 5 is answered with Yes.
TEST_F(PrgDayPatternTest, RegisteringNamesAPatternAndMovesOn)
{
    addPattern(3, QStringLiteral("旧"), true, 90);
    open();
    // Pattern 0 can be registered although it can be neither copied nor opened in the step editor.
    retype(screen->txtPatternNo, QStringLiteral("0"));
    typeName(QStringLiteral("休み"));
    click(screen->cmdSet);
    EXPECT_EQ(patternRow(0), "休み||0|0");
    EXPECT_TRUE(gState().gfEdited);
    EXPECT_EQ(screen->sstDayPattern->GetText(2, 1), QStringLiteral("休み"));
    EXPECT_EQ(screen->txtPatternNo->text(), QStringLiteral("1"));

    // The step to pattern 1 left an empty entry frame, so this click beeps and must not create a
    // blank row.
    EXPECT_EQ(beepsOf([&] { click(screen->cmdSet); }), 1);   // nothing to register
    EXPECT_EQ(patternRow(1), "");

    retype(screen->txtPatternNo, QStringLiteral("3"));
    typeName(QStringLiteral("新"));
    PromptSeam::queueAnswer(mbrNo);
    click(screen->cmdSet);
    EXPECT_EQ(lastPrompt(), 5);
    EXPECT_EQ(patternRow(3), "旧|P3|1|90");
    // No left the typed name in the entry frame, so the second click registers it without
    // retyping. The stored label P3 is replaced as well, by an empty one.
    PromptSeam::queueAnswer(mbrYes);
    click(screen->cmdSet);
    EXPECT_EQ(patternRow(3), "新||1|90");   // the content flag and total stay
    EXPECT_EQ(screen->txtPatternNo->text(), QStringLiteral("4"));

    // 99 is the last pattern, so the number stays there after registering instead of stepping to
    // 100.
    retype(screen->txtPatternNo, QStringLiteral("99"));
    typeName(QStringLiteral("最後"));
    click(screen->cmdSet);
    EXPECT_EQ(screen->txtPatternNo->text(), QStringLiteral("99"));
    EXPECT_EQ(patternRow(99), "最後||0|0");
}

// With content, message 7 has three outcomes: Cancel changes nothing, No clears name and label but
// keeps flag, total and content rows, Yes removes the row and its content. Without content,
// message 1 offers only to delete or not.
TEST_F(PrgDayPatternTest, DeletingAPatternWithContentOffersToKeepTheContent)
{
    addPattern(2, QStringLiteral("通常"), true, 60);
    addContent(2);
    addPattern(5, QStringLiteral("名前だけ"), false);
    useInBaseSchedule(2);
    open();
    retype(screen->txtPatternNo, QStringLiteral("7"));
    EXPECT_EQ(beepsOf([&] { click(screen->cmdDelete); }), 1);   // no row

    retype(screen->txtPatternNo, QStringLiteral("2"));
    PromptSeam::queueAnswer(mbrCancel);
    click(screen->cmdDelete);
    EXPECT_EQ(lastPrompt(), 7);
    EXPECT_EQ(patternRow(2), "通常|P2|1|60");

    PromptSeam::queueAnswer(mbrNo);
    click(screen->cmdDelete);
    EXPECT_EQ(patternRow(2), "||1|60");
    EXPECT_NE(content(2), "");
    // The pattern is also used by the base schedule, yet it shows light blue: content takes
    // precedence over use in the number colour.
    EXPECT_EQ(numberColour(2), UseColour::LightBlue);
    EXPECT_EQ(screen->cboComment1->currentText(), QString());

    // The row left nameless by the No above still has content, so the same three-way question
    // comes again.
    PromptSeam::queueAnswer(mbrYes);
    click(screen->cmdDelete);
    EXPECT_EQ(patternRow(2), "");
    EXPECT_EQ(content(2), "");
    // Column 4, row 3 is the content flag of pattern 2, which must fall back to 0 once the row is
    // gone.
    EXPECT_EQ(screen->sstDayPattern->GetText(4, 3), QStringLiteral("0"));
    EXPECT_EQ(numberColour(2), UseColour::LightRed);   // still used by the base schedule

    retype(screen->txtPatternNo, QStringLiteral("5"));
    PromptSeam::queueAnswer(mbrNo);
    click(screen->cmdDelete);
    EXPECT_EQ(lastPrompt(), 1);
    EXPECT_EQ(patternRow(5), "名前だけ|P5|0|0");
    PromptSeam::queueAnswer(mbrYes);
    click(screen->cmdDelete);
    EXPECT_EQ(patternRow(5), "");
}

// A copy takes content, flag and total from the source, while name and label come from the entry
// frame unless that is empty. Comparing content() before and after also shows that the source
// itself is left as it was.
TEST_F(PrgDayPatternTest, CopyReplacesTheDestinationsContentByTheSources)
{
    addPattern(1, QStringLiteral("通常"), true, 240);
    addContent(1);
    addPattern(2, QStringLiteral("空"), false);
    addPattern(4, QStringLiteral("旧"), true, 30);
    // Gives pattern 4 content that differs from the source's, so that keeping and replacing it can
    // be told apart below.
    addStep(4, 5, 5);
    const std::string sourceContent = content(1);
    open();

    // Onto itself, and from a pattern without a row: a message and nothing written.
    PromptSeam::queueAnswer(mbrOk);
    // After open() both number boxes stand at 1, so this first click already copies pattern 1 onto
    // itself.
    click(screen->cmdCopy);
    EXPECT_EQ(lastPrompt(), 14);
    retype(screen->txtPatternNoCopy, QStringLiteral("8"));
    retype(screen->txtPatternNo, QStringLiteral("9"));
    PromptSeam::queueAnswer(mbrOk);
    click(screen->cmdCopy);
    EXPECT_EQ(lastPrompt(), 22);
    EXPECT_EQ(patternRow(9), "");

    // Empty entry frame: the destination takes the source's name and label.
    retype(screen->txtPatternNoCopy, QStringLiteral("1"));
    retype(screen->txtPatternNo, QStringLiteral("6"));
    click(screen->cmdCopy);
    EXPECT_EQ(patternRow(6), "通常|P1|1|240");
    EXPECT_EQ(content(6), sourceContent);
    EXPECT_EQ(content(1), sourceContent);
    EXPECT_EQ(numberColour(6), UseColour::LightBlue);
    // Column 5, row 7 is the total of pattern 6. The grid has to show the copied 240 without being
    // reopened.
    EXPECT_EQ(screen->sstDayPattern->GetText(5, 7), QStringLiteral("240"));
    EXPECT_EQ(screen->txtPatternNo->text(), QStringLiteral("7"));

    // An existing destination asks message 5: No keeps it whole, Yes replaces its content and
    // keeps the name shown in the entry frame.
    retype(screen->txtPatternNo, QStringLiteral("4"));
    PromptSeam::queueAnswer(mbrNo);
    click(screen->cmdCopy);
    EXPECT_EQ(lastPrompt(), 5);
    EXPECT_EQ(patternRow(4), "旧|P4|1|30");
    EXPECT_NE(content(4), sourceContent);
    PromptSeam::queueAnswer(mbrYes);
    click(screen->cmdCopy);
    EXPECT_EQ(patternRow(4), "旧|P4|1|240");
    EXPECT_EQ(content(4), sourceContent);

    // A source without content empties the destination's content; an empty row still asks.
    retype(screen->txtPatternNoCopy, QStringLiteral("2"));
    // The row of pattern 4 survives with its names, but flag and total drop to 0, so its number
    // turns from light blue to grey.
    retype(screen->txtPatternNo, QStringLiteral("4"));
    PromptSeam::queueAnswer(mbrYes);
    click(screen->cmdCopy);
    EXPECT_EQ(patternRow(4), "旧|P4|0|0");
    EXPECT_EQ(content(4), "");
    EXPECT_EQ(numberColour(4), UseColour::Grey);

    retype(screen->txtPatternNoCopy, QStringLiteral("1"));
    retype(screen->txtPatternNo, QStringLiteral("99"));
    // No answer is queued because pattern 99 has no row to overwrite. As with registering, the
    // number stays at 99.
    click(screen->cmdCopy);
    EXPECT_EQ(screen->txtPatternNo->text(), QStringLiteral("99"));
    // After all the copies the project must hold no table named tblWork.
    EXPECT_FALSE(project.tableExists(QStringLiteral("tblWork")));
}

// The gesture is a right click on the delete button with exactly Shift and Ctrl held. With Alt
// added nothing is asked, and message 123 must be answered with Yes before anything goes.
TEST_F(PrgDayPatternTest, DeleteAllGestureEmptiesPatternsAndContent)
{
    addPattern(0, QStringLiteral("休"), false);
    addPattern(1, QStringLiteral("通常"), true);
    addContent(1);
    open();
    QTest::mouseClick(screen->cmdDelete, Qt::RightButton, Qt::ShiftModifier | Qt::AltModifier | Qt::ControlModifier);
    EXPECT_TRUE(PromptSeam::shown().empty());
    PromptSeam::queueAnswer(mbrNo);
    QTest::mouseClick(screen->cmdDelete, Qt::RightButton, Qt::ShiftModifier | Qt::ControlModifier);
    EXPECT_EQ(lastPrompt(), 123);
    EXPECT_EQ(patternRow(0), "休|P0|0|0");

    PromptSeam::queueAnswer(mbrYes);
    QTest::mouseClick(screen->cmdDelete, Qt::RightButton, Qt::ShiftModifier | Qt::ControlModifier);
    for (const char *table : {"tblDayPattern", "tblBroadcast", "tblBgm", "tblInterval"})
        EXPECT_EQ(project.scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(table))).toInt(), 0) << table;
    EXPECT_EQ(screen->sstDayPattern->GetText(2, 2), QString());
    EXPECT_EQ(screen->cboComment1->currentText(), QString());
    // The copy source's name is emptied too, since pattern 1, which it showed, no longer exists.
    EXPECT_EQ(screen->lblComment1Copy->text(), QString());
    EXPECT_TRUE(gState().gfEdited);
}

// Enter leads from the grid or the number box to the name, then to the label and the register
// button. The copy source box lies outside this chain and keeps the focus.
TEST_F(PrgDayPatternTest, EnterMovesFromTheGridToTheRegisterButton)
{
    open();
    enterOn(screen->sstDayPattern);
    EXPECT_TRUE(nameHasFocus());
    enterOn(screen->txtPatternNo);
    EXPECT_TRUE(nameHasFocus());
    EXPECT_EQ(enterOn(screen->cboComment1), screen->txtCommentQvr);
    EXPECT_EQ(enterOn(screen->txtCommentQvr), screen->cmdSet);
    EXPECT_EQ(enterOn(screen->txtPatternNoCopy), screen->txtPatternNoCopy);
}

} // namespace

namespace {

TEST_F(PrgDayPatternTest, PrintButtonPrintsTheContentPagesOfTheListedPatterns)
{
    addPattern(2, QStringLiteral("通常"), true);
    addPattern(4, QStringLiteral("短縮"), true);
    addPattern(6, QStringLiteral("空"), false);
    QTemporaryDir pdfs;
    // Printing is redirected to PDF files in the temporary directory, which must outlive the
    // reading of the file at the end.
    Printers::replaceForTest({{QStringLiteral("Office"), QString()}}, pdfs.path());
    open();
    QString caption;
    QString orientation;
    // The click on the print button returns only when the dialog has closed, so the work inside
    // the dialog is scheduled beforehand and runs from the dialog's own event loop. Capturing the
    // locals by reference is sound because it finishes before the click returns.
    QTimer::singleShot(0, [&] {
        frmSetPrinter *dialog = frmSetPrinter::loaded();
        caption = dialog->windowTitle();
        QTest::mouseClick(dialog->optObject[1], Qt::LeftButton, {}, QPoint(8, dialog->optObject[1]->height() / 2));
        orientation = dialog->lblOrientation->text();
        // Pattern 6 is asked for as well but has no content, so it must add no page: three numbers
        // give two pages.
        QTest::keyClicks(dialog->txtDayPattern, QStringLiteral("6,4,2"));
        PromptSeam::queueAnswer(mbrOk);
        QTest::mouseClick(dialog->cmdPrint, Qt::LeftButton);
    });
    click(screen->cmdPrint);
    // The list of written files is taken before the real printers are put back, and they are put
    // back before the checks, so a failed ASSERT cannot leave the replacement in place for later
    // tests.
    const QStringList written = Printers::writtenForTest();
    Printers::restorePlatform();

    EXPECT_EQ(caption, QStringLiteral("印刷 - 日課パターン"));
    EXPECT_EQ(orientation, QStringLiteral("横方向"));
    EXPECT_EQ(PromptSeam::shown().back().number, 120);
    EXPECT_EQ(frmSetPrinter::loaded(), nullptr);
    // An ASSERT rather than an EXPECT, because front() on an empty list would be undefined.
    ASSERT_EQ(written.size(), 1);
    const QByteArray pdf = readWholeFile(written.front());
    // Counts page objects by what follows "/Type /Page": a line end, ">>" or a space. Searching
    // for the bare text would also count the "/Type /Pages" node of the page tree.
    EXPECT_EQ(pdf.count("/Type /Page\n") + pdf.count("/Type /Page>>") + pdf.count("/Type /Page "), 2);
}

} // namespace
