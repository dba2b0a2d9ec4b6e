/*
 * Checks on which connection a side read runs and what it sees there. The read is a function that
 * is given a connection, and take() hands back its result. A second connection serves only while
 * the caller holds a read lock that keeps writers from committing; otherwise, or when the read
 * fails there, it runs on the caller's own. The tests bring the database into each of these states
 * and look at the row count and at the connection's handle.
 */
#include "platform/Database.h"
#include "platform/SideRead.h"
#include "tests/support/ProgramFolderTest.h"

namespace {

// Three rows; each read reports its count and whether it ran on the caller's connection.
class SideReadTest : public ProgramFolderTest {
protected:
    struct Seen {
        int rows = 0;
        bool onCaller = false;
    };

    void SetUp() override
    {
        // The override replaces the base's SetUp, so it has to be called here.
        ProgramFolderTest::SetUp();
        path = programFile(QStringLiteral("t.dat"));
        db.open(path, Database::Mode::Create);
        db.executeScript(QStringLiteral("CREATE TABLE tblStep (fldNo INTEGER PRIMARY KEY);"
                                        "INSERT INTO tblStep VALUES (1), (2), (3);"));
    }

    int countRows(Database &on) { return on.scalar(QStringLiteral("SELECT count(*) FROM tblStep")).toInt(); }

    Seen readAside()
    {
        // Equal handles mean that the read was given the caller's own connection.
        SideRead<Seen> read(db, [this](Database &on) { return Seen{countRows(on), on.handle() == db.handle()}; });
        return read.take();
    }

    void insertFromAnotherConnection()
    {
        // A connection of its own, closed on return, so that the insert competes with the caller's
        // lock as another program's would.
        Database other(path);
        other.execute(QStringLiteral("INSERT INTO tblStep VALUES (4)"));
    }

    QString path;
    Database db;
};

TEST_F(SideReadTest, RunsOnASecondConnectionWhileTheLockKeepsWritersOut)
{
    const ReadSnapshot snapshot(db);
    ASSERT_EQ(countRows(db), 3);   // takes the lock
    const Seen seen = readAside();
    EXPECT_FALSE(seen.onCaller);
    EXPECT_EQ(seen.rows, 3);
    // What makes the second connection see this one's state: no write commits meanwhile.
    try {
        insertFromAnotherConnection();
        FAIL() << "a write committed under the read lock";
    } catch (const DbError &e) {
        EXPECT_EQ(e.number(), DbErrorNo::FileInUse);
    }
}

TEST_F(SideReadTest, RunsOnTheCallersConnectionWhereASecondWouldSeeAnotherState)
{
    {
        // Each block ends its own transaction or snapshot before the next begins.
        SCOPED_TRACE("no lock held yet: a write could come before the second connection reads");
        const Seen seen = readAside();
        EXPECT_TRUE(seen.onCaller);
        EXPECT_EQ(seen.rows, 3);
    }
    {
        SCOPED_TRACE("rows written and not committed");
        // The transaction is not committed, so row 5 is gone when the block ends and the next one
        // counts 3 again. Within it the caller sees 4 rows where a second connection would see 3.
        Transaction write(db);
        db.execute(QStringLiteral("INSERT INTO tblStep VALUES (5)"));
        const Seen seen = readAside();
        EXPECT_TRUE(seen.onCaller);
        EXPECT_EQ(seen.rows, 4);
    }
    {
        SCOPED_TRACE("a write-ahead log lets another connection commit past the lock");
        // SQLite cannot switch to WAL inside a transaction, so this comes before the snapshot.
        db.execute(QStringLiteral("PRAGMA journal_mode = WAL"));
        const ReadSnapshot snapshot(db);
        ASSERT_EQ(countRows(db), 3);
        // This insert commits, unlike the one in the test above. The caller's snapshot stays at 3
        // rows while a new connection would count 4.
        insertFromAnotherConnection();
        const Seen seen = readAside();
        EXPECT_TRUE(seen.onCaller);
        EXPECT_EQ(seen.rows, 3);
    }
}

TEST_F(SideReadTest, AFailedSideReadIsReadAgainOnTheCallersConnection)
{
    const ReadSnapshot snapshot(db);
    ASSERT_EQ(countRows(db), 3);
    int calls = 0;
    // Fails on any connection but the caller's, so two calls mean one try aside and one on the
    // caller's.
    SideRead<int> fallsBack(db, [&](Database &on) {
        ++calls;
        if (on.handle() != db.handle())
            throw DbError(DbErrorNo::FileInUse, QStringLiteral("held"));
        return countRows(on);
    });
    EXPECT_EQ(fallsBack.take(), 3);
    EXPECT_EQ(calls, 2);

    // Where it fails on the caller's connection too, the error is the caller's.
    SideRead<int> fails(db, [](Database &on) { return on.scalar(QStringLiteral("SELECT * FROM tblMissing")).toInt(); });
    // Only take() is inside the try: the error must come out there, not when the read is set up.
    try {
        fails.take();
        FAIL() << "no error";
    } catch (const DbError &e) {
        EXPECT_EQ(e.number(), DbErrorNo::TableNotFound);
    }
}

} // namespace
