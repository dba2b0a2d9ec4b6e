#pragma once
// Thin layer over SQLite for the program's database files ("Master.dat", "QVR-PC.dat", ...).
// Errors are thrown as DbError carrying the error number the rest of the program maps to its
// messages (3024 missing file, 3051 file held or not writable, 3078 missing table, ...).

#include "platform/ColumnMap.h"

#include <QAnyStringView>
#include <QString>
#include <QVariant>
#include <QStringList>
#include <QVariantList>
#include <stdexcept>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace DbErrorNo {
constexpr int NoCurrentRecord = 3021;
constexpr int DuplicateKey = 3022;
constexpr int FileNotFound = 3024;
constexpr int Corrupted = 3049;
constexpr int FileInUse = 3051;   // held by another, or no permission to open or write
constexpr int TableNotFound = 3078;
constexpr int FieldNotFound = 3265;
constexpr int NotADatabase = 3343;
constexpr int Other = 3000;
}

class DbError : public std::runtime_error {
public:
    DbError(int number, const QString &description);
    // A failure of the file system under the database (full, read-only, an input/output
    // error): `systemError` is the system's error number for it, `file` the database file.
    // `heldByAnother` when another connection held the file past the busy timeout.
    DbError(int number, const QString &description, const QString &file, int systemError, bool heldByAnother = false);
    int number() const { return m_number; }
    QString description() const { return QString::fromUtf8(what()); }
    // 0 when the file system is not the cause.
    int systemError() const { return m_systemError; }
    QString file() const { return m_file; }
    // True when another connection (another program, say) held the file locked for longer
    // than a connection waits for it: the system has no error number for that.
    bool heldByAnother() const { return m_heldByAnother; }

private:
    int m_number;
    QString m_file;
    int m_systemError = 0;
    bool m_heldByAnother = false;
};

class Database;

// A prepared statement with positional parameters bound from a list. A finished read-only
// statement stays prepared on its connection for the next statement of the same text.
class Statement {
public:
    Statement(Database &db, const QString &sql, const QVariantList &params = {});
    ~Statement();
    Statement(const Statement &) = delete;
    Statement &operator=(const Statement &) = delete;

    bool next();                            // steps to the next row; false at the end
    QVariant value(int column) const;
    // By name, case-insensitively; the names are mapped on the first such call.
    QVariant value(QAnyStringView column) const;
    // value(column).toInt(), without the detour through QVariant for a stored integer.
    int intValue(int column) const;
    int intValue(QAnyStringView column) const;
    int columnCount() const;
    QString columnName(int column) const;
    // The column's number by name, case-insensitively; throws 3265 when there is none.
    int columnIndex(QAnyStringView column) const;

private:

    Database &m_db;
    QString m_sql;
    sqlite3_stmt *m_stmt = nullptr;
    mutable ColumnMap m_columns;
    mutable bool m_columnsMapped = false;
};

class Database {
public:
    enum class Mode { ReadWrite, ReadOnly, Create };

    Database() = default;
    explicit Database(const QString &path, Mode mode = Mode::ReadWrite);
    ~Database();
    Database(Database &&other) noexcept;
    Database &operator=(Database &&other) noexcept;
    Database(const Database &) = delete;
    Database &operator=(const Database &) = delete;

    void open(const QString &path, Mode mode = Mode::ReadWrite);
    // Opens a read-only copy, in memory, of the bytes of a database file: a database held
    // inside another file is checked without a file of its own.
    void openImage(const QByteArray &bytes);
    void close();
    bool isOpen() const { return m_handle != nullptr; }
    QString path() const { return m_path; }

    // Runs one statement; returns the number of rows changed.
    int execute(const QString &sql, const QVariantList &params = {});
    // Runs several statements without parameters (schema scripts).
    void executeScript(const QString &sql);
    // First column of the first row, or an invalid QVariant when there is no row.
    QVariant scalar(const QString &sql, const QVariantList &params = {});
    qint64 lastInsertRowId() const;

    bool tableExists(const QString &table, const QString &schema = QStringLiteral("main"));
    QStringList fieldNames(const QString &table);

    void beginTransaction();
    void commit();
    void rollback();

    // Makes another database file reachable as <alias>.table (the SELECT ... INTO ... IN of
    // the original engine becomes INSERT INTO ... SELECT across an attached file).
    void attach(const QString &path, const QString &alias);
    void detach(const QString &alias);

    // Writes a compacted copy of this database to target (which must not exist).
    void compactInto(const QString &target);

    sqlite3 *handle() const { return m_handle; }
    [[noreturn]] void throwLastError(const QString &context) const;

    // How long a connection waits for a file another connection holds locked before it fails
    // (heldByAnother): long enough for another program's short read or write, short of the
    // link's waits. Tests shorten it; it applies to connections opened afterwards.
    static constexpr int kBusyTimeoutMs = 2000;
    static void setBusyTimeout(int ms);

private:
    friend class Statement;
    struct PreparedStatement {
        QString sql;
        sqlite3_stmt *statement;
    };
    // A kept statement of this text, taken off the list; null when there is none.
    sqlite3_stmt *takePrepared(const QString &sql);
    // Keeps a finished read-only statement for later use; finalizes any other.
    void keepPrepared(const QString &sql, sqlite3_stmt *statement);
    // Finalizes every kept statement: before the schema may change, and on closing.
    void dropPrepared();

    sqlite3 *m_handle = nullptr;
    QString m_path;
    std::vector<PreparedStatement> m_prepared;   // the most recently kept last
};

// The files SQLite keeps beside a database file while it writes: the rollback journal, and the
// log and index of write-ahead logging. They belong to that file alone: a journal left beside a
// name that another file took is played into that file at its next open and damages it. So
// whoever deletes, replaces or renames a database file closes every connection to it first and
// removes these with it, before another file takes the name.
QStringList databaseSideFiles(const QString &path);
// Removes the side files of `path`, for a file that is about to be replaced: a hot journal is
// first rolled back into the file, and where that fails the file itself is removed first.
// False when one of them is still there.
bool removeDatabaseSideFiles(const QString &path);
// Removes the database file and its side files; false when one of them is still there.
bool removeDatabaseFile(const QString &path);

// Rolls back unless committed: every multi-row write runs inside one of these.
class Transaction {
public:
    explicit Transaction(Database &db);
    ~Transaction();
    void commit();

private:
    Database &m_db;
    bool m_done = false;
};

// Reads several statements from one state of the file, taking its lock once instead of once
// a statement. Nests inside a transaction.
class ReadSnapshot {
public:
    explicit ReadSnapshot(Database &db);
    ~ReadSnapshot();
    ReadSnapshot(const ReadSnapshot &) = delete;
    ReadSnapshot &operator=(const ReadSnapshot &) = delete;

private:
    Database &m_db;
};
