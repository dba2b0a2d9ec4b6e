/*
 * Paints a centred circle as large as the widget's shorter side allows; a new colour schedules a
 * repaint.
 */
#include "shell/CircleShape.h"

#include <QPainter>

CircleShape::CircleShape(QWidget *parent) : QWidget(parent) {}

void CircleShape::setFillColor(const QColor &color)
{
    m_fill = color;
    update();
}

void CircleShape::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(m_fill);
    // A 40 by 20 widget gives side 18 at (11, 1), leaving the outline room.
    const int side = qMin(width(), height()) - 2;
    painter.drawEllipse(QRect((width() - side) / 2, (height() - side) / 2, side, side));
}
