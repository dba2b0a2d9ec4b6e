/*
 * Keeps a transaction open from constructor to destructor, whose rollback lets the lock go.
 */
#include "tests/support/HeldDatabase.h"

HeldDatabase::HeldDatabase(const QString &path, Hold hold) : m_db(path)
{
    if (hold == Hold::Writing) {
        m_db.execute(QStringLiteral("BEGIN IMMEDIATE"));
        return;
    }
    // A plain BEGIN locks nothing yet; the read after it takes the shared lock.
    m_db.execute(QStringLiteral("BEGIN"));
    m_db.scalar(QStringLiteral("SELECT count(*) FROM sqlite_master"));
}

HeldDatabase::~HeldDatabase() { m_db.execute(QStringLiteral("ROLLBACK")); }

QString heldFileText(const QString &file) { return QStringLiteral("他のアプリケーションが使用中です: ") + file; }
