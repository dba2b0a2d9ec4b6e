#pragma once
// The machine's drives as the program sees them. A drive is a mounted file system: its root is
// the mount point, its kind comes from the block device under it (removable when the kernel
// says so or when it hangs on a USB or MMC bus), and tmpfs counts as a RAM disk. Space comes
// from statvfs, label and serial from the block device, and removal goes through udisksctl.
//
// Tests replace the mount table with a list of folders with kinds (a "stick" that is just a
// temporary folder), so every media path of the program runs without real hardware.

#include <QList>
#include <QString>
#include <cstdint>
#include <functional>
#include <optional>

// The numbering of the desktop's drive-type query, which callers store and show.
enum class DriveKind : int {
    Unknown = 0,
    NoRoot = 1,
    Removable = 2,
    Fixed = 3,
    Remote = 4,
    CdRom = 5,
    RamDisk = 6,
};

struct DriveInfo {
    QString root;     // mount point, "/" or a path without a trailing separator
    QString name;     // short name for selection boxes: the last part of the root
    DriveKind kind = DriveKind::Unknown;
    QString device;   // block device ("/dev/sdb1"); empty for tmpfs, network and test drives
    QString fsType;   // "vfat", "ext4", ...
    QString label;    // the volume's label, empty when it has none
};

struct DriveSpace {
    std::uint64_t blockSize = 0;        // allocation unit of the file system
    std::uint64_t totalBytes = 0;
    std::uint64_t freeBytes = 0;        // free on the volume, reserved blocks included
    std::uint64_t availableBytes = 0;   // what this process may still write
    std::uint32_t maxNameLength = 0;
};

struct VolumeId {
    QString label;
    std::uint32_t serial = 0;
};

struct RemovalResult {
    enum Outcome { Done, NoDevice, Busy, Failed };
    Outcome outcome = Failed;
    int error = 0;    // errno-like number shown in parentheses to the operator
    QString detail;   // the tool's own words, for the developer
};

// A test drive: a folder standing in for a mounted medium.
struct FakeDrive {
    FakeDrive(const QString &folder, DriveKind kind, const QString &label = {}, std::uint32_t serial = 0,
              int busyUnmounts = 0)
        : folder(folder), kind(kind), label(label), serial(serial), busyUnmounts(busyUnmounts) {}

    QString folder;
    DriveKind kind;
    QString label;
    std::uint32_t serial;
    int busyUnmounts;   // unmount attempts that report the medium in use before one succeeds
    bool writeProtected = false;        // the medium's write-protect switch is on
    std::optional<DriveSpace> space;    // a figure in place of the folder's real file system
};

namespace DriveTable {

// The drives present now, ordered by root.
QList<DriveInfo> drives();
// The drive whose root is exactly this one (after cleaning the path), if it is still present.
std::optional<DriveInfo> find(const QString &root);
// The drive holding the path: the one with the longest root that contains it.
std::optional<DriveInfo> driveOf(const QString &path);

std::optional<DriveSpace> space(const DriveInfo &drive);
VolumeId volumeId(const DriveInfo &drive);
// True when the drive is mounted read-only (a medium whose write-protect switch is on).
bool readOnly(const DriveInfo &drive);

// One attempt each; the caller decides about retries.
RemovalResult unmount(const DriveInfo &drive);
RemovalResult powerOff(const DriveInfo &drive);
// Gives the users of a busy real device time to let go between unmount attempts. Test drives
// have no such users, so this returns at once for them.
void waitForRelease(int milliseconds);

// Test seam: from now on the table holds exactly these folders (in place of the mount table).
void useFakeDrives(const QList<FakeDrive> &fakes);
// Test seam: changes the test drive of this folder in place (a medium unprotected meanwhile).
void changeFakeDrive(const QString &folder, const std::function<void(FakeDrive &)> &change);
void useSystemDrives();

// Reads a mountinfo text against a sysfs tree; the real table is parseMountInfo of
// /proc/self/mountinfo against /sys.
QList<DriveInfo> parseMountInfo(const QByteArray &mountInfo, const QString &sysRoot);

} // namespace DriveTable
