#include "core/mdlSub.h"
#include "platform/Database.h"
#include "tests/support/ProgramFolderTest.h"

#include <QFile>

namespace {

class CompactTest : public ProgramFolderTest {
protected:
    void SetUp() override
    {
        ProgramFolderTest::SetUp();
        path = programFile(QStringLiteral("QVR-PC.dat"));
        Database db(path, Database::Mode::Create);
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

    QString scratch() const { return programFile(QStringLiteral("Temp.dat")); }

    QString path;
};

TEST_F(CompactTest, CompactsInPlaceOverAStaleScratchFile)
{
    writeProgramFile(QStringLiteral("Temp.dat"), "left over from an earlier run");
    const qint64 before = QFile(path).size();
    ASSERT_TRUE(gsbCompactDatabase(path));
    EXPECT_LT(QFile(path).size(), before);
    EXPECT_EQ(rowsIn(path), 10);
    EXPECT_FALSE(QFile::exists(scratch()));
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
    EXPECT_FALSE(gsbCompactDatabase(path, [&](const QString &from, const QString &) {
        compactedCopyExisted = QFile::exists(from);
        return false;
    }));
    EXPECT_TRUE(compactedCopyExisted);
    EXPECT_EQ(readWholeFile(path), before);
    EXPECT_EQ(rowsIn(path), 10);
    EXPECT_FALSE(QFile::exists(scratch()));
}

TEST(DatabaseHelpers, ClosingNothingIsHarmlessAndOpeningAMissingFileIsFatal)
{
    Database none;
    gsbCloseDatabase(none);
    gsbCloseDatabase(none);
    EXPECT_FALSE(none.isOpen());

    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(gsbOpenDatabase(none, QStringLiteral("/nonexistent/QVR-PC.dat")),
                [](int status) { return status != 0; }, "");
}

TEST(SettingDbError, EngineErrorsAreQuietAMissingRowSilentAndTheRestFatal)
{
    const std::pair<int, SettingErrorReport> cases[] = {
        {3051, SettingErrorReport::NonFatal}, {3078, SettingErrorReport::NonFatal},
        {3343, SettingErrorReport::NonFatal}, {32755, SettingErrorReport::None},
        {3024, SettingErrorReport::Fatal},    {6, SettingErrorReport::Fatal},
        {94, SettingErrorReport::Fatal},      {3022, SettingErrorReport::Fatal},
    };
    for (const auto &[number, expected] : cases)
        EXPECT_EQ(settingDbErrorReport(number), expected) << number;
}

} // namespace
