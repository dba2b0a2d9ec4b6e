#pragma once
// What the two-way transfer screen reads of its PC folder: the header of the folder's
// "SCHEDULE.DAT", and for each sound id its "ONGENnnn.DAT" as a list row, named from the
// schedule file's sound-name table.

#include "session/mdlNetReceive.h"

#include <QString>
#include <optional>

// The four schedule labels of a schedule file's header (its first 64 bytes); nothing when the
// bytes are no schedule file of this unit ("QVR-X740").
std::optional<UnitScheduleLabels> gfnLocalScheduleLabels(const QByteArray &header);

// The name of sound `soundId` in the folder's "SCHEDULE.DAT" (18 bytes at 703 + 24(id − 1)),
// trimmed; empty without the file. Read errors reach the caller.
QString fnsLocalSoundName(const QString &folder, int soundId);

// A sound file of the folder as its list row shows it: `present` is false when the file is
// missing or is no sound file of this unit ("QVR-X740" + "ONGN"), and the row then has kind 0
// and no figures. The size is the header's (16-19) and the duration its 20-23 while the file is
// exactly header + samples; otherwise the samples are what the file holds after its header
// and the duration follows from them (ms, halves to even). Read errors reach the caller.
SoundListRow gfnLocalSoundRow(const QString &folder, int soundId, bool &present);
