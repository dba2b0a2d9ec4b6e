/*
 * Holds the column definitions of the adapter tables and builds the tables from them. The two
 * adapter lists share one column text, so they cannot drift apart, and the remote registrations
 * have their own. Creation runs in one transaction.
 */
#include "qztool/adapters/QzAdapterSchema.h"

#include "platform/Database.h"

namespace {

// One row per adapter number, so the number is the key. fldCommentQVR may be Null (no label).
const char *const adapterListColumns =
    "fldNum INTEGER NOT NULL PRIMARY KEY, "
    "fldIpAdd1 TINYINT DEFAULT 0, fldIpAdd2 TINYINT DEFAULT 0, fldIpAdd3 TINYINT DEFAULT 0, fldIpAdd4 TINYINT DEFAULT 0, "
    "fldSubnet1 TINYINT DEFAULT 0, fldSubnet2 TINYINT DEFAULT 0, fldSubnet3 TINYINT DEFAULT 0, fldSubnet4 TINYINT DEFAULT 0, "
    "fldGateway1 TINYINT DEFAULT 0, fldGateway2 TINYINT DEFAULT 0, fldGateway3 TINYINT DEFAULT 0, fldGateway4 TINYINT DEFAULT 0, "
    "fldPort INTEGER DEFAULT 0, fldRemoteCh1 TINYINT DEFAULT 0, fldRemoteCh2 TINYINT DEFAULT 0, "
    "fldComment TEXT DEFAULT '', fldCommentQVR TEXT, "
    "fldMacAdd1 TINYINT DEFAULT 0, fldMacAdd2 TINYINT DEFAULT 0, fldMacAdd3 TINYINT DEFAULT 0, "
    "fldMacAdd4 TINYINT DEFAULT 0, fldMacAdd5 TINYINT DEFAULT 0, fldMacAdd6 TINYINT DEFAULT 0, "
    "fldState TINYINT DEFAULT 0";

const char *const remoteDataColumns =
    "fldRemoteNo SMALLINT NOT NULL PRIMARY KEY, fldStartChime TINYINT DEFAULT 0, fldMessage TINYINT DEFAULT 0, "
    "fldMsgRepeat TINYINT DEFAULT 0, fldEndChime TINYINT DEFAULT 0, fldState TINYINT DEFAULT 0";

} // namespace

const QStringList &adapterTableNames()
{
    // Built on the first call and kept, so the returned reference stays valid.
    static const QStringList names{QzTable::SettingQZ, QzTable::MonitorQZ, QzTable::RemoteData};
    return names;
}

bool isAdapterListTable(const QString &table)
{
    // QString compares by case here, though SQLite itself does not for table names.
    return table == QzTable::SettingQZ || table == QzTable::MonitorQZ;
}

void createAdapterTables(Database &db)
{
    // The commit comes last, after all three statements have gone through. CREATE TABLE without IF
    // NOT EXISTS fails on a table that is already there.
    Transaction transaction(db);
    for (const QString &table : {QzTable::SettingQZ, QzTable::MonitorQZ})
        db.execute(QStringLiteral("CREATE TABLE %1 (%2)").arg(table, QLatin1String(adapterListColumns)));
    db.execute(QStringLiteral("CREATE TABLE %1 (%2)").arg(QzTable::RemoteData, QLatin1String(remoteDataColumns)));
    transaction.commit();
}
