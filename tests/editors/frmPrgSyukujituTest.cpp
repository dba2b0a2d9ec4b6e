// The national holiday editor opened from the annual screen: painting the pattern cells in
// view mode, editing the list in edit mode, the defaults in "Master.dat", and what closing does
// to the annual screen. The project starts with the shipped holidays (17, in month order).

#include "core/HandledError.h"
#include "core/mdlDisplayText.h"
#include "editors/frmPrgSyukujitu.h"
#include "editors/mdlSyukujitu.h"
#include "platform/DatabaseFault.h"
#include "platform/MsgBoxCodes.h"
#include "platform/PromptSeam.h"
#include "platform/SystemBeep.h"
#include "tests/editors/SyukujituFixture.h"
#include "tests/editors/PrintFromScreen.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <sqlite3.h>

namespace {

// Checks the national holiday editor by comparing its grid with tblSyukujitu after each action. In
// view mode a click writes the palette's pattern through columns 3, 4 and 5 into fldSyukujitu,
// fldMonday and fldSunday; in edit mode a row click loads the entry boxes, and the buttons change
// the list itself. Rows are looked up by month and day, where a day above 31 is a rule: 52, 62 and
// 72 are the second, third and fourth Monday. Prompt answers are queued before the click that
// asks. GetText takes column before row; back, fore and the click helpers take row first.
constexpr std::uint32_t kHolidayColour = 0xC0C0FF;

// Shipped rows: 1 元日 (1/1), 2 成人の日 (1, 2nd Monday), 5 春分の日 (3/35), 6 昭和の日 (4/29),
// 17 国民の休日 (13/36).
using PrgSyukujituTest = SyukujituFixture;

TEST_F(PrgSyukujituTest, ShowsTheHolidaysWithThePatternsTheyCanTake)
{
    // Gives the first row one cell of each kind: 0 shows as "OFF", 4 as its number, and the Sunday
    // field, left alone, as an empty white cell.
    project.execute(QStringLiteral("UPDATE tblSyukujitu SET fldSyukujitu = 0, fldMonday = 4 WHERE fldMonth = 1 AND fldDay = 1"));
    ASSERT_TRUE(openEditor());
    EXPECT_EQ(editor->windowTitle(), QStringLiteral("祝日スケジュール"));
    EXPECT_EQ(frmInputPattern::load()->miScheduleMode, schNationalHoliday);
    // The palette's comment entries are switched off while this editor is open; the closing test
    // checks that they come back.
    EXPECT_FALSE(frmInputPattern::load()->chkComment->isEnabled());
    EXPECT_FALSE(frmInputPattern::load()->cboComment1->isEnabled());
    EXPECT_FALSE(frameInside());
    EXPECT_TRUE(editor->cmdPrint->isEnabled());

    // Compared with the function that words the rule, so a change of wording does not break the
    // test.
    EXPECT_EQ(grid().GetText(1, 1), gfnsHolidayRuleToStr(1, 1));
    EXPECT_EQ(grid().GetText(2, 1), QStringLiteral("元日"));
    EXPECT_EQ(grid().GetText(3, 1), QStringLiteral("OFF"));
    EXPECT_EQ(back(grid(), 1, 3), kHolidayColour);
    EXPECT_EQ(grid().GetText(4, 1), QStringLiteral("4"));
    EXPECT_EQ(grid().GetText(5, 1), QString());
    EXPECT_EQ(back(grid(), 1, 5), 0xFFFFFFu);
    EXPECT_EQ(back(grid(), 1, 1), 0xE2E2E2u);
    // The n-th weekday and the citizens' rule have no substitute or Sunday pattern.
    EXPECT_EQ(grid().GetText(2, 2), QStringLiteral("成人の日"));
    EXPECT_EQ(back(grid(), 2, 4), 0u);
    EXPECT_EQ(grid().GetText(2, 17), QStringLiteral("国民の休日"));
    EXPECT_EQ(back(grid(), 17, 5), 0u);
    EXPECT_EQ(grid().GetText(2, 18), QString());
    EXPECT_TRUE(grid().ColHidden(6));
    EXPECT_TRUE(grid().ColHidden(7));
}

TEST_F(PrgSyukujituTest, ClicksWriteTheFieldOfTheirColumn)
{
    // Done before the editor opens, so that grid and table both start with every pattern clear.
    resetPatterns(255);
    ASSERT_TRUE(openEditor());
    palette(palRegister, 12);
    clickCell(grid(), 6, 5);   // 昭和の日, Sunday pattern
    // The three values are the holiday, substitute and Sunday patterns in that order; a click in
    // column 5 may change only the last.
    EXPECT_EQ(patterns(4, 29), (QVariantList{255, 255, 12}));
    EXPECT_EQ(grid().GetText(5, 6), QStringLiteral("12"));
    EXPECT_EQ(fore(grid(), 6, 5), 0x0000FFu);
    EXPECT_EQ(back(grid(), 6, 5), kHolidayColour);
    EXPECT_TRUE(gState().gfEdited);

    // Refused with a beep: the substitute of an n-th weekday, a row without a holiday.
    const int beeps = SystemBeep::count();
    clickCell(grid(), 2, 4);
    clickCell(grid(), 20, 3);
    EXPECT_EQ(SystemBeep::count(), beeps + 2);
    EXPECT_EQ(patterns(1, 52), (QVariantList{255, 255, 255}));

    // Erasing stores 255 and shows an empty white cell; a row already clear writes nothing.
    palette(palDelete, 255);
    clickCell(grid(), 6, 5);
    EXPECT_EQ(patterns(4, 29), (QVariantList{255, 255, 255}));
    EXPECT_EQ(grid().GetText(5, 6), QString());
    EXPECT_EQ(back(grid(), 6, 5), 0xFFFFFFu);
    // The paint above raised the flag, so it is lowered by hand; otherwise the next check could
    // not tell whether erasing an already clear cell counts as a change.
    gState().gfEdited = false;
    clickCell(grid(), 1, 3);
    EXPECT_FALSE(gState().gfEdited);
    EXPECT_EQ(grid().GetText(3, 1), QString());
}

TEST_F(PrgSyukujituTest, BlocksKeepToThePatternColumnsAndTheHolidays)
{
    // Each case gives the three pattern fields expected for a fixed day and for an n-th weekday,
    // because the same block treats the two kinds of row differently.
    struct Case {
        const char *what;
        std::function<void(PrgSyukujituTest &)> gesture;
        QVariantList firstDay, comingOfAge;   // 元日 (1/1) and 成人の日 (1, 2nd Monday)
        int written;                          // rows whose fldSyukujitu became 7
        bool beep;
    };
    const QVariantList none{255, 255, 255};
    const Case cases[] = {
        {"drag over columns 3-5: an n-th weekday only takes its holiday pattern",
         [](PrgSyukujituTest &t) { dragCells(t.grid(), 1, 3, 2, 5); }, {7, 7, 7}, {7, 255, 255}, 2, false},
        {"drag over columns 4-5 passes the n-th weekday over",
         [](PrgSyukujituTest &t) { dragCells(t.grid(), 1, 4, 2, 5); }, {255, 7, 7}, none, 0, false},
        {"the header of column 3: every holiday", [](PrgSyukujituTest &t) { clickColumnHeader(t.grid(), 3); },
         {7, 255, 255}, {7, 255, 255}, 17, false},
        {"a row header: columns 3-5 of that row", [](PrgSyukujituTest &t) { clickRowHeader(t.grid(), 1); },
         {7, 7, 7}, none, 1, false},
        {"the header of column 1 beeps", [](PrgSyukujituTest &t) { clickColumnHeader(t.grid(), 1); }, none, none, 0,
         true},
    };
    ASSERT_TRUE(openEditor());
    for (const Case &test : cases) {
        SCOPED_TRACE(test.what);
        // All patterns go back to 255 between cases, so a 7 found afterwards was written by the
        // current gesture.
        resetPatterns(255);
        palette(palRegister, 7);
        const int beeps = SystemBeep::count();
        test.gesture(*this);
        EXPECT_EQ(patterns(1, 1), test.firstDay);
        EXPECT_EQ(patterns(1, 52), test.comingOfAge);
        // This counts the first pattern field alone. The drag over columns 4 and 5 therefore
        // expects 0 here, though it writes both other fields of the first row.
        EXPECT_EQ(project.scalar(QStringLiteral("SELECT COUNT(*) FROM tblSyukujitu WHERE fldSyukujitu = 7")).toInt(),
                  test.written);
        // Only whether it beeped matters, not how often. A block that passes over black cells
        // stays silent, unlike a single click on one.
        EXPECT_EQ(SystemBeep::count() > beeps, test.beep);
        EXPECT_EQ(back(grid(), 2, 4), 0u);
        EXPECT_TRUE(editor->isEnabled());
    }
}

// A holiday the grid shows but the table lost: registering on it is an internal error that ends
// the program; erasing passes it over.
TEST_F(PrgSyukujituTest, AHolidayGoneFromTheTableIsFatalOnlyToARegister)
{
    ASSERT_TRUE(openEditor());
    // Deleted after the editor has loaded, so row 6 still shows a holiday that the table no longer
    // has.
    project.execute(QStringLiteral("DELETE FROM tblSyukujitu WHERE fldMonth = 4 AND fldDay = 29"));
    palette(palDelete, 255);
    clickCell(grid(), 6, 3);
    EXPECT_FALSE(gState().gfEdited);

    palette(palRegister, 3);
    // The screens run threads of their own: the child starts afresh instead of forking them.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // In the threadsafe style the child process runs this test again from its start up to here.
    // The parent sees only the exit code and stderr, so the prompt handler writes the message
    // there. If the click returns, the statement ends without an exit and the check fails.
    EXPECT_EXIT(
        {
            PromptSeam::setScripted(true, [](const QString &what) {
                std::fprintf(stderr, "[%s]\n", what.toUtf8().constData());
            });
            clickCell(grid(), 6, 3);
            std::fprintf(stderr, "still running\n");
        },
        testing::ExitedWithCode(EXIT_FAILURE), "内部エラーが発生しました。");
}

TEST_F(PrgSyukujituTest, SchoolEditionPaintsAllThreeFieldsFromOneColumn)
{
    gState().gfSchoolMode = true;
    resetPatterns(255);
    ASSERT_TRUE(openEditor());
    EXPECT_TRUE(grid().ColHidden(4));
    EXPECT_TRUE(grid().ColHidden(5));
    palette(palRegister, 3);
    // The row is an n-th weekday, which in the ordinary edition takes only its holiday pattern and
    // keeps 255 in the other two. Here one click fills all three fields.
    clickCell(grid(), 2, 3);
    EXPECT_EQ(patterns(1, 52), (QVariantList{3, 3, 3}));
}

TEST_F(PrgSyukujituTest, ClosingRecomputesAfterAPaintAndLaysOutAfterAListChange)
{
    gState().giStartYear = 2027;   // 1 January 2027 is a Friday: shown in the first month
    ASSERT_TRUE(openYear());
    year->cboYear->setCurrentIndex(0);
    // Setting the index from code does not make a QComboBox emit activated, so the signal is sent
    // by hand, as if the user had picked the entry.
    emit year->cboYear->activated(0);
    year->cboMonth->setCurrentIndex(0);
    emit year->cboMonth->activated(0);
    // Confirms that the first month grid shows January 2027; the cell read further down depends on
    // it.
    ASSERT_EQ(year->sstMonth[0]->Tag(), QStringLiteral("2027/1/"));
    // Connected after the year and month have been chosen, so the drawing those cause is not
    // counted.
    QSignalSpy layouts(&year->screen(), &YearScreen::monthsDrawn);

    // Neither: nothing is redone.
    QTest::mouseClick(year->cmdShowPrgTunen[1], Qt::LeftButton);
    editor = frmPrgSyukujitu::loaded();
    QTest::mouseClick(editor->cmdBack, Qt::LeftButton);
    QTRY_VERIFY(editor.isNull());
    EXPECT_EQ(layouts.count(), 0);
    EXPECT_TRUE(frmInputPattern::load()->chkComment->isEnabled());

    // A paint: recomputed, not laid out.
    QTest::mouseClick(year->cmdShowPrgTunen[1], Qt::LeftButton);
    editor = frmPrgSyukujitu::loaded();
    palette(palRegister, 44);
    clickCell(grid(), 1, 3);
    QTest::mouseClick(editor->cmdBack, Qt::LeftButton);
    QTRY_VERIFY(editor.isNull());
    EXPECT_EQ(layouts.count(), 0);
    // Column 6 is Friday in a week that starts on Sunday. The new pattern shows here although no
    // layout was signalled, so the values were refreshed in place.
    EXPECT_EQ(year->sstMonth[0]->GetText(6, 2), QStringLiteral("44"));   // Friday the 1st
    EXPECT_TRUE(year->isEnabled());

    // A list change: laid out afresh.
    QTest::mouseClick(year->cmdShowPrgTunen[1], Qt::LeftButton);
    editor = frmPrgSyukujitu::loaded();
    editMode(true);
    // A click in the first column of row 2 selects that holiday for the delete button. The editor
    // is then closed straight from edit mode.
    QTest::mouseClick(grid().viewport(), Qt::LeftButton, {}, cellCentre(grid(), 2, 1));
    PromptSeam::queueAnswer(mbrYes);
    QTest::mouseClick(editor->cmdDelete, Qt::LeftButton);
    QTest::mouseClick(editor->cmdBack, Qt::LeftButton);
    QTRY_VERIFY(editor.isNull());
    EXPECT_EQ(layouts.count(), 1);
    // The project has one holiday fewer than the 17 it started with.
    EXPECT_EQ(holidays(), 16);
}

// Another program takes the project while the editor is open: 戻る tells the lock once, whether
// the annual screen is recomputed (a paint) or laid out afresh (a list change), and gives that
// screen back usable, the editor closed and no busy pointer left.
TEST_F(PrgSyukujituTest, BackUnderAHeldProjectGivesTheAnnualScreenBack)
{
    const QString path = programFile(QStringLiteral("QVR-PC.dat"));
    // Both passes use the same project, so the second begins with the pattern painted in the
    // first.
    for (const bool listChange : {false, true}) {
        SCOPED_TRACE(listChange);
        ASSERT_TRUE(openEditor());
        if (listChange) {
            editMode(true);
            QTest::mouseClick(grid().viewport(), Qt::LeftButton, {}, cellCentre(grid(), 2, 1));
            PromptSeam::queueAnswer(mbrYes);
            QTest::mouseClick(editor->cmdDelete, Qt::LeftButton);
            // Leaves edit mode while the project can still be reached, so the only action under
            // the fault is the click on the back button.
            editMode(false);
        } else {
            palette(palRegister, 44);
            clickCell(grid(), 1, 3);
        }
        // The list of shown prompts keeps growing, and the delete confirmation may already be in
        // it, so the test compares against its size at this point.
        const size_t before = PromptSeam::shown().size();
        // Answers busy for each access to the project except opening it. Opens and other files get
        // 0, which injects no error.
        setDatabaseFault([&](const QString &file, const QString &, DbAccess access) {
            return access != DbAccess::Open && file == path ? SQLITE_BUSY : 0;
        });
        PromptSeam::queueAnswer(mbrOk);
        QTest::mouseClick(editor->cmdBack, Qt::LeftButton);
        // Removed as soon as the click returns, so the waiting and the checks that follow run
        // without the fault.
        setDatabaseFault({});
        QTRY_VERIFY(editor.isNull());
        // Exactly one more prompt: the user hears of the lock once, even if several accesses fail
        // while the screen is brought up to date.
        ASSERT_EQ(PromptSeam::shown().size(), before + 1);
        EXPECT_EQ(PromptSeam::shown().back().text, gfnsHeldFileCause() + QStringLiteral(": ") + path);
        EXPECT_TRUE(year->isVisible());
        EXPECT_TRUE(year->isEnabled());
        EXPECT_TRUE(year->cmdBack->isEnabled());
        EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    }
}

// ---- edit mode

TEST_F(PrgSyukujituTest, EditModeStartsOnTheFirstEmptyRowAndANewHolidayFillsIt)
{
    ASSERT_TRUE(openEditor());
    editMode(true);
    EXPECT_TRUE(frameInside());
    EXPECT_FALSE(frmInputPattern::load()->isVisible());
    // The 17 shipped holidays fill the first rows, so 18 is the first empty one. It offers 1
    // January as a fixed day until something is typed.
    EXPECT_EQ(editor->lblSyukujituNo->text(), QStringLiteral("18"));
    EXPECT_EQ(editor->txtComment->text(), QString());
    EXPECT_TRUE(editor->optSyukujitu[0]->isChecked());
    EXPECT_EQ(editor->txtMonth->text(), QStringLiteral("1"));
    EXPECT_EQ(editor->txtDay->text(), QStringLiteral("1"));

    // The third Monday of June.
    typeName(QStringLiteral("創立記念日"));
    typeNumber(editor->txtMonth, QStringLiteral("6"));
    QTest::mouseClick(editor->optSyukujitu[1], Qt::LeftButton);
    EXPECT_FALSE(editor->txtDay->isEnabled());
    // Both lists count from zero: index 2 is the third week and index 1 is Monday, which together
    // are stored as day 62.
    editor->cboWeekNo->setCurrentIndex(2);
    editor->cboWeek->setCurrentIndex(1);
    QTest::mouseClick(editor->cmdSet, Qt::LeftButton);
    EXPECT_EQ(name(6, 62), QStringLiteral("創立記念日"));
    EXPECT_EQ(patterns(6, 62), (QVariantList{255, 255, 255}));
    // While edit mode lasts, the new holiday stays in the row where it was entered, and the entry
    // moves on to row 19.
    EXPECT_EQ(grid().GetText(1, 18), gfnsHolidayRuleToStr(6, 62));
    EXPECT_EQ(back(grid(), 18, 4), 0u);
    EXPECT_EQ(editor->lblSyukujituNo->text(), QStringLiteral("19"));
    EXPECT_TRUE(gState().gfEdited);

    // Leaving edit mode puts the list in order.
    editMode(false);
    EXPECT_FALSE(frameInside());
    EXPECT_TRUE(frmInputPattern::load()->isVisible());
    // Nine holidays fall before June, so the new one moves from row 18 to row 10 and pushes the
    // July holiday to row 11.
    EXPECT_EQ(grid().GetText(2, 10), QStringLiteral("創立記念日"));
    EXPECT_EQ(grid().GetText(2, 11), QStringLiteral("海の日"));
}

TEST_F(PrgSyukujituTest, AFullListStartsAndStaysOnTheLastRow)
{
    // Eight more holidays bring the list from 17 to 25, its last row, so there is no empty row to
    // start on.
    for (int day = 1; day <= 8; ++day)
        project.execute(QStringLiteral("INSERT INTO tblSyukujitu (fldMonth, fldDay, fldName) VALUES (12, ?, ?)"),
                        {day, QStringLiteral("冬%1").arg(day)});
    ASSERT_TRUE(openEditor());
    editMode(true);
    EXPECT_EQ(editor->lblSyukujituNo->text(), QStringLiteral("25"));
    // The citizens' holiday is stored under month 13, so it sorts after the December rows just
    // added. Its date is a rule, which is why the month box is off.
    EXPECT_EQ(editor->txtComment->text(), QStringLiteral("国民の休日"));
    EXPECT_FALSE(editor->txtMonth->isEnabled());
    PromptSeam::queueAnswer(mbrYes);
    QTest::mouseClick(editor->cmdSet, Qt::LeftButton);
    EXPECT_EQ(PromptSeam::shown().back().number, 5);
    // After a save the entry normally moves down one row; on row 25 it has to stay.
    EXPECT_EQ(editor->lblSyukujituNo->text(), QStringLiteral("25"));
    EXPECT_EQ(name(13, 36), QStringLiteral("国民の休日"));
}

TEST_F(PrgSyukujituTest, EnterMovesThroughTheEntriesInTheirOrder)
{
    ASSERT_TRUE(openEditor());
    editMode(true);
    editor->activateWindow();
    // A widget gets the keyboard focus only in the active window. Without this focusWidget() could
    // return null and each step would fail.
    QApplication::setActiveWindow(editor);
    // Sets the focus, presses Enter and returns the widget that has the focus afterwards, so each
    // expectation below reads as from and to.
    const auto enterFrom = [this](QWidget *from) {
        from->setFocus();
        QTest::keyClick(from, Qt::Key_Return);
        return QApplication::focusWidget();
    };
    EXPECT_EQ(enterFrom(editor->txtComment), editor->txtMonth);
    EXPECT_EQ(enterFrom(editor->txtMonth), editor->optSyukujitu[0]);
    EXPECT_EQ(enterFrom(editor->optSyukujitu[0]), editor->txtDay);
    EXPECT_EQ(enterFrom(editor->txtDay), editor->cmdSet);
    // With the weekday kind chosen, Enter goes from the month to the checked button, then through
    // the two lists instead of the day box.
    QTest::mouseClick(editor->optSyukujitu[1], Qt::LeftButton);
    EXPECT_EQ(enterFrom(editor->txtMonth), editor->optSyukujitu[1]);
    EXPECT_EQ(enterFrom(editor->optSyukujitu[1]), editor->cboWeekNo);
    EXPECT_EQ(enterFrom(editor->cboWeekNo), editor->cboWeek);
    EXPECT_EQ(enterFrom(editor->cboWeek), editor->cmdSet);
    EXPECT_EQ(holidays(), 17);   // Enter saves nothing
}

TEST_F(PrgSyukujituTest, AnExistingDateEnteredAnewRenamesThatHolidayWhenConfirmed)
{
    ASSERT_TRUE(openEditor());
    editMode(true);
    // Only the name is typed. The empty row already offers 1 January, so saving meets the holiday
    // stored under that date.
    typeName(QStringLiteral("お正月"));
    PromptSeam::queueAnswer(mbrYes);
    QTest::mouseClick(editor->cmdSet, Qt::LeftButton);   // 1 January
    ASSERT_EQ(PromptSeam::shown().back().number, 6);
    EXPECT_EQ(name(1, 1), QStringLiteral("お正月"));
    // Still 17: the confirmed entry renames the stored row and adds none, and row 18 stays empty.
    EXPECT_EQ(holidays(), 17);
    EXPECT_EQ(grid().GetText(2, 1), QStringLiteral("お正月"));
    EXPECT_EQ(grid().GetText(2, 18), QString());
    // The clerk goes on below the holiday written, not below the empty row chosen before.
    EXPECT_EQ(editor->lblSyukujituNo->text(), QStringLiteral("2"));
    EXPECT_EQ(editor->txtComment->text(), grid().GetText(2, 2));

    QTest::mouseClick(grid().viewport(), Qt::LeftButton, {}, cellCentre(grid(), 18, 1));
    ASSERT_EQ(editor->lblSyukujituNo->text(), QStringLiteral("18"));
    editor->txtComment->setText(QStringLiteral("元旦"));
    editor->txtMonth->setText(QStringLiteral("1"));
    // Answering no to the same question must leave the stored name as it was.
    PromptSeam::queueAnswer(mbrNo);
    QTest::mouseClick(editor->cmdSet, Qt::LeftButton);
    EXPECT_EQ(name(1, 1), QStringLiteral("お正月"));
}

TEST_F(PrgSyukujituTest, ChangingAHolidayAsksAndKeepsItsPatternsAsItsKindAllows)
{
    // Three different values make it visible which pattern survives each change of kind.
    project.execute(QStringLiteral("UPDATE tblSyukujitu SET fldSyukujitu = 1, fldMonday = 2, fldSunday = 3 WHERE fldMonth = 4"));
    ASSERT_TRUE(openEditor());
    editMode(true);
    QTest::mouseClick(grid().viewport(), Qt::LeftButton, {}, cellCentre(grid(), 6, 1));   // 昭和の日
    ASSERT_EQ(editor->lblSyukujituNo->text(), QStringLiteral("6"));
    EXPECT_EQ(editor->txtMonth->text(), QStringLiteral("4"));
    EXPECT_EQ(editor->txtDay->text(), QStringLiteral("29"));

    // Onto another holiday's date: refused.
    typeNumber(editor->txtDay, QStringLiteral("3"));
    typeNumber(editor->txtMonth, QStringLiteral("5"));
    typeNumber(editor->txtDay, QStringLiteral("3"));
    PromptSeam::queueAnswer(mbrOk);
    QTest::mouseClick(editor->cmdSet, Qt::LeftButton);
    // Moving an existing holiday onto a taken date is refused with message 18, whereas entering a
    // taken date in an empty row asks whether to rename, with message 6.
    EXPECT_EQ(PromptSeam::shown().back().number, 18);
    EXPECT_EQ(patterns(4, 29), (QVariantList{1, 2, 3}));

    // Into the fourth Monday in April: an n-th weekday keeps only its holiday pattern.
    typeNumber(editor->txtMonth, QStringLiteral("4"));
    QTest::mouseClick(editor->optSyukujitu[1], Qt::LeftButton);
    // Index 3 is the fourth week and index 1 is Monday, stored as day 72.
    editor->cboWeekNo->setCurrentIndex(3);
    editor->cboWeek->setCurrentIndex(1);
    PromptSeam::queueAnswer(mbrYes);
    QTest::mouseClick(editor->cmdSet, Qt::LeftButton);
    EXPECT_EQ(PromptSeam::shown().back().number, 5);
    // The old date has no row left: the holiday was moved to its new key, not copied.
    EXPECT_TRUE(patterns(4, 29).isEmpty());
    EXPECT_EQ(patterns(4, 72), (QVariantList{1, 255, 255}));
    EXPECT_EQ(back(grid(), 6, 4), 0u);
    EXPECT_EQ(grid().GetText(4, 6), QString());

    // And back to a fixed day: the cells turn white again, empty.
    QTest::mouseClick(grid().viewport(), Qt::LeftButton, {}, cellCentre(grid(), 6, 1));
    ASSERT_EQ(editor->lblSyukujituNo->text(), QStringLiteral("6"));
    QTest::mouseClick(editor->optSyukujitu[0], Qt::LeftButton);
    typeNumber(editor->txtDay, QStringLiteral("29"));
    PromptSeam::queueAnswer(mbrYes);
    QTest::mouseClick(editor->cmdSet, Qt::LeftButton);
    // The patterns dropped by the first change do not return; only the holiday pattern has lasted
    // through both.
    EXPECT_EQ(patterns(4, 29), (QVariantList{1, 255, 255}));
    EXPECT_EQ(back(grid(), 6, 4), 0xFFFFFFu);
}

TEST_F(PrgSyukujituTest, TheEquinoxRowTakesANewNameOnly)
{
    ASSERT_TRUE(openEditor());
    editMode(true);
    QTest::mouseClick(grid().viewport(), Qt::LeftButton, {}, cellCentre(grid(), 5, 1));   // 春分の日
    EXPECT_FALSE(editor->txtMonth->isEnabled());
    EXPECT_FALSE(editor->optSyukujitu[0]->isEnabled());
    // An equinox is neither a fixed day nor an n-th weekday, so neither button is checked and the
    // date entries are off.
    EXPECT_FALSE(editor->optSyukujitu[0]->isChecked());
    EXPECT_FALSE(editor->optSyukujitu[1]->isChecked());
    EXPECT_FALSE(editor->txtDay->isEnabled());
    typeName(QStringLiteral("春の日"));
    PromptSeam::queueAnswer(mbrYes);
    QTest::mouseClick(editor->cmdSet, Qt::LeftButton);
    EXPECT_EQ(name(3, 35), QStringLiteral("春の日"));
    EXPECT_EQ(holidays(), 17);
}

TEST_F(PrgSyukujituTest, DeletingAsksAndEmptiesTheRow)
{
    ASSERT_TRUE(openEditor());
    editMode(true);
    QTest::mouseClick(grid().viewport(), Qt::LeftButton, {}, cellCentre(grid(), 17, 1));   // 国民の休日
    // First refused, then confirmed: the row must survive a no, and only a yes may remove it.
    PromptSeam::queueAnswer(mbrNo);
    QTest::mouseClick(editor->cmdDelete, Qt::LeftButton);
    EXPECT_EQ(name(13, 36), QStringLiteral("国民の休日"));
    PromptSeam::queueAnswer(mbrYes);
    QTest::mouseClick(editor->cmdDelete, Qt::LeftButton);
    EXPECT_EQ(PromptSeam::shown().back().number, 1);
    EXPECT_EQ(holidays(), 16);
    // The row is emptied in place, and the entry boxes are cleared with it.
    EXPECT_EQ(grid().GetText(2, 17), QString());
    EXPECT_EQ(editor->txtComment->text(), QString());
}

TEST_F(PrgSyukujituTest, TheEntryBoxesKeepTheirLimits)
{
    ASSERT_TRUE(openEditor());
    editMode(true);
    const int beeps = SystemBeep::count();
    // Sixteen characters of two bytes each make 32 bytes; the last one is refused, which leaves 15
    // characters or 30 bytes.
    typeName(QStringLiteral("あいうえおかきくけこさしすせそた"));   // 32 bytes
    EXPECT_EQ(editor->txtComment->text(), QStringLiteral("あいうえおかきくけこさしすせそ"));
    typeNumber(editor->txtMonth, QStringLiteral("13"));
    EXPECT_EQ(editor->txtMonth->text(), QStringLiteral("12"));
    QTest::keyClicks(editor->txtMonth, QStringLiteral("a"));
    EXPECT_EQ(editor->txtMonth->text(), QStringLiteral("12"));
    // At least one beep for each refused entry: the name that is too long, month 13 and the
    // letter.
    EXPECT_GE(SystemBeep::count(), beeps + 3);

    // 29 February is a fixed day; the 30th is not.
    typeNumber(editor->txtMonth, QStringLiteral("2"));
    // The day is cut to the longest February, so 30 becomes 29, a date the list accepts. The month
    // has to be typed first, as the limit depends on it.
    typeNumber(editor->txtDay, QStringLiteral("30"));
    EXPECT_EQ(editor->txtDay->text(), QStringLiteral("29"));
    typeName(QStringLiteral("閏日"));
    QTest::mouseClick(editor->cmdSet, Qt::LeftButton);
    EXPECT_EQ(name(2, 29), QStringLiteral("閏日"));
}

// ---- the defaults

TEST_F(PrgSyukujituTest, ReadingTheDefaultsReplacesTheListAndTheSchoolEditionTurnsThemOff)
{
    gState().gfSchoolMode = true;
    // Leaves only the January and February holidays, so a count of 17 afterwards shows that the
    // defaults were read.
    project.execute(QStringLiteral("DELETE FROM tblSyukujitu WHERE fldMonth > 2"));
    ASSERT_TRUE(openEditor());
    editMode(true);
    PromptSeam::queueAnswer(mbrYes);
    QTest::mouseClick(editor->cmdReadMaster, Qt::LeftButton);
    EXPECT_EQ(PromptSeam::shown().back().number, 35);
    EXPECT_EQ(holidays(), 17);
    EXPECT_EQ(patterns(4, 29), (QVariantList{0, 0, 0}));
    // The school edition sets the patterns to 0, but an n-th weekday keeps 255 in the two fields
    // it cannot use. Painting in that edition, by contrast, fills all three.
    EXPECT_EQ(patterns(1, 52), (QVariantList{0, 255, 255}));
    for (int row = 1; row <= 17; ++row)
        EXPECT_EQ(grid().GetText(3, row), QStringLiteral("OFF")) << row;
    // The list has been replaced, so the entry starts again at row 1 instead of the first empty
    // row.
    EXPECT_EQ(editor->lblSyukujituNo->text(), QStringLiteral("1"));
    EXPECT_TRUE(gState().gfEdited);
}

TEST_F(PrgSyukujituTest, SavingTheDefaultsStoresTheListWithoutPatterns)
{
    // Gives the rows patterns, so the test can show that they are left out of the saved defaults.
    project.execute(QStringLiteral("UPDATE tblSyukujitu SET fldSyukujitu = 5"));
    project.execute(QStringLiteral("INSERT INTO tblSyukujitu (fldMonth, fldDay, fldName, fldSyukujitu) VALUES (6, 1, '開校記念日', 9)"));
    ASSERT_TRUE(openEditor());
    editMode(true);
    PromptSeam::queueAnswer(mbrYes);
    QTest::mouseClick(editor->cmdSaveMaster, Qt::LeftButton);
    EXPECT_EQ(PromptSeam::shown().back().number, 36);
    // Saving the defaults writes to "Master.dat" and leaves the project alone: it does not count
    // as edited, and its own pattern 9 is still there.
    EXPECT_FALSE(gState().gfEdited);
    EXPECT_EQ(patterns(6, 1), (QVariantList{9, 255, 255}));

    Database master(programFile(QStringLiteral("Master.dat")), Database::Mode::ReadOnly);
    // The 17 shipped holidays and the one added above.
    EXPECT_EQ(master.scalar(QStringLiteral("SELECT COUNT(*) FROM tblSyukujitu")).toInt(), 18);
    EXPECT_EQ(master.scalar(QStringLiteral("SELECT fldName FROM tblSyukujitu WHERE fldMonth = 6 AND fldDay = 1")).toString(),
              QStringLiteral("開校記念日"));
    EXPECT_EQ(master.scalar(QStringLiteral("SELECT COUNT(*) FROM tblSyukujitu WHERE fldSyukujitu <> 255 OR fldMonday "
                                           "<> 255 OR fldSunday <> 255"))
                  .toInt(),
              0);
}

// Reading defaults that cannot be read leaves the project's list as it was.
TEST_F(PrgSyukujituTest, AFailedReadOfTheDefaultsKeepsTheList)
{
    // Renaming the table leaves a database that opens but has no list to read, so the failure
    // comes after opening. It is closed again before the read is tried.
    Database master(programFile(QStringLiteral("Master.dat")));
    master.execute(QStringLiteral("ALTER TABLE tblSyukujitu RENAME TO tblGone"));
    master.close();
    EXPECT_THROW(gsbReadSyukujituDefaults(project, programFile(QStringLiteral("Master.dat")), false), DbError);
    EXPECT_EQ(holidays(), 17);
    // The second kind of failure is a file that does not exist. It must raise the same error and
    // leave the list of 17 untouched.
    EXPECT_THROW(gsbReadSyukujituDefaults(project, programFile(QStringLiteral("none.dat")), false), DbError);
    EXPECT_EQ(holidays(), 17);
}

TEST_F(PrgSyukujituTest, PrintButtonPrintsTheRulesAndShowsThePaletteOnlyOutsideTheEntryFrame)
{
    ASSERT_TRUE(openEditor());
    expectPrintedBehindPalette(printFrom(editor, editor->cmdPrint, programFolder.path()), editor,
                               QStringLiteral("祝日スケジュール"), pmNationalHoliday, 1);

    editMode(true);
    // Edit mode has already hidden the palette, so printing from here must not bring it back when
    // the editor is enabled again.
    const PrintRun run = printFrom(editor, editor->cmdPrint, programFolder.path());
    EXPECT_EQ(run.pages, 1);
    EXPECT_TRUE(editor->isEnabled());
    EXPECT_FALSE(frmInputPattern::loaded()->isVisible());
}

} // namespace
