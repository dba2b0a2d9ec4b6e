#pragma once
// Tests make a database fail as a full disk, another process's lock, a read-only file, a failing
// disk or a file that is not a database make it fail: before each open, each statement that
// reads, each statement that writes and each commit, the hook is asked with the database file,
// the statement (empty for an open) and what is done; an SQLite result code it gives
// (SQLITE_FULL, SQLITE_BUSY, SQLITE_READONLY, SQLITE_IOERR, SQLITE_NOTADB) fails the open or the
// statement as SQLite would. An empty hook removes it.

#include <QString>
#include <functional>

enum class DbAccess { Open, Read, Write };

using DatabaseFault = std::function<int(const QString &path, const QString &sql, DbAccess access)>;
void setDatabaseFault(DatabaseFault fault);

// The hook for writes and commits alone: opens and reads go through.
void setDatabaseWriteFault(std::function<int(const QString &path, const QString &sql)> fault);
