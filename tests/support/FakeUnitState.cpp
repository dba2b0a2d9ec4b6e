/*
 * Holds the fake unit's data in memory and mirrors most of it to a folder once one is attached.
 * Attaching reads the files into the members first and sets the folder last; until then saving and
 * removing do nothing, which also lets tests run without a disk. Setters change the member and
 * then write its file. The file information and the annual table are built afresh on each call
 * from the stored schedule, sounds and overrides.
 */
#include "tests/support/FakeUnitState.h"

#include "core/Cp932.h"
#include "core/FileHeader.h"
#include "core/mdlCodec.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSaveFile>
#include <QSettings>
#include <QtEndian>

namespace {

// Layout of the 0xA2 body, counted from frame byte 21.
constexpr int BodyOffset = 21;
// Offsets are written as frame byte less 21, so they can be compared with the frame layout: the
// names at frame byte 85 start at body byte 64.
constexpr int HeaderAt = 21 - BodyOffset;
constexpr int NamesAt = 85 - BodyOffset;
// A name takes 20 of the 24 bytes, 18 and its two brackets; the last four stay zero.
constexpr int NameEntrySize = 24;
constexpr int NameSize = 18;
constexpr int FreeMemoryAt = 6125 - BodyOffset;
// 250 slots of 16 bytes from frame byte 6181 end at 10181, exactly the size of the frame.
constexpr int SlotsAt = 6181 - BodyOffset;
constexpr int SlotSize = 16;
constexpr char BuiltInChimeCode = 0x12;   // mu-law, 22,050 bytes a second
constexpr quint32 BuiltInChimeMs = 3000;

const QString ScheduleFile = QStringLiteral("SCHEDULE.DAT");
const QString HistoryFile = QStringLiteral("REMOTE.csv");
const QString SettingsFile = QStringLiteral("unit.ini");
const QString TodayFile = QStringLiteral("TODAY.DAT");
const QString ShiftPauseFile = QStringLiteral("SHIFT.DAT");
const QString YearFile = QStringLiteral("YEAR.txt");

// One byte for the year and 3,653 for the days.
constexpr int YearTableAt = 52640;
constexpr int YearTableSize = 3654;

// A missing or unreadable file reads as empty, which callers take as nothing stored.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

quint32 le32(const QByteArray &bytes, int offset)
{
    return qFromLittleEndian<quint32>(bytes.constData() + offset);
}

void putLe32(QByteArray &bytes, int offset, quint32 value)
{
    qToLittleEndian<quint32>(value, bytes.data() + offset);
}

} // namespace

bool FakeUnitState::attachFolder(const QString &folder)
{
    if (!QDir().mkpath(folder))
        return false;
    m_folder.clear(); // nothing is written back while the folder is read
    const QDir dir(folder);
    m_schedule = readFile(dir.filePath(ScheduleFile));
    m_history = readFile(dir.filePath(HistoryFile));
    m_storedDay = readFile(dir.filePath(TodayFile));
    // A table of another size is ignored and the present one kept, so the member always has its
    // full 180 bytes.
    if (const QByteArray table = readFile(dir.filePath(ShiftPauseFile)); table.size() == ShiftPauseSize)
        m_shiftPause = table;
    m_changedDays.clear();
    for (const QByteArray &line : readFile(dir.filePath(YearFile)).split('\n')) {
        const QList<QByteArray> fields = line.simplified().split(' ');
        const QDate day = QDate::fromString(QString::fromLatin1(fields.value(0)), Qt::ISODate);
        // Blank or malformed lines give no valid date or not two fields, and are skipped.
        if (day.isValid() && fields.size() == 2)
            m_changedDays.insert(day, quint8(fields.at(1).toUInt()));
    }
    m_sounds.clear();
    static const QRegularExpression soundName(QStringLiteral("^ONGEN(\\d{3})\\.DAT$"));
    for (const QString &name : dir.entryList(QDir::Files)) {
        const auto match = soundName.match(name);
        // A name that does not match leaves id 0, which the range check below rejects.
        const int id = match.hasMatch() ? match.captured(1).toInt() : 0;
        const QByteArray file = readFile(dir.filePath(name));
        if (id >= 1 && id <= MaxSoundId && isSoundFile(file))
            m_sounds.insert(id, file);
    }
    const QSettings settings(dir.filePath(SettingsFile), QSettings::IniFormat);
    // The present values serve as defaults, so a folder without settings keeps what was set before
    // attaching; saving below then writes them out.
    m_mode = quint8(settings.value(QStringLiteral("mode"), m_mode).toUInt());
    m_soundCapacity = settings.value(QStringLiteral("soundCapacity"), m_soundCapacity).toLongLong();
    m_folder = folder;
    saveSettings();
    return true;
}

void FakeUnitState::setSchedule(const QByteArray &file)
{
    m_schedule = file;
    // No schedule means no file, rather than an empty one.
    if (file.isEmpty())
        remove(ScheduleFile);
    else
        save(ScheduleFile, file);
    m_changedDays.clear();
    remove(YearFile);
}

QByteArray FakeUnitState::yearTable() const
{
    // The schedule must reach byte 56,294 to hold the whole table; a shorter one counts as having
    // none.
    if (m_schedule.size() < YearTableAt + YearTableSize)
        return {};
    QByteArray table = m_schedule.mid(YearTableAt, YearTableSize);
    const QDate first(2000 + gfniFromBcd(quint8(table.at(0))), 1, 1);
    for (auto it = m_changedDays.cbegin(); it != m_changedDays.cend(); ++it) {
        // Days since 1 January of the first year. With 2024 as that year, 1 March is slot 60 and
        // lands in byte 61, after the year byte. Days outside the table stay remembered but are
        // not shown.
        const qint64 slot = first.daysTo(it.key());
        if (slot >= 0 && slot < YearTableSize - 1)
            table[1 + int(slot)] = char(it.value());
    }
    return table;
}

void FakeUnitState::setChangedDay(const QDate &day, quint8 pattern)
{
    m_changedDays.insert(day, pattern);
    // The whole list is rewritten on each change, in date order, in the form that attaching reads
    // back.
    QByteArray lines;
    for (auto it = m_changedDays.cbegin(); it != m_changedDays.cend(); ++it)
        lines += it.key().toString(Qt::ISODate).toLatin1() + ' ' + QByteArray::number(it.value()) + '\n';
    save(YearFile, lines);
}

quint8 FakeUnitState::onAirRefusal() const
{
    // Only the high four bits matter: mode 0x21 gives 2 and so 0xF4, whether or not automatic
    // broadcast is on.
    switch (m_mode >> 4) {
    case 1: return 0xF3;
    case 2: return 0xF4;
    case 3:
    case 4: return 0xF5;
    default: return 0xF0;
    }
}

void FakeUnitState::setStoredDay(const QByteArray &block)
{
    m_storedDay = block;
    save(TodayFile, block);
}

void FakeUnitState::setShiftPauseTable(const QByteArray &table)
{
    // Padded with 0xFF, the mark of an unused record, or cut to 180 bytes, so the saved file
    // passes the size check when it is read again.
    m_shiftPause = table.leftJustified(ShiftPauseSize, char(0xFF), true);
    save(ShiftPauseFile, m_shiftPause);
}

void FakeUnitState::setSound(int id, const QByteArray &file)
{
    // Stored without a check; the file information and the memory count leave out whatever is not
    // a proper sound file.
    m_sounds.insert(id, file);
    save(soundFileName(id), file);
}

void FakeUnitState::removeSound(int id)
{
    m_sounds.remove(id);
    remove(soundFileName(id));
}

bool FakeUnitState::isSoundFile(const QByteArray &file)
{
    // The size test comes first because the reads after it need the header's bytes to be there. A
    // file of 1,064 bytes must announce 1,000.
    return file.size() >= SoundHeaderSize && file.startsWith("QVR-X740ONGN")
           && le32(file, FileHeaderOffset::PayloadLength) == quint32(file.size() - SoundHeaderSize)
           && le32(file, FileHeaderOffset::SumOrDuration) > 0;
}

bool FakeUnitState::isScheduleFile(const QByteArray &file)
{
    // A file too short for the type yields fewer than four bytes here and matches neither.
    const QByteArray type = file.mid(FileHeaderOffset::FileType, 4);
    return file.startsWith("QVR-X740") && (type == "DATA" || type == "SCHL");
}

quint32 FakeUnitState::soundDataSize(const QByteArray &file)
{
    return isSoundFile(file) ? le32(file, FileHeaderOffset::PayloadLength) : 0;
}

void FakeUnitState::setHistory(const QByteArray &history)
{
    m_history = history;
    if (history.isEmpty())
        remove(HistoryFile);
    else
        save(HistoryFile, history);
}

void FakeUnitState::setMode(quint8 mode)
{
    m_mode = mode;
    saveSettings();
}

void FakeUnitState::setSoundCapacity(qint64 bytes)
{
    m_soundCapacity = bytes;
    saveSettings();
}

qint64 FakeUnitState::freeSoundMemory() const
{
    qint64 used = 0;
    for (const QByteArray &file : m_sounds)
        used += soundDataSize(file);
    // Two sounds of 1,000,000 data bytes in the default 16,777,216 leave 14,777,216. Sounds may
    // exceed the capacity, since storing does not check it.
    return std::max<qint64>(0, m_soundCapacity - used);
}

QByteArray FakeUnitState::fileInfoBody() const
{
    // Filled in layers, later ones over earlier: zeros, built-in chimes, stored sounds, then the
    // slots a test set. A stored sound 1 to 15 thus replaces the chime of that number.
    QByteArray body(FileInfoSize - BodyOffset, '\0');
    // The replacement must be exactly as long as what it replaces, or everything behind it would
    // shift; hence the cut and the padding. Without a schedule the header is all zeros.
    body.replace(HeaderAt, FileHeaderOffset::Size,
                 m_schedule.left(FileHeaderOffset::Size)
                     .leftJustified(FileHeaderOffset::Size, '\0', true));
    for (int id = 1; id <= MaxSoundId; ++id) {
        // A sound without a name shows 18 spaces between the brackets.
        const QByteArray name = Cp932::encode(m_soundNames.value(id)).leftJustified(NameSize, ' ', true);
        body.replace(NamesAt + NameEntrySize * (id - 1), NameSize + 2, '[' + name + ']');
    }
    // Capped at the largest 32-bit value, so a larger capacity does not wrap round to a small one.
    putLe32(body, FreeMemoryAt, quint32(std::min<qint64>(freeSoundMemory(), 0xFFFFFFFF)));
    for (int id = 1; id <= BuiltInChimes; ++id) {
        const int slot = SlotsAt + SlotSize * (id - 1);
        body[slot] = BuiltInChimeCode;
        // 3,000 ms at 22,050 bytes a second make 66,150 bytes.
        putLe32(body, slot + 8, BuiltInChimeMs * 22050 / 1000);
        putLe32(body, slot + 12, BuiltInChimeMs);
    }
    for (auto it = m_sounds.cbegin(); it != m_sounds.cend(); ++it) {
        if (it.key() < 1 || it.key() > MaxSoundId || !isSoundFile(it.value()))
            continue; // nothing the unit could play
        const int slot = SlotsAt + SlotSize * (it.key() - 1);
        body[slot] = it.value().at(FileHeaderOffset::Specific);
        putLe32(body, slot + 8, soundDataSize(it.value()));
        putLe32(body, slot + 12, le32(it.value(), FileHeaderOffset::SumOrDuration));
    }
    for (auto it = m_slots.cbegin(); it != m_slots.cend(); ++it) {
        // Ids are used unchecked, so a test must set slots from 1 to 250 only.
        const int slot = SlotsAt + SlotSize * (it.key() - 1);
        body[slot] = char(it->code);
        putLe32(body, slot + 8, it->size);
        putLe32(body, slot + 12, it->durationMs);
    }
    return body;
}

void FakeUnitState::save(const QString &name, const QByteArray &bytes) const
{
    if (m_folder.isEmpty())
        return;
    // Writes to a temporary file and puts it in place on commit, so a failed write leaves the old
    // file as it was.
    QSaveFile file(QDir(m_folder).filePath(name));
    if (file.open(QIODevice::WriteOnly)) {
        file.write(bytes);
        file.commit();
    }
}

void FakeUnitState::remove(const QString &name) const
{
    if (!m_folder.isEmpty())
        QFile::remove(QDir(m_folder).filePath(name));
}

void FakeUnitState::saveSettings() const
{
    if (m_folder.isEmpty())
        return;
    // The values reach the file at the latest when this object is destroyed at the end of the
    // function.
    QSettings settings(QDir(m_folder).filePath(SettingsFile), QSettings::IniFormat);
    settings.setValue(QStringLiteral("mode"), m_mode);
    settings.setValue(QStringLiteral("soundCapacity"), m_soundCapacity);
}

QString FakeUnitState::soundFileName(int id)
{
    // Sound 7 becomes ONGEN007.DAT, the three-digit form that attaching looks for.
    return QStringLiteral("ONGEN%1.DAT").arg(id, 3, 10, QLatin1Char('0'));
}
