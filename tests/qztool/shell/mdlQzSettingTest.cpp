/*
 * Checks how the network settings travel between tblLocalSetting in Mastqz.dat and the global
 * state, and how the work database QZTemp.dat is built from templates in the same master. Helpers
 * change or read single rows over short-lived connections, so the functions under test meet a
 * closed file with committed data. Reading and writing are expected to be all or nothing: a
 * missing row fails the call and leaves the old values. A failed rebuild of the work database ends
 * the process.
 */
#include "core/mdlOption.h"
#include "platform/Database.h"
#include "platform/MsgBoxCodes.h"
#include "platform/PromptSeam.h"
#include "qztool/shell/mdlQzSetting.h"
#include "tests/qztool/shell/QzFixture.h"

#include <QFile>
#include <cstdio>

namespace {

class QzSettingTest : public QzFixture {
protected:
    QString master() const { return programFile(QStringLiteral("Mastqz.dat")); }
    // The column name is put into the statement text because SQL cannot bind names, so callers
    // pass a literal. The value and the row number are bound.
    void setRow(int row, const char *field, int value)
    {
        Database db(master());
        db.execute(QStringLiteral("UPDATE tblLocalSetting SET %1 = ? WHERE fldSettingNo = ?").arg(QLatin1String(field)),
                   {value, row});
    }
    // The list holds fldEnable at index 0 and the four values after it, so [1] means fldValue1. A
    // missing row gives an empty list, which must not be indexed.
    QVariantList row(int row)
    {
        Database db(master());
        Statement s(db, QStringLiteral("SELECT fldEnable, fldValue1, fldValue2, fldValue3, fldValue4 FROM tblLocalSetting "
                                       "WHERE fldSettingNo = ?"),
                    {row});
        if (!s.next())
            return {};
        return {s.value(0).toInt(), s.value(1).toInt(), s.value(2).toInt(), s.value(3).toInt(), s.value(4).toInt()};
    }
};

TEST_F(QzSettingTest, FreshInstallationReadsItsFirstValues)
{
    // This and the 9 below differ from the expected results, which shows that the read really
    // overwrites them.
    gQz().gbLogMode = 240;
    std::uint8_t stored = 9;
    ASSERT_TRUE(gfnfGetNetworkSetting(stored));
    const QzProgramState &s = gQz();
    EXPECT_EQ(stored, 0);
    EXPECT_FALSE(s.gfNetworkUse);
    EXPECT_FALSE(s.gfMonitorUse);
    EXPECT_EQ(s.glUnitPort, 56000);
    EXPECT_EQ(s.glMonitorPort, 56011);
    EXPECT_EQ(s.gbMonitorSpan, 10);
    EXPECT_EQ(s.giRetrySpan, 3);
    EXPECT_FALSE(s.gfAlarmSound);
    EXPECT_FALSE(s.gfTerminalPopup);
    EXPECT_EQ(s.gbLogMode, 0);

    QString first;
    ASSERT_TRUE(gfnfGetOption(QStringLiteral("初回起動"), first));
    EXPECT_EQ(first, QStringLiteral("0"));
}

TEST_F(QzSettingTest, MonitoringNeedsTheLanButTheStoredChoiceIsHandedBack)
{
    struct Case { int lan; int monitor; bool monitorUse; };
    // Monitoring is used only when both flags are 1. In the last case the LAN flag is 2, which
    // does not count as on, yet the stored monitor choice still comes back as 1.
    for (const Case c : {Case{1, 1, true}, Case{0, 1, false}, Case{1, 0, false}, Case{2, 1, false}}) {
        SCOPED_TRACE(testing::Message() << c.lan << "/" << c.monitor);
        setRow(qlsNetwork, "fldEnable", c.lan);
        setRow(qlsMonitor, "fldEnable", c.monitor);
        std::uint8_t stored = 0;
        ASSERT_TRUE(gfnfGetNetworkSetting(stored));
        EXPECT_EQ(stored, c.monitor);
        EXPECT_EQ(gQz().gfMonitorUse, c.monitorUse);
    }
}

TEST_F(QzSettingTest, StoredValuesAreReadAsKept)
{
    setRow(qlsMonitorSpan, "fldValue1", 0);
    setRow(qlsAlarmSound, "fldValue1", 1);
    setRow(qlsTerminalPopup, "fldValue1", 2); // only 1 means on
    // The dialog stops at 60 for this interval, but the read applies no such limit and hands back
    // 300.
    setRow(qlsRetrySpan, "fldValue1", 300);
    setRow(qlsKeepAlive, "fldValue1", 45);
    std::uint8_t stored = 0;
    ASSERT_TRUE(gfnfGetNetworkSetting(stored));
    EXPECT_EQ(gQz().gbMonitorSpan, 10); // a stored 0 is the default interval
    EXPECT_TRUE(gQz().gfAlarmSound);
    EXPECT_FALSE(gQz().gfTerminalPopup);
    EXPECT_EQ(gQz().giRetrySpan, 300);
    EXPECT_EQ(gQz().gbKeepAliveSpan, 45);
    EXPECT_EQ(gQz().gbUnitIp, (IpBytes{192, 168, 1, 100}));
}

TEST_F(QzSettingTest, WritingKeepsPortsAsHexDigitsAndTheMonitorChoiceWhileTheLanIsOff)
{
    QzProgramState &s = gQz();
    s.gbUnitIp = {10, 0, 0, 7};
    // A port is kept as four hexadecimal digits, one in each value column. 65535 is FFFF and gives
    // 15, 15, 15, 15, while 56011 is DACB and gives 13, 10, 12, 11.
    s.glUnitPort = 65535;
    s.glMonitorPort = 56011;
    s.gbMonitorSpan = 20;
    s.gfAlarmSound = true;
    s.gfTerminalPopup = false;
    s.giRetrySpan = 5;
    setRow(qlsMonitor, "fldEnable", 1);

    // The second argument is the monitor choice. It is 0 here and the row holds 1, so the row
    // staying at 1 proves that the argument is ignored while the LAN is off.
    ASSERT_TRUE(gfnfSetNetworkSetting(0, 0));
    EXPECT_EQ(row(qlsNetwork), (QVariantList{0, 10, 0, 0, 7}));
    EXPECT_EQ(row(qlsPort), (QVariantList{0, 15, 15, 15, 15}));
    EXPECT_EQ(row(qlsMonitor)[0], 1); // untouched with the LAN off
    EXPECT_EQ(row(qlsMonitorSpan)[1], 20);
    EXPECT_EQ(row(qlsMonitorPort), (QVariantList{0, 13, 10, 12, 11}));
    EXPECT_EQ(row(qlsAlarmSound)[1], 1);
    EXPECT_EQ(row(qlsTerminalPopup)[1], 0);
    EXPECT_EQ(row(qlsRetrySpan)[1], 5);

    // With the LAN on the same 0 is written, so the monitor row changes now.
    ASSERT_TRUE(gfnfSetNetworkSetting(1, 0));
    EXPECT_EQ(row(qlsMonitor)[0], 0);
    std::uint8_t stored = 9;
    ASSERT_TRUE(gfnfGetNetworkSetting(stored));
    EXPECT_EQ(gQz().glUnitPort, 65535);
    EXPECT_TRUE(gQz().gfNetworkUse);
}

TEST_F(QzSettingTest, MissingRowFailsTheReadAndChangesNoSetting)
{
    {
        Database db(master());
        // Row 11 holds the retry interval, as the message at the end of this test tells.
        db.execute(QStringLiteral("DELETE FROM tblLocalSetting WHERE fldSettingNo = 11"));
    }
    gQz().glUnitPort = 1234;
    std::uint8_t stored = 9;
    EXPECT_FALSE(gfnfGetNetworkSetting(stored));
    // The port's own row is intact, yet the value in memory stays 1234: one missing row keeps the
    // others from being taken over.
    EXPECT_EQ(gQz().glUnitPort, 1234);
    EXPECT_EQ(stored, 9);

    gQz().gfDebugMode = true;
    // Only debug mode brings up a box for the missing row. The first call above failed without
    // one.
    PromptSeam::queueAnswer(mbrOk);
    EXPECT_FALSE(gfnfGetNetworkSetting(stored));
    ASSERT_EQ(PromptSeam::shown().size(), 1u);
    EXPECT_TRUE(PromptSeam::shown()[0].text.endsWith(QStringLiteral("再接続間隔時間用の項目が無い")));
}

// A write that fails part-way leaves every row as it was, not half the settings saved.
TEST_F(QzSettingTest, FailedWriteLeavesEveryRowAsItWas)
{
    {
        Database db(master());
        db.execute(QStringLiteral("DELETE FROM tblLocalSetting WHERE fldSettingNo = 11"));
    }
    const QVariantList before = row(qlsNetwork);
    gQz().gbUnitIp = {172, 16, 0, 1};
    EXPECT_FALSE(gfnfSetNetworkSetting(1, 1));
    EXPECT_EQ(row(qlsNetwork), before);
}

TEST_F(QzSettingTest, WorkDatabaseIsRebuiltFromTheTemplates)
{
    {
        Database db(master());
        // A row in the master's table shows whether the rebuild copies contents as well as
        // structure.
        db.execute(QStringLiteral("INSERT INTO tblRemoteData (fldRemoteNo, fldMessage) VALUES (7, 12)"));
    }
    // The leftover is not even a database, so the rebuild has to replace the file instead of
    // opening it.
    writeProgramFile(QStringLiteral("QZTemp.dat"), "left over from an earlier run");
    ASSERT_TRUE(fnfMakeWorkDatabase());
    Database work(programFile(QStringLiteral("QZTemp.dat")));
    for (const char *table : {"tblSettingQZ", "tblMonitorQZ", "tblRemoteData"})
        EXPECT_TRUE(work.tableExists(QLatin1String(table))) << table;
    EXPECT_EQ(work.scalar(QStringLiteral("SELECT fldMessage FROM tblRemoteData WHERE fldRemoteNo = 7")).toInt(), 12);
    // The copy keeps the template's key: one row per adapter number.
    work.execute(QStringLiteral("INSERT INTO tblSettingQZ (fldNum) VALUES (1)"));
    // A table made in SQLite with CREATE TABLE AS SELECT would lose its key and accept this second
    // row.
    EXPECT_THROW(work.execute(QStringLiteral("INSERT INTO tblSettingQZ (fldNum) VALUES (1)")), DbError);
    // No file with the .part ending may remain beside the finished database.
    EXPECT_FALSE(QFile::exists(programFile(QStringLiteral("QZTemp.dat.part"))));
}

// A template that cannot be copied ends the program; no half-built work database is left.
TEST_F(QzSettingTest, FailedRebuildEndsTheProgram)
{
    {
        Database db(master());
        // One of the three tables the work database needs is gone, so the copy cannot be
        // completed.
        db.execute(QStringLiteral("DROP TABLE tblMonitorQZ"));
    }
    // The child prints the box it would have shown.
    const auto rebuild = [] {
        // This runs inside the child process of the exit test. Its box text has to go to stderr,
        // because that is the output EXPECT_EXIT compares with the pattern.
        PromptSeam::setScripted(true, [](const QString &what) { std::fprintf(stderr, "[%s]\n", what.toUtf8().constData()); });
        fnfMakeWorkDatabase();
    };
    EXPECT_EXIT(rebuild(), testing::ExitedWithCode(EXIT_FAILURE), "重大なエラー\rNo.3078");
    EXPECT_FALSE(QFile::exists(programFile(QStringLiteral("QZTemp.dat"))));
    EXPECT_FALSE(QFile::exists(programFile(QStringLiteral("QZTemp.dat.part"))));
}

} // namespace
