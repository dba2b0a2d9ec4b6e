#pragma once
// The rules of the data-read screen that need no window: what the unit's file information says
// about its schedule and sounds, the history file's name, the progress plan of a sound, the
// text of a missing sound, and the storing of what the unit sends: chunk streams staged in
// "TempNET.dat", then put in place in one step so that a failure never costs the old file.
//
// Store failures throw QvrError with the file error number and its description.

#include <QByteArray>
#include <QString>
#include <functional>

#include "session/mdlSoundList.h"

// The four schedule labels, from an 0xA2 frame as received.
struct UnitScheduleLabels {
    QString file;     // the schedule's name, not trimmed
    QString type;     // "学校用", "一般用" or "？？？"
    QString version;  // "1.20", or "1.20.00" in debug mode
    QString update;   // "yyyy/MM/dd HH:mm:ss"
};
UnitScheduleLabels gfnUnitScheduleLabels(const QByteArray &frame, bool debug);

// Sound `soundId` (chime n, message 100 + n) as the 0xA2 frame describes it; a duration
// below 1 or an unknown quality code is a row without a sound.
SoundListRow gfnUnitSoundRow(const QByteArray &frame, int soundId);

// The history file name rule: blanks trimmed and ".csv" appended unless the name ends in it
// (any case). `name` receives the name to use and show. Returns 0 when the name is good, else
// the message to show: 89 (empty, or ".csv" alone) or 91 (a character a file name cannot hold).
int gfniCheckHistoryName(QString &name);

// Progress steps planned for a sound of `size` bytes: size ÷ 102,400 + 0.5, halves to even.
int gfniSoundSteps(qint64 size);

// "指定されたチャイム(16)が本体に存在しません。" CR LF and the question to go on, or the
// notice that the read ends when the sound was the last of the list.
QString gfnsMissingSoundText(int soundId, bool last);

// Staging of one chunk stream: chunk 1 starts the file afresh, each chunk appends its payload
// (frame bytes 24 to the end).
void gsbStageChunk(const QString &stagingPath, const QByteArray &frame, qint16 chunkNo);

// Replaces `target` with a copy of `source` through a scratch file beside it; the old target
// stays when anything fails.
void gsbReplaceWithCopy(const QString &source, const QString &target);

// Puts `staged` in place of `target` in one rename (across file systems, a safe copy and the
// staged file removed); the old target stays when anything fails.
void gsbReplaceWithStaged(const QString &staged, const QString &target);

// Writes the WAV of a received sound file (`staged`, as the unit sent it) over `wavePath`; the
// old WAV stays when anything fails.
void gsbStoreReceivedWave(const QString &staged, const QString &wavePath);

// Whether an existing file may be written, tested without changing it; false and the error's
// text "description(n)" in `error` when it may not.
bool gfnfHistoryWritable(const QString &path, QString &error);

// Tests make a store fail: every store into a path for which the hook returns an error number
// throws that file error. An empty hook removes it.
void gsbSetStoreFault(std::function<int(const QString &path)> fault);
