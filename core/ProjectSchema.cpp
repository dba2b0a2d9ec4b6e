#include "core/ProjectSchema.h"

#include "platform/Database.h"

#include <QFileInfo>
#include <QHash>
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

// What the program relies on in one table: its columns and the sets of columns it keeps
// unique (its primary key, its unique indexes), names in lower case as SQLite compares them.
struct TableShape {
    QSet<QString> columns;
    QSet<QString> key;               // the primary key; empty for a table without one
    QList<QSet<QString>> uniqueKeys; // the primary key and every unique index
};

// The shapes of every table of the database, read in two statements.
QHash<QString, TableShape> shapesOf(Database &db)
{
    QHash<QString, TableShape> shapes;
    for (Statement column(db, QStringLiteral("SELECT m.name, c.name, c.pk FROM sqlite_master AS m, "
                                             "pragma_table_info(m.name) AS c WHERE m.type = 'table'"));
         column.next();) {
        TableShape &shape = shapes[column.value(0).toString().toLower()];
        const QString name = column.value(1).toString().toLower();
        shape.columns.insert(name);
        if (column.intValue(2) > 0)
            shape.key.insert(name);
    }
    QHash<QString, QSet<QString>> indexes;
    QHash<QString, QString> tableOfIndex;
    for (Statement column(db, QStringLiteral("SELECT m.name, i.name, c.name FROM sqlite_master AS m, "
                                             "pragma_index_list(m.name) AS i, pragma_index_info(i.name) AS c "
                                             "WHERE m.type = 'table' AND i.\"unique\" = 1"));
         column.next();) {
        const QString index = column.value(1).toString();
        tableOfIndex.insert(index, column.value(0).toString().toLower());
        indexes[index].insert(column.value(2).toString().toLower());
    }
    for (auto shape = shapes.begin(); shape != shapes.end(); ++shape)
        if (!shape->key.isEmpty())
            shape->uniqueKeys << shape->key;
    for (auto index = indexes.cbegin(); index != indexes.cend(); ++index)
        shapes[tableOfIndex.value(index.key())].uniqueKeys << index.value();
    return shapes;
}

// The shapes of the project tables as this program creates them, read once from an empty
// database made in memory.
const QHash<QString, TableShape> &projectShapes()
{
    static const QHash<QString, TableShape> shapes = [] {
        Database db(QStringLiteral(":memory:"), Database::Mode::Create);
        createProjectTables(db);
        return shapesOf(db);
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

void copyProjectTemplates(Database &db, const QString &templates)
{
    for (const QString &table : projectTableNames()) {
        const QString columns = db.fieldNames(table).join(QStringLiteral(", "));
        db.execute(QStringLiteral("INSERT INTO main.%1 (%2) SELECT %2 FROM %3.%1").arg(table, columns, templates));
    }
}

namespace {
// The checks of verifyProjectDatabase on an open database whose file holds `size` bytes.
void verifyOpenProject(Database &db, qint64 size)
{
    const QString check = db.scalar(QStringLiteral("PRAGMA integrity_check(1)")).toString();
    if (check != u"ok")
        throw DbError(DbErrorNo::Corrupted, QStringLiteral("データベースが壊れています。(%1)").arg(check));
    // A file cut short inside its last page reads as if the missing bytes were zeros, which
    // the page check cannot tell from data.
    const qint64 pages = db.scalar(QStringLiteral("PRAGMA page_count")).toLongLong();
    const qint64 pageSize = db.scalar(QStringLiteral("PRAGMA page_size")).toLongLong();
    if (size < pages * pageSize)
        throw DbError(DbErrorNo::Corrupted, QStringLiteral("データベースが壊れています。(ファイルサイズ %1)").arg(size));
    QHash<QString, TableShape> found;
    try {
        found = shapesOf(db);
    } catch (const DbError &e) {
        // A file held by another program or a failing disk is not damaged: told by its cause.
        if (e.heldByAnother() || e.systemError() != 0)
            throw;
        // A schema SQLite cannot even describe is a damaged file like any other.
        throw DbError(DbErrorNo::Corrupted, QStringLiteral("データベースが壊れています。(%1)").arg(e.description()));
    }
    for (const QString &table : projectTableNames()) {
        const TableShape &expected = projectShapes()[table.toLower()];
        const auto shape = found.constFind(table.toLower());
        if (shape == found.cend())
            throw DbError(DbErrorNo::TableNotFound, QStringLiteral("テーブル %1 がありません。").arg(table));
        const QSet<QString> missing = expected.columns - shape->columns;
        if (!missing.isEmpty())
            throw DbError(DbErrorNo::FieldNotFound,
                          QStringLiteral("テーブル %1 にフィールド %2 がありません。").arg(table, joined(missing)));
        if (!expected.key.isEmpty() && !shape->uniqueKeys.contains(expected.key))
            throw DbError(DbErrorNo::Corrupted,
                          QStringLiteral("テーブル %1 にキー (%2) がありません。").arg(table, joined(expected.key)));
    }
}
} // namespace

void verifyProjectDatabase(const QString &path)
{
    Database db(path, Database::Mode::ReadOnly);
    verifyOpenProject(db, QFileInfo(path).size());
}

void verifyProjectDatabaseImage(const QByteArray &bytes)
{
    Database db;
    db.openImage(bytes);
    verifyOpenProject(db, bytes.size());
}
