#pragma once
// A dynaset over the rows of one table: the rows are read once, the caller moves through
// them, finds rows, and adds, edits or deletes the current row; each change is written to
// the table at once (update/remove) and kept in the in-memory rows.

#include "platform/Database.h"

#include <QStringList>
#include <functional>
#include <vector>

class Recordset {
public:
    // The rows of table, optionally narrowed and ordered by an SQL tail with bound
    // parameters ("WHERE fldPattern = ? ORDER BY fldNo").
    Recordset(Database &db, const QString &table, const QString &tail = {},
              const QVariantList &params = {});

    int recordCount() const { return static_cast<int>(m_rows.size()); }
    bool eof() const { return m_pos >= recordCount(); }
    bool bof() const { return m_pos < 0 || m_rows.empty(); }
    int absolutePosition() const { return m_pos; }

    void moveFirst() { m_pos = 0; }
    void moveLast() { m_pos = recordCount() - 1; }
    void moveNext();
    void movePrevious();

    using Criteria = std::function<bool(const Recordset &)>;
    // Finds from the first row (findFirst) or after the current one (findNext); on no match
    // the position is unchanged and noMatch() is true.
    bool findFirst(const Criteria &criteria);
    bool findNext(const Criteria &criteria);
    bool findFirst(const QString &field, const QVariant &value);
    bool noMatch() const { return m_noMatch; }

    QVariant value(QAnyStringView field) const;
    QStringList fields() const { return m_fields; }

    void addNew();
    void edit();
    void setValue(QAnyStringView field, const QVariant &value);
    // Writes the pending addNew/edit; after addNew the new row becomes the current row.
    void update();
    void cancelUpdate();
    // Deletes the current row; the following row becomes current (eof() after the last).
    void remove();

private:
    int fieldIndex(QAnyStringView field) const;
    void requireCurrent() const;
    bool findFrom(int first, const Criteria &criteria);

    enum class Pending { None, Add, Edit };
    Database &m_db;
    QString m_table;
    QStringList m_fields;
    ColumnMap m_columns;   // of m_fields
    std::vector<qint64> m_rowIds;
    std::vector<QVariantList> m_rows;
    int m_pos = 0;
    bool m_noMatch = false;
    Pending m_pending = Pending::None;
    QVariantList m_buffer;
};
