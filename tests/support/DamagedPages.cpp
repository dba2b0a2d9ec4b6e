/*
 * Looks up each table's root page through SQLite, then overwrites those pages directly in the file
 * once the database object is out of scope.
 */
#include "tests/support/DamagedPages.h"

#include "platform/Database.h"

#include <QFile>
#include <gtest/gtest.h>

void zeroTablePages(const QString &path, const QStringList &tables)
{
    qint64 pageSize = 0;
    QList<qint64> pages;
    {
        Database db(path, Database::Mode::ReadOnly);
        pageSize = db.scalar(QStringLiteral("PRAGMA page_size")).toLongLong();
        for (const QString &table : tables)
            pages.append(db.scalar(QStringLiteral("SELECT rootpage FROM sqlite_master WHERE type = 'table' AND name = ?"),
                                   {table})
                             .toLongLong());
    }
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite)) << path.toStdString();
    for (const qint64 page : pages) {
        // Page 1 holds the header and the schema, which stay.
        ASSERT_GT(page, 1);
        // SQLite numbers pages from 1: with pages of 4096 bytes, page 3 starts at byte 8192.
        ASSERT_TRUE(file.seek((page - 1) * pageSize));
        ASSERT_EQ(file.write(QByteArray(pageSize, '\0')), pageSize);
    }
}
