#pragma once
// Drive and media helpers of the screens that write to drives: free space, cluster rounding,
// the wait for a ready medium, the folder write test, the drive selection box and the release
// of the program's hold on a drive. A drive is named by any path on it.

#include <QString>
#include <QtCore/qnamespace.h>
#include <cstdint>

class QComboBox;
class QWidget;
struct MakeTarget;

// Kinds in the drive selection box (item data): the numbering the screens store and compare.
namespace DriveComboKind {
constexpr int Removable = 1;
constexpr int Fixed = 2;
constexpr int RamDisk = 5;
}
// Item role under which the selection box keeps each drive's root beside its short name.
constexpr int DriveRootRole = Qt::UserRole + 1;

// Bytes this process may still write on the drive holding the path; throws QvrError when the
// path lies on no drive.
double gfndblDriveFreeSpace(const QString &path);

// True when the drive holding the path has a readable medium. Otherwise, when offerFormat is
// set, asks message 64 and on Yes looks once more.
bool gfnfMediaReady(const QString &drive, QWidget *owner, bool offerFormat);

// A size rounded up to whole units as the callers estimate cluster use: an exact multiple
// gains one unit too, sizes of 0 or less give 0, a unit of 0 leaves the size.
std::int32_t gfnlRoundUpUnit(std::int32_t size, std::int32_t unit);

// Bytes per allocation unit of the drive holding the path; 0 when it cannot be told.
std::int32_t gfnlClusterSize(const QString &drive);

// True when the target's medium refuses a new file as protected: its drive is mounted read-only,
// or a probe file "Test-??????.txt", of a name made afresh and created only where no file
// stands, cannot be created (it is deleted again at once). A folder that cannot be reached at all
// throws QvrError (57, 68, 71, 75 or 76) for the caller's file-error message; any other failure
// is recorded by the error reporter and counts as not protected.
bool gfnfIsWriteProtected(const MakeTarget &target);

// Creates and deletes "open.tmp" in the folder; on failure shows message 92 and gives False.
bool gfnfFolderWriteTest(const QString &folder);

// Refills a screen's drive box with the removable, fixed and RAM drives (text the mount point,
// after the volume label when there is one; item data the kind, DriveRootRole the root) and selects: the removable drive selected before
// while it is present; else a removable drive new since the last fill; else one listed before;
// on the first fill the drive of defaultPath, else the last removable drive; else "/".
void gsbFillDriveCombo(QComboBox &cboDrive, const QString &defaultPath);
// Root of the drive selected in such a box, or empty.
QString gfnsDriveComboRoot(const QComboBox &cboDrive);

// Lets go of any drive the program stands on by making the program folder the current one, so
// a medium can be removed.
void gsbReleaseFileSystem();
