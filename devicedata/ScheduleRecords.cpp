/*
 * Turns steps, intervals and BGM periods into the unit's short byte records and back. The append
 * functions gather one record in a RecordBytes buffer and add it to the output whole; the encode
 * functions wrap them for a single record. The decode functions check the length, then read fixed
 * positions, so the order of the puts and the matching decoder must change together.
 */
#include "devicedata/ScheduleRecords.h"

#include "core/QvrError.h"
#include "core/mdlCodec.h"

#include <array>

namespace {

// An hour of 0-99 in BCD has no digit A, so this mark cannot be mistaken for a time.
constexpr char kJoinedMark = char(0xAA);
constexpr char kNoTime = char(0xFF);

char byteOf(int value, const char *what)
{
    if (value < 0 || value > 255)
        throw QvrError(ErrNo::Overflow, QStringLiteral("オーバーフローしました。(%1 %2)").arg(QLatin1String(what)).arg(value));
    return static_cast<char>(value);
}

// A record's bytes gathered in place and added to the output in one piece: the image is
// thousands of records, and a byte-by-byte append costs more than the encoding.
template <int N>
class RecordBytes {
public:
    // At most N bytes may be put, as the index is not checked here; appendTo asserts the exact
    // count in debug builds.
    void put(char byte) { m_bytes[m_size++] = byte; }
    void putTime(const ClockTime &time)
    {
        put(char(gfnbToBcd(time.hour)));
        put(char(gfnbToBcd(time.minute)));
        put(char(gfnbToBcd(time.second)));
    }
    void appendTo(QByteArray &out) const
    {
        Q_ASSERT(m_size == N);
        out.append(m_bytes.data(), N);
    }

private:
    std::array<char, N> m_bytes{};
    int m_size = 0;
};

ClockTime readTime(QByteArrayView bytes, int at)
{
    return {gfniFromBcd(std::uint8_t(bytes[at])), gfniFromBcd(std::uint8_t(bytes[at + 1])),
            gfniFromBcd(std::uint8_t(bytes[at + 2]))};
}

void needBytes(QByteArrayView record, int size)
{
    // Longer input passes, since the decoders read from the front and ignore the rest.
    if (record.size() < size)
        throw QvrError(ErrNo::Overflow, QStringLiteral("レコードのバイト数が足りません。(%1)").arg(record.size()));
}

} // namespace

void appendStepRecord(QByteArray &out, const StepRecord &step)
{
    RecordBytes<kStepRecordSize> record;
    // 8:30:00 with chime 3, message 5 and repeat 2 gives the hex bytes 08 30 00 03 69 02, where 69
    // is 105. A follower starts with AA AA AA instead; its place in the chain is not stored, so
    // the order of the records has to carry it.
    if (step.joinSeq != 0) {
        for (int i = 0; i < 3; ++i)
            record.put(kJoinedMark);
    } else {
        record.putTime(step.time);
    }
    // The time signal takes over the chime byte, so a chime set on the same step is not written.
    record.put(step.timeSignal ? char(kTimeSignalCode) : byteOf(step.chime, "chime"));
    record.put(char(gfnbEncodeOffset(step.message, false)));
    record.put(byteOf(step.repeat, "repeat"));
    record.appendTo(out);
}

void appendIntervalRecord(QByteArray &out, const IntervalRecord &interval)
{
    RecordBytes<kIntervalRecordSize> record;
    record.putTime(interval.start);
    record.putTime(interval.end);
    record.put(byteOf(interval.interval, "interval"));
    for (const int message : interval.messages)
        record.put(char(gfnbEncodeOffset(message, false)));
    record.appendTo(out);
}

void appendBgmRecord(QByteArray &out, const BgmRecord &bgm)
{
    RecordBytes<kBgmRecordSize> record;
    record.putTime(bgm.start);
    record.putTime(bgm.end);
    // The flag is true for BGM alone: here channel 0 is a real source, the external input, while
    // in the other records it means none.
    record.put(char(gfnbEncodeOffset(bgm.message, true)));
    record.appendTo(out);
}

QByteArray encodeStepRecord(const StepRecord &step)
{
    QByteArray bytes;
    bytes.reserve(kStepRecordSize);
    appendStepRecord(bytes, step);
    return bytes;
}

QByteArray encodeIntervalRecord(const IntervalRecord &interval)
{
    QByteArray bytes;
    bytes.reserve(kIntervalRecordSize);
    appendIntervalRecord(bytes, interval);
    return bytes;
}

QByteArray encodeBgmRecord(const BgmRecord &bgm)
{
    QByteArray bytes;
    bytes.reserve(kBgmRecordSize);
    appendBgmRecord(bytes, bgm);
    return bytes;
}

QByteArray emptyStepRecord()
{
    // The last byte is the repeat count, 1 as in a default StepRecord.
    return QByteArray(3, kNoTime) + QByteArray(2, '\0') + char(1);
}

QByteArray emptyIntervalRecord()
{
    // The unit's unused record keeps 0F in its interval byte.
    return QByteArray(6, kNoTime) + char(0x0F) + QByteArray(6, '\0');
}

QByteArray emptyBgmRecord()
{
    return QByteArray(6, kNoTime) + char(0);
}

bool isJoinedStepRecord(QByteArrayView record)
{
    return !record.isEmpty() && record[0] == kJoinedMark;
}

StepRecord decodeStepRecord(QByteArrayView record)
{
    // An unused record is not recognised here: its FF bytes are read as a time like others.
    needBytes(record, kStepRecordSize);
    StepRecord step;
    if (isJoinedStepRecord(record))
        step.joinSeq = 1;
    else
        step.time = readTime(record, 0);
    // Plain char may be signed, and 0xFA would then be negative and not match the code.
    const auto chime = std::uint8_t(record[3]);
    step.timeSignal = chime == kTimeSignalCode;
    step.chime = step.timeSignal ? 0 : chime;
    step.message = gfnbDecodeOffset(std::uint8_t(record[4]));
    step.repeat = std::uint8_t(record[5]);
    return step;
}

IntervalRecord decodeIntervalRecord(QByteArrayView record)
{
    needBytes(record, kIntervalRecordSize);
    IntervalRecord interval;
    interval.start = readTime(record, 0);
    interval.end = readTime(record, 3);
    interval.interval = std::uint8_t(record[6]);
    for (int i = 0; i < 6; ++i)
        interval.messages[i] = gfnbDecodeOffset(std::uint8_t(record[7 + i]));
    return interval;
}

BgmRecord decodeBgmRecord(QByteArrayView record)
{
    needBytes(record, kBgmRecordSize);
    return {readTime(record, 0), readTime(record, 3), gfnbDecodeOffset(std::uint8_t(record[6]))};
}
