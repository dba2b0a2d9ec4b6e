/*
 * Builds the list of preset table names once and creates a table of the same form for each name in
 * it, so the schema and other users of the list share one set of names and one order.
 */
#include "core/CommentSchema.h"

#include "platform/Database.h"

const QStringList &commentTableNames()
{
    static const QStringList names = [] {
        const char *const kinds[] = {"Message", "Chime", "Pattern", "Broadcast", "Bgm", "Base", "Holiday", "Year"};
        QStringList list;
        // The edition is the outer loop: tblSchoolMessage to tblSchoolYear come first, then
        // tblGeneralMessage to tblGeneralYear.
        for (const char *edition : {"School", "General"})
            for (const char *kind : kinds)
                list << QStringLiteral("tbl%1%2").arg(QLatin1String(edition), QLatin1String(kind));
        return list;
    }();
    return names;
}

void createCommentTables(Database &db)
{
    Transaction transaction(db);
    // fldComment2 is an empty text, never Null, in the row of an entry without sub-entries:
    // the readers compare it with "".
    for (const QString &table : commentTableNames())
        db.execute(QStringLiteral("CREATE TABLE %1 (fldNo INTEGER NOT NULL PRIMARY KEY, "
                                  "fldComment1 TEXT NOT NULL DEFAULT '', fldComment2 TEXT NOT NULL DEFAULT '', "
                                  "fldCommentQVR TEXT NOT NULL DEFAULT '')")
                       .arg(table));
    transaction.commit();
}
