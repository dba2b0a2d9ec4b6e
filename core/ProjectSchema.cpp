#include "core/ProjectSchema.h"

#include "platform/Database.h"

#include <QFileInfo>
#include <QSet>

namespace {

struct TableDefinition {
    const char *name;
    const char *body;   // the column list and keys between the parentheses of CREATE TABLE
    const char *index;  // columns of a lookup index, or nullptr
};

// Keys are declared only where every writer keeps one row per key; the step and BGM tables
// get a plain index, since the chain repairs renumber rows one by one and may pass through
// a moment with two rows on one position.
const TableDefinition projectTables[] = {
    {"tblChime",
     "fldCh SMALLINT NOT NULL PRIMARY KEY, fldRepeat SMALLINT DEFAULT 1, "
     "fldComment TEXT DEFAULT '', fldCommentQVR TEXT DEFAULT ''",
     nullptr},
    {"tblMessage",
     "fldCh SMALLINT NOT NULL PRIMARY KEY, fldComment TEXT DEFAULT '', fldCommentQVR TEXT DEFAULT ''",
     nullptr},
    {"tblDayPattern",
     "fldPatternNo SMALLINT NOT NULL PRIMARY KEY, fldPatternName TEXT DEFAULT '', "
     "fldPatternNameQVR TEXT DEFAULT '', fldProgramStep BOOLEAN DEFAULT 0, fldTotalTime SMALLINT DEFAULT 0",
     nullptr},
    {"tblBroadcast",
     "fldPatternNo SMALLINT NOT NULL, fldHour SMALLINT DEFAULT 0, fldMinute SMALLINT DEFAULT 0, "
     "fldSecond SMALLINT DEFAULT 0, fldJoinSeq SMALLINT DEFAULT 0, fldJoinFlg SMALLINT DEFAULT 0, "
     "fldComment TEXT DEFAULT '', fldChime SMALLINT DEFAULT 0, fldMessage SMALLINT DEFAULT 0, "
     "fldMesRepeat SMALLINT DEFAULT 1, fldTimeStamp SMALLINT DEFAULT 0",
     "fldPatternNo, fldHour, fldMinute, fldSecond, fldJoinSeq"},
    {"tblBgm",
     "fldPatternNo SMALLINT NOT NULL, fldStartHour SMALLINT DEFAULT 0, fldStartMinute SMALLINT DEFAULT 0, "
     "fldStartSecond SMALLINT DEFAULT 0, fldEndHour SMALLINT DEFAULT 0, fldEndMinute SMALLINT DEFAULT 0, "
     "fldEndSecond SMALLINT DEFAULT 0, fldComment TEXT DEFAULT '', fldMessage SMALLINT DEFAULT 0",
     "fldPatternNo, fldStartHour, fldStartMinute, fldStartSecond"},
    {"tblInterval",
     "fldPatternNo SMALLINT NOT NULL PRIMARY KEY, fldStartHour SMALLINT DEFAULT 0, "
     "fldStartMinute SMALLINT DEFAULT 0, fldStartSecond SMALLINT DEFAULT 0, fldEndHour SMALLINT DEFAULT 0, "
     "fldEndMinute SMALLINT DEFAULT 0, fldEndSecond SMALLINT DEFAULT 0, fldInterval SMALLINT DEFAULT 1, "
     "fldBroadcast1 SMALLINT DEFAULT 0, fldBroadcast2 SMALLINT DEFAULT 0, fldBroadcast3 SMALLINT DEFAULT 0, "
     "fldBroadcast4 SMALLINT DEFAULT 0, fldBroadcast5 SMALLINT DEFAULT 0, fldBroadcast6 SMALLINT DEFAULT 0",
     nullptr},
    {"tblYear",
     "fldYear SMALLINT NOT NULL, fldMonth SMALLINT NOT NULL, fldDay SMALLINT NOT NULL, "
     "fldComment TEXT NOT NULL DEFAULT '', fldPattern TINYINT DEFAULT 0, "
     "PRIMARY KEY (fldYear, fldMonth, fldDay)",
     nullptr},
    {"tblBase",
     "fldMonth SMALLINT NOT NULL, fldWeekNo SMALLINT NOT NULL, fldWeek SMALLINT NOT NULL, "
     "fldPattern SMALLINT DEFAULT 255, fldComment TEXT NOT NULL DEFAULT '', "
     "PRIMARY KEY (fldMonth, fldWeekNo, fldWeek)",
     nullptr},
    {"tblSyukujitu",
     "fldMonth SMALLINT NOT NULL, fldDay SMALLINT NOT NULL, fldName TEXT NOT NULL DEFAULT '', "
     "fldSyukujitu SMALLINT DEFAULT 255, fldMonday SMALLINT DEFAULT 255, fldSunday SMALLINT DEFAULT 255, "
     "PRIMARY KEY (fldMonth, fldDay)",
     nullptr},
    {"tblHoliday",
     "fldMonth SMALLINT NOT NULL, fldDay SMALLINT NOT NULL, fldPattern SMALLINT DEFAULT 0, "
     "fldComment TEXT NOT NULL DEFAULT '', PRIMARY KEY (fldMonth, fldDay)",
     nullptr},
    {"tblSetting",
     "fldItem TEXT NOT NULL PRIMARY KEY, fldSettingNo SMALLINT NOT NULL, "
     "fldValue1 TINYINT DEFAULT 255, fldValue2 TINYINT DEFAULT 255, fldValue3 TINYINT DEFAULT 255, "
     "fldValue4 TINYINT DEFAULT 255, fldMode SMALLINT DEFAULT 0",
     "fldSettingNo"},
    {"tblUsePattern", "fldPattern SMALLINT NOT NULL PRIMARY KEY, fldUse BOOLEAN DEFAULT 0", nullptr},
    {"tblUseChime", "fldCh SMALLINT NOT NULL PRIMARY KEY, fldUse TINYINT DEFAULT 0", nullptr},
    {"tblUseMessage", "fldCh SMALLINT NOT NULL PRIMARY KEY, fldUse TINYINT DEFAULT 0", nullptr},
};

// What the program relies on in one table: its columns and its key, names in lower case
// (SQLite compares them so).
struct TableShape {
    QString name;
    QSet<QString> columns;
    QSet<QString> key;   // empty for a table without a key
};

TableShape shapeOf(Database &db, const QString &table)
{
    TableShape shape{table, {}, {}};
    for (Statement info(db, QStringLiteral("SELECT name, pk FROM pragma_table_info(?)"), {table}); info.next();) {
        const QString column = info.value(0).toString().toLower();
        shape.columns.insert(column);
        if (info.intValue(1) > 0)
            shape.key.insert(column);
    }
    return shape;
}

// Every set of columns the table keeps unique: its primary key and its unique indexes.
QList<QSet<QString>> uniqueKeys(Database &db, const TableShape &table)
{
    QList<QSet<QString>> keys;
    if (!table.key.isEmpty())
        keys << table.key;
    QStringList indexes;
    for (Statement list(db, QStringLiteral("SELECT name FROM pragma_index_list(?) WHERE \"unique\" = 1"), {table.name});
         list.next();)
        indexes << list.value(0).toString();
    for (const QString &index : indexes) {
        QSet<QString> columns;
        for (Statement info(db, QStringLiteral("SELECT name FROM pragma_index_info(?)"), {index}); info.next();)
            columns.insert(info.value(0).toString().toLower());
        keys << columns;
    }
    return keys;
}

// The shapes of the project tables as this program creates them, read once from an empty
// database made in memory.
const QList<TableShape> &projectShapes()
{
    static const QList<TableShape> shapes = [] {
        Database db(QStringLiteral(":memory:"), Database::Mode::Create);
        createProjectTables(db);
        QList<TableShape> list;
        for (const TableDefinition &table : projectTables)
            list << shapeOf(db, QLatin1String(table.name));
        return list;
    }();
    return shapes;
}

QString joined(const QSet<QString> &names)
{
    QStringList list(names.begin(), names.end());
    list.sort();
    return list.join(QStringLiteral(", "));
}

} // namespace

const QStringList &projectTableNames()
{
    static const QStringList names = [] {
        QStringList list;
        for (const TableDefinition &table : projectTables)
            list << QLatin1String(table.name);
        return list;
    }();
    return names;
}

void createProjectTables(Database &db, SettingHints hints)
{
    Transaction transaction(db);
    for (const TableDefinition &table : projectTables) {
        QString body = QLatin1String(table.body);
        if (hints == SettingHints::With && qstrcmp(table.name, "tblSetting") == 0)
            body += QLatin1String(", fldHint TEXT DEFAULT ''");
        db.execute(QStringLiteral("CREATE TABLE %1 (%2)").arg(QLatin1String(table.name), body));
        if (table.index)
            db.execute(QStringLiteral("CREATE INDEX idx_%1 ON %1 (%2)")
                           .arg(QLatin1String(table.name), QLatin1String(table.index)));
    }
    transaction.commit();
}

void verifyProjectDatabase(const QString &path)
{
    Database db(path, Database::Mode::ReadOnly);
    const QString check = db.scalar(QStringLiteral("PRAGMA integrity_check(1)")).toString();
    if (check != u"ok")
        throw DbError(DbErrorNo::Corrupted, QStringLiteral("データベースが壊れています。(%1)").arg(check));
    // A file cut short inside its last page reads as if the missing bytes were zeros, which
    // the page check cannot tell from data.
    const qint64 pages = db.scalar(QStringLiteral("PRAGMA page_count")).toLongLong();
    const qint64 pageSize = db.scalar(QStringLiteral("PRAGMA page_size")).toLongLong();
    if (const qint64 size = QFileInfo(path).size(); size < pages * pageSize)
        throw DbError(DbErrorNo::Corrupted, QStringLiteral("データベースが壊れています。(ファイルサイズ %1)").arg(size));
    for (const TableShape &expected : projectShapes()) {
        if (!db.tableExists(expected.name))
            throw DbError(DbErrorNo::TableNotFound, QStringLiteral("テーブル %1 がありません。").arg(expected.name));
        const TableShape found = shapeOf(db, expected.name);
        const QSet<QString> missing = expected.columns - found.columns;
        if (!missing.isEmpty())
            throw DbError(DbErrorNo::FieldNotFound,
                          QStringLiteral("テーブル %1 にフィールド %2 がありません。").arg(expected.name, joined(missing)));
        if (!expected.key.isEmpty() && !uniqueKeys(db, found).contains(expected.key))
            throw DbError(DbErrorNo::Corrupted,
                          QStringLiteral("テーブル %1 にキー (%2) がありません。").arg(expected.name, joined(expected.key)));
    }
}
