/*
 * Converts the 180-byte block to record lists and back. Reading copies the date bytes unchecked
 * and stops at the end mark, while gfnStrictRecordTime judges a single record separately, so a
 * damaged date can still be listed and written back as it came.
 */
#include "schedule/ShiftPauseTable.h"

#include "core/QvrError.h"

using namespace ShiftPause;

namespace {

// Checks before narrowing, since 256 would otherwise be stored as 0.
char byteOf(int value)
{
    if (value < 0 || value > 255)
        throw QvrError(ErrNo::Overflow, QStringLiteral("オーバーフローしました。(%1)").arg(value));
    return static_cast<char>(value);
}

// Expects a zero-filled table: an unused slot gets only its seven FF bytes, and the zeros after
// them are those already there.
void writeList(QByteArray &table, int start, int size, const std::vector<ShiftPauseRecord> &records, bool shifts)
{
    for (int n = 0; n < Records; ++n) {
        // The third pause (n = 2) starts at 100 + 2 * 8 = 116.
        const int at = start + n * size;
        if (n < int(records.size())) {
            const ShiftPauseRecord &record = records[n];
            for (int i = 0; i < 7; ++i)
                table[at + i] = static_cast<char>(record.when[i]);
            table[at + 7] = 0;
            if (shifts) {
                table[at + KindByte] = byteOf(record.kind);
                table[at + MinutesByte] = byteOf(record.minutes);
            }
        } else {
            for (int i = 0; i < 7; ++i)
                table[at + i] = static_cast<char>(EndOfList);
        }
    }
}

} // namespace

QString gfnsShiftKindWord(int kind)
{
    switch (kind) {
    case skEarlier: return QStringLiteral("繰上げ");
    case skLater: return QStringLiteral("繰下げ");
    default: return {};
    }
}

std::optional<QDateTime> gfnStrictRecordTime(const std::array<std::uint8_t, 7> &when)
{
    int parts[7];
    for (int i = 0; i < 7; ++i) {
        const std::uint8_t byte = when[i];
        // Each half of the byte is one decimal digit: 0x59 gives 59, while 0x5A is refused.
        if ((byte >> 4) > 9 || (byte & 0x0F) > 9)
            return std::nullopt;
        parts[i] = (byte >> 4) * 10 + (byte & 0x0F);
    }
    // Century and year bytes 0x20 and 0x24 give 20 * 100 + 24 = 2024; QDate then refuses a date
    // such as 30 February.
    const QDate date(parts[0] * 100 + parts[1], parts[2], parts[3]);
    const QTime time(parts[4], parts[5], parts[6]);
    if (!date.isValid() || !time.isValid())
        return std::nullopt;
    return QDateTime(date, time);
}

std::vector<ShiftPauseRecord> gfnShiftPauseRecords(QByteArrayView table, ShiftPauseList list)
{
    const bool shifts = list == ShiftPauseList::Shifts;
    const int start = shifts ? ShiftStart : PauseStart;
    const int size = shifts ? ShiftSize : PauseSize;
    std::vector<ShiftPauseRecord> records;
    for (int n = 0; n < Records; ++n) {
        const int at = start + n * size;
        // The length test comes first, so the end mark is never read past the table. With 105
        // bytes the ten shifts are still read, but the first pause would need 108, so the pause
        // list is empty.
        if (at + size > table.size() || static_cast<std::uint8_t>(table[at]) == EndOfList)
            break;
        ShiftPauseRecord record;
        for (int i = 0; i < 7; ++i)
            record.when[i] = static_cast<std::uint8_t>(table[at + i]);
        if (shifts) {
            record.kind = static_cast<std::uint8_t>(table[at + KindByte]);
            record.minutes = static_cast<std::uint8_t>(table[at + MinutesByte]);
        }
        records.push_back(record);
    }
    return records;
}

QByteArray gfnEncodeShiftPauseTable(const std::vector<ShiftPauseRecord> &shifts,
                                    const std::vector<ShiftPauseRecord> &pauses)
{
    QByteArray table(TableSize, '\0');
    writeList(table, ShiftStart, ShiftSize, shifts, true);
    writeList(table, PauseStart, PauseSize, pauses, false);
    return table;
}
