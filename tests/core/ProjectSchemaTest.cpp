/*
 * Checks the tables of a project database and the check that a project file must pass. Each test
 * starts with an empty database in the program folder and creates the tables itself. The first
 * tests look at field names, keys and defaults through the open connection. The later ones close
 * the database and give verifyProjectDatabase a file by path, first whole or altered copies, then
 * a good file whose reads are made to fail, and compare the error that comes out.
 */
#include "core/ProjectSchema.h"
#include "platform/Database.h"
#include "platform/DatabaseFault.h"
#include "tests/support/AlteredDatabase.h"
#include "tests/support/ProgramFolderTest.h"

#include <QScopeGuard>
#include <cerrno>
#include <sqlite3.h>

namespace {

// Gives each test a new, empty QVR-PC.dat. The tables are left to the test, since one of them
// needs the variant with hints.
class ProjectSchemaTest : public ProgramFolderTest {
protected:
    void SetUp() override
    {
        // The base class goes first, because the database is created in the folder it provides.
        ProgramFolderTest::SetUp();
        db.open(programFile(QStringLiteral("QVR-PC.dat")), Database::Mode::Create);
    }

    // Runs one statement and returns the number of its database error, or 0 if it was accepted.
    // Other kinds of exception pass through and fail the test.
    int errorOf(const QString &sql)
    {
        try {
            db.execute(sql);
        } catch (const DbError &e) {
            return e.number();
        }
        return 0;
    }

    Database db;
};

// The field names are what every module of the program finds its data by.
TEST_F(ProjectSchemaTest, EveryTableCarriesItsFieldsInOrder)
{
    createProjectTables(db);
    // The tables stand in the order projectTableNames() must return, since the list built from
    // them is compared with it at the end.
    const std::pair<const char *, const char *> expected[] = {
        {"tblChime", "fldCh fldRepeat fldComment fldCommentQVR"},
        {"tblMessage", "fldCh fldComment fldCommentQVR"},
        {"tblDayPattern", "fldPatternNo fldPatternName fldPatternNameQVR fldProgramStep fldTotalTime"},
        {"tblBroadcast", "fldPatternNo fldHour fldMinute fldSecond fldJoinSeq fldJoinFlg fldComment fldChime "
                         "fldMessage fldMesRepeat fldTimeStamp"},
        {"tblBgm", "fldPatternNo fldStartHour fldStartMinute fldStartSecond fldEndHour fldEndMinute "
                   "fldEndSecond fldComment fldMessage"},
        {"tblInterval", "fldPatternNo fldStartHour fldStartMinute fldStartSecond fldEndHour fldEndMinute "
                        "fldEndSecond fldInterval fldBroadcast1 fldBroadcast2 fldBroadcast3 fldBroadcast4 "
                        "fldBroadcast5 fldBroadcast6"},
        {"tblYear", "fldYear fldMonth fldDay fldComment fldPattern"},
        {"tblBase", "fldMonth fldWeekNo fldWeek fldPattern fldComment"},
        {"tblSyukujitu", "fldMonth fldDay fldName fldSyukujitu fldMonday fldSunday"},
        {"tblHoliday", "fldMonth fldDay fldPattern fldComment"},
        {"tblSetting", "fldItem fldSettingNo fldValue1 fldValue2 fldValue3 fldValue4 fldMode"},
        {"tblUsePattern", "fldPattern fldUse"},
        {"tblUseChime", "fldCh fldUse"},
        {"tblUseMessage", "fldCh fldUse"},
    };
    QStringList names;
    for (const auto &[table, fields] : expected) {
        names << QLatin1String(table);
        // Joining the names makes one comparison catch a missing, surplus, renamed or misplaced
        // field.
        EXPECT_EQ(db.fieldNames(QLatin1String(table)).join(' '), QLatin1String(fields)) << table;
    }
    EXPECT_EQ(projectTableNames(), names);
}

TEST_F(ProjectSchemaTest, TemplateSettingTableAddsTheHintLast)
{
    createProjectTables(db, SettingHints::With);
    EXPECT_EQ(db.fieldNames(QStringLiteral("tblSetting")).join(' '),
              QStringLiteral("fldItem fldSettingNo fldValue1 fldValue2 fldValue3 fldValue4 fldMode fldHint"));
}

TEST_F(ProjectSchemaTest, KeysRefuseASecondRowForOneKey)
{
    createProjectTables(db);
    // Each statement inserts both rows itself, so no earlier data is needed. Columns that differ
    // show what the key leaves out: 'a' and 'b' still clash on one day, and item 'x' clashes
    // although its setting numbers are 1 and 2.
    const char *const twice[] = {
        "INSERT INTO tblChime (fldCh) VALUES (5), (5)",
        "INSERT INTO tblSyukujitu (fldMonth, fldDay, fldName) VALUES (3, 35, 'a'), (3, 35, 'b')",
        "INSERT INTO tblYear (fldYear, fldMonth, fldDay) VALUES (2030, 1, 2), (2030, 1, 2)",
        "INSERT INTO tblBase (fldMonth, fldWeekNo, fldWeek) VALUES (0, 1, 1), (0, 1, 1)",
        "INSERT INTO tblSetting (fldItem, fldSettingNo) VALUES ('x', 1), ('x', 2)",
    };
    for (const char *sql : twice)
        EXPECT_EQ(errorOf(QLatin1String(sql)), DbErrorNo::DuplicateKey) << sql;
    // A joined chain is several rows at one time of one pattern.
    EXPECT_EQ(errorOf(QStringLiteral("INSERT INTO tblBroadcast (fldPatternNo, fldHour, fldJoinSeq) "
                                     "VALUES (1, 8, 0), (1, 8, 0)")),
              0);
}

TEST_F(ProjectSchemaTest, CommentsThatReadersTakeAsTextDefaultToEmpty)
{
    createProjectTables(db);
    // The comment is left out of both inserts, so the value read back is the column's default.
    db.execute(QStringLiteral("INSERT INTO tblHoliday (fldMonth, fldDay) VALUES (8, 13)"));
    db.execute(QStringLiteral("INSERT INTO tblBase (fldMonth, fldWeekNo, fldWeek) VALUES (0, 1, 1)"));
    // A null and an empty string compare equal in Qt, but an invalid QVariant does not equal one
    // that holds a string.
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT fldComment FROM tblHoliday")), QVariant(QString()));
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT fldComment FROM tblBase")), QVariant(QString()));
}

// One check stands before every project the program takes on: opened, restored or received.
TEST_F(ProjectSchemaTest, TheProjectCheckRefusesWhatTheProgramCouldNotWorkOn)
{
    createProjectTables(db);
    // The values go in by position, so this relies on the five fields of tblYear and their order.
    // Without a row, the UPDATE among the cases below would change nothing.
    db.execute(QStringLiteral("INSERT INTO tblYear VALUES (2026, 4, 1, '始業式', 3)"));
    // Closed before its bytes are read, so that the copy is taken from a finished file.
    db.close();
    const QByteArray whole = readWholeFile(programFile(QStringLiteral("QVR-PC.dat")));
    // Additions are accepted, and so is a key kept by an index that names its columns in another
    // order. Losses are refused, each with its own number. The spoiled page leaves the first 4,096
    // bytes alone, so the file still passes for a database and the damage is found further in.
    struct Case {
        const char *what;
        QByteArray file;
        int error;   // 0: accepted
    } cases[] = {
        {"whole", whole, 0},
        {"extra table, column and trailing bytes",
         alteredDatabase(whole, QStringLiteral("CREATE TABLE tblMore (a); ALTER TABLE tblChime ADD COLUMN fldMore TEXT;"))
             + QByteArray(100, '\0'),
         0},
        {"key kept by a unique index",
         alteredDatabase(whole, kYearWithoutKey + QStringLiteral("CREATE UNIQUE INDEX ixDay ON tblYear (fldDay, fldMonth, fldYear);")),
         0},
        {"text in a number field", alteredDatabase(whole, QStringLiteral("UPDATE tblYear SET fldPattern = 'x';")), 0},
        {"last byte missing", whole.left(whole.size() - 1), DbErrorNo::Corrupted},
        {"a page spoiled", whole.left(4096) + QByteArray(4096, '\x5A') + whole.mid(8192), DbErrorNo::Corrupted},
        {"not a database", QByteArray(8192, 'x'), DbErrorNo::NotADatabase},
        {"table missing", alteredDatabase(whole, QStringLiteral("DROP TABLE tblUseMessage;")), DbErrorNo::TableNotFound},
        {"column missing", alteredDatabase(whole, kChimeWithoutColumn), DbErrorNo::FieldNotFound},
        {"key missing", alteredDatabase(whole, kYearWithoutKey), DbErrorNo::Corrupted},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Every case overwrites the same check.dat, so each is judged on its own bytes.
        const QString path = writeProgramFile(QStringLiteral("check.dat"), c.file);
        // Set back for each case; it stays 0 when the check throws nothing, which is how
        // acceptance is recorded.
        int error = 0;
        try {
            verifyProjectDatabase(path);
        } catch (const DbError &e) {
            error = e.number();
        }
        EXPECT_EQ(error, c.error);
    }
}

// A read the disk or another program refuses while the check reads the tables' shapes is told by
// that cause and the file, not taken for a damaged project.
TEST_F(ProjectSchemaTest, TheProjectCheckPassesOnAFailingReadAsItIs)
{
    createProjectTables(db);
    // The file must be sound and closed, so that the injected code is the only reason for the
    // check to fail.
    db.close();
    const QString path = programFile(QStringLiteral("QVR-PC.dat"));
    const struct {
        const char *what;
        int code;
        bool held;
        int systemError;
    } cases[] = {{"input/output error", SQLITE_IOERR, false, EIO}, {"held by another", SQLITE_BUSY, true, 0}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // Only reads that ask for a table's columns get the code; 0 lets every other access
        // through, so the file opens normally and fails midway.
        setDatabaseFault([&c](const QString &, const QString &sql, DbAccess access) {
            return access == DbAccess::Read && sql.contains(QLatin1String("pragma_table_info")) ? c.code : 0;
        });
        // Takes the hook out at the end of each round, however the round ends. It refers to the
        // local table of cases and would otherwise outlive it and disturb later tests.
        const auto noFault = qScopeGuard([] { setDatabaseFault({}); });
        try {
            verifyProjectDatabase(path);
            ADD_FAILURE() << "accepted";
        } catch (const DbError &e) {
            // SQLITE_IOERR must arrive with EIO as its system error, and SQLITE_BUSY as held by
            // another with no system error.
            EXPECT_NE(e.number(), DbErrorNo::Corrupted);
            EXPECT_EQ(e.heldByAnother(), c.held);
            EXPECT_EQ(e.systemError(), c.systemError);
            EXPECT_EQ(e.file(), path);
        }
    }
}

} // namespace
