// Reads arbitrary bytes as what tells of the unit's files: its file information (the 0xA2
// frame: the schedule's labels, every sound's row) or the first bytes of a file (the 64-byte
// header, a firmware image's trailer, a local schedule file's labels). Nothing is read past
// the bytes given, the two readers of the 0xA2 sounds agree, and a header goes back out as
// it was read.
//
// Input: one selector byte (bit 0: the bytes of a file, else an 0xA2 frame), then the bytes.

#include "core/FileHeader.h"
#include "core/QvrError.h"
#include "devicedata/FirmwareFile.h"
#include "session/UnitWritePlan.h"
#include "session/mdlNetReceive.h"
#include "session/mdlNetSendReceive.h"

#include <cstdlib>

namespace {

const QStringList kTypes{QStringLiteral("学校用"), QStringLiteral("一般用"), QStringLiteral("？？？")};

void checkLabels(const UnitScheduleLabels &labels)
{
    if (!kTypes.contains(labels.type) || labels.file.size() > 20 || labels.version.isEmpty()
        || (!labels.update.isEmpty() && labels.update.size() != 19))
        std::abort();
}

void unitFileInfo(const QByteArray &frame)
{
    checkLabels(gfnUnitScheduleLabels(frame, false));
    checkLabels(gfnUnitScheduleLabels(frame, true));
    const UnitFileInfo info = gfnUnitFileInfo(frame);
    for (int id = 1; id <= kUnitSoundIds; ++id) {
        const SoundListRow row = gfnUnitSoundRow(frame, id);
        const bool known = row.kind == 0 || row.kind == 1 || row.kind == 2 || row.kind == 4;
        if (!known || row.name.size() > 18 || (row.kind == 0 && row.size != 0))
            std::abort();
        // The write screen reads the sound ids the unit can hold from the same frame.
        const UnitSound &sound = info.sounds.at(size_t(id));
        if ((id >= 16 && id <= 30) || id >= 101) {
            if (sound.ms != row.duration || sound.kind != row.kind || (row.kind != 0 && quint32(sound.length) != row.size))
                std::abort();
        } else if (sound.ms != 0 || sound.kind != 0 || !sound.name.isEmpty()) {
            std::abort();
        }
    }
}

void fileStart(const QByteArray &bytes)
{
    try {
        const FileHeader header = FileHeader::fromBytes(bytes);
        // Byte 31 ends the time and is always written 0.
        QByteArray expected = bytes.first(FileHeaderOffset::Size);
        expected[31] = '\0';
        if (bytes.size() < FileHeaderOffset::Size || header.toBytes() != expected)
            std::abort();
    } catch (const QvrError &) {
        if (bytes.size() >= FileHeaderOffset::Size)
            std::abort();
    }

    const FirmwareCheck firmware = gfnCheckFirmwareImage(bytes);
    const bool tagged = bytes.size() >= 16 && bytes.sliced(bytes.size() - 16, 8) == kUnitFolderName;
    switch (firmware.verdict) {
    case FirmwareCheck::Taken:
        if (!tagged || bytes.size() < 256 || gfnsFirmwareVersionText(firmware.version).isEmpty())
            std::abort();
        break;
    case FirmwareCheck::NotForUnit:
        if (tagged)
            std::abort();
        break;
    case FirmwareCheck::TooShort:
        if (bytes.size() >= 256 || firmware.sizeField != 0)
            std::abort();
        break;
    }

    if (const auto labels = gfnLocalScheduleLabels(bytes))
        checkLabels(*labels);
    else if (bytes.startsWith("QVR-X740"))
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    const QByteArray bytes(reinterpret_cast<const char *>(data) + 1, qsizetype(size - 1));
    if (data[0] & 1)
        fileStart(bytes);
    else
        unitFileInfo(bytes);
    return 0;
}
