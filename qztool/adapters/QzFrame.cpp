#include "qztool/adapters/QzFrame.h"

#include <QPainter>
#include <QStyle>
#include <QStyleOptionGroupBox>
#include <algorithm>
#include <qdrawutil.h>

namespace {
constexpr int kCaptionLeft = 6;   // pixels from the frame's left edge
constexpr int kCaptionPad = 2;    // blank either side of the caption
}

QzFrame::QzFrame(const QString &title, QWidget *parent) : QGroupBox(title, parent)
{
    QFont font(QStringLiteral("ＭＳ Ｐゴシック"));
    font.setPointSizeF(9);
    font.setBold(true);
    setFont(font);
}

int QzFrame::captionTop() const
{
    if (title().isEmpty())
        return 0;
    // As high as the style stands a frame's caption, so what is placed clear of a frame's
    // caption is clear of this one's.
    QStyleOptionGroupBox option;
    initStyleOption(&option);
    const QRect label = style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, this);
    return label.top() + std::max(0, (label.height() - fontMetrics().height()) / 2);
}

int QzFrame::lineY() const { return captionTop() + fontMetrics().height() / 2; }

QRect QzFrame::captionLetters() const
{
    if (title().isEmpty())
        return {};
    return {kCaptionLeft + kCaptionPad, captionTop(), fontMetrics().horizontalAdvance(title()), fontMetrics().ascent() + 1};
}

void QzFrame::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    qDrawShadeRect(&painter, rect().adjusted(0, lineY(), 0, 0), palette(), true, 1, 0);
    if (title().isEmpty())
        return;
    const QRect caption(kCaptionLeft, captionTop(), fontMetrics().horizontalAdvance(title()) + 2 * kCaptionPad,
                        fontMetrics().height());
    painter.fillRect(caption, palette().window());
    style()->drawItemText(&painter, caption, Qt::AlignCenter, palette(), isEnabled(), title(), QPalette::WindowText);
}
