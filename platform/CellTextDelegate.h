#pragma once
// How a grid draws a cell: as the desktop style does (background, selection, focus, icon,
// alignment, wrapping), with one pixel of room at either side of the text where the style keeps
// three. A short value in a narrow column ("OFF" in a day's cell) shows whole; a text wider
// than its cell still ends in "…".

#include <QStyledItemDelegate>

class CellTextDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

    // The room the style keeps at either side of a cell's text that this delegate gives back.
    static int spareMargin(const QWidget *widget);
};
