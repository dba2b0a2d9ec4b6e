/*
 * Checks the registration file in both directions: gsbMakeRegFile turns the setting table and a
 * set of values into a staging file, and gsbReadRegFile turns an image back into a table and the
 * values. The writer leaves QZREGIST.tmp while the reader looks for QZ-NET.DAT in the same folder,
 * so the round trip copies one to the other. Failure cases check that a stop keeps the old file
 * and a bad input keeps the old rows.
 */
#include "core/QvrError.h"
#include "qztool/adapters/mdlRegFile.h"
#include "tests/qztool/adapters/WorkDatabaseTest.h"
#include "tests/support/Bytes.h"

#include <QFile>

namespace {

class mdlRegFileTest : public WorkDatabaseTest {
protected:
    void addSetting(int number, const QString &comment, const QVariant &label, int remote1)
    {
        // The number is bound twice, as the row number and as the last octet, so row 9 has the
        // address 10.0.0.9. An empty QVariant stores the label as NULL.
        work.execute(QStringLiteral("INSERT INTO tblSettingQZ (fldNum, fldIpAdd1, fldIpAdd2, fldIpAdd3, fldIpAdd4, "
                                    "fldRemoteCh1, fldComment, fldCommentQVR) VALUES (?, 10, 0, 0, ?, ?, ?, ?)"),
                     {number, number, remote1, comment, label});
    }

    QzRegistrationValues values() const
    {
        QzRegistrationValues v;
        v.glRegUnitPort = 56010;
        v.gbRegUnitIp = {10, 0, 0, 1};
        v.gbKeepAliveSpan = 10;
        v.gsRegDataName = QStringLiteral("TEST");
        return v;
    }

    QString staging() const { return programFile(QStringLiteral("QZREGIST.tmp")); }
};

TEST_F(mdlRegFileTest, WritesTheStagingFileFromTheSettingTableWithProgress)
{
    // Row 9 goes in before row 2, so a result that followed the order of insertion would show.
    addSetting(9, QStringLiteral("音楽室"), QVariant(), 4);
    addSetting(2, QStringLiteral("体育館"), QStringLiteral("GYM"), 7);
    std::vector<int> steps;
    // The callback's result decides whether to go on: false continues and true stops.
    gsbMakeRegFile(work, values(), programFolder.path(), [&](int p) { steps.push_back(p); return false; });

    EXPECT_EQ(steps, (std::vector<int>{4, 5, 6, 6, 7, 8, 9}));
    const QByteArray file = readWholeFile(staging());
    // A 64-byte header and 51 blocks of 128 bytes: 64 + 6528 = 6592. Adapter n sits at 64 + 128 *
    // n, so row 2 starts at 320.
    ASSERT_EQ(file.size(), 6592);
    EXPECT_EQ(file.sliced(8, 4), QByteArray("QZRG"));
    EXPECT_EQ(file.sliced(64 + 128 * 2 + 14, 3), bytes({7, 0, 2}));
    // A NULL label is written as brackets around 18 blanks. Row 5, which has no adapter, stays all
    // zero.
    EXPECT_EQ(file.sliced(64 + 128 * 9 + 48, 20), QByteArray("[                  ]"));
    EXPECT_EQ(file.sliced(64 + 128 * 5, 128), QByteArray(128, '\0'));
}

TEST_F(mdlRegFileTest, AStopLeavesTheOldStagingFileAlone)
{
    addSetting(1, QStringLiteral("A"), QVariant(), 1);
    writeProgramFile(QStringLiteral("QZREGIST.tmp"), "old");
    // The stop comes at step 8, near the end, and the old staging file must still be whole.
    EXPECT_THROW(gsbMakeRegFile(work, values(), programFolder.path(), [](int p) { return p == 8; }),
                 InternalCancel);
    EXPECT_EQ(readWholeFile(staging()), QByteArray("old"));
}

TEST_F(mdlRegFileTest, AFileWrittenAndReadBackGivesTheSameListAndValues)
{
    addSetting(9, QStringLiteral("音楽室"), QVariant(), 4);
    addSetting(2, QStringLiteral("体育館"), QStringLiteral("GYM"), 7);
    gsbMakeRegFile(work, values(), programFolder.path(), {});
    ASSERT_TRUE(QFile::copy(staging(), programFile(QStringLiteral("QZ-NET.DAT"))));

    // Read into a different table from the one written, so the rows checked below can only come
    // from the file.
    const QzRegistrationValues read = gsbReadRegFile(work, programFolder.path(), QStringLiteral("tblMonitorQZ"));
    EXPECT_EQ(read, values());
    const std::vector<QzAdapterRow> rows = qzReadAdapterRows(work, QStringLiteral("tblMonitorQZ"));
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].fldNum, 2);
    EXPECT_EQ(rows[0].fldComment, QStringLiteral("体育館"));
    EXPECT_EQ(rows[0].fldCommentQVR, QStringLiteral("GYM"));
    EXPECT_EQ(rows[1].fldNum, 9);
    EXPECT_EQ(rows[1].fldCommentQVR, QString());   // stored as a blank label, read as empty text
    EXPECT_EQ(rows[1].fldRemoteCh1, 4);
    EXPECT_EQ(rows[1].ip, (Ipv4Bytes{10, 0, 0, 9}));
    // addSetting gives no port; the one found here is the registration port from values().
    for (const QzAdapterRow &row : rows)
        EXPECT_EQ(row.fldPort, 56010);
}

TEST_F(mdlRegFileTest, ReadingReplacesTheWholeTable)
{
    addSetting(5, QStringLiteral("old"), QVariant(), 1);
    QByteArray image(6592, '\0');
    // The port is stored low byte first: 0x10 and 0x27 make 0x2710, which is 10000.
    image[64 + 12] = char(0x10); // port 10000, no adapter
    image[64 + 13] = char(0x27);
    writeProgramFile(QStringLiteral("QZ-NET.DAT"), image);
    const QzRegistrationValues read = gsbReadRegFile(work, programFolder.path(), QStringLiteral("tblSettingQZ"));
    EXPECT_EQ(read.glRegUnitPort, 10000);
    // The old row is gone although the image brought none to take its place.
    EXPECT_EQ(rowCount(QStringLiteral("tblSettingQZ")), 0);
}

TEST_F(mdlRegFileTest, ABadImageOrTableNameChangesNothing)
{
    addSetting(5, QStringLiteral("kept"), QVariant(), 1);
    // Gives the error number, or 0 when the read succeeds. An exception of another type passes
    // through and fails the test.
    auto errorOf = [&](const QString &table) {
        try {
            gsbReadRegFile(work, programFolder.path(), table);
        } catch (const QvrError &e) {
            return e.number();
        }
        return 0;
    };
    EXPECT_EQ(errorOf(QStringLiteral("tblSettingQZ")), 53); // no image yet
    writeProgramFile(QStringLiteral("QZ-NET.DAT"), QByteArray(100, 'x'));
    EXPECT_EQ(errorOf(QStringLiteral("tblSettingQZ")), 321);
    // The image now has the full size, so the table name is the only thing left to refuse.
    writeProgramFile(QStringLiteral("QZ-NET.DAT"), QByteArray(6592, '\0'));
    EXPECT_EQ(errorOf(QStringLiteral("tblSettingQZ; DROP TABLE tblSettingQZ")), 5);
    // One count after the three failures is enough: had any of them emptied the table, the row
    // would be missing.
    EXPECT_EQ(rowCount(QStringLiteral("tblSettingQZ")), 1);
}

} // namespace
