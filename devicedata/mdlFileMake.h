#pragma once
// The rules of the device-data screen: the schedule name the unit can show, and the making of
// "SCHEDULE.DAT" in a target folder after the data check.

#include "devicedata/mdlDataCheck.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

// The schedule name as the unit stores it: without surrounding blanks, full-width letters,
// digits, symbols and katakana narrowed. Empty when a character is not one of the unit's
// (printable ASCII and half-width katakana), so the name is never sent in a garbled form.
std::optional<QString> gfnCheckScheduleName(const QString &typed);

// The schedule file a make writes into `folder`.
QString gfnsScheduleFilePath(const QString &folder);

// Shows the warning list of a check whose result asks for it; true when the operator went back.
using WarningListPrompt = std::function<bool(const DataCheckResult &)>;

// Makes `folder` + "SCHEDULE.DAT" from the working project "QVR-PC.dat": data check (the list
// shown through `showList` when the check asks for it), the image in "Temp.dat", then the
// finished file (stamped header, database appended) put in place in one rename, so an old file
// there stays whole until the new one is complete. The old files the operator let go
// (`oldFiles`) are deleted just before that, once nothing more is asked. A write into the unit
// gives `unitSounds` to the check. False when the operator went back from the list; nothing is
// written or deleted then. Progress goes to the progress dialog (10 to 100), and a cancel there
// throws InternalCancel. File and database errors reach the caller.
bool gfnfMakeScheduleFile(const QString &folder, const QString &scheduleName, const WarningListPrompt &showList,
                          const QStringList &oldFiles = {}, const UnitSoundState *unitSounds = nullptr);
