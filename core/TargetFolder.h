#pragma once
// The wait for a folder that can take new files for the main unit, shared by the screens that
// write device data or a registration file: a ready medium, an existing folder that takes
// files, no write protection, and the operator's consent to replace the old file of the same
// name, which the make deletes only as it writes. The check starts again after the operator
// freed a write-protected medium; every refusal, and a cancel of that wait, ends in
// InternalCancel.

#include "core/MakeTarget.h"

#include <QString>
#include <functional>

class QComboBox;
class QWidget;

// The folder the main unit reads its files from, at the root of a removable medium.
inline const QString kUnitFolder = QStringLiteral("QVR-X740");

// The file, path, drive and disk errors a failed make tells the operator about with its own
// message (the rest go to the error reporter).
bool gfnfIsMakeFileError(int number);

// Runs a make inside its one failure handler: true when it ran through. A stop (the internal
// cancel) ends it silently, a screen unloaded under it ends its handler too (ScreenUnloaded), a
// file the folder does not let the account delete or replace shows message 92
// (gfnfTellRefusedAccess), any other file, path, drive or disk error shows the message numbered
// `fileErrorMessage`, a database error shows it too after the error reporter (not fatal) has
// logged it, any other error goes to the error reporter, not fatal.
bool gfnfRunMake(const std::function<void()> &make, int fileErrorMessage);

// Chooses the target on the drive selected in the box: for a removable drive, after message
// 165, "QVR-X740" at its root (created when missing); otherwise the folder the operator picks,
// starting at `lastFolder` when it lies on that drive. The target's drive is the folder's own,
// wherever the picker went. No drive selected gives message 58, a drive gone message 162; a stop
// of the operator's or of a check (told already) throws InternalCancel. A folder that cannot be
// created for another reason than a refused access throws QvrError, which the make's failure
// handler (gfnfRunMake) tells as a failed make.
MakeTarget chooseMakeTarget(const QComboBox &cboDrive, const QString &lastFolder, QWidget *owner);

struct OldFileQuestion {
    QString fileName;  // in the folder, e.g. "SCHEDULE.DAT"
    QString prompt;    // the two-line question, Yes to replace
};

// Waits for the target to take files and asks about its old file, deleting nothing: true when
// the old file is there and the operator agreed to replace it. Without a question an old file
// is not looked for. A write-protected medium is told until the operator frees it or cancels.
bool consentToReplaceOldFile(const MakeTarget &target, QWidget *owner, const OldFileQuestion *oldFile);
