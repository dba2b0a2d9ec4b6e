#pragma once
// Tests make a database write fail as a full disk, another process's lock or a read-only file
// make it fail: before each statement that writes and each commit, the hook is asked with the
// database file and the statement; an SQLite result code it gives (SQLITE_FULL, SQLITE_BUSY,
// SQLITE_READONLY) fails the statement as SQLite would. An empty hook removes it.

#include <QString>
#include <functional>

void setDatabaseWriteFault(std::function<int(const QString &path, const QString &sql)> fault);
