// Page bodies that never run off the paper: the drawing target's held drawing placed as laid out
// or scaled into its frame, every job on every paper the options allow, and pictures of the
// pages that needed it most.
#include "printing/PrintDialogParts.h"
#include "printing/mdlRuledList.h"
#include "tests/printing/EveryPrintJob.h"
#include "tests/printing/RecordingPage.h"

#include <QDir>
#include <QImage>
#include <QRegularExpression>
#include <gtest/gtest.h>
#include <map>

namespace {

const QString kGothic = QStringLiteral("ＭＳ ゴシック");

// A few of every kind of drawing call, with the style changes between them.
void drawSample(PrintTarget &target)
{
    target.setFont(kGothic, 10);
    target.printText(1500, 2000, QStringLiteral("日課パターン"));
    target.setLineWidth(3);
    target.line(1500, 2400, 4000, 0);
    target.box(1500, 2500, 2000, 800);
    target.setTransparentText(false);
    target.setFont(QStringLiteral("Arial"), 11, true);
    target.printText(1600, 2600, QStringLiteral("31"));
    target.setTransparentText(true);
    target.setLineWidth(1);
    target.fillBox(4000, 2500, 300, 300, Qt::black);
    target.point(5000, 3000, Qt::black);
    target.setFont(kGothic, 9);
}

QString describe(const RecordingEngine &engine)
{
    QStringList out;
    for (const DrawnText &t : engine.texts)
        out << QStringLiteral("T %1 %2 %3 %4 %5 %6").arg(t.text).arg(t.x).arg(t.y).arg(t.family).arg(t.pixelSize).arg(t.bold);
    for (const DrawnLine &l : engine.lines)
        out << QStringLiteral("L %1 %2 %3 %4").arg(l.line.x1()).arg(l.line.y1()).arg(l.line.x2()).arg(l.line.y2());
    for (const DrawnRect &r : engine.rects)
        out << QStringLiteral("R %1 %2 %3 %4 %5").arg(r.rect.x()).arg(r.rect.y()).arg(r.rect.width()).arg(r.rect.height())
                   .arg(r.fill.name());
    return out.join(u'\n');
}

TEST(PrintTargetHoldTest, HeldDrawingThatFitsIsDrawnCallForCallAsLaidOut)
{
    RecordingPage direct, held;
    PrintTarget onDirect(&direct), onHeld(&held);
    drawSample(onDirect);
    onHeld.holdDrawing();
    drawSample(onHeld);
    EXPECT_TRUE(held.engine.texts.empty() && held.engine.lines.empty() && held.engine.rects.empty());
    EXPECT_EQ(onHeld.placeHeldInside(QRectF(1500, 2000, 5000, 5000)), 1.0);
    EXPECT_EQ(describe(held.engine), describe(direct.engine));
    EXPECT_EQ(held.engine.scaledCalls, 0);
    // The style the drawing ended with is the target's again.
    EXPECT_EQ(onHeld.fontName(), kGothic);
    EXPECT_EQ(onHeld.fontSize(), 9);
    EXPECT_EQ(onHeld.lineWidth(), 1);
}

TEST(PrintTargetHoldTest, HeldDrawingTooLargeIsScaledAboutTheFramesCornerUntilItFits)
{
    struct Case {
        QRectF frame;
        double factor;
    } cases[] = {
        {QRectF(1500, 2000, 2000, 5000), 0.5},       // the box is 4000 wide
        {QRectF(1500, 2000, 5000, 1000), 1000 / 3500.0}, // the square ends 3500 below the corner
        {QRectF(1500, 2000, 1000, 0), 1.0},          // no room at all: drawn as laid out
    };
    for (const Case &c : cases) {
        RecordingPage page;
        PrintTarget target(&page);
        target.holdDrawing();
        target.setFont(kGothic, 10);
        target.printText(3500, 3000, QStringLiteral("曜日"));
        target.box(1500, 2000, 4000, 1000);
        target.line(1500, 5500, 0, 0);
        EXPECT_NEAR(target.placeHeldInside(c.frame), c.factor, 1e-9) << c.frame.height();
        const DrawnText *text = page.find(QStringLiteral("曜日"));
        ASSERT_NE(text, nullptr);
        EXPECT_NEAR(text->x, 1500 + 2000 * c.factor, 0.01);
        EXPECT_NEAR(text->y, 2000 + 1000 * c.factor, 0.01);
        EXPECT_EQ(text->pixelSize, qRound(200 * c.factor));
        ASSERT_EQ(page.engine.rects.size(), 1u);
        EXPECT_EQ(page.engine.rects[0].rect, QRectF(1500, 2000, 4000 * c.factor, 1000 * c.factor));
        // Drawing after the placing is drawn as it comes.
        target.line(0, 0, 100, 0);
        EXPECT_EQ(page.engine.lines.back().line, QLineF(0, 0, 100, 0));
    }
}

// The calendars' bold day numbers on the preview's page picture: the face that serves "Arial"
// has no bold style, so the picture shows them bold only if the target thickens them, as the
// printer's output does.
TEST(PrintTargetTextTest, BoldTextOnThePreviewPictureIsThickerThanRegularAndKeepsItsPlace)
{
    const auto inkOf = [](bool bold) {
        QImage page(400, 200, QImage::Format_RGB32);
        page.fill(Qt::white);
        {
            PrintTarget target(&page);
            target.setFont(QStringLiteral("Arial"), 11, bold);
            target.printText(300, 300, QStringLiteral("28 31"));
        }
        int ink = 0;
        QRect inked;
        for (int y = 0; y < page.height(); ++y)
            for (int x = 0; x < page.width(); ++x)
                if (qGray(page.pixel(x, y)) < 128) {
                    ++ink;
                    inked |= QRect(x, y, 1, 1);
                }
        return std::pair{ink, inked};
    };
    const auto [regular, regularBox] = inkOf(false);
    const auto [bold, boldBox] = inkOf(true);
    ASSERT_GT(regular, 0);
    EXPECT_GT(bold, regular * 1.15) << "regular " << regular << ", bold " << bold;
    // Thickened about its outline: the text stays where it was placed, a pixel or so wider.
    EXPECT_LE(std::abs(boldBox.left() - regularBox.left()), 1);
    EXPECT_LE(std::abs(boldBox.top() - regularBox.top()), 1);
    EXPECT_LE(std::abs(boldBox.right() - regularBox.right()), 2);
}

const QString kTitle = QStringLiteral("特定日スケジュール一覧");
// A project's name as long as the title beside it allows on A4 but not on A5.
const QString kFileName = QStringLiteral("令和８年度年間スケジュール.qvp");
// A project's name of the 60 bytes the header prints: its line (114 mm) is wider than the
// printing width of small paper.
const QString kLongFileName = QStringLiteral("令和８年度市立第一小学校年間スケジュール最終確定版（改）.qvp");

class PageFitTest : public EveryPrintJobFixture {
protected:
    // A job drawing on `setup` with the print dialog's page header.
    std::unique_ptr<RecordedJob> recorded(const PageSetup &setup, const QString &fileName = kFileName)
    {
        auto r = std::make_unique<RecordedJob>(setup);
        RecordedJob *raw = r.get();
        r->job.msPrintTitle = kTitle;
        r->job.fniPrintHeader = [raw, fileName] {
            gsbStartPrintPage(raw->job, false, false);
            return printPageHeader(raw->job, fileName);
        };
        return r;
    }
    // The texts drawn, with the pieces of the file name's header line, where it is broken over
    // lines, joined again.
    static QStringList joinedTexts(const RecordingPage &page, const QString &fileName)
    {
        const QString whole = QStringLiteral("ファイル名：") + fileName;
        QStringList out;
        for (const QString &text : page.textsOn()) {
            if (!out.isEmpty() && out.back().startsWith(QStringLiteral("ファイル名：")) && whole.startsWith(out.back() + text))
                out.back() += text;
            else
                out << text;
        }
        return out;
    }
    // The texts on every sheet that meet another text of their sheet.
    static QStringList meetingTexts(const RecordingPage &page)
    {
        QStringList out;
        for (int sheet = 1; sheet <= page.engine.page; ++sheet)
            out << page.textsMeeting(sheet);
        return out;
    }
    // What is drawn on a sheet below the top of its page number, the number itself apart.
    static QStringList belowThePageNumber(const RecordingPage &page)
    {
        QStringList out;
        static const QRegularExpression label(QStringLiteral("^\\d+／\\d+$"));
        std::map<int, double> numberTop;
        for (const DrawnText &t : page.engine.texts)
            if (label.match(t.text).hasMatch())
                numberTop[t.page] = t.y;
        const auto below = [&](int sheet, double bottom) {
            return numberTop.count(sheet) && bottom > numberTop[sheet] + 0.5;
        };
        for (const DrawnText &t : page.engine.texts)
            if (!label.match(t.text).hasMatch() && below(t.page, t.y + t.pixelSize))
                out << QStringLiteral("text %1").arg(t.text);
        for (const DrawnLine &l : page.engine.lines)
            if (below(l.page, std::max(l.line.y1(), l.line.y2())))
                out << QStringLiteral("line at %1").arg(l.line.y1());
        for (const DrawnRect &r : page.engine.rects)
            if (r.fill != QColor(Qt::white) && below(r.page, r.rect.bottom()))
                out << QStringLiteral("box to %1").arg(r.rect.bottom());
        return out;
    }
    // What is drawn off the sheet (the test page keeps to the printable area, not the margins).
    static QStringList offTheSheet(const RecordingPage &page, int lineWidth)
    {
        const QRectF sheet = QRectF(0, 0, page.width(), page.height()).adjusted(-lineWidth, -lineWidth, lineWidth, lineWidth);
        QStringList out;
        for (const DrawnText &t : page.engine.texts)
            if (!sheet.contains(QRectF(t.x, t.y, t.width, t.pixelSize)))
                out << QStringLiteral("text %1").arg(t.text);
        for (const DrawnLine &l : page.engine.lines)
            if (!sheet.contains(l.line.p1()) || !sheet.contains(l.line.p2()))
                out << QStringLiteral("line to (%1, %2)").arg(l.line.x2()).arg(l.line.y2());
        return out;
    }
};

// Every job on A4, A5, B4, B5 and a user size, at the usual margins and at 30 mm, and with a
// 60-byte file name on the user size: the whole body inside the frame and above the page
// number, the whole header inside the margins, no text printed over another, the same texts as
// on A4, and on A4 at the usual margins nothing scaled.
TEST_F(PageFitTest, EveryJobKeepsAllItsContentInsideTheFrameOnEveryPaper)
{
    const struct Paper {
        const char *name;
        int width, height;
        QString fileName;
    } papers[] = {{"A4", 210, 297, kFileName},  {"A5", 148, 210, kFileName}, {"B4", 250, 354, kFileName},
                  {"B5", 182, 257, kFileName},  {"user", 120, 170, kFileName},
                  {"user with a 60-byte name", 120, 170, kLongFileName}};
    const int marginSets[][4] = {{25, 15, 15, 15}, {30, 30, 30, 30}};
    int scaledPages = 0;
    for (const Job &job : jobs()) {
        for (int school = 0; school < (job.byEdition ? 2 : 1); ++school) {
            gState().gfSchoolMode = school == 1;
            QStringList textsOnA4;
            for (const Paper &paper : papers) {
                for (const auto &m : marginSets) {
                    const PageSetup setup{paper.width, paper.height, job.landscape, m[0], m[1], m[2], m[3]};
                    const std::string where = std::string(job.name) + (school ? " school" : "") + " on " + paper.name
                                              + " with " + std::to_string(m[0]) + " mm";
                    auto r = recorded(setup, paper.fileName);
                    r->target.setLineWidth(4);
                    ASSERT_TRUE(job.print(r->job)) << where;
                    const QStringList offSheet = offTheSheet(r->page, 4);
                    EXPECT_TRUE(offSheet.isEmpty()) << where << ": " << offSheet.join(QStringLiteral("; ")).toStdString();
                    const QStringList meeting = meetingTexts(r->page);
                    EXPECT_TRUE(meeting.isEmpty()) << where << ": " << meeting.join(QStringLiteral("; ")).toStdString();
                    // The test page's marks stand at the corners of the printable area; its
                    // texts keep to the margins like every other page's.
                    QStringList outside = r->outsideTheFrame() + belowThePageNumber(r->page);
                    if (QString::fromLatin1(job.name).contains(QStringLiteral("test page")))
                        outside.removeIf([](const QString &t) { return !t.startsWith(QStringLiteral("text ")); });
                    EXPECT_TRUE(outside.isEmpty()) << where << ": " << outside.join(QStringLiteral("; ")).toStdString();
                    // Every header carries the whole file name.
                    QStringList texts = joinedTexts(r->page, paper.fileName);
                    EXPECT_EQ(texts.count(QStringLiteral("ファイル名：") + paper.fileName), texts.count(kTitle)) << where;
                    texts.removeIf([](const QString &t) {
                        return t.startsWith(QStringLiteral("印刷日時 ")) || t.startsWith(QStringLiteral("ファイル名："));
                    });
                    if (textsOnA4.isEmpty())
                        textsOnA4 = texts;
                    EXPECT_EQ(texts, textsOnA4) << where;
                    if (paper.width == 210 && m[0] == 25) {
                        EXPECT_EQ(r->page.engine.scaledCalls, 0) << where;
                    }
                    scaledPages += r->page.engine.scaledCalls > 0;
                }
            }
        }
    }
    // The small papers needed it.
    EXPECT_GT(scaledPages, 20);
}

// The file name and the time of printing stand beside the title where they leave a blank's
// width before it, else on the lines under the title; a line wider than the printing width is
// broken at it onto as many lines as it needs, each ending at the right limit; the body starts
// a line below the time of printing either way.
TEST_F(PageFitTest, HeaderLinesGoUnderTheTitleOnlyWhereTheyWouldRunIntoIt)
{
    const struct Case {
        const char *paper;
        PageSetup setup;
        QString fileName;
        bool beside;
        int fileLines = 1;
    } cases[] = {
        {"A4", {210, 297}, kFileName, true},
        {"A5", {148, 210}, kFileName, false},
        {"A5 short name", {148, 210}, QStringLiteral("学校.qvp"), true},
        {"B5 long name", {182, 257}, QString(28, QChar(0x3042)) + QStringLiteral(".qvp"), false},
        {"A5 landscape", {148, 210, true}, kFileName, true},
        {"A5 60 bytes", {148, 210}, kLongFileName, false, 2},
        {"user size 30 mm", {120, 170, false, 30, 30, 30, 30}, kFileName, false, 2},
        {"user size 30 mm 60 bytes", {120, 170, false, 30, 30, 30, 30}, kLongFileName, false, 2},
    };
    for (const Case &c : cases) {
        auto r = recorded(c.setup, c.fileName);
        const int bodyTop = r->job.fniPrintHeader();
        const DrawnText *title = r->page.find(kTitle);
        ASSERT_TRUE(title) << c.paper;
        // After the title: the file name's lines, then the time of printing.
        const std::vector<DrawnText> side(r->page.engine.texts.begin() + (title - r->page.engine.texts.data()) + 1,
                                          r->page.engine.texts.end());
        ASSERT_EQ(side.size(), c.fileLines + 1u) << c.paper;
        QString file;
        for (int i = 0; i < c.fileLines; ++i)
            file += side[i].text;
        EXPECT_EQ(file, QStringLiteral("ファイル名：") + c.fileName) << c.paper;
        EXPECT_TRUE(side.back().text.startsWith(QStringLiteral("印刷日時 "))) << c.paper;
        const int top = r->job.miMarginTop;
        EXPECT_NEAR(title->y, top, 0.5) << c.paper;
        EXPECT_NEAR(side.front().y, c.beside ? top : top + 14 * 20, 0.5) << c.paper;
        const int h = gfniRoundEven(1.2 * 9 * 20);
        for (std::size_t i = 0; i < side.size(); ++i) {
            EXPECT_NEAR(side[i].y, side.front().y + int(i) * h, 0.5) << c.paper << " " << i;
            EXPECT_NEAR(side[i].x + side[i].width, r->job.miPrintRight, 0.5) << c.paper << " " << i;
            EXPECT_GE(side[i].x, r->job.miMarginLeft) << c.paper << " " << i;
        }
        EXPECT_NEAR(bodyTop, side.back().y + h, 0.5) << c.paper;
        const QStringList meeting = r->page.textsMeeting(1);
        EXPECT_TRUE(meeting.isEmpty()) << c.paper << ": " << meeting.join(QStringLiteral("; ")).toStdString();
    }
}

TEST_F(PageFitTest, ScheduleFormOnA5ShowsEveryMonthTotalAsOnA4)
{
    for (bool school : {true, false}) {
        gState().gfSchoolMode = school;
        QStringList totals[2];
        for (int a5 = 0; a5 < 2; ++a5) {
            auto r = recorded(a5 ? PageSetup{148, 210, true} : PageSetup{210, 297, true});
            ASSERT_TRUE(fnfPrintScheduleForm(r->job, project, 2025, 2025, 1, 3, school));
            for (const QString &t : r->page.textsOn())
                if (t.startsWith(school ? QStringLiteral("総授業") : QStringLiteral("総稼動")))
                    totals[a5] << t;
            EXPECT_TRUE(r->outsideTheFrame().isEmpty()) << school;
            EXPECT_TRUE(belowThePageNumber(r->page).isEmpty()) << school;
        }
        ASSERT_EQ(totals[1].size(), 6) << school;
        EXPECT_EQ(totals[1], totals[0]) << school;
        // Hours of three figures, whole.
        EXPECT_TRUE(totals[1][1].contains(QRegularExpression(QStringLiteral("[１-９][０-９]{2}時間")))) << totals[1][1].toStdString();
    }
}

// The two pages that lost most on A5, drawn as the printer draws them at 150 dpi: no ink off
// the frame, and pictures to look at in the build folder.
TEST_F(PageFitTest, PicturesOfTheScheduleFormAndAMonthCalendarOnA5StayInsideTheirMargins)
{
    gState().gfSchoolMode = true;
    const struct Picture {
        const char *file;
        bool landscape;
        std::function<bool(PrintJob &)> print;
    } pictures[] = {
        {"schedule-form-A5.png", true, [this](PrintJob &j) { return fnfPrintScheduleForm(j, project, 2025, 2025, 1, 3, true); }},
        {"month-calendar-A5.png", false, [this](PrintJob &j) { return fnfPrintMonthCalendar(j, project, 2025, 2025, 1, 6, 0); }},
    };
    constexpr int kDpi = 150;
    for (const Picture &picture : pictures) {
        const QSize a5(qRound(148 / 25.4 * kDpi), qRound(210 / 25.4 * kDpi));
        QImage image(picture.landscape ? a5.transposed() : a5, QImage::Format_RGB32);
        image.setDotsPerMeterX(qRound(kDpi / 0.0254));
        image.setDotsPerMeterY(qRound(kDpi / 0.0254));
        image.fill(Qt::white);
        {
            PrintTarget target(&image);
            target.setLineWidth(2);
            RecordedJob r({148, 210, picture.landscape});
            r.job.moPrintTarget = &target;
            r.job.msPrintTitle = QStringLiteral("年間スケジュール一覧");
            r.job.fniPrintHeader = [&r] {
                gsbStartPrintPage(r.job, false, false);
                return printPageHeader(r.job, kFileName);
            };
            ASSERT_TRUE(picture.print(r.job));
            target.end();
            // The frame in pixels, widened by the pen's width and a pixel of anti-aliasing.
            const double px = kDpi / 1440.0;
            const QRect frame = QRectF(QPointF(r.job.miMarginLeft * px, r.job.miMarginTop * px),
                                       QPointF(r.job.miPrintRight * px, r.job.miPrintBottom * px))
                                    .toAlignedRect()
                                    .adjusted(-3, -3, 3, 3);
            int outside = 0, ink = 0;
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x)
                    if (qGray(image.pixel(x, y)) < 200) {
                        ++ink;
                        outside += !frame.contains(x, y);
                    }
            EXPECT_EQ(outside, 0) << picture.file;
            EXPECT_GT(ink, 10000) << picture.file;
        }
#ifdef QVR_PRINT_PICTURE_DIR
        QDir().mkpath(QStringLiteral(QVR_PRINT_PICTURE_DIR));
        EXPECT_TRUE(image.save(QStringLiteral(QVR_PRINT_PICTURE_DIR "/") + QLatin1String(picture.file)));
#endif
    }
}

} // namespace
