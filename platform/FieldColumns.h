#pragma once
// The column numbers of a few named fields in the rows of one statement, each looked up by
// name the first time it is read and reused for every later row: a loop over many rows pays
// for the names once. A field the statement lacks throws 3265 when it is first read, as a
// look-up by name does.

#include "platform/Database.h"

#include <QLatin1String>
#include <array>
#include <cstddef>

template <std::size_t N>
class FieldColumns {
public:
    // The field names, in the order the callers number them (an enum, say).
    template <typename... Names>
    explicit FieldColumns(Names... names) : m_names{names...}
    {
        static_assert(sizeof...(Names) == N);
        m_columns.fill(-1);
    }

    int intValue(const Statement &row, std::size_t field) { return row.intValue(column(row, field)); }
    QVariant value(const Statement &row, std::size_t field) { return row.value(column(row, field)); }
    // A Null field is an empty text.
    QString text(const Statement &row, std::size_t field) { return value(row, field).toString(); }
    // The names as the column list of a SELECT, so a statement fetches only these fields.
    QString selectList() const
    {
        QString list;
        for (const char *name : m_names)
            list += (list.isEmpty() ? QString() : QStringLiteral(", ")) + QLatin1String(name);
        return list;
    }

private:
    int column(const Statement &row, std::size_t field)
    {
        int &number = m_columns[field];
        if (number < 0)
            number = row.columnIndex(QLatin1String(m_names[field]));
        return number;
    }

    std::array<const char *, N> m_names;
    std::array<int, N> m_columns;
};
