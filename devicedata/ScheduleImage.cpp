/*
 * Lays out a project's schedule rows as one byte image of fixed size, strictly front to back.
 * ImageBuilder sorts and encodes the rows section by section and hands the bytes to ImageWriter,
 * which appends them and throws std::logic_error when a section would start off its offset. The
 * limits are checked before the first byte is written, because a surplus record would shift what
 * follows it. Progress is reported along the way, and a cancel or a refused value leaves by
 * exception, so the caller gets a whole image or none.
 */
#include "devicedata/ScheduleImage.h"

#include "core/Cp932.h"
#include "core/FileHeader.h"
#include "core/ProgramState.h"
#include "core/QvrError.h"
#include "core/mdlCodec.h"
#include "schedule/mdlCalendar.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <tuple>

namespace {

using namespace ScheduleImageOffset;

constexpr int kDeviceSettingsSize = 220;
constexpr int kLabelBytes = 18;
constexpr int kNameFieldBytes = 15;
constexpr int kSoundNameEntries = 250;
constexpr int kPatternCount = 100;     // 0 (OFF) and 1-99
constexpr int kLastPattern = 99;
constexpr int kChimeChannels = 31;
constexpr int kRepeatChannels = 30;    // the external chime 31 has no repeat count
constexpr int kMessageChannels = 99;
constexpr int kYears = 10;
constexpr int kReservedEntries = 100;
// Fills the gap after the two flag bytes and every later gap; the gaps after the use tables take
// zeros instead.
constexpr char kFill = char(0xFF);

[[noreturn]] void refuse(int number, const QString &text)
{
    throw QvrError(number, text);
}

// Without the range check the cast would keep just the low byte, and 256 would be written as 0.
char byteOf(int value, const QString &what)
{
    if (value < 0 || value > 255)
        refuse(ErrNo::Overflow, QStringLiteral("%1の値(%2)は装置に書き込めません。").arg(what).arg(value));
    return static_cast<char>(value);
}

// A name field of the unit: the text cut to `size` bytes on a character boundary, padded
// with blanks.
QByteArray paddedText(const QString &text, int size)
{
    // leftJustified pads but does not shorten, so the cut has to come first. Together they give
    // exactly `size` bytes, which the position of everything after the field depends on.
    return Cp932::encode(Cp932::leftBytes(text, size)).leftJustified(size, ' ');
}

// "[" + label + "]" and four zero bytes.
QByteArray nameEntry(const QString &label)
{
    // 1 + 18 + 1 + 4 = 24 bytes, the kNameEntrySize that spaces both name tables: 250 sound
    // entries from 702 end at 6702, where the pattern names begin.
    return '[' + paddedText(label, kLabelBytes) + ']' + QByteArray(4, '\0');
}

// The image is written front to back; each section starts where the layout puts it, and a
// section that would start anywhere else is a fault of this file, not of the project.
class ImageWriter {
public:
    ImageWriter() { m_bytes.reserve(Size); }

    // Writes nothing; it confirms that the sections so far have filled the image exactly up to
    // `offset`.
    void at(int offset) const
    {
        if (m_bytes.size() != offset)
            throw std::logic_error("schedule image section out of place");
    }
    void write(const QByteArray &bytes) { m_bytes += bytes; }
    // Runs append(bytes, ...) on the image itself, sparing a buffer per record.
    template <typename Record>
    void write(void (*append)(QByteArray &, const Record &), const Record &record)
    {
        append(m_bytes, record);
    }
    void fillTo(int offset, char value)
    {
        // An offset equal to the current size adds nothing; a smaller one means the section before
        // ran over.
        if (offset < m_bytes.size())
            throw std::logic_error("schedule image fill runs backwards");
        m_bytes += QByteArray(offset - m_bytes.size(), value);
    }
    QByteArray take()
    {
        // An image of any other length is not handed out. The bytes are moved, so a writer serves
        // one image.
        at(Size);
        return std::move(m_bytes);
    }

private:
    QByteArray m_bytes;
};

class ImageBuilder {
public:
    // Keeps references, so source, header and progress must outlive the builder;
    // gfnBuildScheduleImage uses it up within one expression. The edition is read once here, so
    // the sections written below agree on it.
    ImageBuilder(const ScheduleSource &source, const ScheduleImageHeader &header, const ScheduleProgress &progress)
        : m_source(source), m_header(header), m_progress(progress), m_school(gState().gfSchoolMode)
    {
    }

    // The write calls must stay in the order of the layout, as the writer cannot go back. The
    // reported positions rise from 25 to 81; those between 35 and 81 come from writeYearDays.
    QByteArray build()
    {
        checkLimits();
        writeHeaderAndUse();
        writeDeviceSettings();
        writeSoundNames();
        writePatternNames();
        report(25);
        writeSteps();
        report(27);
        writeIntervals();
        report(31);
        writeBgm();
        report(35);
        writeYearDays();
        writeReservedTable();
        m_out.fillTo(Size, kFill);
        report(81);
        return m_out.take();
    }

private:
    void report(int position) const
    {
        // With an empty progress function nothing is reported and the build cannot be cancelled.
        if (m_progress && m_progress(position))
            throw InternalCancel();
    }

    // The image has room for 64 steps, 6 BGM periods and one interval a pattern; more would
    // run into the next pattern's records. The school edition writes no BGM or interval.
    void checkLimits() const
    {
        // The offset checks alone would not catch every surplus. The BGM records end at 52563, 77
        // bytes before the year days, so up to 11 extra records of 7 bytes would vanish into that
        // gap, and writeIntervals takes just the first interval. Pattern 0 is not checked because
        // its content is not written.
        for (int p = 1; p <= kLastPattern; ++p) {
            const PatternContent &content = m_source.content[p];
            const auto over = [&](std::size_t count, std::size_t limit, const char16_t *what) {
                if (count > limit)
                    refuse(ErrNo::SubscriptOutOfRange,
                           QStringLiteral("日課パターン%1の%2が%3件あり、装置に書き込める%4件を超えています。")
                               .arg(p).arg(QString::fromUtf16(what)).arg(count).arg(limit));
            };
            over(content.steps.size(), kMaxStepsPerPattern, u"放送");
            if (!m_school) {
                over(content.bgm.size(), kMaxBgmPerPattern, u"ＢＧＭ");
                over(content.intervals.size(), 1, u"インターバル放送");
            }
        }
    }

    bool anyTimeSignal() const
    {
        for (int p = 1; p <= kLastPattern; ++p)
            for (const StepRecord &step : m_source.content[p].steps)
                if (step.timeSignal)
                    return true;
        return false;
    }

    // Any BGM period on the external input, in either edition (the school edition writes no
    // BGM records, yet the flag still tells the unit).
    bool anyExternalBgm() const
    {
        for (int p = 1; p <= kLastPattern; ++p)
            for (const BgmRecord &bgm : m_source.content[p].bgm)
                if (bgm.message == 0)
                    return true;
        return false;
    }

    QByteArray useBytes(const std::vector<ScheduleSource::Use> &rows, int channels, const char16_t *what) const
    {
        QByteArray bytes(channels, '\0');
        // Channel n lands in byte n - 1. A row without a positive use, or with a channel outside
        // the table, is skipped; of two rows for one channel the later one that counts stands.
        for (const ScheduleSource::Use &row : rows)
            if (row.use > 0 && row.channel >= 1 && row.channel <= channels)
                bytes[row.channel - 1] = byteOf(row.use, QString::fromUtf16(what));
        return bytes;
    }

    void writeHeaderAndUse()
    {
        FileHeader header;
        header.fileType = m_school ? QByteArrayLiteral("SCHL") : QByteArrayLiteral("DATA");
        header.version = gfnbVersionBytes(true);
        header.writtenBcd = bcdDateTimeBytes(m_header.made);
        header.specific = paddedText(m_header.scheduleName, kNameFieldBytes);
        header.firstYear = static_cast<std::uint16_t>(m_header.startYear);
        // Both ends are included: a start year of 2024 gives 2033.
        header.lastYear = static_cast<std::uint16_t>(m_header.startYear + kYears - 1);
        m_out.write(header.toBytes());

        // Also confirms that the file header came out as exactly 64 bytes.
        m_out.at(ContentFlags);
        QByteArray flags(kPatternCount, '\0');
        // Here the pattern number is the index itself, 0 included, unlike the channel tables,
        // which start at 1.
        for (const ScheduleSource::Pattern &pattern : m_source.patterns)
            if (pattern.hasContent && pattern.number >= 0 && pattern.number < kPatternCount)
                flags[pattern.number] = 1;
        m_out.write(flags);

        m_out.at(ChimeUse);
        m_out.write(useBytes(m_source.chimeUse, kChimeChannels, u"チャイムの使用"));
        m_out.fillTo(MessageUse, '\0');
        m_out.write(useBytes(m_source.messageUse, kMessageChannels, u"メッセージの使用"));
        m_out.fillTo(ExternalBgmFlag, '\0');
        m_out.write(QByteArray(1, anyExternalBgm() ? 1 : 0));
        // Follows the external BGM flag directly, 413 after 412, so it needs no position check of
        // its own.
        m_out.write(QByteArray(1, anyTimeSignal() ? 1 : 0));
        m_out.fillTo(DeviceSettings, kFill);
    }

    static char remoteMessage(int remote, int channel)
    {
        // Channel 5 becomes sound code 105; 99 is the last channel that the message tables have
        // room for.
        if (channel > kMessageChannels)
            refuse(ErrNo::Overflow, QStringLiteral("リモート放送%1のメッセージ(%2)は装置に書き込めません。")
                                        .arg(remote).arg(channel));
        return char(gfnbEncodeOffset(channel, false));
    }

    // Start and end hour and minute as BCD; V3 = 255 is a single time, not a range.
    static QByteArray correctionTime(const SettingValues &v)
    {
        // A single time is written as a range that ends where it starts: 8, 30, 255 gives the BCD
        // bytes 08 30 08 30, and V4 then has no part in them.
        const bool single = v[2] == kUnusedSettingValue;
        const int end[2] = {single ? v[0] : v[2], single ? v[1] : v[3]};
        // 99 is the most that two BCD digits can hold.
        if (v[0] > 99 || v[1] > 99 || end[0] > 99 || end[1] > 99)
            refuse(ErrNo::Overflow, QStringLiteral("修正する時刻(%1, %2, %3, %4)は装置に書き込めません。")
                                        .arg(v[0]).arg(v[1]).arg(v[2]).arg(v[3]));
        QByteArray time;
        for (const int value : {int(v[0]), int(v[1]), end[0], end[1]})
            time += char(gfnbToBcd(value));
        return time;
    }

    void writeDeviceSettings()
    {
        std::vector<ScheduleSource::Setting> rows = m_source.settings;
        // The source is const, so a copy is sorted. The stable sort keeps rows of the same number
        // in their given order, and the last of them decides the bytes.
        std::stable_sort(rows.begin(), rows.end(),
                         [](const auto &a, const auto &b) { return a.number < b.number; });
        QByteArray block(kDeviceSettingsSize, '\0');
        // The offsets below are those of the whole image; taking off 432 turns 432-651 into
        // indexes 0-219 of the block. Bytes that no row sets stay 0.
        const auto put = [&](int offset, char value) { block[offset - DeviceSettings] = value; };
        for (const ScheduleSource::Setting &row : rows) {
            const SettingValues &v = row.values;
            switch (row.number) {
            case snAmpStartTime: put(432, v[0]); break;
            case snBgmStartTime: put(433, v[0]); break;
            case snExtChimeStartTime: put(434, v[0]); break;
            case snExtChimeHold: put(435, v[0]); break;
            case snExtChimeDuration:
                put(436, v[0]);
                put(437, v[1]);
                break;
            case snRemoteCount: put(439, v[0]); break;
            case snTimeCorrection: put(640, v[0]); break;
            case snNtpServer:
                for (int i = 0; i < 4; ++i)
                    put(641 + i, v[i]);
                break;
            case snCorrectionTime: {
                const QByteArray time = correctionTime(v);
                for (int i = 0; i < 4; ++i)
                    put(645 + i, time[i]);
                break;
            }
            case snTimeUnit: put(649, v[0]); break;
            case snClockDevice: put(651, v[0]); break;
            default:
                if (row.number >= snFirstRemote && row.number <= snLastRemote) {
                    const int remote = row.number - snRemoteCount;
                    // Four bytes a remote: remote 1 takes 440-443 and remote 3 takes 448-451. The
                    // values do not go in row order: V3 comes first, then the message code made
                    // from V1, then V2 and V4.
                    const int at = 440 + 4 * (remote - 1);
                    put(at, v[2]);
                    put(at + 1, remoteMessage(remote, v[0]));
                    put(at + 2, v[1]);
                    put(at + 3, v[3]);
                }
                // The time-signal row (10) lives in the project only; others are not the unit's.
                break;
            }
        }
        m_out.at(DeviceSettings);
        m_out.write(block);
        m_out.fillTo(ChimeRepeats, kFill);
    }

    void writeSoundNames()
    {
        // Both arrays are indexed by channel, with slot 0 unused and null meaning no row. The
        // pointers lead into m_source, and a later row for a channel replaces an earlier one.
        std::array<const ScheduleSource::Chime *, kChimeChannels + 1> chimes{};
        for (const ScheduleSource::Chime &chime : m_source.chimes)
            if (chime.channel >= 1 && chime.channel <= kChimeChannels)
                chimes[chime.channel] = &chime;
        std::array<const ScheduleSource::Message *, kMessageChannels + 1> messages{};
        for (const ScheduleSource::Message &message : m_source.messages)
            if (message.channel >= 1 && message.channel <= kMessageChannels)
                messages[message.channel] = &message;

        QByteArray repeats;
        // A chime without a row repeats once. The 30 bytes from 672 end exactly where the sound
        // names start, at 702.
        for (int ch = 1; ch <= kRepeatChannels; ++ch)
            repeats += chimes[ch] ? byteOf(chimes[ch]->repeat, QStringLiteral("チャイム%1の繰り返し回数").arg(ch)) : char(1);
        m_out.at(ChimeRepeats);
        m_out.write(repeats);

        m_out.at(SoundNames);
        // The entry for a code starts at 702 + 24 * (code - 1). Codes 1-31 are the chimes, 101-199
        // the messages (message 5 is code 105) and 249 the external BGM input. The remaining codes
        // still get an entry with a blank label, or the later ones would move. Each range test
        // stands before its lookup to keep the index inside the array.
        for (int code = 1; code <= kSoundNameEntries; ++code) {
            QString label;
            if (code <= kChimeChannels && chimes[code])
                label = chimes[code]->label;
            else if (code > 100 && code <= 100 + kMessageChannels && messages[code - 100])
                label = messages[code - 100]->label;
            else if (code == kExternalBgmCode)
                label = QStringLiteral("ｶﾞｲﾌﾞ BGM");
            m_out.write(nameEntry(label));
        }
    }

    void writePatternNames()
    {
        // A pattern without a row keeps an empty label and is written as blanks, so the table has
        // its 100 entries in any case.
        std::array<QString, kPatternCount> labels;
        for (const ScheduleSource::Pattern &pattern : m_source.patterns)
            if (pattern.number >= 0 && pattern.number < kPatternCount)
                labels[pattern.number] = pattern.label;
        m_out.at(PatternNames);
        for (const QString &label : labels)
            m_out.write(nameEntry(label));
    }

    // Each joined chain stands as its head, with its time, followed by its followers.
    void writeSteps()
    {
        m_out.at(Steps);
        for (int p = 1; p <= kLastPattern; ++p) {
            std::vector<StepRecord> steps = m_source.content[p].steps;
            // joinSeq is the last key, so a head (0) comes before its followers: rows at 08:30
            // with joinSeq 2, 0, 1 come out as 0, 1, 2. This relies on the followers' rows holding
            // the head's time, although appendStepRecord writes a mark in its place.
            std::stable_sort(steps.begin(), steps.end(), [](const StepRecord &a, const StepRecord &b) {
                return std::tie(a.time.hour, a.time.minute, a.time.second, a.joinSeq)
                    < std::tie(b.time.hour, b.time.minute, b.time.second, b.joinSeq);
            });
            for (const StepRecord &step : steps)
                m_out.write(appendStepRecord, step);
            // Padding to 64 records of 6 bytes puts pattern p at 9102 + 384 * (p - 1).
            for (std::size_t i = steps.size(); i < kMaxStepsPerPattern; ++i)
                m_out.write(emptyStepRecord());
        }
    }

    void writeIntervals()
    {
        m_out.at(Intervals);
        for (int p = 1; p <= kLastPattern; ++p) {
            const std::vector<IntervalRecord> &intervals = m_source.content[p].intervals;
            // The empty test must come before front(), which needs an element. Outside the school
            // edition checkLimits has already refused a second interval.
            m_out.write(m_school || intervals.empty() ? emptyIntervalRecord() : encodeIntervalRecord(intervals.front()));
        }
    }

    void writeBgm()
    {
        m_out.at(Bgm);
        for (int p = 1; p <= kLastPattern; ++p) {
            // Stays empty in the school edition, so each pattern gets six empty records and the
            // layout does not change.
            std::vector<BgmRecord> periods;
            if (!m_school)
                periods = m_source.content[p].bgm;
            std::stable_sort(periods.begin(), periods.end(), [](const BgmRecord &a, const BgmRecord &b) {
                return std::tie(a.start.hour, a.start.minute, a.start.second)
                    < std::tie(b.start.hour, b.start.minute, b.start.second);
            });
            for (const BgmRecord &bgm : periods)
                m_out.write(appendBgmRecord, bgm);
            for (std::size_t i = periods.size(); i < kMaxBgmPerPattern; ++i)
                m_out.write(emptyBgmRecord());
        }
        // Bridges the 77 bytes from 52563 and leaves the writer at YearDays, which is why
        // writeYearDays makes no position check of its own.
        m_out.fillTo(YearDays, kFill);
    }

    void writeYearDays()
    {
        const int first = m_header.startYear;
        // 2024 is stored as BCD 24.
        m_out.write(QByteArray(1, char(gfnbToBcd(first - 2000))));
        for (int year = first; year < first + kYears; ++year) {
            m_out.write(gfnYearDayBytes(year, m_source.calendar));
            // 40, 44, 48, 53, 58, ...: halves go to the even neighbour.
            report(static_cast<int>(std::lrint(35 + 4.5 * (year - first + 1))));
        }
        // Throws if the ten years have run past 56320.
        m_out.fillTo(Reserved, kFill);
    }

    void writeReservedTable()
    {
        // The 100 entries take 1600 bytes, up to 57919; build() fills the rest of the image.
        const QByteArray entry = QByteArray(15, '\0') + kFill;
        for (int i = 0; i < kReservedEntries; ++i)
            m_out.write(entry);
    }

    const ScheduleSource &m_source;
    const ScheduleImageHeader &m_header;
    const ScheduleProgress &m_progress;
    const bool m_school;
    ImageWriter m_out;
};

} // namespace

QByteArray gfnBuildScheduleImage(const ScheduleSource &source, const ScheduleImageHeader &header,
                                 const ScheduleProgress &progress)
{
    return ImageBuilder(source, header, progress).build();
}
