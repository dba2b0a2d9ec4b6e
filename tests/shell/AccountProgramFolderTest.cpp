// QVR-PC installed for every account: no run writes the installed folder, whoever runs it; each
// account keeps a program folder of its own under its data folder, made from the shipped files as
// shipped, and the clerk's own files start in the account's documents folder.
#include "core/ProgramState.h"
#include "core/ProjectSchema.h"
#include "platform/Database.h"
#include "shell/StartRoutine.h"
#include "shell/frmMain.h"
#include "tests/shell/MainMenuFixture.h"
#include "tests/support/DamagedPages.h"
#include "tests/support/InstalledProgramFolder.h"

#include <QDir>
#include <QFileInfo>
#include <QPushButton>
#include <QTest>
#include <optional>

namespace {

const QString kProgram = QStringLiteral("QVR-PC");
const QString kLastFolder = QStringLiteral("最後に開いたフォルダ");
const QString kSoundFolder = QStringLiteral("音源フォルダ");

class AccountProgramFolderTest : public MainMenuFixture {
protected:
    // Starts the program as `account`, answering the edition question with `edition` (0 school,
    // 1 general) when one is given.
    bool startAs(const TestAccount &account, std::optional<int> edition)
    {
        if (edition)
            PromptSeam::queueInteraction([button = *edition](QWidget *dialog) {
                QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("cmdMode_%1").arg(button)), Qt::LeftButton);
            });
        account.enter();
        StartEnvironment env = environment(QString());
        env.dataFolder = account.dataFolder();
        if (!gfnfStartProgram(env))
            return false;
        menu = frmMainMenu::loaded();
        return true;
    }
    // Ends the run through the menu's exit, as the clerk does, with nothing left to save.
    void exitProgram()
    {
        QTest::mouseClick(button(99), Qt::LeftButton);
        frmMain::unload();
    }
    static QString masterOf(const QString &folder) { return QDir(folder).filePath(QStringLiteral("Master.dat")); }
    static QString storedOption(const QString &folder, const QString &item)
    {
        Database db(masterOf(folder), Database::Mode::ReadOnly);
        return db.scalar(QStringLiteral("SELECT fldOptionValue FROM tblOption WHERE fldOptionItem = ?"), {item}).toString();
    }
    static void storeOption(const QString &folder, const QString &item, const QString &value)
    {
        Database db(masterOf(folder));
        db.execute(QStringLiteral("UPDATE tblOption SET fldOptionValue = ? WHERE fldOptionItem = ?"), {value, item});
    }
    // The account's program folder as an earlier run left it, its master database the shipped one.
    void prepareAccountFolder(const TestAccount &account) const
    {
        const QString folder = account.programFolder(kProgram);
        ASSERT_TRUE(QDir().mkpath(folder));
        ASSERT_TRUE(QFile::copy(programFile(QStringLiteral("Master.dat")), masterOf(folder)));
    }
    static QString fileText(const QString &path, const char *what, const QString &remedy)
    {
        return QStringLiteral("このアプリケーションで使用しているファイル(") + path + QString::fromUtf8(what) + remedy;
    }
    QString reinstall = QStringLiteral("\r再インストールしてください。");
    QString replaceByAdministrator = QStringLiteral("\r管理者に依頼して、インストールされたファイル(")
                                     + programFile(QStringLiteral("Master.dat")) + QStringLiteral(")で置き換えてください。");
};

// The folder is left writable, as it is for root, who tries the program after installing it.
TEST_F(AccountProgramFolderTest, NoRunWritesTheInstalledFolderAndEachAccountStartsFromTheShippedFiles)
{
    const InstalledProgramFolder installed(programFolder.path());
    TestAccount administrator;
    TestAccount clerk;
    const QString administratorFolder = administrator.programFolder(kProgram);

    ASSERT_TRUE(startAs(administrator, 0));
    EXPECT_EQ(gState().gsAppPath, administratorFolder);
    EXPECT_TRUE(gState().gfSchoolMode);
    // What the program writes lies in the account's folder; the comments are read where installed.
    for (const char *written : {"Master.dat", "QVR-PC.dat", "QVR-PC.lock"})
        EXPECT_TRUE(QFile::exists(QDir(administratorFolder).filePath(QLatin1String(written)))) << written;
    EXPECT_FALSE(QFile::exists(QDir(administratorFolder).filePath(QStringLiteral("Comment.dat"))));
    // An edit, saved, and the end through the menu, which stores the last file and compacts.
    Database(QDir(administratorFolder).filePath(QStringLiteral("QVR-PC.dat")))
        .execute(QStringLiteral("UPDATE tblChime SET fldComment = '始業' WHERE fldCh = 1"));
    gState().gfEdited = true;
    const QString saved = QDir(administrator.documentsFolder()).filePath(QStringLiteral("school.qvp"));
    PromptSeam::queueAnswer(saved);
    menu->mnuFileSave->trigger();
    ASSERT_TRUE(QFile::exists(saved));
    exitProgram();
    EXPECT_EQ(storedOption(administratorFolder, QStringLiteral("学校モード")), QStringLiteral("1"));
    installed.expectUntouched();

    // A new account is asked its edition: the administrator's choice stayed in the administrator's
    // folder, and the new one starts from the shipped master database.
    PromptSeam::clear();
    ASSERT_TRUE(startAs(clerk, 1));
    EXPECT_EQ(gState().gsAppPath, clerk.programFolder(kProgram));
    EXPECT_FALSE(gState().gfSchoolMode);
    EXPECT_EQ(menu->msFullFileName(), QStringLiteral("新規"));
    exitProgram();
    installed.expectUntouched();

    // The administrator's next start takes its own stored edition and project without asking.
    PromptSeam::clear();
    ASSERT_TRUE(startAs(administrator, std::nullopt));
    EXPECT_TRUE(PromptSeam::shown().empty());
    EXPECT_TRUE(gState().gfSchoolMode);
    EXPECT_EQ(menu->msFullFileName(), saved);
    exitProgram();
    installed.expectUntouched();
}

// A new account has no folder stored; one made before the programs kept the clerk's files apart
// stored its own program folder, which counts as none. The new one has no XDG user directories,
// so its files start in its home, where no documents folder is made; the older one's desktop
// named a documents folder.
TEST_F(AccountProgramFolderTest, TheClerksFilesStartInTheDocumentsFolder)
{
    const InstalledProgramFolder installed(programFolder.path());
    for (const bool olderAccount : {false, true}) {
        SCOPED_TRACE(olderAccount ? "older account" : "new account");
        TestAccount clerk;
        if (olderAccount)
            clerk.nameDocumentsFolder(QStringLiteral("ドキュメント"));
        const QString folder = clerk.programFolder(kProgram);
        const QString documents = clerk.documentsFolder() + QLatin1Char('/');
        if (olderAccount) {
            prepareAccountFolder(clerk);
            storeOption(folder, kLastFolder, folder + QLatin1Char('/'));
            storeOption(folder, kSoundFolder, folder);
        }

        ASSERT_TRUE(startAs(clerk, 0));
        EXPECT_EQ(gState().gsSoundFolder, clerk.documentsFolder());
        EXPECT_EQ(storedOption(folder, kLastFolder), documents);
        PromptSeam::clear();
        PromptSeam::queueAnswer(QString()); // the clerk cancels the first save
        menu->mnuFileSave->trigger();
        ASSERT_EQ(PromptSeam::shown().size(), 1u);
        EXPECT_EQ(PromptSeam::shown()[0].kind, QStringLiteral("savefile"));
        EXPECT_EQ(PromptSeam::shown()[0].proposed, documents + QStringLiteral("新規"));
        exitProgram();
        EXPECT_FALSE(QFileInfo::exists(QDir(clerk.home()).filePath(QStringLiteral("Documents"))));
    }
    installed.expectUntouched();
}

TEST_F(AccountProgramFolderTest, ADamagedInstalledMasterIsNamedAndNeverBecomesTheAccounts)
{
    const QString installedMaster = programFile(QStringLiteral("Master.dat"));
    const QByteArray shipped = readWholeFile(installedMaster);
    const struct {
        const char *name;
        std::function<void()> damage;
        const char *what;
    } cases[] = {
        {"no database", [&] { writeProgramFile(QStringLiteral("Master.dat"), QByteArray(4096, 'x')); }, ")が壊れている可能性があります。"},
        {"rows zeroed", [&] { zeroTablePages(installedMaster, projectTableNames()); }, ")が壊れている可能性があります。"},
        {"other version",
         [&] { storeOption(programFolder.path(), QStringLiteral("バージョン"), QStringLiteral("104")); },
         ")のバージョンが違います。"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        c.damage();
        const InstalledProgramFolder installed(programFolder.path());
        TestAccount clerk;
        PromptSeam::clear();
        PromptSeam::queueAnswer(mbrOk);

        EXPECT_FALSE(startAs(clerk, std::nullopt));
        ASSERT_EQ(shownTexts(), QStringList{fileText(installedMaster, c.what, reinstall)});
        EXPECT_EQ(PromptSeam::shown()[0].kind, QStringLiteral("msgbox"));
        EXPECT_FALSE(QFile::exists(masterOf(clerk.programFolder(kProgram))));
        installed.expectUntouched();
        frmMain::unload();

        // Installed again, the account starts from the mended file.
        writeProgramFile(QStringLiteral("Master.dat"), shipped);
        PromptSeam::clear();
        ASSERT_TRUE(startAs(clerk, 0));
        EXPECT_EQ(gState().gsAppPath, clerk.programFolder(kProgram));
        exitProgram();
    }
}

// The account's copy damaged later, or left behind by an upgrade whose master database has another
// version: a reinstall does not mend it, so the box names it and the installed file to replace it
// with.
TEST_F(AccountProgramFolderTest, TheAccountsDamagedCopyIsNamedWithTheFileToReplaceItWith)
{
    const InstalledProgramFolder installed(programFolder.path());
    const struct {
        const char *name;
        std::function<void(const QString &folder)> damage;
        const char *what;
    } cases[] = {
        {"no database",
         [](const QString &folder) {
             QFile file(masterOf(folder));
             ASSERT_TRUE(file.open(QIODevice::WriteOnly));
             file.write(QByteArray(4096, 'x'));
         },
         ")が壊れている可能性があります。"},
        {"rows zeroed", [](const QString &folder) { zeroTablePages(masterOf(folder), projectTableNames()); },
         ")が壊れている可能性があります。"},
        {"earlier version",
         [](const QString &folder) { storeOption(folder, QStringLiteral("バージョン"), QStringLiteral("102")); },
         ")のバージョンが違います。"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        TestAccount clerk;
        prepareAccountFolder(clerk);
        const QString folder = clerk.programFolder(kProgram);
        c.damage(folder);
        const QByteArray damaged = readWholeFile(masterOf(folder));
        PromptSeam::clear();
        PromptSeam::queueAnswer(mbrOk);

        EXPECT_FALSE(startAs(clerk, std::nullopt));
        ASSERT_EQ(shownTexts(), QStringList{fileText(masterOf(folder), c.what, replaceByAdministrator)});
        EXPECT_EQ(PromptSeam::shown()[0].kind, QStringLiteral("msgbox"));
        EXPECT_EQ(readWholeFile(masterOf(folder)), damaged);
        frmMain::unload();
    }
    installed.expectUntouched();
}

TEST_F(AccountProgramFolderTest, NeitherFolderWritableIsToldInJapaneseAndTheStartEnds)
{
    const InstalledProgramFolder installed(programFolder.path());
    TestAccount clerk;
    refuseAccessTo(programFolder.path(), {});
    ASSERT_TRUE(QDir().mkpath(clerk.dataFolder()));
    refuseAccessTo(clerk.dataFolder(), {});
    PromptSeam::queueAnswer(mbrOk);

    EXPECT_FALSE(startAs(clerk, std::nullopt));
    EXPECT_EQ(shownTexts(), QStringList{refusedProgramFolderText(clerk.programFolder(kProgram))});
    EXPECT_FALSE(frmMain::loaded() && frmMain::loaded()->isVisible());
    installed.expectUntouched();
}

} // namespace
