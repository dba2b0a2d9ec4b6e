// The adapter tool installed for every account: no run writes the installed folder, and each
// account keeps a program folder of its own under its data folder, with its own settings.
#include "platform/MsgBoxCodes.h"
#include "platform/PromptSeam.h"
#include "tests/qztool/shell/QzStartFixture.h"
#include "tests/support/InstalledProgramFolder.h"

#include <QDir>
#include <QTemporaryDir>

namespace {

class QzAccountProgramFolderTest : public QzStartFixture {
protected:
    bool startAs(const QTemporaryDir &dataFolder)
    {
        environment.dataFolder = dataFolder.path();
        return frmMain::Main(environment);
    }
};

TEST_F(QzAccountProgramFolderTest, EachAccountKeepsItsOwnFolderAndSettings)
{
    // Left writable, as it is for root.
    const InstalledProgramFolder installed(programFolder.path());
    QTemporaryDir first;
    QTemporaryDir second;
    const QDir firstFolder(accountProgramFolder(first.path(), QStringLiteral("QVR-PCQZ")));

    ASSERT_TRUE(startAs(first));
    EXPECT_EQ(gQz().gsAppPath, firstFolder.path());
    EXPECT_EQ(optionDialogShown, 1); // the account's first start
    for (const char *written : {"Mastqz.dat", "QZTemp.dat", "QVR-PCQZ.lock", "Log/APP_LOG.txt"})
        EXPECT_TRUE(QFile::exists(firstFolder.filePath(QLatin1String(written)))) << written;
    installed.expectUntouched();
    frmMain::unload();
    {
        // The option dialog was closed once in this account.
        Database db(firstFolder.filePath(QStringLiteral("Mastqz.dat")));
        db.execute(QStringLiteral("UPDATE tblOption SET fldOptionValue = '1' WHERE fldOptionItem = '初回起動'"));
    }

    ASSERT_TRUE(startAs(second));
    EXPECT_EQ(optionDialogShown, 2); // the second account starts anew
    frmMain::unload();

    ASSERT_TRUE(startAs(first));
    EXPECT_EQ(optionDialogShown, 2);
    installed.expectUntouched();
}

TEST_F(QzAccountProgramFolderTest, NeitherFolderWritableIsToldInJapaneseAndTheStartEnds)
{
    const InstalledProgramFolder installed(programFolder.path());
    QTemporaryDir data;
    refuseAccessTo(programFolder.path(), {});
    refuseAccessTo(data.path(), {});
    PromptSeam::queueAnswer(mbrOk);

    EXPECT_FALSE(startAs(data));
    ASSERT_EQ(PromptSeam::shown().size(), 1u);
    EXPECT_EQ(PromptSeam::shown()[0].text, refusedProgramFolderText(accountProgramFolder(data.path(), QStringLiteral("QVR-PCQZ"))));
    EXPECT_EQ(frmMain::loaded(), nullptr);
    installed.expectUntouched();
}

TEST_F(QzAccountProgramFolderTest, ADamagedInstalledMasterIsNamedAndNeverBecomesTheAccounts)
{
    const QString installedMaster = programFile(QStringLiteral("Mastqz.dat"));
    const QByteArray shipped = readWholeFile(installedMaster);
    writeProgramFile(QStringLiteral("Mastqz.dat"), "not a database");
    const InstalledProgramFolder installed(programFolder.path());
    QTemporaryDir data;
    const QDir account(accountProgramFolder(data.path(), QStringLiteral("QVR-PCQZ")));
    PromptSeam::queueAnswer(mbrOk);

    EXPECT_FALSE(startAs(data));
    ASSERT_EQ(PromptSeam::shown().size(), 1u);
    EXPECT_EQ(PromptSeam::shown()[0].text, QStringLiteral("このアプリケーションで使用しているファイル(") + installedMaster
                                                + QStringLiteral(")が壊れている可能性があります。\r再インストールしてください。"));
    EXPECT_FALSE(QFile::exists(account.filePath(QStringLiteral("Mastqz.dat"))));
    installed.expectUntouched();
    frmMain::unload();

    // Installed again, the account starts from the mended file.
    writeProgramFile(QStringLiteral("Mastqz.dat"), shipped);
    ASSERT_TRUE(startAs(data));
    EXPECT_EQ(gQz().gsAppPath, account.path());
    EXPECT_TRUE(QFile::exists(account.filePath(QStringLiteral("Mastqz.dat"))));
}

} // namespace
