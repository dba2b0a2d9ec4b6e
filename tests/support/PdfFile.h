#pragma once
// What a test reads back from a PDF file that a test printer wrote: its pages, their sizes, the
// texts drawn on them and where lines and texts were put.

#include <QByteArray>
#include <QProcess>
#include <QRectF>
#include <QRegularExpression>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <QTransform>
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

// The document's title (the name of the print job that wrote it), or empty without one.
inline QString pdfTitle(const QByteArray &pdf)
{
    const qsizetype at = pdf.indexOf("/Title (");
    if (at < 0)
        return QString();
    QByteArray bytes;
    for (qsizetype i = at + 8; i < pdf.size() && pdf[i] != ')'; ++i)
        bytes += pdf[i] == '\\' && i + 1 < pdf.size() ? pdf[++i] : pdf[i];
    if (!bytes.startsWith("\xfe\xff"))
        return QString::fromLatin1(bytes);
    QString title;
    for (qsizetype i = 2; i + 1 < bytes.size(); i += 2)
        title += QChar(static_cast<char16_t>((static_cast<unsigned char>(bytes[i]) << 8) | static_cast<unsigned char>(bytes[i + 1])));
    return title;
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
// Each font of the file by resource name ("F7"): glyph code to text.
using FontMaps = std::map<QString, std::map<int, QString>>;
inline FontMaps fontMaps(const QByteArray &pdf, const std::map<int, PdfObject> &objects)
{
    FontMaps fonts;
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
    return fonts;
}

// The text of a hex string of glyph codes in a font (none without one).
inline QString glyphText(const std::map<int, QString> *font, const QString &hex)
{
    QString text;
    for (qsizetype i = 0; font && i + 4 <= hex.size(); i += 4) {
        const auto glyph = font->find(hex.mid(i, 4).toInt(nullptr, 16));
        if (glyph != font->end())
            text += glyph->second;
    }
    return text;
}

// Each page's dictionary and its content stream, in the order of the objects.
inline std::vector<std::pair<QByteArray, QByteArray>> pageContents(const std::map<int, PdfObject> &objects)
{
    static const QRegularExpression contents(QStringLiteral("/Type /Page\\b.*/Contents (\\d+) 0 R"),
                                             QRegularExpression::DotMatchesEverythingOption);
    std::vector<std::pair<QByteArray, QByteArray>> pages;
    for (const auto &[number, object] : objects) {
        const auto page = contents.match(QString::fromLatin1(object.dictionary));
        if (page.hasMatch() && objects.count(page.captured(1).toInt()))
            pages.emplace_back(object.dictionary, objects.at(page.captured(1).toInt()).stream);
    }
    return pages;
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
    const FontMaps fonts = fontMaps(pdf, objects);
    QStringList pages;
    static const QRegularExpression ops(QStringLiteral("/(F\\d+) [\\d.]+ Tf|<([0-9A-Fa-f]+)> Tj"));
    for (const auto &[dictionary, stream] : pageContents(objects)) {
        QString text;
        const std::map<int, QString> *font = nullptr;
        for (auto it = ops.globalMatch(QString::fromLatin1(stream)); it.hasNext();) {
            const auto m = it.next();
            if (!m.captured(1).isEmpty()) {
                font = fonts.count(m.captured(1)) ? &fonts.at(m.captured(1)) : nullptr;
                continue;
            }
            text += glyphText(font, m.captured(2));
        }
        pages << pdfComparable(text.replace(QChar(0x0009), QChar(0x0020)).replace(QChar(0x2215), QChar(0xFF0F)));
    }
    return pages;
}

// Where things were put on a page, in points from the paper's top-left corner: the corners of
// the drawn paths (lines and boxes; paths filled white leave nothing on paper and are left out)
// and the start of each text run on its baseline, with its text.
struct PdfMarks {
    QSizeF page;
    std::vector<QPointF> pathPoints;
    std::vector<std::pair<QPointF, QString>> texts;
};

// The marks of each page, in page order. The content is read as the writer puts it: q/Q, cm,
// the fill colour, the path points of m and l, and text placed by Tf, Tm, Td and Tj.
inline std::vector<PdfMarks> pdfPageMarks(const QByteArray &pdf)
{
    using namespace PdfFileDetail;
    const std::map<int, PdfObject> objects = pdfObjects(pdf);
    const FontMaps fonts = fontMaps(pdf, objects);
    std::vector<PdfMarks> pages;
    for (const auto &[dictionary, stream] : pageContents(objects)) {
        PdfMarks marks;
        const std::vector<QSizeF> size = pdfPageSizes(dictionary);
        marks.page = size.empty() ? QSizeF() : size.front();
        const double height = marks.page.height();
        QTransform ctm;
        std::vector<QTransform> saved;
        QTransform line; // the text line matrix
        bool white = false;
        const std::map<int, QString> *font = nullptr;
        std::vector<double> operands;
        QByteArray name;
        for (const QByteArray &token : stream.simplified().split(' ')) {
            bool isNumber = false;
            const double value = token.toDouble(&isNumber);
            if (isNumber) {
                operands.push_back(value);
                continue;
            }
            const auto operand = [&operands](std::size_t fromEnd) { return operands[operands.size() - fromEnd]; };
            const auto onPaper = [&ctm, height](const QPointF &p) {
                const QPointF at = p * ctm;
                return QPointF(at.x(), height - at.y());
            };
            if (token.startsWith('/') || token.startsWith('<')) {
                name = token; // an operand of the next operator
                continue;
            }
            if (token == "q") {
                saved.push_back(ctm);
            } else if (token == "Q" && !saved.empty()) {
                ctm = saved.back();
                saved.pop_back();
            } else if (token == "cm" && operands.size() >= 6) {
                ctm = QTransform(operand(6), operand(5), operand(4), operand(3), operand(2), operand(1)) * ctm;
            } else if (token == "scn" && operands.size() >= 3) {
                white = operand(3) == 1 && operand(2) == 1 && operand(1) == 1;
            } else if ((token == "m" || token == "l") && operands.size() >= 2 && !white) {
                marks.pathPoints.push_back(onPaper(QPointF(operand(2), operand(1))));
            } else if (token == "Tf") {
                const QString resource = QString::fromLatin1(name.mid(1));
                font = fonts.count(resource) ? &fonts.at(resource) : nullptr;
            } else if (token == "BT") {
                line = QTransform();
            } else if (token == "Tm" && operands.size() >= 6) {
                line = QTransform(operand(6), operand(5), operand(4), operand(3), operand(2), operand(1));
            } else if (token == "Td" && operands.size() >= 2) {
                line = QTransform::fromTranslate(operand(2), operand(1)) * line;
            } else if (token == "Tj") {
                const QString hex = QString::fromLatin1(name.mid(1, name.size() - 2));
                marks.texts.emplace_back(onPaper(QPointF(0, 0) * line), glyphText(font, hex));
            }
            operands.clear();
        }
        pages.push_back(marks);
    }
    return pages;
}

// A word as a PDF reader finds it, with its box in points from the page's top-left corner.
struct PdfWord {
    QRectF box;
    QString text;
};

// What poppler's pdftotext (poppler-utils) reads from `file` with `options`, in UTF-8; empty
// when the reader does not run.
inline QString pdfReaderOutput(const QString &file, const QStringList &options = {})
{
    QProcess reader;
    reader.start(QStringLiteral("pdftotext"), options + QStringList{QStringLiteral("-enc"), QStringLiteral("UTF-8"), file, QStringLiteral("-")});
    if (!reader.waitForFinished(30000) || reader.exitCode() != 0)
        return {};
    return QString::fromUtf8(reader.readAllStandardOutput());
}

// The words of each page of `file`, as the reader measures them (-bbox).
inline std::vector<std::vector<PdfWord>> pdfWordBoxes(const QString &file)
{
    std::vector<std::vector<PdfWord>> pages;
    static const QRegularExpression item(QStringLiteral(
        "<page |<word xMin=\"([-\\d.]+)\" yMin=\"([-\\d.]+)\" xMax=\"([-\\d.]+)\" yMax=\"([-\\d.]+)\">([^<]*)</word>"));
    for (auto it = item.globalMatch(pdfReaderOutput(file, {QStringLiteral("-bbox")})); it.hasNext();) {
        const auto m = it.next();
        if (m.captured(1).isEmpty()) {
            pages.emplace_back();
            continue;
        }
        if (!pages.empty())
            pages.back().push_back({QRectF(QPointF(m.captured(1).toDouble(), m.captured(2).toDouble()),
                                           QPointF(m.captured(3).toDouble(), m.captured(4).toDouble())),
                                    m.captured(5)});
    }
    return pages;
}

// What is wrong with a page's words as a reader measures them: each word outside `frame` (in
// points, half a point of tolerance) as "X outside", and each two words whose boxes overlap by
// more than a hair as "A meets B".
inline QStringList pdfWordFaults(const std::vector<PdfWord> &words, const QRectF &frame)
{
    QStringList faults;
    const QRectF room = frame.adjusted(-0.5, -0.5, 0.5, 0.5);
    for (std::size_t i = 0; i < words.size(); ++i) {
        if (!room.contains(words[i].box))
            faults << words[i].text + QStringLiteral(" outside");
        for (std::size_t j = i + 1; j < words.size(); ++j)
            if (words[i].box.adjusted(0.2, 0.2, -0.2, -0.2).intersects(words[j].box))
                faults << words[i].text + QStringLiteral(" meets ") + words[j].text;
    }
    return faults;
}
