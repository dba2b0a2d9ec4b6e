#pragma once
// What the fake main unit holds: its schedule file, its recorded sounds, the remote-broadcast
// history, the operation mode, the clock the PC last set and the size of its sound memory.
// Tests set it up directly; the standalone fake unit keeps it in a folder so that a person can
// look at what QVR-PC sent and prepare what it reads.

#include <QByteArray>
#include <QDateTime>
#include <QMap>
#include <QString>

class FakeUnitState {
public:
    // Sound ids the file information can describe: chimes 1-30, message n as 100 + n, up to 250.
    static constexpr int MaxSoundId = 250;
    static constexpr int FileInfoSize = 10181;   // the whole 0xA2 frame
    static constexpr int SoundHeaderSize = 64;
    // Chimes 1-15 are built into the unit: the file information shows each as a sound of its
    // own (a 3-second mu-law chime) held in no sound memory, unless a test sets its slot.
    static constexpr int BuiltInChimes = 15;

    // A fresh unit: no schedule, no sounds, no history, automatic broadcast on.
    FakeUnitState() = default;

    // Keep the state in a folder: "SCHEDULE.DAT", "ONGENnnn.DAT", "REMOTE.csv", "TODAY.DAT"
    // (the stored day), "SHIFT.DAT" (the shift and pause table), "YEAR.txt" (the days the PC
    // changed in the annual table, "yyyy-MM-dd pattern" a line) and "unit.ini" (mode and sound
    // memory). Whatever the folder holds is read now; every later change is
    // written back, each file replaced whole. Returns false when the folder cannot be made.
    bool attachFolder(const QString &folder);

    const QByteArray &schedule() const { return m_schedule; }
    bool hasSchedule() const { return !m_schedule.isEmpty(); }
    // A new schedule brings its own annual table: the days changed in the old one are gone.
    void setSchedule(const QByteArray &file);

    // The unit's annual table: the schedule's (a BCD first year and 3,653 day slots at 52640),
    // with the days the PC changed (0x64) over it; empty without a schedule.
    QByteArray yearTable() const;
    const QMap<QDate, quint8> &changedDays() const { return m_changedDays; }
    void setChangedDay(const QDate &day, quint8 pattern);

    // A sound file as the PC writes it: the 64-byte header (sample count at 16, duration in ms
    // at 20, format code at 32) and the samples.
    bool hasSound(int id) const { return m_sounds.contains(id); }
    QByteArray sound(int id) const { return m_sounds.value(id); }
    void setSound(int id, const QByteArray &file);
    void removeSound(int id);
    // A slot the file information shows as given whatever the unit holds for it, so a test can
    // show a slot the unit itself would never keep (a format code without a playing time).
    void setSlot(int id, quint8 code, quint32 size, quint32 durationMs) { m_slots[id] = {code, size, durationMs}; }
    // The name the unit shows for a sound, at most 18 bytes of CP932 in the file information.
    void setSoundName(int id, const QString &name) { m_soundNames[id] = name; }

    // Whether a file can be taken as a sound: a header "QVR-X740" + "ONGN" whose payload length
    // is the file's size less the header, and a playing time.
    static bool isSoundFile(const QByteArray &file);
    // Whether a file can be taken as a schedule: "QVR-X740" and the type "DATA" or "SCHL".
    static bool isScheduleFile(const QByteArray &file);
    static quint32 soundDataSize(const QByteArray &file);

    const QByteArray &history() const { return m_history; }
    void setHistory(const QByteArray &history);

    // The unit's operation mode as its mode answers carry it; the low four bits are 1 while
    // automatic broadcast is on, the high four bits name the broadcast on air (1 day pattern,
    // 2 manual, 3 remote, 4 LAN manual).
    quint8 mode() const { return m_mode; }
    void setMode(quint8 mode);

    // The refusal of a request that would change what the unit plays while a broadcast is on
    // air: 0xF3 a day-pattern broadcast, 0xF4 a manual one, 0xF5 a remote or LAN manual one;
    // 0xF0 (accepted) when none is.
    quint8 onAirRefusal() const;

    const QDateTime &clock() const { return m_clock; }
    void setClock(const QDateTime &clock) { m_clock = clock; }
    // The unit's today: the date of the clock the PC last set, else the machine's date.
    QDate today() const { return m_clock.isValid() ? m_clock.date() : QDate::currentDate(); }

    // The day the unit runs today as the PC last sent it (the 445-byte block, its BCD date in
    // the first four bytes); empty until then, when the day comes from the schedule.
    const QByteArray &storedDay() const { return m_storedDay; }
    void setStoredDay(const QByteArray &block);
    // The shift and pause table (180 bytes: ten shifts of 10 bytes, ten pauses of 8, each
    // beginning with its BCD date-time; an unused record starts with 0xFF).
    static constexpr int ShiftPauseSize = 180;
    const QByteArray &shiftPauseTable() const { return m_shiftPause; }
    void setShiftPauseTable(const QByteArray &table);

    qint64 soundCapacity() const { return m_soundCapacity; }
    void setSoundCapacity(qint64 bytes);
    // Capacity less the sample data of every sound held, never below 0.
    qint64 freeSoundMemory() const;

    // The body of the 0xA2 frame (bytes 21 to the end): the schedule's 64-byte header, the
    // sound names, the free sound memory and the 250 sound slots, the built-in chimes' among them.
    QByteArray fileInfoBody() const;

private:
    void save(const QString &name, const QByteArray &bytes) const;
    void remove(const QString &name) const;
    void saveSettings() const;
    static QString soundFileName(int id);

    QByteArray m_schedule;
    QMap<int, QByteArray> m_sounds;
    QMap<int, QString> m_soundNames;
    struct Slot {
        quint8 code;
        quint32 size;
        quint32 durationMs;
    };
    QMap<int, Slot> m_slots;
    QByteArray m_history;
    QByteArray m_storedDay;
    QByteArray m_shiftPause = QByteArray(ShiftPauseSize, char(0xFF));
    QMap<QDate, quint8> m_changedDays;
    quint8 m_mode = 1;
    QDateTime m_clock;
    qint64 m_soundCapacity = 16 * 1024 * 1024;
    QString m_folder;
};
