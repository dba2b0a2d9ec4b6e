#include "platform/CellTextDelegate.h"

#include <QApplication>
#include <QPainter>
#include <QStyle>
#include <algorithm>

namespace {
constexpr int kTextMargin = 1;

// A cell with an icon or a check box keeps the style's layout.
bool styleLayout(const QStyleOptionViewItem &cell)
{
    return cell.text.isEmpty() || cell.features & (QStyleOptionViewItem::HasDecoration | QStyleOptionViewItem::HasCheckIndicator);
}
} // namespace

int CellTextDelegate::spareMargin(const QWidget *widget)
{
    const QStyle *style = widget ? widget->style() : QApplication::style();
    return std::max(0, style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1 - kTextMargin);
}

void CellTextDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QStyleOptionViewItem cell = option;
    initStyleOption(&cell, index);
    if (styleLayout(cell)) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    const QWidget *widget = cell.widget;
    QStyle *style = widget ? widget->style() : QApplication::style();

    // The cell as the style draws it, without its text.
    QStyleOptionViewItem frame = cell;
    frame.text.clear();
    style->drawControl(QStyle::CE_ItemViewItem, &frame, painter, widget);

    // Then the text alone, laid out by the style in a place wider by the room it keeps too much.
    const int spare = spareMargin(widget);
    QStyleOptionViewItem text = cell;
    text.rect = cell.rect.adjusted(-spare, 0, spare, 0);
    if (cell.state & QStyle::State_Selected)
        for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
            text.palette.setBrush(group, QPalette::Text, cell.palette.brush(group, QPalette::HighlightedText));
    text.state &= ~(QStyle::State_Selected | QStyle::State_HasFocus | QStyle::State_MouseOver);
    text.backgroundBrush = Qt::NoBrush;
    text.features &= ~QStyleOptionViewItem::Alternate;
    style->drawControl(QStyle::CE_ItemViewItem, &text, painter, widget);
}

QSize CellTextDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QStyleOptionViewItem cell = option;
    initStyleOption(&cell, index);
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    if (!styleLayout(cell))
        size.rwidth() -= 2 * spareMargin(option.widget);
    return size;
}
