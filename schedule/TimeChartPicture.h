#pragma once
// The picture behind a host's time chart (picTimeChart): a persistent drawing addressed in
// twips, as the chart's geometry is given, kept as an image that the host's widget shows.

#include "platform/Twips.h"

#include <QColor>
#include <QImage>
#include <QRect>
#include <QString>
#include <functional>

class TimeChartPicture {
public:
    static constexpr int WidthTwips = 10275;
    static constexpr int HeightTwips = 1455;

    // A picture of the given size in twips; by default the size of the step editors' chart.
    explicit TimeChartPicture(int widthTwips = WidthTwips, int heightTwips = HeightTwips);

    void setBackground(const QColor &colour) { m_background = colour; }
    QColor background() const { return m_background; }

    void clear();
    // A filled box from (x1, y1) to (x2, y2) in twips; at least one pixel wide and high, so a
    // one-twip mark stays visible.
    void fillBox(int x1, int y1, int x2, int y2, const QColor &colour);
    // A one-pixel outline of the box from (x1, y1) to (x2, y2).
    void outlineBox(int x1, int y1, int x2, int y2, const QColor &colour);
    void line(int x1, int y1, int x2, int y2, const QColor &colour);
    // Text whose top-left corner (the top of its capitals and digits) is at (x, y).
    void text(int x, int y, const QString &text);

    const QImage &image() const { return m_image; }
    QColor pixelAtTwips(int x, int y) const { return m_image.pixelColor(Twips::toPixels(x), Twips::toPixels(y)); }

    // Tells the widget showing the picture to repaint.
    std::function<void()> onChanged;
    void show();

private:
    QRect pixelBox(int x1, int y1, int x2, int y2) const;
    QImage m_image;
    QColor m_background{Qt::white};
};
