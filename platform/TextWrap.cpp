/*
 * Breaks a text greedily at grapheme boundaries, so a combined character is never split, with
 * widths measured by the caller's function.
 */
#include "platform/TextWrap.h"

#include <QTextBoundaryFinder>

QStringList wrapToWidth(const QString &text, double width, const std::function<double(const QString &)> &widthOf)
{
    if (widthOf(text) <= width)
        return {text};
    QStringList lines;
    const auto take = [&lines](const QString &line) {
        if (!line.trimmed().isEmpty())
            lines << line;
    };
    QTextBoundaryFinder characters(QTextBoundaryFinder::Grapheme, text);
    qsizetype start = 0;
    qsizetype fits = 0; // where the longest piece from `start` that fits ends
    for (qsizetype end = characters.toNextBoundary(); end != -1; end = characters.toNextBoundary()) {
        // Without `fits > start`, a single character wider than the width would yield an empty
        // piece and never advance.
        if (fits > start && widthOf(text.mid(start, end - start)) > width) {
            take(text.mid(start, fits - start));
            start = fits;
        }
        fits = end;
    }
    take(text.mid(start));
    // A too wide text of blanks alone leaves no lines and comes back whole.
    return lines.isEmpty() ? QStringList{text} : lines;
}
