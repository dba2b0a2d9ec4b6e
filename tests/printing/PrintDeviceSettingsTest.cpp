// The unit settings list as drawn on a page: which rows a count of remote inputs lists, the
// break onto a second page with fifty inputs, the texts of a row, and the preview's one page.
#include "printing/mdlPrintDeviceSettings.h"
#include "printing/mdlRuledList.h"
#include "tests/printing/RecordingPage.h"
#include "tests/schedule/ProjectFixture.h"

#include <gtest/gtest.h>

namespace {

class PrintDeviceSettingsTest : public ProjectFixture {
protected:
    void SetUp() override
    {
        ProjectFixture::SetUp();
        // The rows every project starts with, from the shipped templates.
        project.attach(programFile(QStringLiteral("Master.dat")), QStringLiteral("master"));
        project.execute(QStringLiteral("INSERT INTO tblSetting (fldItem, fldSettingNo, fldValue1, fldValue2, fldValue3, "
                                       "fldValue4, fldMode) SELECT fldItem, fldSettingNo, fldValue1, fldValue2, "
                                       "fldValue3, fldValue4, fldMode FROM master.tblSetting"));
    }
    void setCountMode(int mode)
    {
        project.execute(QStringLiteral("UPDATE tblSetting SET fldValue1 = ? WHERE fldSettingNo = 12"), {mode});
    }
    // The numbers drawn in the "No." column of a sheet, top to bottom.
    static std::vector<int> numbersOn(RecordedJob &recorded, int sheet)
    {
        recorded.target.setFont(QStringLiteral("ＭＳ ゴシック"), 10);
        const double columnEnd = recorded.job.miMarginLeft + recorded.target.textWidth(gfnsNarrowSample(4));
        std::vector<int> numbers;
        for (const DrawnText &t : recorded.page.engine.texts) {
            bool isNumber = false;
            const int n = t.text.toInt(&isNumber);
            if (t.page == sheet && isNumber && t.x < columnEnd)
                numbers.push_back(n);
        }
        return numbers;
    }
    static std::vector<int> range(int from, int to)
    {
        std::vector<int> out;
        for (int n = from; n <= to; ++n)
            out.push_back(n);
        return out;
    }
    // The texts drawn on the row of the number `settingNo` (same top).
    static QStringList rowOf(const RecordingPage &page, int settingNo)
    {
        const DrawnText *anchor = page.find(QString::number(settingNo));
        QStringList row;
        for (const DrawnText &t : page.engine.texts)
            if (anchor && t.page == anchor->page && qAbs(t.y - anchor->y) < 0.5)
                row << t.text;
        return row;
    }
};

TEST_F(PrintDeviceSettingsTest, CountOfRemoteInputsDecidesTheRowsListedOnOnePage)
{
    const struct {
        int mode;
        int lastRow;
    } cases[] = {{0, 12}, {1, 17}, {2, 43}, {4, 12}};
    for (const auto &c : cases) {
        setCountMode(c.mode);
        RecordedJob recorded;
        recorded.job.giPageNo = 3;
        ASSERT_TRUE(fnfPrintDeviceSettings(recorded.job, project, false));
        EXPECT_EQ(recorded.job.giPageCount, 1) << c.mode;
        EXPECT_EQ(recorded.job.giPageNo, 1) << c.mode;
        EXPECT_EQ(recorded.headers, 1) << c.mode;
        EXPECT_EQ(recorded.page.engine.page, 1) << c.mode;   // no new sheet
        EXPECT_EQ(numbersOn(recorded, 1), range(1, c.lastRow)) << c.mode;
        EXPECT_TRUE(recorded.page.find(QStringLiteral("1／1"))) << c.mode;
        EXPECT_EQ(recorded.progress, (std::vector<std::pair<int, int>>{{1, 1}, {1, 1}})) << c.mode;
    }
}

TEST_F(PrintDeviceSettingsTest, FiftyInputsBreakAfterSettingFiftyOntoASecondPageWithoutTitles)
{
    setCountMode(3);
    RecordedJob recorded;
    ASSERT_TRUE(fnfPrintDeviceSettings(recorded.job, project, false));

    EXPECT_EQ(recorded.job.giPageCount, 2);
    EXPECT_EQ(recorded.job.giPageNo, 2);
    EXPECT_EQ(recorded.headers, 2);
    EXPECT_EQ(recorded.page.engine.page, 2);   // one new sheet, none after the last
    EXPECT_EQ(numbersOn(recorded, 1), range(1, 50));
    EXPECT_EQ(numbersOn(recorded, 2), range(51, 62));
    EXPECT_TRUE(recorded.page.find(QStringLiteral("1／2"), 1));
    EXPECT_TRUE(recorded.page.find(QStringLiteral("2／2"), 2));
    for (const char *title : {"No.", "項目", "登録内容"}) {
        EXPECT_TRUE(recorded.page.find(QString::fromUtf8(title), 1)) << title;
        EXPECT_FALSE(recorded.page.find(QString::fromUtf8(title), 2)) << title;
    }
    EXPECT_EQ(recorded.progress, (std::vector<std::pair<int, int>>{{1, 2}, {2, 2}}));

    // Page 1's rows start one row below its header, page 2's directly at its header; every
    // row's three cells are boxes of one row height, in 10 pt on both pages.
    recorded.target.setFont(QStringLiteral("ＭＳ ゴシック"), 10);
    const RuledMetrics m = gfnRuledMetrics(recorded.target);
    EXPECT_NEAR(recorded.page.find(QStringLiteral("1"), 1)->y, 1500 + m.rowHeight + m.textOffset, 0.5);
    EXPECT_NEAR(recorded.page.find(QStringLiteral("51"), 2)->y, 1500 + m.textOffset, 0.5);
    EXPECT_EQ(recorded.page.find(QStringLiteral("1"), 1)->pixelSize, 10 * 20);
    EXPECT_EQ(recorded.page.find(QStringLiteral("51"), 2)->pixelSize, 10 * 20);
    int boxes = 0;
    for (const DrawnRect &r : recorded.page.engine.rects)
        boxes += qRound(r.rect.height()) == m.rowHeight;
    EXPECT_EQ(boxes, 3 * (62 + 1));
}

TEST_F(PrintDeviceSettingsTest, RowsShowTheItemAndItsContentText)
{
    setCountMode(1);
    project.execute(QStringLiteral("UPDATE tblSetting SET fldItem = 'チャイム室' WHERE fldSettingNo = 14"));
    for (const bool school : {false, true}) {
        RecordedJob recorded;
        fnfPrintDeviceSettings(recorded.job, project, school);
        // A remote item loses its "端子"; a name without it prints as it is.
        EXPECT_EQ(rowOf(recorded.page, 13).value(1), QStringLiteral("リモート放送１")) << school;
        EXPECT_EQ(rowOf(recorded.page, 14).value(1), QStringLiteral("チャイム室")) << school;
        EXPECT_EQ(rowOf(recorded.page, 1), (QStringList{QStringLiteral("1"), QStringLiteral("アンプの起動時間"),
                                                        QStringLiteral("　　３秒")}))
            << school;
        EXPECT_EQ(rowOf(recorded.page, 12).value(2), QStringLiteral("標準：５")) << school;
        // The school edition's general-only rows read "（一般用のみ）" whatever they hold.
        for (const int generalOnly : {2, 9, 10, 11})
            EXPECT_EQ(rowOf(recorded.page, generalOnly).value(2) == QStringLiteral("（一般用のみ）"), school)
                << generalOnly << school;
    }
}

TEST_F(PrintDeviceSettingsTest, PreviewDrawsOnlyItsPageAndKeepsThePageNumber)
{
    setCountMode(3);
    const struct {
        int pageNo;
        int firstRow, lastRow;
        const char *shownNumber;
        const char *otherNumber;
    } cases[] = {{2, 51, 62, "2／2", "1／2"}, {1, 1, 50, "1／2", "2／2"}};
    for (const auto &c : cases) {
        RecordedJob preview(true, c.pageNo);
        ASSERT_TRUE(fnfPrintDeviceSettings(preview.job, project, false));
        EXPECT_EQ(preview.job.giPageNo, c.pageNo);
        EXPECT_EQ(preview.job.giPageCount, 2);
        EXPECT_EQ(preview.headers, 1) << c.pageNo;
        EXPECT_EQ(preview.page.engine.page, 1) << c.pageNo;
        EXPECT_EQ(numbersOn(preview, 1), range(c.firstRow, c.lastRow)) << c.pageNo;
        EXPECT_EQ(preview.page.find(QStringLiteral("No.")) != nullptr, c.pageNo == 1);
        EXPECT_TRUE(preview.page.find(QString::fromUtf8(c.shownNumber))) << c.pageNo;
        EXPECT_FALSE(preview.page.find(QString::fromUtf8(c.otherNumber))) << c.pageNo;
    }
}

} // namespace
