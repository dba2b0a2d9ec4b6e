#pragma once
// The unit-write mode of the device-data screen without its window: what the unit's file
// information (the 0xA2 frame) says of its schedule and sounds, and the plan of a write (which
// sound files go, whether the unit has room for them, how many progress steps the write takes).

#include <QByteArray>
#include <QList>
#include <QString>
#include <array>

// Sound ids as the link names them: chime channel n is n, message channel n is 100 + n.
inline constexpr int kUnitSoundIds = 199;

struct UnitSound {
    QString name;        // as the unit displays it, trimmed
    qint32 ms = 0;       // recording time; below 1 the unit holds no sound
    qint16 kind = 0;     // SoundKind; 0 without a sound
    qint32 length = 0;   // sample-data bytes; 0 without a sound
};

struct UnitFileInfo {
    qint32 freeSpace = 0;                          // free sound memory in bytes
    std::array<UnitSound, kUnitSoundIds + 1> sounds{};   // by sound id 1-199
};
// The sounds and free memory of an 0xA2 frame; a short frame gives what it holds.
UnitFileInfo gfnUnitFileInfo(const QByteArray &frame);

// What a write is asked to send.
struct UnitWriteJob {
    QString folder;              // the build folder, with its separator
    bool schedule = false;       // "SCHEDULE.DAT" goes
    int chimeCount = 0;          // the screen's assignment counts
    int messageCount = 0;
    QList<int> chimes;           // assigned chime channels 16-30, rising
    QList<int> messages;         // assigned message channels 1-99, rising
    qint32 freeSpace = 0;        // the unit's free sound memory
    std::array<qint32, kUnitSoundIds + 1> unitLength{};   // what the unit holds per sound id
};

struct UnitWritePlan {
    bool go = false;
    QList<int> messages;         // catalogue messages to tell, in order, when the plan refuses
    QByteArray soundList = QByteArray(1, '\0');   // entries 1..n: the sound ids to write
    qint16 steps = 0;            // progress steps of the whole write
};

UnitWritePlan gfnPlanUnitWrite(const UnitWriteJob &job);
