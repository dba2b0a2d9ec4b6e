/*
 * Leaves a SQLite database as a crash in mid-transaction would, or builds the bytes of the
 * journals such a crash leaves. The two functions that crash fork a child, which writes through
 * SQLite and ends by _exit, so that no rollback or close removes the journal; the parent checks
 * the child's exit status, then looks for the journal on disk. The two that build journals by hand
 * only return bytes and touch no file.
 */
#include "tests/support/HotJournal.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtEndian>
#include <cstring>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {
int (*realDelete)(sqlite3_vfs *, const char *, int) = nullptr;

// Deleting the master journal is the commit point of a transaction over several files.
int killedAtCommitPoint(sqlite3_vfs *vfs, const char *name, int syncFolder)
{
    // Ending before the real delete keeps the master journal on disk; status 0 tells the parent
    // that the commit got this far.
    if (std::strstr(name, "-mj"))
        ::_exit(0);
    return realDelete(vfs, name, syncFolder);
}
} // namespace

bool leaveHotMasterJournal(const QString &path, const QString &attached, const QString &sql)
{
    const QByteArray file = QFile::encodeName(path);
    // `sql` has to change both files, the attached one as `other`: SQLite writes a master journal
    // only for a commit over several files.
    const QByteArray script = "ATTACH DATABASE '" + QFile::encodeName(attached) + "' AS other; BEGIN IMMEDIATE; "
                              + sql.toUtf8() + " COMMIT;";
    const pid_t child = ::fork();
    if (child < 0)
        return false;
    if (child == 0) {
        // Static, as SQLite keeps the pointer it is given. Registered as the default, it serves
        // the open below, which names no VFS; the parent's own stays as it was.
        static sqlite3_vfs killing = *sqlite3_vfs_find(nullptr);
        realDelete = killing.xDelete;
        killing.zName = "killedAtCommitPoint";
        killing.xDelete = killedAtCommitPoint;
        sqlite3_vfs_register(&killing, 1);
        sqlite3 *db = nullptr;
        if (sqlite3_open_v2(file.constData(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK)
            sqlite3_exec(db, script.constData(), nullptr, nullptr, nullptr);
        ::_exit(1);   // only reached when the commit did not get as far as its commit point
    }
    int status = 0;
    if (::waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return false;
    const QFileInfo main(path);
    return !main.dir().entryList({main.fileName() + QStringLiteral("-mj*")}, QDir::Files).isEmpty();
}

bool leaveHotJournal(const QString &path, const QString &sql)
{
    const QByteArray file = QFile::encodeName(path);
    // A small page cache makes SQLite write changed pages into the file before the commit.
    const QByteArray script = "PRAGMA cache_size = 10; BEGIN IMMEDIATE; " + sql.toUtf8();
    const pid_t child = ::fork();
    if (child < 0)
        return false;
    if (child == 0) {
        sqlite3 *db = nullptr;
        const bool written = sqlite3_open_v2(file.constData(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK
                             && sqlite3_exec(db, script.constData(), nullptr, nullptr, nullptr) == SQLITE_OK;
        // _exit: no close, no rollback, no exit handlers of the parent's.
        ::_exit(written ? 0 : 1);
    }
    int status = 0;
    if (::waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return false;
    // Where `sql` changed nothing, SQLite began no journal and this is false.
    return QFile::exists(path + QStringLiteral("-journal"));
}

namespace {
const QByteArray kJournalMagic = QByteArrayLiteral("\xd9\xd5\x05\xf9\x20\xa1\x63\xd7");

QByteArray bigEndian(quint32 value)
{
    QByteArray bytes(4, '\0');
    qToBigEndian(value, bytes.data());
    return bytes;
}
} // namespace

QByteArray handMadeJournal(const QByteArray &before, int pageSize, bool headerWritten, const QString &masterJournal)
{
    constexpr int kSector = 512;
    constexpr quint32 kNonce = 0x5EED1234;
    const int pages = int(before.size() / pageSize);
    // The 12 bytes are the magic (8) and the record count (4), left zero as in a header not yet
    // filled in.
    QByteArray journal = headerWritten ? kJournalMagic + bigEndian(quint32(pages)) : QByteArray(12, '\0');
    journal += bigEndian(kNonce) + bigEndian(quint32(pages)) + bigEndian(kSector) + bigEndian(quint32(pageSize));
    journal = journal.leftJustified(kSector, '\0');
    for (int page = 0; page < pages; ++page) {
        const QByteArray data = before.mid(qsizetype(page) * pageSize, pageSize);
        // Every 200th byte from the end, added to the nonce.
        quint32 sum = kNonce;
        // With 1024-byte pages this adds the bytes at 824, 624, 424, 224 and 24.
        for (int i = pageSize - 200; i > 0; i -= 200)
            sum += static_cast<unsigned char>(data[i]);
        journal += bigEndian(quint32(page + 1)) + data + bigEndian(sum);
    }
    const QByteArray name = QFile::encodeName(masterJournal);
    quint32 nameSum = 0;
    for (const char byte : name)
        nameSum += byte;
    // The page holding the byte at 1 GiB, which SQLite never journals, so its number marks the
    // master journal's name instead of a page record: 262145 with 4096-byte pages.
    const quint32 lockPage = 0x40000000u / quint32(pageSize) + 1;
    return journal + bigEndian(lockPage) + name + bigEndian(quint32(name.size())) + bigEndian(nameSum) + kJournalMagic;
}

QByteArray handMadeMasterJournal(const QStringList &journals)
{
    QByteArray bytes;
    // The zero byte ends each name, the last one too.
    for (const QString &journal : journals)
        bytes += QFile::encodeName(journal) + '\0';
    return bytes;
}
