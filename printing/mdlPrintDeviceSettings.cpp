/*
 * Prints tblSetting in number order while tracking one row position down the page. The remote
 * input count is read ahead for the page total, then met again in the loop, where it decides the
 * last row to list. A preview walks the same rows as a print but draws just the chosen page, so
 * row positions and the page break stay the same in both.
 */
#include "printing/mdlPrintDeviceSettings.h"

#include "core/mdlDisplayText.h"
#include "platform/Recordset.h"
#include "printing/PrintJob.h"
#include "printing/PrintTarget.h"
#include "printing/mdlRuledList.h"

#include <array>
#include <cstdint>

namespace {
constexpr double kBodyPoints = 10;
// The setting number finds the count row by query; the kind below recognises the same setting
// inside the loop.
constexpr int kRemoteCountSetting = 12;
constexpr int kRemoteCountKind = 9;
constexpr int kFirstRemote = 13;
constexpr int kLastOnFirstPage = 50;   // rows after this one go to page 2
constexpr int kFiftyInputs = 3;        // count mode of fifty remote inputs: two pages

// The last remote row listed for a count mode (1 five, 2 thirty-one, 3 fifty inputs); below
// kFirstRemote when remote inputs are not in use.
int lastRemoteRow(int countMode)
{
    // Five inputs end at setting 17, thirty-one at 43 and fifty at 62. The default gives 12, so
    // the first remote row already ends the list.
    switch (countMode) {
    case 1: return kFirstRemote + 4;
    case 2: return kFirstRemote + 30;
    case 3: return kFirstRemote + 49;
    default: return kFirstRemote - 1;
    }
}

std::uint8_t byteOf(const Recordset &rows, const QString &field)
{
    // Keeps the low eight bits: 256 reads as 0 and -1 as 255.
    return static_cast<std::uint8_t>(rows.value(field).toInt());
}

void setBodyFont(PrintTarget &target) { target.setFont(QStringLiteral("ＭＳ ゴシック"), kBodyPoints); }
}

bool fnfPrintDeviceSettings(PrintJob &job, Database &project, bool schoolMode)
{
    // A preview arrives with the wanted page already in giPageNo, so it must not be reset.
    if (!job.mfPreview)
        job.giPageNo = 1;
    job.giPageCount = 1;
    {
        // The total is needed for the progress label and page one's number, before the loop has
        // reached the later rows.
        Recordset countRow(project, QStringLiteral("tblSetting"), QStringLiteral("WHERE fldSettingNo = ?"),
                           {kRemoteCountSetting});
        if (!countRow.eof() && countRow.value(QStringLiteral("fldValue1")).toInt() == kFiftyInputs)
            job.giPageCount = 2;
    }
    job.sbShowPrintProgress(job.giPageNo, job.giPageCount);

    // In a preview only the page giPageNo is drawn; the rows of the other page are passed over.
    PrintTarget &target = *job.moPrintTarget;
    int page = 1;
    bool drawing = !job.mfPreview || job.giPageNo == page;
    int top = drawing ? job.fniPrintHeader() : 0;
    int y = top;
    beginPageBody(job);
    // The row height and column widths below are measured in the target's current font, so the
    // body font must be set first.
    setBodyFont(target);
    const RuledMetrics m = gfnRuledMetrics(target);
    std::vector<RuledColumn> columns{{QStringLiteral("No."), gfnsNarrowSample(4), CellAlign::Right},
                                     {QStringLiteral("項目"), gfnsWideSample(15), CellAlign::Left},
                                     {QStringLiteral("登録内容"), gfnsWideSample(26), CellAlign::Centre}};
    // Measured even when page one is not drawn, since page two uses the same columns.
    gsbMeasureColumns(target, columns);
    if (drawing)
        gfniRuledTitleRow(target, m, columns, job.miMarginLeft, y, m.rowHeight);
    y += m.rowHeight;

    Recordset rows(project, QStringLiteral("tblSetting"), QStringLiteral("WHERE fldSettingNo < 101 ORDER BY fldSettingNo"));
    // No remote row is listed until the count setting has been read. This relies on the query's
    // order, which brings setting 12 before 13.
    int lastRemote = kFirstRemote - 1;
    for (rows.moveFirst(); !rows.eof(); rows.moveNext()) {
        const int settingNo = rows.value(QStringLiteral("fldSettingNo")).toInt();
        const int kind = rows.value(QStringLiteral("fldMode")).toInt();
        const std::array<std::uint8_t, 4> values{byteOf(rows, QStringLiteral("fldValue1")), byteOf(rows, QStringLiteral("fldValue2")),
                                                 byteOf(rows, QStringLiteral("fldValue3")), byteOf(rows, QStringLiteral("fldValue4"))};
        if (kind == kRemoteCountKind)
            lastRemote = lastRemoteRow(values[0]);
        QString item = rows.value(QStringLiteral("fldItem")).toString();
        if (settingNo >= kFirstRemote) {
            // Leaving the loop is enough because the rows are sorted: no later row can be within
            // the limit.
            if (settingNo > lastRemote)
                break;
            item = gfnsTerminalName(item, true);
        }
        if (drawing) {
            gsbRuledBoxedRow(target, m, columns, job.miMarginLeft, y,
                             {QString::number(settingNo), item, gfnsSettingContent(settingNo, kind, values, schoolMode)});
        }
        // Moves on for rows that are passed over too.
        y += m.rowHeight;

        // Reached past the remote check only with fifty inputs, as thirty-one end at 43. Settings
        // 51 to 62 then follow on page two.
        if (settingNo == kLastOnFirstPage) {
            fitPageBody(job, top);
            if (drawing)
                gsbPrintPageNumber(target, page, job.giPageCount, job.miPaperWidth, job.miPrintBottom);
            if (!job.mfPreview) {
                target.newPage();
                job.giPageNo = 2;
            }
            // The local page counts the rows' page, while giPageNo in a preview stays at the page
            // asked for; comparing the two switches drawing on or off.
            page = 2;
            drawing = !job.mfPreview || job.giPageNo == page;
            y = top = drawing ? job.fniPrintHeader() : 0;
            beginPageBody(job);
            // Set again for the new page's body, which starts after its header.
            setBodyFont(target);
        }
    }
    job.sbShowPrintProgress(job.giPageNo, job.giPageCount);
    fitPageBody(job, top);
    if (drawing)
        gsbPrintPageNumber(target, page, job.giPageCount, job.miPaperWidth, job.miPrintBottom);
    return true;
}
