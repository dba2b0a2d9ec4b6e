#pragma once
// The columns of a statement or record set by name, found in constant time and without a
// string built per look-up. Names compare case-insensitively, character by character as
// QString::compare with Qt::CaseInsensitive compares them; of two equal names the first
// column counts.

#include <QAnyStringView>
#include <QString>
#include <QStringView>
#include <functional>
#include <unordered_map>

class ColumnMap {
public:
    // The next column, numbered from 0 in the order added.
    void add(QStringView name);
    // The column's number, or -1 when there is none of that name.
    int indexOf(QAnyStringView name) const;

private:
    struct Hash {
        using is_transparent = void;
        std::size_t operator()(QStringView name) const noexcept;
    };
    std::unordered_map<QString, int, Hash, std::equal_to<>> m_index;
    int m_count = 0;
};
