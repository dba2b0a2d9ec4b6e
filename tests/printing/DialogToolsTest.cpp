// The print dialog's day-pattern picker, test buttons, paper sheets and the table-form print
// of the editors' grids, driven as the operator drives them and read back from the PDF files.
#include "core/ProgramState.h"
#include "platform/MsgBoxCodes.h"
#include "platform/Printers.h"
#include "platform/PromptSeam.h"
#include "platform/SpreadGrid.h"
#include "printing/frmSelDayPattern.h"
#include "printing/frmSetPrinter.h"
#include "printing/mdlPrintTestPage.h"
#include "tests/printing/RecordingPage.h"
#include "tests/schedule/ProjectFixture.h"
#include "tests/support/PdfFile.h"

#include <QApplication>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <map>
#include <memory>

namespace {

// Tests the print dialog's helpers: the day-pattern list, the debug-mode test buttons, the paper
// sizes and the printing of registered grids as tables. Most tests store settings or register
// grids, open the dialog, queue the answers to its boxes and click. They then read back the
// message number and the PDF. Modal lists and running jobs block the click that starts them, so
// the code that acts on them is put on a timer beforehand. Test printer, grids and file name
// source are shared with the dialog through static functions, and the fixture undoes them after
// each test.
class DialogToolsTest : public ProjectFixture {
protected:
    void SetUp() override
    {
        ProjectFixture::SetUp();
        // Each channel gets an empty comment, then channel 1 alone a name. The chime list thus has
        // one entry to print, and blanking that name makes it empty.
        for (int ch = 0; ch <= 31; ++ch)
            project.execute(QStringLiteral("INSERT INTO tblChime (fldCh, fldRepeat, fldComment, fldCommentQVR) VALUES (?, 1, '', '')"), {ch});
        project.execute(QStringLiteral("UPDATE tblChime SET fldComment = '予鈴' WHERE fldCh = 1"));
        usePrinters(programFolder.path());
    }
    void TearDown() override
    {
        // The dialog goes before the grids it may print from. The file name source is static and
        // would otherwise carry over into the next test.
        dialog.reset();
        grids.clear();
        frmSetPrinter::setFileNameSource({});
        Printers::restorePlatform();
        ProjectFixture::TearDown();
    }
    // The folder is where the PDF files go; naming one that doesn't exist makes a print fail.
    void usePrinters(const QString &folder) { Printers::replaceForTest({{QStringLiteral("Office"), QStringLiteral("USB001")}}, folder); }
    frmSetPrinter *open(int mode)
    {
        // Destroys the dialog of an earlier call, so older pointers become invalid. Paper options,
        // printers and debug mode are set before this call in the tests that depend on them.
        dialog = std::make_unique<frmSetPrinter>(mode);
        dialog->show();
        return dialog.get();
    }
    // The paper the dialog opens with: its code, and the user size's width and height (mm).
    void storePaper(const char *code, const char *width, const char *height)
    {
        // The statements are updates, so they change only options that already have a row. Width
        // and height matter for code 256 alone; the other codes name a fixed sheet.
        Database master(programFile(QStringLiteral("Master.dat")));
        for (const auto &[item, value] : {std::pair{"用紙サイズ", code}, {"用紙幅", width}, {"用紙高さ", height}})
            master.execute(QStringLiteral("UPDATE tblOption SET fldOptionValue = ? WHERE fldOptionItem = ?"),
                           {QString::fromUtf8(value), QString::fromUtf8(item)});
    }
    // A grid of rows × cols registered for the table-form jobs; cell (c, r) reads "rRcC".
    SpreadGrid *grid(const QString &name, int rows, int cols)
    {
        // Cells count from 1; row 0 and column 0 hold the headings, so the two texts set last are
        // the heads of column 1 and row 1.
        auto owned = std::make_unique<SpreadGrid>();
        owned->setMaxRows(rows);
        owned->setMaxCols(cols);
        for (int r = 1; r <= rows; ++r)
            for (int c = 1; c <= cols; ++c)
                owned->SetText(c, r, QStringLiteral("r%1c%2").arg(r).arg(c));
        owned->SetText(1, 0, QStringLiteral("列一"));
        owned->SetText(0, 1, QStringLiteral("行一"));
        // Only a plain pointer is registered. Moving the owner into the vector does not move the
        // grid itself, so the pointer stays good until TearDown.
        frmSetPrinter::registerGrid(name, owned.get());
        grids.push_back(std::move(owned));
        return grids.back().get();
    }
    // The last PDF written, or empty when there is none with content.
    static QByteArray lastPdf()
    {
        const QStringList written = Printers::writtenForTest();
        // An empty file counts as none, so the tests of stopped runs need not care whether a file
        // was created.
        return written.isEmpty() || QFileInfo(written.back()).size() == 0 ? QByteArray() : readWholeFile(written.back());
    }
    static void gesture(QWidget *target, Qt::KeyboardModifiers modifiers = Qt::ShiftModifier | Qt::ControlModifier)
    {
        QTest::mouseRelease(target, Qt::RightButton, modifiers, QPoint(8, target->height() / 2));
    }
    // Runs `drive` on the day-pattern list once it shows (modally).
    static void whenListShows(std::function<void(frmSelDayPattern *)> drive)
    {
        // The timer fires inside the modal list's own event loop, so this must be called before
        // the click or call that opens the list. The function is captured by copy because it runs
        // after this helper has returned. It serves one list; a second needs another call.
        QTimer::singleShot(0, [drive] {
            auto *list = qobject_cast<frmSelDayPattern *>(QApplication::activeModalWidget());
            ASSERT_NE(list, nullptr);
            drive(list);
        });
    }

    std::unique_ptr<frmSetPrinter> dialog;
    // Owns the grids registered by name. They are held by pointer so that their addresses survive
    // when the vector grows.
    std::vector<std::unique_ptr<SpreadGrid>> grids;
};

TEST_F(DialogToolsTest, PatternListPreselectsTheFlagsAndReturnsTheChosenNumbersRising)
{
    addPattern(3, QStringLiteral("短縮"), true);
    // A pattern's row is its number plus one: patterns 3 and 7 are rows 4 and 8. With no flag set
    // the list opens on pattern 1, row 2. Flag 0 belongs to the hidden row 1, so nothing is
    // selected and the result is empty. In the last case row 4 is dropped and row 13 added, which
    // gives "12".
    struct Case {
        std::vector<int> flags;
        QList<int> selectedAtOpening; // rows
        std::function<void(frmSelDayPattern *)> change;
        QString result;
    } cases[] = {
        {{3, 7}, {4, 8}, {}, QStringLiteral("3,7")},
        {{}, {2}, {}, QStringLiteral("1")},
        {{0}, {}, {}, QString()},
        {{3}, {4}, [](frmSelDayPattern *list) {
             list->sstDayPattern->setSelModeSelected(4, false);
             list->sstDayPattern->setSelModeSelected(13, true);
         }, QStringLiteral("12")},
    };
    for (const Case &c : cases) {
        // One flag for each of the numbers 0 to 99, indexed by the pattern number itself.
        std::array<bool, 100> flags{};
        for (int n : c.flags)
            flags[n] = true;
        frmSelDayPattern list(programFile(QStringLiteral("QVR-PC.dat")));
        QList<int> opened;
        QString name;
        whenListShows([&](frmSelDayPattern *shown) {
            opened = shown->sstDayPattern->SelectedRows();
            // Column 2 of row 4 is the name of pattern 3, added above.
            name = shown->sstDayPattern->GetText(2, 4);
            EXPECT_TRUE(shown->sstDayPattern->RowHidden(1));
            if (c.change)
                c.change(shown);
            QTest::mouseClick(shown->cmdOK, Qt::LeftButton);
        });
        // Blocks until the callback above has pressed OK, so what it recorded can be compared
        // afterwards.
        EXPECT_EQ(list.mfnsGetSelPattern(flags), c.result);
        EXPECT_EQ(opened, c.selectedAtOpening);
        EXPECT_EQ(name, QStringLiteral("短縮"));
    }
    EXPECT_EQ(frmSelDayPattern(programFile(QStringLiteral("QVR-PC.dat"))).windowTitle(), QStringLiteral("日課パターン一覧表"));
}

TEST_F(DialogToolsTest, PatternListCancelledByButtonEscOrCloseBoxLeavesTheBoxAsItWas)
{
    const std::function<void(frmSelDayPattern *)> ways[] = {
        [](frmSelDayPattern *list) { QTest::mouseClick(list->cmdCancel, Qt::LeftButton); },
        [](frmSelDayPattern *list) { QTest::keyClick(list, Qt::Key_Escape); },
        [](frmSelDayPattern *list) { list->close(); },
    };
    frmSetPrinter *d = open(pmDayPattern);
    QTest::mouseClick(d->optObject[1], Qt::LeftButton, {}, QPoint(8, d->optObject[1]->height() / 2));
    d->txtDayPattern->setText(QStringLiteral("4,9"));
    for (const auto &way : ways) {
        frmSelDayPattern list(programFile(QStringLiteral("QVR-PC.dat")));
        whenListShows(way);
        // Cancelling gives the word "Cancel" and not an empty string, because an empty string is
        // what OK returns when no row is selected.
        EXPECT_EQ(list.mfnsGetSelPattern({}), QStringLiteral("Cancel"));

        // The first timer was used up by the direct call, so the list opened from the dialog needs
        // its own.
        whenListShows(way);
        QTest::mouseClick(d->cmdDayPattern, Qt::LeftButton);
        EXPECT_EQ(d->txtDayPattern->text(), QStringLiteral("4,9"));
    }
}

TEST_F(DialogToolsTest, ReferenceButtonOpensTheListWithTheBoxsNumbersAndTakesItsChoice)
{
    frmSetPrinter *d = open(pmDayPattern);
    QTest::mouseClick(d->optObject[1], Qt::LeftButton, {}, QPoint(8, d->optObject[1]->height() / 2));
    // The empty item and 120, which is beyond the 100 flags, are dropped; 3 and 7 open as rows 4
    // and 8. Row 6 adds pattern 5, and the box comes back as "3,5,7".
    d->txtDayPattern->setText(QStringLiteral("3,,120,7"));
    // Starts on the other option, so that the last check shows the switch was made by taking a
    // choice from the list.
    d->optMode[0]->setChecked(true);
    QList<int> opened;
    whenListShows([&](frmSelDayPattern *list) {
        opened = list->sstDayPattern->SelectedRows();
        list->sstDayPattern->setSelModeSelected(6, true);
        QTest::mouseClick(list->cmdOK, Qt::LeftButton);
    });
    QTest::mouseClick(d->cmdDayPattern, Qt::LeftButton);
    EXPECT_EQ(opened, (QList<int>{4, 8}));
    EXPECT_EQ(d->txtDayPattern->text(), QStringLiteral("3,5,7"));
    EXPECT_TRUE(d->optMode[1]->isChecked());
}

TEST_F(DialogToolsTest, TestButtonsShowOnlyInDebugModeAndNeedAPrinter)
{
    // isVisibleTo asks whether the button itself is hidden, whatever the state of the window
    // around it.
    EXPECT_FALSE(open(pmChimeList)->cmdTest[0]->isVisibleTo(dialog.get()));
    gState().gfDebugMode = true;
    // An empty printer list; the test button must then answer with message 117 and start no file.
    Printers::replaceForTest({}, programFolder.path());
    frmSetPrinter *d = open(pmChimeList);
    EXPECT_TRUE(d->cmdTest[0]->isVisible());
    EXPECT_EQ(d->cmdTest[1]->text(), QStringLiteral("ﾃｽﾄ印刷（横）"));
    PromptSeam::queueAnswer(mbrOk);
    QTest::mouseClick(d->cmdTest[0], Qt::LeftButton);
    EXPECT_EQ(PromptSeam::shown().back().number, 117);
    EXPECT_TRUE(Printers::writtenForTest().isEmpty());
}

TEST_F(DialogToolsTest, TestPagePrintsTheChimeListMarginsAndPropertiesThenPutsTheJobBack)
{
    gState().gfDebugMode = true;
    for (int button = 0; button < 2; ++button) {
        // Opened for the message list, though the test button prints the chime list. That way the
        // checks at the end of the loop can tell whether the job's own mode was put back.
        frmSetPrinter *d = open(pmMessageList);
        PromptSeam::queueAnswer(mbrOk);
        QTest::mouseClick(d->cmdTest[button], Qt::LeftButton);
        EXPECT_EQ(PromptSeam::shown().back().number, 120);
        // The chime list, then the test part on a sheet of its own.
        const QByteArray pdf = lastPdf();
        ASSERT_EQ(pdfPageCount(pdf), 2) << button;
        const QSizeF size = pdfPageSizes(pdf).front();
        // Button 0 prints portrait and button 1 landscape.
        EXPECT_EQ(size.width() > size.height(), button == 1);
        const QStringList pages = pdfPageTexts(pdf);
        for (const char *expected : {"チャイム名", "予鈴", "1／1"})
            EXPECT_TRUE(pages.value(0).contains(pdfComparable(QString::fromUtf8(expected)))) << button << expected;
        for (const char *expected : {"    1         2         3         4         5",
                                     "左余白：25　右余白：15　上余白：15　下余白：15　罫線幅：4", "DeviceName          Office"})
            EXPECT_TRUE(pages.value(1).contains(pdfComparable(QString::fromUtf8(expected)))) << button << expected;
        // The property list is long, and Bottom_Margin is its last entry. It appears on the taller
        // portrait sheet only.
        EXPECT_EQ(pages.value(1).contains(QStringLiteral("Bottom_Margin")), button == 0);
        EXPECT_EQ(d->job.giPrintMode, pmMessageList);
        // The label shows portrait again even after the landscape test.
        EXPECT_EQ(d->lblOrientation->text(), QStringLiteral("縦方向"));
    }
}

TEST_F(DialogToolsTest, TestPagePlacesItsMarksRulerSamplesAndPropertiesAsMeasured)
{
    const auto printer = Printers::open(QStringLiteral("Office"));
    RecordedJob recorded;
    ASSERT_TRUE(fnfPrintTestPage(recorded.job, project, *printer, {"25", "15", "15", "15", "4"}, false));
    // The same font as the test part is set here, so that the line heights below are measured just
    // as the page measures them.
    recorded.target.setFont(QStringLiteral("ＭＳ ゴシック"), 8);
    // Two steps are in use: l, 1.2 times the height of a full-width letter, spaces the upper
    // lines, and h, the plain height of a letter, spaces the samples and the properties.
    const int l = gfniRoundEven(1.2 * recorded.target.textHeight(QStringLiteral("Ｗ")));
    const int h = gfniRoundEven(recorded.target.textHeight(QStringLiteral("N")));
    const RecordingPage &page = recorded.page;

    // On A4 the test part stands 30 mm in and 100 mm down on the sheet after the chime list.
    const DrawnText *ruler = page.find(QStringLiteral("    1         2         3         4         5"));
    ASSERT_NE(ruler, nullptr);
    EXPECT_EQ(ruler->page, 2);
    EXPECT_TRUE(page.find(QStringLiteral("チャイム名"), 1));
    // Positions are in twentieths of a point, 56.7 to the millimetre: 30 mm is 1701 and 100 mm is
    // 5670. The 8 point font is likewise 160 high.
    EXPECT_NEAR(ruler->x, 1701, 0.5);
    EXPECT_NEAR(ruler->y, 5670, 0.5);
    EXPECT_EQ(ruler->pixelSize, 160);
    for (int k = 1; k <= 5; ++k) {
        // Each sample line is 4h long and starts 5h after the one before, which leaves a gap of h.
        // With h at 160 the first runs from 1701 to 2341 and the second starts at 2501.
        const QLineF sample(1701 + 5 * h * (k - 1), 5670 + l, 1701 + 5 * h * (k - 1) + 4 * h, 5670 + l);
        EXPECT_TRUE(std::any_of(page.engine.lines.begin(), page.engine.lines.end(),
                                [&](const DrawnLine &d) { return (d.line.p1() - sample.p1()).manhattanLength() < 1 &&
                                                                 (d.line.p2() - sample.p2()).manhattanLength() < 1; }))
            << k;
    }
    const DrawnText *margins = page.find(QStringLiteral("左余白：25　右余白：15　上余白：15　下余白：15　罫線幅：4"));
    ASSERT_NE(margins, nullptr);
    EXPECT_NEAR(margins->y, 5670 + 2 * l, 0.5);
    const DrawnText *device = page.find(QStringLiteral("DeviceName          Office"));
    ASSERT_NE(device, nullptr);
    EXPECT_NEAR(device->x, 1701, 0.5);
    // The properties start three l steps and one h below the ruler, that is l + h under the margin
    // line.
    EXPECT_NEAR(device->y, 5670 + 3 * l + h, 0.5);
    const auto last = std::find_if(page.engine.texts.begin(), page.engine.texts.end(),
                                   [](const DrawnText &t) { return t.text.startsWith(QStringLiteral("Bottom_Margin       ")); });
    ASSERT_NE(last, page.engine.texts.end());
    // The last property stands 43 steps of h under the first, so a line added to or taken from the
    // list shows up here.
    EXPECT_NEAR(last->y, device->y + 43 * h, 0.5);

    // Three lines from each corner of the printable area.
    for (const QPointF corner : {QPointF(0, 0), QPointF(11907, 0), QPointF(0, 16839), QPointF(11907, 16839)})
        EXPECT_EQ(std::count_if(page.engine.lines.begin(), page.engine.lines.end(),
                                [&](const DrawnLine &d) { return d.page == 2 && (d.line.p1() - corner).manhattanLength() < 1; }),
                  3);
}

TEST_F(DialogToolsTest, TestPageWithAnEmptyChimeListDeclinedStillComesOutButTheRunFails)
{
    gState().gfDebugMode = true;
    // Blanking the comments empties the chime list, so it asks before printing.
    project.execute(QStringLiteral("UPDATE tblChime SET fldComment = ''"));
    frmSetPrinter *d = open(pmChimeList);
    PromptSeam::queueAnswer(mbrNo);
    QTest::mouseClick(d->cmdTest[0], Qt::LeftButton);
    EXPECT_EQ(PromptSeam::shown().back().number, 28);
    // The one page is the test part: declining drops the list's page, not the test's. The run
    // still counts as failed, so the last message stays 28 and the dialog remains open.
    EXPECT_EQ(pdfPageCount(lastPdf()), 1);
    EXPECT_TRUE(d->isVisible());
    EXPECT_TRUE(d->cmdPrint->isEnabled());
}

TEST_F(DialogToolsTest, StopAtTheTestPagesProgressCallLeavesNoFile)
{
    gState().gfDebugMode = true;
    frmSetPrinter *d = open(pmChimeList);
    // Events run at the chime list's two progress calls and its header, then at the test page's own.
    int calls = 0;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, d, [&] {
        // Ticks count only once the progress label has text. Three belong to the chime list, so
        // the fourth is the test page's. Comparing for equality makes the click happen once. A
        // progress call added to or removed from the list's printing would shift this number.
        if (!d->lblPrint->text().isEmpty() && ++calls == 4)
            QTest::mouseClick(d->cmdBack, Qt::LeftButton);
    });
    watch.start(0);
    QTest::mouseClick(d->cmdTest[0], Qt::LeftButton);
    EXPECT_TRUE(d->mfPrintStop);
    EXPECT_TRUE(PromptSeam::shown().empty());
    EXPECT_FALSE(d->isVisible());
    EXPECT_TRUE(lastPdf().isEmpty());
}

TEST_F(DialogToolsTest, EachPaperCodeGivesTheSheetItsLabelNames)
{
    // The sheets in points; the PDF writer gives them to the whole point.
    struct Case {
        // The stored size is ignored unless the code is 256: code 11 with 210 by 297 still gives
        // Ａ５. For 256 the label keeps the order as stored, 297×210, while the sheet comes out
        // upright at 595 by 842 points.
        const char *code, *width, *height;
        QSizeF points;
        const char *label;
    } cases[] = {
        {"9", "210", "297", {595.28, 841.89}, "Ａ４（210×297mm）"},
        {"11", "210", "297", {419.53, 595.28}, "Ａ５（148×210mm）"},
        {"12", "210", "297", {708.66, 1003.46}, "Ｂ４（250×354mm）"},
        {"13", "210", "297", {515.91, 728.50}, "Ｂ５（182×257mm）"},
        {"256", "297", "210", {595.28, 841.89}, "297×210mm"},
    };
    for (const Case &c : cases) {
        storePaper(c.code, c.width, c.height);
        frmSetPrinter *d = open(pmChimeList);
        EXPECT_EQ(d->lblPaperSize->text(), QString::fromUtf8(c.label));
        PromptSeam::queueAnswer(mbrOk);
        QTest::mouseClick(d->cmdPrint, Qt::LeftButton);
        const auto sizes = pdfPageSizes(lastPdf());
        ASSERT_FALSE(sizes.empty()) << c.code;
        const QSizeF size = sizes.front();
        // Half a point allows for the rounding to whole points: the 1003.46 of Ｂ４ may be written
        // as 1003.
        EXPECT_NEAR(size.width(), c.points.width(), 0.5) << c.code;
        EXPECT_NEAR(size.height(), c.points.height(), 0.5) << c.code;
    }
}

TEST_F(DialogToolsTest, GestureOnPrintAsksForTheTableFormOnlyForTheBaseAndHolidayJobs)
{
    frmSetPrinter *d = open(pmMonthlyBase);
    // Shift without Ctrl is not the gesture, so no question appears.
    gesture(d->cmdPrint, Qt::ShiftModifier);
    EXPECT_TRUE(PromptSeam::shown().empty());
    PromptSeam::queueAnswer(mbrNo);
    gesture(d->cmdPrint);
    ASSERT_EQ(PromptSeam::shown().size(), 1u);
    EXPECT_EQ(PromptSeam::shown().back().text, QStringLiteral("月間スケジュールを表形式で印刷しますか？"));
    // The second button, いいえ, is the default, so pressing Enter by accident doesn't start a table
    // print.
    EXPECT_EQ(PromptSeam::shown().back().defaultButton, mbdSecond);
    EXPECT_EQ(d->job.giPrintMode, pmMonthlyBase);
    EXPECT_TRUE(Printers::writtenForTest().isEmpty());

    for (int mode : {pmChimeList, pmDayPattern, pmAnnualSchedule, pmDeviceSettings}) {
        gesture(open(mode)->cmdPrint);
        // Still the one question from above: these jobs have no table form, so the gesture neither
        // asks nor changes the mode.
        EXPECT_EQ(PromptSeam::shown().size(), 1u) << mode;
        EXPECT_EQ(dialog->job.giPrintMode, mode);
    }
    Printers::replaceForTest({}, programFolder.path());
    // A single answer is queued, and it goes to message 117: the missing printer is reported
    // before any question about the table form.
    PromptSeam::queueAnswer(mbrOk);
    gesture(open(pmHoliday)->cmdPrint);
    EXPECT_EQ(PromptSeam::shown().back().number, 117);
}

TEST_F(DialogToolsTest, HolidayGridPrintsLandscapeWithItsHeaderAndPageNumbers)
{
    // 120 rows by 12 columns are too many for one sheet, so the header and the page number can be
    // checked on several pages.
    grid(QStringLiteral("sstHoliday"), 120, 12);
    frmSetPrinter::setFileNameSource([] { return QStringLiteral("学校.qvp"); });
    frmSetPrinter *d = open(pmHoliday);
    // Answers are used in the order they are queued: はい to the table-form question, then OK to
    // message 120.
    PromptSeam::queueAnswer(mbrYes);
    PromptSeam::queueAnswer(mbrOk);
    gesture(d->cmdPrint);
    EXPECT_EQ(PromptSeam::shown().back().number, 120);
    // After はい the dialog stays in the grid mode; it does not go back to pmHoliday when the print
    // is done.
    EXPECT_EQ(d->job.giPrintMode, pmGridHoliday);
    const QByteArray pdf = lastPdf();
    EXPECT_EQ(pdfTitle(pdf), QStringLiteral("QVR-X740ﾃﾞｰﾀ入力ｿﾌﾄ"));
    const int pages = pdfPageCount(pdf);
    ASSERT_GE(pages, 3);
    const QSizeF size = pdfPageSizes(pdf).front();
    EXPECT_GT(size.width(), size.height());
    const QStringList texts = pdfPageTexts(pdf);
    for (int page = 1; page <= pages; ++page) {
        const QString text = texts.value(page - 1);
        EXPECT_TRUE(text.startsWith(pdfComparable(QStringLiteral("休日スケジュール一覧")))) << page;
        EXPECT_TRUE(text.contains(pdfComparable(QStringLiteral("ファイル名：学校.qvp")))) << page;
        EXPECT_TRUE(text.contains(pdfComparable(QStringLiteral("印刷日時　") + QDate::currentDate().toString(QStringLiteral("yyyy/MM/dd")))))
            << page;
        EXPECT_TRUE(text.endsWith(pdfComparable(QStringLiteral("%1／%2").arg(page).arg(pages)))) << page;
    }
    EXPECT_TRUE(texts.value(0).contains(pdfComparable(QStringLiteral("列一"))));
    EXPECT_TRUE(texts.value(0).contains(pdfComparable(QStringLiteral("行一"))));
    // The bottom right cell proves that no row or column was lost at the page breaks.
    EXPECT_TRUE(texts.join(QString()).contains(QStringLiteral("r120c12")));
}

TEST_F(DialogToolsTest, WeeklyGridsPrintUnderTheirTitlesAndTheJobKeepsItsTitle)
{
    // Both grids go into one PDF, the weekly one first, and the Saturday grid starts a page under
    // its own title.
    grid(QStringLiteral("sstWeek"), 12, 7);
    grid(QStringLiteral("sstSaturday"), 1, 5);
    frmSetPrinter *d = open(pmWeeklyBase);
    PromptSeam::queueAnswer(mbrYes);
    PromptSeam::queueAnswer(mbrOk);
    gesture(d->cmdPrint);
    EXPECT_EQ(PromptSeam::shown().back().number, 120);
    const QStringList texts = pdfPageTexts(lastPdf());
    ASSERT_GE(texts.size(), 2);
    EXPECT_TRUE(texts.front().startsWith(pdfComparable(QStringLiteral("週間スケジュール一覧"))));
    EXPECT_TRUE(texts.back().startsWith(pdfComparable(QStringLiteral("土曜日登録"))));
    EXPECT_TRUE(texts.back().contains(QStringLiteral("r1c5")));
    // Printing the Saturday grid uses another title for a while; the job's own must be back
    // afterwards.
    EXPECT_EQ(d->job.msPrintTitle, QStringLiteral("週間スケジュール一覧"));
}

TEST_F(DialogToolsTest, HeaderCutsTheFileNameAtSixtyBytes)
{
    grid(QStringLiteral("sstMonth"), 5, 7);
    // The limit counts two bytes for a kana: 40 of them and ".qvp" make 84 bytes. A cut at 60
    // leaves 30 kana and no extension.
    const QString longName = QString(40, QChar(0x3042)) + QStringLiteral(".qvp"); // 84 bytes
    for (const QString &name : {longName, QStringLiteral("新規")}) {
        frmSetPrinter::setFileNameSource([name] { return name; });
        frmSetPrinter *d = open(pmMonthlyBase);
        PromptSeam::queueAnswer(mbrYes);
        PromptSeam::queueAnswer(mbrOk);
        gesture(d->cmdPrint);
        const QString text = pdfPageTexts(lastPdf()).value(0);
        const QString shown = name == longName ? QString(30, QChar(0x3042)) : name;
        // The label in front and the time of printing behind pin both ends of the name, so one
        // character too many would be noticed.
        EXPECT_TRUE(text.contains(pdfComparable(QStringLiteral("ファイル名：") + shown + QStringLiteral(" 印刷日時"))));
    }
}

// Where the file name would run into the title, it and the time of printing take the lines
// under the title and the table starts below them; where there is room they stay beside it.
TEST_F(DialogToolsTest, GridHeaderPutsTheFileNameUnderTheTitleOnlyWhereItWouldRunIntoIt)
{
    grid(QStringLiteral("sstMonth"), 5, 7);
    frmSetPrinter::setFileNameSource([] { return QStringLiteral("令和８年度年間スケジュール.qvp"); });
    // Code 9 is Ａ４ and ignores the stored 120 by 170, which leaves room beside the title. Code 256
    // uses that small size, and the name has to go underneath.
    for (const auto &[code, under] : {std::pair{"9", false}, {"256", true}}) {
        storePaper(code, "120", "170");
        frmSetPrinter *d = open(pmMonthlyBase);
        PromptSeam::queueAnswer(mbrYes);
        PromptSeam::queueAnswer(mbrOk);
        gesture(d->cmdPrint);
        const std::vector<PdfMarks> pages = pdfPageMarks(lastPdf());
        ASSERT_FALSE(pages.empty()) << code;
        const PdfMarks &page = pages.front();
        // The baseline of the line of text that holds `part` (the writer draws a glyph a run).
        std::map<double, QString> lines;
        // Pieces of text at the same height are joined in drawing order, which rebuilds the lines.
        // Heights grow downwards, so a larger value is further down the page.
        for (const auto &[at, text] : page.texts)
            lines[at.y()] += text;
        const auto baseline = [&lines](const char *part) {
            for (const auto &[y, text] : lines)
                if (pdfComparable(text).contains(pdfComparable(QString::fromUtf8(part))))
                    return y;
            // No baseline is negative, so a text that isn't found fails the checks for values
            // above 0.
            return -1.0;
        };
        const double title = baseline("月間スケジュール一覧"), file = baseline("ファイル名："), printed = baseline("印刷日時");
        ASSERT_GT(title, 0) << code;
        ASSERT_GT(file, 0) << code;
        if (under)
            EXPECT_GT(file, title + 1) << code;
        else
            EXPECT_NEAR(file, title, 0.1) << code;
        // The time of printing is on a line below the file name in both layouts.
        EXPECT_GT(printed, file + 1) << code;
        // The highest point of any drawn path is taken as the top of the table; starting from the
        // page height lets the first point replace it.
        double tableTop = page.page.height();
        for (const QPointF &p : page.pathPoints)
            tableTop = std::min(tableTop, p.y());
        EXPECT_GT(tableTop, printed) << code;
    }
}

// A file name wider than the printing width (60 bytes on 120 mm paper at 30 mm margins) is
// broken at that width: every word of the sheet inside the margins and clear of the others, as
// a PDF reader measures them, and the whole name printed.
TEST_F(DialogToolsTest, GridHeaderBreaksAFileNameWiderThanThePrintingWidth)
{
    grid(QStringLiteral("sstMonth"), 5, 7);
    // 28 full-width characters and ".qvp" are exactly 60 bytes, so the byte limit of the header
    // cuts nothing and the whole name must appear.
    const QString name = QStringLiteral("令和８年度市立第一小学校年間スケジュール最終確定版（改）.qvp");
    frmSetPrinter::setFileNameSource([name] { return name; });
    storePaper("256", "120", "170");
    frmSetPrinter *d = open(pmMonthlyBase);
    // Margins of 30 mm on each side of a 120 by 170 mm sheet leave 60 by 110 mm to print on, the
    // rectangle checked below.
    for (QLineEdit *margin : d->txtMargin)
        margin->setText(QStringLiteral("30"));
    PromptSeam::queueAnswer(mbrYes);
    PromptSeam::queueAnswer(mbrOk);
    gesture(d->cmdPrint);
    ASSERT_EQ(PromptSeam::shown().back().number, 120);
    EXPECT_TRUE(pdfPageTexts(lastPdf()).value(0).contains(pdfComparable(QStringLiteral("ファイル名：") + name)));
    const std::vector<std::vector<PdfWord>> pages = pdfWordBoxes(Printers::writtenForTest().back());
    ASSERT_FALSE(pages.empty());
    // Points per millimetre, as the word boxes are measured in points: the 30 mm margin is about
    // 85 points.
    const double mm = 72 / 25.4;
    for (const std::vector<PdfWord> &words : pages) {
        const QStringList faults = pdfWordFaults(words, QRectF(30 * mm, 30 * mm, 60 * mm, 110 * mm));
        EXPECT_TRUE(faults.isEmpty()) << faults.join(QStringLiteral("; ")).toStdString();
    }
}

TEST_F(DialogToolsTest, ARefusedGridPrintShowsMessage118AndCanBePrintedAgain)
{
    grid(QStringLiteral("sstHoliday"), 10, 12);
    // The printer is there but its folder is not, so the run gets past the printer check and fails
    // on writing, with message 118 instead of 117.
    usePrinters(programFile(QStringLiteral("no such folder")));
    frmSetPrinter *d = open(pmHoliday);
    PromptSeam::queueAnswer(mbrYes);
    PromptSeam::queueAnswer(mbrOk);
    gesture(d->cmdPrint);
    EXPECT_EQ(PromptSeam::shown().back().number, 118);
    EXPECT_TRUE(d->isVisible());
    // The failed run keeps the grid mode, which is why an ordinary click on print is enough for
    // the second try.
    EXPECT_EQ(d->job.giPrintMode, pmGridHoliday);

    usePrinters(programFolder.path());
    // Only the closing message needs an answer now; the table-form question is not asked again.
    PromptSeam::queueAnswer(mbrOk);
    QTest::mouseClick(d->cmdPrint, Qt::LeftButton);
    EXPECT_EQ(PromptSeam::shown().back().number, 120);
    EXPECT_GE(pdfPageCount(lastPdf()), 1);
}

TEST_F(DialogToolsTest, AFailedFirstWeeklyGridFailsTheJob)
{
    // Only the second of the two grids is registered. Its pages alone must not pass for a finished
    // job, so no file is left and message 120 does not appear.
    grid(QStringLiteral("sstSaturday"), 1, 5); // no weekly grid is open
    frmSetPrinter *d = open(pmWeeklyBase);
    PromptSeam::queueAnswer(mbrYes);
    gesture(d->cmdPrint);
    EXPECT_NE(PromptSeam::shown().back().number, 120);
    EXPECT_TRUE(d->isVisible());
    EXPECT_TRUE(lastPdf().isEmpty());
    // The title is the job's own even though the run broke off.
    EXPECT_EQ(d->job.msPrintTitle, QStringLiteral("週間スケジュール一覧"));
}

TEST_F(DialogToolsTest, StopDuringTheSecondPageOfAGridLeavesNoFile)
{
    // Enough rows to be sure of a second page, where the stop is pressed.
    grid(QStringLiteral("sstHoliday"), 200, 12);
    frmSetPrinter *d = open(pmHoliday);
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, d, [&] {
        // The progress label starts with the page number padded to two places, so " 2/" is page 2
        // and can't be mistaken for page 12.
        if (d->lblPrint->text().startsWith(QStringLiteral(" 2/")))
            QTest::mouseClick(d->cmdBack, Qt::LeftButton);
    });
    watch.start(0);
    PromptSeam::queueAnswer(mbrYes);
    gesture(d->cmdPrint);
    EXPECT_TRUE(d->mfPrintStop);
    // A stop by the operator is not reported, neither as a success nor as a failure.
    EXPECT_EQ(PromptSeam::shown().size(), 1u); // the question only
    EXPECT_FALSE(d->isVisible());
    EXPECT_TRUE(lastPdf().isEmpty());
}

} // namespace
