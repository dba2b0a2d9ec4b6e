/*
 * Checks that compacting a database either replaces it with a smaller one holding the same rows or
 * leaves the original as it was. The compacted copy is built in a scratch file beside the database
 * and then put in its place, so the tests interrupt or block the work at different points and look
 * at both files. Two shorter tests cover opening and closing, and how error numbers map to a kind
 * of report.
 */
#include "core/mdlSub.h"
#include "platform/PromptSeam.h"
#include "platform/Database.h"
#include "tests/support/HotJournal.h"
#include "tests/support/ProgramFolderTest.h"

#include <QFile>

namespace {

// Starts each test with a database that is much larger than its ten remaining rows need.
class CompactTest : public ProgramFolderTest {
protected:
    void SetUp() override
    {
        ProgramFolderTest::SetUp();
        path = programFile(QStringLiteral("QVR-PC.dat"));
        Database db(path, Database::Mode::Create);
        // Writes 2000 rows with 200 characters of padding each and deletes all but 10. The freed
        // pages stay in the file, which gives the compaction something to remove.
        db.executeScript(QStringLiteral("CREATE TABLE t (n INTEGER, pad TEXT);"
                                        "WITH RECURSIVE k(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM k WHERE i < 2000) "
                                        "INSERT INTO t SELECT i, hex(randomblob(100)) FROM k;"
                                        "DELETE FROM t WHERE n > 10;"));
    }

    int rowsIn(const QString &file)
    {
        Database db(file, Database::Mode::ReadOnly);
        return db.scalar(QStringLiteral("SELECT count(*) FROM t")).toInt();
    }

    // The fixed name the compaction uses for its scratch copy.
    QString scratch() const { return programFile(QStringLiteral("Temp.dat")); }

    QString path;
};

TEST_F(CompactTest, CompactsInPlaceOverAStaleScratchFile)
{
    // The leftover is not even a database, so it has to be discarded and not opened.
    writeProgramFile(QStringLiteral("Temp.dat"), "left over from an earlier run");
    const qint64 before = QFile(path).size();
    ASSERT_TRUE(gsbCompactDatabase(path));
    EXPECT_LT(QFile(path).size(), before);
    EXPECT_EQ(rowsIn(path), 10);
    EXPECT_FALSE(QFile::exists(scratch()));
}

// Runs killed while they wrote: one in the file itself, one in an earlier compaction.
TEST_F(CompactTest, InterruptedWritesAreRolledBackAndLeaveNoJournal)
{
    // Copied while the database is still intact, so each file gets an interrupted write of its
    // own.
    ASSERT_TRUE(QFile::copy(path, scratch()));
    ASSERT_TRUE(leaveHotJournal(scratch(), kBulkyChange));
    // The unfinished change deletes every row, so the 10 rows below prove it was rolled back. A
    // plain copy of the file that ignored the journal would not be enough.
    ASSERT_TRUE(leaveHotJournal(path, QStringLiteral("DELETE FROM t;") + kBulkyChange));
    ASSERT_TRUE(gsbCompactDatabase(path));
    EXPECT_EQ(rowsIn(path), 10);
    // A journal left under this name could be played back into the compacted file at the next
    // opening.
    EXPECT_FALSE(QFile::exists(path + QStringLiteral("-journal")));
    EXPECT_FALSE(QFile::exists(scratch()));
    EXPECT_FALSE(QFile::exists(scratch() + QStringLiteral("-journal")));
}

TEST_F(CompactTest, AFileThatIsNoDatabaseStaysByteForByte)
{
    const QByteArray junk(8192, '\x5a');
    const QString file = writeProgramFile(QStringLiteral("broken.dat"), junk);
    EXPECT_FALSE(gsbCompactDatabase(file));
    EXPECT_EQ(readWholeFile(file), junk);
    EXPECT_FALSE(QFile::exists(scratch()));
}

TEST_F(CompactTest, AFileHeldByAnotherStaysAsItWas)
{
    // Read before the lock is taken, and compared only after it is released.
    const QByteArray before = readWholeFile(path);
    Database holder(path);
    holder.execute(QStringLiteral("BEGIN EXCLUSIVE"));
    EXPECT_FALSE(gsbCompactDatabase(path));
    holder.rollback();
    EXPECT_EQ(readWholeFile(path), before);
}

TEST_F(CompactTest, AFailureBetweenCompactAndReplaceKeepsTheOriginal)
{
    const QByteArray before = readWholeFile(path);
    bool compactedCopyExisted = false;
    // The second argument stands in for the replacing step. It notes that the compacted copy is
    // ready and then reports failure, so the run stops at the last moment before the original
    // would be replaced.
    EXPECT_FALSE(gsbCompactDatabase(path, [&](const QString &from, const QString &) {
        compactedCopyExisted = QFile::exists(from);
        return false;
    }));
    EXPECT_TRUE(compactedCopyExisted);
    EXPECT_EQ(readWholeFile(path), before);
    EXPECT_EQ(rowsIn(path), 10);
    EXPECT_FALSE(QFile::exists(scratch()));
}

TEST(DatabaseHelpers, ClosingNothingIsHarmlessAndOpeningAMissingFileThrowsForTheCaller)
{
    Database none;
    // Closed twice, because closing a database that was never opened must do nothing.
    gsbCloseDatabase(none);
    gsbCloseDatabase(none);
    EXPECT_FALSE(none.isOpen());

    // Nothing is reported, nothing ends: the caller tells the file by its cause.
    const size_t shown = PromptSeam::shown().size();
    EXPECT_THROW(gsbOpenDatabase(none, QStringLiteral("/nonexistent/QVR-PC.dat")), DbError);
    EXPECT_FALSE(none.isOpen());
    EXPECT_EQ(PromptSeam::shown().size(), shown);
}

TEST(DbFailureReportTest, EngineErrorsAreQuietACancelSilentAndTheRestFatal)
{
    // The kind of report depends on the exact number, not on its range: 3051 is non-fatal, while
    // 3022 and 3024 are fatal.
    const std::pair<int, DbFailureReport> cases[] = {
        {3051, DbFailureReport::NonFatal}, {3078, DbFailureReport::NonFatal},
        {3343, DbFailureReport::NonFatal}, {32755, DbFailureReport::None},
        {3024, DbFailureReport::Fatal},    {6, DbFailureReport::Fatal},
        {94, DbFailureReport::Fatal},      {3022, DbFailureReport::Fatal},
    };
    for (const auto &[number, expected] : cases)
        EXPECT_EQ(dbFailureReport(number), expected) << number;
}

} // namespace
