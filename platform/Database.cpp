/*
 * Wraps SQLite connections, statements and transactions and turns failures into DbError with the
 * cause of the fault. A Statement takes a prepared handle from its Database or compiles one, and
 * its destructor hands it back for the next use of the same text. The hook in accessFault, when
 * set, is asked before an open, a script or a statement's first step and can make it fail with a
 * chosen code. Transaction and ReadSnapshot tie the end of their work to scope. The side-file
 * functions at the end delete a database without losing what its journal still has to undo.
 */
#include "platform/Database.h"
#include "platform/DatabaseFault.h"

#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <climits>
#include <cstring>
#include <sqlite3.h>
#include <unistd.h>

namespace {

int mapSqliteError(int code)
{
    // The low byte is the primary code, so extended codes fall into their family: 517
    // (SQLITE_BUSY_SNAPSHOT) & 0xff is 5, SQLITE_BUSY. Any constraint failure, not just a repeated
    // key, comes out as DuplicateKey.
    switch (code & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
    case SQLITE_READONLY:
    case SQLITE_PERM:
    case SQLITE_CANTOPEN:
        return DbErrorNo::FileInUse;
    case SQLITE_NOTADB:
        return DbErrorNo::NotADatabase;
    case SQLITE_CORRUPT:
        return DbErrorNo::Corrupted;
    case SQLITE_CONSTRAINT:
        return DbErrorNo::DuplicateKey;
    default:
        return DbErrorNo::Other;
    }
}

// The system's error number behind a failed write, or 0 when the file system is not the cause.
// SQLite keeps the number only for input/output errors; a full disk and a file it could open
// for reading only are known by their codes.
int fileSystemCause(sqlite3 *handle, int code, const QString &path)
{
    switch (code & 0xff) {
    case SQLITE_FULL:
        return ENOSPC;
    case SQLITE_READONLY:
        // access() is asked again for the system's own reason, such as EACCES. If the path turns
        // out writable, or there is none, EROFS stands in.
        if (!path.isEmpty() && ::access(QFile::encodeName(path).constData(), W_OK) != 0)
            return errno;
        return EROFS;
    case SQLITE_IOERR:
    case SQLITE_CANTOPEN: {
        const int error = sqlite3_system_errno(handle);
        // SQLite may have no system number for the failure; EIO then keeps the result from reading
        // as "not the file system".
        return error ? error : EIO;
    }
    default:
        return 0;
    }
}

// Another connection held the file past the busy timeout.
bool isHeld(int code) { return (code & 0xff) == SQLITE_BUSY || (code & 0xff) == SQLITE_LOCKED; }

// Read at each open, so a change leaves connections that are already open as they are.
int busyTimeoutMs = Database::kBusyTimeoutMs;

// SQLite reports a missing table or column only in its message text.
int refineByMessage(int number, const QString &message)
{
    // The text overrides the number from the code: "no such table: tblYear" arrives as a general
    // SQL error and would otherwise end as Other.
    if (message.startsWith(QLatin1String("no such table")))
        return DbErrorNo::TableNotFound;
    if (message.startsWith(QLatin1String("no such column")) ||
        message.contains(QLatin1String("has no column named")))
        return DbErrorNo::FieldNotFound;
    return number;
}

void bindAll(sqlite3_stmt *stmt, const QVariantList &params)
{
    for (int i = 0; i < params.size(); ++i) {
        const QVariant &v = params.at(i);
        // SQLite numbers its parameters from 1, the list from 0.
        const int index = i + 1;
        if (v.isNull() || !v.isValid()) {
            sqlite3_bind_null(stmt, index);
            continue;
        }
        switch (v.typeId()) {
        case QMetaType::Bool:
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
        case QMetaType::Short:
        case QMetaType::UShort:
        case QMetaType::UChar:
        case QMetaType::Char:
        case QMetaType::SChar:
        case QMetaType::Long:
        case QMetaType::ULong:
            sqlite3_bind_int64(stmt, index, v.toLongLong());
            break;
        case QMetaType::Double:
        case QMetaType::Float:
            sqlite3_bind_double(stmt, index, v.toDouble());
            break;
        case QMetaType::QByteArray: {
            const QByteArray bytes = v.toByteArray();
            // SQLITE_TRANSIENT makes SQLite take its own copy at once; bytes is gone at the end of
            // this case, before the statement is stepped.
            sqlite3_bind_blob(stmt, index, bytes.constData(), int(bytes.size()), SQLITE_TRANSIENT);
            break;
        }
        default: {
            // Every type not listed above goes in as text, a QDate in its ISO form.
            const QByteArray text = v.toString().toUtf8();
            sqlite3_bind_text(stmt, index, text.constData(), int(text.size()), SQLITE_TRANSIENT);
            break;
        }
        }
    }
}

// The database whose open runs its own first read, which the hook meets as the open.
const Database *openingDatabase = nullptr;

DatabaseFault &accessFault()
{
    // Built on first use, so it exists whichever static object asks for it first.
    static DatabaseFault fault;
    return fault;
}

// The error SQLite gives for an open or a statement that fails with `code`.
[[noreturn]] void throwFault(const Database &db, int code, const QString &context)
{
    // The handle keeps the system's number of its own last failure, not of this one.
    const int systemError = (code & 0xff) == SQLITE_IOERR ? EIO : fileSystemCause(db.handle(), code, db.path());
    // The text comes from the code itself, since no SQLite call has failed and the handle's
    // message would belong to something else.
    throw DbError(mapSqliteError(code), QStringLiteral("%1 (%2)").arg(QString::fromUtf8(sqlite3_errstr(code)), context),
                  db.path(), systemError, isHeld(code));
}

void checkFault(const Database &db, const QString &sql, DbAccess access)
{
    // Zero from the hook lets the access through. Callers make sure first that a hook is set.
    if (const int code = accessFault()(db.path(), sql, access))
        throwFault(db, code, sql.isEmpty() ? QStringLiteral("open") : sql);
}

// A statement the test's hook fails: one that reads rows, one that changes the file, or the
// commit that ends a transaction. Other transaction control goes through.
void checkStatementFault(const Database &db, sqlite3_stmt *statement)
{
    if (!accessFault())
        return;
    const char *sql = sqlite3_sql(statement);
    // SQLite counts COMMIT as read-only, so it has to be known by its text to be offered to the
    // hook as a write.
    const bool commit = sqlite3_strnicmp(sql, "COMMIT", 6) == 0;
    const bool reads = sqlite3_strnicmp(sql, "SELECT", 6) == 0 || sqlite3_strnicmp(sql, "WITH", 4) == 0;
    if (!sqlite3_stmt_readonly(statement) || commit)
        checkFault(db, QString::fromUtf8(sql), DbAccess::Write);
    else if (reads)
        checkFault(db, QString::fromUtf8(sql), DbAccess::Read);
}

} // namespace

void setDatabaseFault(DatabaseFault fault) { accessFault() = std::move(fault); }

void setDatabaseWriteFault(std::function<int(const QString &path, const QString &sql)> fault)
{
    // An empty function must clear the hook: wrapped in the lambda below it would look set and be
    // called.
    if (!fault) {
        setDatabaseFault({});
        return;
    }
    // Takes the place of any hook set before, and lets opens and reads pass with 0.
    setDatabaseFault([fault = std::move(fault)](const QString &path, const QString &sql, DbAccess access) {
        return access == DbAccess::Write ? fault(path, sql) : 0;
    });
}

DbError::DbError(int number, const QString &description)
    : std::runtime_error(description.toStdString()), m_number(number)
{
}

DbError::DbError(int number, const QString &description, const QString &file, int systemError, bool heldByAnother)
    : std::runtime_error(description.toStdString()), m_number(number), m_file(file), m_systemError(systemError),
      m_heldByAnother(heldByAnother)
{
}

Statement::Statement(Database &db, const QString &sql, const QVariantList &params) : m_db(db), m_sql(sql)
{
    if (!db.isOpen())
        throw DbError(DbErrorNo::Other, QStringLiteral("database is not open"));
    // The handle leaves the cache while in use, so two live statements with the same text do not
    // share one cursor.
    m_stmt = db.takePrepared(sql);
    if (!m_stmt) {
        const QByteArray text = sql.toUtf8();
        if (sqlite3_prepare_v2(db.handle(), text.constData(), int(text.size()), &m_stmt, nullptr) != SQLITE_OK)
            db.throwLastError(sql);
        // Statements prepared before a change of the schema would only fail on their first step.
        if (!sqlite3_stmt_readonly(m_stmt))
            db.dropPrepared();
    }
    // SQLite would run an unbound parameter as NULL, so the count must match exactly. The
    // destructor does not run when the constructor throws, hence the finalize here.
    if (sqlite3_bind_parameter_count(m_stmt) != params.size()) {
        sqlite3_finalize(m_stmt);
        m_stmt = nullptr;
        throw DbError(DbErrorNo::Other, QStringLiteral("wrong parameter count: %1").arg(sql));
    }
    bindAll(m_stmt, params);
}

Statement::~Statement()
{
    // The reference to the Database is used here, so the Database object must outlive its
    // statements.
    if (m_stmt)
        m_db.keepPrepared(m_sql, m_stmt);
}

bool Statement::next()
{
    // A statement is not busy before its first step, so the hook is asked once per run and not for
    // each row. The first read of an open is exempt because open asks the hook itself.
    if (sqlite3_stmt_busy(m_stmt) == 0 && &m_db != openingDatabase)
        checkStatementFault(m_db, m_stmt);
    const int rc = sqlite3_step(m_stmt);
    if (rc == SQLITE_ROW)
        return true;
    // After false the run is over: another call would make SQLite reset the statement and start it
    // again from the beginning.
    if (rc == SQLITE_DONE)
        return false;
    m_db.throwLastError(QString::fromUtf8(sqlite3_sql(m_stmt)));
}

QVariant Statement::value(int column) const
{
    // Goes by the type stored in this row, not the declared type of the column. Text and blobs are
    // copied, as SQLite's pointers last only until the next step; NULL gives an invalid QVariant.
    switch (sqlite3_column_type(m_stmt, column)) {
    case SQLITE_INTEGER:
        return QVariant(qlonglong(sqlite3_column_int64(m_stmt, column)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(m_stmt, column));
    case SQLITE_TEXT:
        return QVariant(QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(m_stmt, column)),
                                          sqlite3_column_bytes(m_stmt, column)));
    case SQLITE_BLOB:
        return QVariant(QByteArray(static_cast<const char *>(sqlite3_column_blob(m_stmt, column)),
                                   sqlite3_column_bytes(m_stmt, column)));
    default:
        return QVariant();
    }
}

int Statement::columnIndex(QAnyStringView column) const
{
    // The names are mapped at the first look-up by name, so statements read by number don't pay
    // for it, and later rows reuse the map.
    if (!m_columnsMapped) {
        for (int i = 0; i < columnCount(); ++i)
            m_columns.add(columnName(i));
        m_columnsMapped = true;
    }
    const int index = m_columns.indexOf(column);
    if (index < 0)
        throw DbError(DbErrorNo::FieldNotFound, QStringLiteral("no such column: %1").arg(column.toString()));
    return index;
}

QVariant Statement::value(QAnyStringView column) const { return value(columnIndex(column)); }

int Statement::intValue(QAnyStringView column) const { return intValue(columnIndex(column)); }

int Statement::intValue(int index) const
{
    // One fetch of the field serves both the type and the number.
    sqlite3_value *field = sqlite3_column_value(m_stmt, index);
    if (sqlite3_value_type(field) == SQLITE_INTEGER) {
        const sqlite3_int64 number = sqlite3_value_int64(field);
        // Other values take the slower way through QVariant: the text "12" gives 12, and NULL
        // gives 0.
        if (number >= INT_MIN && number <= INT_MAX)
            return int(number);
    }
    return value(index).toInt();
}

int Statement::columnCount() const { return sqlite3_column_count(m_stmt); }

QString Statement::columnName(int column) const
{
    return QString::fromUtf8(sqlite3_column_name(m_stmt, column));
}

Database::Database(const QString &path, Mode mode) { open(path, mode); }

Database::~Database() { close(); }

Database::Database(Database &&other) noexcept
    : m_handle(other.m_handle), m_path(other.m_path), m_prepared(std::move(other.m_prepared))
{
    // Leaves the source closed; otherwise both objects would finalize the same statements and
    // close the same handle.
    other.m_handle = nullptr;
    other.m_prepared.clear();
}

Database &Database::operator=(Database &&other) noexcept
{
    // Moving onto itself would close the very handle it is about to take.
    if (this != &other) {
        close();
        m_handle = other.m_handle;
        m_path = other.m_path;
        m_prepared = std::move(other.m_prepared);
        other.m_handle = nullptr;
        other.m_prepared.clear();
    }
    return *this;
}

void Database::open(const QString &path, Mode mode)
{
    close();
    // Tested beforehand because SQLite reports a missing file as SQLITE_CANTOPEN, which
    // mapSqliteError turns into FileInUse.
    if (mode != Mode::Create && !QFileInfo::exists(path))
        throw DbError(DbErrorNo::FileNotFound, QStringLiteral("file not found: %1").arg(path));
    // Every connection lives and dies on the thread that opened it.
    int flags = SQLITE_OPEN_NOMUTEX;
    flags |= mode == Mode::ReadOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE;
    if (mode == Mode::Create)
        flags |= SQLITE_OPEN_CREATE;
    sqlite3 *handle = nullptr;
    const int rc = sqlite3_open_v2(path.toUtf8().constData(), &handle, flags, nullptr);
    if (rc != SQLITE_OK) {
        // SQLite usually returns a handle even when the open fails. Its message must be read
        // before the handle is closed.
        const QString message = handle ? QString::fromUtf8(sqlite3_errmsg(handle)) : QString();
        sqlite3_close(handle);
        throw DbError(mapSqliteError(rc), QStringLiteral("%1: %2").arg(path, message));
    }
    // Set before the first read, so that scalar can work and close() in the handler below releases
    // the handle.
    m_handle = handle;
    m_path = path;
    sqlite3_busy_timeout(handle, busyTimeoutMs);
    // A file that is not a database only shows itself on the first read, which is the open's
    // own: a test's hook fails it as the open.
    openingDatabase = this;
    try {
        if (accessFault())
            checkFault(*this, {}, DbAccess::Open);
        scalar(QStringLiteral("SELECT count(*) FROM sqlite_master"));
    } catch (...) {
        // Reset on both ways out, or the hook would go on skipping this connection's statements.
        openingDatabase = nullptr;
        close();
        throw;
    }
    openingDatabase = nullptr;
}

void Database::openImage(const QByteArray &bytes)
{
    close();
    sqlite3 *handle = nullptr;
    if (sqlite3_open_v2(":memory:", &handle, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK) {
        sqlite3_close(handle);
        throw DbError(DbErrorNo::Other, QStringLiteral("cannot open a database in memory"));
    }
    // SQLite takes the copy over and frees it with the connection, also when it refuses it.
    const auto size = sqlite3_int64(bytes.size());
    // At least one byte is asked for, because sqlite3_malloc64(0) returns null and an empty image
    // would look like a lack of memory.
    auto *copy = static_cast<unsigned char *>(sqlite3_malloc64(sqlite3_uint64(qMax<sqlite3_int64>(size, 1))));
    if (copy)
        std::memcpy(copy, bytes.constData(), size_t(size));
    // SQLite reads from this buffer as long as the connection lives, so it needs its own copy
    // rather than the caller's bytes.
    const int rc = copy ? sqlite3_deserialize(handle, "main", copy, size, size,
                                              SQLITE_DESERIALIZE_FREEONCLOSE | SQLITE_DESERIALIZE_READONLY)
                        : SQLITE_NOMEM;
    if (rc != SQLITE_OK) {
        sqlite3_close(handle);
        throw DbError(mapSqliteError(rc), QStringLiteral("cannot open the database image"));
    }
    m_handle = handle;
    // An image has no file: with an empty path the error check skips access() and errors name no
    // file.
    m_path.clear();
    try {
        // Bytes that are no database show themselves at this first read, as in open.
        scalar(QStringLiteral("SELECT count(*) FROM sqlite_master"));
    } catch (...) {
        close();
        throw;
    }
}

void Database::close()
{
    // Kept statements belong to the handle, so they go before it.
    dropPrepared();
    if (m_handle) {
        // The v2 form tolerates a Statement that is still alive: SQLite frees the connection once
        // the last one is finalized.
        sqlite3_close_v2(m_handle);
        m_handle = nullptr;
    }
}

void Database::throwLastError(const QString &context) const
{
    // The extended code is the finer one; without a connection SQLITE_MISUSE stands in for it.
    const int code = m_handle ? sqlite3_extended_errcode(m_handle) : SQLITE_MISUSE;
    const QString message = m_handle ? QString::fromUtf8(sqlite3_errmsg(m_handle)) : QString();
    throw DbError(refineByMessage(mapSqliteError(code), message), QStringLiteral("%1 (%2)").arg(message, context),
                  m_path, m_handle ? fileSystemCause(m_handle, code, m_path) : 0, isHeld(code));
}

void Database::setBusyTimeout(int ms) { busyTimeoutMs = ms; }

int Database::execute(const QString &sql, const QVariantList &params)
{
    Statement statement(*this, sql, params);
    // Steps to the end, because a statement left at a row would not have finished its work.
    while (statement.next()) {
    }
    // Counts the rows of the latest INSERT, UPDATE or DELETE. After a statement of another kind,
    // such as BEGIN, it is still the earlier count.
    return sqlite3_changes(m_handle);
}

void Database::executeScript(const QString &sql)
{
    if (!m_handle)
        throw DbError(DbErrorNo::Other, QStringLiteral("database is not open"));
    // A script may change the schema, so statements prepared before it are given up.
    dropPrepared();
    if (accessFault())
        checkFault(*this, sql, DbAccess::Write);
    char *error = nullptr;
    // Runs the statements in turn and stops at the first failure. Those before it stay in effect
    // unless a transaction is open around them.
    if (sqlite3_exec(m_handle, sql.toUtf8().constData(), nullptr, nullptr, &error) != SQLITE_OK) {
        const QString message = QString::fromUtf8(error);
        sqlite3_free(error);
        const int code = sqlite3_extended_errcode(m_handle);
        throw DbError(refineByMessage(mapSqliteError(code), message), message, m_path,
                      fileSystemCause(m_handle, code, m_path), isHeld(code));
    }
}

QVariant Database::scalar(const QString &sql, const QVariantList &params)
{
    Statement statement(*this, sql, params);
    // No row and a NULL field both give an invalid QVariant, which toInt() reads as 0.
    return statement.next() ? statement.value(0) : QVariant();
}

qint64 Database::lastInsertRowId() const { return sqlite3_last_insert_rowid(m_handle); }

bool Database::tableExists(const QString &table, const QString &schema)
{
    // Identifiers cannot be bound, so the schema name goes into the text. The table name is
    // compared case-sensitively here, although SQLite ignores case when it looks up a table.
    return scalar(QStringLiteral("SELECT count(*) FROM \"%1\".sqlite_master WHERE type = 'table' AND name = ?")
                      .arg(schema),
                  {table})
               .toInt() > 0;
}

QStringList Database::fieldNames(const QString &table)
{
    if (!tableExists(table))
        throw DbError(DbErrorNo::TableNotFound, QStringLiteral("no such table: %1").arg(table));
    QStringList names;
    Statement statement(*this, QStringLiteral("SELECT name FROM pragma_table_info(?)"), {table});
    while (statement.next())
        names << statement.value(0).toString();
    return names;
}

// IMMEDIATE takes the write lock at the start, so another writer is met here and not halfway
// through the changes. SQLite does not nest BEGIN, so a second call before the end throws.
void Database::beginTransaction() { execute(QStringLiteral("BEGIN IMMEDIATE")); }
void Database::commit() { execute(QStringLiteral("COMMIT")); }
void Database::rollback() { execute(QStringLiteral("ROLLBACK")); }

void Database::attach(const QString &path, const QString &alias)
{
    // Gives a clear FileNotFound; a connection opened with Mode::Create would otherwise create the
    // missing file as an empty database.
    if (!QFileInfo::exists(path))
        throw DbError(DbErrorNo::FileNotFound, QStringLiteral("file not found: %1").arg(path));
    dropPrepared();
    execute(QStringLiteral("ATTACH DATABASE ? AS \"%1\"").arg(alias), {path});
}

void Database::detach(const QString &alias)
{
    dropPrepared();
    execute(QStringLiteral("DETACH DATABASE \"%1\"").arg(alias));
}

sqlite3_stmt *Database::takePrepared(const QString &sql)
{
    for (auto it = m_prepared.rbegin(); it != m_prepared.rend(); ++it) {
        if (it->sql == sql) {
            sqlite3_stmt *statement = it->statement;
            // base() of a reverse iterator points one element further on, so it is the next one's
            // base that names the element found.
            m_prepared.erase(std::next(it).base());
            return statement;
        }
    }
    return nullptr;
}

void Database::keepPrepared(const QString &sql, sqlite3_stmt *statement)
{
    // A few texts are read again and again (a screen's rows, say); more are not worth keeping.
    constexpr std::size_t kKept = 16;
    // A statement is kept if it belongs to the present connection, reads only and had no failed
    // step, which sqlite3_reset reports again. After close() or a move the handles differ and it
    // is finalized.
    const bool keep = sqlite3_db_handle(statement) == m_handle && sqlite3_stmt_readonly(statement)
        && sqlite3_reset(statement) == SQLITE_OK;
    if (!keep) {
        sqlite3_finalize(statement);
        return;
    }
    // Frees the copies of bound texts and blobs, which could otherwise stay in memory as long as
    // the statement is kept.
    sqlite3_clear_bindings(statement);
    // The front is the one handed back longest ago: a statement that is used again goes to the
    // back, so frequent texts stay.
    if (m_prepared.size() == kKept) {
        sqlite3_finalize(m_prepared.front().statement);
        m_prepared.erase(m_prepared.begin());
    }
    m_prepared.push_back({sql, statement});
}

void Database::dropPrepared()
{
    for (const PreparedStatement &kept : m_prepared)
        sqlite3_finalize(kept.statement);
    m_prepared.clear();
}

// SQLite refuses a target that already has content, and it refuses VACUUM inside a transaction.
void Database::compactInto(const QString &target) { execute(QStringLiteral("VACUUM INTO ?"), {target}); }

QStringList databaseSideFiles(const QString &path)
{
    // The rollback journal, the write-ahead log and its shared-memory index, named as SQLite names
    // them.
    return {path + QStringLiteral("-journal"), path + QStringLiteral("-wal"), path + QStringLiteral("-shm")};
}

namespace {
bool hasSideFile(const QString &path)
{
    for (const QString &side : databaseSideFiles(path)) {
        // exists() follows links and is false for a dangling one, so links are tested separately.
        if (QFileInfo(side).exists() || QFileInfo(side).isSymLink())
            return true;
    }
    return false;
}

// Opening the file for writing makes SQLite play a hot journal back into it on the first read.
bool rollBackJournal(const QString &path)
{
    try {
        // The constructor's own query is the first read that triggers the playback; the connection
        // closes again on return.
        Database db(path, Database::Mode::ReadWrite);
        return true;
    } catch (const DbError &) {
        return false;
    }
}
} // namespace

bool removeDatabaseSideFiles(const QString &path)
{
    // A journal holds what undoes a half-written change of the file: removed alone, it leaves
    // the file half-written for good. So it is played back first; where that cannot be done
    // (a damaged file, a read-only disk), the file goes before its journal.
    if (QFileInfo::exists(path) && hasSideFile(path) && !rollBackJournal(path) && !QFile::remove(path))
        return false;
    bool removed = true;
    // Goes on after a failure, so one stubborn file does not keep the others; the result is true
    // if none failed.
    for (const QString &side : databaseSideFiles(path)) {
        if (QFileInfo(side).exists() || QFileInfo(side).isSymLink())
            removed = QFile::remove(side) && removed;
    }
    return removed;
}

bool removeDatabaseFile(const QString &path)
{
    // The file goes first: with it gone, the side files can be deleted without a playback. If it
    // cannot be removed, they are still dealt with and the result is false.
    const bool file = !QFileInfo::exists(path) || QFile::remove(path);
    return removeDatabaseSideFiles(path) && file;
}

// If BEGIN fails the constructor throws, no object exists and no rollback is tried.
Transaction::Transaction(Database &db) : m_db(db) { m_db.beginTransaction(); }

Transaction::~Transaction()
{
    // Leaving the scope without commit(), by return or exception, undoes the changes. The error is
    // caught because an exception must not leave a destructor.
    if (!m_done) {
        try {
            m_db.rollback();
        } catch (const DbError &) {
            // The transaction may already have been rolled back by SQLite itself.
        }
    }
}

void Transaction::commit()
{
    m_db.commit();
    // Set after the commit succeeded, so a commit that throws is still followed by the rollback in
    // the destructor.
    m_done = true;
}

// Outside a transaction a savepoint opens one, so the reads that follow see one state of the file.
// Unlike BEGIN it also works inside an open Transaction.
ReadSnapshot::ReadSnapshot(Database &db) : m_db(db) { m_db.execute(QStringLiteral("SAVEPOINT read_snapshot")); }

ReadSnapshot::~ReadSnapshot()
{
    try {
        // Releases the innermost savepoint of this name, so nested snapshots end in the right
        // order.
        m_db.execute(QStringLiteral("RELEASE read_snapshot"));
    } catch (const DbError &) {
        // Nothing was written under it; the lock goes with the connection.
    }
}
