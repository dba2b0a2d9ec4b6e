/*
 * Checks the 64-byte header at the front of the program's files from two sides. One group of tests
 * writes a file, has gsbWriteFileHeader stamp it on disk, then reads it back and compares single
 * fields by their offset. The others touch no file: they turn a FileHeader into bytes and back, or
 * take the schedule name out of a header's bytes. Numbers stand low byte first, and the payload is
 * whatever follows the first 64 bytes.
 */
#include "core/FileHeader.h"
#include "core/QvrError.h"

#include "tests/support/Bytes.h"
#include "tests/support/ProgramFolderTest.h"

#include <QFileInfo>

namespace {

class FileHeaderTest : public ProgramFolderTest {
protected:
    // A file of `size` bytes: a header the writer filled ("SCHL" at 8, 0xEE in the sum field
    // and at the end of the header, none of which may be summed) and `fill` in every payload byte.
    QString writeHeadedFile(const QString &name, int size, char fill)
    {
        // Callers pass a size of 64 or more, so the replacements below overwrite bytes without
        // lengthening the file: 164 leaves 100 payload bytes.
        QByteArray content(size, fill);
        content.replace(0, 64, QByteArray(64, '\0'));
        content.replace(8, 4, "SCHL");
        content.replace(20, 4, bytes({0xEE, 0xEE, 0xEE, 0xEE}));
        content[63] = '\xEE';
        return writeProgramFile(name, content);
    }

    // mid() stops at the end of the array, so a file that came out too short gives a failed
    // comparison, not a read past its end.
    static QByteArray at(const QByteArray &file, int offset, int length) { return file.mid(offset, length); }
};

TEST_F(FileHeaderTest, ScheduleFileGetsTagLengthAndSumOfItsImage)
{
    // 65,472 payload bytes of 2 sum to 130,944; the carry out of 16 bits is dropped: 0xFF80.
    const QString path = writeHeadedFile(QStringLiteral("SCHEDULE.DAT"), 65536, '\x02');
    // False does not switch the sum off here, because the file's name alone calls for it.
    gsbWriteFileHeader(path, false);
    const QByteArray file = readWholeFile(path);
    ASSERT_EQ(file.size(), 65536);
    EXPECT_EQ(at(file, 0, 12), QByteArray("QVR-X740SCHL"));
    // 65,536 bytes less the 64 of the header are 65,472, or 0xFFC0.
    EXPECT_EQ(at(file, 16, 4), bytes({0xC0, 0xFF, 0x00, 0x00}));
    EXPECT_EQ(at(file, 20, 4), bytes({0x80, 0xFF, 0x00, 0x00}));
    // Bytes 24 to 63 must come through as the writer left them; the mark in the last one shows
    // that they were not cleared.
    EXPECT_EQ(at(file, 24, 40), QByteArray(39, '\0') + '\xEE');
    EXPECT_EQ(at(file, 64, 65472), QByteArray(65472, '\x02'));
}

TEST_F(FileHeaderTest, LongerScheduleFileStillSumsOnlyItsImage)
{
    // The appended database (here 1,000 bytes of 0xFF) is counted in the length, not the sum.
    const QString path = writeHeadedFile(QStringLiteral("SCHEDULE.DAT"), 65536, '\x02');
    {
        // The inner block closes the file, so the appended bytes are on disk before the header is
        // written.
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::Append));
        f.write(QByteArray(1000, '\xFF'));
    }
    gsbWriteFileHeader(path, true);
    const QByteArray file = readWholeFile(path);
    EXPECT_EQ(at(file, 16, 4), bytes({0xA8, 0x03, 0x01, 0x00})); // 66,472
    // The same sum as without the appended bytes, which would have added 255,000.
    EXPECT_EQ(at(file, 20, 4), bytes({0x80, 0xFF, 0x00, 0x00}));
}

TEST_F(FileHeaderTest, TagAndSumFollowTheFileName)
{
    // Where no sum is due, the field must still hold its four 0xEE bytes: it is left unwritten,
    // not set to zero. The length is written in every case, even under a name that gets blanks for
    // its tag.
    const struct {
        const char *name;
        bool withSum;
        QByteArray tag;
        QByteArray sumField;
    } cases[] = {
        {"notes.txt", false, QByteArray(8, ' '), bytes({0xEE, 0xEE, 0xEE, 0xEE})},
        {"FIRMWARE.BIN", true, "QVR-X740", bytes({0x2C, 0x01, 0x00, 0x00})},  // 100 bytes of 3
        {"project.QVP", false, "QVR-X740", bytes({0xEE, 0xEE, 0xEE, 0xEE})},
        // the schedule file's name brings the sum by itself, in any case
        {"schedule.dat", false, "QVR-X740", bytes({0x2C, 0x01, 0x00, 0x00})},
        {"schedule.dat", true, "QVR-X740", bytes({0x2C, 0x01, 0x00, 0x00})},
        {"ONGEN001.DAT", false, "QVR-X740", bytes({0xEE, 0xEE, 0xEE, 0xEE})},
    };
    for (const auto &c : cases) {
        // Written afresh for each case, so the second schedule.dat does not start with the header
        // stamped on the first.
        const QString path = writeHeadedFile(QString::fromLatin1(c.name), 164, '\x03');
        gsbWriteFileHeader(path, c.withSum);
        const QByteArray file = readWholeFile(path);
        EXPECT_EQ(at(file, 0, 8), c.tag) << c.name;
        EXPECT_EQ(at(file, 16, 4), bytes({100, 0, 0, 0})) << c.name;
        EXPECT_EQ(at(file, 20, 4), c.sumField) << c.name;
    }
}

TEST_F(FileHeaderTest, HeaderOnlyFileSumsToZero)
{
    // With an empty payload, a sum that strayed into the header would pick up the planted 0xEE
    // bytes. The field itself has to change from 0xEE to zero.
    const QString path = writeHeadedFile(QStringLiteral("Work.dat"), 64, '\0');
    gsbWriteFileHeader(path, true);
    const QByteArray file = readWholeFile(path);
    EXPECT_EQ(at(file, 16, 8), QByteArray(8, '\0'));
}

TEST_F(FileHeaderTest, MissingFileIsLeftAloneAndShortFileUntouched)
{
    const QString missing = programFile(QStringLiteral("SCHEDULE.DAT"));
    // Nothing is caught here, so an exception for the missing file would fail the test.
    gsbWriteFileHeader(missing, true);
    EXPECT_FALSE(QFileInfo::exists(missing));

    const QString shortFile = writeProgramFile(QStringLiteral("short.dat"), QByteArray(10, 'x'));
    try {
        gsbWriteFileHeader(shortFile, true);
        ADD_FAILURE() << "a file shorter than its header was stamped";
    } catch (const QvrError &e) {
        EXPECT_EQ(e.number(), ErrNo::Overflow);
    }
    EXPECT_EQ(readWholeFile(shortFile), QByteArray(10, 'x'));
}

TEST_F(FileHeaderTest, FieldsLandAtTheirOffsets)
{
    // The test sets no tag, so the first eight bytes are expected as zeros.
    FileHeader h;
    h.fileType = "SCHL";
    h.version = {1, 2, 0, 0};
    h.payloadLength = 0x01020304;
    h.sumOrDuration = 0xBEEF;
    h.writtenBcd = bytes({0x20, 0x11, 0x04, 0x01, 0x08, 0x30, 0x00});
    h.specific = "ABCDEFGHIJKLMNOPQRSTUVWXYZ"; // two bytes too long for its field
    h.firstYear = 2011;
    h.lastYear = 2020;
    h.totalSize = 70000;

    // Offsets: type 8, version 12, length 16, sum 20, BCD time 24 with a zero after its seven
    // bytes, specific 32, years 56 and 58, total size 60. For example, 70,000 is 0x11170, stored
    // as 70 11 01 00.
    const QByteArray expected = QByteArray(8, '\0') + "SCHL" + bytes({1, 2, 0, 0, 0x04, 0x03, 0x02, 0x01,
        0xEF, 0xBE, 0, 0, 0x20, 0x11, 0x04, 0x01, 0x08, 0x30, 0x00, 0}) + "ABCDEFGHIJKLMNOPQRSTUVWX"
        + bytes({0xDB, 0x07, 0xE4, 0x07, 0x70, 0x11, 0x01, 0x00});
    ASSERT_EQ(expected.size(), 64);
    EXPECT_EQ(h.toBytes(), expected);

    const FileHeader back = FileHeader::fromBytes(expected);
    EXPECT_EQ(back.fileType, QByteArray("SCHL"));
    EXPECT_EQ(back.version, (VersionBytes{1, 2, 0, 0}));
    EXPECT_EQ(back.payloadLength, 0x01020304u);
    EXPECT_EQ(back.sumOrDuration, 0xBEEFu);
    EXPECT_EQ(back.writtenBcd, h.writtenBcd);
    EXPECT_EQ(back.specific, QByteArray("ABCDEFGHIJKLMNOPQRSTUVWX"));
    EXPECT_EQ(back.firstYear, 2011);
    EXPECT_EQ(back.lastYear, 2020);
    EXPECT_EQ(back.totalSize, 70000u);
}

TEST(FileHeaderName, ScheduleNameEndsAtItsFirstZeroByte)
{
    // The name field starts at byte 32 and takes 20 bytes; 12 more complete the 64. Plain blanks
    // around a name are dropped, while blanks alone give no name.
    const QByteArray front(32, 'x');
    const QByteArray asa = bytes({0x92, 0xA9});   // 朝
    const struct {
        QByteArray head;
        QString name;
    } cases[] = {
        // a 7-character name as the schedule writer pads it: zeros to its 15 bytes and beyond
        {front + "DAY2026" + QByteArray(13, '\0') + QByteArray(12, '\0'), QStringLiteral("DAY2026")},
        {front + "  " + asa + " A" + QByteArray(1, '\0') + "ignored      " + QByteArray(12, '\0'), QStringLiteral("朝 A")},
        {front + bytes({0x81, 0x40}) + "A " + QByteArray(16, '\0') + QByteArray(12, '\0'), QStringLiteral("　A")},   // a full-width blank is text
        {front + "backup.qvp          " + QByteArray(12, '\0'), QString()},
        {front + QByteArray(20, ' ') + QByteArray(12, '\0'), QString()},
        {front + "DAY2026", QStringLiteral("DAY2026")},   // a head cut short
        {front.first(10), QString()},
    };
    for (const auto &c : cases)
        EXPECT_EQ(headerScheduleName(c.head), c.name) << c.head.toHex().constData();
}

} // namespace
