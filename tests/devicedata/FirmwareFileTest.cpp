/*
 * Pins down the firmware file rules byte by byte: how a version is shown, which images are
 * accepted, whether the result fits on a drive, and the exact layout written. The images come from
 * firmwareImage, whose tag, version and size field sit at fixed places, so a case differs from a
 * good image in one respect. Only the last test writes a file.
 */
#include "devicedata/FirmwareFile.h"
#include "tests/devicedata/FirmwareBytes.h"
#include "tests/support/Bytes.h"
#include "tests/support/ProgramFolderTest.h"

namespace {

using FirmwareFileTest = ProgramFolderTest;

TEST_F(FirmwareFileTest, VersionTextsShowTheRevisionInThreeDigits)
{
    const struct {
        VersionBytes version;
        // The second and third numbers run together without padding: {1, 12, 3, 4} gives "1.",
        // "12", "3", then ".004".
        const char *text;
    } cases[] = {{{1, 2, 0, 5}, "1.20.005"}, {{1, 12, 3, 4}, "1.123.004"}, {{0, 0, 0, 0}, "0.00.000"}, {{2, 9, 9, 255}, "2.99.255"}};
    for (const auto &c : cases)
        EXPECT_EQ(gfnsFirmwareVersionText(c.version), QLatin1String(c.text));
}

TEST_F(FirmwareFileTest, OnlyAnImageTaggedExactlyForTheUnitIsTaken)
{
    const FirmwareCheck good = gfnCheckFirmwareImage(firmwareImage(512, {1, 12, 3, 4}));
    EXPECT_EQ(good.verdict, FirmwareCheck::Taken);
    EXPECT_EQ(good.version, (VersionBytes{1, 12, 3, 4}));
    EXPECT_EQ(good.sizeField, 123456);

    // The 255-byte image carries a correct tag but ends one byte before the size field at 252 to
    // 255 is complete, so length counts as well as the tag.
    const struct {
        const char *what;
        QByteArray image;
        FirmwareCheck::Verdict verdict;
    } cases[] = {
        {"lower-case tag", firmwareImage(4096, {1, 2, 0, 5}, "qvr-x740"), FirmwareCheck::NotForUnit},
        {"another model", firmwareImage(4096, {1, 2, 0, 5}, "QVR-X741"), FirmwareCheck::NotForUnit},
        {"too short for the trailer", QByteArray("QVR-X740"), FirmwareCheck::TooShort},
        {"tagged but too short for the size field", firmwareImage(255), FirmwareCheck::TooShort},
    };
    for (const auto &c : cases)
        EXPECT_EQ(gfnCheckFirmwareImage(c.image).verdict, c.verdict) << c.what;
}

TEST_F(FirmwareFileTest, TheOldFileCountsAsFreeSpace)
{
    // 1,999,936 bytes + the header are 2,000,000: 489 clusters of 4,096 = 2,002,944 bytes.
    EXPECT_TRUE(gfnfFirmwareFits(1002944, 1000000, 1999936, 4096));
    // Free space and old file come to 2,002,943 bytes, one short of the 489 clusters.
    EXPECT_FALSE(gfnfFirmwareFits(1002943, 1000000, 1999936, 4096));
    EXPECT_FALSE(gfnfFirmwareFits(1002944, 0, 1999936, 4096));
    // An exact multiple of the cluster takes one cluster more.
    EXPECT_FALSE(gfnfFirmwareFits(4096, 0, 4096 - 64, 4096));
    // Image and 64-byte header fill 4,096 bytes exactly, yet two clusters, 8,192 bytes, are
    // needed.
    EXPECT_TRUE(gfnfFirmwareFits(8192, 0, 4096 - 64, 4096));
}

TEST_F(FirmwareFileTest, TheFileIsTheStampedHeaderAndTheImageWithAWrappedSum)
{
    const QByteArray image(300, char(0xFF));   // the bytes add up to 76,500
    const QString target = programFile(QStringLiteral("FIRMWARE.BIN"));
    gsbWriteFirmwareFile(target, image, {1, 2, 0, 5}, QDateTime(QDate(2024, 3, 9), QTime(14, 5, 59)));
    // The sum keeps 16 bits: 76,500 - 65,536 = 10,964, or 0x2AD4, stored low byte first in four
    // bytes. The date and time are written as decimal digits, two to a byte, and zeros fill the
    // header to 64 bytes.
    const QByteArray expected = QByteArray("QVR-X740FIRM") +
                                bytes({1, 2, 0, 5, 0x2C, 0x01, 0, 0, 0xD4, 0x2A, 0, 0,   // 300 bytes, sum 10,964
                                       0x20, 0x24, 0x03, 0x09, 0x14, 0x05, 0x59, 0}) +
                                QByteArray(32, '\0') + image;
    // Compared as hex so that a mismatch prints readably.
    EXPECT_EQ(readWholeFile(target).toHex(), expected.toHex());
}

} // namespace
