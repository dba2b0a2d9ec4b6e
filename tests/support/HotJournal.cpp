#include "tests/support/HotJournal.h"

#include <QFile>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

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
    return QFile::exists(path + QStringLiteral("-journal"));
}
