// The schedule view driven as the operator drives it: four months of the project's calendar
// with their totals, the lists that choose the first month, and the hidden four-month buttons.

#include "core/HandledError.h"
#include "core/MainWindowRef.h"
#include "core/ProgramState.h"
#include "core/mdlFile.h"
#include "editors/frmShowSchedule.h"
#include "tests/editors/PrintFromScreen.h"
#include "tests/editors/ProjectOpenFaults.h"
#include "editors/mdlShowSchedule.h"
#include "platform/DatabaseFault.h"
#include "platform/MsgBoxCodes.h"
#include "platform/PromptSeam.h"
#include "platform/SpreadGrid.h"
#include "platform/SystemBeep.h"
#include "tests/schedule/ProjectFixture.h"

#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

constexpr std::uint32_t kGrey = 0xE2E2E2;
constexpr std::uint32_t kRed = 0x0000FF;
constexpr std::uint32_t kBlue = 0xFF0000;

TEST(ShowScheduleTexts, TotalsTitlesAndWeekdays)
{
    const std::pair<int, const char *> times[] = {
        {0, "0時間  0分"}, {5, "0時間  5分"}, {59, "0時間 59分"}, {725, "12時間  5分"}, {44640, "744時間  0分"}};
    for (const auto &[minutes, text] : times)
        EXPECT_EQ(gfnsShowTotalTime(minutes), QString::fromUtf8(text)) << minutes;
    EXPECT_EQ(gfnsShowDayCount(21), QStringLiteral("21日"));
    EXPECT_EQ(gfnsShowYearMonth(2024, 11), QStringLiteral("２０２４年　１１月"));
    EXPECT_EQ(gfnsShowYearMonth(2025, 3), QStringLiteral("２０２５年　３月"));
    QStringList week;
    for (int day = 1; day <= 7; ++day) // 1 March 2026 is a Sunday
        week << gfnsShowWeekday(2026, 3, day);
    EXPECT_EQ(week.join(QString()), QStringLiteral("日月火水木金土"));
}

// The span is 2024-2033 in the general edition. Weekdays run pattern 12 (50 minutes on air),
// weekends pattern 0. 29 April is a national holiday without broadcast; in 2026 it is also a
// special day with pattern 7, which has steps but no on-air time.
class ShowScheduleTest : public ProjectFixture {
protected:
    void SetUp() override
    {
        ProjectFixture::SetUp();
        gState().giStartYear = 2024;
        gState().gfSchoolMode = false;
        Transaction rows(project);
        addWeekdayBase(12);
        project.execute(QStringLiteral("INSERT INTO tblSyukujitu (fldMonth, fldDay, fldName, fldSyukujitu, fldMonday, "
                                       "fldSunday) VALUES (4, 29, '昭和の日', 0, 0, 0)"));
        project.execute(QStringLiteral("INSERT INTO tblYear (fldYear, fldMonth, fldDay, fldComment, fldPattern) "
                                       "VALUES (2026, 4, 29, '遠足', 7)"));
        addPattern(12, QStringLiteral("平日"), true, 50);
        addPattern(7, QStringLiteral("遠足"), true, 0);
        addStep(7, 1, 0);
        rows.commit();
    }
    void TearDown() override
    {
        if (form)
            form->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ProjectFixture::TearDown();
    }

    void open(const QDate &today)
    {
        form = new frmShowSchedule([today] { return today; });
        showChildWindow(form);
        form->Form_Load();
    }
    template <class Widget>
    Widget *control(const QString &name) const
    {
        auto *found = form->findChild<Widget *>(name);
        EXPECT_NE(found, nullptr) << name.toStdString();
        return found;
    }
    SpreadGrid &month(int i) const { return *control<SpreadGrid>(QStringLiteral("sstMonth_%1").arg(i)); }
    SpreadGrid &total(int i) const { return *control<SpreadGrid>(QStringLiteral("sstTotal_%1").arg(i)); }
    QString title(int i) const { return control<QLabel>(QStringLiteral("lblYearMonth_%1").arg(i))->text(); }
    // The first month shown, as the two lists give it, and the last month's title.
    QString window() const
    {
        return control<QComboBox>(QStringLiteral("cboYear"))->currentText() + QStringLiteral("　")
             + control<QComboBox>(QStringLiteral("cboMonth"))->currentText().trimmed() + QLatin1Char('-') + title(2);
    }
    static std::uint32_t fore(SpreadGrid &grid, int col, int row)
    {
        grid.setBlockMode(false);
        grid.setCol(col);
        grid.setRow(row);
        return grid.ForeColor();
    }
    static std::uint32_t back(SpreadGrid &grid, int col, int row)
    {
        fore(grid, col, row);
        return grid.BackColor();
    }
    void pick(const QString &list, int index) const
    {
        auto *combo = control<QComboBox>(list);
        combo->setCurrentIndex(index);
        emit combo->activated(index);
    }
    void gesture(int label) const
    {
        QTest::mouseClick(control<QLabel>(QStringLiteral("lblYearMonth_%1").arg(label)), Qt::RightButton,
                          Qt::ShiftModifier | Qt::ControlModifier);
    }

    QPointer<frmShowSchedule> form;
};

TEST_F(ShowScheduleTest, ShowsFourMonthsFromTodayWithTheirDaysColoursAndTotals)
{
    const int beeps = SystemBeep::count();
    open(QDate(2026, 4, 15));
    EXPECT_EQ(SystemBeep::count(), beeps);
    EXPECT_EQ(form->windowTitle(), QStringLiteral("年間スケジュール表"));
    EXPECT_TRUE(form->isEnabled());
    EXPECT_FALSE(control<QWidget>(QStringLiteral("picLoadMessage"))->isVisible());
    EXPECT_EQ(window(), QStringLiteral("２０２６年　４月-２０２６年　７月"));
    EXPECT_EQ(title(0), QStringLiteral("２０２６年　５月"));
    EXPECT_EQ(control<QLabel>(QStringLiteral("lblBase"))->text(), QStringLiteral("月間スケジュール"));

    SpreadGrid &april = month(0);
    // 4 April 2026 is a Saturday, 5 April a Sunday, 6 April a Monday.
    EXPECT_EQ(april.GetText(1, 4), QStringLiteral("土"));
    EXPECT_EQ(fore(april, 1, 4), kBlue);
    EXPECT_EQ(fore(april, 1, 5), kRed);
    EXPECT_EQ(fore(april, 1, 6), SpreadGrid::Black);
    EXPECT_EQ(april.GetText(2, 6), QStringLiteral("平日"));
    EXPECT_EQ(april.GetText(3, 6), QStringLiteral("12"));
    EXPECT_EQ(april.GetText(3, 5), QStringLiteral("OFF"));
    EXPECT_EQ(back(april, 3, 6), kGrey);
    // The holiday that is also a special day: the special day's comment and colour, the
    // holiday's red text.
    EXPECT_EQ(april.GetText(2, 29), QStringLiteral("遠足"));
    EXPECT_EQ(april.GetText(3, 29), QStringLiteral("7"));
    EXPECT_EQ(back(april, 3, 29), static_cast<std::uint32_t>(dcSpecialDay));
    EXPECT_EQ(fore(april, 1, 29), kRed);
    EXPECT_EQ(fore(april, 2, 29), kRed);
    // A month of 30 days leaves row 31 empty and grey.
    for (int col = 1; col <= 3; ++col) {
        EXPECT_EQ(april.GetText(col, 31), QString()) << col;
        EXPECT_EQ(back(april, col, 31), kGrey) << col;
    }

    // April 2026 has 22 weekdays; the holiday runs a pattern without on-air time.
    EXPECT_EQ(total(0).GetText(0, 1), QStringLiteral("総稼動日数"));
    EXPECT_EQ(total(0).GetText(2, 1), QStringLiteral("21日"));
    EXPECT_EQ(total(0).GetText(0, 2), QStringLiteral("総稼動時間"));
    EXPECT_EQ(total(0).GetText(2, 2), QStringLiteral("17時間 30分"));
    // May 2026: 21 weekdays, no holiday in this project; each month is counted on its own.
    EXPECT_EQ(total(1).GetText(2, 1), QStringLiteral("21日"));
    EXPECT_EQ(total(1).GetText(2, 2), QStringLiteral("17時間 30分"));
    EXPECT_EQ(month(1).GetText(3, 31), QStringLiteral("OFF")); // 31 May is a Sunday

    // The view writes nothing.
    EXPECT_FALSE(gState().gfEdited);
    EXPECT_TRUE(control<QPushButton>(QStringLiteral("cmdPrint"))->isEnabled());
}

// The project is held by another program, on a failing disk or no database: the view tells the
// cause and the file once and stays closed, and opens once the project can be read.
TEST_F(ShowScheduleTest, AProjectThatCannotBeOpenedIsToldAndTheViewStaysClosed)
{
    expectEachOpenFaultToldOnce(
        programFile(QStringLiteral("QVR-PC.dat")), [] { return frmShowSchedule::openFromMenu() != nullptr; },
        [] { return !frmShowSchedule::loaded(); });
    form = frmShowSchedule::openFromMenu();
    ASSERT_TRUE(form);
    EXPECT_TRUE(form->isEnabled());
}

TEST_F(ShowScheduleTest, AProjectWithoutBroadcastTimeCountsNothingAndNamesTheSchoolTotals)
{
    gState().gfSchoolMode = true; // the general-edition base rows mean nothing here
    open(QDate(2026, 4, 15));
    EXPECT_EQ(control<QLabel>(QStringLiteral("lblBase"))->text(), QStringLiteral("週間スケジュール"));
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(total(i).GetText(0, 1), QStringLiteral("総授業日数"));
        EXPECT_EQ(total(i).GetText(2, 1), QStringLiteral("0日")) << i;
        EXPECT_EQ(total(i).GetText(0, 2), QStringLiteral("総授業時間"));
        EXPECT_EQ(total(i).GetText(2, 2), QStringLiteral("0時間  0分")) << i;
    }
    // Days no source covers show as base-schedule days, not in black.
    EXPECT_EQ(back(month(1), 3, 12), kGrey);
    EXPECT_EQ(month(1).GetText(3, 12), QStringLiteral("OFF"));
}

TEST_F(ShowScheduleTest, TheFirstMonthStaysWithinTheSpan)
{
    struct Case {
        QDate today;
        bool beep;
        const char *window;
    };
    const Case cases[] = {
        {QDate(2040, 6, 1), true, "２０３３年　９月-２０３３年　１２月"},
        {QDate(2033, 11, 20), false, "２０３３年　９月-２０３３年　１２月"}, // beeps from the month list
        {QDate(2020, 6, 1), true, "２０２４年　１月-２０２４年　４月"},
    };
    for (const Case &c : cases) {
        const int beeps = SystemBeep::count();
        open(c.today);
        EXPECT_EQ(window(), QString::fromUtf8(c.window)) << c.today.toString().toStdString();
        EXPECT_EQ(SystemBeep::count(), beeps + 1) << c.today.toString().toStdString();
        form->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(ShowScheduleTest, TheListsKeepTheLastWindowFromSeptember)
{
    open(QDate(2026, 11, 2));
    ASSERT_EQ(window(), QStringLiteral("２０２６年　１１月-２０２７年　２月"));

    int beeps = SystemBeep::count();
    pick(QStringLiteral("cboYear"), 9); // the last year while November is chosen
    EXPECT_EQ(SystemBeep::count(), beeps + 1);
    EXPECT_EQ(window(), QStringLiteral("２０３３年　９月-２０３３年　１２月"));

    pick(QStringLiteral("cboMonth"), 3);
    EXPECT_EQ(window(), QStringLiteral("２０３３年　４月-２０３３年　７月"));
    beeps = SystemBeep::count();
    pick(QStringLiteral("cboMonth"), 9); // October in the last year
    EXPECT_EQ(SystemBeep::count(), beeps + 1);
    EXPECT_EQ(window(), QStringLiteral("２０３３年　９月-２０３３年　１２月"));

    pick(QStringLiteral("cboYear"), 2);
    EXPECT_EQ(window(), QStringLiteral("２０２６年　９月-２０２６年　１２月"));
    EXPECT_EQ(total(0).GetText(2, 1), QStringLiteral("22日")); // September 2026
}

TEST_F(ShowScheduleTest, TheHiddenButtonsStepFourMonthsWithinTheSpan)
{
    open(QDate(2026, 4, 15));
    auto *next = control<QPushButton>(QStringLiteral("cmdNextMonth"));
    auto *before = control<QPushButton>(QStringLiteral("cmdBeforeMonth"));
    EXPECT_FALSE(next->isVisible());
    QTest::mouseClick(control<QLabel>(QStringLiteral("lblYearMonth_1")), Qt::RightButton, Qt::ShiftModifier);
    QTest::mouseClick(control<QLabel>(QStringLiteral("lblYearMonth_1")), Qt::LeftButton,
                      Qt::ShiftModifier | Qt::ControlModifier);
    EXPECT_FALSE(next->isVisible());
    gesture(1);
    ASSERT_TRUE(next->isVisible());
    EXPECT_TRUE(before->isVisible());

    QTest::mouseClick(before, Qt::LeftButton);
    EXPECT_EQ(window(), QStringLiteral("２０２５年　１２月-２０２６年　３月"));
    QTest::mouseClick(next, Qt::LeftButton);
    QTest::mouseClick(next, Qt::LeftButton);
    EXPECT_EQ(window(), QStringLiteral("２０２６年　８月-２０２６年　１１月"));

    pick(QStringLiteral("cboYear"), 9);
    pick(QStringLiteral("cboMonth"), 5);
    int beeps = SystemBeep::count();
    QTest::mouseClick(next, Qt::LeftButton); // June to October of the last year: back to September
    EXPECT_EQ(window(), QStringLiteral("２０３３年　９月-２０３３年　１２月"));
    EXPECT_EQ(SystemBeep::count(), beeps + 1);
    beeps = SystemBeep::count();
    QTest::mouseClick(next, Qt::LeftButton);
    EXPECT_EQ(window(), QStringLiteral("２０３３年　９月-２０３３年　１２月"));
    EXPECT_EQ(SystemBeep::count(), beeps + 1);

    gesture(0);
    EXPECT_FALSE(next->isVisible());
    EXPECT_FALSE(before->isVisible());
}

TEST_F(ShowScheduleTest, AFailedDrawingLeavesTheViewUsable)
{
    project.execute(QStringLiteral("DROP TABLE tblYear"));
    gState().gfDebugMode = true; // the error reporter shows what it reports
    PromptSeam::queueAnswer(mbrOk);
    open(QDate(2026, 4, 15));
    ASSERT_EQ(PromptSeam::shown().size(), 1u);
    EXPECT_EQ(PromptSeam::shown()[0].kind, QStringLiteral("stdmsgbox"));
    EXPECT_TRUE(form->isEnabled());
    EXPECT_TRUE(control<QComboBox>(QStringLiteral("cboMonth"))->isEnabled());
    EXPECT_TRUE(control<QPushButton>(QStringLiteral("cmdBack"))->isEnabled());
    EXPECT_FALSE(control<QWidget>(QStringLiteral("picLoadMessage"))->isVisible());
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST_F(ShowScheduleTest, PrintButtonPrintsThisYearsMonthCalendars)
{
    open(QDate(2026, 4, 15));
    const PrintRun run = printFrom(form, control<QPushButton>(QStringLiteral("cmdPrint")), programFolder.path());
    EXPECT_EQ(run.caption, QStringLiteral("印刷 - 年間スケジュール"));
    EXPECT_EQ(run.mode, pmAnnualSchedule);
    EXPECT_EQ(run.pages, 2); // twelve months, six a page
}

} // namespace
