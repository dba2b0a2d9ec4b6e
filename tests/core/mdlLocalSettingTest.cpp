/*
 * Checks that settings survive the trip between program state or setting structures and the tables
 * in Master.dat. Tests write through one side and look from the other: a setter is checked against
 * the raw row, and a getter against rows arranged by SQL. Getters and setters find the database
 * through the program folder held in the shared state. Failures come in three grades: a quiet
 * false, a message box, or the end of the program.
 */
#include "core/ProgramState.h"
#include "core/mdlLocalSetting.h"
#include "platform/Database.h"
#include "platform/MsgBoxCodes.h"
#include "platform/PromptSeam.h"
#include "tests/support/ProgramFolderTest.h"

#include <QDir>

namespace {

// Its helpers open the database for one call and close it again, so no connection of the test's
// own stays open while the code under test works on the same file.
class LocalSettingTest : public ProgramFolderTest {
protected:
    // Direct access to the shipped "Master.dat" copy, to arrange rows and see what landed.
    QVariantList localRow(int settingNo)
    {
        Database db(programFile(QStringLiteral("Master.dat")), Database::Mode::ReadOnly);
        Statement row(db,
                      QStringLiteral("SELECT fldEnable, fldValue1, fldValue2, fldValue3, fldValue4 "
                                     "FROM tblLocalSetting WHERE fldSettingNo = ?"),
                      {settingNo});
        // Holds fldEnable first and then the four values; the list stays empty when there is no
        // such row.
        QVariantList values;
        if (row.next())
            for (int i = 0; i < 5; ++i)
                values << row.value(i).toInt();
        return values;
    }

    void execute(const QString &sql, const QVariantList &params = {})
    {
        Database db(programFile(QStringLiteral("Master.dat")));
        db.execute(sql, params);
    }
};

TEST_F(LocalSettingTest, PortIsStoredAsFourHexDigitsAndReadBack)
{
    // Each value column takes one hex digit, highest first: 56000 is DAC0h, so 13·4096 + 10·256 +
    // 12·16 + 0 gives the stored {13, 10, 12, 0}. 80 is 0050h, and 65535 fills all four digits.
    const struct {
        std::int32_t port;
        QVariantList digits;
    } cases[] = {
        {56000, {13, 10, 12, 0}},
        {80, {0, 0, 5, 0}},
        {65535, {15, 15, 15, 15}},
    };
    for (const auto &c : cases) {
        gState().glUnitPort = c.port;
        gState().gbUnitIp = {10, 0, 0, 1};
        ASSERT_TRUE(gfnfSetNetworkSetting(1));
        // mid(1) drops fldEnable, leaving the four digits.
        EXPECT_EQ(localRow(lsPort).mid(1), c.digits) << c.port;
        EXPECT_EQ(localRow(lsNetwork), (QVariantList{1, 10, 0, 0, 1}));

        // Wipes the values in memory so that the read below can get them only from the file. The
        // program folder is part of that state and must be set again, or the database would not be
        // found.
        resetProgramState();
        gState().gsAppPath = programFolder.path();
        ASSERT_TRUE(gfnfGetNetworkSetting());
        EXPECT_EQ(gState().glUnitPort, c.port);
        EXPECT_TRUE(gState().gfNetworkUse);
        EXPECT_EQ(gfnsUnitIpAddress(), QStringLiteral("10.0.0.1"));
    }
}

TEST_F(LocalSettingTest, OnlyAnEnableOfOneMeansTheLanIsInUse)
{
    execute(QStringLiteral("UPDATE tblLocalSetting SET fldEnable = 2, fldValue1 = 192, fldValue2 = 168, "
                           "fldValue3 = 1, fldValue4 = 10 WHERE fldSettingNo = 4"));
    // Starts out true, so the false below has to come from the read.
    gState().gfNetworkUse = true;
    ASSERT_TRUE(gfnfGetNetworkSetting());
    EXPECT_FALSE(gState().gfNetworkUse);
    // The address is loaded even though the LAN counts as unused.
    EXPECT_EQ(gfnsUnitIpAddress(), QStringLiteral("192.168.1.10"));
}

TEST_F(LocalSettingTest, MissingPortRowKeepsThePortAndWritesNeitherRow)
{
    execute(QStringLiteral("DELETE FROM tblLocalSetting WHERE fldSettingNo = 5"));
    // A value the shipped row does not hold, so an unwanted change would show.
    gState().glUnitPort = 1234;
    EXPECT_FALSE(gfnfGetNetworkSetting());
    // A failed read is not undone: the address has already been taken over when the missing port
    // row makes the call return false.
    EXPECT_EQ(gState().gbUnitIp, (std::array<std::uint8_t, 4>{192, 168, 0, 10})) << "row 4 was read first";
    EXPECT_EQ(gState().glUnitPort, 1234);

    const QVariantList before = localRow(lsNetwork);
    // Differs from the stored address, so a write of the first row alone would be noticed.
    gState().gbUnitIp = {172, 16, 0, 9};
    EXPECT_FALSE(gfnfSetNetworkSetting(1));
    EXPECT_EQ(localRow(lsNetwork), before) << "address and port are written together or not at all";
}

TEST_F(LocalSettingTest, OptionsAreFoundByExactNameAndNeverAdded)
{
    const QString item = QStringLiteral("装置用データ作成先");
    // The apostrophe shows that the value reaches the table intact and does not end an SQL string.
    const QString folder = QStringLiteral("/media/usb/it's here");
    ASSERT_TRUE(gfnfSetOption(item, folder));
    QString value;
    ASSERT_TRUE(gfnfGetOption(item, value));
    EXPECT_EQ(value, folder);

    value = QStringLiteral("untouched");
    // Only the beginning of an existing name, which must not match; the output variable then keeps
    // what it held.
    EXPECT_FALSE(gfnfGetOption(QStringLiteral("装置用データ"), value));
    EXPECT_EQ(value, QStringLiteral("untouched"));
    EXPECT_FALSE(gfnfSetOption(QStringLiteral("存在しない項目"), QStringLiteral("x")));
    Database db(programFile(QStringLiteral("Master.dat")), Database::Mode::ReadOnly);
    // Setting an unknown option must not have inserted a row for it.
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT count(*) FROM tblOption WHERE fldOptionItem = ?"),
                        {QStringLiteral("存在しない項目")}).toInt(), 0);
}

// Outside debug mode a missing row is a quiet false; in debug mode its text is shown.
TEST_F(LocalSettingTest, AMissingRowShowsItsTextOnlyInDebugMode)
{
    // User 3 has no row, so it serves as the missing one.
    UserRights user;
    EXPECT_FALSE(gfnfSetOption(QStringLiteral("存在しない項目"), QStringLiteral("x")));
    EXPECT_FALSE(gfnfGetUserSetting(3, user));
    EXPECT_TRUE(PromptSeam::shown().empty());

    gState().gfDebugMode = true;
    // One answer for each of the two boxes, queued before the calls because a box takes its answer
    // as it opens.
    PromptSeam::queueAnswer(mbrOk);
    PromptSeam::queueAnswer(mbrOk);
    EXPECT_FALSE(gfnfSetOption(QStringLiteral("存在しない項目"), QStringLiteral("x")));
    EXPECT_FALSE(gfnfGetUserSetting(3, user));
    ASSERT_EQ(PromptSeam::shown().size(), 2u);
    EXPECT_EQ(PromptSeam::shown()[0].text, QStringLiteral("エラー！\r\r存在しない項目の項目が無い"));
    EXPECT_EQ(PromptSeam::shown()[1].text, QStringLiteral("エラー！\r\rパスワード用の項目が無い"));
}

// Each kind of setting lands in its own row and fields, and reads back unchanged.
TEST_F(LocalSettingTest, EachSettingRoundTripsThroughItsOwnRow)
{
    // The values differ between and within the kinds, so a mix-up of rows or fields would show
    // below.
    ASSERT_TRUE(gfnfSetPasswordSetting({1, 0, 1}));
    ASSERT_TRUE(gfnfSetNightCheck({1, 7, 30, 18, 45}));
    ASSERT_TRUE(gfnfSetHolidayCheck({1, 0, 1, 0, 1}));
    ASSERT_TRUE(gfnfSetManualPattern(3, {16, 42, 3, 31}));
    EXPECT_EQ(localRow(lsPassword).mid(0, 3), (QVariantList{1, 0, 1}));
    EXPECT_EQ(localRow(lsTimeWarning), (QVariantList{1, 7, 30, 18, 45}));
    EXPECT_EQ(localRow(lsDayWarning), (QVariantList{1, 0, 1, 0, 1}));
    // Preset n is stored at row lsManualPattern + n. Preset 4 is looked at too, to show that the
    // neighbour keeps its shipped values.
    EXPECT_EQ(localRow(lsManualPattern + 3).mid(1), (QVariantList{16, 42, 3, 31}));
    EXPECT_EQ(localRow(lsManualPattern + 4).mid(1), (QVariantList{0, 0, 1, 0}));

    PasswordSetting password;
    NightCheck night;
    HolidayCheck holiday;
    ManualPattern manual;
    ASSERT_TRUE(gfnfGetPasswordSetting(password));
    ASSERT_TRUE(gfnfGetNightCheck(night));
    ASSERT_TRUE(gfnfGetHolidayCheck(holiday));
    ASSERT_TRUE(gfnfGetManualPattern(3, manual));
    EXPECT_EQ(password.user2, 1);
    EXPECT_EQ(night.endMinute, 45);
    EXPECT_EQ(holiday.specialDay, 1);
    EXPECT_EQ(manual.endChime, 31);
    EXPECT_FALSE(gfnfGetManualPattern(11, manual)) << "only ten presets are shipped";
}

TEST_F(LocalSettingTest, UsersCarryPasswordAndEightRights)
{
    UserRights user;
    user.password = QStringLiteral("abc'1");
    // Rights are counted from 1: right(3) is the third entry, 1, and right(4) the fourth, 0.
    user.rights = {1, 0, 1, 0, 1, 1, 0, 0};
    ASSERT_TRUE(gfnfSetUserSetting(2, user));

    UserRights read;
    ASSERT_TRUE(gfnfGetUserSetting(2, read));
    EXPECT_EQ(read.password, user.password);
    EXPECT_EQ(read.rights, user.rights);
    EXPECT_EQ(read.right(3), 1);
    EXPECT_EQ(read.right(4), 0);
    EXPECT_FALSE(gfnfGetUserSetting(3, read));
}

// A master that is no database is told by that cause and the file; one that lacks the table is a
// quiet failure.
TEST_F(LocalSettingTest, AnUnopenableMasterIsToldAndAMissingTableIsAQuietFailure)
{
    // Plain x bytes lack the header of a database file, so the failure is in the file itself and
    // not in its tables.
    writeProgramFile(QStringLiteral("Master.dat"), QByteArray(4096, 'x'));
    PasswordSetting setting;
    PromptSeam::queueAnswer(mbrOk);
    EXPECT_FALSE(gfnfGetPasswordSetting(setting));
    ASSERT_EQ(PromptSeam::shown().size(), 1u);
    EXPECT_EQ(PromptSeam::shown()[0].text, QStringLiteral("データベースが壊れています: ") + programFile(QStringLiteral("Master.dat")));

    QFile::remove(programFile(QStringLiteral("Master.dat")));
    // The temporary connection closes at the end of the statement, before the getter opens the
    // file.
    Database(programFile(QStringLiteral("Master.dat")), Database::Mode::Create)
        .execute(QStringLiteral("CREATE TABLE tblOther (x)"));
    EXPECT_FALSE(gfnfGetPasswordSetting(setting)) << "no tblLocalSetting";
    // Still the one box from before, so the second failure added none.
    EXPECT_EQ(PromptSeam::shown().size(), 1u);
}

// A stored value too wide for what the program reads it into ends the program rather than
// being cut into a wrong setting.
TEST_F(LocalSettingTest, AValueThatDoesNotFitIsFatal)
{
    // In this style the test program is started anew for the child and runs this test up to the
    // exit check, instead of forking a process that may already have threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    execute(QStringLiteral("UPDATE tblUserSetting SET fldValue3 = 300 WHERE fldID = 1"));
    UserRights user;
    // Any status other than 0 is accepted, and the empty pattern matches whatever is printed.
    EXPECT_EXIT(gfnfGetUserSetting(1, user), [](int status) { return status != 0; }, "");
    // NULL is not an empty text: it cannot be read as an option value and ends the program as
    // well.
    execute(QStringLiteral("UPDATE tblOption SET fldOptionValue = NULL WHERE fldOptionItem = ?"),
            {QStringLiteral("音源フォルダ")});
    QString value;
    EXPECT_EXIT(gfnfGetOption(QStringLiteral("音源フォルダ"), value), [](int status) { return status != 0; }, "");
}

} // namespace
