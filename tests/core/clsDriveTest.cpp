/*
 * Checks what a drive object answers about the path it was given, using a fake drive table in
 * place of the machine's own. A path is first resolved to the root that holds it, and the later
 * queries speak for that root. The tests then take the drive away, or never choose one, to pin
 * down which answers fall to zero and which are kept.
 */
#include "core/clsDrive.h"
#include "tests/core/FakeMediaTest.h"

namespace {

class clsDriveTest : public FakeMediaTest {
protected:
    void SetUp() override
    {
        FakeMediaTest::SetUp();
        stick = medium("E");
        DriveTable::useFakeDrives({{"/", DriveKind::Fixed}, {stick, DriveKind::Removable, "QVR-X740", 0xABCD1234}});
    }
    QString stick;
};

TEST_F(clsDriveTest, AnyPathOnADriveSelectsItsRoot)
{
    clsDrive drive;
    EXPECT_EQ(drive.MediaType(), int(DriveKind::NoRoot));   // nothing selected yet
    // The path lies under both "/" and the stick, and the deeper root wins.
    drive.setDrive(stick + "/QVR-X740/SCHEDULE.DAT");
    EXPECT_EQ(drive.Drive(), stick);
    EXPECT_EQ(drive.MediaType(), int(DriveKind::Removable));
    EXPECT_TRUE(drive.Enabled());
    EXPECT_TRUE(drive.MediaCondition());
    EXPECT_GT(drive.AllSpace(), 0.0);
    EXPECT_LE(drive.FreeSpace(), drive.AllSpace());
    EXPECT_EQ(drive.Volume(), "QVR-X740");
    EXPECT_EQ(drive.VolSerial(), 0xABCD1234u);

    drive.setDrive(media.filePath("other"));   // not under the stick: the system drive holds it
    EXPECT_EQ(drive.Drive(), "/");
    EXPECT_EQ(drive.MediaType(), int(DriveKind::Fixed));
}

TEST_F(clsDriveTest, NoDriveAnswersZeroEmptyAndFalse)
{
    clsDrive drive;
    drive.setDrive({});
    EXPECT_EQ(drive.Drive(), "");
    EXPECT_EQ(drive.SectorByte(), 0u);
    EXPECT_EQ(drive.ClusterSector(), 0u);
    EXPECT_EQ(drive.FreeSpace(), 0.0);
    EXPECT_EQ(drive.Volume(), "");
    EXPECT_FALSE(drive.MediaCondition());
    EXPECT_FALSE(drive.Enabled());
    int option = 1;
    // With no drive selected, formatting is unavailable even when the stick's path is handed in.
    EXPECT_EQ(drive.fnlShowFormat(nullptr, stick, option), clsDrive::FormatNotAvailable);
}

TEST_F(clsDriveTest, APulledMediumKeepsTheLastAnswersOfEachQuery)
{
    clsDrive drive;
    drive.setDrive(stick);
    // Asked while the stick is present, because these are the answers that must survive its
    // removal.
    const std::uint32_t cluster = drive.ClusterSector() * drive.SectorByte();
    ASSERT_GT(cluster, 0u);
    EXPECT_EQ(drive.Volume(), "QVR-X740");

    // A table without the stick stands for pulling it out; the drive object itself is not told.
    DriveTable::useFakeDrives({{"/", DriveKind::Fixed}});
    EXPECT_FALSE(drive.MediaCondition());
    EXPECT_FALSE(drive.Enabled());
    EXPECT_EQ(drive.MediaType(), int(DriveKind::NoRoot));
    // Free space is asked afresh and drops to zero, unlike the cluster size and volume name below.
    EXPECT_EQ(drive.FreeSpace(), 0.0);
    EXPECT_EQ(drive.ClusterSector() * drive.SectorByte(), cluster);
    EXPECT_EQ(drive.Volume(), "QVR-X740");
}

TEST_F(clsDriveTest, FileSystemFlagsWaitForAVolumeQuery)
{
    clsDrive drive;
    drive.setDrive(stick);
    EXPECT_FALSE(drive.ACLs());
    EXPECT_FALSE(drive.CasePreserved());
    // This query fills in the flags, so the order matters: CasePreserved is false before it and
    // true after.
    const QString fileSystem = drive.FileSystem();
    EXPECT_FALSE(fileSystem.isEmpty());
    EXPECT_TRUE(drive.CasePreserved());
    EXPECT_GT(drive.MaxFileName(), 0u);
    // The test folders live on a Linux file system: names keep their case and differ by it.
    EXPECT_TRUE(drive.CaseSensitive()) << fileSystem.toStdString();
    EXPECT_FALSE(drive.VolCompress());
}

} // namespace
