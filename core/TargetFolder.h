#pragma once
// The wait for a folder that can take new files for the main unit, shared by the screens that
// write device data or a registration file: a ready medium, an existing folder that takes
// files, no write protection, and the operator's consent to replace the old file of the same
// name, which the make deletes only once its own checks have passed. The check starts again
// after the operator unprotected the medium; every refusal is told and ends in InternalCancel.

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

// Chooses the target folder on the drive selected in the box: for a removable drive, after
// message 165, "QVR-X740" at its root (created when missing); otherwise the folder the operator
// picks, starting at `folder` when it lies on that drive. No drive selected gives message 58, a
// drive gone message 162. On success `folder` is the target ending in the separator; false
// when the operator or a check stopped (told already), `folder` unchanged. A folder that cannot
// be created for another reason than a refused access throws QvrError, which the make's
// failure handler (gfnfRunMake) tells as a failed make.
bool gfnfChooseTargetFolder(const QComboBox &cboDrive, QString &folder, QWidget *owner);

struct OldFileQuestion {
    QString fileName;  // in the folder, e.g. "SCHEDULE.DAT"
    QString prompt;    // the two-line question, Yes to replace
};

// Waits for the folder (on the drive of `root`, ending in the separator) and asks about its old
// file, deleting nothing: true when the old file is there and the operator agreed to replace it.
// Without a question an old file is not looked for.
bool consentToReplaceOldFile(const QString &root, const QString &folder, QWidget *owner,
                             const OldFileQuestion *oldFile);
