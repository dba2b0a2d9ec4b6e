#pragma once
// Another program holding a database file of the program's, as a database browser or a copy
// made through SQLite's backup does: a connection of its own that reads (a shared lock: no
// writer can commit) or writes (a reserved lock: no other writer can begin) until it goes.
// While a ShortBusyTimeout lives, the program's connections opened meanwhile give up after a
// short wait instead of the program's two seconds.

#include "platform/Database.h"

#include <QString>

class HeldDatabase {
public:
    enum class Hold { Reading, Writing };
    HeldDatabase(const QString &path, Hold hold);
    ~HeldDatabase();
    HeldDatabase(const HeldDatabase &) = delete;
    HeldDatabase &operator=(const HeldDatabase &) = delete;

private:
    Database m_db;
};

class ShortBusyTimeout {
public:
    explicit ShortBusyTimeout(int ms = 100) { Database::setBusyTimeout(ms); }
    ~ShortBusyTimeout() { Database::setBusyTimeout(Database::kBusyTimeoutMs); }
    ShortBusyTimeout(const ShortBusyTimeout &) = delete;
    ShortBusyTimeout &operator=(const ShortBusyTimeout &) = delete;
};

// The message a write to `file` is told with when another program held the file.
QString heldFileText(const QString &file);
