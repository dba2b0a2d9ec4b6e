/*
 * Runs a script on a database's bytes through a temporary file and hands back the result.
 */
#include "tests/support/AlteredDatabase.h"

#include "platform/Database.h"
#include "tests/support/ProgramFolderTest.h"

#include <QFile>
#include <QTemporaryDir>

QByteArray alteredDatabase(const QByteArray &database, const QString &script)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("altered.dat"));
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(database) != database.size())
            return {};
    }
    {
        // Scoped so the database is closed before its file is read back.
        Database db(path);
        db.executeScript(script);
    }
    return readWholeFile(path);
}
