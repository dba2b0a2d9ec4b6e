/*
 * Checks the registration file's encoder and decoder against bytes laid out by hand, so that a
 * mistake made alike in writing and reading cannot cancel itself out. sampleValues and sampleRows
 * are the input and expectedSampleFile is the same data as bytes: one test compares the encoder's
 * output with it, another feeds it to the decoder. The three must therefore be changed together.
 * The remaining tests vary the input: unset addresses, over-long texts, adapter numbers without a
 * slot and malformed images.
 */
#include "core/Cp932.h"
#include "core/QvrError.h"
#include "qztool/adapters/QzRegistrationFile.h"
#include "tests/support/Bytes.h"

#include <gtest/gtest.h>

namespace {

// Bytes placed at absolute file offsets in an otherwise zero file of 6592 bytes.
class HandFile {
public:
    // A 64-byte header and 51 records of 128 bytes: 64 + 51 * 128 = 6592. Record n starts at 64 +
    // 128 * n; record 0 is the unit's, 1 to 50 are the adapter slots.
    HandFile() : m_bytes(6592, '\0') {}
    HandFile &at(int offset, const QByteArray &b)
    {
        // The range is not checked here, so offset + b.size() must stay within the 6592 bytes. A
        // later call overwrites what an earlier one put at the same place.
        std::copy(b.begin(), b.end(), m_bytes.begin() + offset);
        return *this;
    }
    const QByteArray &bytes() const { return m_bytes; }

private:
    QByteArray m_bytes;
};

QzRegistrationValues sampleValues()
{
    QzRegistrationValues v;
    v.gbNewUnitIp = {192, 168, 1, 200};
    v.gbNewUnitSubnet = {255, 255, 255, 0};
    v.gbNewUnitGateway = {192, 168, 1, 1};
    v.glRegUnitPort = 56010;
    v.gbLogMode = qlmExceptKeepAlive;
    v.gbRegUnitIp = {192, 168, 1, 100};
    v.gbKeepAliveSpan = 30;
    v.gsRegDataName = QStringLiteral("ABC");
    return v;
}

std::vector<QzAdapterRow> sampleRows()
{
    QzAdapterRow staff;
    staff.fldNum = 3;
    staff.ip = {192, 168, 1, 13};
    staff.subnet = {255, 255, 255, 0};
    staff.gateway = {192, 168, 1, 1};
    staff.fldRemoteCh1 = 5;
    staff.fldRemoteCh2 = 255;
    staff.fldComment = QStringLiteral("職員室");
    staff.fldCommentQVR = QStringLiteral("SHOKUIN");
    QzAdapterRow gym;
    gym.fldNum = 1;
    gym.ip = {10, 0, 0, 21};
    gym.fldRemoteCh1 = 50;
    return {staff, gym}; // not in number order: each goes to its own slot
}

const QDateTime written(QDate(2026, 12, 12), QTime(14, 5, 9));

// The file as the unit reads it, written out by hand.
HandFile expectedSampleFile()
{
    const QByteArray unitTail = bytes({0xC0, 0xA8, 0x01, 0x64, 0x1E}); // unit address, 30 s
    // The date is packed two decimal digits to a byte, so 14:05:09 is written 0x14 0x05 0x09.
    // Two-byte numbers have their low byte first: port 56010 is 0xDACA and stands as CA DA.
    HandFile f;
    f.at(8, "QZRG").at(12, bytes({1, 2, 0, 0}))
        .at(24, bytes({0x20, 0x26, 0x12, 0x12, 0x14, 0x05, 0x09}))
        .at(32, "ABC            ");
    // record 0 at 64
    f.at(64, bytes({0xC0, 0xA8, 0x01, 0xC8, 0xFF, 0xFF, 0xFF, 0x00, 0xC0, 0xA8, 0x01, 0x01, 0xCA, 0xDA, 0xF0}))
        .at(64 + 72, unitTail);
    // adapter 1 at 64 + 128
    f.at(192, bytes({10, 0, 0, 21, 0, 0, 0, 0, 0, 0, 0, 0, 0xCA, 0xDA, 50, 0, 1, 0}))
        .at(192 + 48, "[                  ]")
        .at(192 + 72, unitTail);
    // adapter 3 at 64 + 384
    f.at(448, bytes({0xC0, 0xA8, 0x01, 0x0D, 0xFF, 0xFF, 0xFF, 0x00, 0xC0, 0xA8, 0x01, 0x01, 0xCA, 0xDA, 5, 0xFF, 3, 0}))
        .at(448 + 18, bytes({0x90, 0x45, 0x88, 0xF5, 0x8E, 0xBA}))
        .at(448 + 48, "[SHOKUIN           ]")
        .at(448 + 72, unitTail);
    return f;
}

TEST(QzRegistrationFile, WritesEveryFieldAtItsOffset)
{
    const QByteArray file = qzEncodeRegistrationFile(sampleValues(), sampleRows(), written);
    // Asserted first because the loop indexes both arrays up to this size. Bytes that
    // expectedSampleFile leaves alone are zero and compared too, so stray output in a gap or an
    // unused slot fails.
    ASSERT_EQ(file.size(), 6592);
    const QByteArray expected = expectedSampleFile().bytes();
    for (int i = 0; i < file.size(); ++i)
        ASSERT_EQ(quint8(file[i]), quint8(expected[i])) << "offset " << i;
}

TEST(QzRegistrationFile, AnEmptyListIsHeaderRecordZeroAndFiftyZeroSlots)
{
    const QByteArray file = qzEncodeRegistrationFile(sampleValues(), {}, written);
    ASSERT_EQ(file.size(), 6592);
    // Slot 1 starts at 64 + 128 = 192, and 50 slots of 128 bytes make 6400.
    EXPECT_EQ(file.sliced(192), QByteArray(6400, '\0'));
}

TEST(QzRegistrationFile, UnitKeepsItsNetworkWhenTheNewAddressIsUnset)
{
    QzRegistrationValues v = sampleValues();
    v.gbNewUnitIp = {0, 10, 0, 1}; // first octet 0: mask and gateway are not sent either
    const QByteArray file = qzEncodeRegistrationFile(v, {}, written);
    EXPECT_EQ(file.sliced(64, 12), QByteArray(12, '\0'));
    // Port and log mode follow the three addresses and are still written.
    EXPECT_EQ(file.sliced(76, 3), bytes({0xCA, 0xDA, 0xF0}));
}

// Over-long texts would otherwise run into the label and the unit address behind them.
TEST(QzRegistrationFile, LongCommentAndLabelStayInTheirFields)
{
    QzAdapterRow row;
    row.fldNum = 2;
    row.fldComment = QString(20, QChar(0x8077)); // 40 bytes of kanji
    // The label field has 20 bytes including both brackets, which leaves 18 letters: A to R stay,
    // S to V are cut.
    row.fldCommentQVR = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUV");
    const QByteArray file = qzEncodeRegistrationFile(sampleValues(), {row}, written);
    const QByteArray record = file.sliced(64 + 256, 128);
    // Two bytes a character, so the 30-byte field holds 15 of the 20.
    EXPECT_EQ(record.sliced(18, 30), Cp932::encode(QString(15, QChar(0x8077))));
    EXPECT_EQ(record.sliced(48, 20), QByteArray("[ABCDEFGHIJKLMNOPQR]"));
    EXPECT_EQ(record.sliced(72, 5), bytes({0xC0, 0xA8, 0x01, 0x64, 0x1E}));
}

TEST(QzRegistrationFile, RefusesAdapterNumbersThatHaveNoSlot)
{
    // Number 0 is the unit's own record, and a slot 51 would start at 64 + 51 * 128 = 6592, just
    // past the end.
    for (int number : {0, 51, -1}) {
        QzAdapterRow row;
        row.fldNum = number;
        EXPECT_THROW(qzEncodeRegistrationFile(sampleValues(), {row}, written), QvrError) << number;
    }
    std::vector<QzAdapterRow> twice = sampleRows();
    // The first sample row already has number 3, so two rows now claim one slot.
    twice[1].fldNum = 3;
    EXPECT_THROW(qzEncodeRegistrationFile(sampleValues(), twice, written), QvrError);
    QzRegistrationValues v = sampleValues();
    // One more than the two-byte port field can hold.
    v.glRegUnitPort = 65536;
    EXPECT_THROW(qzEncodeRegistrationFile(v, {}, written), QvrError);
}

TEST(QzRegistrationFile, ReadsTheHandMadeFileBack)
{
    const QzRegistrationImage image = qzDecodeRegistrationFile(expectedSampleFile().bytes());
    EXPECT_EQ(image.values, sampleValues());
    ASSERT_EQ(image.adapters.size(), 2u);
    std::vector<QzAdapterRow> rows = sampleRows();
    // The decoder returns adapters in slot order, so number 1 comes before number 3.
    std::swap(rows[0], rows[1]);
    rows[0].fldCommentQVR = QString(); // a blank label reads as empty text
    for (QzAdapterRow &r : rows)
        r.fldPort = 56010;             // every record carries the unit's port
    EXPECT_EQ(image.adapters, rows);
}

TEST(QzRegistrationFile, ReadsTheUnitsOwnFieldsAndTheRecordsOwnNumber)
{
    // Slot 7 carries number 12, and the number in the record wins. The header stays zero, without
    // "QZRG", and is accepted all the same. The port bytes 0x10 0x27 are 0x2710, 10000.
    HandFile f;
    f.at(64 + 128 * 7, bytes({10, 0, 0, 9, 0, 0, 0, 0, 0, 0, 0, 0, 0x10, 0x27, 1, 2, 12, 0}))
        .at(64 + 128 * 7 + 18, "Hall\0junk")
        .at(64 + 128 * 7 + 48, "[ Gym  ]")
        .at(64 + 128 * 7 + 96, bytes({0x00, 0x1B, 0x2C, 0x3D, 0x4E, 0x5F}))
        .at(64 + 128 * 7 + 106, bytes({0x0E}));
    const QzRegistrationImage image = qzDecodeRegistrationFile(f.bytes());
    ASSERT_EQ(image.adapters.size(), 1u);
    const QzAdapterRow &row = image.adapters[0];
    EXPECT_EQ(row.fldNum, 12);
    EXPECT_EQ(row.fldPort, 10000);
    EXPECT_EQ(row.fldComment, QStringLiteral("Hall"));
    // The closing bracket counts only as the field's last byte, the 20th; here it is the eighth
    // and stays part of the text.
    EXPECT_EQ(row.fldCommentQVR, QStringLiteral("Gym  ]")); // inside the brackets, trimmed
    EXPECT_EQ(row.mac, (std::array<std::uint8_t, 6>{0x00, 0x1B, 0x2C, 0x3D, 0x4E, 0x5F}));
    EXPECT_EQ(row.fldState, 0x0E);
}

TEST(QzRegistrationFile, RefusesWhatIsNoRegistrationImage)
{
    // Gives the QvrError's number, or 0 when the file is accepted.
    auto errorOf = [](const QByteArray &file) {
        try {
            qzDecodeRegistrationFile(file);
        } catch (const QvrError &e) {
            return e.number();
        }
        return 0;
    };
    EXPECT_EQ(errorOf(QByteArray(6591, '\0')), 321);
    // Number 51 in slot 1 is out of range; in the next case slots 1 and 2 both claim number 4.
    EXPECT_EQ(errorOf(HandFile().at(64 + 128 + 16, bytes({51, 0})).bytes()), 321);
    EXPECT_EQ(errorOf(HandFile().at(64 + 128 + 16, bytes({4, 0})).at(64 + 256 + 16, bytes({4, 0})).bytes()), 321);
    EXPECT_EQ(errorOf(QByteArray(7000, '\0')), 0); // longer is read as far as the layout goes
}

} // namespace
