// The adapter list print: the tool's print dialog driven as the operator drives it (printers
// that write PDF files), and the page drawn on a recording page.
#include "core/QvrError.h"
#include "link/IPAddressTextBox.h"
#include "platform/MsgBoxCodes.h"
#include "platform/Printers.h"
#include "printing/PrintOptions.h"
#include "qztool/adapters/frmSetPrinter.h"
#include "qztool/adapters/mdlPrintAdapterList.h"
#include "tests/printing/PreviewDriver.h"
#include "tests/printing/RecordingPage.h"
#include "tests/support/PdfFile.h"
#include "tests/support/ScreenFaults.h"
#include "tests/qztool/adapters/QzSettingFixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPageLayout>
#include <QPrinter>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

namespace {

// The numbers 1 to `last`, as the list's first column prints them.
QStringList numbersUpTo(int last)
{
    QStringList numbers;
    for (int n = 1; n <= last; ++n)
        numbers << QString::number(n);
    return numbers;
}

class QzPrintTest : public QzSettingFixture {
protected:
    void SetUp() override
    {
        QzSettingFixture::SetUp();
        Printers::replaceForTest({{QStringLiteral("Office"), QStringLiteral("USB001")}, {QStringLiteral("Hall"), QStringLiteral("LPT1")}},
                                 programFolder.path());
    }
    void TearDown() override
    {
        qz::frmSetPrinter::unload();
        Printers::restorePlatform();
        QzSettingFixture::TearDown();
    }
    qz::frmSetPrinter *dialog()
    {
        qz::frmSetPrinter *d = qz::frmSetPrinter::load();
        d->job.giPrintMode = qz::pmAdapterList;
        d->show();
        return d;
    }
    void threeAdapters()
    {
        addAdapter(1, {192, 168, 0, 10}, 255, 0, QStringLiteral("職員室"));
        addAdapter(2, {192, 168, 0, 11}, 7, 3);
        addAdapter(50, {192, 168, 0, 60}, 1, 2);
    }
};

TEST_F(QzPrintTest, WithoutAPrinterTheEditorsPrintButtonOnlyTells)
{
    Printers::replaceForTest({}, programFolder.path());
    frmSettingQZ *editor = openEditor();
    PromptSeam::queueAnswer(mbrOk);
    QTest::mouseClick(editor->cmdPrint, Qt::LeftButton);
    EXPECT_EQ(shownPrompts(), QStringList{QStringLiteral("118")});
    EXPECT_FALSE(qz::frmSetPrinter::loaded());
}

TEST_F(QzPrintTest, TheDialogShowsTheStoredPageAndOnlyTheOperatorsControls)
{
    qz::frmSetPrinter *d = dialog();
    EXPECT_EQ(d->windowTitle(), QStringLiteral("印刷 - ＱＶＲ－ＱＺ２９０設定"));
    EXPECT_EQ(d->job.msPrintTitle, QStringLiteral("ＱＶＲ－ＱＺ２９０設定一覧"));
    const QStringList margins{d->txtMargin[0]->text(), d->txtMargin[1]->text(), d->txtMargin[2]->text(), d->txtMargin[3]->text()};
    EXPECT_EQ(margins, (QStringList{"25", "15", "15", "15"}));
    EXPECT_EQ(d->txtWidthLine->text(), QStringLiteral("4"));
    EXPECT_EQ(d->lblPaperSize->text(), QStringLiteral("Ａ４（210×297mm）"));
    EXPECT_EQ(d->lblOrientation->text(), QStringLiteral("縦方向"));
    EXPECT_EQ(d->lblPrinterInfo->text(), QStringLiteral("USB001"));
    for (QWidget *shown : std::initializer_list<QWidget *>{d->cboPrinter, d->txtMargin[0], d->txtWidthLine, d->cmdPrint, d->cmdBack})
        EXPECT_TRUE(shown->isVisible()) << shown->objectName().toStdString();
    for (QWidget *hidden : std::initializer_list<QWidget *>{d->cmdProperty, d->cmdPreview, d->chkMargin, d->cmdTest[0],
                                                            d->cmdTest[1], d->cmdSave, d->cmdHelp, d->lblPrint})
        EXPECT_FALSE(hidden->isVisible()) << hidden->objectName().toStdString();
    // Every control inside its frame, no caption cut.
    EXPECT_EQ(screenFaults(d), QStringList());
    qz::frmSetPrinter::unload();

    // Debug mode alone is not enough; with the developer marker too the tools show.
    gQz().gfDebugMode = true;
    EXPECT_FALSE(dialog()->cmdPreview->isVisible());
    qz::frmSetPrinter::unload();
    gQz().gfDesignEnv = true;
    d = dialog();
    for (QWidget *shown : std::initializer_list<QWidget *>{d->cmdProperty, d->cmdPreview, d->chkMargin, d->cmdTest[0],
                                                           d->cmdTest[1], d->cmdSave})
        EXPECT_TRUE(shown->isVisible()) << shown->objectName().toStdString();
    EXPECT_EQ(screenFaults(d), QStringList());
}

TEST_F(QzPrintTest, AnEmptyPrinterChoiceIsAllThePrintButtonTells)
{
    qz::frmSetPrinter *d = dialog();
    d->cboPrinter->setCurrentIndex(-1);
    PromptSeam::queueAnswer(mbrOk);
    QTest::mouseClick(d->cmdPrint, Qt::LeftButton);
    PromptSeam::queueAnswer(mbrOk);
    QTest::mouseRelease(d->cmdPrint, Qt::RightButton, Qt::ShiftModifier | Qt::ControlModifier);
    QTest::mouseRelease(d->cmdPrint, Qt::RightButton, Qt::ShiftModifier); // not the gesture
    EXPECT_EQ(shownPrompts(), (QStringList{QStringLiteral("117"), QStringLiteral("117")}));
    EXPECT_TRUE(Printers::writtenForTest().isEmpty());
    EXPECT_TRUE(d->isVisible());
}

TEST_F(QzPrintTest, TheEditorsPrintButtonPrintsOneA4PageAndRemembersThePrinter)
{
    threeAdapters();
    frmSettingQZ *editor = openEditor();
    QTimer::singleShot(0, editor, [] {
        qz::frmSetPrinter *d = qz::frmSetPrinter::loaded();
        ASSERT_TRUE(d);
        d->cboPrinter->setCurrentIndex(1);
        QTest::mouseClick(d->cmdPrint, Qt::LeftButton);
    });
    PromptSeam::queueAnswer(mbrOk);
    QTest::mouseClick(editor->cmdPrint, Qt::LeftButton);
    EXPECT_EQ(shownPrompts(), QStringList{QStringLiteral("120")});
    EXPECT_FALSE(qz::frmSetPrinter::loaded());
    ASSERT_EQ(Printers::writtenForTest().size(), 1);
    EXPECT_TRUE(QFileInfo(Printers::writtenForTest().front()).fileName().startsWith(QStringLiteral("Hall")));
    const QByteArray pdf = readWholeFile(Printers::writtenForTest().front());
    EXPECT_EQ(pdfTitle(pdf), QStringLiteral("QVR-QZ290設定ソフト")); // the job's name, a PDF printer's file name
    ASSERT_EQ(pdfPageCount(pdf), 1);
    const QSizeF a4 = pdfPageSizes(pdf).front(); // portrait, in points
    EXPECT_NEAR(a4.width(), 595.3, 1);
    EXPECT_NEAR(a4.height(), 841.9, 1);
    const QString text = pdfPageTexts(pdf).front();
    for (const char *expected : {"ＱＶＲ－ＱＺ２９０設定一覧", "No.", "IPアドレス", "ｻﾌﾞﾈｯﾄﾏｽｸ", "ﾃﾞﾌｫﾙﾄｹﾞｰﾄｳｪｲ", "リモート番号",
                                 "端子１", "端子２", "コメント", "192.168.  0. 10", "255.255.255.  0", "192.168.  0.  1",
                                 "49", "50192.168.  0. 60", "1／1"})
        EXPECT_TRUE(text.contains(pdfComparable(QString::fromUtf8(expected)))) << expected;
    // Remote number 255 is "中止", 0 prints nothing (the comment follows at once), 7 and 3 in
    // full width.
    EXPECT_TRUE(text.contains(pdfComparable(QStringLiteral("192.168.  0.  1中止職員室2192.168.  0. 11"))));
    EXPECT_TRUE(text.contains(pdfComparable(QStringLiteral("192.168.  0.  1７３3"))));

    // The printer chosen at one opening is chosen again at the next, unless the list became
    // shorter: then the current printer is.
    EXPECT_EQ(dialog()->cboPrinter->currentText(), QStringLiteral("Hall"));
    qz::frmSetPrinter::unload();
    Printers::replaceForTest({{QStringLiteral("Office"), QStringLiteral("USB001")}}, programFolder.path());
    EXPECT_EQ(dialog()->cboPrinter->currentText(), QStringLiteral("Office"));
}

TEST_F(QzPrintTest, AnEmptyListIsPrintedOnlyAfterYes)
{
    qz::frmSetPrinter *d = dialog();
    PromptSeam::queueAnswer(mbrNo);
    QTest::mouseClick(d->cmdPrint, Qt::LeftButton);
    EXPECT_EQ(shownPrompts(), QStringList{QStringLiteral("28")});
    EXPECT_TRUE(d->isVisible());
    EXPECT_TRUE(d->cmdPrint->isEnabled());
    EXPECT_TRUE(Printers::writtenForTest().isEmpty() || !QFileInfo::exists(Printers::writtenForTest().front()));

    PromptSeam::queueAnswer(mbrYes);
    PromptSeam::queueAnswer(mbrOk);
    QTest::mouseClick(d->cmdPrint, Qt::LeftButton);
    EXPECT_EQ(shownPrompts().back(), QStringLiteral("120"));
    EXPECT_FALSE(d->isVisible());
    // The grid with its numbers and nothing in its cells.
    ASSERT_EQ(Printers::writtenForTest().size(), 2);
    const QStringList pages = pdfPageTexts(readWholeFile(Printers::writtenForTest().back()));
    ASSERT_EQ(pages.size(), 1);
    EXPECT_TRUE(pages.front().endsWith(pdfComparable(QStringLiteral("コメント") + numbersUpTo(50).join(QString()) + QStringLiteral("1／1"))));
}

TEST_F(QzPrintTest, StopEndsTheRunWithoutMessageOrFile)
{
    threeAdapters();
    qz::frmSetPrinter *d = dialog();
    QTimer::singleShot(0, d, [d] {
        EXPECT_FALSE(d->cmdPrint->isEnabled());
        QTest::mouseClick(d->cmdBack, Qt::LeftButton);
    });
    QTest::mouseClick(d->cmdPrint, Qt::LeftButton);
    EXPECT_TRUE(PromptSeam::shown().empty());
    EXPECT_FALSE(d->isVisible());
    for (const QString &file : Printers::writtenForTest())
        EXPECT_FALSE(QFileInfo::exists(file)) << file.toStdString();
}

TEST_F(QzPrintTest, APrinterErrorIsToldAndTheProgramGoesOn)
{
    threeAdapters();
    Printers::replaceForTest({{QStringLiteral("Office"), QString()}}, programFile(QStringLiteral("no such folder")));
    qz::frmSetPrinter *d = dialog();
    PromptSeam::queueAnswer(mbrOk);
    QTest::mouseClick(d->cmdPrint, Qt::LeftButton);
    EXPECT_EQ(shownPrompts(), QStringList{QStringLiteral("31")});
    EXPECT_FALSE(d->isVisible());
    qz::frmSetPrinter::unload();
    // Debug mode shows the report that was made: error 482, not fatal.
    gQz().gfDebugMode = true;
    d = dialog();
    PromptSeam::queueAnswer(mbrOk);
    PromptSeam::queueAnswer(mbrOk);
    QTest::mouseClick(d->cmdPrint, Qt::LeftButton);
    ASSERT_EQ(PromptSeam::shown().size(), 3u);
    EXPECT_TRUE(PromptSeam::shown()[2].text.contains(QStringLiteral("No.482"))) << PromptSeam::shown()[2].text.toStdString();
    EXPECT_FALSE(PromptSeam::shown()[2].text.contains(QStringLiteral("内部エラー")));
    EXPECT_FALSE(d->isVisible());
    EXPECT_TRUE(frmMain::loaded()); // the program goes on
}

// The test buttons print the adapter list and then, on a sheet of its own, the printer test
// page's ruler, margins as typed and properties (landscape: the device name alone), and put the
// job and the orientation back.
TEST_F(QzPrintTest, TheTestButtonsPrintTheListThenTheTestSheet)
{
    threeAdapters();
    gQz().gfDebugMode = gQz().gfDesignEnv = true;
    for (int button = 0; button < 2; ++button) {
        qz::frmSetPrinter *d = dialog();
        d->txtMargin[2]->setText(QStringLiteral("20"));
        PromptSeam::queueAnswer(mbrOk);
        QTest::mouseClick(d->cmdTest[button], Qt::LeftButton);
        EXPECT_EQ(shownPrompts().value(button), QStringLiteral("120")) << button;
        EXPECT_EQ(d->job.giPrintMode, qz::pmAdapterList);
        EXPECT_EQ(d->lblOrientation->text(), QStringLiteral("縦方向"));
        ASSERT_EQ(Printers::writtenForTest().size(), button + 1);
        const QByteArray pdf = readWholeFile(Printers::writtenForTest().back());
        // The list on one A4 page, or two in landscape; the test sheet after it.
        const int listPages = button == 0 ? 1 : 2;
        ASSERT_EQ(pdfPageCount(pdf), listPages + 1) << button;
        EXPECT_EQ(pdfPageSizes(pdf).front().width() > pdfPageSizes(pdf).front().height(), button == 1);
        const QStringList pages = pdfPageTexts(pdf);
        for (const char *expected : {"ＱＶＲ－ＱＺ２９０設定一覧", "192.168.  0. 10"})
            EXPECT_TRUE(pages.value(0).contains(pdfComparable(QString::fromUtf8(expected)))) << button << expected;
        EXPECT_TRUE(pages.value(listPages - 1).endsWith(QStringLiteral("%1/%1").arg(listPages))) << button;
        for (const char *expected : {"    1         2         3         4         5",
                                     "左余白：25　右余白：20　上余白：15　下余白：15　罫線幅：4", "DeviceName          Office"})
            EXPECT_TRUE(pages.value(listPages).contains(pdfComparable(QString::fromUtf8(expected)))) << button << expected;
        EXPECT_EQ(pages.value(listPages).contains(QStringLiteral("Bottom_Margin")), button == 0);
        qz::frmSetPrinter::unload();
    }
}

// On the smallest paper, at the usual margins and at 30 mm, every word of the test page (the
// list's and the test sheet's) lies inside the margins and clear of every other, as a PDF
// reader measures them.
TEST_F(QzPrintTest, OnSmallPaperEveryWordOfTheTestPageStaysInsideTheMarginsAndApart)
{
    const QString comment(15, QChar(0xFF37));
    addAdapter(1, {223, 255, 255, 255}, 255, 50, comment);
    addAdapter(50, {223, 255, 255, 255}, 50, 255, comment);
    for (const auto &[item, value] : {std::pair{"用紙サイズ", "256"}, {"用紙幅", "120"}, {"用紙高さ", "170"}})
        setOption(QString::fromUtf8(item), QString::fromUtf8(value));
    gQz().gfDebugMode = gQz().gfDesignEnv = true;
    const int marginSets[][4] = {{25, 15, 15, 15}, {30, 30, 30, 30}}; // left, top, right, bottom
    for (const auto &m : marginSets) {
        qz::frmSetPrinter *d = dialog();
        for (int i = 0; i < 4; ++i)
            d->txtMargin[i]->setText(QString::number(m[i]));
        PromptSeam::queueAnswer(mbrOk);
        QTest::mouseClick(d->cmdTest[0], Qt::LeftButton);
        ASSERT_EQ(shownPrompts().back(), QStringLiteral("120")) << m[0];
        const QString file = Printers::writtenForTest().back();
        const std::vector<QSizeF> sizes = pdfPageSizes(readWholeFile(file));
        const std::vector<std::vector<PdfWord>> pages = pdfWordBoxes(file);
        ASSERT_GE(pages.size(), 2u) << m[0];
        const double mm = 72 / 25.4;
        for (std::size_t p = 0; p < pages.size(); ++p) {
            const QRectF frame(QPointF(m[0] * mm, m[1] * mm), QPointF(sizes[p].width() - m[2] * mm, sizes[p].height() - m[3] * mm));
            EXPECT_FALSE(pages[p].empty()) << m[0] << " page " << p;
            const QStringList faults = pdfWordFaults(pages[p], frame);
            EXPECT_TRUE(faults.isEmpty()) << m[0] << " page " << p << ": " << faults.join(QStringLiteral("; ")).toStdString();
        }
        qz::frmSetPrinter::unload();
    }
}

TEST_F(QzPrintTest, SaveStoresTheFiveOptionsAfterYes)
{
    gQz().gfDebugMode = gQz().gfDesignEnv = true;
    qz::frmSetPrinter *d = dialog();
    d->txtMargin[0]->setText(QStringLiteral("20"));
    d->txtMargin[3]->setText(QStringLiteral("30"));
    d->txtWidthLine->setText(QStringLiteral("2"));
    PromptSeam::queueAnswer(mbrYes);
    QTest::mouseClick(d->cmdSave, Qt::LeftButton);
    EXPECT_EQ(shownPrompts(), QStringList{QStringLiteral("119")});
    const PrintOptionValues stored = gfnLoadPrintOptions();
    EXPECT_EQ(stored.marginLeft, 20);
    EXPECT_EQ(stored.marginBottom, 30);
    EXPECT_EQ(stored.lineWidth, 2);
    EXPECT_EQ(stored.marginTop, 15);
}

TEST_F(QzPrintTest, OnA5WithTallMarginsThePreviewAndThePrinterContinueOnAFurtherPageInsideTheMargins)
{
    threeAdapters();
    setOption(QStringLiteral("用紙サイズ"), QStringLiteral("11"));
    // Narrow sides, so the table is drawn smaller to fit the width, and tall top and bottom
    // margins, so its rows still need a second page.
    for (const char *margin : {"印刷の左余白", "印刷の右余白"})
        setOption(QString::fromUtf8(margin), QStringLiteral("1"));
    for (const char *margin : {"印刷の上余白", "印刷の下余白"})
        setOption(QString::fromUtf8(margin), QStringLiteral("30"));
    gQz().gfDebugMode = gQz().gfDesignEnv = true;
    qz::frmSetPrinter *d = dialog();
    EXPECT_EQ(d->lblPaperSize->text(), QStringLiteral("Ａ５（148×210mm）"));
    d->chkMargin->setChecked(true);

    QStringList labels;
    QImage first, second;
    whenPreviewShows(d, [&](frmPrintPreview *preview) {
        labels << preview->lblPage->text();
        first = preview->picPaper->pixmap().toImage();
        QTest::mouseClick(preview->cmdPageNext, Qt::LeftButton);
        labels << preview->lblPage->text();
        second = preview->picPaper->pixmap().toImage();
    });
    QTest::mouseClick(d->cmdPreview, Qt::LeftButton);
    EXPECT_EQ(labels, (QStringList{"1/2", "2/2"}));
    ASSERT_FALSE(first.isNull());
    EXPECT_EQ(first.width(), gfniMmToTwips(148) / 15);
    // Grey margins around a white printing area, and the second page drawn afresh.
    EXPECT_EQ(first.pixelColor(first.width() / 2, gfniMmToTwips(15) / 15), QColor(0xE0, 0xE0, 0xE0));
    EXPECT_EQ(first.pixelColor(first.width() - 3, first.height() - 3), QColor(0xE0, 0xE0, 0xE0));
    EXPECT_EQ(first.pixelColor(first.width() / 2, gfniMmToTwips(30) / 15 + 3), QColor(Qt::white));
    EXPECT_NE(first, second);
    EXPECT_TRUE(d->isVisible());
    EXPECT_TRUE(Printers::writtenForTest().isEmpty());

    // On paper (without the printing area's outline): two A5 pages, each with the title and
    // column titles, the numbers running on.
    d->chkMargin->setChecked(false);
    PromptSeam::queueAnswer(mbrOk);
    QTest::mouseClick(d->cmdPrint, Qt::LeftButton);
    ASSERT_EQ(Printers::writtenForTest().size(), 1);
    const QByteArray pdf = readWholeFile(Printers::writtenForTest().front());
    const QStringList pages = pdfPageTexts(pdf);
    ASSERT_EQ(pages.size(), 2);
    EXPECT_NEAR(pdfPageSizes(pdf).front().width(), 419.5, 1);
    for (int page = 0; page < 2; ++page) {
        EXPECT_TRUE(pages[page].contains(pdfComparable(QStringLiteral("ＱＶＲ－ＱＺ２９０設定一覧"))));
        EXPECT_TRUE(pages[page].contains(pdfComparable(QStringLiteral("IPアドレス"))));
        EXPECT_TRUE(pages[page].contains(QStringLiteral("%1/2").arg(page + 1)));
    }
    EXPECT_TRUE(pages[0].contains(QStringLiteral("1192.168.  0. 10")));
    EXPECT_TRUE(pages[1].contains(QStringLiteral("50192.168.  0. 60")));

    // Every line and every text starts inside the margins of the sheet and inside the area the
    // printer prints (its unprintable edge is wider than the 1 mm sides), in points; the page
    // number stands below the table.
    const double mm = 72 / 25.4;
    const QMarginsF edge = Printers::open(QStringLiteral("Office"))->pageLayout().margins(QPageLayout::Point);
    ASSERT_GT(edge.left(), 1 * mm);
    for (const PdfMarks &marks : pdfPageMarks(pdf)) {
        const QRectF frame(QPointF(1 * mm, 30 * mm), QPointF(marks.page.width() - 1 * mm, marks.page.height() - 30 * mm));
        const QRectF printable = QRectF(QPointF(0, 0), marks.page).marginsRemoved(edge);
        const QRectF near = frame.intersected(printable).adjusted(-0.5, -0.5, 0.5, 0.5);
        double tableBottom = 0;
        for (const QPointF &p : marks.pathPoints) {
            EXPECT_TRUE(near.contains(p)) << "line at " << p.x() << ", " << p.y();
            tableBottom = std::max(tableBottom, p.y());
        }
        ASSERT_FALSE(marks.texts.empty());
        for (const auto &[at, text] : marks.texts)
            EXPECT_TRUE(text.trimmed().isEmpty() || near.contains(at)) << text.toStdString() << " at " << at.x() << ", " << at.y();
        // The page number comes last, its top (0.88 of its 10 pt above the baseline) below the
        // table.
        EXPECT_GT(marks.texts.back().first.y() - 0.88 * 10, tableBottom);
    }
}

// A paper and its margins, in millimetres.
struct Sheet {
    const char *name;
    int width, height;
    int left, top, right, bottom;
};

constexpr Sheet kA4{"A4 at the usual margins", 210, 297, 25, 15, 15, 15};
constexpr Sheet kA5Tall{"A5, 1 mm sides, 30 mm top and bottom", 148, 210, 1, 30, 1, 30};

class AdapterPageTest : public QzSettingFixture {
protected:
    static void useSheet(RecordedJob &recorded, const Sheet &sheet)
    {
        PrintJob &job = recorded.job;
        job.miPaperWidth = gfniMmToTwips(sheet.width);
        job.miPaperHeight = gfniMmToTwips(sheet.height);
        job.miMarginLeft = gfniMmToTwips(sheet.left);
        job.miMarginTop = gfniMmToTwips(sheet.top);
        job.miPrintRight = job.miPaperWidth - gfniMmToTwips(sheet.right);
        job.miPrintBottom = job.miPaperHeight - gfniMmToTwips(sheet.bottom);
    }
    // The page header as the dialog draws it, on the recorded job.
    void useToolHeader(RecordedJob &recorded, bool marginFrame = false)
    {
        recorded.job.msPrintTitle = QStringLiteral("ＱＶＲ－ＱＺ２９０設定一覧");
        recorded.job.fniPrintHeader = [&recorded, marginFrame] {
            ++recorded.headers;
            return fniPrintPageHeader(recorded.job, marginFrame, false);
        };
    }
    // The list printed under the tool's own header on the sheet.
    void printOn(RecordedJob &recorded, const Sheet &sheet)
    {
        useToolHeader(recorded);
        useSheet(recorded, sheet);
        Database db = work();
        ASSERT_TRUE(fnfPrintAdapterList(recorded.job, db));
    }
    // The header's time of printing, or null.
    static const DrawnText *timeOfPrinting(const RecordingPage &page)
    {
        for (const DrawnText &t : page.engine.texts)
            if (t.text.startsWith(QStringLiteral("印刷日時 ")))
                return &t;
        return nullptr;
    }
    QStringList numbersOn(const RecordingPage &page, int sheet)
    {
        QStringList numbers;
        for (const QString &text : page.textsOn(sheet)) {
            bool number = false;
            text.toInt(&number);
            if (number)
                numbers << text;
        }
        return numbers;
    }
};

TEST_F(AdapterPageTest, TheListIsOneA4PageWithEveryNumberAndTheAdaptersCells)
{
    addAdapter(1, {192, 168, 0, 10}, 255, 0, QStringLiteral("職員室"));
    addAdapter(2, {192, 168, 0, 11}, 7, 3);
    addAdapter(50, {192, 168, 0, 60}, 1, 2);
    work().execute(QStringLiteral("INSERT INTO tblSettingQZ (fldNum, fldIpAdd1) VALUES (0, 9), (51, 9)"));
    RecordedJob recorded;
    useToolHeader(recorded);
    Database db = work();
    ASSERT_TRUE(fnfPrintAdapterList(recorded.job, db));
    EXPECT_EQ(recorded.job.giPageCount, 1);
    EXPECT_EQ(recorded.page.engine.page, 1);
    const QStringList texts = recorded.page.textsOn();
    for (const char *expected : {"ＱＶＲ－ＱＺ２９０設定一覧", "No.", "IPアドレス", "ｻﾌﾞﾈｯﾄﾏｽｸ", "ﾃﾞﾌｫﾙﾄｹﾞｰﾄｳｪｲ", "リモート番号",
                                 "端子１", "端子２", "コメント", "192.168.  0. 10", "中止", "７", "３", "職員室", "1／1"})
        EXPECT_TRUE(texts.contains(QString::fromUtf8(expected))) << expected;
    EXPECT_FALSE(texts.contains(QStringLiteral("  9.  0.  0.  0")));
    QStringList all;
    for (int n = 1; n <= 50; ++n)
        all << QString::number(n);
    EXPECT_EQ(numbersOn(recorded.page, 1), all);
    // No file name in this program's header; the time of printing on its second line.
    EXPECT_FALSE(std::any_of(texts.begin(), texts.end(), [](const QString &t) { return t.startsWith(QStringLiteral("ファイル名")); }));
    const DrawnText *title = recorded.page.find(QStringLiteral("ＱＶＲ－ＱＺ２９０設定一覧"));
    ASSERT_TRUE(title);
    EXPECT_NEAR(title->x, recorded.job.miMarginLeft, 1);
    // Numbers end half a "1" inside their column; addresses start half a "1" inside theirs.
    const DrawnText *one = recorded.page.find(QStringLiteral("1"));
    const DrawnText *address = recorded.page.find(QStringLiteral("192.168.  0. 10"));
    ASSERT_TRUE(one && address);
    EXPECT_LT(one->x, address->x);
    EXPECT_GT(address->x, recorded.job.miMarginLeft);
    EXPECT_EQ(recorded.progress, (std::vector<std::pair<int, int>>{{1, 1}, {1, 1}}));
}

TEST_F(AdapterPageTest, RowsThatDoNotFitGoOnToAFurtherPage)
{
    addAdapter(40, {10, 0, 0, 40});
    RecordedJob recorded;
    ASSERT_NO_FATAL_FAILURE(printOn(recorded, kA5Tall));
    ASSERT_GE(recorded.job.giPageCount, 2);
    const int pages = recorded.job.giPageCount;
    EXPECT_EQ(recorded.page.engine.page, pages);
    QStringList all;
    for (int sheet = 1; sheet <= pages; ++sheet) {
        all << numbersOn(recorded.page, sheet);
        EXPECT_TRUE(recorded.page.textsOn(sheet).contains(QStringLiteral("No.")));
        EXPECT_TRUE(recorded.page.textsOn(sheet).contains(QStringLiteral("%1／%2").arg(sheet).arg(pages)));
    }
    QStringList expected;
    for (int n = 1; n <= 50; ++n)
        expected << QString::number(n);
    EXPECT_EQ(all, expected);
    // Nothing is drawn below the bottom margin.
    for (const DrawnLine &line : recorded.page.engine.lines)
        EXPECT_LE(std::max(line.line.y1(), line.line.y2()), recorded.job.miPrintBottom + 1);

    // A preview draws only the page it shows.
    RecordedJob second(true, 2);
    ASSERT_NO_FATAL_FAILURE(printOn(second, kA5Tall));
    EXPECT_EQ(second.headers, 1);
    EXPECT_TRUE(second.page.textsOn().contains(QStringLiteral("2／%1").arg(pages)));
}

// What overlaps on one sheet: two texts whose boxes meet, or a line (a box's edge too) running
// through a text. Blanks do not count.
QStringList overlapsOn(const RecordingPage &page, int sheet)
{
    std::vector<const DrawnText *> texts;
    for (const DrawnText &t : page.engine.texts)
        if (t.page == sheet && !t.text.trimmed().isEmpty())
            texts.push_back(&t);
    QStringList out = page.textsMeeting(sheet);
    std::vector<QLineF> lines;
    for (const DrawnLine &l : page.engine.lines)
        if (l.page == sheet)
            lines.push_back(l.line);
    for (const DrawnRect &r : page.engine.rects)
        if (r.page == sheet && !r.filled)
            lines.insert(lines.end(), {QLineF(r.rect.topLeft(), r.rect.topRight()), QLineF(r.rect.topRight(), r.rect.bottomRight()),
                                       QLineF(r.rect.bottomLeft(), r.rect.bottomRight()), QLineF(r.rect.topLeft(), r.rect.bottomLeft())});
    for (const DrawnText *text : texts) {
        const QRectF box = RecordingPage::emBox(*text);
        for (const QLineF &l : lines) {
            const QRectF span = QRectF(l.p1(), l.p2()).normalized();
            if (span.left() < box.right() && span.right() > box.left() && span.top() < box.bottom() && span.bottom() > box.top())
                out << QStringLiteral("a line through ") + text->text;
        }
    }
    return out;
}

TEST_F(AdapterPageTest, OnEveryPaperTheListStaysInsideTheMarginsWithNothingOverlapping)
{
    // The widest cells there are.
    const QString comment(15, QChar(0xFF37));
    addAdapter(1, {223, 255, 255, 255}, 255, 50, comment);
    addAdapter(50, {223, 255, 255, 255}, 50, 255, comment);
    struct Case {
        Sheet sheet;
        bool timeUnderTitle;
        int titleLines = 1; // the title (64 mm in 14 pt) is broken where the printing width is narrower
    };
    const Case cases[] = {
        {kA4, false},
        {{"A4, 30 mm all round", 210, 297, 30, 30, 30, 30}, false},
        {{"B5 at the usual margins", 182, 257, 25, 15, 15, 15}, false},
        {{"A5 at the usual margins", 148, 210, 25, 15, 15, 15}, false},
        {{"A5, 30 mm all round", 148, 210, 30, 30, 30, 30}, true},
        {kA5Tall, false},
        {{"B4, 30 mm all round", 250, 354, 30, 30, 30, 30}, false},
        {{"a user size of 120 × 170 mm at the usual margins", 120, 170, 25, 15, 15, 15}, true},
        {{"a user size of 120 × 170 mm, 30 mm all round", 120, 170, 30, 30, 30, 30}, true, 2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.sheet.name);
        RecordedJob recorded;
        ASSERT_NO_FATAL_FAILURE(printOn(recorded, c.sheet));
        const QStringList outside = recorded.outsideTheFrame();
        EXPECT_TRUE(outside.isEmpty()) << outside.join(QStringLiteral("; ")).toStdString();
        // The title whole (the 14-pt texts of the first sheet), on the lines it needs at the
        // left margin.
        std::vector<const DrawnText *> titleLines;
        for (const DrawnText &t : recorded.page.engine.texts)
            if (t.page == 1 && t.pixelSize == 280 && !t.text.trimmed().isEmpty())
                titleLines.push_back(&t);
        ASSERT_EQ(titleLines.size(), std::size_t(c.titleLines));
        QString titleText;
        for (const DrawnText *line : titleLines) {
            EXPECT_NEAR(line->x, recorded.job.miMarginLeft, 1);
            titleText += line->text;
        }
        EXPECT_EQ(titleText, QStringLiteral("ＱＶＲ－ＱＺ２９０設定一覧"));
        const DrawnText *title = titleLines.back();
        QStringList numbers;
        for (int sheet = 1; sheet <= recorded.job.giPageCount; ++sheet) {
            const QStringList overlaps = overlapsOn(recorded.page, sheet);
            EXPECT_TRUE(overlaps.isEmpty()) << "sheet " << sheet << ": " << overlaps.join(QStringLiteral("; ")).toStdString();
            // The table ends clear above the page number.
            const DrawnText *number = recorded.page.find(QStringLiteral("%1／%2").arg(sheet).arg(recorded.job.giPageCount), sheet);
            ASSERT_TRUE(number);
            for (const DrawnLine &l : recorded.page.engine.lines)
                if (l.page == sheet) {
                    EXPECT_LT(std::max(l.line.y1(), l.line.y2()), number->y - number->pixelSize / 4);
                }
            numbers << numbersOn(recorded.page, sheet);
        }
        EXPECT_EQ(numbers, numbersUpTo(50));
        // The time of printing ends at the right limit, beside the title or, on narrow paper,
        // under it.
        const DrawnText *time = timeOfPrinting(recorded.page);
        ASSERT_TRUE(time);
        EXPECT_NEAR(time->x + time->width, recorded.job.miPrintRight, 1);
        EXPECT_EQ(time->y >= title->y + title->pixelSize, c.timeUnderTitle);
    }
}

TEST_F(AdapterPageTest, OnA4AtTheUsualMarginsTheListKeepsItsSizeAndPlaces)
{
    addAdapter(1, {192, 168, 0, 10});
    RecordedJob recorded;
    ASSERT_NO_FATAL_FAILURE(printOn(recorded, kA4));
    EXPECT_EQ(recorded.job.giPageCount, 1);
    // The table in 10 pt, but for the hair (under 2 %) that brings its width within the
    // printing width, which it fills; the page number in 10 pt; the time on the title's second
    // 9-pt line (1.2 × 180 twips down), and the table starting on the line after that.
    for (const char *cell : {"No.", "192.168.  0. 10", "50"})
        EXPECT_NEAR(recorded.page.find(QString::fromUtf8(cell))->pixelSize, 200, 4) << cell;
    EXPECT_EQ(recorded.page.find(QStringLiteral("1／1"))->pixelSize, 200);
    const int printingWidth = recorded.job.miPrintRight - recorded.job.miMarginLeft;
    ASSERT_EQ(recorded.page.engine.lines.size(), 50u); // the rows' rules
    for (const DrawnLine &rule : recorded.page.engine.lines) {
        EXPECT_LE(rule.line.dx(), printingWidth);
        EXPECT_GE(rule.line.dx(), 0.98 * printingWidth);
    }
    const DrawnText *time = timeOfPrinting(recorded.page);
    ASSERT_TRUE(time);
    EXPECT_EQ(time->y, recorded.job.miMarginTop + 216);
    double tableTop = recorded.job.miPaperHeight;
    for (const DrawnRect &r : recorded.page.engine.rects)
        if (!r.filled)
            tableTop = std::min(tableTop, r.rect.top());
    EXPECT_EQ(tableTop, recorded.job.miMarginTop + 2 * 216);
}

TEST_F(AdapterPageTest, ThePreviewShowsGreyMarginsAroundAWhitePrintingArea)
{
    RecordedJob recorded(true);
    useToolHeader(recorded, true);
    fniPrintPageHeader(recorded.job, true, false);
    bool whiteArea = false;
    for (const DrawnRect &rect : recorded.page.engine.rects)
        whiteArea = whiteArea || (rect.filled && qAbs(rect.rect.x() - recorded.job.miMarginLeft) < 1 &&
                                  qAbs(rect.rect.right() - recorded.job.miPrintRight) < 2);
    EXPECT_TRUE(whiteArea);
}

} // namespace
