#include "schedule/TimeChartPicture.h"

#include <QFont>
#include <QPainter>
#include <algorithm>

TimeChartPicture::TimeChartPicture(int widthTwips, int heightTwips)
    : m_image(toPixels(widthTwips), toPixels(heightTwips), QImage::Format_RGB32)
{
    clear();
}

void TimeChartPicture::clear() { m_image.fill(m_background); }

QRect TimeChartPicture::pixelBox(int x1, int y1, int x2, int y2) const
{
    const int left = toPixels(std::min(x1, x2));
    const int top = toPixels(std::min(y1, y2));
    const int right = std::max(toPixels(std::max(x1, x2)), left + 1);
    const int bottom = std::max(toPixels(std::max(y1, y2)), top + 1);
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
    painter.drawRect(QRect(QPoint(toPixels(x1), toPixels(y1)), QPoint(toPixels(x2), toPixels(y2))));
}

void TimeChartPicture::line(int x1, int y1, int x2, int y2, const QColor &colour)
{
    QPainter painter(&m_image);
    painter.setPen(colour);
    painter.drawLine(toPixels(x1), toPixels(y1), toPixels(x2), toPixels(y2));
}

void TimeChartPicture::text(int x, int y, const QString &text)
{
    QPainter painter(&m_image);
    painter.setPen(Qt::black);
    QFont font(QStringLiteral("ＭＳ ゴシック"));
    font.setPixelSize(12);
    painter.setFont(font);
    painter.drawText(QPoint(toPixels(x), toPixels(y) + painter.fontMetrics().ascent()), text);
}

void TimeChartPicture::show()
{
    if (onChanged)
        onChanged();
}
