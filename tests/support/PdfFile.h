#pragma once
// What a test reads back from a PDF file that a test printer wrote: its pages and their sizes.

#include <QByteArray>
#include <QRegularExpression>
#include <QSizeF>
#include <QString>
#include <vector>

// The page objects of the file, in the order they were written.
inline int pdfPageCount(const QByteArray &pdf)
{
    return static_cast<int>(pdf.count("/Type /Page\n") + pdf.count("/Type /Page>>") + pdf.count("/Type /Page "));
}

// Each page's media box (width × height in points).
inline std::vector<QSizeF> pdfPageSizes(const QByteArray &pdf)
{
    std::vector<QSizeF> sizes;
    static const QRegularExpression box(QStringLiteral("/MediaBox \\[\\s*([-\\d.]+) ([-\\d.]+) ([-\\d.]+) ([-\\d.]+)\\s*\\]"));
    for (auto it = box.globalMatch(QString::fromLatin1(pdf)); it.hasNext();) {
        const auto m = it.next();
        sizes.emplace_back(m.captured(3).toDouble() - m.captured(1).toDouble(), m.captured(4).toDouble() - m.captured(2).toDouble());
    }
    return sizes;
}
