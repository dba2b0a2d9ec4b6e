#pragma once
// The adapter tables of the adapter tool's work database ("QZTemp.dat") and of their empty
// templates in "Mastqz.dat": one place that knows their fields, types and keys.
//   tblSettingQZ  the adapter list being edited
//   tblMonitorQZ  the adapter list as the main unit last returned it (same columns)
//   tblRemoteData the main unit's remote-broadcast registrations, one row per remote number
// Widths are declared as INTEGER (32-bit), SMALLINT (16-bit), TINYINT (byte) and TEXT; SQLite
// does not enforce them, the code that reads a field converts it.

#include <QStringList>

class Database;

namespace QzTable {
inline const QString SettingQZ = QStringLiteral("tblSettingQZ");
inline const QString MonitorQZ = QStringLiteral("tblMonitorQZ");
inline const QString RemoteData = QStringLiteral("tblRemoteData");
}

// The three tables in the order above.
const QStringList &adapterTableNames();

// True for the two tables that hold an adapter list (tblSettingQZ, tblMonitorQZ).
bool isAdapterListTable(const QString &table);

// Creates the three tables, empty, in db (which must hold none of them yet).
void createAdapterTables(Database &db);
