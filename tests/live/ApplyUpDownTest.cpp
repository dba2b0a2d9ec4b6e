/*
 * Fills source pattern 107 of a project database row by row, runs sbApplyUpDown once or twice, and
 * checks both outcomes of a call: the rows written under target pattern 250 and the marks returned
 * for the source rows. shift and pause build the setting, addStep and addBgm insert the source
 * rows, targetTimes reads the copied rows back as text, and describe flattens a mark into one
 * comparable string. Source rows have to be in place before the call, and chainNext before
 * addStep, since the insert reads it at once.
 */
#include "live/mdlApplyUpDown.h"
#include "tests/schedule/ProjectFixture.h"

#include <gtest/gtest.h>

namespace {

constexpr int kSource = 107;
constexpr int kTarget = 250;

// The date is fixed, so settings differ only by time of day. The text needs its seconds: "12:00"
// does not match the format, and QDateTime would then quietly stand at midnight.
QDateTime at(const char *time) { return QDateTime(QDate(2026, 12, 12), QTime::fromString(QLatin1String(time), "HH:mm:ss")); }

// Takes the minutes as a positive number and puts the direction into the sign: skEarlier with 10
// stores -10, another kind stores 10. The pause fields keep their defaults, so a test that wants
// both sets them afterwards.
UpDownSetting shift(int kind, const char *from, int minutes)
{
    UpDownSetting s;
    s.meUpDown = kind;
    s.mdUpDownTime = at(from);
    s.miAddMinute = kind == skEarlier ? -minutes : minutes;
    return s;
}

UpDownSetting pause(const char *from)
{
    UpDownSetting s;
    s.meSuspend = skPause;
    s.mdSuspendTime = at(from);
    return s;
}

QString clock(int h, int m, int s) { return QStringLiteral("%1:%2:%3").arg(h, 2, 10, QChar('0')).arg(m, 2, 10, QChar('0')).arg(s, 2, 10, QChar('0')); }

// The text must have three parts, as in "11:59:59"; with "11:59" the access to p[2] would run past
// the list.
ClockTime parse(const char *text)
{
    const QStringList p = QString::fromLatin1(text).split(':');
    return {p[0].toInt(), p[1].toInt(), p[2].toInt()};
}

QString colourName(std::uint32_t c)
{
    // The names fit a value with red in its lowest byte: 0xFFFFC0 is blue FF, green FF, red C0, a
    // pale cyan. A colour outside the list comes out in hex, so a failed comparison shows its
    // value.
    switch (c) {
    case 0xFFFFC0: return QStringLiteral("cyan");
    case 0xFFC0FF: return QStringLiteral("magenta");
    case 0x808080: return QStringLiteral("grey");
    default: return QString::number(c, 16);
    }
}

// A mark as "text@col colour@col ...".
QString describe(const UpDownRowMark &mark)
{
    // Texts come first, then colours, both in the order the mark holds them, so the expected
    // strings depend on that order too. Trimming also removes a full-width space, which is why the
    // chain test looks at the raw text as well.
    QStringList parts;
    for (const auto &[col, text] : mark.texts)
        parts << QStringLiteral("%1@%2").arg(text.trimmed()).arg(col);
    for (const auto &[col, colour] : mark.colours)
        parts << QStringLiteral("%1@%2").arg(colourName(colour)).arg(col);
    return parts.join(' ');
}

class ApplyUpDown : public ProjectFixture {
protected:
    void addStep(const char *time, int joinSeq = 0)
    {
        const ClockTime t = parse(time);
        // A step with a join number above 0 gets the join flag by itself. The head of a chain has
        // number 0 and would look like a single step, so it gets the flag through chainNext.
        project.execute(QStringLiteral("INSERT INTO tblBroadcast (fldPatternNo, fldHour, fldMinute, fldSecond, fldJoinSeq, "
                                       "fldJoinFlg, fldComment, fldChime, fldMessage) VALUES (?, ?, ?, ?, ?, ?, 'c', 3, 5)"),
                        {kSource, t.hour, t.minute, t.second, joinSeq, joinSeq > 0 || chainNext ? 1 : 0});
    }
    void addBgm(const char *start, const char *end)
    {
        const ClockTime s = parse(start), e = parse(end);
        project.execute(QStringLiteral("INSERT INTO tblBgm (fldPatternNo, fldStartHour, fldStartMinute, fldStartSecond, "
                                       "fldEndHour, fldEndMinute, fldEndSecond, fldComment, fldMessage) "
                                       "VALUES (?, ?, ?, ?, ?, ?, ?, 'b', 7)"),
                        {kSource, s.hour, s.minute, s.second, e.hour, e.minute, e.second});
    }
    QStringList targetTimes(const char *table, const char *fields)
    {
        // Three fields give "12:10:00", six give "11:00:00-12:30:00". Rows come in the order they
        // were inserted, and a NULL column reads as 0.
        QStringList times;
        Statement rows(project, QStringLiteral("SELECT %1 FROM %2 WHERE fldPatternNo = ? ORDER BY rowid")
                                    .arg(QLatin1String(fields), QLatin1String(table)),
                       {kTarget});
        while (rows.next()) {
            QString time = clock(rows.value(0).toInt(), rows.value(1).toInt(), rows.value(2).toInt());
            if (rows.columnCount() > 3)
                time += '-' + clock(rows.value(3).toInt(), rows.value(4).toInt(), rows.value(5).toInt());
            times << time;
        }
        return times;
    }
    // Stays set for the later addStep calls of the same test; a chain test sets it before its
    // first step.
    bool chainNext = false;
};

TEST_F(ApplyUpDown, TheTargetGetsWhatRunsAndTheSourceRowsTheirMarks)
{
    addStep("11:59:59");
    addStep("12:00:00");
    addStep("23:55:00");
    addBgm("11:00:00", "13:00:00");
    addBgm("23:55:00", "23:58:00");
    // The shift starts exactly at the second step's time, so that step tests the inclusive edge:
    // 11:59:59 stays, 12:00:00 becomes 12:10:00. The step at 23:55:00 lies behind the 12:30 pause,
    // and ten more minutes would also carry it past midnight.
    UpDownSetting setting = shift(skLater, "12:00:00", 10);
    setting.meSuspend = skPause;
    setting.mdSuspendTime = at("12:30:00");
    // A leftover row of the target; it has to be gone from the list below, so the call must clear
    // the target before it copies.
    project.execute(QStringLiteral("INSERT INTO tblBroadcast (fldPatternNo, fldHour) VALUES (?, 5)"), {kTarget});

    const UpDownResult result = sbApplyUpDown(project, setting, kSource, kTarget, false, true);
    EXPECT_EQ(targetTimes("tblBroadcast", "fldHour, fldMinute, fldSecond"),
              (QStringList{QStringLiteral("11:59:59"), QStringLiteral("12:10:00")}));
    EXPECT_EQ(targetTimes("tblBgm", "fldStartHour, fldStartMinute, fldStartSecond, fldEndHour, fldEndMinute, fldEndSecond"),
              QStringList{QStringLiteral("11:00:00-12:30:00")});
    ASSERT_EQ(result.broadcast.size(), 2u);
    // Row numbers count the source rows from 1. The step at 11:59:59 is unchanged and gets no
    // mark, so the first mark belongs to row 2.
    EXPECT_EQ(result.broadcast[0].row, 2);
    EXPECT_EQ(describe(result.broadcast[0]), QStringLiteral("12:10:00@1 magenta@1"));
    EXPECT_EQ(result.broadcast[1].row, 3);
    EXPECT_EQ(describe(result.broadcast[1]), QStringLiteral("23:55:00@1 grey@1 grey@2 grey@3 grey@4 grey@5"));
    ASSERT_EQ(result.step.size(), 2u);
    // The period begins before the shift and runs into the pause: its start stays, its end is cut
    // from 13:00 to 12:30 and coloured. The second period starts after the pause, so it is missing
    // from the target and greyed here with its own times.
    EXPECT_EQ(describe(result.step[0]), QStringLiteral("11:00@1 12:30@2 cyan@2"));
    EXPECT_EQ(describe(result.step[1]), QStringLiteral("23:55@1 23:58@2 grey@1 grey@2 grey@3"));
    EXPECT_TRUE(result.mfUpDownMarked);

    // Nothing under the shift and the pause: every period still shows its times, unmarked.
    const UpDownResult calm = sbApplyUpDown(project, shift(skLater, "23:59:00", 1), kSource, kTarget, false, true);
    // The last step is at 23:55:00, four minutes before this shift begins.
    EXPECT_TRUE(calm.broadcast.empty());
    // The end is 13:00 again, so the first call cut the target's copy and left the source row
    // alone.
    EXPECT_EQ(describe(calm.step[0]), QStringLiteral("11:00@1 13:00@2"));
    EXPECT_FALSE(calm.mfUpDownMarked);
}

TEST_F(ApplyUpDown, ChainMovesTogetherAndKeepsItsJoinNumbers)
{
    chainNext = true;
    // Three steps at one time, numbered 0 to 2. The shift moves them together to 12:10; the head
    // shows the new time and the followers an arrow.
    addStep("12:00:00", 0);
    addStep("12:00:00", 1);
    addStep("12:00:00", 2);
    const UpDownResult result = sbApplyUpDown(project, shift(skLater, "12:00:00", 10), kSource, kTarget, false, true);
    ASSERT_EQ(result.broadcast.size(), 3u);
    EXPECT_EQ(describe(result.broadcast[0]), QStringLiteral("12:10:00@1 magenta@1"));
    EXPECT_EQ(describe(result.broadcast[1]), QStringLiteral("↓@1 magenta@1"));
    // Compared untrimmed, because describe would hide a missing full-width space after the arrow.
    EXPECT_EQ(result.broadcast[1].texts.front().second, QStringLiteral("↓　"));
    EXPECT_EQ(result.broadcast[2].row, 3);
    Statement rows(project, QStringLiteral("SELECT fldHour, fldMinute, fldJoinSeq, fldJoinFlg, fldComment, fldChime, "
                                           "fldMessage FROM tblBroadcast WHERE fldPatternNo = ? ORDER BY fldJoinSeq"),
                   {kTarget});
    for (int seq = 0; seq < 3; ++seq) {
        ASSERT_TRUE(rows.next());
        // Two columns are packed into one number: 12 * 100 + 10 = 1210 here, and chime 3 with
        // message 5 gives 305 below.
        EXPECT_EQ(rows.value(0).toInt() * 100 + rows.value(1).toInt(), 1210);
        EXPECT_EQ(rows.value(2).toInt(), seq);
        EXPECT_EQ(rows.value(3).toInt(), 1);
        EXPECT_EQ(rows.value(4).toString(), QStringLiteral("c"));
        EXPECT_EQ(rows.value(5).toInt() * 100 + rows.value(6).toInt(), 305);
    }
}

TEST_F(ApplyUpDown, IntervalIsRowSevenAndSchoolEditionCopiesStepsOnly)
{
    addStep("08:00:00");
    addBgm("13:00:00", "14:00:00");
    // Minutes and seconds are left unset and read back as 0, so the period is 09:00:00 to 15:00:00
    // before the pause cuts it.
    project.execute(QStringLiteral("INSERT INTO tblInterval (fldPatternNo, fldStartHour, fldEndHour, fldInterval, "
                                   "fldBroadcast1, fldBroadcast6) VALUES (?, 9, 15, 20, 4, 9)"),
                    {kSource});
    const UpDownSetting paused = pause("14:30:00");

    UpDownResult result = sbApplyUpDown(project, paused, kSource, kTarget, false, false);
    ASSERT_EQ(result.step.size(), 2u);
    // The mark carries row 7 although this is the pattern's first and only interval record, so the
    // number is a place in the display and not a count of records.
    EXPECT_EQ(result.step[0].row, 7);
    EXPECT_EQ(describe(result.step[0]), QStringLiteral("9:00@1 14:30@2 cyan@2"));
    EXPECT_EQ(targetTimes("tblInterval", "fldStartHour, fldStartMinute, fldStartSecond, fldEndHour, fldEndMinute, fldEndSecond"),
              QStringList{QStringLiteral("09:00:00-14:30:00")});
    // Shows that the other columns were copied along: 20 * 100 + 4 * 10 + 9 = 2049.
    EXPECT_EQ(project.scalar(QStringLiteral("SELECT fldInterval * 100 + fldBroadcast1 * 10 + fldBroadcast6 FROM tblInterval "
                                            "WHERE fldPatternNo = ?"), {kTarget}).toInt(), 2049);
    EXPECT_EQ(targetTimes("tblBgm", "fldStartHour, fldStartMinute, fldStartSecond, fldEndHour, fldEndMinute, fldEndSecond"),
              QStringList{QStringLiteral("13:00:00-14:00:00")});

    // The target still holds the period and interval of the first call. With the fifth argument
    // true both tables must end up empty, so they are cleared even though nothing is copied into
    // them. The step at 08:00 is before the pause, hence no mark.
    result = sbApplyUpDown(project, paused, kSource, kTarget, true, false);
    EXPECT_TRUE(result.step.empty());
    EXPECT_FALSE(result.mfUpDownMarked);
    EXPECT_EQ(targetTimes("tblBroadcast", "fldHour, fldMinute, fldSecond"), QStringList{QStringLiteral("08:00:00")});
    EXPECT_TRUE(targetTimes("tblBgm", "fldStartHour, fldStartMinute, fldStartSecond").isEmpty());
    EXPECT_TRUE(targetTimes("tblInterval", "fldStartHour, fldStartMinute, fldStartSecond").isEmpty());
}

} // namespace
