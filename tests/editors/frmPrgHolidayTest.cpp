// The yearly holiday editor opened from the annual screen: the year grid, which dates a
// gesture writes to tblHoliday, and the dates no year has.

#include "editors/frmPrgHoliday.h"
#include "platform/MsgBoxCodes.h"
#include "platform/PromptSeam.h"
#include "platform/SystemBeep.h"
#include "tests/editors/EditorFixture.h"
#include "tests/editors/PrintFromScreen.h"
#include "tests/support/HeldDatabase.h"
#include "tests/support/ScreenFaults.h"

#include <QAbstractButton>
#include <QFontMetricsF>
#include <QTimer>
#include <QPushButton>
#include <QSignalSpy>

namespace {

// Drives the yearly holiday editor with mouse gestures and compares three results: the grid's text
// and colours, the rows in tblHoliday, and the changed flags, beeps and prompts. A test calls
// openHoliday first, because that fills the member grid() reads, then palette() to choose what the
// next gesture writes. Mind the two address orders: GetText takes the day (column) before the
// month (row), while back, fore, hover, clickCell and dragCells take the month first.
constexpr std::uint32_t kHolidayColour = 0xC0E0FF;

class PrgHolidayTest : public EditorFixture {
public:
    void SetUp() override
    {
        EditorFixture::SetUp();
        // An empty table lets rows() count just what the test inserts or paints, so exact totals
        // such as 366 hold.
        project.execute(QStringLiteral("DELETE FROM tblHoliday"));
    }
    // Goes through the annual screen's third schedule button, as a user would. The result is null
    // if the annual screen did not open or the click loaded no editor, so callers wrap the call in
    // ASSERT_TRUE.
    frmPrgHoliday *openHoliday()
    {
        if (!openYear())
            return nullptr;
        QTest::mouseClick(year->cmdShowPrgTunen[2], Qt::LeftButton);
        editor = frmPrgHoliday::loaded();
        return editor;
    }
    SpreadGrid &grid() { return *editor->sstHoliday; }
    // The condition is pasted into the SQL as it stands. The default "1" is true for every row and
    // so counts the whole table.
    int rows(const QString &where = QStringLiteral("1"))
    {
        return project.scalar(QStringLiteral("SELECT COUNT(*) FROM tblHoliday WHERE ") + where).toInt();
    }
    // Twelve rows of 31 days give 372 cells; these six are the ones without a date, which leaves
    // 366. 29 February is not among them. Text and background are both colour 0, so the dash does
    // not show.
    void expectBlackedOut()
    {
        for (auto [month, day] : {std::pair{2, 30}, {2, 31}, {4, 31}, {6, 31}, {9, 31}, {11, 31}}) {
            EXPECT_EQ(grid().GetText(day, month), QStringLiteral("－")) << month << "/" << day;
            EXPECT_EQ(back(grid(), month, day), 0u);
            EXPECT_EQ(fore(grid(), month, day), 0u);
        }
    }

    // A QPointer turns null when the window is destroyed, which is how the closing test knows that
    // the editor has gone.
    QPointer<frmPrgHoliday> editor;
};

TEST_F(PrgHolidayTest, ShowsTheStoredDatesAndBlacksOutTheDatesNoYearHas)
{
    // One row has pattern 0 and a comment, the other a numbered pattern and no comment: the first
    // must show as "OFF" on the holiday colour, the second as "3".
    project.execute(QStringLiteral("INSERT INTO tblHoliday (fldMonth, fldDay, fldPattern, fldComment) VALUES "
                                   "(8, 15, 0, 'お盆'), (2, 29, 3, '')"));
    ASSERT_TRUE(openHoliday());
    EXPECT_EQ(editor->windowTitle(), QStringLiteral("休日スケジュール"));
    EXPECT_EQ(frmInputPattern::load()->miScheduleMode, schHoliday);
    EXPECT_TRUE(editor->cmdPrint->isEnabled());
    EXPECT_EQ(grid().GetText(0, 1), QStringLiteral(" 1月"));
    EXPECT_EQ(grid().GetText(0, 12), QStringLiteral("12月"));
    // Row 13, below December, holds the day numbers and is no month; gestures on it must write
    // nothing.
    EXPECT_EQ(grid().GetText(31, 13), QStringLiteral("31"));
    EXPECT_EQ(grid().GetText(15, 8), QStringLiteral("OFF"));
    EXPECT_EQ(back(grid(), 8, 15), kHolidayColour);
    // A date read from the table has text colour 0; one painted while the editor is open has
    // 0x0000FF, as the repaint test checks.
    EXPECT_EQ(fore(grid(), 8, 15), 0u);
    EXPECT_EQ(grid().GetText(29, 2), QStringLiteral("3"));
    EXPECT_EQ(back(grid(), 8, 16), 0xFFFFFFu);
    expectBlackedOut();
    EXPECT_EQ(screenFaults(editor).join(u'\n').toStdString(), "");   // "OFF" shows whole in its day's cell
    hover(grid(), 8, 15);
    EXPECT_EQ(grid().toolTip(), QStringLiteral("お盆"));
}

TEST_F(PrgHolidayTest, GesturesWriteTheDatesTheyCover)
{
    struct Case {
        const char *what;
        std::function<void(PrgHolidayTest &)> gesture;
        int dates;
        const char *where;   // the dates expected, as a condition
    };
    // The counts follow from the calendar: seven months have a 31st, and the leap-year February
    // has 29 days. The drag from (11, 30) to (13, 31) covers four month cells, loses 31 November
    // and ignores row 13, which leaves 3.
    const Case cases[] = {
        {"the top-left corner: every date of a leap year",
         [](PrgHolidayTest &t) {
             // The corner button has no accessor of its own, so it is found by type among the
             // grid's direct children.
             QTest::mouseClick(t.grid().findChild<QAbstractButton *>(QString(), Qt::FindDirectChildrenOnly),
                               Qt::LeftButton);
         },
         366, "1"},
        {"a day's header: that day of each month that has it",
         [](PrgHolidayTest &t) { clickColumnHeader(t.grid(), 31); }, 7, "fldDay = 31"},
        {"a month's header: its days", [](PrgHolidayTest &t) { clickRowHeader(t.grid(), 2); }, 29, "fldMonth = 2"},
        {"a drag from November into the day numbers: November and December",
         [](PrgHolidayTest &t) { dragCells(t.grid(), 11, 30, 13, 31); }, 3, "fldMonth >= 11 AND fldDay >= 30"},
        {"a drag along the day numbers: nothing", [](PrgHolidayTest &t) { dragCells(t.grid(), 13, 1, 13, 5); }, 0,
         "1"},
        {"a click on 30 February: nothing", [](PrgHolidayTest &t) { clickCell(t.grid(), 2, 30); }, 0, "1"},
        {"a click on a day number: nothing", [](PrgHolidayTest &t) { clickCell(t.grid(), 13, 4); }, 0, "1"},
        {"a click on 29 February", [](PrgHolidayTest &t) { clickCell(t.grid(), 2, 29); }, 1,
         "fldMonth = 2 AND fldDay = 29"},
    };
    ASSERT_TRUE(openHoliday());
    for (const Case &test : cases) {
        SCOPED_TRACE(test.what);
        // The editor stays open between cases, so the table is emptied directly to let each count
        // start from zero.
        project.execute(QStringLiteral("DELETE FROM tblHoliday"));
        palette(palRegister, 5, QStringLiteral("休"));
        test.gesture(*this);
        EXPECT_EQ(rows(), test.dates);
        // Total and filtered count must agree: the first catches extra rows, the second wrong
        // dates, patterns or comments. The condition is joined with AND, so one containing OR
        // would need its own brackets.
        EXPECT_EQ(rows(QLatin1String(test.where) + QStringLiteral(" AND fldPattern = 5 AND fldComment = '休'")),
                  test.dates);
        expectBlackedOut();
        EXPECT_TRUE(editor->isEnabled());
    }
}

TEST_F(PrgHolidayTest, ClickOnADateNoYearHasOnlyBeeps)
{
    ASSERT_TRUE(openHoliday());
    palette(palRegister, 5);
    // The beep counter keeps running, so the test compares against a reading taken just before the
    // click.
    const int beeps = SystemBeep::count();
    clickCell(grid(), 4, 31);
    EXPECT_EQ(SystemBeep::count(), beeps + 1);
    EXPECT_EQ(rows(), 0);
    EXPECT_FALSE(editor->mfChanged);
    EXPECT_EQ(grid().GetText(31, 4), QStringLiteral("－"));
}

TEST_F(PrgHolidayTest, RepaintKeepsOneRowAndEraseDeletesIt)
{
    ASSERT_TRUE(openHoliday());
    palette(palRegister, 5, QStringLiteral("a"));
    clickCell(grid(), 5, 1);
    // Pattern 0 with another comment shows that the second paint replaces the whole row instead of
    // adding one for the same date.
    palette(palRegister, 0, QStringLiteral("b"));
    clickCell(grid(), 5, 1);
    EXPECT_EQ(rows(), 1);
    EXPECT_EQ(rows(QStringLiteral("fldMonth = 5 AND fldDay = 1 AND fldPattern = 0 AND fldComment = 'b'")), 1);
    EXPECT_EQ(grid().GetText(1, 5), QStringLiteral("OFF"));
    EXPECT_EQ(back(grid(), 5, 1), kHolidayColour);
    EXPECT_EQ(fore(grid(), 5, 1), 0x0000FFu);

    palette(palDelete, 255);
    // The drag covers 1 to 3 May though only the 1st has a row, so erasing must also pass over
    // dates with nothing stored.
    dragCells(grid(), 5, 1, 5, 3);
    EXPECT_EQ(rows(), 0);
    EXPECT_EQ(grid().GetText(1, 5), QString());
    EXPECT_EQ(back(grid(), 5, 1), 0xFFFFFFu);
    hover(grid(), 5, 1);
    EXPECT_EQ(grid().toolTip(), QString());
}

// Another program writing the project (a reserved lock past the wait): the paint is told in
// Japanese, naming the cause and the file, and the screen stays as it was; once the other has
// let go, the same paint goes through.
TEST_F(PrgHolidayTest, APaintAnotherProgramHoldsOffIsToldAndLeavesTheScreenAsItWas)
{
    // The object needs a name to live until the end of the test; a temporary would be destroyed at
    // the end of this statement.
    const ShortBusyTimeout shortWait;
    ASSERT_TRUE(openHoliday());
    palette(palRegister, 5, QStringLiteral("a"));
    {
        // The inner block bounds the lock: leaving it destroys the holder before the table is read
        // and the paint repeated.
        const HeldDatabase other(programFile(QStringLiteral("QVR-PC.dat")), HeldDatabase::Hold::Writing);
        PromptSeam::queueAnswer(mbrOk);
        clickCell(grid(), 5, 1);
    }
    ASSERT_EQ(PromptSeam::shown().size(), 1u);
    EXPECT_EQ(PromptSeam::shown()[0].text, heldFileText(programFile(QStringLiteral("QVR-PC.dat"))));
    EXPECT_EQ(PromptSeam::shown()[0].icon, mbiExclamation);
    EXPECT_EQ(rows(), 0);
    EXPECT_EQ(grid().GetText(1, 5), QString());
    EXPECT_FALSE(editor->mfChanged);
    EXPECT_FALSE(gState().gfEdited);
    EXPECT_TRUE(editor->isEnabled());

    clickCell(grid(), 5, 1);
    EXPECT_EQ(rows(QStringLiteral("fldMonth = 5 AND fldDay = 1 AND fldPattern = 5")), 1);
    // The count is still one, so the repeated paint raised no second prompt.
    EXPECT_EQ(PromptSeam::shown().size(), 1u);
}

TEST_F(PrgHolidayTest, ErasingDatesWithoutRowsChangesNothingAndClosingLeavesTheCalendar)
{
    ASSERT_TRUE(openHoliday());
    palette(palDelete, 255);
    clickRowHeader(grid(), 3);
    EXPECT_FALSE(editor->mfChanged);
    EXPECT_FALSE(gState().gfEdited);

    // The spy is made after the erase, so it counts only drawing caused by closing.
    QSignalSpy draws(&year->screen(), &YearScreen::monthsDrawn);
    QTest::mouseClick(editor->cmdBack, Qt::LeftButton);
    // The window is destroyed some time after the click, so the test keeps processing events until
    // the pointer is null.
    QTRY_VERIFY(editor.isNull());
    EXPECT_TRUE(year->isEnabled());
    EXPECT_EQ(frmInputPattern::load()->miScheduleMode, schSpecialDay);
    EXPECT_EQ(draws.count(), 0);
}

TEST_F(PrgHolidayTest, PrintButtonPrintsTheHolidayListWithThePaletteHidden)
{
    project.execute(QStringLiteral("INSERT INTO tblHoliday (fldMonth, fldDay, fldPattern, fldComment) VALUES (8, 15, 0, 'お盆')"));
    ASSERT_TRUE(openHoliday());
    expectPrintedBehindPalette(printFrom(editor, editor->cmdPrint, programFolder.path()), editor,
                               QStringLiteral("休日スケジュール"), pmHoliday, 1);
}

// The hidden table form of the holiday list (the print button's gesture) on A4 landscape: every
// cell's text prints whole inside its cell, "OFF" in a day column narrower on screen than it.
TEST_F(PrgHolidayTest, TheTableFormPrintsEachCellsWholeText)
{
    project.execute(QStringLiteral("INSERT INTO tblHoliday (fldMonth, fldDay, fldPattern, fldComment) VALUES (8, 15, 0, 'お盆')"));
    ASSERT_TRUE(openHoliday());
    ASSERT_EQ(grid().GetText(15, 8), QStringLiteral("OFF"));
    Printers::replaceForTest({{QStringLiteral("Office"), QString()}}, programFolder.path());
    // The click on the print button does not return while the dialog is open. The timer is
    // therefore set beforehand and fires inside the dialog's event loop, where the dialog can be
    // found and operated.
    QTimer::singleShot(0, [] {
        frmSetPrinter *dialog = frmSetPrinter::loaded();
        // A failed ASSERT leaves only this lambda; the test itself goes on to the checks after the
        // click.
        ASSERT_NE(dialog, nullptr);
        PromptSeam::queueAnswer(mbrYes);   // in table form
        PromptSeam::queueAnswer(mbrOk);    // printed
        // The table form is reached by a right-button release with Shift and Ctrl held, near the
        // button's left edge. The answers above must already be queued, in the order the prompts
        // come.
        QTest::mouseRelease(dialog->cmdPrint, Qt::RightButton, Qt::ShiftModifier | Qt::ControlModifier,
                            QPoint(8, dialog->cmdPrint->height() / 2));
        if (dialog->isVisible())
            QTest::mouseClick(dialog->cmdBack, Qt::LeftButton);
    });
    QTest::mouseClick(editor->cmdPrint, Qt::LeftButton);
    const QStringList written = Printers::writtenForTest();
    Printers::restorePlatform();
    ASSERT_FALSE(written.isEmpty());
    const QByteArray pdf = readWholeFile(written.back());
    // A4 landscape in points: 297 mm / 25.4 * 72 = 841.9 and 210 mm / 25.4 * 72 = 595.3.
    const QSizeF a4(841.9, 595.3);
    ASSERT_NEAR(pdfPageSizes(pdf).front().width(), a4.width(), 1);
    ASSERT_NEAR(pdfPageSizes(pdf).front().height(), a4.height(), 1);

    // The glyphs of "OFF" in a row, the last one's width in the print's font (9 points), and the
    // cell's right edge: the nearest line to the right of the text's start.
    QFont print(grid().font().family());
    print.setPointSizeF(9);
    // Font metrics give pixels at 96 to the inch, while PDF positions are in points at 72 to the
    // inch: an advance of 8 pixels becomes 6 points.
    const double lastWidth = QFontMetricsF(print).horizontalAdvance(QLatin1Char('F')) * 72.0 / 96.0;
    int found = 0;
    for (const PdfMarks &page : pdfPageMarks(pdf)) {
        const auto &glyphs = page.texts;
        // Adding to i instead of subtracting from size() keeps the unsigned arithmetic from
        // wrapping on a page with fewer than three glyphs.
        for (size_t i = 0; i + 2 < glyphs.size(); ++i) {
            if (glyphs[i].second + glyphs[i + 1].second + glyphs[i + 2].second != QStringLiteral("OFF")
                || glyphs[i + 2].first.y() != glyphs[i].first.y())
                continue;
            ++found;
            const QPointF start = glyphs[i].first;
            // Starts at the page's width, so text with no line to its right is still measured
            // against the paper. The half point below skips a line at the text's own start, and
            // the 20 points keep to corners near its height.
            double edge = page.page.width();
            for (const QPointF &corner : page.pathPoints)
                if (corner.x() > start.x() + 0.5 && std::abs(corner.y() - start.y()) < 20)
                    edge = std::min(edge, corner.x());
            EXPECT_LE(glyphs[i + 2].first.x() + lastWidth, edge) << "OFF at " << start.x() << " runs past its cell's edge";
        }
    }
    // One stored holiday gives one "OFF". Without this check the test would pass even if the
    // search matched nothing.
    EXPECT_EQ(found, 1);
}

} // namespace
