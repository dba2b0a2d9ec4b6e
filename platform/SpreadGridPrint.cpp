// The grid's table-form print: the sheet cut into pages of whole rows and columns, each page
// with the column headers above and the row headers at the left, the header texts above the
// table and the footer below it, drawn in twips on the printer.

#include "platform/SpreadGrid.h"
#include "platform/TextWrap.h"

#include <QFontMetricsF>
#include <QtMath>
#include <QHeaderView>
#include <QPainter>
#include <QPrinter>
#include <algorithm>
#include <map>
#include <vector>

namespace {
constexpr double kTwipsPerInch = 1440.0;
constexpr int kTwipsPerScreenPixel = 15;
constexpr double kTextPoints = 9;
constexpr int kInset = 60;   // text from the cell's edge
constexpr int kGap = 120;    // between the header, the table and the footer

struct Segment {
    Qt::Alignment align;
    QString text;
};
using CodedLine = std::vector<Segment>;

// The lines and aligned pieces of a text in the alignment codes.
std::vector<CodedLine> codedLines(const QString &text)
{
    std::vector<CodedLine> lines;
    if (text.isEmpty())
        return lines;
    for (const QString &lineText : text.split(QStringLiteral("/n"))) {
        CodedLine line;
        Qt::Alignment align = Qt::AlignLeft;
        QString piece;
        const auto flush = [&] {
            if (!piece.isEmpty())
                line.push_back({align, piece});
            piece.clear();
        };
        for (qsizetype i = 0; i < lineText.size(); ++i) {
            const QChar next = i + 1 < lineText.size() ? lineText.at(i + 1) : QChar();
            if (lineText.at(i) == u'/' && (next == u'l' || next == u'c' || next == u'r')) {
                flush();
                align = next == u'l' ? Qt::AlignLeft : next == u'c' ? Qt::AlignHCenter : Qt::AlignRight;
                ++i;
                continue;
            }
            piece += lineText.at(i);
        }
        flush();
        lines.push_back(line);
    }
    return lines;
}

// The lines as they are printed across `width`: a piece wider than the width is broken at it,
// and a piece that would run into one before it on its line (a long file name beside a title on
// narrow paper, the rest of a broken piece) starts a line of its own below, with the pieces
// after it.
std::vector<CodedLine> separated(const std::vector<CodedLine> &lines, const QFontMetricsF &metrics, double width)
{
    const auto widthOf = [&metrics](const QString &text) { return metrics.horizontalAdvance(text); };
    std::vector<CodedLine> out;
    for (const CodedLine &line : lines) {
        out.emplace_back();
        std::vector<std::pair<double, double>> taken;
        CodedLine pieces;
        for (const Segment &segment : line)
            for (const QString &piece : wrapToWidth(segment.text, width, widthOf))
                pieces.push_back({segment.align, piece});
        for (const Segment &segment : pieces) {
            const double w = widthOf(segment.text);
            const double left = segment.align == Qt::AlignLeft ? 0 : segment.align == Qt::AlignRight ? width - w : (width - w) / 2;
            const bool meets = std::any_of(taken.begin(), taken.end(),
                                           [&](const auto &span) { return left < span.second && span.first < left + w; });
            if (meets) {
                out.emplace_back();
                taken.clear();
            }
            out.back().push_back(segment);
            taken.emplace_back(left, left + w);
        }
    }
    return out;
}

// Consecutive runs of the given sizes that fit `room` (a run holds at least one entry).
std::vector<std::vector<int>> bands(const std::vector<std::pair<int, int>> &sizes, int room)
{
    std::vector<std::vector<int>> out;
    int used = 0;
    for (const auto &[index, size] : sizes) {
        if (out.empty() || (used + size > room && !out.back().empty())) {
            out.emplace_back();
            used = 0;
        }
        out.back().push_back(index);
        used += size;
    }
    if (out.empty())
        out.emplace_back();
    return out;
}

// A cell's text drawn whole: a text wider than the cell's room is drawn in a font shrunk to fit.
void drawCellText(QPainter &painter, const QRectF &room, int flags, const QString &text)
{
    const double needed = QFontMetricsF(painter.font()).horizontalAdvance(text);
    if (needed <= room.width() || needed <= 0) {
        painter.drawText(room, flags, text);
        return;
    }
    painter.save();
    QFont shrunk = painter.font();
    shrunk.setPixelSize(std::max(1, static_cast<int>(shrunk.pixelSize() * room.width() / needed)));
    painter.setFont(shrunk);
    painter.drawText(room, flags, text);
    painter.restore();
}

void drawCodedLines(QPainter &painter, const std::vector<CodedLine> &lines, const QRectF &area, double lineHeight)
{
    double y = area.top();
    for (const CodedLine &line : lines) {
        for (const Segment &segment : line)
            painter.drawText(QRectF(area.left(), y, area.width(), lineHeight), int(segment.align | Qt::AlignVCenter),
                             segment.text);
        y += lineHeight;
    }
}
}

bool SpreadGrid::PrintSheet(QPainter &painter, QPrinter &printer, const PrintSettings &settings,
                            const std::function<void(int page, int pageCount)> &pageStarted) const
{
    const bool continued = painter.isActive();
    if (!continued) {
        printer.setDocName(settings.jobName);
        printer.setPageOrientation(settings.orientation == 2 ? QPageLayout::Landscape : QPageLayout::Portrait);
        printer.setColorMode(QPrinter::GrayScale);
    }

    QFont font(this->font().family());
    font.setPixelSize(static_cast<int>(kTextPoints * 20));
    const QFontMetricsF metrics(font);
    const double lineHeight = metrics.height();

    // The sheet in twips: row-header width, column widths, header-row height, row heights.
    const auto widthOf = [&](int col) {
        double widest = 0;
        for (int row = col == 0 ? 1 : 0; row <= (col == 0 ? MaxRows() : 0); ++row)
            widest = std::max(widest, metrics.horizontalAdvance(GetText(col, row)));
        return std::max<int>(ColWidth(col) * kTwipsPerScreenPixel, qRound(widest) + 2 * kInset);
    };
    const double pageWidth = printer.width() * kTwipsPerInch / printer.logicalDpiX();
    const double pageHeight = printer.height() * kTwipsPerInch / printer.logicalDpiY();
    const double textWidth = pageWidth - settings.marginLeft - settings.marginRight;
    const std::vector<CodedLine> header = separated(codedLines(settings.header), metrics, textWidth);
    const int footerLines = static_cast<int>(codedLines(settings.footer).size());
    const QRectF headerArea(settings.marginLeft, settings.marginTop, textWidth, header.size() * lineHeight);

    const int rowHeaderWidth = widthOf(0);
    const int headerHeight = std::max<int>(RowHeight(0) * kTwipsPerScreenPixel, qRound(lineHeight) + kInset);
    // A column is as wide as its widest text needs, never narrower than on screen, and no wider
    // than a page holds (a text still wider is shrunk into its cell).
    const int columnRoom = std::max(2 * kInset, qRound(headerArea.width()) - rowHeaderWidth);
    std::vector<std::pair<int, int>> cols, rows;
    for (int col = 1; col <= MaxCols(); ++col) {
        if (ColHidden(col))
            continue;
        double widest = 0;
        for (int row = 0; row <= MaxRows(); ++row)
            if (row == 0 || !RowHidden(row))
                widest = std::max(widest, metrics.horizontalAdvance(GetText(col, row)));
        const int width = std::max({ColWidth(col) * kTwipsPerScreenPixel, 2 * kInset, qCeil(widest) + 2 * kInset});
        cols.emplace_back(col, std::min(width, columnRoom));
    }
    for (int row = 1; row <= MaxRows(); ++row)
        if (!RowHidden(row))
            rows.emplace_back(row, std::max<int>(RowHeight(row) * kTwipsPerScreenPixel, qRound(lineHeight)));
    const double tableTop = headerArea.bottom() + (header.empty() ? 0 : kGap);
    const double footerTop = pageHeight - settings.marginBottom - footerLines * lineHeight;
    const double tableBottom = footerTop - (footerLines ? kGap : 0);
    const auto colBands = bands(cols, qRound(headerArea.width()) - rowHeaderWidth);
    const auto rowBands = bands(rows, qRound(tableBottom - tableTop) - headerHeight);
    const int pageCount = static_cast<int>(colBands.size() * rowBands.size());
    std::map<int, int> colWidth(cols.begin(), cols.end()), rowHeight(rows.begin(), rows.end());

    if (!continued && !painter.begin(&printer))
        return false;
    painter.save();
    painter.resetTransform();
    painter.scale(printer.logicalDpiX() / kTwipsPerInch, printer.logicalDpiY() / kTwipsPerInch);
    painter.setFont(font);
    QPen pen(Qt::black);
    pen.setCosmetic(true);
    painter.setPen(pen);
    int page = 0;
    for (const auto &colBand : colBands) {
        for (const auto &rowBand : rowBands) {
            ++page;
            if (pageStarted) {
                try {
                    pageStarted(page, pageCount);
                } catch (...) {
                    painter.restore();
                    throw;
                }
            }
            if (page > 1 || continued)
                printer.newPage();
            drawCodedLines(painter, header, headerArea, lineHeight);

            // Column headers and the top-left corner, then each row with its header.
            const double left = settings.marginLeft;
            double x = left + rowHeaderWidth;
            painter.drawRect(QRectF(left, tableTop, rowHeaderWidth, headerHeight));
            for (int col : colBand) {
                const QRectF box(x, tableTop, colWidth[col], headerHeight);
                painter.drawRect(box);
                drawCellText(painter, box.adjusted(kInset, 0, -kInset, 0), Qt::AlignCenter, GetText(col, 0));
                x += colWidth[col];
            }
            double y = tableTop + headerHeight;
            for (int row : rowBand) {
                const QRectF head(left, y, rowHeaderWidth, rowHeight[row]);
                painter.drawRect(head);
                painter.drawText(head, Qt::AlignCenter, GetText(0, row));
                x = left + rowHeaderWidth;
                for (int col : colBand) {
                    const QRectF box(x, y, colWidth[col], rowHeight[row]);
                    painter.drawRect(box);
                    const QTableWidgetItem *it = item(row - 1, col - 1);
                    const Qt::Alignment align = it ? Qt::Alignment(it->textAlignment()) : Qt::Alignment();
                    drawCellText(painter, box.adjusted(kInset, 0, -kInset, 0),
                                 int((align & Qt::AlignHorizontal_Mask ? align & Qt::AlignHorizontal_Mask : Qt::AlignLeft)
                                     | Qt::AlignVCenter),
                                 GetText(col, row));
                    x += colWidth[col];
                }
                y += rowHeight[row];
            }
            // The table's border, drawn once more around the whole.
            painter.drawRect(QRectF(left, tableTop, x - left, y - tableTop));
            QString footer = settings.footer;
            footer.replace(QStringLiteral("/pc"), QString::number(pageCount)).replace(QStringLiteral("/p"), QString::number(page));
            drawCodedLines(painter, codedLines(footer), QRectF(headerArea.left(), footerTop, headerArea.width(), footerLines * lineHeight),
                           lineHeight);
        }
    }
    painter.restore();
    return true;
}
