#include "platform/MasterJournals.h"

#include "platform/Database.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QtEndian>
#include <algorithm>

namespace {
const QString kJournalSuffix = QStringLiteral("-journal");
// The first bytes of a journal whose header has been written, and the last of the record
// that names its master journal.
const QByteArray kJournalMagic = QByteArrayLiteral("\xd9\xd5\x05\xf9\x20\xa1\x63\xd7");
// The record at a journal's end: the lock page's number, the name, then the name's length
// (4 bytes), the sum of its bytes (4) and the magic (8).
constexpr qint64 kPointerHead = 4;
constexpr qint64 kPointerTail = 16;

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

// A journal as SQLite reads it when it opens the database beside it.
struct Journal {
    bool hot = false;           // its header is written: the database is rolled back from it
    QString masterJournal;      // the master journal named at its end, or empty
    qint64 withoutPointer = 0;  // the journal's size without that record
};

quint32 bigEndianAt(const QByteArray &bytes, qint64 at)
{
    return qFromBigEndian<quint32>(bytes.constData() + at);
}

// Until its header is written a journal undoes nothing, though the record at its end may
// already name a master journal: SQLite then ignores it, and so does this.
Journal readJournal(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.read(kJournalMagic.size()) != kJournalMagic)
        return {};
    Journal journal;
    journal.hot = true;
    const qint64 size = file.size();
    if (size < kJournalMagic.size() + kPointerTail || !file.seek(size - kPointerTail))
        return journal;
    const QByteArray tail = file.read(kPointerTail);
    if (tail.size() != kPointerTail || tail.mid(8) != kJournalMagic)
        return journal;
    const quint32 length = bigEndianAt(tail, 0);
    if (length == 0 || length > size - kPointerTail - kPointerHead || !file.seek(size - kPointerTail - length))
        return journal;
    const QByteArray name = file.read(length);
    // Summed as SQLite sums it, byte by byte as plain chars; a record that fails the sum names nothing.
    quint32 sum = bigEndianAt(tail, 4);
    for (const char byte : name)
        sum -= byte;
    if (name.size() != qsizetype(length) || sum != 0)
        return journal;
    // Read up to a zero byte, should the name hold one.
    journal.masterJournal = QFile::decodeName(name.constData());
    journal.withoutPointer = size - kPointerTail - length - kPointerHead;
    return journal;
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
        const QString self = QFileInfo(path).canonicalFilePath();
        // The journals are named by the paths they had when the transaction began; in a folder
        // copied or moved since, they are the files of the same names here. Files elsewhere
        // belong to another folder's transaction and are never touched.
        QStringList journals;
        for (const QString &named : journalsNamedIn(path)) {
            const QString journal = dir.filePath(QFileInfo(named).fileName());
            if (journal.endsWith(kJournalSuffix) && !journals.contains(journal))
                journals << journal;
        }
        auto namesThis = [&](const Journal &journal) {
            return journal.hot && QFileInfo(journal.masterJournal).fileName() == name;
        };
        for (const QString &journal : journals) {
            const QString database = journal.chopped(kJournalSuffix.size());
            if (!QFileInfo::exists(database))
                continue;
            const Journal read = readJournal(journal);
            // A journal copied from another folder names that folder's master journal, which
            // SQLite would follow there. This folder's own stands for it: without the record the
            // journal is rolled back as it is.
            if (namesThis(read) && QFileInfo(read.masterJournal).canonicalFilePath() != self
                && !QFile::resize(journal, read.withoutPointer))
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
        const bool stillNamed = std::any_of(journals.begin(), journals.end(),
                                            [&](const QString &journal) { return namesThis(readJournal(journal)); });
        if (!stillNamed)
            QFile::remove(path);
    }
}
