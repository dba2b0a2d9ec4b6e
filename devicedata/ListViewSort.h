#pragma once
// Sorting a report list by the clicked column header: the current sort column again reverses the
// order, another column sorts ascending. Items compare as text.

#include <Qt>

class QTreeWidget;

class ListViewSort {
public:
    void columnClick(QTreeWidget &list, int column);

private:
    int m_column = -1;
    Qt::SortOrder m_order = Qt::AscendingOrder;
};
