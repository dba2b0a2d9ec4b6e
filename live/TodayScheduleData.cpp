/*
 * Converts today's schedule between the unit's byte block and TodaySchedule, and builds the
 * request that names a day. Decoding walks the block in order, stops each list at its end mark and
 * resolves joined steps from the step before. Encoding starts from a zeroed block and fills every
 * record slot, using empty records where the schedule has none.
 */
#include "live/TodayScheduleData.h"

#include "core/QvrError.h"
#include "core/mdlCodec.h"

using namespace TodayBlock;

namespace {

constexpr std::uint8_t kEndOfList = 0xFF;

// Slot 2 starts at 6 + 6 * 2 = 18.
int stepAt(int slot) { return Steps + kStepRecordSize * slot; }   // slot 0-63
int bgmAt(int slot) { return Bgm + kBgmRecordSize * slot; }       // slot 0-5

std::uint8_t byteAt(QByteArrayView bytes, int at) { return static_cast<std::uint8_t>(bytes[at]); }

} // namespace

// 17 May 2024 gives 0x20, 0x24, 0x05, 0x17.
std::array<std::uint8_t, 4> gfnTodayDayBytes(const QDate &day)
{
    return {gfnbToBcd(day.year() / 100), gfnbToBcd(day.year() % 100), gfnbToBcd(day.month()),
            gfnbToBcd(day.day())};
}

QByteArray gfnTodayDateRequest(const QDate &day)
{
    QByteArray request(kDateRequestSize, '\0');
    const auto bcd = gfnTodayDayBytes(day);
    for (int i = 0; i < 4; ++i)
        request[FrameOffset + i] = static_cast<char>(bcd[i]);
    return request;
}

TodaySchedule gfnDecodeTodaySchedule(QByteArrayView block)
{
    TodaySchedule day;
    decodeTodayScheduleInto(block, day);
    return day;
}

void decodeTodayScheduleInto(QByteArrayView block, TodaySchedule &day)
{
    // Tested before `day` is reset, so a short block leaves the caller's schedule as it was.
    if (block.size() < Size)
        throw QvrError(ErrNo::Overflow, QStringLiteral("本日スケジュールのバイト数が足りません。(%1)").arg(block.size()));
    day = {};
    for (int i = 0; i < 4; ++i)
        day.day[i] = byteAt(block, Day + i);
    day.patternNo = byteAt(block, PatternNo);
    day.flags = byteAt(block, Flags);

    for (int slot = 0; slot < StepSlots && byteAt(block, stepAt(slot)) != kEndOfList; ++slot) {
        const QByteArrayView record = block.sliced(stepAt(slot), kStepRecordSize);
        TodayStep step{decodeStepRecord(record), false};
        if (isJoinedStepRecord(record)) {
            // A follower with no step before it starts its own chain at 00:00:00.
            if (!day.steps.empty()) {
                // The step before already holds its resolved time, so a time passes down the whole
                // chain: a head at 08:30:00 with two followers gives three steps at 08:30:00, the
                // followers' joinSeq one and two above the head's.
                step.record.time = day.steps.back().record.time;
                step.record.joinSeq = day.steps.back().record.joinSeq + 1;
            }
            step.joined = true;
        } else {
            // A head can be recognised only by looking at the next raw record; the last slot has
            // none after it.
            step.joined = slot + 1 < StepSlots && isJoinedStepRecord(block.sliced(stepAt(slot + 1), kStepRecordSize));
        }
        day.steps.push_back(step);
    }
    if (byteAt(block, Interval) != kEndOfList)
        day.interval = decodeIntervalRecord(block.sliced(Interval, kIntervalRecordSize));
    for (int slot = 0; slot < BgmSlots && byteAt(block, bgmAt(slot)) != kEndOfList; ++slot)
        day.bgm.push_back(decodeBgmRecord(block.sliced(bgmAt(slot), kBgmRecordSize)));
}

QByteArray gfnEncodeTodaySchedule(const TodaySchedule &day)
{
    QByteArray block(Size, '\0');
    for (int i = 0; i < 4; ++i)
        block[Day + i] = static_cast<char>(day.day[i]);
    // The cast to one byte would turn 256 into 0, so the number is refused first.
    if (day.patternNo < 0 || day.patternNo > 255)
        throw QvrError(ErrNo::Overflow, QStringLiteral("オーバーフローしました。(%1)").arg(day.patternNo));
    block[PatternNo] = static_cast<char>(day.patternNo);
    block[Flags] = static_cast<char>(day.flags);
    // Each record must come back exactly kStepRecordSize bytes long, or replace would shift
    // everything behind it. TodayStep::joined is not consulted; only the record is encoded.
    for (int slot = 0; slot < StepSlots; ++slot)
        block.replace(stepAt(slot), kStepRecordSize,
                      slot < int(day.steps.size()) ? encodeStepRecord(day.steps[slot].record) : emptyStepRecord());
    block.replace(Interval, kIntervalRecordSize,
                  day.interval ? encodeIntervalRecord(*day.interval) : emptyIntervalRecord());
    for (int slot = 0; slot < BgmSlots; ++slot)
        block.replace(bgmAt(slot), kBgmRecordSize,
                      slot < int(day.bgm.size()) ? encodeBgmRecord(day.bgm[slot]) : emptyBgmRecord());
    return block;
}
