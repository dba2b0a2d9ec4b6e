#include "qztool/adapters/QzFrame.h"

#include <QPainter>
#include <QStyle>
#include <qdrawutil.h>

namespace {
constexpr int kCaptionLeft = 6;   // pixels from the frame's left edge
constexpr int kCaptionPad = 2;    // blank either side of the caption
}

QzFrame::QzFrame(const QString &title, QWidget *parent) : QGroupBox(title, parent) {}

int QzFrame::lineY() const { return fontMetrics().height() / 2; }

void QzFrame::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    qDrawShadeRect(&painter, rect().adjusted(0, lineY(), 0, 0), palette(), true, 1, 0);
    if (title().isEmpty())
        return;
    const QRect caption(kCaptionLeft, 0, fontMetrics().horizontalAdvance(title()) + 2 * kCaptionPad,
                        fontMetrics().height());
    painter.fillRect(caption, palette().window());
    style()->drawItemText(&painter, caption, Qt::AlignCenter, palette(), isEnabled(), title(), QPalette::WindowText);
}
