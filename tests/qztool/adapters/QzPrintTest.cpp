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

TEST_F(QzPrintTest, APrinterErrorOrTheTestPageIsToldAndTheProgramGoesOn)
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
    qz::frmSetPrinter::unload();

    // The test buttons run a job this program does not print: refused like a printer error.
    Printers::replaceForTest({{QStringLiteral("Office"), QString()}}, programFolder.path());
    gQz().gfDebugMode = gQz().gfDesignEnv = true;
    d = dialog();
    PromptSeam::queueAnswer(mbrOk);
    PromptSeam::queueAnswer(mbrOk); // debug mode shows the report too
    QTest::mouseClick(d->cmdTest[1], Qt::LeftButton);
    ASSERT_EQ(PromptSeam::shown().size(), 5u);
    EXPECT_EQ(PromptSeam::shown()[3].number, 31);
    EXPECT_TRUE(PromptSeam::shown()[4].text.contains(QStringLiteral("印刷モードエラー")));
    EXPECT_FALSE(d->isVisible());
    EXPECT_TRUE(frmMain::loaded()); // the program goes on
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

TEST_F(QzPrintTest, OnA5WithWideMarginsThePreviewAndThePrinterContinueOnAFurtherPage)
{
    threeAdapters();
    setOption(QStringLiteral("用紙サイズ"), QStringLiteral("11"));
    for (const char *margin : {"印刷の左余白", "印刷の右余白", "印刷の上余白", "印刷の下余白"})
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
    EXPECT_EQ(first.pixelColor(gfniMmToTwips(15) / 15, first.height() / 2), QColor(0xE0, 0xE0, 0xE0));
    EXPECT_EQ(first.pixelColor(first.width() - 3, first.height() - 3), QColor(0xE0, 0xE0, 0xE0));
    EXPECT_EQ(first.pixelColor(first.width() / 2, gfniMmToTwips(30) / 15 + 3), QColor(Qt::white));
    EXPECT_NE(first, second);
    EXPECT_TRUE(d->isVisible());
    EXPECT_TRUE(Printers::writtenForTest().isEmpty());

    // On paper: two A5 pages, each with the title and column titles, the numbers running on.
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
}

class AdapterPageTest : public QzSettingFixture {
protected:
    // The page header as the dialog draws it, on the recorded job.
    void useToolHeader(RecordedJob &recorded, bool marginFrame = false)
    {
        recorded.job.msPrintTitle = QStringLiteral("ＱＶＲ－ＱＺ２９０設定一覧");
        recorded.job.fniPrintHeader = [&recorded, marginFrame] {
            ++recorded.headers;
            return fniPrintPageHeader(recorded.job, marginFrame, false);
        };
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
    useToolHeader(recorded);
    // A5 with 30 mm margins all round.
    recorded.job.miPaperWidth = gfniMmToTwips(148);
    recorded.job.miPaperHeight = gfniMmToTwips(210);
    recorded.job.miMarginLeft = recorded.job.miMarginTop = gfniMmToTwips(30);
    recorded.job.miPrintRight = recorded.job.miPaperWidth - gfniMmToTwips(30);
    recorded.job.miPrintBottom = recorded.job.miPaperHeight - gfniMmToTwips(30);
    Database db = work();
    ASSERT_TRUE(fnfPrintAdapterList(recorded.job, db));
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
    useToolHeader(second);
    second.job.miPaperWidth = recorded.job.miPaperWidth;
    second.job.miPaperHeight = recorded.job.miPaperHeight;
    second.job.miMarginLeft = second.job.miMarginTop = gfniMmToTwips(30);
    second.job.miPrintRight = recorded.job.miPrintRight;
    second.job.miPrintBottom = recorded.job.miPrintBottom;
    ASSERT_TRUE(fnfPrintAdapterList(second.job, db));
    EXPECT_EQ(second.headers, 1);
    EXPECT_TRUE(second.page.textsOn().contains(QStringLiteral("2／%1").arg(pages)));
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
