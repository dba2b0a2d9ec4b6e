// Which folder a program writes in: the installed one where the account may write it, else the
// account's own, made once from the shipped master database and kept from then on.
#include "core/ProgramFolder.h"
#include "core/ProgramState.h"
#include "tests/support/InstalledProgramFolder.h"
#include "tests/support/ProgramFolderTest.h"

#include <QDir>
#include <QFile>

namespace {

using SettleProgramFolderTest = ProgramFolderTest;

TEST_F(SettleProgramFolderTest, TheInstalledFolderServesWhereTheAccountMayWriteIt)
{
    const QString master = programFile(QStringLiteral("Master.dat"));
    const QByteArray shipped = readWholeFile(master);
    const struct {
        const char *name;
        QStringList refused; // in the installed folder; empty: none
        bool wholeFolder;
        bool accountFolder;
    } cases[] = {
        {"writable", {}, false, false},
        {"master refused", {QStringLiteral("Master.dat")}, false, true},
        {"folder refused", {}, true, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir data;
        if (c.wholeFolder || !c.refused.isEmpty())
            refuseAccessTo(programFolder.path(), c.refused);
        const QString account = accountProgramFolder(data.path(), QStringLiteral("QVR-PC"));

        ASSERT_TRUE(settleProgramFolder(programFolder.path(), data.path()));
        EXPECT_EQ(gState().gsAppPath, c.accountFolder ? account : programFolder.path());
        EXPECT_EQ(gState().shippedFolder, programFolder.path());
        EXPECT_EQ(shippedFilePath(QStringLiteral("Comment.dat")), programFile(QStringLiteral("Comment.dat")));
        EXPECT_EQ(QFileInfo::exists(account), c.accountFolder);
        if (c.accountFolder)
            EXPECT_EQ(readWholeFile(QDir(account).filePath(QStringLiteral("Master.dat"))), shipped);
        EXPECT_FALSE(QFile::exists(programFile(QStringLiteral(".write-test"))));
        giveAccessBack();
    }
}

TEST_F(SettleProgramFolderTest, TheAccountsOwnMasterIsKeptAtEveryLaterStart)
{
    QTemporaryDir data;
    const QString account = accountProgramFolder(data.path(), QStringLiteral("QVR-PC"));
    ASSERT_TRUE(QDir().mkpath(account));
    QFile own(QDir(account).filePath(QStringLiteral("Master.dat")));
    ASSERT_TRUE(own.open(QIODevice::WriteOnly));
    own.write("the account's settings");
    own.close();
    refuseAccessTo(programFolder.path(), {});

    ASSERT_TRUE(settleProgramFolder(programFolder.path(), data.path()));
    EXPECT_EQ(gState().gsAppPath, account);
    EXPECT_EQ(readWholeFile(own.fileName()), "the account's settings");
}

} // namespace
