/*
 * Draws tables page by page on a job's print target. Row heights and column widths are measured
 * from text in the font set on the target, so the font has to be set first. gsbPrintPagePlan runs
 * the pages and calls back for each body, which is held and then fitted between header and page
 * number. gfnfPrintRuledPages supplies such a body for lists whose rows come from a callback,
 * which gsbSetRuledRows can fill from rows gfnRuledRows has read.
 */
#include "printing/mdlRuledList.h"

#include "core/mdlInputText.h"
#include "core/mdlMsg.h"
#include "platform/Database.h"
#include "platform/MsgBoxCodes.h"
#include "printing/PageHeader.h"
#include "printing/PrintJob.h"
#include "printing/PrintTarget.h"

#include <QDateTime>
#include <cmath>

namespace {
const QString kOne = QStringLiteral("1");
}

QString gfnsWideSample(int n) { return QString(n, QChar(0xFF37)) + QLatin1Char('N'); }
QString gfnsNarrowSample(int n) { return QString(n, QLatin1Char('N')); }

RuledMetrics gfnRuledMetrics(const PrintTarget &target)
{
    RuledMetrics m;
    m.charWidth = gfniRoundEven(target.textWidth(kOne));
    m.rowHeight = gfniRoundEven(1.4 * target.textHeight(kOne));
    m.halfChar = gfniRoundEven(m.charWidth * 0.5);
    // Taken from the already rounded row height: a text height of 20 gives a row of 28 and an
    // offset of 6.
    m.textOffset = gfniRoundEven(m.rowHeight * 0.2);
    return m;
}

void gsbMeasureColumns(const PrintTarget &target, std::vector<RuledColumn> &columns)
{
    for (RuledColumn &column : columns)
        column.width = gfniRoundEven(target.textWidth(column.sample));
}

double gfndCellTextX(const PrintTarget &target, const RuledMetrics &m, double x, int w, CellAlign align,
                     const QString &text)
{
    const double width = target.textWidth(text);
    switch (align) {
    // With x 100, w 80, half a character 5 and a text 30 wide, the text starts at 145. Nothing is
    // clipped here: a wider text sticks out to the left.
    case CellAlign::Right: return x + w - m.halfChar - width;
    case CellAlign::Left: return x + m.halfChar;
    case CellAlign::Centre: break;
    }
    return x + gfniIntDiv(w - width, 2);
}

namespace {
void printCell(PrintTarget &target, const RuledMetrics &m, int x, int y, const RuledColumn &column, const QString &text)
{
    target.printText(gfndCellTextX(target, m, x, column.width, column.align, text), y + m.textOffset, text);
}
}

int gfniRuledTitleRow(PrintTarget &target, const RuledMetrics &m, const std::vector<RuledColumn> &columns,
                      int left, int y0, int height)
{
    int x = left;
    for (const RuledColumn &column : columns) {
        target.box(x, y0, column.width, height);
        target.printText(gfndCellTextX(target, m, x, column.width, CellAlign::Centre, column.title), y0 + m.textOffset,
                         column.title);
        x += column.width;
    }
    return x - left;
}

void gsbRuledFramedRow(PrintTarget &target, const RuledMetrics &m, const std::vector<RuledColumn> &columns,
                       int left, int tableWidth, int y, const QStringList &cells)
{
    // Only the horizontal rule is drawn here; the vertical lines come from the title row's boxes,
    // which must be as tall as the whole table.
    target.line(left, y, tableWidth, 0);
    int x = left;
    for (std::size_t i = 0; i < columns.size(); ++i) {
        // value() gives an empty text past the end of the list, so a short or empty row still
        // draws as blank cells.
        printCell(target, m, x, y, columns[i], cells.value(static_cast<int>(i)));
        x += columns[i].width;
    }
}

void gsbRuledBoxedRow(PrintTarget &target, const RuledMetrics &m, const std::vector<RuledColumn> &columns,
                      int left, int y, const QStringList &cells)
{
    int x = left;
    for (std::size_t i = 0; i < columns.size(); ++i) {
        target.box(x, y, columns[i].width, m.rowHeight);
        printCell(target, m, x, y, columns[i], cells.value(static_cast<int>(i)));
        x += columns[i].width;
    }
}

int printPageHeader(PrintJob &job, const QString &fileName)
{
    PrintTarget &target = *job.moPrintTarget;
    const QString file = QStringLiteral("ファイル名：") + gfnsLeftB(fileName, 60);
    const QString printed = QStringLiteral("印刷日時 ") + QDateTime::currentDateTime().toString(QStringLiteral("yyyy/MM/dd HH:mm"));
    return printHeader(target, headerLayout(job, target, {file, printed}, 0));
}

QString gfnsPageNumberText(int page, int count)
{
    return QString::number(page) + QChar(0xFF0F) + QString::number(count);
}

void gsbPrintPageNumber(PrintTarget &target, int page, int count, int paperWidth, int bottomEdge)
{
    const QString text = gfnsPageNumberText(page, count);
    target.printText(gfniIntDiv(paperWidth - target.textWidth(text), 2), bottomEdge - target.textHeight(text), text);
}

std::vector<QStringList> gfnRuledRows(Database &db, const QString &sql,
                                      const std::function<QStringList(const Statement &row)> &cells,
                                      const QVariantList &params)
{
    std::vector<QStringList> rows;
    Statement query(db, sql, params);
    while (query.next())
        rows.push_back(cells(query));
    return rows;
}

void gsbSetRuledRows(RuledPagedList &list, std::vector<QStringList> rows)
{
    // The count is read before the rows move into the closure, which then owns them for as long as
    // the list keeps it.
    list.rowCount = static_cast<int>(rows.size());
    list.cells = [rows = std::move(rows)](int row) { return rows[row]; };
}

void beginPageBody(PrintJob &job) { job.moPrintTarget->holdDrawing(); }

void fitPageBody(PrintJob &job, int y0)
{
    PrintTarget &target = *job.moPrintTarget;
    // The frame ends where the page number's text begins, which depends on the font now set on the
    // target.
    const double numberTop = job.miPrintBottom - target.textHeight(QStringLiteral("1"));
    target.placeHeldInside(QRectF(QPointF(job.miMarginLeft, y0), QPointF(job.miPrintRight, numberTop)));
}

void gsbPrintPagePlan(PrintJob &job, int pageCount, const std::function<void(int page, int y0)> &drawBody)
{
    job.giPageCount = pageCount;
    const int first = job.mfPreview ? job.giPageNo : 1;
    const int last = job.mfPreview ? job.giPageNo : job.giPageCount;
    PrintTarget &target = *job.moPrintTarget;
    for (int page = first; page <= last; ++page) {
        job.sbShowPrintProgress(page, job.giPageCount);
        const int y0 = job.fniPrintHeader();
        beginPageBody(job);
        drawBody(page, y0);
        fitPageBody(job, y0);
        job.sbShowPrintProgress(page, job.giPageCount);
        gsbPrintPageNumber(target, page, job.giPageCount, job.miPaperWidth, job.miPrintBottom);
        // The last page is followed by a new sheet too, so what is drawn next on the job starts on
        // a fresh one.
        if (!job.mfPreview)
            target.newPage();
    }
}

bool gfnfPrintRuledPages(PrintJob &job, const RuledPagedList &list)
{
    if (list.rowCount == 0 && list.askWhenEmpty && gfniShowMsg(28) == mbrNo)
        return false;
    const int perPage = list.rowsPerPage;
    PrintTarget &target = *job.moPrintTarget;
    // Rounds up: 56 rows at 55 a page make (56 + 54) / 55 = 2 pages. An empty list still gets one
    // page, and rowsPerPage must be above 0.
    gsbPrintPagePlan(job, std::max(1, (list.rowCount + perPage - 1) / perPage), [&](int page, int y0) {
        target.setFont(QStringLiteral("ＭＳ ゴシック"), list.fontPoints);
        const RuledMetrics m = gfnRuledMetrics(target);
        std::vector<RuledColumn> columns = list.columns;
        gsbMeasureColumns(target, columns);
        // One row for the titles and perPage for the body, so frame and vertical lines reach the
        // full capacity even when fewer rows follow.
        const int tableWidth = gfniRuledTitleRow(target, m, columns, job.miMarginLeft, y0, (perPage + 1) * m.rowHeight);
        const int firstRow = (page - 1) * perPage;
        // For 56 rows at 55 a page, page 2 starts at row 55 and draws 1. A page past the end would
        // go negative and is held at 0.
        const int drawnRows = std::clamp(list.rowCount - firstRow, 0, perPage);
        const int shownRows = list.fillUp ? perPage : drawnRows;
        for (int r = 0; r < shownRows; ++r) {
            QStringList cells = r < drawnRows ? list.cells(firstRow + r) : QStringList();
            if (list.numberColumn >= 0) {
                // Fill-up rows come with no cells at all, so the list is grown until the number's
                // index exists.
                while (cells.size() <= list.numberColumn)
                    cells.push_back(QString());
                cells[list.numberColumn] = QString::number(firstRow + r + 1);
            }
            gsbRuledFramedRow(target, m, columns, job.miMarginLeft, tableWidth, y0 + (r + 1) * m.rowHeight, cells);
        }
    });
    return true;
}
