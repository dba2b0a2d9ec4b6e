#pragma once
// The unit's encodings of one day pattern's content: a fixed-time step (6 bytes), the interval
// broadcast (13 bytes) and a BGM period (7 bytes). The schedule image holds them for every
// pattern; the today's-schedule frames and the unit's exported files carry the same records.
// Times are BCD; a message channel n travels as the sound code 100 + n.
// A value that does not fit its byte throws QvrError(ErrNo::Overflow).

#include <QByteArray>
#include <QByteArrayView>
#include <array>

struct ClockTime {
    int hour = 0;
    int minute = 0;
    int second = 0;
};

constexpr int kStepRecordSize = 6;
constexpr int kIntervalRecordSize = 13;
constexpr int kBgmRecordSize = 7;

// One step. A joined follower (joinSeq above 0) plays right after the step before it and
// carries no time of its own.
struct StepRecord {
    ClockTime time;
    int joinSeq = 0;
    int chime = 0;        // 0 none, 1-31 (31 the external chime)
    int message = 0;      // channel 0-99, 0 none
    int repeat = 1;       // message repeat count
    bool timeSignal = false;
};

struct IntervalRecord {
    ClockTime start;
    ClockTime end;
    int interval = 0;                // minutes between broadcasts
    std::array<int, 6> messages{};   // channels 0-99, 0 none
};

struct BgmRecord {
    ClockTime start;
    ClockTime end;      // 24:00:00 is the end of the day
    int message = 0;    // channel 1-99, or 0 for the external BGM input
};

// The rule by which a stored step (its fldTimeStamp) is a time signal; the chime byte and the
// image's time-signal flag both follow it.
inline bool isTimeSignalStamp(int timeStamp) { return timeStamp > 0; }

QByteArray encodeStepRecord(const StepRecord &step);
QByteArray encodeIntervalRecord(const IntervalRecord &interval);
QByteArray encodeBgmRecord(const BgmRecord &bgm);
// The same records added to the end of `out`, for a writer of many records.
void appendStepRecord(QByteArray &out, const StepRecord &step);
void appendIntervalRecord(QByteArray &out, const IntervalRecord &interval);
void appendBgmRecord(QByteArray &out, const BgmRecord &bgm);

// The records read back from at least their size of bytes. A joined follower's record carries
// no time: its step comes back with joinSeq 1 and time 0, for the reader of the list to place
// in its chain. A sound code between 1 and 99 names no channel and throws
// QvrError(ErrNo::Overflow); BCD digits are taken as they come.
bool isJoinedStepRecord(QByteArrayView record);
StepRecord decodeStepRecord(QByteArrayView record);
IntervalRecord decodeIntervalRecord(QByteArrayView record);
BgmRecord decodeBgmRecord(QByteArrayView record);

// The records that stand for "nothing here".
QByteArray emptyStepRecord();
QByteArray emptyIntervalRecord();
QByteArray emptyBgmRecord();

// The sound codes of a step's chime byte and of a BGM period's external input.
constexpr unsigned char kTimeSignalCode = 0xFA;
constexpr unsigned char kExternalBgmCode = 249;
