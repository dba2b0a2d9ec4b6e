/*
 * Draws into an in-memory image, converting twips to pixels at each call. Drawing alone notifies
 * nobody: a caller draws its shapes and then calls show(), which runs the onChanged callback.
 */
#include "schedule/TimeChartPicture.h"

#include <QFont>
#include <QPainter>
#include <algorithm>

TimeChartPicture::TimeChartPicture(int widthTwips, int heightTwips)
    : m_image(Twips::toPixels(widthTwips), Twips::toPixels(heightTwips), QImage::Format_RGB32)
{
    clear();
}

// A colour given to setBackground reaches the image only here, and everything drawn so far is
// lost.
void TimeChartPicture::clear() { m_image.fill(m_background); }

QRect TimeChartPicture::pixelBox(int x1, int y1, int x2, int y2) const
{
    const int left = Twips::toPixels(std::min(x1, x2));
    const int top = Twips::toPixels(std::min(y1, y2));
    // Right and bottom are exclusive until the last line subtracts 1, as QRect's corners are
    // inclusive. If both x values land on pixel 10, right becomes 11 and the box covers just pixel
    // 10.
    const int right = std::max(Twips::toPixels(std::max(x1, x2)), left + 1);
    const int bottom = std::max(Twips::toPixels(std::max(y1, y2)), top + 1);
    return QRect(QPoint(left, top), QPoint(right - 1, bottom - 1));
}

void TimeChartPicture::fillBox(int x1, int y1, int x2, int y2, const QColor &colour)
{
    QPainter painter(&m_image);
    painter.fillRect(pixelBox(x1, y1, x2, y2), colour);
}

void TimeChartPicture::outlineBox(int x1, int y1, int x2, int y2, const QColor &colour)
{
    QPainter painter(&m_image);
    painter.setPen(colour);
    painter.drawRect(QRect(QPoint(Twips::toPixels(x1), Twips::toPixels(y1)), QPoint(Twips::toPixels(x2), Twips::toPixels(y2))));
}

void TimeChartPicture::line(int x1, int y1, int x2, int y2, const QColor &colour)
{
    QPainter painter(&m_image);
    painter.setPen(colour);
    painter.drawLine(Twips::toPixels(x1), Twips::toPixels(y1), Twips::toPixels(x2), Twips::toPixels(y2));
}

void TimeChartPicture::text(int x, int y, const QString &text)
{
    QPainter painter(&m_image);
    painter.setPen(Qt::black);
    QFont font(QStringLiteral("ＭＳ ゴシック"));
    // A size in pixels keeps the text height independent of the screen's resolution.
    font.setPixelSize(12);
    painter.setFont(font);
    // The top of the glyphs (the cap height, not the font's ascent, which differs from font to
    // font) stands at y, so the text keeps to the room the chart gives it.
    painter.drawText(QPoint(Twips::toPixels(x), Twips::toPixels(y) + painter.fontMetrics().capHeight() + 1), text);
}

void TimeChartPicture::show()
{
    // Calling an empty std::function would throw, so a picture without a widget skips it.
    if (onChanged)
        onChanged();
}
