/*
 * Reads the rows of a table into memory and lets the caller move through them, search, and write
 * changes back by rowid. Row ids and rows are parallel lists, so each insertion or removal touches
 * both. A change starts with addNew() or edit(), collects values in a buffer through setValue(),
 * and reaches the database and the rows in memory only with update(). Rows changed elsewhere after
 * construction are not noticed.
 */
#include "platform/Recordset.h"

Recordset::Recordset(Database &db, const QString &table, const QString &tail, const QVariantList &params)
    : m_db(db), m_table(table)
{
    m_fields = db.fieldNames(table);
    for (const QString &field : m_fields)
        m_columns.add(field);
    // The tail goes in as SQL text, with its values bound from params. The rowid comes first,
    // which shifts field i to result column i + 1.
    Statement statement(db, QStringLiteral("SELECT rowid, * FROM \"%1\" %2").arg(table, tail), params);
    while (statement.next()) {
        m_rowIds.push_back(statement.value(0).toLongLong());
        QVariantList row;
        row.reserve(m_fields.size());
        for (int i = 0; i < m_fields.size(); ++i)
            row << statement.value(i + 1);
        m_rows.push_back(row);
    }
}

void Recordset::moveNext()
{
    // The position may stop one past the last row, just as movePrevious() may stop at -1, one
    // before the first. Neither is a current record, and reading there throws.
    if (m_pos < recordCount())
        ++m_pos;
}

void Recordset::movePrevious()
{
    if (m_pos >= 0)
        --m_pos;
}

bool Recordset::findFirst(const Criteria &criteria) { return findFrom(0, criteria); }

// From before the first row (-1) the search starts at row 0; from row 4 it starts at row 5.
bool Recordset::findNext(const Criteria &criteria) { return findFrom(std::max(m_pos + 1, 0), criteria); }

bool Recordset::findFrom(int first, const Criteria &criteria)
{
    // The criteria read the record at the current position, so the search moves that position
    // itself and puts it back when nothing matches.
    const int saved = m_pos;
    for (m_pos = first; m_pos < recordCount(); ++m_pos)
        if (criteria(*this)) {
            m_noMatch = false;
            return true;
        }
    m_pos = saved;
    m_noMatch = true;
    return false;
}

bool Recordset::findFirst(const QString &field, const QVariant &value)
{
    // Looked up once, before the search, so an unknown field throws even when there are no rows.
    const int index = fieldIndex(field);
    return findFirst([index, value, this](const Recordset &) { return m_rows[m_pos][index] == value; });
}

int Recordset::fieldIndex(QAnyStringView field) const
{
    const int index = m_columns.indexOf(field);
    if (index < 0)
        throw DbError(DbErrorNo::FieldNotFound, QStringLiteral("no such column: %1.%2").arg(m_table, field.toString()));
    return index;
}

void Recordset::requireCurrent() const
{
    if (m_pos < 0 || m_pos >= recordCount())
        throw DbError(DbErrorNo::NoCurrentRecord, QStringLiteral("no current record in %1").arg(m_table));
}

QVariant Recordset::value(QAnyStringView field) const
{
    const int index = fieldIndex(field);
    // While a change is pending its buffer is read, so values set after addNew() can be read back
    // without a current record.
    if (m_pending != Pending::None)
        return m_buffer[index];
    requireCurrent();
    return m_rows[m_pos][index];
}

void Recordset::addNew()
{
    m_pending = Pending::Add;
    // Every field starts as an invalid QVariant, which update() takes as not set. The position
    // does not move until the row has been inserted.
    m_buffer = QVariantList();
    for (int i = 0; i < m_fields.size(); ++i)
        m_buffer << QVariant();
}

void Recordset::edit()
{
    requireCurrent();
    m_pending = Pending::Edit;
    m_buffer = m_rows[m_pos];
}

void Recordset::setValue(QAnyStringView field, const QVariant &value)
{
    if (m_pending == Pending::None)
        throw DbError(DbErrorNo::Other, QStringLiteral("setValue without addNew or edit on %1").arg(m_table));
    m_buffer[fieldIndex(field)] = value;
}

void Recordset::update()
{
    QStringList quoted;
    for (const QString &field : m_fields)
        quoted << QStringLiteral("\"%1\"").arg(field);
    if (m_pending == Pending::Add) {
        QStringList marks;
        QVariantList params;
        QStringList columns;
        // Unset fields are left to the table's defaults.
        for (int i = 0; i < m_fields.size(); ++i)
            if (m_buffer[i].isValid()) {
                columns << quoted[i];
                marks << QStringLiteral("?");
                params << m_buffer[i];
            }
        // SQLite does not accept an empty column list, so a row with nothing set needs its own
        // form of INSERT.
        if (columns.isEmpty())
            m_db.execute(QStringLiteral("INSERT INTO \"%1\" DEFAULT VALUES").arg(m_table));
        else
            m_db.execute(QStringLiteral("INSERT INTO \"%1\" (%2) VALUES (%3)")
                             .arg(m_table, columns.join(','), marks.join(',')),
                         params);
        const qint64 rowId = m_db.lastInsertRowId();
        // Read back so that the row in memory also holds the defaults and keys the database filled
        // in.
        Statement reread(m_db, QStringLiteral("SELECT * FROM \"%1\" WHERE rowid = ?").arg(m_table), {rowId});
        reread.next();
        QVariantList row;
        for (int i = 0; i < m_fields.size(); ++i)
            row << reread.value(i);
        m_rowIds.push_back(rowId);
        m_rows.push_back(row);
        // The new row goes to the end whatever order the tail asked for, and becomes the current
        // record.
        m_pos = recordCount() - 1;
    } else if (m_pending == Pending::Edit) {
        QStringList sets;
        for (const QString &field : quoted)
            sets << field + QStringLiteral(" = ?");
        QVariantList params = m_buffer;
        // All fields are written, changed or not: with three fields there are three values and
        // then the rowid as the fourth parameter. The rowid is that of the current position, so
        // the position must not move between edit() and update().
        params << m_rowIds[m_pos];
        m_db.execute(QStringLiteral("UPDATE \"%1\" SET %2 WHERE rowid = ?").arg(m_table, sets.join(',')), params);
        m_rows[m_pos] = m_buffer;
    } else {
        throw DbError(DbErrorNo::Other, QStringLiteral("update without addNew or edit on %1").arg(m_table));
    }
    // Reached only when the statement succeeded; if it throws, the change stays pending and can be
    // corrected, tried again or cancelled.
    m_pending = Pending::None;
}

void Recordset::cancelUpdate() { m_pending = Pending::None; }

void Recordset::remove()
{
    requireCurrent();
    m_db.execute(QStringLiteral("DELETE FROM \"%1\" WHERE rowid = ?").arg(m_table), {m_rowIds[m_pos]});
    // Memory follows only after the database has deleted the row. The position keeps its number
    // and so means the following row: removing row 4 of five leaves position 4 with four rows,
    // which is past the end.
    m_rowIds.erase(m_rowIds.begin() + m_pos);
    m_rows.erase(m_rows.begin() + m_pos);
}
