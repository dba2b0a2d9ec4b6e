#include "devicedata/ScheduleRecords.h"

#include "core/QvrError.h"
#include "core/mdlCodec.h"

namespace {

constexpr char kJoinedMark = char(0xAA);
constexpr char kNoTime = char(0xFF);

char byteOf(int value, const char *what)
{
    if (value < 0 || value > 255)
        throw QvrError(ErrNo::Overflow, QStringLiteral("オーバーフローしました。(%1 %2)").arg(QLatin1String(what)).arg(value));
    return static_cast<char>(value);
}

void appendTime(QByteArray &bytes, const ClockTime &time)
{
    bytes += char(gfnbToBcd(time.hour));
    bytes += char(gfnbToBcd(time.minute));
    bytes += char(gfnbToBcd(time.second));
}

} // namespace

QByteArray encodeStepRecord(const StepRecord &step)
{
    QByteArray bytes;
    bytes.reserve(kStepRecordSize);
    if (step.joinSeq != 0)
        bytes += QByteArray(3, kJoinedMark);
    else
        appendTime(bytes, step.time);
    bytes += step.timeSignal ? char(kTimeSignalCode) : byteOf(step.chime, "chime");
    bytes += char(gfnbEncodeOffset(step.message, false));
    bytes += byteOf(step.repeat, "repeat");
    return bytes;
}

QByteArray encodeIntervalRecord(const IntervalRecord &interval)
{
    QByteArray bytes;
    bytes.reserve(kIntervalRecordSize);
    appendTime(bytes, interval.start);
    appendTime(bytes, interval.end);
    bytes += byteOf(interval.interval, "interval");
    for (const int message : interval.messages)
        bytes += char(gfnbEncodeOffset(message, false));
    return bytes;
}

QByteArray encodeBgmRecord(const BgmRecord &bgm)
{
    QByteArray bytes;
    bytes.reserve(kBgmRecordSize);
    appendTime(bytes, bgm.start);
    appendTime(bytes, bgm.end);
    bytes += char(gfnbEncodeOffset(bgm.message, true));
    return bytes;
}

QByteArray emptyStepRecord()
{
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
