#pragma once
// What a test reads back from a PDF file that a test printer wrote: its pages, their sizes and
// the texts drawn on them.

#include <QByteArray>
#include <QRegularExpression>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <map>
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

namespace PdfFileDetail {
// The objects of the file by number: their dictionary text and their stream, inflated.
struct PdfObject {
    QByteArray dictionary;
    QByteArray stream;
};
inline std::map<int, PdfObject> pdfObjects(const QByteArray &pdf)
{
    std::map<int, PdfObject> objects;
    static const QRegularExpression object(QStringLiteral("(\\d+) 0 obj"));
    for (auto it = object.globalMatch(QString::fromLatin1(pdf)); it.hasNext();) {
        const auto m = it.next();
        const qsizetype start = m.capturedEnd();
        const qsizetype end = pdf.indexOf("endobj", start);
        const QByteArray body = pdf.mid(start, end - start);
        PdfObject entry;
        const qsizetype streamAt = body.indexOf("stream");
        entry.dictionary = streamAt < 0 ? body : body.left(streamAt);
        if (streamAt >= 0) {
            qsizetype from = streamAt + 6;
            while (from < body.size() && (body[from] == '\r' || body[from] == '\n'))
                ++from;
            QByteArray raw = body.mid(from, body.lastIndexOf("endstream") - from);
            if (entry.dictionary.contains("/FlateDecode")) {
                QByteArray sized(4, '\0');
                sized[1] = 0x10; // a size hint of 1 MiB; the inflater grows past it
                raw = qUncompress(sized + raw);
            }
            entry.stream = raw;
        }
        objects[m.captured(1).toInt()] = entry;
    }
    return objects;
}

// A ToUnicode map: glyph code to text.
inline std::map<int, QString> toUnicode(const QByteArray &cmap)
{
    std::map<int, QString> map;
    const auto text = [](const QString &hex) {
        QString out;
        for (qsizetype i = 0; i + 4 <= hex.size(); i += 4)
            out += QChar(hex.mid(i, 4).toUShort(nullptr, 16));
        return out;
    };
    static const QRegularExpression range(QStringLiteral("<([0-9A-Fa-f]+)> <([0-9A-Fa-f]+)> (\\[[^\\]]*\\]|<[0-9A-Fa-f]+>)"));
    static const QRegularExpression single(QStringLiteral("<([0-9A-Fa-f]+)>"));
    for (auto it = range.globalMatch(QString::fromLatin1(cmap)); it.hasNext();) {
        const auto m = it.next();
        const int first = m.captured(1).toInt(nullptr, 16);
        const int last = m.captured(2).toInt(nullptr, 16);
        const QString target = m.captured(3);
        if (target.startsWith(u'[')) {
            int code = first;
            for (auto t = single.globalMatch(target); t.hasNext() && code <= last; ++code)
                map[code] = text(t.next().captured(1));
        } else {
            const int base = target.mid(1, target.size() - 2).toInt(nullptr, 16);
            for (int code = first; code <= last; ++code)
                map[code] = QString(QChar(base + code - first));
        }
    }
    return map;
}
} // namespace PdfFileDetail

// A text in the form pdfPageTexts gives: compatibility characters folded (NFKC), so "１" and
// "1", "⽇" and "日", "　" and " " compare equal.
inline QString pdfComparable(const QString &text) { return text.normalized(QString::NormalizationForm_KC); }

// The text drawn on each page, the glyphs in drawing order without separators, in the form of
// pdfComparable: the writer names a glyph by one of the characters that share it (a radical
// for an ideograph, a tab for the blank, the division slash for "／").
inline QStringList pdfPageTexts(const QByteArray &pdf)
{
    using namespace PdfFileDetail;
    const std::map<int, PdfObject> objects = pdfObjects(pdf);
    std::map<QString, std::map<int, QString>> fonts; // resource name ("F7") to its map
    static const QRegularExpression fontRef(QStringLiteral("/(F\\d+) (\\d+) 0 R"));
    static const QRegularExpression unicodeRef(QStringLiteral("/ToUnicode (\\d+) 0 R"));
    for (auto it = fontRef.globalMatch(QString::fromLatin1(pdf)); it.hasNext();) {
        const auto m = it.next();
        const auto font = objects.find(m.captured(2).toInt());
        if (font == objects.end())
            continue;
        const auto ref = unicodeRef.match(QString::fromLatin1(font->second.dictionary));
        if (ref.hasMatch() && objects.count(ref.captured(1).toInt()))
            fonts[m.captured(1)] = toUnicode(objects.at(ref.captured(1).toInt()).stream);
    }
    QStringList pages;
    static const QRegularExpression contents(QStringLiteral("/Type /Page\\b.*/Contents (\\d+) 0 R"),
                                             QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression ops(QStringLiteral("/(F\\d+) [\\d.]+ Tf|<([0-9A-Fa-f]+)> Tj"));
    for (const auto &[number, object] : objects) {
        const auto page = contents.match(QString::fromLatin1(object.dictionary));
        if (!page.hasMatch() || !objects.count(page.captured(1).toInt()))
            continue;
        QString text;
        const std::map<int, QString> *font = nullptr;
        for (auto it = ops.globalMatch(QString::fromLatin1(objects.at(page.captured(1).toInt()).stream)); it.hasNext();) {
            const auto m = it.next();
            if (!m.captured(1).isEmpty()) {
                font = fonts.count(m.captured(1)) ? &fonts.at(m.captured(1)) : nullptr;
                continue;
            }
            const QString hex = m.captured(2);
            for (qsizetype i = 0; font && i + 4 <= hex.size(); i += 4) {
                const auto glyph = font->find(hex.mid(i, 4).toInt(nullptr, 16));
                if (glyph != font->end())
                    text += glyph->second;
            }
        }
        pages << pdfComparable(text.replace(QChar(0x0009), QChar(0x0020)).replace(QChar(0x2215), QChar(0xFF0F)));
    }
    return pages;
}
