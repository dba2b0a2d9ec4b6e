// Journals that a killed run leaves beside the database files, and what undoes them.
#include "platform/Database.h"
#include "platform/MasterJournals.h"
#include "tests/support/HotJournal.h"
#include "tests/support/ProgramFolderTest.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <map>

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
    // A database of 512-byte pages at `path` holding `before`, then changed to `after` as a
    // transaction killed in its commit leaves it; its bytes before the change.
    static QByteArray halfChangedDatabase(const QString &path, const QString &before, const QString &after)
    {
        QFile::remove(path);
        {
            Database db(path, Database::Mode::Create);
            db.executeScript(QStringLiteral("PRAGMA page_size = 512; CREATE TABLE tblItem (fldNo INTEGER PRIMARY KEY, fldName TEXT);"));
            db.execute(QStringLiteral("INSERT INTO tblItem VALUES (1, ?)"), {before});
        }
        const QByteArray bytes = readWholeFile(path);
        Database(path).execute(QStringLiteral("UPDATE tblItem SET fldName = ?"), {after});
        return bytes;
    }
    static void writeFile(const QString &path, const QByteArray &bytes)
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(bytes), bytes.size());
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

TEST_F(DatabaseJournalTest, AJournalWhoseHeaderWasNeverWrittenNamesNoMasterJournal)
{
    // A kill after the record naming the master journal was appended and before the header
    // was written: SQLite ignores such a journal, and nothing keeps the master journal then.
    struct Case {
        bool headerWritten;
        const char *left;
    } cases[] = {{true, "before"}, {false, "after"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.headerWritten ? "header written" : "header still zero");
        const QString main = programFile(QStringLiteral("Master.dat"));
        const QString other = programFile(QStringLiteral("Temp.dat"));
        const QString master = programFile(QStringLiteral("Master.dat-mj0A1B2C3D4"));
        halfChangedDatabase(main, QStringLiteral("main"), QStringLiteral("main"));
        const QByteArray before = halfChangedDatabase(other, QStringLiteral("before"), QStringLiteral("after"));
        writeFile(other + QStringLiteral("-journal"), handMadeJournal(before, 512, c.headerWritten, master));
        writeFile(master, handMadeMasterJournal({main + QStringLiteral("-journal"), other + QStringLiteral("-journal")}));

        rollBackInterruptedTransactions(programFolder.path());
        EXPECT_TRUE(masterJournals().isEmpty());
        EXPECT_EQ(itemOf(other), QLatin1String(c.left));
        EXPECT_EQ(itemOf(main), QStringLiteral("main"));
    }
}

TEST_F(DatabaseJournalTest, ACopiedFolderRollsBackItsOwnFilesAndLeavesTheOriginalAlone)
{
    // A folder crashed in a commit over two files, and copied as it is into the program folder
    // that is started: its master journal and both journals name the original's files by
    // their full paths. The original is still there, crashed, or gone (the copy was moved).
    for (const bool originalKept : {true, false}) {
        SCOPED_TRACE(originalKept ? "original kept" : "original gone");
        QTemporaryDir original;
        ASSERT_TRUE(original.isValid());
        const QString master = QStringLiteral("Master.dat-mj0123ABCDE");
        QStringList journals;
        for (const char *name : {"Master.dat", "Temp.dat"}) {
            const QString path = original.filePath(QLatin1String(name));
            const QByteArray before = halfChangedDatabase(path, QStringLiteral("before"), QStringLiteral("after"));
            writeFile(path + QStringLiteral("-journal"), handMadeJournal(before, 512, true, original.filePath(master)));
            journals << path + QStringLiteral("-journal");
        }
        writeFile(original.filePath(master), handMadeMasterJournal(journals));
        const QDir from(original.path());
        std::map<QString, QByteArray> originalFiles;
        for (const QString &name : from.entryList(QDir::Files | QDir::Hidden)) {
            originalFiles[name] = readWholeFile(from.filePath(name));
            writeFile(programFile(name), originalFiles[name]);
        }
        if (!originalKept) {
            ASSERT_TRUE(original.remove());
        }

        rollBackInterruptedTransactions(programFolder.path());
        EXPECT_EQ(itemOf(programFile(QStringLiteral("Master.dat"))), QStringLiteral("before"));
        EXPECT_EQ(itemOf(programFile(QStringLiteral("Temp.dat"))), QStringLiteral("before"));
        EXPECT_TRUE(QDir(programFolder.path())
                        .entryList({QStringLiteral("*-journal"), QStringLiteral("*-mj*")}, QDir::Files | QDir::Hidden)
                        .isEmpty());
        if (!originalKept)
            continue;
        // Not one byte of the original changed: its crash is undone when it is started itself.
        EXPECT_EQ(from.entryList(QDir::Files | QDir::Hidden).size(), qsizetype(originalFiles.size()));
        for (const auto &[name, bytes] : originalFiles)
            EXPECT_EQ(readWholeFile(from.filePath(name)), bytes) << name.toStdString();
    }
}

} // namespace
