// Journals that a killed run leaves beside the database files, and what undoes them.
#include "platform/Database.h"
#include "platform/MasterJournals.h"
#include "tests/support/HotJournal.h"
#include "tests/support/ProgramFolderTest.h"

#include <QDir>
#include <QFile>

namespace {

class DatabaseJournalTest : public ProgramFolderTest {
protected:
    QString makeDatabase(const QString &name, const QString &value) const
    {
        const QString path = programFile(name);
        Database db(path, Database::Mode::Create);
        db.executeScript(QStringLiteral("CREATE TABLE tblItem (fldNo INTEGER PRIMARY KEY, fldName TEXT);"));
        db.execute(QStringLiteral("INSERT INTO tblItem VALUES (1, ?)"), {value});
        return path;
    }
    static QString itemOf(const QString &path)
    {
        return Database(path, Database::Mode::ReadOnly).scalar(QStringLiteral("SELECT fldName FROM tblItem")).toString();
    }
    QStringList masterJournals() const
    {
        return QDir(programFolder.path()).entryList({QStringLiteral("*-mj*")}, QDir::Files | QDir::Hidden);
    }
};

TEST_F(DatabaseJournalTest, AHotJournalIsRolledBackBeforeItIsRemoved)
{
    const QString path = makeDatabase(QStringLiteral("QVR-PC.dat"), QStringLiteral("committed"));
    const QByteArray committed = readWholeFile(path);
    ASSERT_TRUE(leaveHotJournal(path, QStringLiteral("UPDATE tblItem SET fldName = 'half';") + kBulkyChange));
    ASSERT_NE(readWholeFile(path), committed);

    EXPECT_TRUE(removeDatabaseSideFiles(path));
    EXPECT_FALSE(QFile::exists(path + QStringLiteral("-journal")));
    EXPECT_EQ(readWholeFile(path), committed);
    EXPECT_EQ(itemOf(path), QStringLiteral("committed"));
}

TEST_F(DatabaseJournalTest, AFileWhoseJournalCannotBePlayedBackGoesBeforeTheJournal)
{
    const QString path = writeProgramFile(QStringLiteral("QVR-PC.dat"), QByteArray(4096, 'x'));
    writeProgramFile(QStringLiteral("QVR-PC.dat-journal"), QByteArray(4096, 'y'));

    EXPECT_TRUE(removeDatabaseSideFiles(path));
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_FALSE(QFile::exists(path + QStringLiteral("-journal")));
}

TEST_F(DatabaseJournalTest, ATransactionOverSeveralFilesKilledInItsCommitIsUndoneInEveryFile)
{
    const QString main = makeDatabase(QStringLiteral("Master.dat"), QStringLiteral("main before"));
    const QString other = makeDatabase(QStringLiteral("Temp.dat"), QStringLiteral("other before"));
    ASSERT_TRUE(leaveHotMasterJournal(main, other,
                                      QStringLiteral("UPDATE main.tblItem SET fldName = 'main after';"
                                                     "UPDATE other.tblItem SET fldName = 'other after';")));
    ASSERT_EQ(masterJournals().size(), 1);

    // Without its file the attached journal cannot be played back: its master journal stays,
    // so that the journal is still taken as unfinished once the file is back.
    const QString aside = programFile(QStringLiteral("aside.dat"));
    ASSERT_TRUE(QFile::rename(other, aside));
    rollBackInterruptedTransactions(programFolder.path());
    EXPECT_EQ(itemOf(main), QStringLiteral("main before"));
    EXPECT_EQ(masterJournals().size(), 1);

    ASSERT_TRUE(QFile::rename(aside, other));
    rollBackInterruptedTransactions(programFolder.path());
    EXPECT_EQ(itemOf(other), QStringLiteral("other before"));
    EXPECT_TRUE(masterJournals().isEmpty());
    for (const QString &path : {main, other})
        EXPECT_FALSE(QFile::exists(path + QStringLiteral("-journal"))) << path.toStdString();
}

TEST_F(DatabaseJournalTest, AMasterJournalThatNoJournalNamesIsRemoved)
{
    const QString main = makeDatabase(QStringLiteral("Master.dat"), QStringLiteral("kept"));
    writeProgramFile(QStringLiteral("Master.dat-mj0A1B2C93F"), QFile::encodeName(main + QStringLiteral("-journal")) + '\0');
    const QString unrelated = writeProgramFile(QStringLiteral("notes-mjournal.txt"), "not SQLite's");

    rollBackInterruptedTransactions(programFolder.path());
    EXPECT_EQ(masterJournals(), QStringList{QStringLiteral("notes-mjournal.txt")});
    EXPECT_EQ(itemOf(main), QStringLiteral("kept"));
    EXPECT_TRUE(QFile::exists(unrelated));
}

} // namespace
