#include "platform/MasterJournals.h"

#include "platform/Database.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>

namespace {
const QString kJournalSuffix = QStringLiteral("-journal");

// A master journal holds the names of the journals of its transaction, each ended by a zero byte.
QStringList journalsNamedIn(const QString &masterJournal)
{
    QFile file(masterJournal);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QStringList journals;
    for (const QByteArray &name : file.readAll().split('\0')) {
        if (!name.isEmpty())
            journals << QFile::decodeName(name);
    }
    return journals;
}

bool journalNames(const QString &journal, const QString &masterJournalName)
{
    QFile file(journal);
    return file.open(QIODevice::ReadOnly) && file.readAll().contains(QFile::encodeName(masterJournalName));
}
} // namespace

void rollBackInterruptedTransactions(const QString &folder)
{
    static const QRegularExpression masterJournalName(QStringLiteral("-mj[0-9A-F]{9}$"));
    const QDir dir(folder);
    for (const QString &name : dir.entryList({QStringLiteral("*-mj*")}, QDir::Files | QDir::Hidden | QDir::System)) {
        if (!masterJournalName.match(name).hasMatch())
            continue;
        const QString path = dir.filePath(name);
        const QStringList journals = journalsNamedIn(path);
        for (const QString &journal : journals) {
            if (!journal.endsWith(kJournalSuffix))
                continue;
            const QString database = journal.chopped(kJournalSuffix.size());
            if (!QFileInfo::exists(database))
                continue;
            try {
                Database db(database, Database::Mode::ReadWrite);
            } catch (const DbError &) {
                // Left as it is: the master journal stays, so the journal is still rolled back
                // the next time the file can be opened.
            }
        }
        if (!QFileInfo::exists(path))
            continue;
        const bool stillNamed = std::any_of(journals.begin(), journals.end(), [&](const QString &journal) {
            return QFileInfo::exists(journal) && journalNames(journal, name);
        });
        if (!stillNamed)
            QFile::remove(path);
    }
}
