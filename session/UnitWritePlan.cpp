/*
 * Decodes the unit's file information into a table by sound id, and checks a requested write
 * against the files on disk and the unit's memory. gfnPlanUnitWrite tests schedule, chimes,
 * messages and room in that order and returns at the first refusal with go still false.
 * addSoundList does the work for one grid: ids go into the shared plan, totals into that grid's
 * own GridList. The two public functions do not call each other; the plan takes free space and
 * held lengths from the job.
 */
#include "session/UnitWritePlan.h"

#include "core/Cp932.h"
#include "core/mdlCodec.h"
#include "devicedata/SoundFile.h"
#include "devicedata/SoundKind.h"
#include "session/SoundTransfer.h"
#include "session/mdlNetReceive.h"

#include <QFileInfo>

namespace {

constexpr int kMsgScheduleGone = 133;
constexpr int kMsgSoundGone = 122;
constexpr int kMsgNoChimes = 72;
constexpr int kMsgNoMessages = 73;
constexpr int kMsgNoRoom = 74;
constexpr int kHeaderBytes = 64;

// Offsets of the 0xA2 frame.
constexpr int kSoundNameAt = 86;     // name of sound id n at 86 + 24 (n - 1)
// The name of id 16 starts at 86 + 24 * 15 = 446; 18 of the 24 bytes are read.
constexpr int kSoundNameStride = 24;
constexpr int kSoundNameBytes = 18;
constexpr int kFreeSpaceAt = 6125;
constexpr int kSlotAt = 6181;        // slot of sound id n at 6181 + 16 (n - 1)
constexpr int kSlotStride = 16;

QByteArrayView part(const QByteArray &frame, int offset, int length)
{
    // Clips the range to the frame, so a short frame gives a shorter or empty view. The view
    // points into the frame's buffer and must not outlive it.
    if (offset >= frame.size())
        return {};
    return QByteArrayView(frame).sliced(offset, qMin(length, int(frame.size()) - offset));
}

qint32 longAt(const QByteArray &frame, int offset) { return gfnlBytesToLong(part(frame, offset, 4)); }

// Ids 1 to 15 and 31 to 100 are skipped and keep their default values in the table.
bool unitSoundId(int id) { return (id >= 16 && id <= 30) || id >= 101; }

struct GridList {
    int count = 0;
    qint64 bytes = 0;
    qint16 steps = 0;
};

// Lists the assigned channels of one grid; false when a sound file has gone (told).
bool addSoundList(const UnitWriteJob &job, const QList<int> &channels, int idBase, UnitWritePlan &plan, GridList &list)
{
    qint64 freed = 0;
    for (int channel : channels) {
        const int id = channel + idBase;
        const QFileInfo file(job.folder + gfnsSoundFileName(id));
        // The reset also drops chimes listed before a missing message file, so no partial list
        // remains.
        if (!file.exists()) {
            plan.messages << kMsgSoundGone;
            plan.soundList = QByteArray(1, '\0');
            list = {};
            return false;
        }
        plan.soundList.append(char(id));
        // A file of 16064 bytes counts 16000. One of 64 bytes or less adds no bytes but is still
        // listed.
        const qint64 payload = file.size() - kHeaderBytes;
        if (payload > 0)
            list.bytes += payload;
        list.steps = qint16(list.steps + gfniSoundSteps(payload));
        if (job.unitLength.at(size_t(id)) > 0)
            freed += job.unitLength.at(size_t(id));
        ++list.count;
    }
    // Sounds already on the unit under the same ids give their memory back: 16000 new bytes over
    // 10000 held need 6000. The sum goes negative when the new sounds are smaller.
    list.bytes -= freed;
    return true;
}

} // namespace

UnitFileInfo gfnUnitFileInfo(const QByteArray &frame)
{
    UnitFileInfo info;
    info.freeSpace = longAt(frame, kFreeSpaceAt);
    for (int id = 1; id <= kUnitSoundIds; ++id) {
        if (!unitSoundId(id))
            continue;
        UnitSound &sound = info.sounds.at(size_t(id));
        // For id 101 the slot starts at 6181 + 16 * 100 = 7781, with the length at 7789 and the
        // time at 7793.
        const int slot = kSlotAt + kSlotStride * (id - 1);
        sound.name = Cp932::fieldText(part(frame, kSoundNameAt + kSoundNameStride * (id - 1), kSoundNameBytes));
        sound.ms = longAt(frame, slot + 12);
        if (sound.ms >= 1) {
            const QByteArrayView code = part(frame, slot, 1);
            sound.kind = code.isEmpty() ? 0 : gfniSoundCodeToKind(quint8(code.at(0)));
            sound.length = longAt(frame, slot + 8);
        }
    }
    return info;
}

UnitWritePlan gfnPlanUnitWrite(const UnitWriteJob &job)
{
    UnitWritePlan plan;
    if (job.schedule && !QFileInfo::exists(job.folder + QStringLiteral("SCHEDULE.DAT"))) {
        plan.messages << kMsgScheduleGone;
        return plan;
    }
    GridList chimes;
    // A missing file gives two messages, 122 and then 72; a count that differs from the channel
    // list gives 72 alone. With a count of 0 the channel list is not read.
    if (job.chimeCount > 0 && (!addSoundList(job, job.chimes, 0, plan, chimes) || chimes.count != job.chimeCount)) {
        plan.messages << kMsgNoChimes;
        return plan;
    }
    GridList messages;
    if (job.messageCount > 0
        && (!addSoundList(job, job.messages, kMessageIdBase, plan, messages) || messages.count != job.messageCount)) {
        plan.messages << kMsgNoMessages;
        return plan;
    }
    // An exact fit passes. Memory freed by one grid also helps the other.
    if (qint64(job.freeSpace) < chimes.bytes + messages.bytes) {
        plan.messages << kMsgNoRoom;
        return plan;
    }
    qint64 steps = chimes.steps + messages.steps;
    if (job.schedule)
        steps += gfniSoundSteps(QFileInfo(job.folder + QStringLiteral("SCHEDULE.DAT")).size());
    // The extra step per sound is for its delete, which the upload counts on its own.
    plan.steps = qint16(steps + chimes.count + messages.count);
    plan.go = true;
    return plan;
}
