#pragma once
// What the two transfer screens (data read and two-way transfer) decide alike around their
// exchanges: whether the user may work on the schedule, what a schedule file received into a
// folder would replace, and the PC-side folder they fall back on.

#include <QString>
#include <optional>
#include <vector>

class QvrError;

// What the operator is told of a file an exchange could not read or store, whichever file it
// is (the schedule, a sound, the history): the error's description followed by its number in
// parentheses.
QString gfnsFileFailureText(const QvrError &error);

// The logged-in user may work on the schedule: the master user always, another user with
// right 1 (a user whose settings cannot be read may not).
bool gfnfScheduleRight();

// What a schedule received as `path` replaces: nothing, a file, or the project being edited
// (the file `openProject` names).
enum class ScheduleTarget { None, File, OpenProject };
ScheduleTarget gfnScheduleTarget(const QString &path, const QString &openProject);
// The same for a schedule about to be received, or nothing (the operator told why) when the
// session holds no whole, checked copy of the unit's schedule (gfnfSessionScheduleWhole), or
// when it would replace the open project and the user may not work on the schedule (128).
// Whether the program folder holds the unit's schedule as the session downloaded and checked
// it: "network.tmp" together with its database "QVR-NET.dat". The session keeps both or neither,
// so a refused or unfinished download leaves nothing that could be received in its place.
bool gfnfSessionScheduleWhole(const QString &programFolder);
// What the operator is told when a receive of the schedule finds no such copy.
inline const QString kSessionScheduleMissing =
    QStringLiteral("本体のスケジュールファイルを正常に読み込めなかったため、受信できません。");

std::optional<ScheduleTarget> gfnReceivableScheduleTarget(const QString &path, const QString &openProject,
                                                          bool scheduleRight);

// One file a receive writes into the folder, in the order the writes run: the size of the new
// file and of the file it replaces (0 for none), each rounded up to the drive's cluster.
struct ReceivedFileSize {
    qint64 written = 0;
    qint64 replaced = 0;
};
// The free space a receive needs. Each file is written whole beside the one it replaces, which
// frees its room only once the new one is renamed into place; so the need is the largest, over
// the writes, of the change the files already replaced have made plus the whole file being
// written.
qint64 receiveSpaceNeeded(const std::vector<ReceivedFileSize> &writes);

// "QVR-X740" in the documents folder (core/DocumentsFolder.h), made when missing. A folder that cannot be made is told (message 92 for a
// refused access, else through the error reporter, not fatal) and its path given all the same:
// the screen shows it, and the operator may pick another.
QString gfnsDocumentsUnitFolder();
