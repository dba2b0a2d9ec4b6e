// Which folder a program writes in: a build folder where the account may write it, else the
// account's own; an installed copy never, whoever runs it. The account's folder receives the
// shipped master database from the start checks, and keeps its own from then on.
#include "core/ProgramFolder.h"
#include "core/ProgramState.h"
#include "tests/support/InstalledProgramFolder.h"
#include "tests/support/ProgramFolderTest.h"

#include <QDir>
#include <QFile>
#include <optional>

namespace {

using SettleProgramFolderTest = ProgramFolderTest;

TEST_F(SettleProgramFolderTest, OnlyABuildFolderTheAccountMayWriteServesAsItIs)
{
    const struct {
        const char *name;
        bool installed;
        std::optional<QStringList> refused; // in the program's folder
        bool accountFolder;
    } cases[] = {
        {"writable build folder", false, std::nullopt, false},
        {"build folder's master refused", false, QStringList{QStringLiteral("Master.dat")}, true},
        {"build folder refused", false, QStringList{}, true},
        {"installed, writable (root)", true, std::nullopt, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir shipped;
        ASSERT_TRUE(QFile::copy(programFile(QStringLiteral("Master.dat")), shipped.filePath(QStringLiteral("Master.dat"))));
        std::optional<InstalledProgramFolder> installed;
        if (c.installed)
            installed.emplace(shipped.path());
        if (c.refused)
            refuseAccessTo(shipped.path(), *c.refused);
        QTemporaryDir data;
        const QString account = accountProgramFolder(data.path(), QStringLiteral("QVR-PC"));

        ASSERT_TRUE(settleProgramFolder(shipped.path(), data.path()));
        EXPECT_EQ(gState().gsAppPath, c.accountFolder ? account : shipped.path());
        EXPECT_EQ(gState().shippedFolder, shipped.path());
        EXPECT_EQ(shippedFilePath(QStringLiteral("Comment.dat")), shipped.filePath(QStringLiteral("Comment.dat")));
        EXPECT_EQ(QFileInfo::exists(account), c.accountFolder);
        // The account's master database waits for the start checks to pass the shipped one.
        EXPECT_EQ(awaitsShippedMaster(), c.accountFolder);
        EXPECT_EQ(masterDatabaseToCheck(), shipped.filePath(QStringLiteral("Master.dat")));
        EXPECT_FALSE(QFile::exists(shipped.filePath(QStringLiteral(".write-test"))));
        if (installed)
            installed->expectUntouched();
        giveAccessBack();
    }
}

TEST_F(SettleProgramFolderTest, TheAccountsOwnMasterIsKeptAtEveryLaterStart)
{
    const InstalledProgramFolder installed(programFolder.path());
    QTemporaryDir data;
    const QString account = accountProgramFolder(data.path(), QStringLiteral("QVR-PC"));
    ASSERT_TRUE(QDir().mkpath(account));
    QFile own(QDir(account).filePath(QStringLiteral("Master.dat")));
    ASSERT_TRUE(own.open(QIODevice::WriteOnly));
    own.write("the account's settings");
    own.close();

    ASSERT_TRUE(settleProgramFolder(programFolder.path(), data.path()));
    EXPECT_EQ(gState().gsAppPath, account);
    EXPECT_FALSE(awaitsShippedMaster());
    EXPECT_EQ(masterDatabaseToCheck(), own.fileName());
    EXPECT_EQ(readWholeFile(own.fileName()), "the account's settings");
}

} // namespace
