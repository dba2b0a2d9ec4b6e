/*
 * Runs the SQLite wrapper against a small real file and checks what callers rely on: error
 * numbers, waiting on locks, parameters, transactions, recordsets, name lookup and reuse of
 * prepared statements. The fixture opens one connection on a three-row table, and tests about
 * locks and faults open further connections on the same path. Failures arrive as DbError, which
 * errorOf() turns into a number that can be compared. The busy timeout and the fault hook are set
 * outside any one connection, so the tests that change them restore them through scope guards.
 */
#include "platform/Database.h"
#include "platform/DatabaseFault.h"
#include "platform/FieldColumns.h"
#include "platform/Recordset.h"
#include "tests/support/ProgramFolderTest.h"

#include <QElapsedTimer>
#include <QScopeGuard>
#include <cerrno>
#include <functional>
#include <sqlite3.h>

namespace {

class DatabaseTest : public ProgramFolderTest {
protected:
    void SetUp() override
    {
        ProgramFolderTest::SetUp();
        path = programFile(QStringLiteral("t.dat"));
        db.open(path, Database::Mode::Create);
        // Two rows share pattern 1 and one has pattern 2, so filters can match several rows or
        // one. The default of 7 appears in none of them, which lets a test tell a default from a
        // copied value.
        db.executeScript(QStringLiteral(
            "CREATE TABLE tblStep (fldNo INTEGER PRIMARY KEY, fldName TEXT, fldPattern INTEGER DEFAULT 7);"
            "INSERT INTO tblStep VALUES (1,'a',1),(2,'b',1),(3,'c',2);"));
    }

    // Gives 0 when the action throws nothing, so a missing error shows up as a mismatch with the
    // expected number. Exceptions of other types pass through and fail the test.
    int errorOf(const std::function<void()> &action)
    {
        try {
            action();
        } catch (const DbError &e) {
            return e.number();
        }
        return 0;
    }

    QString path;
    // Stays open through the test beside the connections opened on the same path. It has to be
    // idle there, since a transaction left open on it would hold a lock of its own.
    Database db;
};

TEST_F(DatabaseTest, ErrorsCarryTheNumbersTheProgramMaps)
{
    EXPECT_EQ(errorOf([&] { db.execute(QStringLiteral("SELECT * FROM tblMissing")); }), DbErrorNo::TableNotFound);
    EXPECT_EQ(errorOf([&] { Recordset rs(db, QStringLiteral("tblMissing")); }), DbErrorNo::TableNotFound);
    EXPECT_EQ(errorOf([&] { db.execute(QStringLiteral("SELECT fldNope FROM tblStep")); }), DbErrorNo::FieldNotFound);
    // Opening without Mode::Create must not make the file, otherwise a mistyped path would yield
    // an empty database instead of an error.
    EXPECT_EQ(errorOf([&] { Database(programFile(QStringLiteral("none.dat"))); }), DbErrorNo::FileNotFound);
    EXPECT_EQ(errorOf([&] { db.execute(QStringLiteral("INSERT INTO tblStep (fldNo) VALUES (1)")); }),
              DbErrorNo::DuplicateKey);

    // SQLite itself puts off reading a file until it is first used, yet here the constructor alone
    // has to throw, so the wrapper's open must touch the content.
    const QString junk = writeProgramFile(QStringLiteral("junk.dat"), QByteArray(4096, 'x'));
    EXPECT_EQ(errorOf([&] { Database(junk, Database::Mode::ReadOnly); }), DbErrorNo::NotADatabase);
}

// Another connection (another program, say) holds the file: a connection waits for it as long
// as its busy timeout, then fails with 3051, known as held, naming the file; once the other
// lets go, the same work goes through.
TEST_F(DatabaseTest, AFileAnotherConnectionHoldsIsWaitedForThenError3051)
{
    constexpr int kWaitMs = 300;
    Database::setBusyTimeout(kWaitMs);
    // The timeout is static and would carry over into later tests; the guard puts the default back
    // however this test ends.
    const auto restore = qScopeGuard([] { Database::setBusyTimeout(Database::kBusyTimeoutMs); });
    struct Case {
        const char *hold;
        const char *held;    // what the holder runs to hold the file
        std::function<void(Database &)> work;
    };
    // Each holder blocks a different step under SQLite's rollback-journal locking. An open read
    // still lets a writer begin but stops its commit; BEGIN IMMEDIATE takes the write lock, so a
    // second writer fails at its begin; BEGIN EXCLUSIVE shuts out readers too, so even the open
    // fails.
    const Case cases[] = {
        {"reader, the write's commit", "BEGIN; SELECT count(*) FROM tblStep;",
         [](Database &db) { db.execute(QStringLiteral("INSERT INTO tblStep (fldName) VALUES ('x')")); }},
        {"writer, the write's begin", "BEGIN IMMEDIATE;",
         [](Database &db) { Transaction t(db); db.execute(QStringLiteral("DELETE FROM tblStep")); t.commit(); }},
        {"exclusive, the open", "BEGIN EXCLUSIVE;", [this](Database &) { Database other(path); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.hold);
        // Opened before the holder takes its lock, because in the exclusive case this open would
        // fail itself, outside the try block.
        Database program(path);
        Database holder(path);
        holder.executeScript(QString::fromUtf8(c.held));
        QElapsedTimer waited;
        waited.start();
        try {
            c.work(program);
            ADD_FAILURE() << "the work went through";
        } catch (const DbError &e) {
            EXPECT_EQ(e.number(), DbErrorNo::FileInUse);
            EXPECT_TRUE(e.heldByAnother());
            // A lock held by someone else is not a failure of the operating system, so no system
            // error comes with it.
            EXPECT_EQ(e.systemError(), 0);
            EXPECT_EQ(e.file(), path);
        }
        // The 50 ms of slack allows for timer rounding: at least 250 ms must pass, which still
        // tells a real wait from an immediate failure.
        EXPECT_GE(waited.elapsed(), kWaitMs - 50);
        holder.rollback();
        // The same connection is used again, so this also shows that the failed attempt left no
        // half-open transaction or stuck lock in it.
        EXPECT_NO_THROW(c.work(program));
    }
}

// The test hook is asked once for each open, each statement that reads rows and each write (a
// transaction's begin, which takes the write lock, and its commit among them), and an open or read it fails throws what
// the same fault of the file itself throws: a held file, a failing disk, a file that is no
// database.
TEST_F(DatabaseTest, AHookFailsOpensAndReadsAsTheFileItselfWould)
{
    QStringList asked;
    // Declared after asked, so it is destroyed first: the hook, which refers to asked, is gone
    // before the list is.
    const auto noFault = qScopeGuard([] { setDatabaseFault({}); });
    setDatabaseFault([&](const QString &file, const QString &sql, DbAccess access) {
        EXPECT_EQ(file, path);
        // Records the access kind as a number and the first word of the statement. An open has no
        // statement, which leaves "0 " with nothing after the space. Returning 0 lets the access
        // go ahead.
        asked << QStringLiteral("%1 %2").arg(int(access)).arg(sql.section(QLatin1Char(' '), 0, 0));
        return 0;
    });
    {
        Database other(path);
        Transaction t(other);
        other.scalar(QStringLiteral("SELECT count(*) FROM tblStep"));
        other.execute(QStringLiteral("DELETE FROM tblStep WHERE fldNo = 3"));
        t.commit();
    }
    // The list ends with COMMIT: once committed, the transaction's destructor issues nothing more
    // that the hook would be asked about.
    EXPECT_EQ(asked, QStringList({QStringLiteral("0 "), QStringLiteral("2 BEGIN"), QStringLiteral("1 SELECT"), QStringLiteral("2 DELETE"),
                                  QStringLiteral("2 COMMIT")}));

    struct Case {
        const char *what;
        DbAccess access;
        int code;
        int number;
        int systemError;
        bool held;
    };
    const Case cases[] = {
        {"open, a lock held", DbAccess::Open, SQLITE_BUSY, DbErrorNo::FileInUse, 0, true},
        {"open, no database", DbAccess::Open, SQLITE_NOTADB, DbErrorNo::NotADatabase, 0, false},
        {"read, a failing disk", DbAccess::Read, SQLITE_IOERR, DbErrorNo::Other, EIO, false},
        {"read, a lock held", DbAccess::Read, SQLITE_BUSY, DbErrorNo::FileInUse, 0, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Fails only the access kind of the case. An Open fault therefore throws from the
        // constructor, while a Read fault lets the open succeed and throws from scalar().
        setDatabaseFault([&](const QString &, const QString &, DbAccess access) { return access == c.access ? c.code : 0; });
        try {
            Database other(path);
            other.scalar(QStringLiteral("SELECT count(*) FROM tblStep"));
            ADD_FAILURE() << "went through";
        } catch (const DbError &e) {
            EXPECT_EQ(e.number(), c.number);
            EXPECT_EQ(e.systemError(), c.systemError);
            EXPECT_EQ(e.heldByAnother(), c.held);
            EXPECT_EQ(e.file(), path);
        }
    }
}

TEST_F(DatabaseTest, ParametersAreBoundNotSpliced)
{
    // The apostrophe would end a quoted literal if the value were pasted into the text; bound, it
    // is stored and found again unchanged.
    db.execute(QStringLiteral("INSERT INTO tblStep (fldNo, fldName) VALUES (?, ?)"), {9, QStringLiteral("it's")});
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT fldNo FROM tblStep WHERE fldName = ?"), {QStringLiteral("it's")}).toInt(), 9);
    // A query without rows gives an invalid QVariant and not an error, so callers can tell "no
    // row" from a stored value.
    EXPECT_FALSE(db.scalar(QStringLiteral("SELECT fldNo FROM tblStep WHERE fldNo = 99")).isValid());
}

TEST_F(DatabaseTest, TransactionRollsBackUnlessCommitted)
{
    {
        // Leaves the scope without commit(), so the destructor has to undo the delete and all
        // three rows are back.
        Transaction t(db);
        db.execute(QStringLiteral("DELETE FROM tblStep"));
    }
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT count(*) FROM tblStep")).toInt(), 3);
    {
        Transaction t(db);
        db.execute(QStringLiteral("DELETE FROM tblStep WHERE fldNo = 1"));
        t.commit();
    }
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT count(*) FROM tblStep")).toInt(), 2);
}

TEST_F(DatabaseTest, RecordsetFindsEditsAddsAndDeletes)
{
    // The filter keeps records 1 and 2. The finds, edits and moves below work within this set,
    // while the db.scalar() checks look at the table itself.
    Recordset rs(db, QStringLiteral("tblStep"), QStringLiteral("WHERE fldPattern = ? ORDER BY fldNo"), {1});
    ASSERT_EQ(rs.recordCount(), 2);
    EXPECT_TRUE(rs.findFirst(QStringLiteral("fldName"), QStringLiteral("b")));
    EXPECT_EQ(rs.value(QStringLiteral("fldNo")).toInt(), 2);
    // The search starts after the current record 2. Record 1 would satisfy the condition but lies
    // behind it, so nothing matches.
    EXPECT_FALSE(rs.findNext([](const Recordset &r) { return r.value(QStringLiteral("fldNo")).toInt() < 2; }));
    EXPECT_TRUE(rs.noMatch());
    EXPECT_EQ(rs.value(QStringLiteral("fldNo")).toInt(), 2) << "a failed find keeps the position";

    rs.edit();
    rs.setValue(QStringLiteral("fldName"), QStringLiteral("B"));
    rs.update();
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT fldName FROM tblStep WHERE fldNo = 2")).toString(), QStringLiteral("B"));

    rs.addNew();
    rs.setValue(QStringLiteral("fldNo"), 5);
    rs.update();
    // After update() the new record is the current one. It stays in the set, now three records,
    // although its pattern 7 does not meet the filter of 1.
    EXPECT_EQ(rs.value(QStringLiteral("fldPattern")).toInt(), 7) << "unset fields take the table's default";
    EXPECT_EQ(rs.recordCount(), 3);

    rs.moveFirst();
    rs.remove();
    // Removing record 1 makes the next one current, without a move by the caller.
    EXPECT_EQ(rs.value(QStringLiteral("fldNo")).toInt(), 2);
    // Three rows at the start, plus record 5, minus record 1.
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT count(*) FROM tblStep")).toInt(), 3);
    rs.moveLast();
    rs.moveNext();
    EXPECT_TRUE(rs.eof());
    EXPECT_EQ(errorOf([&] { rs.value(QStringLiteral("fldNo")); }), DbErrorNo::NoCurrentRecord);
}

// Names are found whatever their case and however the caller spells the text; of two columns
// of one name the first counts; an unknown name is error 3265.
TEST_F(DatabaseTest, FieldsAreFoundByNameInAnyCaseAndAnyKindOfText)
{
    db.execute(QStringLiteral("ALTER TABLE tblStep ADD COLUMN \"fldÄußerung\" TEXT DEFAULT 'x'"));
    Recordset rs(db, QStringLiteral("tblStep"), QStringLiteral("ORDER BY fldNo"));
    // The alias gives the third column the same name as the first but for its case. In the first
    // row, fldNo 3, that column holds 2, so reading 3 below shows which of the two was taken.
    Statement row(db, QStringLiteral("SELECT fldNo, fldName, fldPattern AS FLDNO, \"fldÄußerung\" FROM tblStep ORDER BY fldNo DESC"));
    ASSERT_TRUE(row.next());
    EXPECT_EQ(row.value("FLDNO").toInt(), 3);   // the first of two columns named alike
    EXPECT_EQ(row.value(QLatin1String("fldname")).toString(), QStringLiteral("c"));
    EXPECT_EQ(rs.value(u"FldPattern").toInt(), 1);
    EXPECT_EQ(rs.value("fldname").toString(), QStringLiteral("a"));
    // SQLite folds only ASCII letters by itself, so matching ä with Ä has to come from the
    // wrapper's own lookup. The ß is spelled alike in both names.
    for (const QString &name : {QStringLiteral("fldäUßERUNG"), QStringLiteral("FLDÄUßERUNG")}) {
        EXPECT_EQ(row.value(name).toString(), QStringLiteral("x"));
        EXPECT_EQ(rs.value(name).toString(), QStringLiteral("x"));
    }
    // A name one letter short and, below, one with a letter too many: a lookup that compared only
    // a prefix would wrongly accept them.
    EXPECT_EQ(errorOf([&] { row.value("fldNam"); }), DbErrorNo::FieldNotFound);
    EXPECT_EQ(errorOf([&] { rs.value(QLatin1String("fldNamex")); }), DbErrorNo::FieldNotFound);
    rs.edit();
    EXPECT_EQ(errorOf([&] { rs.setValue(u"fldNone", 1); }), DbErrorNo::FieldNotFound);
}

// Field columns found on the first row serve every later row; a missing field fails when read.
TEST_F(DatabaseTest, FieldColumnsReadEveryRowByTheNamesFoundOnce)
{
    enum { No, Name, Nope };
    // The names must stand in the order of the enum, which serves as the index into them. Naming a
    // field that does not exist is allowed here; the error comes from reading it.
    FieldColumns<3> fields("FLDNO", "fldName", "fldNope");
    QStringList read;
    for (Statement row(db, QStringLiteral("SELECT * FROM tblStep ORDER BY fldNo DESC")); row.next();) {
        read << QString::number(fields.intValue(row, No)) + fields.text(row, Name);
        EXPECT_EQ(errorOf([&] { fields.value(row, Nope); }), DbErrorNo::FieldNotFound);
    }
    EXPECT_EQ(read, QStringList({QStringLiteral("3c"), QStringLiteral("2b"), QStringLiteral("1a")}));
}

// A statement's text prepared once serves later statements of that text: each binds afresh,
// starts from the first row, and sees the schema as it is then.
TEST_F(DatabaseTest, StatementsOfOneTextAreIndependentAndFollowTheSchema)
{
    const QString byPattern = QStringLiteral("SELECT fldNo FROM tblStep WHERE fldPattern = ? ORDER BY fldNo");
    const auto rows = [&](int pattern) {
        QList<int> numbers;
        for (Statement row(db, byPattern, {pattern}); row.next();)
            numbers << row.intValue(0);
        return numbers;
    };
    EXPECT_EQ(rows(1), QList<int>({1, 2}));
    EXPECT_EQ(rows(2), QList<int>({3}));
    {
        Statement outer(db, byPattern, {1});
        ASSERT_TRUE(outer.next());
        // Runs while outer stands on its first row. If both shared one prepared statement, this
        // would rewind or rebind outer, which must still go on to record 2.
        EXPECT_EQ(rows(1), QList<int>({1, 2}));   // the same text, at the same time
        ASSERT_TRUE(outer.next());
        EXPECT_EQ(outer.intValue(0), 2);
    }
    // outer was dropped before it reached its end, so its statement has to be reset before the
    // text is used again, or rows would be missing here.
    EXPECT_EQ(rows(1), QList<int>({1, 2}));   // after one left half read

    const QString all = QStringLiteral("SELECT * FROM tblStep");
    // The lookup of the name fails before any row is fetched. It also leaves this text used once
    // under the old schema, which the next step depends on.
    EXPECT_EQ(errorOf([&] { Statement(db, all).intValue("fldExtra"); }), DbErrorNo::FieldNotFound);
    db.execute(QStringLiteral("ALTER TABLE tblStep ADD COLUMN fldExtra INTEGER DEFAULT 5"));
    {
        Statement row(db, all);
        ASSERT_TRUE(row.next());
        // The text was first used before the column existed, so column names remembered from then
        // would miss fldExtra. Existing rows read the default of 5.
        EXPECT_EQ(row.intValue("fldExtra"), 5);
    }
    // SQLite refuses to drop a table while a statement on the same connection is still reading, so
    // the block above ends its statement first.
    db.execute(QStringLiteral("DROP TABLE tblStep"));
    EXPECT_EQ(errorOf([&] { Statement row(db, all); }), DbErrorNo::TableNotFound);

    const QString other = programFile(QStringLiteral("other.dat"));
    Database(other, Database::Mode::Create).execute(QStringLiteral("CREATE TABLE tblX (a INTEGER)"));
    const QString attached = QStringLiteral("SELECT count(*) FROM src.tblX");
    db.attach(other, QStringLiteral("src"));
    EXPECT_EQ(db.scalar(attached).toInt(), 0);
    // Detaching fails while a statement still uses the attached file, so scalar() must have
    // finished with its own by now. Afterwards the same text has to fail and not run from an
    // earlier preparation.
    db.detach(QStringLiteral("src"));
    EXPECT_EQ(errorOf([&] { Statement row(db, attached); }), DbErrorNo::TableNotFound);
}

TEST_F(DatabaseTest, AttachAndCompact)
{
    const QString other = programFile(QStringLiteral("other.dat"));
    {
        // The inner scope closes this connection before the file is attached to db.
        Database o(other, Database::Mode::Create);
        o.executeScript(QStringLiteral("CREATE TABLE tblX (a INTEGER); INSERT INTO tblX VALUES (42);"));
    }
    db.attach(other, QStringLiteral("src"));
    db.execute(QStringLiteral("CREATE TABLE tblX AS SELECT * FROM src.tblX"));
    db.detach(QStringLiteral("src"));
    // Read after the detach, so the 42 can only come from the copy in the main file.
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT a FROM tblX")).toInt(), 42);

    const QString compacted = programFile(QStringLiteral("Temp.dat"));
    db.compactInto(compacted);
    Database c(compacted, Database::Mode::ReadOnly);
    // Opens the compacted file by itself and counts the fixture's three rows, which shows that it
    // is a complete database of its own.
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT count(*) FROM tblStep")).toInt(), 3);
}

} // namespace
