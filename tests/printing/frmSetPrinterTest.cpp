// The print dialog driven as the operator drives it, printing into PDF files.
#include "core/ProgramState.h"
#include "core/QvrError.h"
#include "platform/Database.h"
#include "platform/MsgBoxCodes.h"
#include "platform/Printers.h"
#include "platform/PromptSeam.h"
#include "platform/SystemBeep.h"
#include "printing/PrintTarget.h"
#include "printing/frmPrintPreview.h"
#include "printing/frmSetPrinter.h"
#include "printing/mdlPrintSetting.h"
#include "tests/printing/PreviewDriver.h"
#include "tests/printing/RecordingPage.h"
#include "tests/editors/ProjectOpenFaults.h"
#include "tests/schedule/ProjectFixture.h"
#include "tests/support/StorageFault.h"
#include "tests/support/PdfFile.h"

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QComboBox>
#include <QDate>
#include <QFileInfo>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <functional>
#include <memory>
#include <tuple>
#include <vector>

namespace {

class SetPrinterTest : public ProjectFixture {
protected:
    void SetUp() override
    {
        ProjectFixture::SetUp();
        // Starting three years back puts the current year at index 3 of the year pickers, which
        // the picker test counts on.
        gState().giStartYear = QDate::currentDate().year() - 3;
        // Channels 0 to 31 all get a row first, as the update of channel 1 below needs an existing
        // row to change.
        for (int ch = 0; ch <= 31; ++ch)
            project.execute(QStringLiteral("INSERT INTO tblChime (fldCh, fldRepeat, fldComment, fldCommentQVR) VALUES (?, 1, '', '')"), {ch});
        project.execute(QStringLiteral("UPDATE tblChime SET fldComment = '予鈴' WHERE fldCh = 1"));
        project.execute(QStringLiteral("INSERT INTO tblMessage (fldCh, fldComment, fldCommentQVR) VALUES (3, '朝の会', '')"));
        // Jobs become PDF files in the test's own folder. Office, listed first, is the printer
        // shown when none has been chosen before.
        Printers::replaceForTest({{QStringLiteral("Office"), QStringLiteral("USB001")}, {QStringLiteral("Hall"), QStringLiteral("LPT1")}},
                                 programFolder.path());
    }
    void TearDown() override
    {
        // The dialog goes first, while the printers and the project it was opened over are still
        // in place.
        dialog.reset();
        Printers::restorePlatform();
        ProjectFixture::TearDown();
    }

    frmSetPrinter *open(int mode)
    {
        // The new dialog is constructed before the assignment destroys the old one, so for a
        // moment both exist.
        dialog = std::make_unique<frmSetPrinter>(mode);
        dialog->show();
        return dialog.get();
    }
    QString option(const char *item)
    {
        // Opens the database anew for each question, so the answer is what is stored and not what
        // the dialog holds in its boxes.
        Database master(programFile(QStringLiteral("Master.dat")));
        return master.scalar(QStringLiteral("SELECT fldOptionValue FROM tblOption WHERE fldOptionItem = ?"), {QString::fromUtf8(item)}).toString();
    }
    static void retype(QLineEdit *box, const QString &text)
    {
        // Goes through the keyboard so that the box's own checks run as the keys arrive. With an
        // empty text only the Delete is sent, which shows what an emptied box turns into.
        box->setFocus();
        box->selectAll();
        QTest::keyClick(box, Qt::Key_Delete);
        QTest::keyClicks(box, text);
    }
    // Clicks an option button on its indicator, where a click takes.
    static void choose(QRadioButton *option)
    {
        QTest::mouseClick(option, Qt::LeftButton, {}, QPoint(8, option->height() / 2));
    }
    // Key presses carrying any character, as a keyboard or an input method delivers them.
    static void type(QWidget *box, const QString &text)
    {
        for (const QChar ch : text) {
            // The event carries no key code, only the character, so a full-width digit can be sent
            // although no key stands for it. sendEvent delivers at once, and the box can be
            // checked right after.
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
            QApplication::sendEvent(box, &press);
        }
    }
    static QStringList margins(const frmSetPrinter *d)
    {
        // The order is left, top, right, bottom and then the line width; the expected lists in the
        // tests follow it.
        return {d->txtMargin[0]->text(), d->txtMargin[1]->text(), d->txtMargin[2]->text(), d->txtMargin[3]->text(), d->txtWidthLine->text()};
    }

    std::unique_ptr<frmSetPrinter> dialog;
};

TEST_F(SetPrinterTest, FirstOpeningShowsTheDefaultsAndRepairsTheStoredOptions)
{
    {
        Database master(programFile(QStringLiteral("Master.dat")));
        master.execute(QStringLiteral("DELETE FROM tblOption WHERE fldOptionItem LIKE '印刷%' OR fldOptionItem LIKE '用紙%'"));
        // The options come in each damaged form: a zero, an empty text, a text that is no number
        // and, for those deleted above and not put back, no row at all.
        master.execute(QStringLiteral("INSERT INTO tblOption VALUES ('印刷の上余白', '0'), ('印刷の右余白', ''), ('印刷の罫線幅', 'x')"));
    }
    frmSetPrinter *d = open(pmChimeList);

    EXPECT_EQ(margins(d), (QStringList{"25", "15", "15", "15", "4"}));
    EXPECT_EQ(d->lblPaperSize->text(), QStringLiteral("Ａ４（210×297mm）"));
    EXPECT_EQ(d->lblOrientation->text(), QStringLiteral("縦方向"));
    EXPECT_EQ(d->windowTitle(), QStringLiteral("印刷 - チャイム"));
    EXPECT_EQ(d->job.msPrintTitle, QStringLiteral("チャイム一覧"));
    EXPECT_EQ(d->cboPrinter->currentText(), QStringLiteral("Office"));
    EXPECT_EQ(d->lblPrinterInfo->text(), QStringLiteral("USB001"));
    // Debug mode is off here, so the set-up, preview, frame and save controls have to stay hidden.
    for (QWidget *debugOnly : std::initializer_list<QWidget *>{d->cmdProperty, d->cmdPreview, d->chkMargin, d->cmdSave})
        EXPECT_FALSE(debugOnly->isVisible()) << debugOnly->objectName().toStdString();
    const struct {
        const char *item, *value;
    } stored[] = {{"印刷の左余白", "25"}, {"印刷の右余白", "15"}, {"印刷の上余白", "15"}, {"印刷の下余白", "15"},
                  {"印刷の罫線幅", "4"},  {"用紙幅", "210"},     {"用紙高さ", "297"},    {"用紙サイズ", "9"}};
    // No button was pressed: opening the dialog is enough to write the defaults back over the
    // damaged or absent options.
    for (const auto &s : stored)
        EXPECT_EQ(option(s.item), QLatin1String(s.value)) << s.item;
}

TEST_F(SetPrinterTest, EachMarginBoxStandsOverTheBlankOfItsOwnCaption)
{
    frmSetPrinter *d = open(pmChimeList);
    const char *sides[] = {"左：", "上：", "右：", "下："};
    for (int i = 0; i < 4; ++i) {
        const auto *caption = d->fraMargin->findChild<QLabel *>(QStringLiteral("lblMargin_%1").arg(i));
        ASSERT_TRUE(caption);
        EXPECT_TRUE(caption->text().startsWith(QString::fromUtf8(sides[i]))) << sides[i];
        EXPECT_TRUE(caption->text().endsWith(QStringLiteral("mm"))) << sides[i];
        // Both geometries are in the coordinates of their parent, so the comparison means
        // something only while box and caption share one.
        EXPECT_TRUE(caption->geometry().contains(d->txtMargin[size_t(i)]->geometry().center())) << sides[i];
    }
    // Left and right on the first line, top and bottom on the second.
    EXPECT_EQ(d->txtMargin[0]->y(), d->txtMargin[2]->y());
    EXPECT_EQ(d->txtMargin[1]->y(), d->txtMargin[3]->y());
    EXPECT_LT(d->txtMargin[0]->y(), d->txtMargin[1]->y());
    EXPECT_LT(d->txtMargin[0]->x(), d->txtMargin[2]->x());
}

TEST_F(SetPrinterTest, PaperComesFromTheStoredCodeOrTheStoredSize)
{
    const struct {
        const char *code;
        const char *label;
        // The sizes are in twips at 56.7 to the millimetre: 182 mm give 10319.4, rounded to 10319,
        // and 257 mm give 14571.9, rounded to 14572.
        int width, height;
    } cases[] = {{"11", "Ａ５（148×210mm）", 8392, 11907}, {"13", "Ｂ５（182×257mm）", 10319, 14572}, {"5", "200×280mm", 11340, 15876}};
    for (const auto &c : cases) {
        {
            Database master(programFile(QStringLiteral("Master.dat")));
            // The stored 200 × 280 mm is there in all three cases, but codes 11 and 13 bring their
            // own size and override it; only code 5 falls back on it.
            master.execute(QStringLiteral("INSERT OR REPLACE INTO tblOption VALUES ('用紙サイズ', ?), ('用紙幅', '200'), ('用紙高さ', '280')"),
                           {QLatin1String(c.code)});
        }
        frmSetPrinter *d = open(pmChimeList);
        EXPECT_EQ(d->lblPaperSize->text(), QString::fromUtf8(c.label)) << c.code;
        EXPECT_EQ(d->job.miPaperWidth, c.width) << c.code;
        EXPECT_EQ(d->job.miPaperHeight, c.height) << c.code;
        // When the size comes from the stored width and height, the job carries 256 in place of
        // the stored code.
        EXPECT_EQ(d->job.miPaperSize, QByteArray(c.code) == "5" ? 256 : QByteArray(c.code).toInt()) << c.code;
    }
}

TEST_F(SetPrinterTest, MarginBoxesClampAndAreRememberedForTheRestOfTheRun)
{
    frmSetPrinter *d = open(pmChimeList);
    const int before = SystemBeep::count();
    // 45 is above the upper limit of a margin, so the box goes to 30 and beeps. An emptied margin
    // box goes to the lower limit of 1, and a line width of 9 to 5.
    retype(d->txtMargin[1], QStringLiteral("45"));
    EXPECT_EQ(d->txtMargin[1]->text(), QStringLiteral("30"));
    EXPECT_GT(SystemBeep::count(), before);
    retype(d->txtMargin[2], QString());
    EXPECT_EQ(d->txtMargin[2]->text(), QStringLiteral("1"));
    retype(d->txtWidthLine, QStringLiteral("9"));
    EXPECT_EQ(d->txtWidthLine->text(), QStringLiteral("5"));
    retype(d->txtMargin[0], QStringLiteral("10"));
    QTest::mouseClick(d->cmdBack, Qt::LeftButton);
    EXPECT_FALSE(d->isVisible());

    d = open(pmMessageList);
    // Another job's dialog shows the entries of the one just closed, clamped values included; the
    // untouched bottom margin is still 15. They outlive the dialog without reaching the stored
    // options.
    EXPECT_EQ(margins(d), (QStringList{"10", "30", "1", "15", "5"}));
    EXPECT_EQ(option("印刷の左余白"), QStringLiteral("25"));   // not saved
}

TEST_F(SetPrinterTest, DebugModeSavesTheMarginsAndOpensThePrinterSetUp)
{
    gState().gfDebugMode = true;
    frmSetPrinter *d = open(pmChimeList);
    EXPECT_TRUE(d->cmdSave->isVisible());
    // The set-up prompt is answered from the queue and recorded under the kind "printer" with the
    // name of the chosen printer as its text.
    PromptSeam::queueAnswer(true);
    QTest::mouseClick(d->cmdProperty, Qt::LeftButton);
    EXPECT_EQ(PromptSeam::shown().back().kind, QStringLiteral("printer"));
    EXPECT_EQ(PromptSeam::shown().back().text, QStringLiteral("Office"));
    EXPECT_EQ(d->lblPrinterInfo->text(), QStringLiteral("USB001"));

    retype(d->txtMargin[0], QStringLiteral("12"));
    retype(d->txtMargin[3], QStringLiteral("20"));
    // Declining leaves the stored 25 although the box already reads 12; only the Yes further down
    // writes the boxes out.
    PromptSeam::queueAnswer(mbrNo);
    QTest::mouseClick(d->cmdSave, Qt::LeftButton);
    EXPECT_EQ(option("印刷の左余白"), QStringLiteral("25"));
    PromptSeam::queueAnswer(mbrYes);
    QTest::mouseClick(d->cmdSave, Qt::LeftButton);
    EXPECT_EQ(PromptSeam::shown().back().number, 119);
    EXPECT_EQ(option("印刷の左余白"), QStringLiteral("12"));
    EXPECT_EQ(option("印刷の下余白"), QStringLiteral("20"));
    // The top margin was not retyped, so its stored value has to come through the save unchanged.
    EXPECT_EQ(option("印刷の上余白"), QStringLiteral("15"));
}

// The margins' save and the day-pattern list over a database the storage keeps back (another
// program's lock, a failing disk, a file that is no database; for the save a full disk too): told
// once by its cause and the file; the stored options stay as they were, no list shows, and the
// dialog goes on with its entries.
TEST_F(SetPrinterTest, ASaveOrAListTheStorageKeepsBackIsToldOnceAndTheDialogGoesOn)
{
    // The save button is among the controls that only debug mode shows.
    gState().gfDebugMode = true;
    const QString master = programFile(QStringLiteral("Master.dat"));
    const QString projectFile = programFile(QStringLiteral("QVR-PC.dat"));
    // Each fault on opening is tried on both files: Master.dat is reached by saving the margins,
    // the project file by asking for the day-pattern list. The full disk is tried only on writing
    // Master.dat.
    std::vector<std::tuple<QString, DbAccess, ProjectOpenFault>> places; // the file, the access, the fault
    for (const ProjectOpenFault &fault : projectOpenFaults()) {
        places.emplace_back(master, DbAccess::Open, fault);
        places.emplace_back(projectFile, DbAccess::Open, fault);
    }
    places.emplace_back(master, DbAccess::Write, ProjectOpenFault{SQLITE_FULL, gfnFileSystemError(ENOSPC).description});
    frmSetPrinter *d = open(pmDayPattern);
    // The day-pattern range is usable only while the content pages are chosen, so this choice
    // comes before the list button is pressed.
    choose(d->optObject[1]);
    d->txtDayPattern->setText(QStringLiteral("2"));
    retype(d->txtMargin[0], QStringLiteral("12"));
    for (const auto &[file, access, fault] : places) {
        SCOPED_TRACE(file.toStdString() + " " + std::to_string(fault.code));
        const size_t before = PromptSeam::shown().size();
        setDatabaseFault(storageFault(file, access, {}, false, fault.code));
        if (file == master) {
            // Saving first asks whether to save and then reports the failure, so it takes two
            // answers; the list has no question and takes only the OK for its report.
            PromptSeam::queueAnswer(mbrYes);
            PromptSeam::queueAnswer(mbrOk);
            QTest::mouseClick(d->cmdSave, Qt::LeftButton);
        } else {
            PromptSeam::queueAnswer(mbrOk);
            QTest::mouseClick(d->cmdDayPattern, Qt::LeftButton);
        }
        // The fault is lifted before the checks, because option() opens Master.dat itself and
        // would run into it.
        setDatabaseFault({});
        ASSERT_EQ(PromptSeam::shown().size(), before + (file == master ? 2 : 1));
        EXPECT_EQ(PromptSeam::shown().back().text, fault.cause + QStringLiteral(": ") + file);
        // No answer left over, together with the count of prompts, shows that the failure was told
        // once and not repeated.
        EXPECT_EQ(PromptSeam::pendingAnswers(), 0);
        EXPECT_EQ(option("印刷の左余白"), QStringLiteral("25"));
        EXPECT_EQ(d->txtDayPattern->text(), QStringLiteral("2"));
        EXPECT_EQ(d->txtMargin[0]->text(), QStringLiteral("12"));
        EXPECT_FALSE(QApplication::activeModalWidget());
        EXPECT_TRUE(d->isVisible() && d->isEnabled() && d->cmdDayPattern->isEnabled());
    }
}

TEST_F(SetPrinterTest, EachJobSetsItsCaptionOrientationAndChoices)
{
    const struct {
        int mode;
        const char *caption, *orientation;
        bool range, patternGroup, thirdTarget;
        const char *target0;
    } cases[] = {
        {pmMessageList, "印刷 - メッセージ", "縦方向", false, false, false, "日課パターン名一覧"},
        {pmDayPattern, "印刷 - 日課パターン", "縦方向", false, true, false, "日課パターン名一覧"},
        {pmPatternBgmTab, "印刷 - 日課パターン表", "横方向", false, false, false, "日課パターン名一覧"},
        {pmSpecialDay, "印刷 - スケジュール", "縦方向", true, false, true, "特定日スケジュール\n　（一覧形式）"},
        {pmAnnualSchedule, "印刷 - 年間スケジュール", "縦方向", true, false, false, "カレンダー形式"},
        {pmWeeklyBase, "印刷 - 週間スケジュール", "縦方向", false, false, false, "日課パターン名一覧"},
    };
    for (const auto &c : cases) {
        frmSetPrinter *d = open(c.mode);
        EXPECT_EQ(d->windowTitle(), QString::fromUtf8(c.caption));
        EXPECT_EQ(d->lblOrientation->text(), QString::fromUtf8(c.orientation)) << c.mode;
        EXPECT_EQ(d->cboYear[0]->isEnabled(), c.range) << c.mode;
        EXPECT_EQ(d->fraDayPattern->isVisible(), c.patternGroup) << c.mode;
        EXPECT_EQ(d->cboYear[0]->isVisible(), !c.patternGroup) << c.mode;   // the group takes the pickers' place
        // Only direct children of the range frame are compared, since their geometries share one
        // coordinate system with the day-pattern group.
        for (QWidget *other : d->fraRange->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
            if (c.patternGroup && other != d->fraDayPattern && other->isVisible()) {
                EXPECT_FALSE(other->geometry().intersects(d->fraDayPattern->geometry()))
                    << other->objectName().toStdString() << " shows through the day-pattern group";
            }
        EXPECT_EQ(d->optObject[2]->isVisible(), c.thirdTarget) << c.mode;
        EXPECT_EQ(d->optObject[0]->text(), QString::fromUtf8(c.target0)) << c.mode;
    }
    // The annual schedule turns landscape for its schedule form, the special days never.
    frmSetPrinter *d = open(pmAnnualSchedule);
    choose(d->optObject[1]);
    EXPECT_EQ(d->lblOrientation->text(), QStringLiteral("横方向"));
    d = open(pmSpecialDay);
    choose(d->optObject[2]);
    EXPECT_EQ(d->lblOrientation->text(), QStringLiteral("縦方向"));
    // Day patterns: the range only while the content pages are chosen.
    d = open(pmDayPattern);
    EXPECT_FALSE(d->txtDayPattern->isEnabled());
    choose(d->optObject[1]);
    EXPECT_TRUE(d->txtDayPattern->isEnabled());
    EXPECT_EQ(d->lblOrientation->text(), QStringLiteral("横方向"));
    // The letter is refused and the full-width 7 arrives as a half-width one, so "3,a７" ends as
    // "3,7".
    type(d->txtDayPattern, QStringLiteral("3,a７"));
    EXPECT_EQ(d->txtDayPattern->text(), QStringLiteral("3,7"));
    // Nothing here clicks the range options; after numbers are entered, the second one is found
    // checked.
    EXPECT_TRUE(d->optMode[1]->isChecked());
}

TEST_F(SetPrinterTest, YearAndMonthPickersKeepFromNotAfterTo)
{
    frmSetPrinter *d = open(pmSpecialDay);
    const int thisYear = QDate::currentDate().year();
    // Ten years are offered from giStartYear on, so with a start three years back the current year
    // stands at index 3.
    EXPECT_EQ(d->cboYear[0]->count(), 10);
    EXPECT_EQ(d->cboYear[0]->currentIndex(), 3);
    QString firstYear;
    for (QChar digit : QString::number(thisYear - 3))
        firstYear += QChar(digit.unicode() - '0' + 0xFF10);
    EXPECT_EQ(d->cboYear[0]->itemText(0), firstYear + QStringLiteral("年"));
    // Months of one digit are padded with a full-width blank to the width of the two-digit ones.
    EXPECT_EQ(d->cboMonth[0]->itemText(0), QStringLiteral("　１月"));
    EXPECT_EQ(d->cboMonth[1]->currentText(), QStringLiteral("１２月"));
    EXPECT_TRUE(d->optMode[0]->isChecked());

    // "to" one year before "from": "from" takes the "to" year and month, with a beep.
    d->cboMonth[1]->setCurrentIndex(4);
    const int before = SystemBeep::count();
    d->cboYear[1]->setFocus();
    // A key press is used because the pickers correct each other on the operator's input; setting
    // an index from code leaves the other picker alone, as the refusal test relies on.
    QTest::keyClick(d->cboYear[1], Qt::Key_Up);
    EXPECT_EQ(d->cboYear[1]->currentIndex(), 2);
    EXPECT_EQ(d->cboYear[0]->currentIndex(), 2);
    EXPECT_EQ(d->cboMonth[0]->currentIndex(), 4);
    // One beep covers the whole correction, though both the "from" year and the "from" month
    // moved.
    EXPECT_EQ(SystemBeep::count(), before + 1);
    // Touching a picker also switches from the first range option, checked at opening, to the
    // second.
    EXPECT_TRUE(d->optMode[1]->isChecked());

    // Same year: a "from" month after the "to" month moves the "to" month along.
    d->cboMonth[0]->setFocus();
    // Both years are at index 2 and both months at index 4, so one step down puts "from" a month
    // past "to", and "to" follows to 5.
    QTest::keyClick(d->cboMonth[0], Qt::Key_Down);
    EXPECT_EQ(d->cboMonth[1]->currentIndex(), 5);
    EXPECT_EQ(SystemBeep::count(), before + 2);
}

TEST_F(SetPrinterTest, PatternFlagsReadTheNumbersOfTheBox)
{
    const struct {
        const char *text;
        std::vector<int> marked;
    } cases[] = {{"3,,120,7", {0, 3, 7}}, {"", {}}, {"１,2,", {1, 2}}, {"12", {12}}, {"99,100", {99}}};
    for (const auto &c : cases) {
        // Starts with all flags off, so whatever is marked afterwards was set by the call.
        std::array<bool, 100> flags{};
        frmSetPrinter::sbSetPatternFlags(QString::fromUtf8(c.text), flags);
        std::vector<int> marked;
        for (int i = 0; i < 100; ++i)
            if (flags[i])
                marked.push_back(i);
        EXPECT_EQ(marked, c.marked) << c.text;
    }
}

TEST_F(SetPrinterTest, PrintingTheChimeListWritesOnePageAndClosesTheDialog)
{
    frmSetPrinter *d = open(pmChimeList);
    d->cboPrinter->setCurrentIndex(1);
    EXPECT_EQ(d->lblPrinterInfo->text(), QStringLiteral("LPT1"));
    // Queued for message 120, which ends a finished job; the dialog closes after it is answered.
    PromptSeam::queueAnswer(mbrOk);
    QTest::mouseClick(d->cmdPrint, Qt::LeftButton);

    EXPECT_EQ(PromptSeam::shown().back().number, 120);
    EXPECT_FALSE(d->isVisible());
    EXPECT_EQ(d->result(), QDialog::Accepted);
    ASSERT_EQ(Printers::writtenForTest().size(), 1);
    const QByteArray pdf = readWholeFile(Printers::writtenForTest().front());
    // Counts page objects by what follows the word Page in its three spellings. "/Type /Pages",
    // the node that gathers the pages, matches none of them and so is not counted.
    EXPECT_EQ(pdf.count("/Type /Page\n") + pdf.count("/Type /Page>>") + pdf.count("/Type /Page "), 1);
    EXPECT_TRUE(QFileInfo(Printers::writtenForTest().front()).fileName().startsWith(QStringLiteral("Hall")));
    // The job carries the program's name, which a PDF printer names its file after.
    EXPECT_EQ(pdfTitle(pdf), QStringLiteral("QVR-X740ﾃﾞｰﾀ入力ｿﾌﾄ"));

    // The printer chosen last is chosen again at the next opening.
    d = open(pmChimeList);
    // The choice was made in a dialog that is gone by now, so it is kept outside the dialog.
    EXPECT_EQ(d->cboPrinter->currentText(), QStringLiteral("Hall"));
}

TEST_F(SetPrinterTest, DayPatternJobPrintsTheNameListOrTheContentPagesByTarget)
{
    const auto pages = [](const QString &file) {
        const QByteArray pdf = readWholeFile(file);
        return pdf.count("/Type /Page\n") + pdf.count("/Type /Page>>") + pdf.count("/Type /Page ");
    };
    frmSetPrinter *d = open(pmDayPattern);
    PromptSeam::queueAnswer(mbrYes);   // nothing registered: print anyway
    PromptSeam::queueAnswer(mbrOk);
    QTest::mouseClick(d->cmdPrint, Qt::LeftButton);
    EXPECT_EQ(PromptSeam::shown().back().number, 120);
    EXPECT_EQ(d->job.msPrintTitle, QStringLiteral("日課パターン一覧"));
    ASSERT_EQ(Printers::writtenForTest().size(), 1);
    // Even with nothing registered the name list runs to its full two pages once the operator
    // agrees to print.
    EXPECT_EQ(pages(Printers::writtenForTest().front()), 2);

    // No pattern with content: the content pages end with message 29 and the dialog stays.
    d = open(pmDayPattern);
    choose(d->optObject[1]);
    PromptSeam::queueAnswer(mbrOk);
    QTest::mouseClick(d->cmdPrint, Qt::LeftButton);
    EXPECT_EQ(PromptSeam::shown().back().number, 29);
    EXPECT_TRUE(d->isVisible());
    EXPECT_TRUE(d->cmdPrint->isEnabled());
    EXPECT_EQ(d->job.msPrintTitle, QStringLiteral("日課パターン表一覧"));

    // The dialog left open by the refusal prints as soon as a pattern has content; it need not be
    // opened again.
    addPattern(9, QStringLiteral("通常"), true);
    PromptSeam::queueAnswer(mbrOk);
    QTest::mouseClick(d->cmdPrint, Qt::LeftButton);
    EXPECT_EQ(PromptSeam::shown().back().number, 120);
    // Three jobs were started: the name list, the refused one and this one. A refused job keeps
    // its place in the list of written files, so its entry has to be checked for a missing file.
    ASSERT_EQ(Printers::writtenForTest().size(), 3);
    EXPECT_FALSE(QFileInfo::exists(Printers::writtenForTest().at(1)));   // the refused job left no file
    EXPECT_EQ(pages(Printers::writtenForTest().back()), 1);
}

TEST_F(SetPrinterTest, RefusalsStartNoJob)
{
    // With the dialog opened directly, the lack of a printer is noticed only on printing and told
    // by message 117; the opener refuses earlier, with 118.
    Printers::replaceForTest({}, programFolder.path());
    frmSetPrinter *d = open(pmChimeList);
    PromptSeam::queueAnswer(mbrOk);
    QTest::mouseClick(d->cmdPrint, Qt::LeftButton);
    EXPECT_EQ(PromptSeam::shown().back().number, 117);

    Printers::replaceForTest({{QStringLiteral("Office"), QString()}}, programFolder.path());
    d = open(pmSpecialDay);
    d->optMode[1]->setChecked(true);
    // Set from code, the pickers do not correct each other, so a "from" year after the "to" year
    // reaches the print button and has to be refused there.
    d->cboYear[0]->setCurrentIndex(5);
    d->cboYear[1]->setCurrentIndex(4);
    PromptSeam::queueAnswer(mbrOk);
    QTest::mouseClick(d->cmdPrint, Qt::LeftButton);
    EXPECT_EQ(PromptSeam::shown().back().number, 30);
    EXPECT_TRUE(d->isVisible());
    EXPECT_TRUE(Printers::writtenForTest().isEmpty());

    // Nothing registered and the operator declines: no sheet, the dialog stays.
    project.execute(QStringLiteral("DELETE FROM tblMessage"));
    d = open(pmMessageList);
    PromptSeam::queueAnswer(mbrNo);
    QTest::mouseClick(d->cmdPrint, Qt::LeftButton);
    EXPECT_EQ(PromptSeam::shown().back().number, 28);
    EXPECT_TRUE(d->isVisible());
    EXPECT_TRUE(d->cmdPrint->isEnabled());
    // A declined job may still be listed as written, so the check is that none of the listed files
    // exists.
    for (const QString &file : Printers::writtenForTest())
        EXPECT_FALSE(QFileInfo::exists(file)) << file.toStdString();
}

TEST_F(SetPrinterTest, APrinterThatRefusesTheDocumentEndsTheJobWithMessage31)
{
    // The folder does not exist, so the printer cannot create its file and the job fails at its
    // start.
    Printers::replaceForTest({{QStringLiteral("Office"), QString()}}, programFile(QStringLiteral("no such folder")));
    frmSetPrinter *d = open(pmChimeList);
    PromptSeam::queueAnswer(mbrOk);
    QTest::mouseClick(d->cmdPrint, Qt::LeftButton);
    EXPECT_EQ(PromptSeam::shown().back().number, 31);
    // Unlike the refusals that ask for a correction, this failure closes the dialog.
    EXPECT_FALSE(d->isVisible());
}

TEST_F(SetPrinterTest, StopDuringAJobAbortsItWithoutAMessage)
{
    frmSetPrinter *d = open(pmMessageList);
    // The stop button is pressed as soon as the running job lets events through.
    QTimer::singleShot(0, d, [d] {
        EXPECT_FALSE(d->cmdPrint->isEnabled());
        QTest::mouseClick(d->cmdBack, Qt::LeftButton);
    });
    QTest::mouseClick(d->cmdPrint, Qt::LeftButton);
    EXPECT_TRUE(d->mfPrintStop);
    EXPECT_FALSE(d->isVisible());
    // No answer was queued: a stopped job ends without asking or reporting anything.
    EXPECT_TRUE(PromptSeam::shown().empty());
}

// A close request during a job stops it as 中止 does: the dialog never vanishes under a job that
// then prints on to message 120. (Esc does nothing here: the dialog names no cancel button.)
TEST_F(SetPrinterTest, ACloseRequestDuringAJobStopsIt)
{
    frmSetPrinter *d = open(pmMessageList);
    // Taken before the job so that the check below can tell that exactly one job was started.
    const auto printed = Printers::writtenForTest().size();
    bool stayedDuringTheJob = false;
    QTimer::singleShot(0, d, [&, d] {
        ASSERT_FALSE(d->cmdPrint->isEnabled());
        d->close();
        // Read inside the callback, since the dialog does close once the stopped job has unwound;
        // checked later, it could not show that close() itself was held back.
        stayedDuringTheJob = d->isVisible();
    });
    QTest::mouseClick(d->cmdPrint, Qt::LeftButton);
    EXPECT_TRUE(stayedDuringTheJob);
    EXPECT_TRUE(d->mfPrintStop);
    EXPECT_TRUE(PromptSeam::shown().empty());   // no 120
    ASSERT_EQ(Printers::writtenForTest().size(), printed + 1);
    EXPECT_FALSE(QFileInfo::exists(Printers::writtenForTest().back()));   // the job was abandoned

    // Without a job it closes the dialog as before.
    d = open(pmMessageList);
    d->close();
    EXPECT_FALSE(d->isVisible());
    // Closing without a job counts as Rejected, whereas a finished print ends in Accepted.
    EXPECT_EQ(d->result(), QDialog::Rejected);
}

TEST_F(SetPrinterTest, ErrorInformationPrintsNothingAndKeepsTheDialogOpen)
{
    frmSetPrinter *d = open(pmErrorInfo);
    QTest::mouseClick(d->cmdPrint, Qt::LeftButton);
    // This kind of job has nothing to print, so the button must come back enabled with no message
    // shown and the dialog still open.
    EXPECT_TRUE(d->isVisible());
    EXPECT_TRUE(d->cmdPrint->isEnabled());
    EXPECT_TRUE(PromptSeam::shown().empty());
}

TEST_F(SetPrinterTest, PreviewPagesThroughTheJobAtTheMarginsAsEntered)
{
    gState().gfDebugMode = true;
    frmSetPrinter *d = open(pmMessageList);
    QStringList seen;
    // The visitor is set up before the click because the click does not return until the preview
    // is closed.
    whenPreviewShows(d, [&](frmPrintPreview *preview) {
        seen << preview->lblPage->text();
        EXPECT_FALSE(preview->cmdPageBack->isEnabled());
        EXPECT_TRUE(preview->cmdPageNext->isEnabled());
        EXPECT_FALSE(preview->hsbPage->isEnabled());   // A4 is narrower than the view
        EXPECT_TRUE(preview->vsbPage->isEnabled());
        // The preview shows 15 twips to the pixel, so 11907 twips of paper width make 793 pixels.
        EXPECT_EQ(preview->picPaper->width(), 11907 / 15);
        const QImage paper = preview->picPaper->pixmap().toImage();
        EXPECT_EQ(paper.pixelColor(2, 2), QColor(Qt::white));
        QTest::mouseClick(preview->cmdPageNext, Qt::LeftButton);
        seen << preview->lblPage->text();
        EXPECT_FALSE(preview->cmdPageNext->isEnabled());
        EXPECT_TRUE(preview->cmdPageBack->isEnabled());
        EXPECT_FALSE(preview->hsbPage->isEnabled());
        preview->vsbPage->setValue(600);
        // The paper starts 120 twips inside the view, and scrolling takes the bar's value off
        // that: (120 - 600) / 15 is -32 pixels.
        EXPECT_EQ(preview->picPaper->y(), (120 - 600) / 15);
        QTest::mouseClick(preview->cmdPageBack, Qt::LeftButton);
        seen << preview->lblPage->text();
        QTest::mouseClick(preview->cmdBack, Qt::LeftButton);
    });
    QTest::mouseClick(d->cmdPreview, Qt::LeftButton);

    // Looking back at page 1 has to draw it again under its own number, not just enable the
    // buttons.
    EXPECT_EQ(seen, (QStringList{"1/2", "2/2", "1/2"}));
    EXPECT_TRUE(d->isVisible());
    EXPECT_TRUE(d->cmdPrint->isEnabled());
    EXPECT_EQ(d->findChild<frmPrintPreview *>(), nullptr);
    EXPECT_TRUE(Printers::writtenForTest().isEmpty());
    EXPECT_EQ(d->job.miMarginLeft, 1418);
    EXPECT_EQ(d->job.miMarginTop, 851);
    // The right and bottom limits are the paper size less the default 15 mm margins, 851 twips
    // each: 11907 - 851 is 11056 and 16840 - 851 is 15989.
    EXPECT_EQ(d->job.miPrintRight, 11907 - 851);
    EXPECT_EQ(d->job.miPrintBottom, 16840 - 851);
    EXPECT_EQ(d->job.miLineWidth, 2);   // 4 halved in the preview

    // The frame aid leaves the paper grey outside the margins.
    d->chkMargin->setChecked(true);
    QColor corner, inside;
    whenPreviewShows(d, [&](frmPrintPreview *preview) {
        const QImage paper = preview->picPaper->pixmap().toImage();
        // Three pixels in from the lower right corner lies well within the margins, which are
        // about 56 pixels wide.
        corner = paper.pixelColor(paper.width() - 3, paper.height() - 3);
        // x is 360 pixels and y is 851 / 15 + 5, which is 61: five pixels below the top margin, in
        // the gap of the header line where no text covers the paper.
        inside = paper.pixelColor(5400 / 15, 851 / 15 + 5); // between the title and the file name
    });
    QTest::mouseClick(d->cmdPreview, Qt::LeftButton);
    EXPECT_EQ(corner, QColor(0xE0, 0xE0, 0xE0));
    EXPECT_EQ(inside, QColor(Qt::white));
}

// Keyboard alone: Enter on a page button turns the page and leaves the focus on a page button,
// so Enter again turns it again and never closes the preview by way of 閉じる.
TEST_F(SetPrinterTest, EnterKeepsPagingThroughThePreview)
{
    gState().gfDebugMode = true;
    frmSetPrinter *d = open(pmMessageList);
    QStringList seen;
    whenPreviewShows(d, [&](frmPrintPreview *preview) {
        preview->cmdPageNext->setFocus();
        for (int press = 0; press < 3; ++press) {
            // Asks for the focus anew at each press. After the first one the preview is on 2/2 and
            // the next button is disabled, so the focus must have moved to the back button, and
            // the second Enter returns to 1/2.
            QWidget *focused = preview->focusWidget();
            ASSERT_TRUE(focused == preview->cmdPageNext || focused == preview->cmdPageBack)
                << (focused ? focused->objectName().toStdString() : "nowhere");
            QTest::keyClick(focused, Qt::Key_Return);
            ASSERT_TRUE(preview->isVisible());
            seen << preview->lblPage->text();
        }
    });
    QTest::mouseClick(d->cmdPreview, Qt::LeftButton);
    EXPECT_EQ(seen, (QStringList{"2/2", "1/2", "2/2"}));
}

// Keyboard alone: the run locks every control but 中止, which takes the focus while it runs; once
// the preview is closed the focus is back on ﾌﾟﾚﾋﾞｭｰ, so Enter previews again instead of closing
// the dialog through 中止.
TEST_F(SetPrinterTest, FocusReturnsToTheButtonThatStartedTheRun)
{
    gState().gfDebugMode = true;
    frmSetPrinter *d = open(pmMessageList);
    d->activateWindow();
    int previews = 0;
    const auto closePreview = [&](frmPrintPreview *preview) {
        ++previews;
        QTest::mouseClick(preview->cmdBack, Qt::LeftButton);
    };
    whenPreviewShows(d, closePreview);
    d->cmdPreview->setFocus();
    QTest::keyClick(d->cmdPreview, Qt::Key_Return);
    ASSERT_EQ(previews, 1);
    // Must hold before the second Enter, which goes to whatever has the focus; on the stop button
    // it would close the dialog.
    ASSERT_EQ(d->focusWidget(), d->cmdPreview);
    // The visitor serves one preview, so it is set up again for the second run.
    whenPreviewShows(d, closePreview);
    QTest::keyClick(d->focusWidget(), Qt::Key_Return);
    EXPECT_EQ(previews, 2);
    EXPECT_TRUE(d->isVisible());
}

TEST_F(SetPrinterTest, ProgressShowsThePageInHandAndStopsAStoppedJob)
{
    frmSetPrinter *d = open(pmMessageList);
    d->sbShowPrintProgress(1, 3);
    // The page number is padded to two places and the page count to three, so 1 of 3 reads " 1/
    // 3".
    EXPECT_EQ(d->lblPrint->text(), QStringLiteral(" 1/  3 ﾍﾟｰｼﾞを印刷中です。"));
    d->mfPrintStop = true;
    // A stop request takes effect here by an exception that leaves the running job. The label
    // already shows page 12 afterwards, so it is updated before the throw.
    EXPECT_THROW(d->sbShowPrintProgress(12, 100), InternalCancel);
    EXPECT_EQ(d->lblPrint->text(), QStringLiteral("12/100 ﾍﾟｰｼﾞを印刷中です。"));
}

TEST_F(SetPrinterTest, PreviewScrollsOnlyWherePaperOutgrowsTheView)
{
    frmSetPrinter *d = open(pmChimeList);
    // No job has run in this dialog, so the page count the preview reads for its buttons is set by
    // hand.
    d->job.giPageCount = 1;
    const struct {
        int mm[2];
        bool horizontal, vertical;
    } cases[] = {{{210, 297}, false, true}, {{297, 210}, true, true}, {{210, 148}, false, false}};
    for (const auto &c : cases) {
        frmPrintPreview preview(d);
        preview.showPage(QImage(gfniMmToTwips(c.mm[0]) / 15, gfniMmToTwips(c.mm[1]) / 15, QImage::Format_RGB32));
        preview.show();
        EXPECT_EQ(preview.hsbPage->isEnabled(), c.horizontal) << c.mm[0];
        EXPECT_EQ(preview.vsbPage->isEnabled(), c.vertical) << c.mm[0];
        EXPECT_FALSE(preview.cmdPageNext->isEnabled()) << c.mm[0];   // one page: both page buttons off
        EXPECT_FALSE(preview.cmdPageBack->isEnabled()) << c.mm[0];
        if (c.horizontal) {
            // The range leaves the same 120-twip border at either end.
            EXPECT_EQ(preview.hsbPage->maximum(), preview.picPaper->width() * 15 - preview.picView->width() * 15 + 240);
            preview.hsbPage->setValue(preview.hsbPage->maximum());
            // At the end of the range the right edge of the paper stops 8 pixels short of the
            // view, which is the 120-twip border at 15 twips a pixel.
            EXPECT_EQ(preview.picPaper->x() + preview.picPaper->width(), preview.picView->width() - 8);
        }
    }
}

TEST_F(SetPrinterTest, HeaderPrintsTheTitleAndTheFileNameCutTo60BytesEndingAtTheRightEdge)
{
    frmSetPrinter *d = open(pmChimeList);
    RecordedJob recorded;
    // Points the dialog's job at the recording page, so the header is drawn there without a
    // printer or a running job. The margins and right limit a job would work out are filled in by
    // hand for the same reason.
    d->job.moPrintTarget = &recorded.target;
    d->job.miMarginLeft = 1418;
    d->job.miMarginTop = 851;
    d->job.miPrintRight = 11907 - 851;
    // Forty characters of two bytes and ".qvp" make 84 bytes. The cut at 60 leaves 30 characters
    // and drops the extension; the caption before the name is not counted in the 60.
    frmSetPrinter::setFileNameSource([] { return QString(40, QChar(0x3042)) + QStringLiteral(".qvp"); });
    const int bodyTop = d->fniPrintHeader();
    // The source is static and would otherwise feed the made-up name to later tests.
    frmSetPrinter::setFileNameSource({});

    const DrawnText *title = recorded.page.find(QStringLiteral("チャイム一覧"));
    ASSERT_NE(title, nullptr);
    EXPECT_NEAR(title->x, 1418, 0.5);
    EXPECT_NEAR(title->y, 851, 0.5);
    // The device has a dot to the twip and a point is 20 twips, so the 14-point title has an em of
    // 280.
    EXPECT_EQ(title->pixelSize, 14 * 20);
    const QString fileText = QStringLiteral("ファイル名：") + QString(30, QChar(0x3042));
    const DrawnText *file = recorded.page.find(fileText);
    ASSERT_NE(file, nullptr);
    // The file name is drawn in 9 points; measuring it in any other size would put its computed
    // right edge in the wrong place.
    recorded.target.setFont(QStringLiteral("ＭＳ ゴシック"), 9);
    EXPECT_NEAR(file->x + recorded.target.textWidth(fileText), 11907 - 851, 0.5);
    EXPECT_NEAR(file->y, 851, 0.5);
    const int h = gfniRoundEven(1.2 * recorded.target.textHeight(QStringLiteral("1")));
    // Found by its caption alone, because the date and time after it change from run to run.
    const auto dated = std::find_if(recorded.page.engine.texts.begin(), recorded.page.engine.texts.end(),
                                    [](const DrawnText &t) { return t.text.startsWith(QStringLiteral("印刷日時 ")); });
    ASSERT_NE(dated, recorded.page.engine.texts.end());
    EXPECT_EQ(dated->text.size(), 5 + 16);   // "yyyy/MM/dd hh:mm"
    EXPECT_NEAR(dated->y, 851 + h, 0.5);
    EXPECT_NEAR(dated->x + recorded.target.textWidth(dated->text), 11907 - 851, 0.5);
    // The body starts two header lines of 1.2 text heights below the top margin, under the file
    // name and the date.
    EXPECT_EQ(bodyTop, 851 + 2 * h);
}

TEST_F(SetPrinterTest, OpenerRefusesWithoutAPrinterAndKeepsThePatternNumber)
{
    Printers::replaceForTest({}, programFolder.path());
    PromptSeam::queueAnswer(mbrOk);
    gsbShowPrintSetting(pmChimeList, 0);
    EXPECT_EQ(PromptSeam::shown().back().number, 118);
    EXPECT_EQ(frmSetPrinter::loaded(), nullptr);

    Printers::replaceForTest({{QStringLiteral("Office"), QString()}}, programFolder.path());
    int mode = 0;
    // The opener returns only after its dialog is closed, so a queued callback does the closing.
    // It reads the mode first, since loaded() is null once the dialog is gone.
    const auto closeOnOpen = [&] {
        QTimer::singleShot(0, [&] {
            mode = frmSetPrinter::loaded()->job.giPrintMode;
            QTest::mouseClick(frmSetPrinter::loaded()->cmdBack, Qt::LeftButton);
        });
    };
    closeOnOpen();
    gsbShowPrintSetting(pmPatternBgmTab, 12);
    EXPECT_EQ(mode, pmPatternBgmTab);
    EXPECT_EQ(gState().print.giPatternNo, 12);
    closeOnOpen();
    gsbShowPrintSetting(pmChimeList, 0);
    EXPECT_EQ(mode, pmChimeList);
    // Opening with pattern number 0 leaves the 12 from the earlier call in place instead of
    // clearing it.
    EXPECT_EQ(gState().print.giPatternNo, 12);
    EXPECT_EQ(frmSetPrinter::loaded(), nullptr);
}

} // namespace

TEST_F(SetPrinterTest, EnterInTheLineWidthBoxIsRefusedWhileAMarginBoxPrints)
{
    frmSetPrinter *d = open(pmChimeList);
    d->cboPrinter->setCurrentIndex(0);
    d->txtWidthLine->setFocus();
    const int before = SystemBeep::count();
    // Return and the keypad's Enter are separate keys, and both have to be refused with a beep of
    // their own, which makes the two beeps counted below.
    QTest::keyClick(d->txtWidthLine, Qt::Key_Return);
    QTest::keyClick(d->txtWidthLine, Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_TRUE(Printers::writtenForTest().empty());
    EXPECT_TRUE(d->isVisible());
    EXPECT_EQ(SystemBeep::count(), before + 2);

    PromptSeam::queueAnswer(mbrOk);
    d->txtMargin[0]->setFocus();
    // The same key in a margin box starts the job, and the queued OK answers its closing message.
    QTest::keyClick(d->txtMargin[0], Qt::Key_Return);
    EXPECT_EQ(Printers::writtenForTest().size(), 1U);
    EXPECT_FALSE(d->isVisible());
}
