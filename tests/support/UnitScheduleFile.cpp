#include "tests/support/UnitScheduleFile.h"

#include "platform/Database.h"
#include "tests/support/ProgramFolderTest.h"

#include <QTemporaryDir>

QByteArray unitScheduleFile(const QByteArray &type, quint8 major, quint8 stamp)
{
    QByteArray file = QByteArray("QVR-X740") + type + QByteArray(1, char(major)) + QByteArray("\x02\x00\x00", 3);
    file = file.leftJustified(64, '\0');
    file[45 - 21] = char(stamp);
    for (int i = 64; i < 65536; ++i)
        file.append(char((i * 7 + stamp) % 251));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("project.dat"));
    {
        Database db(path, Database::Mode::Create);
        db.execute(QStringLiteral("CREATE TABLE tblSetting (id INTEGER, value TEXT)"));
        db.execute(QStringLiteral("INSERT INTO tblSetting VALUES (?, ?)"), {101, QStringLiteral("2026")});
    }
    return file + readWholeFile(path);
}

QByteArray unitSoundFile(quint32 samples, quint32 ms, quint8 code)
{
    QByteArray file = QByteArray("QVR-X740ONGN").leftJustified(64, '\0');
    const auto put = [&file](int at, quint32 v) {
        for (int i = 0; i < 4; ++i)
            file[at + i] = char((v >> (8 * i)) & 0xFF);
    };
    put(16, samples);
    put(20, ms);
    file[32] = char(code);
    for (quint32 i = 0; i < samples; ++i)
        file.append(char((i * 13 + code) % 253));
    return file;
}
