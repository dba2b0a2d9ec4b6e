#include "core/SoundIcon.h"

#include <QPainter>

namespace {
constexpr int kControlSize = 28;

// A speaker in the kind's colour: compressed voice quality amber, the PCM rates two blues.
QPixmap speaker(const QColor &colour)
{
    QPixmap icon(16, 16);
    icon.fill(Qt::transparent);
    QPainter p(&icon);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawPolygon(QPolygonF({QPointF(1, 5), QPointF(5, 5), QPointF(10, 1), QPointF(10, 15), QPointF(5, 11), QPointF(1, 11)}));
    p.setPen(QPen(colour, 1.4));
    p.setBrush(Qt::NoBrush);
    p.drawArc(QRectF(8, 4, 6, 8), -60 * 16, 120 * 16);
    p.drawArc(QRectF(8, 1.5, 8, 13), -60 * 16, 120 * 16);
    return icon;
}
} // namespace

SoundIcon::SoundIcon(QWidget *parent)
    : QWidget(parent),
      ilsIcon{speaker(QColor(0xD0, 0x80, 0x00)), speaker(QColor(0x20, 0x60, 0xD0)), speaker(Qt::gray),
              speaker(QColor(0x00, 0x30, 0x90))}
{
    setObjectName(QStringLiteral("SoundIcon"));
    // Whatever size a form gives it, the control keeps its own.
    setFixedSize(kControlSize, kControlSize);
}

QPixmap SoundIcon::GetIcon(int ImageIndex) const
{
    if (ImageIndex < 1 || ImageIndex > static_cast<int>(ilsIcon.size()))
        return {};
    return ilsIcon[ImageIndex - 1];
}
