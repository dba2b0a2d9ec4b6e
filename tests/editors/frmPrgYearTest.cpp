// The annual special-day screen as the program opens it: its palette, the project it holds
// open, painting through it, closing and opening again.

#include "core/mdlFile.h"
#include "platform/DatabaseFault.h"
#include "platform/SystemBeep.h"
#include "tests/editors/EditorFixture.h"
#include "tests/editors/PrintFromScreen.h"
#include "tests/editors/ProjectOpenFaults.h"

#include "platform/PromptSeam.h"

#include <QComboBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QKeyEvent>
#include <QPushButton>

namespace {

class PrgYearTest : public EditorFixture {};

TEST_F(PrgYearTest, OpensWithItsPaletteOnTheMonthsAroundToday)
{
    ASSERT_TRUE(openYear());
    const QDate today = QDate::currentDate();
    EXPECT_TRUE(year->isVisible());
    EXPECT_TRUE(year->isEnabled());
    EXPECT_EQ(year->windowTitle(), QStringLiteral("年間スケジュール"));
    ASSERT_TRUE(frmInputPattern::loaded());
    EXPECT_TRUE(frmInputPattern::load()->isVisible());
    EXPECT_EQ(frmInputPattern::load()->miScheduleMode, schSpecialDay);
    EXPECT_EQ(year->screen().miNowYear, today.year());
    EXPECT_EQ(year->screen().miNowMonth, today.month());
    EXPECT_EQ(year->sstMonth[0]->Tag(), QStringLiteral("%1/%2/").arg(today.year()).arg(today.month()));
    EXPECT_EQ(year->cmdToday->text(), QStringLiteral("今日　") + today.toString(QStringLiteral("yyyy/M/d")));
    EXPECT_TRUE(year->cmdPrint->isEnabled());
}

// Each month's heading ("２０２６年　１２月", the frame's bold title) is not cut by the weekday
// row of its grid.
TEST_F(PrgYearTest, MonthHeadingsStandAboveTheirWeekdayRows)
{
    ASSERT_TRUE(openYear());
    for (int g = 0; g < 6; ++g) {
        SCOPED_TRACE(g);
        EXPECT_LE(QFontMetrics(year->fraMonth[g]->font()).height(), year->sstMonth[g]->y());
        EXPECT_LE(year->sstMonth[g]->geometry().bottom(), year->fraMonth[g]->height());
    }
}

TEST_F(PrgYearTest, TodayAfterTheSpanOpensOnJulyOfTheLastYear)
{
    gState().giStartYear = QDate::currentDate().year() - 10;
    ASSERT_TRUE(openYear());
    EXPECT_EQ(year->screen().miNowYear, gState().giStartYear + 9);
    EXPECT_EQ(year->screen().miNowMonth, 7);
    EXPECT_EQ(year->sstMonth[5]->Tag(), QStringLiteral("%1/12/").arg(gState().giStartYear + 9));
}

TEST_F(PrgYearTest, PaintingADayWritesItAndMarksTheProjectEdited)
{
    ASSERT_TRUE(openYear());
    palette(palRegister, 7, QStringLiteral("遠足"));
    SpreadGrid &grid = *year->sstMonth[0];
    // The cell below the first day number of the month.
    int col = 1;
    while (grid.GetText(col, 1).isEmpty())
        ++col;
    clickCell(grid, 2, col);
    const QDate first = QDate::fromString(grid.Tag() + QStringLiteral("1"), QStringLiteral("yyyy/M/d"));
    EXPECT_EQ(project.scalar(QStringLiteral("SELECT fldPattern FROM tblYear WHERE fldYear = ? AND fldMonth = ? AND "
                                            "fldDay = 1 AND fldComment = '遠足'"),
                             {first.year(), first.month()})
                  .toInt(),
              7);
    EXPECT_TRUE(gState().gfEdited);
    EXPECT_EQ(grid.GetText(col, 2), QStringLiteral("7"));
}

TEST_F(PrgYearTest, BackClosesThePaletteAndAReopenStartsAfresh)
{
    ASSERT_TRUE(openYear());
    QTest::mouseClick(year->cmdNextMonth, Qt::LeftButton);
    QTest::mouseClick(year->lblZoom[2], Qt::LeftButton);
    ASSERT_TRUE(year->screen().mfZoomUp);

    QTest::mouseClick(year->cmdBack, Qt::LeftButton);
    QTRY_VERIFY(year.isNull());
    EXPECT_FALSE(frmInputPattern::loaded());

    ASSERT_TRUE(openYear());
    EXPECT_FALSE(year->screen().mfZoomUp);
    EXPECT_EQ(year->screen().miNowMonth, QDate::currentDate().month());
    EXPECT_TRUE(frmInputPattern::load()->isVisible());
}

// A project that cannot be opened (another program's lock, a failing disk, a file that is no
// database) is told once by its cause and the file; the screen does not open, and the program
// goes on: it opens once the fault is gone.
TEST_F(PrgYearTest, AProjectThatCannotBeOpenedIsToldAndTheScreenStaysClosed)
{
    expectEachOpenFaultToldOnce(
        programFile(QStringLiteral("QVR-PC.dat")), [this] { return openYear() != nullptr; },
        [] { return !frmPrgYear::loaded() && !frmInputPattern::loaded(); });
    ASSERT_TRUE(openYear());
    EXPECT_TRUE(year->isEnabled());
}

TEST_F(PrgYearTest, F1DoesNothing)
{
    ASSERT_TRUE(openYear());
    const int beeps = SystemBeep::count();
    QTest::keyClick(year, Qt::Key_F1);
    EXPECT_TRUE(year->isVisible());
    EXPECT_TRUE(PromptSeam::shown().empty());
    EXPECT_EQ(SystemBeep::count(), beeps);
}

TEST_F(PrgYearTest, PrintButtonPrintsThisYearsSpecialDaysWithThePaletteHidden)
{
    project.execute(QStringLiteral("INSERT INTO tblYear (fldYear, fldMonth, fldDay, fldPattern) VALUES (?, 5, 5, 2)"),
                    {QDate::currentDate().year()});
    ASSERT_TRUE(openYear());
    expectPrintedBehindPalette(printFrom(year, year->cmdPrint, programFolder.path()), year, QStringLiteral("スケジュール"),
                               pmSpecialDay, 1);
}

// A print whose stored margins or project the storage keeps back (another program's lock, a
// failing disk, a file that is no database) is told once by its cause and the file; nothing is
// printed, and the screen goes on.
TEST_F(PrgYearTest, APrintTheStorageKeepsBackIsToldOnceAndTheScreenGoesOn)
{
    ASSERT_TRUE(openYear());
    const struct {
        QString path;
        DbAccess access;
        QString sql;      // met by statements holding this text; empty: every one
        bool dialogShown; // the fault is met by the print itself, not by the dialog's opening
    } places[] = {
        {programFile(QStringLiteral("Master.dat")), DbAccess::Open, {}, false},
        {programFile(QStringLiteral("Master.dat")), DbAccess::Read, QStringLiteral("tblOption"), false},
        {programFile(QStringLiteral("QVR-PC.dat")), DbAccess::Open, {}, true},
    };
    for (const auto &place : places) {
        for (const ProjectOpenFault &fault : projectOpenFaults()) {
            SCOPED_TRACE(place.path.toStdString() + " " + place.sql.toStdString() + " " + std::to_string(fault.code));
            const size_t before = PromptSeam::shown().size();
            setDatabaseFault([&place, &fault](const QString &file, const QString &sql, DbAccess access) {
                return file == place.path && access == place.access && sql.contains(place.sql) ? fault.code : 0;
            });
            if (!place.dialogShown)
                PromptSeam::queueAnswer(mbrOk);
            const PrintRun run = printFrom(year, year->cmdPrint, programFolder.path());
            setDatabaseFault({});
            EXPECT_EQ(run.pages, 0);
            ASSERT_EQ(PromptSeam::shown().size(), before + 1);
            EXPECT_EQ(PromptSeam::shown().back().text, fault.cause + QStringLiteral(": ") + place.path);
            QTRY_VERIFY(!frmSetPrinter::loaded());
            EXPECT_TRUE(year->isEnabled());
        }
    }
}

} // namespace
