#pragma once
// The columns of a statement or record set by name, found in constant time and without a
// string built per look-up. Names compare case-insensitively, character by character as
// QString::compare with Qt::CaseInsensitive compares them; of two equal names the first
// column counts.

#include <QAnyStringView>
#include <QString>
#include <QStringView>
#include <vector>

class ColumnMap {
public:
    // The next column, numbered from 0 in the order added.
    void add(QStringView name);
    // The column's number, or -1 when there is none of that name.
    int indexOf(QAnyStringView name) const;

private:
    struct Slot {
        QString folded;   // the name case-folded; empty for a free slot
        int column = -1;
    };
    int find(QStringView folded, std::size_t hash) const;
    void grow();

    std::vector<Slot> m_slots;   // open addressing; a power of two, at most half full
    int m_count = 0;
};
