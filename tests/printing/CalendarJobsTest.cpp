// The print dialog's calendar and schedule-list jobs driven as the operator drives them.
#include "core/ProgramState.h"
#include "platform/MsgBoxCodes.h"
#include "platform/Printers.h"
#include "platform/PromptSeam.h"
#include "printing/frmPrintPreview.h"
#include "printing/frmSetPrinter.h"
#include "tests/schedule/ProjectFixture.h"
#include "tests/printing/PreviewDriver.h"
#include "tests/support/PdfFile.h"

#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Runs the print dialog's calendar and schedule-list jobs from mouse clicks to finished PDF files
// and checks the prompts, page counts, page sizes and text that result. The fixture swaps in one
// printer, "Office", that writes into the program folder, and fixes the dialog's clock, so results
// don't depend on the machine or the day. A click on print or preview returns only when its run
// has ended. Answers for message boxes, and timers that act during a run, must therefore be set up
// before the click.
class CalendarJobsTest : public ProjectFixture {
protected:
    void SetUp() override
    {
        // The base comes first because the project and the program folder used below belong to it.
        // 2021 becomes the year that index 0 of the year pickers stands for, which pickRange
        // relies on.
        ProjectFixture::SetUp();
        gState().giStartYear = 2021;
        addWeekdayBase(3);
        Printers::replaceForTest({{QStringLiteral("Office"), QStringLiteral("USB001")}}, programFolder.path());
    }
    void TearDown() override
    {
        // The dialog goes while the test printer and the project it works with still exist; the
        // base is torn down last.
        dialog.reset();
        Printers::restorePlatform();
        ProjectFixture::TearDown();
    }
    frmSetPrinter *open(int mode)
    {
        // The fixture keeps ownership, and a second call destroys the dialog of the first, so a
        // pointer from an earlier call must not be used after it.
        dialog = std::make_unique<frmSetPrinter>(mode);
        // "This year" is 2025 for each test that doesn't set its own clock.
        dialog->clock = [] { return QDate(2025, 6, 1); };
        dialog->show();
        return dialog.get();
    }
    // A radio button takes clicks on its indicator and caption, not on its whole width, so the
    // click lands 8 pixels from the left edge instead of in the centre.
    static void choose(QRadioButton *option) { QTest::mouseClick(option, Qt::LeftButton, {}, QPoint(8, option->height() / 2)); }
    // Picks the range with the pickers, as the operator does.
    static void pickRange(frmSetPrinter *d, int firstYear, int firstMonth, int lastYear, int lastMonth)
    {
        // Picker indexes count from the start year and from January: with 2021 as the start, May
        // 2026 is year index 5 and month index 4.
        const int start = gState().giStartYear;
        d->cboYear[1]->setCurrentIndex(lastYear - start);
        d->cboMonth[1]->setCurrentIndex(lastMonth - 1);
        d->cboYear[0]->setCurrentIndex(firstYear - start);
        d->cboMonth[0]->setCurrentIndex(firstMonth - 1);
        // setCurrentIndex does not send activated, which Qt keeps for choices made by the user, so
        // it is sent by hand to let the dialog react to the new range.
        emit d->cboMonth[0]->activated(firstMonth - 1);
    }
    // Prints and hands back the one PDF written.
    QByteArray print(frmSetPrinter *d)
    {
        // The answer is for message 120, which closes a successful run. A job that asks something
        // else first needs its own answer queued before this one.
        PromptSeam::queueAnswer(mbrOk);
        QTest::mouseClick(d->cmdPrint, Qt::LeftButton);
        EXPECT_EQ(PromptSeam::shown().back().number, 120);
        // With no file written, value() gives an empty name, the open fails and the caller gets an
        // empty array.
        QFile file(Printers::writtenForTest().value(Printers::writtenForTest().size() - 1));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // No printer file has any content.
    static bool nothingWritten()
    {
        // A file of zero length counts as nothing written, and so does an empty list.
        for (const QString &file : Printers::writtenForTest())
            if (QFileInfo(file).size() > 0)
                return false;
        return true;
    }
    // Only the release of the right button is sent, with no press before it.
    static void gesture(QWidget *target, Qt::KeyboardModifiers modifiers = Qt::ShiftModifier | Qt::ControlModifier)
    {
        QTest::mouseRelease(target, Qt::RightButton, modifiers, QPoint(8, target->height() / 2));
    }

    std::unique_ptr<frmSetPrinter> dialog;
};

TEST_F(CalendarJobsTest, CurrentYearOutsideTheScheduleIsRefusedAndNothingPrints)
{
    gState().giStartYear = 2041;
    gState().gfDebugMode = true;
    frmSetPrinter *d = open(pmSpecialDay);
    // Replaces the 2025 clock that open() set. 2051 is ten years after the start year 2041 and is
    // already outside the schedule.
    d->clock = [] { return QDate(2051, 3, 1); };
    PromptSeam::queueAnswer(mbrOk);
    QTest::mouseClick(d->cmdPrint, Qt::LeftButton);
    ASSERT_FALSE(PromptSeam::shown().empty());
    EXPECT_EQ(PromptSeam::shown().back().text, QStringLiteral("２０５１年のデータはありません。"));
    EXPECT_EQ(PromptSeam::shown().back().icon, mbiCritical);
    EXPECT_TRUE(d->isVisible());
    EXPECT_TRUE(d->cmdPrint->isEnabled());
    EXPECT_TRUE(nothingWritten());

    // The preview is closed again.
    PromptSeam::queueAnswer(mbrOk);
    QTest::mouseClick(d->cmdPreview, Qt::LeftButton);
    EXPECT_EQ(PromptSeam::shown().back().text, QStringLiteral("２０５１年のデータはありません。"));
    const frmPrintPreview *preview = d->findChild<frmPrintPreview *>();
    // The preview may be destroyed or merely hidden by now; either counts as closed.
    EXPECT_TRUE(!preview || !preview->isVisible());
    EXPECT_TRUE(d->isVisible());
}

TEST_F(CalendarJobsTest, HiddenGestureSwitchesTheAnnualJobToTheReducedCalendarAndBack)
{
    frmSetPrinter *d = open(pmAnnualSchedule);
    // Shift alone must not switch the job; the gesture needs Ctrl as well.
    gesture(d->optObject[0], Qt::ShiftModifier);
    EXPECT_EQ(d->job.giPrintMode, pmAnnualSchedule);
    gesture(d->optObject[0]);
    EXPECT_EQ(d->job.giPrintMode, pmReducedCalendar);
    EXPECT_EQ(d->optObject[0]->text(), QStringLiteral("カレンダー形式（縮小）"));
    gesture(d->optObject[0]);
    EXPECT_EQ(d->job.giPrintMode, pmAnnualSchedule);
    EXPECT_EQ(d->optObject[0]->text(), QStringLiteral("カレンダー形式"));

    // The special-day job has no reduced form, so the full gesture leaves its mode and caption
    // alone.
    frmSetPrinter *special = open(pmSpecialDay);
    const QString caption = special->optObject[0]->text();
    gesture(special->optObject[0]);
    EXPECT_EQ(special->job.giPrintMode, pmSpecialDay);
    EXPECT_EQ(special->optObject[0]->text(), caption);
}

TEST_F(CalendarJobsTest, ReducedCalendarPrintsAYearAPageAndItsFormRunsJanuaryToDecember)
{
    frmSetPrinter *d = open(pmAnnualSchedule);
    gesture(d->optObject[0]);
    // Ten months that touch two calendar years give two pages, because the reduced calendar prints
    // whole years.
    pickRange(d, 2026, 5, 2027, 2);
    EXPECT_EQ(pdfPageCount(print(d)), 2);

    frmSetPrinter *form = open(pmAnnualSchedule);
    gesture(form->optObject[0]);
    choose(form->optObject[1]);
    // Two months are chosen, yet the form covers the whole of 2026.
    pickRange(form, 2026, 5, 2026, 6);
    const QByteArray pdf = print(form);
    EXPECT_EQ(pdfPageCount(pdf), 4); // twelve months, three a page
    const auto sizes = pdfPageSizes(pdf);
    ASSERT_FALSE(sizes.empty());
    EXPECT_GT(sizes.front().width(), sizes.front().height());
}

TEST_F(CalendarJobsTest, EachTargetOfTheSpecialDayJobPrintsPortraitWithItsTitle)
{
    // A special day in 2025, the clock's year, gives the list an entry, so that it prints without
    // asking about an empty list.
    project.execute(QStringLiteral("INSERT INTO tblYear (fldYear, fldMonth, fldDay, fldPattern, fldComment) VALUES (2025, 5, 5, 2, '')"));
    for (int target = 0; target < 3; ++target) {
        frmSetPrinter *d = open(pmSpecialDay);
        choose(d->optObject[target]);
        EXPECT_EQ(d->lblOrientation->text(), QStringLiteral("縦方向")) << target;
        const QByteArray pdf = print(d);
        EXPECT_EQ(pdfPageCount(pdf), target == 0 ? 1 : 2) << target; // this year: a list page or twelve months
        const auto sizes = pdfPageSizes(pdf);
        ASSERT_FALSE(sizes.empty());
        EXPECT_LT(sizes.front().width(), sizes.front().height()) << target;
        EXPECT_EQ(d->job.msPrintTitle, target == 2 ? QStringLiteral("年間スケジュール一覧") : QStringLiteral("特定日スケジュール一覧"));
    }
}

TEST_F(CalendarJobsTest, ListJobsPrintTheirPagesIntoTheChosenPrinter)
{
    project.execute(QStringLiteral("INSERT INTO tblHoliday (fldMonth, fldDay, fldPattern, fldComment) VALUES (4, 1, 0, '')"));
    project.execute(QStringLiteral("INSERT INTO tblSyukujitu (fldMonth, fldDay, fldName) VALUES (1, 1, '元日')"));
    for (int mode : {pmMonthlyBase, pmWeeklyBase, pmNationalHoliday, pmHoliday}) {
        frmSetPrinter *d = open(mode);
        EXPECT_EQ(pdfPageCount(print(d)), 1) << mode;
    }
}

TEST_F(CalendarJobsTest, SearchAndCopyFindTheScheduleFormsTextAsPrinted)
{
    frmSetPrinter *form = open(pmAnnualSchedule);
    choose(form->optObject[1]);
    // April to June is exactly the three months that fit on one page of the form.
    pickRange(form, 2025, 4, 2025, 6);
    ASSERT_EQ(pdfPageCount(print(form)), 1);
    const QString text = pdfReaderOutput(Printers::writtenForTest().back());
    ASSERT_FALSE(text.isEmpty()) << "pdftotext did not run";
    // The caption, the column heads, a weekday of the rows and the page number.
    for (const char *expected : {"年間スケジュール一覧", "曜日", "日", "土", "1／1"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected;
    // No ideograph comes out as the Kangxi radical sharing its glyph, no "／" as a division slash.
    QString strays;
    // The range covers the CJK radical supplement and the Kangxi radicals. 日, for example, must
    // come out as U+65E5 and not as U+2F47, or a search for it in the PDF would miss.
    for (const char32_t c : text.toUcs4())
        if ((c >= 0x2E80 && c <= 0x2FDF) || c == 0x2215)
            strays += QString::fromUcs4(&c, 1);
    EXPECT_TRUE(strays.isEmpty()) << strays.toStdString();
}

TEST_F(CalendarJobsTest, LayoutsReadTheDatabaseTheOpeningScreenNames)
{
    // The copy is taken before the special day is inserted, so the two databases differ in just
    // that row. A dialog that read the project's own file would print the list and never ask.
    const QString copy = programFile(QStringLiteral("QVR-NET.dat"));
    ASSERT_TRUE(QFile::copy(programFile(QStringLiteral("QVR-PC.dat")), copy));
    project.execute(QStringLiteral("INSERT INTO tblYear (fldYear, fldMonth, fldDay, fldPattern, fldComment) VALUES (2025, 5, 5, 2, '')"));
    frmSetPrinter *d = open(pmSpecialDay);
    d->databasePath = copy;
    // The session copy has no special day: the list asks.
    PromptSeam::queueAnswer(mbrNo);
    QTest::mouseClick(d->cmdPrint, Qt::LeftButton);
    EXPECT_EQ(PromptSeam::shown().back().number, 28);
    EXPECT_TRUE(d->isVisible());
}

// A preview page turn whose run ends without a page: いいえ to "登録がありません。" (the special-day
// calendar of a year without special days, two pages), or 中止 pressed while that question shows,
// so that the run fails with the internal cancel after はい. The run closes the preview either way,
// whatever state its page buttons are in; the cancel closes the dialog too.
class PreviewPageTurnTest : public CalendarJobsTest, public testing::WithParamInterface<bool> {};

TEST_P(PreviewPageTurnTest, ARunThatEndsWithoutAPageClosesThePreview)
{
    const bool stopped = GetParam();
    gState().gfDebugMode = true;
    frmSetPrinter *d = open(pmSpecialDay);
    choose(d->optObject[1]);
    // Answers question 28 for the first page; the page turn raises the same question again, and
    // the interaction below handles it.
    PromptSeam::queueAnswer(mbrYes);   // the first page is drawn all the same
    QPointer<frmPrintPreview> shown;
    QString firstPage;
    // Starts as true so that the test fails if the callback never runs.
    bool openAfterTheTurn = true;
    whenPreviewShows(d, [&](frmPrintPreview *preview) {
        shown = preview;
        firstPage = preview->lblPage->text();
        PromptSeam::queueInteraction([&](QWidget *box) {
            if (stopped)
                d->cmdBack->click();   // 中止, the one control the run leaves enabled
            box->findChild<QPushButton *>(QStringLiteral("cmdResult_%1").arg(stopped ? mbrYes : mbrNo))->click();
        });
        QTest::mouseClick(preview->cmdPageNext, Qt::LeftButton);
        // The click returns after the failed run has ended, so the state can be read at once.
        openAfterTheTurn = preview->isVisible();
    });
    QTest::mouseClick(d->cmdPreview, Qt::LeftButton);
    // Objects released with deleteLater go only when their deferred-delete events are delivered.
    // No event loop runs here, so they are sent by hand before the pointer is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    EXPECT_EQ(firstPage, QStringLiteral("1/2"));
    ASSERT_EQ(PromptSeam::shown().size(), 2u);
    EXPECT_EQ(PromptSeam::shown().back().number, 28);
    EXPECT_FALSE(openAfterTheTurn);
    EXPECT_TRUE(shown.isNull());
    // いいえ leaves the dialog open, while 中止 closes it along with the preview.
    EXPECT_EQ(d->isVisible(), !stopped);
    EXPECT_TRUE(d->cmdPrint->isEnabled());
}

// false is the run answered with いいえ, true the one stopped with 中止.
INSTANTIATE_TEST_SUITE_P(NoOrStopped, PreviewPageTurnTest, testing::Bool());

TEST_F(CalendarJobsTest, StopEndsATwentyPageCalendarAtTheNextPageWithoutMessageOrFile)
{
    frmSetPrinter *d = open(pmAnnualSchedule);
    // Ten years are 120 months, and at six months a page that makes the twenty pages.
    pickRange(d, 2021, 1, 2030, 12);
    QStringList seen;
    // The stop is pressed as soon as the first page shows in the progress label.
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, d, [&] {
        if (d->lblPrint->text().isEmpty())
            return;
        // Stopped before the click, so that the handler can't run a second time while the click is
        // handled.
        watch.stop();
        seen << d->lblPrint->text();
        QTest::mouseClick(d->cmdBack, Qt::LeftButton);
    });
    // A zero interval fires whenever the running job lets events through, which is how the stop
    // gets in between pages.
    watch.start(0);
    QTest::mouseClick(d->cmdPrint, Qt::LeftButton);
    EXPECT_TRUE(d->mfPrintStop);
    EXPECT_EQ(seen, QStringList{QStringLiteral(" 1/ 20 ﾍﾟｰｼﾞを印刷中です。")});
    EXPECT_TRUE(PromptSeam::shown().empty());
    EXPECT_FALSE(d->isVisible());
    EXPECT_TRUE(nothingWritten());
}

} // namespace
