#pragma once
// Draws a sound cell: the icon of the row's sound kind at the cell's top left corner (none for
// kind 0), then the cell's text, cut to 30 bytes, on one line 18 pixels from the left edge.

#include <QPixmap>
#include <QStyledItemDelegate>
#include <array>

class SoundIcon;

class SoundCellDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    static constexpr int kTextIndent = 18;   // the icon's room before the text
    static constexpr int kTextBytes = 30;    // what is drawn of the text at the most

    // kindCol: the grid column (counted from 1) that holds each row's SoundKind.
    SoundCellDelegate(const SoundIcon &icons, int kindCol, QObject *parent);

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
    std::array<QPixmap, 5> m_icons;   // by kind, entry 0 unused
    int m_kindCol;
};
