#pragma once
// The checks after a fault run that need the program's state: what the clerk can use, and what
// the program folder holds.

#include <QMap>
#include <QString>
#include <QStringList>

// How soon after an input, a box's answer or the flow's end the clerk can use the window in front.
constexpr int kUsableWithinMs = 1000;

// What makes the window in front unusable (a disabled form or a form whose every control is
// disabled, a busy pointer, a box counted open that is not shown); empty when it is usable.
QString unusableFront();
// The same while a flow runs: a modal window shown in front (the next box, a progress or
// connecting dialog) is what the clerk faces, so it alone is judged.
QString unusableFrontDuringRun();

// The program folder's contents: one entry per file (its digest), a database one per table (its
// rows' digest), keyed by the path in the folder ("QVR-PC.dat#tblHoliday"); files or tables
// matching an allowed pattern are left out.
using FolderSnapshot = QMap<QString, QString>;
FolderSnapshot snapshotFolder(const QString &folder, const QStringList &allowed);
// Several folders in one snapshot: the first (the program folder) keyed as above, each other's
// keys led by its folder's name ("E/QVR-X740/SCHEDULE.DAT").
FolderSnapshot snapshotFolders(const QStringList &folders, const QStringList &allowed);
// The flow's other folders alone (the program folder, first, left out), keyed as above.
FolderSnapshot snapshotOtherFolders(const QStringList &folders, const QStringList &allowed);
// The entries of `after` that hold none of the whole contents (as before the run, when the fault
// fired, after the fault-free run).
QStringList halfWritten(const QList<FolderSnapshot> &whole, const FolderSnapshot &after);
