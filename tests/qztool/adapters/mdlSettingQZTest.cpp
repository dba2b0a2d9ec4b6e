// The rules of the adapter list editor apart from its widgets.
#include "core/FileHeader.h"
#include "core/QvrError.h"
#include "qztool/adapters/mdlRegFile.h"
#include "qztool/adapters/mdlSettingQZ.h"
#include "tests/qztool/adapters/WorkDatabaseTest.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

// One-digit numbers get a leading blank and two-digit ones do not, so 1 gives " 1ch" and 12 gives
// "12ch". The blanks are part of the expected text.
TEST(gfnsRemoteSettngToStr, JoinsThePiecesOfARegistration)
{
    struct Case { std::uint8_t start, message, repeat, end; const char *text; };
    const Case cases[] = {
        // "開始:" + " 1ch " + "ﾒｯｾｰｼﾞ:" + " 1ch/2回" + " 終了:" + " 3ch"
        {1, 1, 2, 3, "開始: 1ch ﾒｯｾｰｼﾞ: 1ch/2回 終了: 3ch"},
        // none: "--" + 3 blanks, "--" + 4 blanks + a full-width blank, "--" + 2 blanks
        {0, 0, 0, 0, "開始:--   ﾒｯｾｰｼﾞ:--    　 終了:--  "},
        // the external chime: "外部" blank-padded to five bytes at both ends
        {31, 0, 0, 31, "開始:外部 ﾒｯｾｰｼﾞ:--    　 終了:外部 "},
        {30, 99, 10, 12, "開始:30ch ﾒｯｾｰｼﾞ:99ch/10回 終了:12ch"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(gfnsRemoteSettngToStr(c.start, c.message, c.repeat, c.end), QString::fromUtf8(c.text));
}

// The texts come in column order without the row number, which is the row's place in the list. A
// stopped terminal, 255, reads 中止, a normal number is full-width, and an empty comment stays
// empty.
TEST(qzListTexts, WritesEachColumnAsTheListShowsIt)
{
    QzAdapterRow row;
    row.fldNum = 4;
    row.ip = {192, 168, 1, 10};
    row.subnet = {255, 255, 255, 0};
    row.gateway = {0, 0, 0, 0};
    row.fldRemoteCh1 = 255;
    row.fldRemoteCh2 = 7;
    row.fldComment = QStringLiteral("体育館");
    row.mac = {0x02, 0, 0, 0, 0, 0x05};
    EXPECT_EQ(qzListTexts(row), (QStringList{QStringLiteral("192.168.  1. 10"), QStringLiteral("255.255.255.  0"),
                                             QStringLiteral("  0.  0.  0.  0"), QStringLiteral("中止"),
                                             QStringLiteral("７"), QStringLiteral("体育館"), QString(),
                                             QStringLiteral("02:00:00:00:00:05")}));
    // Zero leaves the cell empty, unlike 255. Columns count from 1 and the list from 0, hence the
    // - 1.
    row.fldRemoteCh1 = 0;
    EXPECT_EQ(qzListTexts(row)[QzListCol::RemoteCh1 - 1], QString());
}

TEST(qzRowForFields, ReadsAListRowBackIntoTheFields)
{
    // The padding blanks are dropped on the way back, so "  1" becomes "1". An empty cell gives no
    // result at all rather than four empty octets.
    EXPECT_EQ(qzSplitIpText(QStringLiteral("192.168.  1. 10")), (IpOctetTexts{"192", "168", "1", "10"}));
    EXPECT_FALSE(qzSplitIpText(QString()));
    // An occupied row's empty terminal cells read "0"; an empty row's stay empty.
    const QStringList occupied{QStringLiteral("10.  0.  0.  1"), {}, {}, {}, QStringLiteral("中止"), {}, {}};
    EXPECT_EQ(qzRowForFields(occupied)[3], QStringLiteral("0"));
    EXPECT_EQ(qzRowForFields(QStringList(7, QString()))[3], QString());
    // 中止 splits into a ticked stop box and the number 0. Full-width digits come back as plain
    // ones, and an empty cell gives nothing, not a 0.
    EXPECT_EQ(qzRemoteField(QStringLiteral("中止"))->stopped, true);
    EXPECT_EQ(qzRemoteField(QStringLiteral("中止"))->number, QStringLiteral("0"));
    EXPECT_EQ(qzRemoteField(QStringLiteral("１２"))->number, QStringLiteral("12"));
    EXPECT_FALSE(qzRemoteField(QString()));
    // The next row is offered with the next address only while it is empty and below 255.
    EXPECT_EQ(qzNextFourthOctet(QStringLiteral("10"), true), QStringLiteral("11"));
    EXPECT_EQ(qzNextFourthOctet(QStringLiteral("255"), true), QStringLiteral("255"));
    EXPECT_EQ(qzNextFourthOctet(QStringLiteral("10"), false), QStringLiteral("10"));
}

// Needs the work database, because the input checks compare an entry with the stored rows.
class SettingRulesTest : public WorkDatabaseTest {
protected:
    // An entry that passes the checks as long as its address is free: a valid mask, terminal 1 set
    // to 1, terminal 2 at 0, nothing stopped. Tests then change just the part they are about.
    static QzAdapterEntry entry(const IpOctetTexts &ip)
    {
        return {ip, {"255", "255", "255", "0"}, {"0", "0", "0", "0"}, QStringLiteral("1"), QStringLiteral("0"),
                false, false, {}, {}};
    }
};

TEST_F(SettingRulesTest, RegisterChecksComeInTheirOrder)
{
    // Row 3 holds 192.168.1.20. The same address is refused for row 1 and accepted for row 3
    // itself.
    QzAdapterEntry stored = entry({"192", "168", "1", "20"});
    qzStoreAdapter(work, qzAdapterFromEntry(3, stored));
    const IpOctetTexts unit{"192", "168", "1", "100"};
    // A unit address not filled in yet. The registration address must be refused even then.
    const IpOctetTexts emptyUnit{"", "", "", ""};

    struct Case { const char *what; QzAdapterEntry entry; int row; IpOctetTexts unit; int message; QzEntryFocus focus; };
    // Address 21 is neither stored nor the unit's, so the mask alone is at fault here, and the
    // terminal number alone in the next entry.
    QzAdapterEntry badMask = entry({"192", "168", "1", "21"});
    badMask.subnet = {"0", "0", "0", "0"};
    QzAdapterEntry noRemote = entry({"192", "168", "1", "21"});
    // Terminal 2 is already 0, so neither terminal is set now.
    noRemote.remoteCh1 = QStringLiteral("0");
    QzAdapterEntry emptyOctet = entry({"192", "", "1", "21"});
    const Case refused[] = {
        {"all zero", entry({"0", "0", "0", "0"}), 1, unit, 20011, QzEntryFocus::IpAddress},
        {"an empty octet", emptyOctet, 1, unit, 20011, QzEntryFocus::IpAddress},
        {"the registration address", entry({"192", "168", "0", "10"}), 1, emptyUnit, 20020, QzEntryFocus::IpAddress},
        {"the unit's address", entry({"192", "168", "1", "100"}), 1, unit, 20015, QzEntryFocus::IpAddress},
        {"another row's address", entry({"192", "168", "1", "20"}), 1, unit, 20014, QzEntryFocus::IpAddress},
        {"a zero mask", badMask, 1, unit, 20012, QzEntryFocus::Subnet},
        {"no remote number", noRemote, 1, unit, 20013, QzEntryFocus::RemoteCh1},
    };
    for (const Case &c : refused) {
        SCOPED_TRACE(c.what);
        const auto refusal = fnfCheckInput(work, c.row, c.entry, c.unit);
        // The refusal is dereferenced below, so a missing one has to end the test here.
        ASSERT_TRUE(refusal);
        EXPECT_EQ(refusal->message, c.message);
        EXPECT_EQ(refusal->focus, c.focus);
    }
    // The same address on its own row is an overwrite; a stopped terminal counts as set.
    EXPECT_FALSE(fnfCheckInput(work, 3, entry({"192", "168", "1", "20"}), unit));
    // Both numbers are still 0, but stopping terminal 2 is enough to pass. The table above holds
    // its own copy and is not affected.
    noRemote.stop2 = true;
    EXPECT_FALSE(fnfCheckInput(work, 1, noRemote, unit));
}

TEST_F(SettingRulesTest, StoringKeepsWhatTheUnitReported)
{
    QzAdapterRow fromUnit;
    fromUnit.fldNum = 2;
    fromUnit.ip = {10, 0, 0, 2};
    fromUnit.fldPort = 56010;
    fromUnit.mac = {2, 0, 0, 0, 0, 5};
    fromUnit.fldState = 3;
    qzStoreAdapter(work, fromUnit);
    // Writes port, MAC byte and state straight into the table, so the checks below do not depend
    // on qzStoreAdapter having stored them. Without a WHERE it reaches every row, and there is
    // only one.
    work.execute(QStringLiteral("UPDATE tblSettingQZ SET fldPort = 56010, fldMacAdd6 = 5, fldState = 3"));

    // The entry sets no port, MAC or state. Storing it over row 2 must change the address,
    // terminal and comment and leave those three alone.
    QzAdapterEntry changed = entry({"10", "0", "0", "9"});
    changed.stop1 = true;
    changed.comment = QStringLiteral("音楽室");
    qzStoreAdapter(work, qzAdapterFromEntry(2, changed));
    const std::vector<QzAdapterRow> rows = qzReadAdapterRows(work, QStringLiteral("tblSettingQZ"));
    // Still one row: the second store overwrote row 2 instead of adding another.
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].ip, (Ipv4Bytes{10, 0, 0, 9}));
    // stop1 wins over the number 1 in the entry and is stored as 255.
    EXPECT_EQ(rows[0].fldRemoteCh1, 255);
    EXPECT_EQ(rows[0].fldComment, QStringLiteral("音楽室"));
    EXPECT_EQ(rows[0].fldPort, 56010);
    EXPECT_EQ(rows[0].mac[5], 5);
    EXPECT_EQ(rows[0].fldState, 3);
    qzDeleteAdapter(work, 2);
    EXPECT_FALSE(qzAdapterExists(work, 2));
}

TEST_F(SettingRulesTest, MakeChecks)
{
    const IpOctetTexts unit{"192", "168", "1", "100"};
    // With no adapter stored there is nothing to make, so even a valid unit address is refused
    // with 20016.
    EXPECT_EQ(fnfCheckMake(work, unit, true, {192, 168, 1, 100}).refusal, 20016);
    qzStoreAdapter(work, qzAdapterFromEntry(1, entry({"192", "168", "1", "20"})));
    EXPECT_EQ(fnfCheckMake(work, {"192", "", "1", "100"}, true, {192, 168, 1, 100}).refusal, 20011);
    const QzMakeCheck same = fnfCheckMake(work, unit, true, {192, 168, 1, 100});
    EXPECT_EQ(same.adapters, 1);
    EXPECT_EQ(same.refusal, 0);
    EXPECT_FALSE(same.askOtherAddress);
    // A differing address is no refusal, only a reason to ask, and only while the flag is true.
    // With false the same difference is passed over.
    EXPECT_TRUE(fnfCheckMake(work, unit, true, {192, 168, 1, 101}).askOtherAddress);
    EXPECT_FALSE(fnfCheckMake(work, unit, false, {192, 168, 1, 101}).askOtherAddress);
}

TEST(qzRegFileNeededSpace, CountsWholeClusters)
{
    // The file has 6592 bytes. Clusters of 4096 need two, 8192 in all; clusters of 512 need
    // thirteen, 6656, because twelve hold only 6144.
    EXPECT_EQ(qzRegFileNeededSpace(4096), 8192);
    EXPECT_EQ(qzRegFileNeededSpace(512), 6656);
}

TEST_F(SettingRulesTest, TheDeliveredFileIsStampedBeforeItGetsItsName)
{
    // An empty table and default values are enough, since only the delivery is tested here.
    gsbMakeRegFile(work, QzRegistrationValues{}, programFolder.path(), {});
    const QString folder = programFile(QStringLiteral("QVR-X740"));
    QDir().mkpath(folder);
    qzDeliverRegFile(programFolder.path(), folder);
    const QByteArray delivered = readWholeFile(folder + QStringLiteral("/QZREGIST.DAT"));
    ASSERT_EQ(delivered.size(), 6592);
    EXPECT_EQ(delivered.left(8), QByteArray("QVR-X740"));
    // Hidden files are listed too, so a temporary file left beside the delivered one would be
    // noticed.
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("QZREGIST.DAT")});
    EXPECT_FALSE(QFile::exists(programFile(QStringLiteral("QZREGIST.tmp"))));

    // A destination that cannot take it: no "QZREGIST.DAT" appears and the failure is the
    // caller's to report.
    gsbMakeRegFile(work, QzRegistrationValues{}, programFolder.path(), {});
    try {
        qzDeliverRegFile(programFolder.path(), programFile(QStringLiteral("gone")));
        // Reached only when no error was thrown; without it a silent success would pass the test.
        ADD_FAILURE() << "a missing folder took the file";
    } catch (const QvrError &error) {
        EXPECT_EQ(error.number(), 76);
    }
    EXPECT_FALSE(QFile::exists(programFile(QStringLiteral("gone/QZREGIST.DAT"))));
}

} // namespace
