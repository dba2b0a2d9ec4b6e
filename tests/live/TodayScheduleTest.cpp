/*
 * Checks how one day's schedule is decoded from the unit's 0x42 frame, stored in the project
 * database as a working pattern and built again into the frame to send. DayFrame lays out the
 * incoming bytes and sentFrame the expected outgoing ones, so both directions are held against
 * hand-written data. The first tests hand the decoder only the block behind the 21-byte header,
 * while those on TodayScheduleDb pass the whole frame to sbReadTodaySchedule, which also fills the
 * shared state. gfnBuildTodayFrame works from that state and the rows the read left behind, so a
 * read has to come first.
 */
#include "core/QvrError.h"
#include "core/mdlCodec.h"
#include "live/TodayScheduleData.h"
#include "live/mdlTodaySchedule.h"
#include "tests/schedule/ProjectFixture.h"
#include "tests/support/Bytes.h"

#include <gtest/gtest.h>

namespace {

// A 466-byte 0x42 frame, written by frame offset: steps at 21 + 6n, the interval at 411, BGM
// periods at 417 + 7n (n from 1). Every list ends at once unless the test puts records in.
struct DayFrame {
    // The first 21 bytes are the header and stay zero. The day block fills the other 445: 6 bytes
    // of date, pattern and flags, 64 × 6 of steps, 13 of interval and 6 × 7 of BGM.
    QByteArray frame = QByteArray(466, '\0');
    DayFrame(int pattern, int flags)
    {
        frame.replace(21, 4, bytes({0x20, 0x26, 0x12, 0x12}));
        frame[25] = char(pattern);
        frame[26] = char(flags);
        // The end marks have to be written in, because the frame starts as zeros and an empty
        // record starts with FF.
        for (int n = 1; n <= 64; ++n)
            step(n, bytes({0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x01}));
        frame.replace(411, 13, bytes({0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x0F, 0, 0, 0, 0, 0, 0}));
        for (int n = 1; n <= 6; ++n)
            bgm(n, bytes({0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00}));
    }
    // A step record must be exactly 6 bytes, a BGM record 7 and an interval 13: replace() would
    // otherwise change the frame length and shift everything behind it.
    DayFrame &step(int n, const QByteArray &record) { frame.replace(21 + 6 * n, 6, record); return *this; }
    DayFrame &bgm(int n, const QByteArray &record) { frame.replace(417 + 7 * n, 7, record); return *this; }
    DayFrame &interval(const QByteArray &record) { frame.replace(411, 13, record); return *this; }
};

// The same bytes that DayFrame's constructor writes into unused slots. A change to an empty record
// has to be made in both places.
const QByteArray kEmptyStep = bytes({0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x01});
const QByteArray kEmptyBgm = bytes({0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00});
const QByteArray kEmptyInterval = bytes({0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x0F, 0, 0, 0, 0, 0, 0});

// The expected 0x44 frame: the given records from slot 1, empty records after them.
QByteArray sentFrame(const QByteArray &head, const QList<QByteArray> &steps, const QByteArray &interval,
                     const QList<QByteArray> &bgm)
{
    // With a 6-byte head the parts add up to 21 + 6 + 384 + 13 + 42 = 466 bytes, the length of the
    // incoming frame.
    QByteArray frame(21, '\0');
    frame += head;
    // Filling all 64 slots keeps the interval at offset 411 however few steps are given.
    for (int n = 0; n < 64; ++n)
        frame += n < steps.size() ? steps[n] : kEmptyStep;
    frame += interval;
    for (int n = 0; n < 6; ++n)
        frame += n < bgm.size() ? bgm[n] : kEmptyBgm;
    return frame;
}

TEST(TodayScheduleData, DateRequestCarriesTheDayInBcd)
{
    // Each pair of decimal digits becomes one byte: 2024 gives 0x20 0x24, month 12 gives 0x12 and
    // day 31 gives 0x31.
    const QByteArray request = gfnTodayDateRequest(QDate(2024, 12, 31));
    EXPECT_EQ(request, QByteArray(21, '\0') + bytes({0x20, 0x24, 0x12, 0x31}));
}

TEST(TodayScheduleData, DecodesChainsTimeSignalsAndEndMarks)
{
    DayFrame day(7, 0);
    // A step record holds hour, minute and second in BCD, then chime, message byte and repeat
    // count. AA in the time bytes marks a follower of the step before it. Message byte 0x65 is 101
    // and decodes to message 1; 0xF9 is 249 and decodes to message 0.
    day.step(1, bytes({0x12, 0x00, 0x00, 0x03, 0x65, 0x02}))      // head, message 1
        .step(2, bytes({0xAA, 0xAA, 0xAA, 0x00, 0xF9, 0x01}))     // follower, message byte 249
        .step(3, bytes({0xAA, 0xAA, 0xAA, 0x05, 0x00, 0x01}))
        .step(4, bytes({0x13, 0x30, 0x15, 0xFA, 0x00, 0x01}))     // time signal
        .step(5, kEmptyStep)
        .step(6, bytes({0x14, 0x00, 0x00, 0x01, 0x00, 0x01}))     // after the end: ignored
        .interval(bytes({0xFF, 0x00, 0x00, 0x09, 0x00, 0x00, 0x0A, 0x65, 0, 0, 0, 0, 0}))
        .bgm(1, bytes({0x08, 0x00, 0x00, 0x08, 0x30, 0x00, 0xF9}))
        .bgm(2, bytes({0x24, 0x00, 0x00, 0x24, 0x00, 0x00, 0x66}))
        .bgm(3, kEmptyBgm)
        .bgm(4, bytes({0x10, 0x00, 0x00, 0x11, 0x00, 0x00, 0x65}));
    // The decoder counts its offsets from the date, so the header must be cut off first.
    const TodaySchedule decoded = gfnDecodeTodaySchedule(QByteArrayView(day.frame).sliced(21));

    EXPECT_EQ(decoded.day, (std::array<std::uint8_t, 4>{0x20, 0x26, 0x12, 0x12}));
    EXPECT_EQ(decoded.patternNo, 7);
    ASSERT_EQ(decoded.steps.size(), 4u);
    // Followers carry no time of their own and take hour 12 from their head, while joinSeq counts
    // 0, 1, 2 along the chain. The head counts as joined too, because a follower comes after it.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(decoded.steps[i].record.time.hour, 12) << i;
        EXPECT_EQ(decoded.steps[i].record.joinSeq, i);
        EXPECT_TRUE(decoded.steps[i].joined);
    }
    EXPECT_EQ(decoded.steps[0].record.message, 1);
    EXPECT_EQ(decoded.steps[0].record.repeat, 2);
    EXPECT_EQ(decoded.steps[1].record.message, 0);
    EXPECT_EQ(decoded.steps[2].record.chime, 5);
    const StepRecord &signal = decoded.steps[3].record;
    EXPECT_TRUE(signal.timeSignal);
    // 0xFA in the chime byte becomes the timeSignal flag, and the chime number stays 0 rather than
    // 250.
    EXPECT_EQ(signal.chime, 0);
    EXPECT_EQ(signal.time.minute, 30);
    EXPECT_EQ(signal.time.second, 15);
    EXPECT_FALSE(decoded.steps[3].joined);
    EXPECT_FALSE(decoded.interval.has_value());   // first byte FF, whatever follows
    // Slot 3 is an end mark, so the well-formed record in slot 4 does not count. An end of
    // 24:00:00 is kept as hour 24 and does not wrap to 0.
    ASSERT_EQ(decoded.bgm.size(), 2u);
    EXPECT_EQ(decoded.bgm[0].message, 0);
    EXPECT_EQ(decoded.bgm[0].end.minute, 30);
    EXPECT_EQ(decoded.bgm[1].end.hour, 24);
    EXPECT_EQ(decoded.bgm[1].message, 2);
}

TEST(TodayScheduleData, StepInTheLastSlotIsNeverJoined)
{
    // All 64 slots are filled, so the slot count and not an end mark has to stop the list. The
    // chain in slots 62 and 63 sits right before the last slot, behind which the interval bytes
    // begin and no further step can follow.
    DayFrame day(1, 0);
    // The minutes go in as BCD: n = 11 stands for minute 10 and needs the byte 0x10, not 0x0A.
    for (int n = 1; n <= 61; ++n)
        day.step(n, bytes({0x07, std::uint8_t(gfnbToBcd(n - 1)), 0x00, 0x01, 0x00, 0x01}));
    day.step(62, bytes({0x08, 0x00, 0x00, 0x01, 0x00, 0x01}))
        .step(63, bytes({0xAA, 0xAA, 0xAA, 0x01, 0x00, 0x01}))
        .step(64, bytes({0x09, 0x00, 0x00, 0x01, 0x00, 0x01}));
    const TodaySchedule decoded = gfnDecodeTodaySchedule(QByteArrayView(day.frame).sliced(21));
    ASSERT_EQ(decoded.steps.size(), 64u);
    EXPECT_TRUE(decoded.steps[61].joined);
    EXPECT_TRUE(decoded.steps[62].joined);
    EXPECT_FALSE(decoded.steps[63].joined);
}

TEST(TodayScheduleData, RefusesShortBlocksAndSoundCodesThatNameNoChannel)
{
    // One byte less than the 445 of a full block.
    EXPECT_THROW(gfnDecodeTodaySchedule(QByteArray(444, '\0')), QvrError);
    DayFrame day(7, 2);
    // Only slot 2 is damaged. The third step, the interval and the BGM period are well formed, so
    // their absence further down shows that decoding stops at the first refused record.
    day.step(1, bytes({0x07, 0x00, 0x00, 0x01, 0x00, 0x01}))
        .step(2, bytes({0x08, 0x00, 0x00, 0x00, 0x32, 0x01}))   // message byte 50
        .step(3, bytes({0x09, 0x00, 0x00, 0x01, 0x00, 0x01}))
        .interval(bytes({0x11, 0x00, 0x00, 0x13, 0x00, 0x00, 15, 0, 0, 0, 0, 0, 0}))
        .bgm(1, bytes({0x23, 0x00, 0x00, 0x24, 0x00, 0x00, 249}));
    EXPECT_THROW(gfnDecodeTodaySchedule(QByteArrayView(day.frame).sliced(21)), QvrError);

    // Read in place, the day keeps its pattern, its flags and the steps before the damage.
    TodaySchedule partial;
    // This form fills the caller's object as it goes, so what was decoded before the exception
    // stays readable. The form that returns the schedule by value leaves nothing behind when it
    // throws.
    EXPECT_THROW(decodeTodayScheduleInto(QByteArrayView(day.frame).sliced(21), partial), QvrError);
    EXPECT_EQ(partial.patternNo, 7);
    EXPECT_EQ(partial.flags, 2);
    ASSERT_EQ(partial.steps.size(), 1u);
    EXPECT_EQ(partial.steps[0].record.time.hour, 7);
    EXPECT_FALSE(partial.interval);
    EXPECT_TRUE(partial.bgm.empty());
}

// Pattern 7 is the stored pattern in these tests and 107 its working copy: the read writes the
// received day under 107 and looks for counterparts of its steps under 7.
class TodayScheduleDb : public ProjectFixture {
protected:
    // Columns not named here keep their table defaults. Such a row is found again as a step on the
    // full hour, which is why the steps to be matched have zero minutes and seconds.
    void storeStep(int pattern, int hour, int joinSeq, const QString &comment)
    {
        project.execute(QStringLiteral("INSERT INTO tblBroadcast (fldPatternNo, fldHour, fldJoinSeq, fldComment) "
                                       "VALUES (?, ?, ?, ?)"),
                        {pattern, hour, joinSeq, comment});
    }
    void storeBgm(int pattern, int startHour, int endHour, int endMinute, const QString &comment)
    {
        project.execute(QStringLiteral("INSERT INTO tblBgm (fldPatternNo, fldStartHour, fldEndHour, fldEndMinute, "
                                       "fldComment) VALUES (?, ?, ?, ?, ?)"),
                        {pattern, startHour, endHour, endMinute, comment});
    }
    QStringList comments(const char *table, int pattern)
    {
        QStringList list;
        // Ordering by rowid returns the comments in the order the rows were inserted. The table
        // name goes in through arg() because SQL cannot bind an identifier as a parameter.
        for (Statement row(project, QStringLiteral("SELECT fldComment FROM %1 WHERE fldPatternNo = ? ORDER BY rowid")
                                        .arg(QLatin1String(table)),
                           {pattern});
             row.next();)
            list << row.value(0).toString();
        return list;
    }
    int rows(const char *table, int pattern)
    {
        return project.scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE fldPatternNo = ?").arg(QLatin1String(table)),
                              {pattern}).toInt();
    }
    // New for each test, since the framework builds a fresh fixture object, but carried from one
    // read to the next inside a test.
    TodayDayState state;
};

// A day without a pattern is one whatever its later bytes hold: the empty lists the unit
// normally sends, or records left from another day, sound codes that name no channel among them.
TEST_F(TodayScheduleDb, DayWithoutPatternTouchesNothing)
{
    storeStep(107, 8, 0, QStringLiteral("前の作業"));
    DayFrame leftOver(0, 3);
    leftOver.step(1, bytes({0x08, 0x00, 0x00, 0x01, 0x32, 0x01}))   // message byte 50
        .bgm(1, bytes({0x12, 0x00, 0x00, 0x13, 0x00, 0x00, 0x05}));   // source byte 5
    for (const DayFrame &day : {DayFrame(0, 3), leftOver}) {
        // Starts from an earlier read of pattern 7 with flags 1, so a field that is reset can be
        // told from one that is left alone.
        state = {7, 107, 1, true};
        EXPECT_TRUE(sbReadTodaySchedule(project, day.frame, state).isEmpty());
        EXPECT_EQ(state.ShowPatternNo, 0);
        EXPECT_EQ(state.EditPatternNo, 0);
        EXPECT_EQ(state.miTodayFlags, 1);   // only the pattern numbers change
        EXPECT_EQ(rows("tblBroadcast", 107), 1);
    }
    // A block too short to hold a day is still refused.
    EXPECT_THROW(sbReadTodaySchedule(project, DayFrame(0, 0).frame.left(465), state), QvrError);
}

TEST_F(TodayScheduleDb, UnchangedDayTakesTheStoredComments)
{
    // Both rows stand at hour 8, because a follower is stored with its head's time. Only the join
    // sequence, 0 or 1, tells them apart.
    storeStep(7, 8, 0, QStringLiteral("朝"));
    storeStep(7, 8, 1, QStringLiteral("朝の続き"));
    storeBgm(3, 8, 8, 30, QStringLiteral("始業前"));   // another pattern's period counts too
    // A leftover in the working pattern. It must be gone after the read, so the comments checked
    // below are those of the two new steps alone.
    storeStep(107, 6, 0, QStringLiteral("古い作業"));
    DayFrame day(7, 0);
    day.step(1, bytes({0x08, 0x00, 0x00, 0x01, 0x00, 0x01}))
        .step(2, bytes({0xAA, 0xAA, 0xAA, 0x00, 0x65, 0x01}))
        .step(3, kEmptyStep)
        .bgm(1, bytes({0x08, 0x00, 0x00, 0x08, 0x30, 0x00, 0xF9}));

    EXPECT_TRUE(sbReadTodaySchedule(project, day.frame, state).isEmpty());
    EXPECT_EQ(state.ShowPatternNo, 7);
    EXPECT_EQ(state.EditPatternNo, 107);
    EXPECT_FALSE(state.mfDayChanged);
    EXPECT_EQ(comments("tblBroadcast", 107), (QStringList{QStringLiteral("朝"), QStringLiteral("朝の続き")}));
    EXPECT_EQ(comments("tblBgm", 107), QStringList{QStringLiteral("始業前")});
    // The follower's AA time bytes are not stored as such; the chain survives in the database
    // through fldJoinFlg and fldJoinSeq.
    EXPECT_EQ(project.scalar(QStringLiteral("SELECT fldJoinFlg FROM tblBroadcast WHERE fldPatternNo = 107 AND "
                                            "fldJoinSeq = 1")).toInt(), 1);
}

TEST_F(TodayScheduleDb, FirstMissingCounterpartReportsOnceAndEndsTheLookups)
{
    storeStep(7, 8, 0, QStringLiteral("朝"));
    storeStep(7, 9, 1, QStringLiteral("別の順番"));   // same time, other join sequence
    storeStep(7, 10, 0, QStringLiteral("十時"));
    DayFrame day(7, 0);
    day.step(1, bytes({0x08, 0x00, 0x00, 0x01, 0x00, 0x01}))
        .step(2, bytes({0x09, 0x00, 0x00, 0x01, 0x00, 0x01}))
        .step(3, bytes({0x10, 0x00, 0x00, 0x01, 0x00, 0x01}))
        .step(4, kEmptyStep)
        .bgm(1, bytes({0x12, 0x00, 0x00, 0x13, 0x00, 0x00, 0x65}));

    // The 8:00 step finds its row. The 9:00 step has join sequence 0 but the stored row has 1, so
    // it is the first miss and sets the text. The 10:00 step would have found its row, yet its
    // comment stays empty because the lookups have ended, and the BGM miss adds no second text.
    EXPECT_EQ(sbReadTodaySchedule(project, day.frame, state), QStringLiteral("定時放送が編集されています。"));
    EXPECT_TRUE(state.mfDayChanged);
    // A null QString compares equal to an empty one, so the check accepts a NULL comment as well
    // as an empty text.
    EXPECT_EQ(comments("tblBroadcast", 107), (QStringList{QStringLiteral("朝"), QString(), QString()}));
    EXPECT_EQ(comments("tblBgm", 107), QStringList{QString()});

    // A BGM period alone without its counterpart gives the BGM message.
    DayFrame bgmOnly(7, 0);
    // Slot 1 of the steps is already an end mark here, so no step can miss before the BGM period
    // does.
    bgmOnly.bgm(1, bytes({0x12, 0x00, 0x00, 0x13, 0x00, 0x00, 0x65}));
    EXPECT_EQ(sbReadTodaySchedule(project, bgmOnly.frame, state), QStringLiteral("ＢＧＭ放送が編集されています。"));
    EXPECT_EQ(rows("tblBroadcast", 107), 0);   // the earlier working rows were replaced
}

TEST_F(TodayScheduleDb, FlaggedDayIsChangedWithoutLookups)
{
    storeStep(7, 8, 0, QStringLiteral("朝"));
    // Each flag bit on its own must mark the day as changed. The stored 8:00 row would match, so
    // the empty comment shows that it was not consulted.
    for (int flags : {1, 2, 4}) {
        DayFrame day(7, flags);
        day.step(1, bytes({0x08, 0x00, 0x00, 0x01, 0x00, 0x01})).step(2, kEmptyStep);
        EXPECT_TRUE(sbReadTodaySchedule(project, day.frame, state).isEmpty()) << flags;
        EXPECT_TRUE(state.mfDayChanged);
        EXPECT_EQ(state.miTodayFlags, flags);
        EXPECT_EQ(comments("tblBroadcast", 107), QStringList{QString()});
    }
}

TEST_F(TodayScheduleDb, RefusedFrameKeepsTheEarlierWorkingPattern)
{
    storeStep(107, 6, 0, QStringLiteral("前の作業"));
    DayFrame day(7, 0);
    day.step(1, bytes({0x08, 0x00, 0x00, 0x01, 0x00, 0x01}))
        .step(2, bytes({0x09, 0x00, 0x00, 0x01, 0x10, 0x01}))   // message byte 16
        .step(3, kEmptyStep);
    // Slot 1 is good and slot 2 is refused. Rows replaced step by step without a rollback would
    // already have lost the earlier working pattern by then.
    EXPECT_THROW(sbReadTodaySchedule(project, day.frame, state), QvrError);
    EXPECT_EQ(comments("tblBroadcast", 107), QStringList{QStringLiteral("前の作業")});
}

TEST_F(TodayScheduleDb, DayGoesBackInTimeOrderWithStandardEmptyRecords)
{
    DayFrame day(7, 2);
    // The records arrive out of order: the chain at 12:00 before the step at 7:45:30, and the BGM
    // period at 16:00 before the one at 8:00.
    day.step(1, bytes({0x12, 0x00, 0x00, 0x03, 0xF9, 0x02}))
        .step(2, bytes({0xAA, 0xAA, 0xAA, 0x00, 0x65, 0x01}))
        .step(3, bytes({0xAA, 0xAA, 0xAA, 0xFA, 0x00, 0x01}))
        .step(4, bytes({0x07, 0x45, 0x30, 0x02, 0x00, 0x01}))
        .step(5, kEmptyStep)
        .interval(bytes({0xFF, 0x12, 0x34, 0x56, 0x78, 0x9A, 0x0A, 0x65, 0x66, 0, 0, 0, 0}))
        .bgm(1, bytes({0x16, 0x00, 0x00, 0x24, 0x00, 0x00, 0x00}))
        .bgm(2, bytes({0x08, 0x00, 0x00, 0x08, 0x30, 0x00, 0xF9}))
        .bgm(3, kEmptyBgm);
    sbReadTodaySchedule(project, day.frame, state);
    // The first byte FF means no interval, so the other bytes are dropped here and the standard
    // empty record goes out in their place.
    EXPECT_EQ(rows("tblInterval", 107), 0);

    // The date comes from the argument, not from the received frame, which held 2026-12-12. The
    // received flags 2 go back as 4.
    const QByteArray sent = gfnBuildTodayFrame(project, QDate(2024, 12, 31), state, false);
    // The chain moves behind the 7:45:30 step as a whole, its followers still in order. Message 0
    // has one outgoing form per list, whichever form came in: a step's 0xF9 goes out as 0x00, and
    // a BGM period's 0x00 goes out as 0xF9.
    const QByteArray expected = sentFrame(
        bytes({0x20, 0x24, 0x12, 0x31, 0x07, 0x04}),
        {bytes({0x07, 0x45, 0x30, 0x02, 0x00, 0x01}), bytes({0x12, 0x00, 0x00, 0x03, 0x00, 0x02}),
         bytes({0xAA, 0xAA, 0xAA, 0x00, 0x65, 0x01}), bytes({0xAA, 0xAA, 0xAA, 0xFA, 0x00, 0x01})},
        kEmptyInterval,
        {bytes({0x08, 0x00, 0x00, 0x08, 0x30, 0x00, 0xF9}), bytes({0x16, 0x00, 0x00, 0x24, 0x00, 0x00, 0xF9})});
    EXPECT_EQ(sent.toHex(' '), expected.toHex(' '));
}

TEST_F(TodayScheduleDb, UneditedUnchangedDaySendsFlagsZeroAndItsInterval)
{
    project.execute(QStringLiteral("INSERT INTO tblBroadcast (fldPatternNo, fldHour, fldComment) VALUES (7, 8, '朝')"));
    DayFrame day(7, 0);
    day.step(1, bytes({0x08, 0x00, 0x00, 0x01, 0x00, 0x01}))
        .step(2, kEmptyStep)
        .interval(bytes({0x09, 0x00, 0x00, 0x10, 0x30, 0x00, 0x0F, 0x65, 0x00, 0xF9, 0, 0, 0x67}));
    sbReadTodaySchedule(project, day.frame, state);
    // The test stores no interval row for pattern 7, yet the day still counts as unchanged: an
    // interval without a counterpart is not reported as an edit.
    ASSERT_FALSE(state.mfDayChanged);

    const QByteArray sent = gfnBuildTodayFrame(project, QDate(2026, 12, 12), state, false);
    // The interval's third message byte came in as 0xF9 and goes out as 0, the same form as for a
    // step.
    const QByteArray expected = sentFrame(bytes({0x20, 0x26, 0x12, 0x12, 0x07, 0x00}),
                                          {bytes({0x08, 0x00, 0x00, 0x01, 0x00, 0x01})},
                                          bytes({0x09, 0x00, 0x00, 0x10, 0x30, 0x00, 0x0F, 0x65, 0, 0, 0, 0, 0x67}), {});
    EXPECT_EQ(sent.toHex(' '), expected.toHex(' '));
    // Offset 26 is the flags byte. Passing true as the last argument gives 4 even though the day
    // itself is unchanged.
    EXPECT_EQ(static_cast<std::uint8_t>(gfnBuildTodayFrame(project, QDate(2026, 12, 12), state, true).at(26)), 4);
}

TEST_F(TodayScheduleDb, PatternHasDataByEdition)
{
    project.execute(QStringLiteral("INSERT INTO tblInterval (fldPatternNo) VALUES (5)"));
    project.execute(QStringLiteral("INSERT INTO tblBgm (fldPatternNo) VALUES (6)"));
    storeStep(8, 8, 0, QString());
    // The last argument picks the edition. With true, an interval row alone does not count as
    // data, while a step row counts in both.
    EXPECT_TRUE(fnfPatternHasData(project, 5, false));
    EXPECT_FALSE(fnfPatternHasData(project, 5, true));
    EXPECT_TRUE(fnfPatternHasData(project, 6, false));
    EXPECT_TRUE(fnfPatternHasData(project, 8, true));
    EXPECT_FALSE(fnfPatternHasData(project, 9, false));
    sbDeletePatternRows(project, 8);
    EXPECT_FALSE(fnfPatternHasData(project, 8, false));
}

} // namespace
