// The drive layer against the machine's own mount table: an ext4 image loop-mounted for the
// test stands in for a medium. Needs root and loop devices; skipped where the machine has
// neither.
#include "core/clsDrive.h"
#include "core/mdlDrive.h"
#include "core/mdlEject.h"
#include "platform/DriveTable.h"
#include "platform/PromptSeam.h"
#include "tests/support/ProgramFolderTest.h"

#include <QComboBox>
#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <unistd.h>

namespace {

// Runs a tool to its end and returns an empty string for exit code 0, otherwise what it wrote to
// standard error. The system folders are named because an ordinary PATH may lack the sbin ones.
QString runTool(const QString &tool, const QStringList &arguments)
{
    QProcess process;
    process.start(QStandardPaths::findExecutable(tool, {"/usr/sbin", "/sbin", "/usr/bin", "/bin"}), arguments);
    // A tool gets 30 seconds; a crash is reported the same way as a timeout.
    if (!process.waitForFinished(30000) || process.exitStatus() != QProcess::NormalExit)
        return tool + " did not finish";
    return process.exitCode() == 0 ? QString() : QString::fromUtf8(process.readAllStandardError()).trimmed();
}

// Mounts a fresh image for each test. A skip or failed assertion leaves SetUp early but TearDown
// still runs, so isMounted records whether there is anything to unmount.
class RealDriveTest : public ProgramFolderTest {
protected:
    void SetUp() override
    {
        ProgramFolderTest::SetUp();
        if (::geteuid() != 0)
            GTEST_SKIP() << "loop-mounting an image needs root";
        for (const char *tool : {"mkfs.ext4", "mount", "umount"}) {
            if (QStandardPaths::findExecutable(tool, {"/usr/sbin", "/sbin", "/usr/bin", "/bin"}).isEmpty())
                GTEST_SKIP() << tool << " is not installed";
        }
        ASSERT_TRUE(work.isValid());
        mountPoint = work.filePath("QVRSTICK");
        const QString image = work.filePath("stick.img");
        QDir().mkpath(mountPoint);
        QFile file(image);
        // Sizing the file is enough, as mkfs writes the file system into it: 8 MB make 2,048
        // blocks of 4,096 bytes.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.resize(8 * 1024 * 1024));
        file.close();
        // -F accepts a plain file in place of a device. The fixed block size is what the test
        // expects as cluster size, and leaving out the journal saves room on so small a volume.
        const QString made = runTool("mkfs.ext4", {"-q", "-F", "-b", "4096", "-O", "^has_journal", "-L", "QVRSTICK", image});
        ASSERT_TRUE(made.isEmpty()) << made.toStdString();
        const QString mounted = runTool("mount", {"-o", "loop", image, mountPoint});
        if (!mounted.isEmpty())
            GTEST_SKIP() << "this machine does not allow loop mounts: " << mounted.toStdString();
        isMounted = true;
    }
    void TearDown() override
    {
        // Unmounting has to come before `work` is destroyed, since that removes the folder holding
        // both image and mount point.
        if (isMounted) {
            EXPECT_EQ(runTool("umount", {mountPoint}), QString());
        }
        ProgramFolderTest::TearDown();
    }

    QTemporaryDir work;
    QString mountPoint;
    bool isMounted = false;
};

TEST_F(RealDriveTest, ALoopMountedImageIsAFixedDriveWithItsOwnGeometry)
{
    const std::optional<DriveInfo> drive = DriveTable::find(mountPoint);
    ASSERT_TRUE(drive) << "the mount table does not list " << mountPoint.toStdString();
    EXPECT_EQ(drive->kind, DriveKind::Fixed);   // a loop device is no removable disk
    EXPECT_EQ(drive->fsType, "ext4");
    EXPECT_TRUE(drive->device.startsWith("/dev/loop")) << drive->device.toStdString();
    EXPECT_EQ(drive->name, "QVRSTICK");

    clsDrive info;
    // Neither the folder nor the file exists on the volume; the path still has to lead to its
    // mount point.
    info.setDrive(mountPoint + "/QVR-X740/SCHEDULE.DAT");
    EXPECT_EQ(info.Drive(), mountPoint);
    EXPECT_TRUE(info.MediaCondition());
    // Only the product is fixed, not how it divides into sectors and bytes.
    EXPECT_EQ(info.ClusterSector() * info.SectorByte(), 4096u);
    EXPECT_EQ(gfnlClusterSize(mountPoint), 4096);
    // The file system's own tables take part of the 8 MB, hence a range and not an exact size.
    EXPECT_GT(info.AllSpace(), 6.0 * 1024 * 1024);
    EXPECT_LE(info.AllSpace(), 8.0 * 1024 * 1024);
    if (!QStandardPaths::findExecutable("blkid", {"/usr/sbin", "/sbin"}).isEmpty()) {
        EXPECT_EQ(info.Volume(), "QVRSTICK");
    }
    // ext4 keeps blocks for root: the volume's free space counts them, the writable share not.
    EXPECT_LT(gfndblDriveFreeSpace(mountPoint), info.FreeSpace());
    EXPECT_TRUE(gfnfFolderWriteTest(mountPoint));

    QComboBox cboDrive;
    gsbFillDriveCombo(cboDrive, mountPoint + "/QVR-X740");   // the folder is not there yet
    const int index = cboDrive.findData(mountPoint, DriveRootRole);
    ASSERT_GE(index, 0);
    EXPECT_EQ(cboDrive.itemData(index).toInt(), DriveComboKind::Fixed);

    // The answer is queued first because the refusal shows its message during the call, which
    // would otherwise have none waiting.
    PromptSeam::queueAnswer(1);
    EXPECT_FALSE(gfnfEjectMedia(mountPoint, true));
    ASSERT_EQ(PromptSeam::shown().size(), 1u);
    EXPECT_EQ(PromptSeam::shown()[0].text, "ドライブ 'QVRSTICK' は取り出しできません。(3)");
}

} // namespace
