/*
 * Checks how mount table text becomes a list of drives, and how paths, volume facts and unmounting
 * are answered from such a list. The parsing tests build a small sysfs tree with real folders and
 * links in a temporary directory, write mount lines that refer to it and pass both to the parser.
 * The last test puts fake drives in place of the system's. That choice is static state shared by
 * the whole process, so its fixture sets the system's drives back after the test.
 */
#include "platform/DriveTable.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// A sysfs tree and mount folders made by hand, read through a hand-written mountinfo.
class MountInfoTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(tmp.isValid()); }

    // Creates the folder with its parents and returns its full path. Asking for one that exists
    // already does no harm.
    QString folder(const QString &relative)
    {
        QDir().mkpath(tmp.filePath(relative));
        return tmp.filePath(relative);
    }
    void write(const QString &relative, const QByteArray &bytes)
    {
        // Opening a file for writing does not create its folder, so the folder comes first.
        QDir().mkpath(QFileInfo(tmp.filePath(relative)).path());
        QFile file(tmp.filePath(relative));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    // A block device under sysfs: /sys/dev/block/<majmin> points at its folder.
    void blockDevice(const QString &majorMinor, const QString &devicePath, bool partition, const char *removable)
    {
        const QString deviceFolder = folder("sys/devices/" + devicePath);
        // In sysfs a partition's folder lies inside its disk's, and the removable flag belongs to
        // the disk: for sdb/sdb1 it is written to sdb/removable.
        const QString disk = partition ? QFileInfo(deviceFolder).path() : deviceFolder;
        if (partition)
            write("sys/devices/" + devicePath + "/partition", "1\n");
        QFile removableFile(disk + "/removable");
        ASSERT_TRUE(removableFile.open(QIODevice::WriteOnly));
        removableFile.write(removable);
        folder("sys/dev/block");
        // The link leads from the number in a mount line to the device's folder, whose path also
        // names the bus it hangs on.
        ASSERT_TRUE(QFile::link(deviceFolder, tmp.filePath("sys/dev/block/" + majorMinor)));
    }
    QByteArray line(int id, const QString &majorMinor, const QString &mountPoint, const QString &fsType,
                    const QString &source)
    {
        // Fields in mountinfo are separated by spaces, so the kernel writes a space within a path
        // as octal 040: "QVR STICK" becomes "QVR\040STICK".
        QString escaped = mountPoint;
        escaped.replace(' ', "\\040");
        // The lone dash ends the optional fields; the file system type and the source follow it.
        return QString("%1 1 %2 / %3 rw,relatime shared:1 - %4 %5 rw\n")
            .arg(id).arg(majorMinor, escaped, fsType, source)
            .toUtf8();
    }

    QTemporaryDir tmp;
};

TEST_F(MountInfoTest, KindsComeFromTheBusAndTheFileSystem)
{
    // The removable flag alone does not decide. The USB stick and the mmc card report 0 and must
    // still come out Removable, by the bus in their path; sdc1 on ata does so by its flag of 1.
    // vda and sda1 have neither and are Fixed.
    blockDevice("254:0", "pci0000:00/virtio1/block/vda", false, "0\n");
    blockDevice("8:17", "pci0000:00/usb1/1-1/host6/block/sdb/sdb1", true, "0\n");
    blockDevice("179:1", "platform/mmc0/mmc0:0001/block/mmcblk0/mmcblk0p1", true, "0\n");
    blockDevice("8:33", "pci0000:00/ata2/block/sdc/sdc1", true, "1\n");
    blockDevice("8:1", "pci0000:00/ata1/block/sda/sda1", true, "0\n");

    // The last three cases have no device in the tree, so their kind has to come from the file
    // system type.
    const struct {
        QString mountPoint, majorMinor, fsType, source;
        DriveKind kind;
    } cases[] = {
        {"/", "254:0", "ext4", "/dev/vda", DriveKind::Fixed},
        {folder("media/u/QVR STICK"), "8:17", "vfat", "/dev/sdb1", DriveKind::Removable},
        {folder("media/u/SD"), "179:1", "exfat", "/dev/mmcblk0p1", DriveKind::Removable},
        {folder("media/u/CARD"), "8:33", "vfat", "/dev/sdc1", DriveKind::Removable},
        {folder("data"), "8:1", "ext4", "/dev/sda1", DriveKind::Fixed},
        {folder("ram"), "0:40", "tmpfs", "tmpfs", DriveKind::RamDisk},
        {folder("share"), "0:41", "nfs4", "server:/share", DriveKind::Remote},
        {folder("cdrom"), "11:0", "iso9660", "/dev/sr0", DriveKind::CdRom},
    };
    QByteArray text;
    int id = 20;
    for (const auto &c : cases)
        text += line(id++, c.majorMinor, c.mountPoint, c.fsType, c.source);
    // Kernel and system areas are no drives.
    text += line(id++, "0:5", "/proc", "proc", "proc");
    // The tmpfs mounted at "ram" counts as a drive and this one does not, so the mount point
    // matters as well as the type.
    text += line(id++, "0:6", "/run/user/1000", "tmpfs", "tmpfs");

    const QList<DriveInfo> drives = DriveTable::parseMountInfo(text, tmp.filePath("sys"));
    // An equal count shows that the two system lines were left out and that no drive was.
    ASSERT_EQ(drives.size(), int(std::size(cases)));
    for (const auto &c : cases) {
        const auto it = std::find_if(drives.begin(), drives.end(), [&](const DriveInfo &d) { return d.root == c.mountPoint; });
        // Stops here when the drive is missing, since the lines below read through the iterator.
        ASSERT_NE(it, drives.end()) << c.mountPoint.toStdString();
        EXPECT_EQ(it->kind, c.kind) << c.mountPoint.toStdString();
        EXPECT_EQ(it->fsType, c.fsType);
        // A source is kept as the device only when it lies under /dev/; "tmpfs" and
        // "server:/share" leave it empty.
        EXPECT_EQ(it->device, c.source.startsWith("/dev/") ? c.source : QString());
    }
    EXPECT_EQ(drives.first().name, "/");
    EXPECT_TRUE(std::any_of(drives.begin(), drives.end(), [](const DriveInfo &d) { return d.name == "QVR STICK"; }));
}

TEST_F(MountInfoTest, LaterMountsHideEarlierOnesAndLikeNamesShowWholeRoots)
{
    const QString a = folder("a/USB"), b = folder("b/USB"), c = folder("c");
    // Two folders are mounted twice. At c the nfs mount covers the tmpfs, so c is listed once, as
    // Remote. At b an autofs mount, which is no drive, covers the tmpfs, so b is not listed at
    // all. Five lines leave two drives.
    const QByteArray text = line(1, "0:40", a, "tmpfs", "tmpfs") + line(2, "0:41", b, "tmpfs", "tmpfs")
                            + line(3, "0:42", c, "tmpfs", "tmpfs") + line(4, "0:43", c, "nfs", "srv:/x")
                            + line(5, "0:44", b, "autofs", "systemd-1");
    const QList<DriveInfo> drives = DriveTable::parseMountInfo(text, tmp.filePath("sys"));
    ASSERT_EQ(drives.size(), 2);
    EXPECT_EQ(drives[0].root, a);
    EXPECT_EQ(drives[0].name, "USB");   // its twin was hidden, so the short name is unique again
    EXPECT_EQ(drives[1].root, c);
    EXPECT_EQ(drives[1].kind, DriveKind::Remote);
}

class FakeDriveTableTest : public MountInfoTest {
protected:
    // Runs after a failed assertion too, so the fake drives do not reach the tests that follow.
    void TearDown() override { DriveTable::useSystemDrives(); }
};

TEST_F(FakeDriveTableTest, PathsBelongToTheDeepestDriveAndBusyMediaLetGoLater)
{
    const QString outer = folder("media"), stick = folder("media/STICK");
    // The last number is how often unmounting answers Busy before it succeeds: with 2, the third
    // call is the first to answer Done.
    DriveTable::useFakeDrives({{outer, DriveKind::Fixed}, {stick, DriveKind::Removable, "QVR", 0x1234ABCD, 2}});

    // Both roots contain this path and the deeper one wins. The file was not created; the path
    // alone decides.
    EXPECT_EQ(DriveTable::driveOf(stick + "/QVR-X740/SCHEDULE.DAT")->root, stick);
    EXPECT_EQ(DriveTable::driveOf(outer + "/STICKS")->root, outer);   // a name prefix is no folder
    EXPECT_FALSE(DriveTable::driveOf(tmp.filePath("elsewhere")));

    // The root is found with a trailing slash too. The drive is copied, so it can still be used
    // once unmounting has taken it out of the table.
    const DriveInfo drive = *DriveTable::find(stick + "/");
    EXPECT_EQ(DriveTable::volumeId(drive).label, "QVR");
    EXPECT_EQ(DriveTable::volumeId(drive).serial, 0x1234ABCDu);
    const std::optional<DriveSpace> space = DriveTable::space(drive);
    ASSERT_TRUE(space);
    EXPECT_GT(space->totalBytes, 0u);
    // A file system may hold back free blocks from ordinary users, so the available space can be
    // less than the free space.
    EXPECT_LE(space->availableBytes, space->freeBytes);

    EXPECT_EQ(DriveTable::unmount(drive).outcome, RemovalResult::Busy);
    EXPECT_EQ(DriveTable::unmount(drive).outcome, RemovalResult::Busy);
    EXPECT_EQ(DriveTable::unmount(drive).outcome, RemovalResult::Done);
    EXPECT_FALSE(DriveTable::find(stick));
    EXPECT_EQ(DriveTable::drives().size(), 1);
}

} // namespace
