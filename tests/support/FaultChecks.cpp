/*
 * Checks what a fault leaves behind, on the screen and on disk. The screen checks return an empty
 * string when the program can be used, otherwise the reason, and unusableAfterSettling() repeats
 * such a check until it passes or time runs out. The disk checks compare snapshots, which map each
 * file, or each table of a database as "file#table", to a digest. halfWritten() judges those
 * entries one by one, while splitSets() and brokenSet() judge files that must change together.
 * Snapshots are comparable only when taken with the same folder order and the same allowed
 * patterns.
 */
#include "tests/support/FaultChecks.h"

#include "core/frmMsgBox.h"
#include "platform/Database.h"
#include "tests/support/TestWait.h"
#include "tests/support/UnstarvedClock.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QHash>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QRegularExpression>
#include <algorithm>
#include <sqlite3.h>

namespace {

bool busy(const QWidget *window)
{
    // Without the attribute, cursor() reports the pointer inherited from a parent, so only a wait
    // cursor set on this window itself counts.
    return window->testAttribute(Qt::WA_SetCursor) && window->cursor().shape() == Qt::WaitCursor;
}

// A window the clerk can use: enabled, not under the busy pointer, and with a control to use
// where it has controls.
QString unusable(const QWidget *window)
{
    const QString name = window->objectName().isEmpty() ? QString::fromLatin1(window->metaObject()->className())
                                                        : window->objectName();
    if (!window->isEnabled())
        return name + QStringLiteral(" is disabled");
    if (busy(window))
        return name + QStringLiteral(" is under the busy pointer");
    bool controls = false;
    for (const QWidget *control : window->findChildren<QWidget *>()) {
        if (!qobject_cast<const QAbstractButton *>(control) && !qobject_cast<const QLineEdit *>(control))
            continue;
        // isVisibleTo() asks whether the control would show if the window did, so deliberately
        // hidden controls neither save nor condemn a window.
        if (!control->isVisibleTo(window))
            continue;
        controls = true;
        if (control->isEnabled())
            return {};
    }
    // A window with no visible button or line edit counts as usable, since there is nothing in it
    // to be disabled.
    return controls ? name + QStringLiteral(" has every control disabled") : QString();
}

QStringList frontWindows()
{
    QStringList faults;
    for (QWidget *top : QApplication::topLevelWidgets()) {
        if (!top->isVisible() || top->windowType() == Qt::Popup || top->windowType() == Qt::ToolTip)
            continue;
        if (auto *main = qobject_cast<QMainWindow *>(top)) {
            // Of the screens inside the main window, the one in front.
            if (auto *area = qobject_cast<QMdiArea *>(main->centralWidget())) {
                // Stacking order runs from the bottom up, so after the hidden screens are removed
                // the last one is in front. With none left, the main window adds no fault.
                QList<QMdiSubWindow *> screens = area->subWindowList(QMdiArea::StackingOrder);
                screens.removeIf([](QMdiSubWindow *w) { return !w->isVisible(); });
                if (!screens.isEmpty())
                    faults << unusable(screens.last()->widget());
            }
            continue;
        }
        faults << unusable(top);
    }
    // Usable windows added empty strings; they must go, or the joined text would not be empty when
    // all is well.
    faults.removeAll(QString());
    return faults;
}

// A wildcard pattern, compiled once: every snapshot matches each file and table against the
// flow's few patterns.
const QRegularExpression &wildcard(const QString &pattern)
{
    // The cache lives as long as the program. The returned reference may be invalidated by the
    // next insertion, so a caller must finish with it before asking for another pattern, as
    // matches() does.
    static QHash<QString, QRegularExpression> compiled;
    auto found = compiled.find(pattern);
    if (found == compiled.end())
        found = compiled.insert(pattern, QRegularExpression(QRegularExpression::wildcardToRegularExpression(pattern),
                                                            QRegularExpression::CaseInsensitiveOption));
    return *found;
}

bool matches(const QString &key, const QStringList &patterns)
{
    // A pattern may name the whole relative key or just its last part: "a.db" matches both "a.db"
    // and "sub/a.db".
    const QString name = key.section(QLatin1Char('/'), -1);
    return std::any_of(patterns.begin(), patterns.end(), [&](const QString &pattern) {
        const QRegularExpression &re = wildcard(pattern);
        return re.match(key).hasMatch() || re.match(name).hasMatch();
    });
}

// The rows of a table (`entry`, "file#table") that a flow fills with a value it picks afresh in
// each run: the conditions of the allowed entries "file#table:condition" that name it.
QStringList perRunRows(const QString &entry, const QStringList &allowed)
{
    QStringList conditions;
    // Only the part before the first colon is matched against the table. From "a.db#Log:Day > 5"
    // the entry "a.db#Log" yields the condition "Day > 5", which goes into the SQL as it stands.
    for (const QString &pattern : allowed)
        if (const qsizetype colon = pattern.indexOf(u':'); colon > 0 && matches(entry, {pattern.left(colon)}))
            conditions << pattern.mid(colon + 1);
    return conditions;
}

// One digest per table, of its rows in a fixed order; the rows picked afresh in each run count
// by their number alone.
void snapshotTables(const QString &path, const QString &key, const QStringList &allowed, FolderSnapshot &into)
{
    try {
        Database db(path, Database::Mode::ReadOnly);
        QStringList tables;
        Statement list(db, QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name"));
        while (list.next())
            tables << list.value(0).toString();
        for (const QString &table : tables) {
            const QString entry = key + QLatin1Char('#') + table;
            if (matches(entry, allowed))
                continue;
            QStringList rows;
            QString where;
            if (const QStringList perRun = perRunRows(entry, allowed); !perRun.isEmpty()) {
                where = QStringLiteral(" WHERE NOT ((%1))").arg(perRun.join(QStringLiteral(") OR (")));
                // Counting these rows still reveals one that is missing or doubled, though their
                // values differ between runs.
                rows << QStringLiteral("per-run rows: ")
                            + db.scalar(QStringLiteral("SELECT COUNT(*) FROM \"%1\" WHERE (%2)").arg(table, perRun.join(QStringLiteral(") OR ("))))
                                  .toString();
            }
            Statement select(db, QStringLiteral("SELECT * FROM \"%1\"").arg(table) + where);
            while (select.next()) {
                QStringList cells;
                for (int c = 0; c < select.columnCount(); ++c)
                    cells << select.value(c).toString();
                // The separators keep cell borders in the digest: "ab", "c" and "a", "bc" would
                // otherwise give the same text.
                rows << cells.join(QChar(0x1F));
            }
            // A SELECT without ORDER BY promises no order, so the rows are sorted here to make
            // equal contents give equal digests.
            rows.sort();
            into[entry] = digest(rows.join(QChar(0x1E)).toUtf8());
        }
    } catch (const DbError &e) {
        // The entry carries the file's key without a table, beside the digests of tables read
        // before the error. It therefore differs from any snapshot in which the database could be
        // read.
        into[key] = QStringLiteral("unreadable: ") + e.description();
    }
}

} // namespace

QString digest(const QByteArray &bytes)
{
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha1).toHex());
}

QString unusableFront()
{
    if (QApplication::overrideCursor() && QApplication::overrideCursor()->shape() == Qt::WaitCursor)
        return QStringLiteral("the busy pointer is over the program");
    int boxesShown = 0;
    for (QWidget *top : QApplication::topLevelWidgets())
        boxesShown += qobject_cast<frmMsgBox *>(top) && top->isVisible();
    // The box's own count and the visible widgets must agree; a box counted open but not shown
    // would otherwise go unnoticed.
    if (frmMsgBox::isLoaded() && boxesShown == 0)
        return QStringLiteral("a box is counted open that is not shown");
    return frontWindows().join(QStringLiteral("; "));
}

QString unusableFrontDuringRun()
{
    // A modal window blocks input to the others, so while one is visible it alone has to be
    // usable.
    QWidget *modal = QApplication::activeModalWidget();
    if (!modal || !modal->isVisible())
        return unusableFront();
    return unusable(modal);
}

QString unusableAfterSettling(const std::function<QString()> &check, const std::function<bool()> &atWork, int longestMs)
{
    QString front;
    UnstarvedClock clock;
    clock.start();
    (void)testWaitFor(
        [&] {
            // Work in progress restarts the clock, so the kUsableWithinMs allowance runs only from
            // the last moment atWork() was true. longestMs bounds the whole wait, and the last
            // result of the check is returned.
            if (atWork && atWork())
                clock.start();
            return (front = check()).isEmpty() || clock.elapsed() > kUsableWithinMs;
        },
        longestMs);
    return front;
}

bool inTheStoragesWords(const QString &boxText)
{
    static const QStringList words = [] {
        QStringList texts;
        for (int code : {SQLITE_FULL, SQLITE_BUSY, SQLITE_READONLY, SQLITE_IOERR, SQLITE_NOTADB, SQLITE_CORRUPT})
            texts << QString::fromUtf8(sqlite3_errstr(code));
        return texts;
    }();
    // A box opening with this prefix is refused even when it contains one of SQLite's messages.
    return !boxText.startsWith(QStringLiteral("重大なエラー"))
           && std::any_of(words.begin(), words.end(), [&](const QString &text) { return boxText.contains(text); });
}

FolderSnapshot snapshotFolder(const QString &folder, const QStringList &allowed)
{
    FolderSnapshot snapshot;
    const QDir root(folder);
    QDirIterator files(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString path = files.next();
        const QString key = root.relativeFilePath(path);
        // SQLite's side files come and go with its connections, so they get no entries of their
        // own.
        if (matches(key, allowed) || key.endsWith(QLatin1String("-journal")) || key.endsWith(QLatin1String("-wal"))
            || key.endsWith(QLatin1String("-shm")))
            continue;
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            snapshot[key] = QStringLiteral("unreadable");
            continue;
        }
        const QByteArray bytes = file.readAll();
        // The file's header decides, not its extension. Databases are compared by rows, because
        // their bytes can differ while the contents are equal.
        if (bytes.startsWith(QByteArrayLiteral("SQLite format 3")))
            snapshotTables(path, key, allowed, snapshot);
        else
            snapshot[key] = digest(bytes);
    }
    return snapshot;
}

QStringList halfWritten(const QList<FolderSnapshot> &whole, const FolderSnapshot &after)
{
    QStringList keys = after.keys();
    for (const FolderSnapshot &snapshot : whole)
        keys += snapshot.keys();
    keys.removeDuplicates();
    keys.sort();
    QStringList faults;
    const QString none = QStringLiteral("(none)");
    for (const QString &key : keys) {
        const QString now = after.value(key, none);
        // Each key needs a match in just one whole snapshot, and a missing key counts as "(none)".
        // Entries from different snapshots may therefore mix: with A=1, B=1 before and A=2, B=2
        // after, A=2, B=1 passes but A=3 is reported.
        if (std::none_of(whole.begin(), whole.end(), [&](const FolderSnapshot &s) { return s.value(key, none) == now; }))
            faults << key;
    }
    return faults;
}

FolderSnapshot snapshotFolders(const QStringList &folders, const QStringList &allowed)
{
    // The first folder's keys stay bare and the others get their folder's name in front, a layout
    // splitSets() and outsideSets() rely on.
    FolderSnapshot snapshot = folders.isEmpty() ? FolderSnapshot() : snapshotFolder(folders.first(), allowed);
    snapshot.insert(snapshotOtherFolders(folders, allowed));
    return snapshot;
}

FolderSnapshot snapshotOtherFolders(const QStringList &folders, const QStringList &allowed)
{
    FolderSnapshot snapshot;
    for (qsizetype i = 1; i < folders.size(); ++i) {
        // Only the last part of the path is used, so the folders need distinct names; insert()
        // replaces an entry that has the same key.
        const QString prefix = QDir(folders.at(i)).dirName() + QLatin1Char('/');
        const FolderSnapshot one = snapshotFolder(folders.at(i), allowed);
        for (auto it = one.begin(); it != one.end(); ++it)
            snapshot.insert(prefix + it.key(), it.value());
    }
    return snapshot;
}

QList<FolderSnapshot> splitSets(const FolderSnapshot &snapshot, const QStringList &folders, const QStringList &setFiles)
{
    QList<FolderSnapshot> sets(std::max<qsizetype>(folders.size(), 1));
    for (auto it = snapshot.begin(); it != snapshot.end(); ++it) {
        const QString &key = it.key();
        // Searches from the last folder down to 0, which stands for no prefix found. With folders
        // "x/a" and "x/b", the key "b/t.db#T" goes to set 1 as "t.db#T". Bare keys enter set 0
        // only if their file matches setFiles.
        qsizetype folder = folders.size() - 1;
        while (folder > 0 && !key.startsWith(QDir(folders.at(folder)).dirName() + QLatin1Char('/')))
            --folder;
        if (folder > 0)
            sets[folder].insert(key.section(u'/', 1), it.value());
        else if (matches(key.section(u'#', 0, 0), setFiles))
            sets[0].insert(key, it.value());
    }
    return sets;
}

FolderSnapshot outsideSets(FolderSnapshot snapshot, const QStringList &folders, const QStringList &setFiles)
{
    QStringList prefixes;
    for (qsizetype i = 1; i < folders.size(); ++i)
        prefixes << QDir(folders.at(i)).dirName() + QLatin1Char('/');
    // Removes exactly what splitSets() puts into a set, so the two together cover the whole
    // snapshot.
    snapshot.removeIf([&](FolderSnapshot::iterator entry) {
        const QString &key = entry.key();
        return matches(key.section(u'#', 0, 0), setFiles)
               || std::any_of(prefixes.begin(), prefixes.end(), [&](const QString &prefix) { return key.startsWith(prefix); });
    });
    return snapshot;
}

namespace {
// A snapshot's entries by file: a database's tables together.
QMap<QString, FolderSnapshot> byFile(const FolderSnapshot &snapshot)
{
    QMap<QString, FolderSnapshot> files;
    for (auto it = snapshot.begin(); it != snapshot.end(); ++it)
        files[it.key().section(u'#', 0, 0)].insert(it.key(), it.value());
    return files;
}
} // namespace

QString brokenSet(const FolderSnapshot &old, const FolderSnapshot &made, const QStringList &rewritten,
                  const FolderSnapshot &after, bool pastNoReturn)
{
    const QMap<QString, FolderSnapshot> oldFiles = byFile(old), madeFiles = byFile(made), afterFiles = byFile(after);
    QStringList names = oldFiles.keys() + madeFiles.keys() + afterFiles.keys();
    names.removeDuplicates();
    names.sort();
    QStringList differ, broken;
    bool allOld = true, allNew = true;
    for (const QString &name : names) {
        // A file absent from a snapshot yields an empty value here, so creation and deletion
        // compare like any other change.
        const FolderSnapshot was = oldFiles.value(name), newFile = madeFiles.value(name), now = afterFiles.value(name);
        // A file this run replaced is new too: a make stamps its files with the time.
        const bool isNew = now == newFile || (!now.isEmpty() && rewritten.contains(name.section(u'/', -1), Qt::CaseInsensitive));
        allOld = allOld && now == was;
        allNew = allNew && isNew;
        if (now == was)
            continue;
        const QString state = isNew ? (now.isEmpty() ? QStringLiteral("gone") : QStringLiteral("made"))
                              : now.isEmpty() ? QStringLiteral("gone")
                                              : QStringLiteral("neither");
        // Collects each file that is no longer as it was, for the message; whether it is also
        // broken is decided next.
        differ << name + QLatin1Char(' ') + state;
        // Gone: let go by the clerk only when the make deletes or rewrites it.
        if (state == QLatin1String("neither") || (state == QLatin1String("gone") && was == newFile))
            broken << differ.last();
    }
    if (allOld || allNew)
        return {};
    // Before that point any mixture is a fault: if A is made and B still old, A is reported as
    // "made". Past it the same mixture passes, and only files in neither state, or lost although
    // the make leaves them unchanged, are reported.
    if (!pastNoReturn)
        return QStringLiteral("neither the old set nor the new: ") + differ.join(QStringLiteral(", "));
    return broken.isEmpty() ? QString() : QStringLiteral("past the point of no return: ") + broken.join(QStringLiteral(", "));
}
