/*
 * Finds the mounted drives that can hold the operator's files, tells what kind each is, and
 * queries, unmounts and powers them off. The table is rebuilt on each request: the kernel's mount
 * list is parsed, drives are classified through sysfs, and labels are joined in from udev's links.
 * A drive found this way is then handed back to the calls for space, write protection, volume
 * identity and removal. Removal runs udisksctl and turns its outcome into a RemovalResult. One
 * shared optional list of test drives, while set, takes the place of the mount table, and
 * unmounting a test drive takes it off that list.
 */
#include "platform/DriveTable.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QStandardPaths>
#include <QThread>
#include <cerrno>
#include <sys/statvfs.h>

namespace DriveTable {
namespace {

// Being set is what switches to test drives, not having entries: a set but empty list means a
// machine without drives, while an unset one means the system's own table.
std::optional<QList<FakeDrive>> fakeDrives;

// File systems that hold no files of the operator's: kernel interfaces and packaged images.
const QSet<QString> pseudoFileSystems = {
    "proc", "sysfs", "devtmpfs", "devpts", "cgroup", "cgroup2", "securityfs", "debugfs",
    "tracefs", "pstore", "bpf", "configfs", "fusectl", "hugetlbfs", "mqueue", "autofs",
    "binfmt_misc", "efivarfs", "nsfs", "rpc_pipefs", "squashfs", "selinuxfs",
    "fuse.gvfsd-fuse", "fuse.portal", "fuse.lxcfs",
};
const QSet<QString> remoteFileSystems = {
    "nfs", "nfs4", "cifs", "smb3", "smbfs", "fuse.sshfs", "9p", "afs", "ceph",
};

// The system's own scratch and boot areas are no place for the operator's files.
bool isSystemArea(const QString &root)
{
    static const QStringList areas = {"/proc", "/sys", "/dev", "/run", "/boot", "/snap"};
    // Must come before the loop: "/run/media/user/STICK" lies below "/run" and would otherwise be
    // dropped as a system area.
    if (root.startsWith(QLatin1String("/run/media/")))
        return false;
    for (const QString &area : areas) {
        // The added slash keeps the match to whole path parts, so "/dev" covers "/dev/shm" but not
        // "/development".
        if (root == area || root.startsWith(area + QLatin1Char('/')))
            return true;
    }
    return false;
}

// mountinfo escapes blanks, tabs, newlines and backslashes in paths as three octal digits.
QString unescapeMountPath(const QByteArray &field)
{
    QByteArray out;
    for (int i = 0; i < field.size(); ++i) {
        // An escape needs three characters after the backslash. In "My\040Stick" the octal 040 is
        // 32, a blank; the step of 3 plus the loop's own increment passes all four characters.
        // Anything that is not octal is copied as it stands.
        if (field[i] == '\\' && i + 3 < field.size()) {
            bool ok = false;
            const int code = field.mid(i + 1, 3).toInt(&ok, 8);
            if (ok) {
                out.append(static_cast<char>(code));
                i += 3;
                continue;
            }
        }
        out.append(field[i]);
    }
    return QString::fromUtf8(out);
}

// An unreadable file gives an empty result, the same as an empty file. Trimming drops the newline
// that sysfs puts after a value, so callers can compare with "1".
QByteArray readSmallFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.read(64).trimmed();
}

// The sysfs folder of the whole disk under a mounted block device, or empty when none.
QString diskFolder(const QString &sysRoot, const QByteArray &majorMinor, const QString &source)
{
    // The entry for "8:17" is a link into the device tree, and its resolved path shows the bus the
    // disk hangs on, which kindOf searches. A missing entry resolves to an empty string.
    QString folder = QFileInfo(sysRoot + QLatin1String("/dev/block/") + QString::fromLatin1(majorMinor))
                         .canonicalFilePath();
    // Some file systems, btrfs for one, report a device number that has no sysfs entry; the source
    // device's resolved name then leads to the folder.
    if (folder.isEmpty() && source.startsWith(QLatin1String("/dev/"))) {
        const QString name = QFileInfo(QFileInfo(source).canonicalFilePath()).fileName();
        if (!name.isEmpty())
            folder = QFileInfo(sysRoot + QLatin1String("/class/block/") + name).canonicalFilePath();
    }
    if (folder.isEmpty())
        return {};
    // A partition's folder lies inside its disk's folder, so ".../sdb/sdb1" becomes ".../sdb",
    // where the "removable" file is.
    if (QFileInfo::exists(folder + QLatin1String("/partition")))
        folder = QFileInfo(folder).path();
    return folder;
}

// The file system type decides first, since memory and network mounts have no disk to look at.
// Without a disk folder the answer falls back to Fixed.
DriveKind kindOf(const QString &fsType, const QString &disk)
{
    if (fsType == QLatin1String("tmpfs") || fsType == QLatin1String("ramfs"))
        return DriveKind::RamDisk;
    if (remoteFileSystems.contains(fsType))
        return DriveKind::Remote;
    if (fsType == QLatin1String("iso9660") || fsType == QLatin1String("udf"))
        return DriveKind::CdRom;
    if (disk.isEmpty())
        return DriveKind::Fixed;
    if (QFileInfo(disk).fileName().startsWith(QLatin1String("sr")))
        return DriveKind::CdRom;
    // USB card readers and sticks often report a fixed disk; the bus tells the truth.
    if (readSmallFile(disk + QLatin1String("/removable")) == "1" || disk.contains(QLatin1String("/usb"))
        || disk.contains(QLatin1String("/mmc")))
        return DriveKind::Removable;
    return DriveKind::Fixed;
}

QString lastPart(const QString &root)
{
    // The root folder has no last part, so it keeps "/" as its name instead of an empty one.
    return root == QLatin1String("/") ? root : QFileInfo(root).fileName();
}

// Short names for the selection boxes; two drives with the same last part show whole roots.
void nameDrives(QList<DriveInfo> &list)
{
    // Needs the complete list, because names are counted before they are given: "/media/a/STICK"
    // and "/media/b/STICK" both count under "STICK" and so both show their whole roots.
    QMap<QString, int> uses;
    for (const DriveInfo &d : list)
        ++uses[lastPart(d.root)];
    for (DriveInfo &d : list)
        d.name = uses.value(lastPart(d.root)) > 1 ? d.root : lastPart(d.root);
}

// Makes the path absolute and drops trailing slashes and ".." parts without resolving links. Roots
// are compared as text, so both sides of a comparison must have this form.
QString cleanRoot(const QString &path)
{
    if (path.isEmpty())
        return {};
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

bool contains(const QString &root, const QString &path)
{
    // "/" needs its own case because appending a slash would give "//", which no clean path starts
    // with. For other roots the slash keeps "/media/ab" out of "/media/a".
    return path == root || root == QLatin1String("/") || path.startsWith(root + QLatin1Char('/'));
}

// Volume labels by block device, as udev publishes them ("\x20" and the like escaped).
QMap<QString, QString> volumeLabels()
{
    QMap<QString, QString> labels;
    const QDir folder(QStringLiteral("/dev/disk/by-label"));
    // The entries are links to device nodes, which QDir lists only with the System filter.
    for (const QFileInfo &link : folder.entryInfoList(QDir::System | QDir::Files | QDir::NoDotAndDotDot)) {
        static const QRegularExpression escaped(QStringLiteral("\\\\x([0-9A-Fa-f]{2})"));
        QString label = link.fileName();
        for (QRegularExpressionMatch m = escaped.match(label); m.hasMatch(); m = escaped.match(label))
            label.replace(m.capturedStart(), m.capturedLength(), QChar(m.captured(1).toInt(nullptr, 16)));
        labels.insert(link.canonicalFilePath(), label);
    }
    return labels;
}

QList<DriveInfo> systemDrives()
{
    QFile file(QStringLiteral("/proc/self/mountinfo"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QList<DriveInfo> list = parseMountInfo(file.readAll(), QStringLiteral("/sys"));
    const QMap<QString, QString> labels = volumeLabels();
    // Labels are keyed by the resolved device path, so the device is resolved here too: a
    // "/dev/mapper" name is often itself a link.
    for (DriveInfo &d : list)
        if (!d.device.isEmpty())
            d.label = labels.value(QFileInfo(d.device).canonicalFilePath());
    return list;
}

// Requires the test list to be set. The device stays empty, and the list is sorted by root to
// match the order parseMountInfo gives.
QList<DriveInfo> fakeTable()
{
    const QList<DriveInfo> system = systemDrives();
    QList<DriveInfo> list;
    for (const FakeDrive &fake : *fakeDrives) {
        DriveInfo d;
        d.root = cleanRoot(fake.folder);
        d.kind = fake.kind;
        d.label = fake.label;
        // A test drive has the file system of the real drive its folder lives on.
        int longest = -1;
        // The longest root containing the folder wins: with "/" and "/tmp" mounted, a test folder
        // "/tmp/stick" takes the type of "/tmp".
        for (const DriveInfo &s : system) {
            if (contains(s.root, d.root) && s.root.size() > longest) {
                longest = s.root.size();
                d.fsType = s.fsType;
            }
        }
        list.append(d);
    }
    std::sort(list.begin(), list.end(), [](const DriveInfo &a, const DriveInfo &b) { return a.root < b.root; });
    nameDrives(list);
    return list;
}

// Expects a root already in cleanRoot form and a set test list. The pointer leads into that list,
// so it holds only until the list is changed or replaced.
FakeDrive *fakeAt(const QString &root)
{
    for (FakeDrive &fake : *fakeDrives) {
        if (cleanRoot(fake.folder) == root)
            return &fake;
    }
    return nullptr;
}

// The exit code and error text mean something only when `started` is true; a tool that was not
// found leaves the code at 0.
struct ToolRun {
    bool started = false;
    int exitCode = 0;
    QString errorText;
};

ToolRun runUdisks(const QStringList &arguments)
{
    ToolRun run;
    const QString program = QStandardPaths::findExecutable(QStringLiteral("udisksctl"));
    if (program.isEmpty())
        return run;
    QProcess process;
    // `started` also stays false when the tool does not finish within two minutes. A crash is
    // reported as exit code -1.
    process.start(program, arguments);
    // Unmounting flushes what was written, which on a slow stick takes a while.
    run.started = process.waitForStarted() && process.waitForFinished(120000);
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.errorText = QString::fromUtf8(process.readAllStandardError()).trimmed();
    return run;
}

RemovalResult udisks(const DriveInfo &drive, const QString &command)
{
    if (drive.device.isEmpty())
        return {RemovalResult::NoDevice, ENODEV, QStringLiteral("no block device")};
    const ToolRun run = runUdisks({command, QStringLiteral("-b"), drive.device});
    if (!run.started)
        return {RemovalResult::Failed, ENOENT, QStringLiteral("udisksctl could not be run")};
    if (run.exitCode == 0)
        return {RemovalResult::Done, 0, {}};
    // The exit code alone does not tell a busy drive from other failures, so the error text is
    // searched. For other failures the tool's exit code takes the place of a system error number.
    if (run.errorText.contains(QLatin1String("DeviceBusy")) || run.errorText.contains(QLatin1String("busy")))
        return {RemovalResult::Busy, EBUSY, run.errorText};
    return {RemovalResult::Failed, run.exitCode, run.errorText};
}

} // namespace

QList<DriveInfo> parseMountInfo(const QByteArray &mountInfo, const QString &sysRoot)
{
    QMap<QString, DriveInfo> byRoot;   // a later mount on the same folder hides the earlier one
    for (const QByteArray &line : mountInfo.split('\n')) {
        const QList<QByteArray> fields = line.split(' ');
        // The number of optional fields before the "-" varies, so type and source are counted from
        // it. In "36 35 8:17 / /media/STICK rw shared:1 - vfat /dev/sdb1 rw" it is field 7, the
        // type field 8 and the source field 9. Six fixed fields come before it, hence the lower
        // bound.
        const int separator = fields.indexOf("-");
        if (separator < 6 || fields.size() < separator + 3)
            continue;
        DriveInfo d;
        d.root = unescapeMountPath(fields[4]);
        d.fsType = QString::fromUtf8(fields[separator + 1]);
        const QString source = unescapeMountPath(fields[separator + 2]);
        if (pseudoFileSystems.contains(d.fsType) || isSystemArea(d.root) || !QFileInfo(d.root).isDir()) {
            // A skipped mount still covers whatever was mounted on the same folder earlier, so
            // that earlier drive goes too.
            byRoot.remove(d.root);
            continue;
        }
        if (source.startsWith(QLatin1String("/dev/")))
            d.device = source;
        d.kind = kindOf(d.fsType, diskFolder(sysRoot, fields[2], source));
        byRoot.insert(d.root, d);
    }
    // The map yields the drives sorted by root.
    QList<DriveInfo> list = byRoot.values();
    nameDrives(list);
    return list;
}

QList<DriveInfo> drives()
{
    return fakeDrives ? fakeTable() : systemDrives();
}

// Matches a drive's root exactly; a folder inside a drive gives nothing here, which is what
// driveOf is for.
std::optional<DriveInfo> find(const QString &root)
{
    const QString wanted = cleanRoot(root);
    for (const DriveInfo &d : drives()) {
        if (d.root == wanted)
            return d;
    }
    return std::nullopt;
}

std::optional<DriveInfo> driveOf(const QString &path)
{
    if (path.isEmpty())
        return std::nullopt;
    QFileInfo info(path);
    // An existing path is resolved, so a link counts for the drive its target lies on. A path yet
    // to be created can only be cleaned.
    const QString wanted = info.exists() ? info.canonicalFilePath() : cleanRoot(path);
    std::optional<DriveInfo> best;
    for (const DriveInfo &d : drives()) {
        const QString root = QFileInfo(d.root).exists() ? QFileInfo(d.root).canonicalFilePath() : d.root;
        // Mounts nest, so the longest root wins: a file below "/media/STICK" lies in "/" as well,
        // but belongs to the stick.
        if (contains(root, wanted) && (!best || d.root.size() > best->root.size()))
            best = d;
    }
    return best;
}

std::optional<DriveSpace> space(const DriveInfo &drive)
{
    // A test drive without a set space falls through to the real figures of the file system under
    // its folder.
    if (fakeDrives) {
        const FakeDrive *fake = fakeAt(drive.root);
        if (fake && fake->space)
            return fake->space;
    }
    struct statvfs s {};
    if (drive.root.isEmpty() || ::statvfs(QFile::encodeName(drive.root).constData(), &s) != 0)
        return std::nullopt;
    DriveSpace result;
    result.blockSize = s.f_bsize;
    // Block counts are in units of f_frsize, not f_bsize. Widening before the multiplication keeps
    // large volumes from overflowing where the counts are 32 bits wide.
    result.totalBytes = std::uint64_t(s.f_blocks) * s.f_frsize;
    result.freeBytes = std::uint64_t(s.f_bfree) * s.f_frsize;
    // f_bavail leaves out the blocks reserved for privileged users, so this can be less than
    // freeBytes.
    result.availableBytes = std::uint64_t(s.f_bavail) * s.f_frsize;
    result.maxNameLength = static_cast<std::uint32_t>(s.f_namemax);
    return result;
}

// False also covers a drive whose state could not be read, such as one that is already gone.
bool readOnly(const DriveInfo &drive)
{
    if (fakeDrives) {
        const FakeDrive *fake = fakeAt(drive.root);
        return fake && fake->writeProtected;
    }
    struct statvfs s {};
    return !drive.root.isEmpty() && ::statvfs(QFile::encodeName(drive.root).constData(), &s) == 0
           && (s.f_flag & ST_RDONLY);
}

// An empty result stands for no device, no blkid, or no answer within five seconds.
VolumeId volumeId(const DriveInfo &drive)
{
    if (fakeDrives) {
        const FakeDrive *fake = fakeAt(drive.root);
        return fake ? VolumeId{fake->label, fake->serial} : VolumeId{};
    }
    const QString blkid = QStandardPaths::findExecutable(QStringLiteral("blkid"));
    if (drive.device.isEmpty() || blkid.isEmpty())
        return {};
    QProcess process;
    process.start(blkid, {QStringLiteral("-o"), QStringLiteral("export"), drive.device});
    if (!process.waitForFinished(5000))
        return {};
    VolumeId id;
    for (const QByteArray &line : process.readAllStandardOutput().split('\n')) {
        if (line.startsWith("LABEL="))
            id.label = QString::fromUtf8(line.mid(6));
        else if (line.startsWith("UUID=")) {
            // A FAT or exFAT serial reads "ABCD-1234"; longer identifiers give their first word.
            const QByteArray hex = line.mid(5).replace("-", "").left(8);
            // Eight hex digits just fill 32 bits: "ABCD-1234" becomes 0xABCD1234. Text that is not
            // hexadecimal gives 0.
            id.serial = static_cast<std::uint32_t>(hex.toULong(nullptr, 16));
        }
    }
    return id;
}

RemovalResult unmount(const DriveInfo &drive)
{
    if (!fakeDrives)
        return udisks(drive, QStringLiteral("unmount"));
    FakeDrive *fake = fakeAt(drive.root);
    if (!fake)
        return {RemovalResult::NoDevice, ENODEV, QStringLiteral("no such test drive")};
    // Counts down one per attempt: a drive set to 2 answers Busy twice and is unmounted on the
    // third call.
    if (fake->busyUnmounts > 0) {
        --fake->busyUnmounts;
        return {RemovalResult::Busy, EBUSY, QStringLiteral("target is busy")};
    }
    fakeDrives->removeIf([&](const FakeDrive &f) { return &f == fake; });
    return {RemovalResult::Done, 0, {}};
}

// A test drive is not looked up, since a successful unmount has already taken it off the list.
RemovalResult powerOff(const DriveInfo &drive)
{
    if (fakeDrives)
        return {RemovalResult::Done, 0, {}};
    return udisks(drive, QStringLiteral("power-off"));
}

// Blocks the calling thread for the whole time; with test drives it returns at once.
void waitForRelease(int milliseconds)
{
    if (!fakeDrives)
        QThread::msleep(static_cast<unsigned long>(milliseconds));
}

void useFakeDrives(const QList<FakeDrive> &fakes) { fakeDrives = fakes; }

// The callback edits the entry in the live list, so later queries see the change. It does nothing
// without test drives or when no drive has that folder.
void changeFakeDrive(const QString &folder, const std::function<void(FakeDrive &)> &change)
{
    if (!fakeDrives)
        return;
    if (FakeDrive *fake = fakeAt(cleanRoot(folder)))
        change(*fake);
}

void useSystemDrives() { fakeDrives.reset(); }

} // namespace DriveTable
