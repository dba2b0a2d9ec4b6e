/*
 * Pins down the byte layout of a project file: a 64-byte header, then the database. The cases
 * build headers by hand in handHeader and hold them against what the ProjectFileFormat functions
 * write and read, so that a mistake shared by writer and reader still shows. No file is touched:
 * sizes, extensions and paths go in as plain values.
 */
#include "shell/ProjectFileFormat.h"

#include "tests/support/Bytes.h"

#include <gtest/gtest.h>

using namespace ProjectFileFormat;

namespace {
// A header as a project or schedule file carries it, written out by hand: tag, type, version,
// then the BCD time 2024/03/09 07:05:30 and the name field.
QByteArray handHeader(const QByteArray &tag, const QByteArray &type, const QByteArray &name20)
{
    // The header comes to 64 bytes: 8 tag, 4 type, 12 here, 8 time, 20 name and 12 zeros. The
    // eight zeros ending this row start at offset 16, where a finished save has its database
    // length.
    QByteArray head = tag + type + bytes({0x01, 0x01, 0x04, 0x00, 0, 0, 0, 0, 0, 0, 0, 0});
    head += bytes({0x20, 0x24, 0x03, 0x09, 0x07, 0x05, 0x30, 0x00});
    head += name20;
    head += QByteArray(12, '\0');
    return head;
}
} // namespace

TEST(ProjectFileFormat, ImageBeforeStampingIsHeaderThenDatabase)
{
    // QByteArrayLiteral keeps the zero byte in the middle; built from a plain char pointer the
    // array would end there and lose "rest".
    const QByteArray database = QByteArrayLiteral("SQLite format 3\0rest");
    const QByteArray image = projectFileImage(database, true, QDateTime(QDate(2024, 3, 9), QTime(7, 5, 30)),
                                              QStringLiteral("朝"));
    // 朝 takes two bytes in Shift_JIS, so 18 blanks fill the 20-byte field.
    QByteArray name = bytes({0x92, 0xA9});
    name += QByteArray(18, ' ');
    // Until it is stamped the image carries "ERROR!  " as its tag, which the source check refuses:
    // a save broken off halfway cannot pass as a project.
    EXPECT_EQ(image, handHeader("ERROR!  ", "SCHL", name) + database);
    EXPECT_EQ(projectFileImage(database, false, QDateTime(QDate(2024, 3, 9), QTime(7, 5, 30)), {}).mid(8, 4),
              QByteArray("DATA"));
}

TEST(ProjectFileFormat, ScheduleNameIsPaddedAndCutAtTwentyBytes)
{
    struct Case {
        QString name;
        QByteArray field;
    } cases[] = {
        {QString(), QByteArray(20, ' ')},
        {QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXY"), "ABCDEFGHIJKLMNOPQRST"},
        // The double-byte character at bytes 20-21 would be split: it is left out whole.
        {QStringLiteral("ABCDEFGHIJKLMNOPQRSあ"), "ABCDEFGHIJKLMNOPQRS "},
        {QStringLiteral("ABCDEFGHIJKLMNOPQRあ"), "ABCDEFGHIJKLMNOPQR" + bytes({0x82, 0xA0})},
    };
    for (const Case &c : cases)
        EXPECT_EQ(scheduleNameField(c.name), c.field) << c.name.toStdString();
}

TEST(ProjectFileFormat, SourceChecksRefuseWithTheirDetail)
{
    const QByteArray general = handHeader("QVR-X740", "DATA", QByteArray(20, ' '));
    struct Case {
        const char *what;
        QString extension;
        // Given apart from the head, so a case can claim 65538 bytes without building them. The
        // smallest sizes accepted are the database offset plus two: 66 and 65538.
        qint64 size;
        QByteArray head;
        bool school;
        qint64 offset;      // 0: refused
        // Sizes are told in hexadecimal: 65 reads 41 and 65537 reads 10001.
        QString detail;
        // Stays empty when the extension, size or tag has already refused the file.
        QString fileType;
    } cases[] = {
        {"project", "qvp", 66, general, false, 64, {}, "DATA"},
        {"65-byte project", "qvp", 65, general, false, 0, "ファイルサイズ（41）が小さい。", {}},
        {"schedule file", "dat", 65538, general, false, 65536, {}, "DATA"},
        {"65537-byte schedule file", "dat", 65537, general, false, 0, "ファイルサイズ（10001）が小さい。", {}},
        {"interrupted save", "qvp", 1000, handHeader("ERROR!  ", "DATA", QByteArray(20, ' ')), false, 0,
         "ファイルコード（ERROR!  ）が一致しない。", {}},
        {"general file, school edition", "qvp", 1000, general, true, 0, "ファイルの種類（DATA）が一致しない。", "DATA"},
        {"firmware", "qvp", 1000, handHeader("QVR-X740", "FIRM", QByteArray(20, ' ')), false, 0,
         "ファイルの種類（FIRM）が一致しない。", "FIRM"},
        {"short head reads as zeros", "qvp", 1000, QByteArray("QVR-X740DA"), false, 0,
         QStringLiteral("ファイルの種類（DA") + QChar(0) + QChar(0) + QStringLiteral("）が一致しない。"),
         QStringLiteral("DA") + QChar(0) + QChar(0)},
        {"other extension", "txt", 1000, general, false, 0, "拡張子（txt）が一致しない。", {}},
    };
    for (const Case &c : cases) {
        const SourceCheck check = checkProjectSource(c.extension, c.size, c.head, c.school);
        EXPECT_EQ(check.accepted, c.offset != 0) << c.what;
        EXPECT_EQ(check.databaseOffset, c.offset) << c.what;
        EXPECT_EQ(check.detail, c.detail) << c.what;
        EXPECT_EQ(check.fileType, c.fileType) << c.what;
    }
}

TEST(ProjectFileFormat, EditionBoxOnlyForTheOtherEditionAndFirmware)
{
    const QString path = QStringLiteral("/p/a.qvp");
    EXPECT_EQ(editionBoxText(QStringLiteral("SCHL"), path), QStringLiteral("'/p/a.qvp'\rは学校用です。"));
    EXPECT_EQ(editionBoxText(QStringLiteral("DATA"), path), QStringLiteral("'/p/a.qvp'\rは一般用です。"));
    EXPECT_EQ(editionBoxText(QStringLiteral("FIRM"), path),
              QStringLiteral("'/p/a.qvp'\rは本体用のプログラムデータファイルです。"));
    EXPECT_TRUE(editionBoxText(QStringLiteral("ONGN"), path).isEmpty());
}

TEST(ProjectFileFormat, HeaderTime)
{
    const QByteArray head = handHeader("QVR-X740", "DATA", QByteArray(20, ' '));
    EXPECT_EQ(headerTimeText(head), QStringLiteral("2024/03/09 07:05:30"));
    QByteArray noTime = head;
    // Bytes 24 to 30 hold the BCD time; 0xFF has no decimal digits, so the text is empty.
    noTime.replace(24, 7, QByteArray(7, '\xFF'));
    EXPECT_EQ(headerTimeText(noTime), QString());
}
