/*
 * Sorts a tree list on a header click and sets the header arrow to match; the state covers one
 * list, so lists cannot share an instance.
 */
#include "devicedata/ListViewSort.h"

#include <QHeaderView>
#include <QTreeWidget>

void ListViewSort::columnClick(QTreeWidget &list, int column)
{
    if (column == m_column) {
        m_order = m_order == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;
    } else {
        m_column = column;
        m_order = Qt::AscendingOrder;
    }
    list.sortItems(m_column, m_order);
    list.header()->setSortIndicatorShown(true);
    list.header()->setSortIndicator(m_column, m_order);
}
