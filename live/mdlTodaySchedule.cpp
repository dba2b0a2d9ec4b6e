/*
 * Moves the unit's day between its block in a frame and rows of three schedule tables. Reading
 * decodes the block, notes the pattern numbers and flags in a TodayDayState, and rewrites the rows
 * of the working pattern, borrowing comments from stored rows. Building a frame goes the other way
 * and takes both pattern numbers and the changed mark from that same state, so a day has to be
 * read before one can be built. An edit made to the working rows in between is what gets sent.
 */
#include "live/mdlTodaySchedule.h"

#include "core/mdlCodec.h"
#include "devicedata/ScheduleRows.h"
#include "platform/Database.h"

namespace {

const QString kStepEdited = QStringLiteral("定時放送が編集されています。");
const QString kBgmEdited = QStringLiteral("ＢＧＭ放送が編集されています。");

// The order hour, minute, second has to match the column lists of the INSERT statements that use
// it.
QVariantList timeParams(const ClockTime &t) { return {t.hour, t.minute, t.second}; }

} // namespace

void sbDeletePatternRows(Database &schedule, int patternNo)
{
    // A table name cannot be a bound parameter, so it is put into the SQL text from this fixed
    // list, while the pattern number is bound.
    for (const char *table : {"tblBroadcast", "tblInterval", "tblBgm"})
        schedule.execute(QStringLiteral("DELETE FROM %1 WHERE fldPatternNo = ?").arg(QLatin1String(table)), {patternNo});
}

bool fnfPatternHasData(Database &schedule, int patternNo, bool schoolMode)
{
    // The query selects the constant 1, so a valid result means a row exists, whatever its columns
    // hold.
    const auto has = [&](const char *table) {
        return schedule.scalar(QStringLiteral("SELECT 1 FROM %1 WHERE fldPatternNo = ? LIMIT 1").arg(QLatin1String(table)),
                               {patternNo}).isValid();
    };
    if (has("tblBroadcast"))
        return true;
    // In school mode interval and BGM rows do not count: a pattern with nothing but those gives
    // false.
    if (schoolMode)
        return false;
    return has("tblInterval") || has("tblBgm");
}

QString sbReadTodaySchedule(Database &schedule, QByteArrayView frame, TodayDayState &state)
{
    // The qMin keeps sliced() within its range: a frame shorter than the offset gives an empty
    // block, which fails the size test below and goes on to the decoder.
    const QByteArrayView block = frame.sliced(qMin<qsizetype>(TodayBlock::FrameOffset, frame.size()));
    // A day without a pattern holds nothing to read, whatever its later bytes are.
    if (block.size() >= TodayBlock::Size && quint8(block[TodayBlock::PatternNo]) == 0) {
        state.ShowPatternNo = 0;
        state.EditPatternNo = 0;
        return {};
    }
    const TodaySchedule day = gfnDecodeTodaySchedule(block);
    state.ShowPatternNo = day.patternNo;
    // Pattern 3 is worked on as 103, so the stored rows of 3 stay intact for the comment lookups
    // below.
    state.EditPatternNo = day.patternNo + kEditPatternOffset;
    state.miTodayFlags = day.flags;
    // A day that arrives with flags set starts as changed: no comment is looked up, the working
    // rows get empty comments and the returned message stays empty.
    state.mfDayChanged = day.flags != 0;

    QString message;
    // The comment of a stored counterpart, until the first one is missing: from then on the
    // day counts as changed and no further lookups are made.
    const auto comment = [&](const QString &sql, const QVariantList &params, const QString &missing) {
        if (state.mfDayChanged)
            return QString();
        const QVariant found = schedule.scalar(sql, params);
        if (found.isValid())
            return found.toString();
        // A miss only stops the lookups. The loops below still insert this row and the remaining
        // ones, with empty comments.
        state.mfDayChanged = true;
        message = missing;
        return QString();
    };

    Transaction rows(schedule);
    // This has to come before the inserts, or reading the same day twice would double its rows. It
    // also keeps the BGM lookup, which is not limited to one pattern, from finding the rows an
    // earlier read left under this working number.
    sbDeletePatternRows(schedule, state.EditPatternNo);
    for (const TodayStep &step : day.steps) {
        const StepRecord &r = step.record;
        // A step's counterpart is found by pattern, time and join sequence. Chime, message and
        // repeat count are not compared.
        const QString text = comment(
            QStringLiteral("SELECT fldComment FROM tblBroadcast WHERE fldPatternNo = ? AND fldHour = ? AND "
                           "fldMinute = ? AND fldSecond = ? AND fldJoinSeq = ? ORDER BY rowid LIMIT 1"),
            {state.ShowPatternNo, r.time.hour, r.time.minute, r.time.second, r.joinSeq}, kStepEdited);
        schedule.execute(QStringLiteral("INSERT INTO tblBroadcast (fldPatternNo, fldHour, fldMinute, fldSecond, "
                                        "fldJoinSeq, fldJoinFlg, fldComment, fldChime, fldMessage, fldMesRepeat, "
                                        "fldTimeStamp) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                         {state.EditPatternNo, r.time.hour, r.time.minute, r.time.second, r.joinSeq,
                          step.joined ? 1 : 0, text, r.chime, r.message, r.repeat, r.timeSignal ? 1 : 0});
    }
    if (day.interval) {
        const IntervalRecord &i = *day.interval;
        // The values follow the column list one by one: the pattern, three for the start, three
        // for the end, the interval and six messages, 14 in all.
        QVariantList params{state.EditPatternNo};
        params << timeParams(i.start) << timeParams(i.end) << i.interval;
        for (int message : i.messages)
            params << message;
        schedule.execute(QStringLiteral("INSERT INTO tblInterval (fldPatternNo, fldStartHour, fldStartMinute, "
                                        "fldStartSecond, fldEndHour, fldEndMinute, fldEndSecond, fldInterval, "
                                        "fldBroadcast1, fldBroadcast2, fldBroadcast3, fldBroadcast4, fldBroadcast5, "
                                        "fldBroadcast6) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                         params);
    }
    // The stored start and end are compared as seconds of the day, so 8:30:00 is looked for as
    // 30600.
    for (const BgmRecord &bgm : day.bgm) {
        // The periods of every stored pattern count: a BGM period is known by its times alone.
        const QString text = comment(
            QStringLiteral("SELECT fldComment FROM tblBgm WHERE fldStartHour * 3600 + fldStartMinute * 60 + "
                           "fldStartSecond = ? AND fldEndHour * 3600 + fldEndMinute * 60 + fldEndSecond = ? "
                           "ORDER BY rowid LIMIT 1"),
            {gfnlHmsToSec(bgm.start.hour, bgm.start.minute, bgm.start.second),
             gfnlHmsToSec(bgm.end.hour, bgm.end.minute, bgm.end.second)},
            kBgmEdited);
        QVariantList params{state.EditPatternNo};
        params << timeParams(bgm.start) << timeParams(bgm.end) << text << bgm.message;
        schedule.execute(QStringLiteral("INSERT INTO tblBgm (fldPatternNo, fldStartHour, fldStartMinute, "
                                        "fldStartSecond, fldEndHour, fldEndMinute, fldEndSecond, fldComment, "
                                        "fldMessage) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                         params);
    }
    rows.commit();
    return message;
}

QByteArray gfnBuildTodayFrame(Database &schedule, const QDate &day, const TodayDayState &state, bool stepEdited)
{
    TodaySchedule out;
    out.day = gfnTodayDayBytes(day);
    // The day goes out under the number the unit reported, although its rows are read from the
    // working copy: the rows of 103 are sent as pattern 3.
    out.patternNo = state.ShowPatternNo;
    out.flags = stepEdited || state.mfDayChanged ? TodayBlock::SentChanged : 0;
    StepRowReader readStep;
    // Sorting by join sequence after the time keeps steps that share a time in their chain order.
    for (Statement row(schedule, QStringLiteral("SELECT * FROM tblBroadcast WHERE fldPatternNo = ? ORDER BY fldHour, "
                                                "fldMinute, fldSecond, fldJoinSeq"),
                       {state.EditPatternNo});
         row.next();)
        out.steps.push_back({readStep(row), false});
    // The body runs at most once; without a row the interval stays unset in the day that is
    // encoded.
    for (Statement row(schedule, QStringLiteral("SELECT * FROM tblInterval WHERE fldPatternNo = ? ORDER BY rowid LIMIT 1"),
                       {state.EditPatternNo});
         row.next();)
        out.interval = IntervalRowReader()(row);
    BgmRowReader readBgm;
    for (Statement row(schedule, QStringLiteral("SELECT * FROM tblBgm WHERE fldPatternNo = ? ORDER BY fldStartHour, "
                                                "fldStartMinute, fldStartSecond"),
                       {state.EditPatternNo});
         row.next();)
        out.bgm.push_back(readBgm(row));

    QByteArray frame(TodayBlock::FrameSize, '\0');
    // replace() swaps Size bytes for the encoded block, so the frame keeps its length only as long
    // as that block is exactly Size bytes.
    frame.replace(TodayBlock::FrameOffset, TodayBlock::Size, gfnEncodeTodaySchedule(out));
    return frame;
}
