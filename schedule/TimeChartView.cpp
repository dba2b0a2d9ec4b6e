/*
 * Draws a chart picture unscaled in a widget fixed to the picture's pixel size, and schedules a
 * repaint when the picture reports a change.
 */
#include "schedule/TimeChartView.h"

#include <QPainter>

TimeChartView::TimeChartView(QWidget *parent, int widthTwips, int heightTwips)
    : QWidget(parent), m_picture(widthTwips, heightTwips)
{
    setObjectName(QStringLiteral("picTimeChart"));
    setFixedSize(m_picture.image().size());
    m_picture.onChanged = [this] { update(); };
}

void TimeChartView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.drawImage(0, 0, m_picture.image());
}
