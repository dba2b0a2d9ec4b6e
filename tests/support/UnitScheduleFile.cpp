/*
 * Makes schedule and sound files in memory, each a 64-byte header followed by computed filler. The
 * schedule file also carries a newly made project database from byte 65536 on. withDamagedPage()
 * spoils the start of one database page in its own copy of a file.
 */
#include "tests/support/UnitScheduleFile.h"

#include "core/ProjectSchema.h"
#include "platform/Database.h"
#include "tests/support/ProgramFolderTest.h"

#include <QTemporaryDir>

namespace {
// Lowest byte first: 65472 (0xFFC0) is stored as C0 FF 00 00.
void put(QByteArray &file, int at, quint32 value)
{
    for (int i = 0; i < 4; ++i)
        file[at + i] = char((value >> (8 * i)) & 0xFF);
}
} // namespace

QByteArray smallProjectDatabase()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("project.dat"));
    {
        Database db(path, Database::Mode::Create);
        // Small pages keep the file within one chunk of the unit's.
        db.execute(QStringLiteral("PRAGMA page_size = 512"));
        createProjectTables(db);
        db.execute(QStringLiteral("INSERT INTO tblSetting (fldItem, fldSettingNo, fldValue1) VALUES ('開始年', 101, 26)"));
    }
    return readWholeFile(path);
}

QByteArray unitScheduleFile(const QByteArray &type, quint8 major, quint8 stamp)
{
    QByteArray file = QByteArray("QVR-X740") + type + QByteArray(1, char(major)) + QByteArray("\x02\x00\x00", 3);
    file = file.leftJustified(64, '\0');
    file[45 - 21] = char(stamp);
    for (int i = 64; i < 65536; ++i)
        file.append(char((i * 7 + stamp) % 251));
    file += smallProjectDatabase();
    put(file, 16, 65536 - 64);
    // Written last, as the total includes the appended project.
    put(file, 60, quint32(file.size()));
    return file;
}

QByteArray unitSoundFile(quint32 samples, quint32 ms, quint8 code)
{
    QByteArray file = QByteArray("QVR-X740ONGN").leftJustified(64, '\0');
    put(file, 16, samples);
    put(file, 20, ms);
    file[32] = char(code);
    for (quint32 i = 0; i < samples; ++i)
        file.append(char((i * 13 + code) % 253));
    return file;
}

QByteArray withDamagedPage(QByteArray file, qint64 offset, int page)
{
    // The page size is stored big-endian at byte 16 of the database header.
    const int pageSize = (quint8(file.at(offset + 16)) << 8) | quint8(file.at(offset + 17));
    // Pages count from 1: with 512-byte pages and offset 65536, page 3 begins at 66560.
    file.replace(offset + qint64(page - 1) * pageSize, 12, QByteArray(12, '\xFF'));
    return file;
}
