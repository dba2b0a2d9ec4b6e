#pragma once
// The list box (ListBox) and the list view (ListView) the screens build their lists on. Qt's
// lists choose the row whose text starts with a key typed into them; the programs' lists give a
// typed key no such meaning (typing "1" would load another row), so theirs take none. The grid
// (SpreadGrid) does the same.

#include <QListWidget>
#include <QTreeWidget>

template <class View>
class NoTypedSearch : public View {
public:
    using View::View;
    void keyboardSearch(const QString &) override {}
};

using ListBox = NoTypedSearch<QListWidget>;
using ListView = NoTypedSearch<QTreeWidget>;
