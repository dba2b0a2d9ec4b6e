// QVR-PC installed in a folder the account may not write: the account keeps a program folder of
// its own under its data folder, and every account its own settings.
#include "core/ProgramState.h"
#include "platform/Database.h"
#include "shell/StartRoutine.h"
#include "shell/frmMain.h"
#include "tests/shell/StartUpFixture.h"
#include "tests/support/InstalledProgramFolder.h"

#include <QDir>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <optional>

namespace {

using AccountProgramFolderTest = StartUpFixture;

// Starts the program as the account whose data folder is `dataFolder`, answering the edition
// question with `edition` (0 school, 1 general) when one is given.
bool startAs(const StartUpFixture &fixture, const QTemporaryDir &dataFolder, std::optional<int> edition)
{
    if (edition)
        PromptSeam::queueInteraction([button = *edition](QWidget *dialog) {
            QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("cmdMode_%1").arg(button)), Qt::LeftButton);
        });
    StartEnvironment env = fixture.environment(QString());
    env.dataFolder = dataFolder.path();
    return gfnfStartProgram(env);
}

QString storedEdition(const QString &folder)
{
    Database db(QDir(folder).filePath(QStringLiteral("Master.dat")), Database::Mode::ReadOnly);
    return db.scalar(QStringLiteral("SELECT fldOptionValue FROM tblOption WHERE fldOptionItem = '学校モード'")).toString();
}

TEST_F(AccountProgramFolderTest, EachAccountKeepsItsOwnFolderAndEdition)
{
    const InstalledProgramFolder installed(programFolder.path(), QStringLiteral("Master.dat"));
    refuseAccessTo(programFolder.path(), {});
    QTemporaryDir first;
    QTemporaryDir second;
    const QString firstFolder = accountProgramFolder(first.path(), QStringLiteral("QVR-PC"));
    const QString secondFolder = accountProgramFolder(second.path(), QStringLiteral("QVR-PC"));

    ASSERT_TRUE(startAs(*this, first, 0));
    EXPECT_EQ(gState().gsAppPath, firstFolder);
    EXPECT_TRUE(gState().gfSchoolMode);
    EXPECT_EQ(storedEdition(firstFolder), QStringLiteral("1"));
    // What the program writes lies in the account's folder; the comments are read where installed.
    for (const char *written : {"QVR-PC.dat", "QVR-PC.lock"})
        EXPECT_TRUE(QFile::exists(QDir(firstFolder).filePath(QLatin1String(written)))) << written;
    EXPECT_FALSE(QFile::exists(QDir(firstFolder).filePath(QStringLiteral("Comment.dat"))));
    installed.expectUntouched();
    endRun();

    ASSERT_TRUE(startAs(*this, second, 1));
    EXPECT_EQ(gState().gsAppPath, secondFolder);
    EXPECT_FALSE(gState().gfSchoolMode);
    EXPECT_EQ(storedEdition(secondFolder), QStringLiteral("2"));
    endRun();

    // The first account's next start takes its own stored edition without asking.
    PromptSeam::clear();
    ASSERT_TRUE(startAs(*this, first, std::nullopt));
    EXPECT_TRUE(PromptSeam::shown().empty());
    EXPECT_TRUE(gState().gfSchoolMode);
    installed.expectUntouched();
    endRun(); // while the account's folder is still there
}

TEST_F(AccountProgramFolderTest, NeitherFolderWritableIsToldInJapaneseAndTheStartEnds)
{
    const InstalledProgramFolder installed(programFolder.path(), QStringLiteral("Master.dat"));
    QTemporaryDir data;
    refuseAccessTo(programFolder.path(), {});
    refuseAccessTo(data.path(), {});
    PromptSeam::queueAnswer(mbrOk);

    EXPECT_FALSE(startAs(*this, data, std::nullopt));
    EXPECT_EQ(shownTexts(), QStringList{refusedProgramFolderText(accountProgramFolder(data.path(), QStringLiteral("QVR-PC")))});
    EXPECT_FALSE(frmMain::loaded() && frmMain::loaded()->isVisible());
    installed.expectUntouched();
}

} // namespace
