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
// missing, shorter than its 64-byte header or is no sound file of this unit ("QVR-X740" +
// "ONGN"), and the row then has kind 0 and no figures. The size is the header's (16-19) and the duration its 20-23 while the file is
// exactly header + samples; otherwise the samples are what the file holds after its header
// and the duration follows from them (ms, halves to even). Read errors reach the caller.
SoundListRow gfnLocalSoundRow(const QString &folder, int soundId, bool &present);

// Whether a file of the folder may go to the unit as it stands: its header and its length
// agree, so the unit receives a whole file. "SCHEDULE.DAT": tag "QVR-X740", type "DATA" or
// "SCHL", image length 65,472 at 16-19, and the whole length at 60-63 equal to the file's (and
// above the image's 65,536), and from byte 65,536 a whole project database that passes
// verifyProjectDatabase. A sound file: tag "QVR-X740" + "ONGN", a known format code at 32,
// and sample length at 16-19 equal to the file's length less its 64-byte header. No byte sum
// is checked. False too for a file that cannot be read.
bool gfnfScheduleFileSendable(const QString &path);
bool gfnfSoundFileSendable(const QString &path);
