// The folder in which files for the unit are built before a LAN transfer: private to the user
// and the transfer, whatever another account left or planted in the temporary folder, and gone
// with everything in it afterwards.
#include "core/UnitBuildFolder.h"

#include "tests/support/ProgramFolderTest.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <optional>
#include <sys/stat.h>

class UnitBuildFolderTest : public ProgramFolderTest {
protected:
    static mode_t modeOf(const QString &path)
    {
        struct stat info {};
        EXPECT_EQ(::lstat(QFile::encodeName(path).constData(), &info), 0) << path.toStdString();
        return info.st_mode & 07777;
    }
};

TEST_F(UnitBuildFolderTest, IsAFreshOwnerOnlyFolderThatNeverFollowsAPlantedLinkAndGoesWithItsFiles)
{
    const QString temp = useOwnTempFolder();
    // Another account's "QVR-X740" in the shared temporary folder, planted as a link to a
    // folder of its choice that holds a registration file.
    const QString elsewhere = writeProgramFile(QStringLiteral("elsewhere/QZREGIST.DAT"), "not yours");
    ASSERT_TRUE(QFile::link(QFileInfo(elsewhere).absolutePath(), temp + QStringLiteral("/QVR-X740")));

    std::optional<UnitBuildFolder> first(std::in_place);
    UnitBuildFolder second;
    ASSERT_TRUE(first->isValid());
    ASSERT_TRUE(second.isValid());
    const QString folder = first->path();
    EXPECT_TRUE(folder.endsWith(QStringLiteral("/QVR-X740/")));
    EXPECT_NE(folder, second.path());
    const QFileInfo info(folder);
    EXPECT_FALSE(info.isSymLink());
    EXPECT_TRUE(QDir(folder).isEmpty());
    // Under a folder of its own in the temporary folder that no other account may open.
    const QString root = QFileInfo(QDir::cleanPath(folder + QStringLiteral(".."))).absoluteFilePath();
    EXPECT_EQ(QFileInfo(root).absolutePath(), QFileInfo(temp).absoluteFilePath());
    EXPECT_NE(QFileInfo(root).fileName(), QStringLiteral("QVR-X740"));
    EXPECT_EQ(modeOf(root), 0700u);

    QFile built(folder + QStringLiteral("QZREGIST.DAT"));
    ASSERT_TRUE(built.open(QIODevice::WriteOnly));
    built.write("mine");
    built.close();
    first.reset();
    EXPECT_FALSE(QFileInfo::exists(root));
    // The planted link and what it points to are as they were.
    EXPECT_TRUE(QFileInfo(temp + QStringLiteral("/QVR-X740")).isSymLink());
    EXPECT_EQ(readWholeFile(elsewhere), QByteArray("not yours"));
    EXPECT_TRUE(QFileInfo::exists(second.path()));
}
