/*
 * Prints the adapter numbers 1 to 50 as a ruled table, with a row for each number whether or not
 * an adapter is registered under it. The rows are first gathered by number, then the table is
 * measured and divided into pages, and only then is anything drawn, because the page count must be
 * known before the first page. Measuring and drawing share the print target's current font, so the
 * font has to be set again wherever the code changes between the 10 pt page number and the table.
 */
#include "qztool/adapters/mdlPrintAdapterList.h"

#include "core/mdlMsg.h"
#include "platform/Database.h"
#include "platform/MsgBoxCodes.h"
#include "printing/PageHeader.h"
#include "printing/PrintDialogParts.h"
#include "printing/PrintJob.h"
#include "printing/PrintTarget.h"
#include "qztool/adapters/QzAdapterSchema.h"
#include "qztool/adapters/mdlRegFile.h"
#include "qztool/shell/mdlQzLog.h"

#include <QDateTime>
#include <algorithm>
#include <map>

namespace {

constexpr int kMsgNoEntries = 28;
// Sets the rows printed, the numbers accepted from the table and the page count alike.
constexpr int kAdapters = 50;
const QString kGothic = QStringLiteral("ＭＳ ゴシック");

enum Align { Left, Right };

struct Column {
    QString heading;
    // Sample text whose printed width becomes the column's width; the heading plays no part in it.
    QString sizing;
    Align align;
};

const Column kColumns[7] = {
    {QStringLiteral("No."), QStringLiteral("NNNN"), Right},
    {QStringLiteral("IPアドレス"), QString(16, QLatin1Char('N')), Left},
    {QStringLiteral("ｻﾌﾞﾈｯﾄﾏｽｸ"), QString(16, QLatin1Char('N')), Left},
    {QStringLiteral("ﾃﾞﾌｫﾙﾄｹﾞｰﾄｳｪｲ"), QString(16, QLatin1Char('N')), Left},
    {QStringLiteral("端子１"), QStringLiteral("ＷＷＷN"), Right},
    {QStringLiteral("端子２"), QStringLiteral("ＷＷＷN"), Right},
    {QStringLiteral("コメント"), QString(15, QChar(0xFF37)) + QLatin1Char('N'), Left},
};
constexpr int kTerminal1 = 4;
constexpr int kTerminal2 = 5;

QStringList cellTexts(int number, const QzAdapterRow *row)
{
    // A number without an adapter gives one text only; the drawing loop runs over the texts, so
    // its other cells stay blank.
    if (!row)
        return {QString::number(number)};
    return {QString::number(number),       gfnsIpText(row->ip),
            gfnsIpText(row->subnet),        gfnsIpText(row->gateway),
            gfnsRemoteChText(row->fldRemoteCh1), gfnsRemoteChText(row->fldRemoteCh2),
            row->fldComment};
}

// The table's measures in one font size: a row is 1.4 texts high, its text 0.2 of a row below
// its top, each column as wide as its sizing text.
struct TableMeasures {
    double points = 10;
    // Half a digit's width, kept between a cell's edge and its text.
    int half = 0;
    int rh = 0;
    int dy = 0;
    int widths[7] = {};
    int tw = 0;
};

// Leaves the target set to the measured font. A text height of 40 gives rows of 56 with the text
// 11 below the top.
TableMeasures measuredAt(PrintTarget &target, double points)
{
    TableMeasures m;
    m.points = points;
    target.setFont(kGothic, points);
    m.half = gfniRoundEven(gfniRoundEven(target.textWidth(QStringLiteral("1"))) * 0.5);
    m.rh = gfniRoundEven(1.4 * target.textHeight(QStringLiteral("1")));
    m.dy = gfniRoundEven(m.rh * 0.2);
    // Sums the rounded widths, so the total equals the columns as they are drawn and the row lines
    // end exactly at the last column.
    for (int c = 0; c < 7; ++c)
        m.tw += m.widths[c] = gfniRoundEven(target.textWidth(kColumns[c].sizing));
    return m;
}

// 10 pt, or on paper too narrow for it the size at which the columns fill the printable width.
TableMeasures tableMeasures(PrintTarget &target, int printableWidth)
{
    TableMeasures m = measuredAt(target, 10);
    if (m.tw <= printableWidth)
        return m;
    // Starts from the proportional size: 900 printable against 1000 needed gives 9 pt. Rounding
    // can still leave the table too wide there, hence the small steps down; the 1 pt limit ends
    // the search.
    for (double points = 10.0 * printableWidth / m.tw; points > 1; points -= 0.05)
        if ((m = measuredAt(target, points)).tw <= printableWidth)
            break;
    return m;
}

} // namespace

int fniPrintPageHeader(PrintJob &job, bool marginFrame, bool debugMode)
{
    gsbStartPrintPage(job, marginFrame, debugMode);
    PrintTarget &target = *job.moPrintTarget;
    const QString printed = QStringLiteral("印刷日時 ") + QDateTime::currentDateTime().toString(QStringLiteral("yyyy/MM/dd HH:mm"));
    return printHeader(target, headerLayout(job, target, {printed}, 1));
}

bool fnfPrintAdapterList(PrintJob &job, Database &work)
{
    std::map<int, QzAdapterRow> adapters;
    // Numbers outside 1 to 50 are left out, and of rows with the same number the first one read is
    // kept.
    for (const QzAdapterRow &row : qzReadAdapterRows(work, QzTable::SettingQZ))
        if (row.fldNum >= 1 && row.fldNum <= kAdapters)
            adapters.emplace(row.fldNum, row);
    // Any answer but No goes on and prints the table with bare numbers.
    if (work.scalar(QStringLiteral("SELECT COUNT(*) FROM tblSettingQZ")).toInt() == 0
        && gfniShowMsg(kMsgNoEntries) == mbrNo)
        return false;

    PrintTarget &target = *job.moPrintTarget;
    // The header is laid out before any page starts, to learn the space left. The placeholder must
    // keep the form of the real time stamp in fniPrintPageHeader, or the space reckoned here would
    // not match the header drawn.
    const int headerBottom = headerLayout(job, target, {QStringLiteral("印刷日時 0000/00/00 00:00")}, 1).bottom;
    TableMeasures m = tableMeasures(target, job.miPrintRight - job.miMarginLeft);
    // The page number stands on the bottom limit; the table ends half a row above it.
    target.setFont(kGothic, 10);
    const int pageNumberTop = job.miPrintBottom - int(target.textHeight(QStringLiteral("1")));
    const int tableSpace = pageNumberTop - m.rh / 2 - headerBottom;
    // The rows close up a little (down to 1.3 texts high) where that keeps the list on one page;
    // rows that still do not fit go on to the next page.
    const int closest = tableSpace / (kAdapters + 2);
    // The limit below is measured in the table's font, not in the 10 pt just set for the page
    // number.
    target.setFont(kGothic, m.points);
    // The 2 added to the adapters stands for the heading rows. With 2600 of space and a text
    // height of 38, rows of 53 do not fit, but 2600 / 52 = 50 is above the limit of 49, so all 50
    // adapters stay on one page.
    if (closest < m.rh && closest >= gfniRoundEven(1.3 * target.textHeight(QStringLiteral("1")))) {
        m.rh = closest;
        m.dy = gfniRoundEven(m.rh * 0.2);
    }
    // At least one row per page keeps the page count finite on very small paper. With 2000 of
    // space and rows of 53 it is 37 - 2 = 35 per page, so two pages: 1 to 35 and 36 to 50.
    const int perPage = std::clamp(tableSpace / std::max(m.rh, 1) - 2, 1, kAdapters);
    job.giPageCount = (kAdapters + perPage - 1) / perPage;
    for (int page = 1; page <= job.giPageCount; ++page) {
        // The page count is already set, so a preview knows the total although it draws a single
        // page.
        if (job.mfPreview && page != job.giPageNo)
            continue;
        job.sbShowPrintProgress(page, job.giPageCount);
        const int y0 = job.fniPrintHeader();
        target.setFont(kGothic, m.points);
        const int first = (page - 1) * perPage + 1;
        const int last = std::min(kAdapters, page * perPage);
        const int rows = last - first + 1;

        int x = job.miMarginLeft;
        for (int c = 0; c < 7; ++c) {
            const double headingWidth = target.textWidth(kColumns[c].heading);
            const int centred = x + int(m.widths[c] - headingWidth) / 2;
            // The group title is drawn once, at the first terminal column, and spans both.
            if (c == kTerminal1) {
                const QString group = QStringLiteral("リモート番号");
                target.box(x, y0, m.widths[kTerminal1] + m.widths[kTerminal2], m.rh);
                target.printText(x + int(m.widths[kTerminal1] + m.widths[kTerminal2] - target.textWidth(group)) / 2, y0 + m.dy,
                                 group);
            }
            if (c == kTerminal1 || c == kTerminal2) {
                // Starts one row lower but is one row shorter than the other columns' boxes, so
                // all end at the same height.
                target.box(x, y0 + m.rh, m.widths[c], (rows + 1) * m.rh);
                target.printText(centred, y0 + m.rh + m.dy, kColumns[c].heading);
            } else {
                target.box(x, y0, m.widths[c], (rows + 2) * m.rh);
                // The extra half row centres a single heading in the two heading rows.
                target.printText(centred, y0 + m.dy + m.rh * 0.5, kColumns[c].heading);
            }
            x += m.widths[c];
        }
        for (int n = first; n <= last; ++n) {
            // The first adapter of a page stands two rows down, below the headings.
            const int yn = y0 + (n - first + 2) * m.rh;
            target.line(job.miMarginLeft, yn, m.tw, 0);
            const auto found = adapters.find(n);
            const QStringList texts = cellTexts(n, found == adapters.end() ? nullptr : &found->second);
            int left = job.miMarginLeft;
            for (int c = 0; c < texts.size(); ++c) {
                const double textX = kColumns[c].align == Right ? left + m.widths[c] - m.half - target.textWidth(texts[c])
                                                                : left + m.half;
                target.printText(textX, yn + m.dy, texts[c]);
                left += m.widths[c];
            }
        }
        job.sbShowPrintProgress(page, job.giPageCount);
        // Centred on the paper, and never outside the printable width.
        target.setFont(kGothic, 10);
        const QString pageNumber = QStringLiteral("%1／%2").arg(page).arg(job.giPageCount);
        const int numberWidth = int(target.textWidth(pageNumber));
        // The left margin is applied last, so it wins if the number is too wide for both limits.
        const int numberX = std::max(job.miMarginLeft, std::min((job.miPaperWidth - numberWidth) / 2, job.miPrintRight - numberWidth));
        target.printText(numberX, pageNumberTop, pageNumber);
        // No new page after the last one, which would come out empty.
        if (!job.mfPreview && page < job.giPageCount)
            target.newPage();
    }
    return true;
}
