/*
 * Builds in memory a 64 KB unit image with a project database behind it. The constructor does the
 * database work once, on a temporary copy, and keeps the results in imageTable and projectBytes.
 * Each call of bytes() then lays fixed records over a fresh FF-filled image, so unitTable and
 * withShifts can be changed between calls.
 */
#include "tests/support/UnitExportFile.h"

#include "core/Cp932.h"
#include "core/mdlCodec.h"
#include "tests/support/ProgramFolderTest.h"
#include "live/mdlYearDayTable.h"
#include "platform/Database.h"
#include "tests/support/Bytes.h"

#include <QFile>
#include <QTemporaryDir>

UnitExportFile::UnitExportFile(const QString &newProject, int firstYear)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("source.dat"));
    QFile::copy(newProject, path);
    {
        Database project(path);
        for (int week = 2; week <= 6; ++week)
            project.execute(QStringLiteral("INSERT OR REPLACE INTO tblBase (fldMonth, fldWeekNo, fldWeek, fldPattern) "
                                           "VALUES (?, 0, ?, 5)"),
                            {3, week});
        imageTable = QByteArray(1, char(gfnbToBcd(firstYear - 2000))) +
                     fnsMakeDayTable(project, firstYear, firstYear + 9, true, QDate(2024, 3, 5));
        // Filled up to kYearDayTableSize, the year byte included, since put() replaces just as
        // many bytes as it is given.
        imageTable += QByteArray(kYearDayTableSize - imageTable.size(), char(0xFF));
    }
    // Read after the inner block has ended the Database object; the bytes are kept because the
    // temporary folder goes when the constructor returns.
    projectBytes = readWholeFile(path);
}

QByteArray UnitExportFile::bytes(const char *type) const
{
    QByteArray file(65536, char(0xFF));
    // With a four-letter type this is 8 + 4 + 20 = 32 bytes, ending where the name begins.
    put(file, 0, QByteArray("QVR-X740") + type + QByteArray(20, '\0'));
    put(file, 32, Cp932::encode(QStringLiteral("テスト校　　　　　　")).leftJustified(20, ' '));
    put(file, 52640, imageTable);
    put(file, 59400, QByteArray("RGST") + ::bytes({1, 2, 0, 5}));
    put(file, 59414, ::bytes({26, 0, 0x20, 0x24, 0x03, 0x05, 0x14, 0x07, 0x09}));
    put(file, 59456, ::bytes({0x00, 0x1A, 0x2B, 0x3C, 0x4D, 0x5E, 0xFD}));
    put(file, 59648, ::bytes({192, 168, 1, 10, 255, 255, 255, 0, 192, 168, 1, 1, 0xC0, 0xDA}));
    put(file, 59662, ::bytes({17, 144, 2, 0x0A, 0x1B, 0x02, 0xFF, 3, 0, 2}));
    // The stored day 2024/03/05, pattern 12, flags 2: a step at 12:00:00 and one at 23:55:00.
    put(file, 59904, ::bytes({0x20, 0x24, 0x03, 0x05, 12, 2, 0x12, 0x00, 0x00, 1, 0, 1, 0x23, 0x55, 0x00, 2, 0, 1}));
    put(file, 60294, ::bytes({0xFF}));
    put(file, 60300 + 7, ::bytes({0x23, 0x00, 0x00, 0x24, 0x00, 0x00, 249}));
    // Shifts: 繰上げ 15 on 2024/03/10 07:45:30, kind 0, kind 0x1F, 繰下げ 10 on the day at
    // 12:00:00, a damaged record; a pause on 2024/03/07 at 15:00:00.
    put(file, 60352, ::bytes({0x20, 0x24, 0x03, 0x10, 0x07, 0x45, 0x30, 0, 1, 15,
                              0x20, 0x24, 0x03, 0x12, 0x08, 0x00, 0x00, 0, 0, 5,
                              0x20, 0x24, 0x04, 0x01, 0x08, 0x00, 0x00, 0, 0x1F, 5,
                              0x20, 0x24, 0x03, 0x05, 0x12, 0x00, 0x00, 0, 2, 10,
                              0x20, 0x24, 0x3A, 0x05, 0x12, 0x00, 0x00, 0, 2, 10}));
    // Has to come after the records are written: it overwrites the first byte of the first one,
    // and the other shift bytes stay.
    if (!withShifts)
        put(file, 60352, ::bytes({0xFF}));
    put(file, 60452, ::bytes({0x20, 0x24, 0x03, 0x07, 0x15, 0x00, 0x00, 0}));
    put(file, 60596, unitTable.isEmpty() ? imageTable : unitTable);
    return file + projectBytes;
}
