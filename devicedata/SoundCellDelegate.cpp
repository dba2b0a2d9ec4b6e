/*
 * Paints a cell as an icon followed by text of limited width. The icon comes from a kind number in
 * another column of the same row, and the style draws the rest of the cell.
 */
#include "devicedata/SoundCellDelegate.h"

#include "core/SoundIcon.h"
#include "core/mdlInputText.h"

#include <QApplication>
#include <QPainter>

namespace {
constexpr int kIconSize = 16;
}

SoundCellDelegate::SoundCellDelegate(const SoundIcon &icons, int kindCol, QObject *parent)
    : QStyledItemDelegate(parent), m_kindCol(kindCol)
{
    // Kinds start at 1, so slot 0 is not filled and paint skips it.
    for (int kind = 1; kind < int(m_icons.size()); ++kind)
        m_icons[kind] = icons.GetIcon(kind);
}

void SoundCellDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QStyleOptionViewItem cell = option;
    initStyleOption(&cell, index);
    // Taken before cell.text is cleared, or the style would draw the text a second time.
    const QString text = gfnsLeftB(cell.text + QString(kTextBytes, QLatin1Char(' ')), kTextBytes);
    // The background, selection and focus as every other cell; icon and text are ours.
    cell.text.clear();
    QStyle *style = cell.widget ? cell.widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &cell, painter, cell.widget);

    bool numeric = false;
    // m_kindCol counts from 1, the model from 0: a value of 3 reads column 2. Missing or
    // non-numeric data leaves `numeric` false and no icon is drawn.
    const int kind = index.siblingAtColumn(m_kindCol - 1).data().toString().trimmed().toInt(&numeric);
    const QRect rect = option.rect;
    painter->save();
    if (numeric && kind > 0 && kind < int(m_icons.size()) && !m_icons[kind].isNull())
        painter->drawPixmap(QRect(rect.topLeft(), QSize(kIconSize, kIconSize)), m_icons[kind]);
    const bool selected = cell.state & QStyle::State_Selected;
    const QVariant foreground = index.data(Qt::ForegroundRole);
    // Selection wins over the item's own foreground colour.
    painter->setPen(selected ? cell.palette.color(QPalette::HighlightedText)
                             : foreground.isValid() ? foreground.value<QBrush>().color() : cell.palette.color(QPalette::Text));
    painter->setFont(cell.font);
    painter->drawText(rect.adjusted(kTextIndent, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine | Qt::TextExpandTabs,
                      text);
    painter->restore();
}
