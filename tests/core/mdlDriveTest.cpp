#include "core/MakeTarget.h"
#include "core/ProgramState.h"
#include "core/QvrError.h"
#include "core/mdlDrive.h"
#include "platform/PromptSeam.h"
#include "tests/core/FakeMediaTest.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

class DriveComboTest : public FakeMediaTest {
protected:
    // The system drive "/" and removable sticks E and F, as at the first start of a screen.
    void SetUp() override
    {
        FakeMediaTest::SetUp();
        table = {{"/", DriveKind::Fixed}, {medium("E"), DriveKind::Removable}, {medium("F"), DriveKind::Removable}};
        DriveTable::useFakeDrives(table);
    }
    void plug(const QString &name, DriveKind kind = DriveKind::Removable)
    {
        table.append({medium(name), kind});
        DriveTable::useFakeDrives(table);
    }
    void pull(const QString &name)
    {
        table.removeIf([&](const FakeDrive &d) { return d.folder == media.filePath(name); });
        DriveTable::useFakeDrives(table);
    }
    void select(const QString &name) { cboDrive.setCurrentIndex(cboDrive.findData(medium(name), DriveRootRole)); }
    // The last part of the picked drive's root ("/" for the system drive).
    static QString picked(const QComboBox &box)
    {
        const QString root = gfnsDriveComboRoot(box);
        return root == "/" ? root : QFileInfo(root).fileName();
    }

    QList<FakeDrive> table;
    QComboBox cboDrive;
};

TEST_F(DriveComboTest, UpdatesKeepThePickedStickAndPreferNewOnes)
{
    gsbFillDriveCombo(cboDrive, {});
    EXPECT_EQ(picked(cboDrive), "F");   // the first fill takes the last removable drive
    EXPECT_EQ(gfnsDriveComboRoot(cboDrive), media.filePath("F"));

    select("E");
    plug("G");
    gsbFillDriveCombo(cboDrive, {});
    EXPECT_EQ(picked(cboDrive), "E");   // still present: stays picked

    pull("E");
    gsbFillDriveCombo(cboDrive, {});
    EXPECT_EQ(picked(cboDrive), "G");   // gone: the stick that came since the last fill wins over F

    pull("F");
    pull("G");
    gsbFillDriveCombo(cboDrive, {});
    EXPECT_EQ(picked(cboDrive), "/");   // no removable drive left: the system drive
}

TEST_F(DriveComboTest, ListsRemovableFixedAndRamDrivesWithTheirKinds)
{
    plug("D", DriveKind::Fixed);
    plug("R", DriveKind::RamDisk);
    plug("CD", DriveKind::CdRom);
    plug("NET", DriveKind::Remote);
    table[1].label = "USB STICK";
    DriveTable::useFakeDrives(table);
    gsbFillDriveCombo(cboDrive, {});
    QStringList items;
    for (int i = 0; i < cboDrive.count(); ++i)
        items << cboDrive.itemText(i) + "=" + cboDrive.itemData(i).toString();
    // "/" first, then the sticks' folder order; CD-ROM and network drives are not offered. Each
    // shows its mount point, after its label when it has one.
    EXPECT_EQ(items, QStringList({"/=2", medium("D") + "=2", "USB STICK (" + medium("E") + ")=1", medium("F") + "=1",
                                  medium("R") + "=5"}));
}

TEST_F(DriveComboTest, TheRememberedFolderPicksItsDriveOnTheFirstFill)
{
    plug("D", DriveKind::Fixed);
    QDir().mkpath(medium("D") + "/QVR-X740");
    gsbFillDriveCombo(cboDrive, medium("D") + "/QVR-X740");
    EXPECT_EQ(picked(cboDrive), "D");   // whatever its kind

    QComboBox fresh;
    gsbFillDriveCombo(fresh, medium("E") + "/QVR-X740/");   // stick in, folder not yet made
    EXPECT_EQ(picked(fresh), "E");

    // The folder of a stick since pulled lies under "/" now; it must not pick the system drive.
    QComboBox again;
    gsbFillDriveCombo(again, media.filePath("H/QVR-X740"));
    EXPECT_EQ(picked(again), "F");
}

TEST_F(DriveComboTest, ARemovableSelectionOutranksTheRememberedFolder)
{
    gsbFillDriveCombo(cboDrive, {});
    select("E");
    gsbFillDriveCombo(cboDrive, medium("F") + "/QVR-X740");
    EXPECT_EQ(picked(cboDrive), "E");
}

TEST(RoundUpUnit, ExactMultiplesGainAWholeUnit)
{
    const struct {
        std::int32_t size, unit, rounded;
    } cases[] = {{0, 4096, 0}, {1, 4096, 4096}, {4095, 4096, 4096}, {4096, 4096, 8192},
                 {5000, 0, 5000}, {-3, 512, 0}, {8193, 4096, 12288}};
    for (const auto &c : cases)
        EXPECT_EQ(gfnlRoundUpUnit(c.size, c.unit), c.rounded) << c.size << "," << c.unit;
    try {
        gfnlRoundUpUnit(INT32_MAX - 10, 4096);
        ADD_FAILURE() << "a size past the 32-bit range must not wrap";
    } catch (const QvrError &e) {
        EXPECT_EQ(e.number(), ErrNo::Overflow);
    }
}

class MediaTest : public FakeMediaTest {
protected:
    void SetUp() override
    {
        FakeMediaTest::SetUp();
        stick = medium("E");
        reader = media.filePath("SD");   // a card reader with no card: its folder is not there
        DriveTable::useFakeDrives({{stick, DriveKind::Removable}, {reader, DriveKind::Removable}});
    }
    QString stick, reader;
};

TEST_F(MediaTest, AReadyMediumNeedsNoQuestion)
{
    EXPECT_TRUE(gfnfMediaReady(stick + "/QVR-X740", nullptr, true));
    EXPECT_TRUE(PromptSeam::shown().empty());
}

TEST_F(MediaTest, AnEmptyReaderIsNotReadyAndFormattingCannotHelp)
{
    EXPECT_FALSE(gfnfMediaReady(reader, nullptr, false));   // no offer: no question either
    EXPECT_TRUE(PromptSeam::shown().empty());

    for (int answer : {7, 6}) {   // No, then Yes: no format dialog exists, still not ready
        PromptSeam::clear();
        PromptSeam::queueAnswer(answer);
        EXPECT_FALSE(gfnfMediaReady(reader, nullptr, true));
        ASSERT_EQ(PromptSeam::shown().size(), 1u);
        EXPECT_EQ(PromptSeam::shown()[0].number, 64);
    }
}

TEST_F(MediaTest, SpaceAndClusterSizeComeFromTheDriveOfThePath)
{
    EXPECT_GT(gfndblDriveFreeSpace(stick + "/QVR-X740/SCHEDULE.DAT"), 0.0);
    const std::int32_t cluster = gfnlClusterSize(stick + "/QVR-X740");
    EXPECT_GT(cluster, 0);
    EXPECT_EQ(cluster % 512, 0);

    EXPECT_EQ(gfnlClusterSize(reader), 0);   // no medium: 0, so sizes stay unrounded
    EXPECT_EQ(gfnlClusterSize(programFile("x")), 0);
    try {
        gfndblDriveFreeSpace(programFile("x"));   // on no drive of the table
        ADD_FAILURE() << "free space of no drive must reach the caller as an error";
    } catch (const QvrError &e) {
        EXPECT_EQ(e.number(), ErrNo::DeviceUnavailable);
    }
}

TEST_F(MediaTest, WriteTestLeavesNothingBehindAndReportsUnusableFolders)
{
    const QString leftover = stick + "/open.tmp";
    QFile old(leftover);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("from an earlier run");
    old.close();
    EXPECT_TRUE(gfnfFolderWriteTest(stick));
    EXPECT_FALSE(QFile::exists(leftover));
    EXPECT_TRUE(PromptSeam::shown().empty());

    PromptSeam::queueAnswer(1);
    EXPECT_FALSE(gfnfFolderWriteTest(stick + "/QVR-X740"));   // missing folder
    ASSERT_EQ(PromptSeam::shown().size(), 1u);
    EXPECT_EQ(PromptSeam::shown()[0].number, 92);
}

TEST_F(MediaTest, TheWriteProtectProbe)
{
    EXPECT_FALSE(gfnfIsWriteProtected(makeTargetOf(stick)));
    EXPECT_TRUE(QDir(stick).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot)) << "no probe file is left";
    DriveTable::changeFakeDrive(stick, [](FakeDrive &d) { d.writeProtected = true; });
    EXPECT_TRUE(gfnfIsWriteProtected(makeTargetOf(stick)));
    try {
        gfnfIsWriteProtected(makeTargetOf(media.filePath("gone/")));
        ADD_FAILURE() << "a missing folder is no answer";
    } catch (const QvrError &error) {
        EXPECT_EQ(error.number(), 76);
    }
}

// The operator's own "Test.txt" beside the probe, writable or read-only, is neither opened nor
// deleted, and a read-only one does not pass for a protected medium.
TEST_F(MediaTest, TheWriteProtectProbeLeavesTheOperatorsFilesAlone)
{
    for (const QFile::Permissions rights : {QFile::ReadOwner | QFile::WriteOwner, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther}) {
        SCOPED_TRACE(int(rights));
        const QString own = stick + QStringLiteral("/Test.txt");
        QFile::remove(own);
        QFile file(own);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write("the clerk's notes") == 17);
        file.close();
        ASSERT_TRUE(file.setPermissions(rights));
        EXPECT_FALSE(gfnfIsWriteProtected(makeTargetOf(stick)));
        EXPECT_EQ(QDir(stick).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList{QStringLiteral("Test.txt")});
        EXPECT_EQ(readWholeFile(own), QByteArray("the clerk's notes"));
        QFile::setPermissions(own, QFile::ReadOwner | QFile::WriteOwner);
    }
}

TEST_F(MediaTest, ReleaseLeavesTheMediumForTheProgramFolder)
{
    const QString before = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(stick));
    gsbReleaseFileSystem();
    EXPECT_EQ(QDir::current().canonicalPath(), QDir(gState().gsAppPath).canonicalPath());
    QDir::setCurrent(before);
}

} // namespace
