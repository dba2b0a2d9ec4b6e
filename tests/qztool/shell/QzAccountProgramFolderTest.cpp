// The adapter tool installed in a folder the account may not write: the account keeps a program
// folder of its own under its data folder, and every account its own settings.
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
    const InstalledProgramFolder installed(programFolder.path(), QStringLiteral("Mastqz.dat"));
    refuseAccessTo(programFolder.path(), {});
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
    const InstalledProgramFolder installed(programFolder.path(), QStringLiteral("Mastqz.dat"));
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

} // namespace
