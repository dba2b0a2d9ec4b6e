#pragma once
// A database file as a run killed in the middle of a write leaves it: changed pages already in
// the file, the rollback journal that can undo them beside it ("-journal", hot).

#include <QString>

// A child process begins a transaction on the database at `path`, runs `sql`, forces the
// changed pages into the file and ends without committing or rolling back. Returns false when
// the child failed or left no journal.
bool leaveHotJournal(const QString &path, const QString &sql);

// Statements that change more pages than SQLite keeps in memory, so that an unfinished
// transaction reaches the file itself.
inline const QString kBulkyChange = QStringLiteral(
    "CREATE TABLE tblBulk (fldData BLOB);"
    "INSERT INTO tblBulk WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 400) "
    "SELECT randomblob(1000) FROM n;");

// A child process attaches `attached` to the database at `path` as "other", runs `sql` in one
// transaction over both and is killed in its commit after every file holds its new pages and
// before the commit point: the master journal beside `path` and, beside each file, a hot
// journal that names it are left. Returns false when the child failed or left no master
// journal.
bool leaveHotMasterJournal(const QString &path, const QString &attached, const QString &sql);

// A rollback journal written out byte by byte as SQLite writes one while it commits a
// transaction over several files: the header (with SQLite's magic when `headerWritten`; zero
// in its first 12 bytes as it is until the journal has reached the disk), one record for each
// page of `before`, the database's pages of `pageSize` bytes before the transaction, and the
// record that names `masterJournal`.
QByteArray handMadeJournal(const QByteArray &before, int pageSize, bool headerWritten, const QString &masterJournal);
// A master journal: the names of the transaction's journals, each ended by a zero byte.
QByteArray handMadeMasterJournal(const QStringList &journals);
