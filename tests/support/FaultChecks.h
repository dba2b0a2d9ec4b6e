#pragma once
// The checks after a fault run that need the program's state: what the clerk can use, and what
// the program folder holds.

#include <QMap>
#include <QString>
#include <QStringList>
#include <functional>

// How soon after an input, a box's answer or the flow's end the clerk can use the window in front.
constexpr int kUsableWithinMs = 1000;

// What makes the window in front unusable (a disabled form or a form whose every control is
// disabled, a busy pointer, a box counted open that is not shown); empty when it is usable.
QString unusableFront();
// The same while a flow runs: a modal window shown in front (the next box, a progress or
// connecting dialog) is what the clerk faces, so it alone is judged.
QString unusableFrontDuringRun();
// What `check` still finds once the program has had kUsableWithinMs of the processor's time
// to settle, and more while `atWork` says it waits on something outside (the unit answering),
// up to `longestMs`; empty as soon as it finds nothing.
QString unusableAfterSettling(const std::function<QString()> &check, const std::function<bool()> &atWork = {},
                              int longestMs = 10 * kUsableWithinMs);

// Whether a box's text tells a storage fault in the database's own words (English, no file
// named) rather than by its cause. The fatal report gives the error's own text by design.
bool inTheStoragesWords(const QString &boxText);

// The program folder's contents: one entry per file (its digest), a database one per table (its
// rows' digest), keyed by the path in the folder ("QVR-PC.dat#tblHoliday"); files or tables
// matching an allowed pattern are left out.
using FolderSnapshot = QMap<QString, QString>;
// The digest a snapshot keeps of an entry's bytes.
QString digest(const QByteArray &bytes);
FolderSnapshot snapshotFolder(const QString &folder, const QStringList &allowed);
// Several folders in one snapshot: the first (the program folder) keyed as above, each other's
// keys led by its folder's name ("E/QVR-X740/SCHEDULE.DAT").
FolderSnapshot snapshotFolders(const QStringList &folders, const QStringList &allowed);
// The flow's other folders alone (the program folder, first, left out), keyed as above.
FolderSnapshot snapshotOtherFolders(const QStringList &folders, const QStringList &allowed);
// The entries of `after` that hold none of the whole contents (as before the run, when the fault
// fired, after the fault-free run).
QStringList halfWritten(const QList<FolderSnapshot> &whole, const FolderSnapshot &after);

// The sets a make writes, out of a snapshot of the watched folders: the program folder's files
// that match `setFiles`, then each of the flow's other folders, one snapshot each, keyed as in
// snapshotFolder.
QList<FolderSnapshot> splitSets(const FolderSnapshot &snapshot, const QStringList &folders, const QStringList &setFiles);
// `snapshot` without the entries the sets hold: the other folders' and the program folder's
// set files.
FolderSnapshot outsideSets(FolderSnapshot snapshot, const QStringList &folders, const QStringList &setFiles);
// What breaks a set: empty when `after` is the old set or the made set whole (a file this run
// replaced whole, named in `rewritten`, counts as made). Past the make's point of no return a file
// by file mix is whole too: each file (a database with every table) old or made, an old file
// gone only where the clerk let it go (the make deletes or rewrites it). Otherwise the files
// that differ from the old set.
QString brokenSet(const FolderSnapshot &old, const FolderSnapshot &made, const QStringList &rewritten,
                  const FolderSnapshot &after, bool pastNoReturn);
