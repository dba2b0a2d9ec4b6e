/*
 * Checks, stores and deletes the BGM periods and the interval broadcast of a day pattern, and
 * builds the texts that list them. A write first finds the row it concerns, then asks the operator
 * where a question applies, then changes the table inside DayStepWrite::run, which also gets the
 * callback that reloads the list. The matching edit flag in the shared DayStepState is raised
 * inside that write, and the chart is redrawn only after the write reports success. Saving a BGM
 * period does not test for overlap, so gfnfCheckBgmOverlap has to run before gfnfSaveBgm.
 */
#include "schedule/mdlBgmInterval.h"

#include "core/Cp932.h"
#include "core/mdlCodec.h"
#include "core/mdlInputText.h"
#include "core/mdlErrorReport.h"
#include "core/mdlMsg.h"
#include "platform/Database.h"
#include "schedule/DayStepHost.h"
#include "schedule/DayStepWrite.h"
#include "schedule/mdlDayStep.h"
#include "schedule/mdlTimeChart.h"

namespace {

// Hour, minute and second are separate columns, so these expressions fold them into seconds since
// midnight: 10:30:15 becomes 37815 and compares as one number.
const QString startSec = QStringLiteral("(fldStartHour * 3600 + fldStartMinute * 60 + fldStartSecond)");
const QString endSec = QStringLiteral("(fldEndHour * 3600 + fldEndMinute * 60 + fldEndSecond)");

int startOf(const BgmIntervalStep &s) { return s.iStartHour * 3600 + s.iStartMinute * 60 + s.iStartSecond; }
int endOf(const BgmIntervalStep &s) { return s.iEndHour * 3600 + s.iEndMinute * 60 + s.iEndSecond; }

// rowid of the pattern's BGM period with those start and end keys, 0 when there is none.
qint64 bgmRowId(Database &db, int patternNo, const QString &startKey, const QString &endKey)
{
    // The keys are converted to seconds to match startSec and endSec. Should two rows hold the
    // same period, the lowest rowid is taken.
    return db.scalar(QStringLiteral("SELECT rowid FROM tblBgm WHERE fldPatternNo = ? AND ") + startSec +
                         QStringLiteral(" = ? AND ") + endSec + QStringLiteral(" = ? ORDER BY rowid LIMIT 1"),
                     {patternNo, gfnlTimeTextToSec(startKey), gfnlTimeTextToSec(endKey)})
        .toLongLong();
}

// Rowid of the pattern's interval broadcast, 0 when it has none. Saving chooses between UPDATE and
// INSERT by it, which keeps a pattern at one row.
qint64 intervalRowId(Database &db, int patternNo)
{
    return db.scalar(QStringLiteral("SELECT rowid FROM tblInterval WHERE fldPatternNo = ? ORDER BY rowid LIMIT 1"),
                     {patternNo})
        .toLongLong();
}

// The question before a period is stored: overwriting asks 45 outside the window, else 5;
// adding asks 44 only outside the window.
bool confirmSave(bool overwrite, bool outside)
{
    if (!overwrite && !outside)
        return true;
    const int message = overwrite ? (outside ? 45 : 5) : 44;
    return gfniShowMsg(message) == mbrYes;
}

QString twoWide(int n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char(' ')); }

// The order must match the six time columns in the UPDATE and INSERT statements below, because the
// values are bound by position.
QVariantList periodValues(const BgmIntervalStep &s)
{
    return {s.iStartHour, s.iStartMinute, s.iStartSecond, s.iEndHour, s.iEndMinute, s.iEndSecond};
}

// Deletes one listed BGM or interval row once the operator agrees; a row already gone beeps.
bool deleteListedRow(Database &db, DayStepHost &host, const QString &table, qint64 rowId, bool &edited)
{
    if (rowId == 0) {
        host.beep();
        return false;
    }
    if (gfniShowMsg(1) != mbrYes)
        return false;
    return DayStepWrite::run(db, [&] { host.reloadBgmIntervalList(); }, [&] {
        // A table name cannot be a bound parameter, so it goes into the text; both callers pass a
        // literal.
        db.execute(QStringLiteral("DELETE FROM %1 WHERE rowid = ?").arg(table), {rowId});
        edited = true;
        return true;
    });
}

} // namespace

bool gfnfCheckBgmOverlap(Database &db, const BgmIntervalStep &step)
{
    // One old key that is not empty is enough to mean replacement. Otherwise -1 stands in for both
    // old times and equals no stored period.
    const bool replacing = !step.sOldStartKey.isEmpty() || !step.sOldEndKey.isEmpty();
    const int oldStart = replacing ? gfnlTimeTextToSec(step.sOldStartKey) : -1;
    const int oldEnd = replacing ? gfnlTimeTextToSec(step.sOldEndKey) : -1;
    const int s = startOf(step);
    const int e = endOf(step);
    Statement rows(db, QStringLiteral("SELECT ") + startSec + QStringLiteral(", ") + endSec +
                           QStringLiteral(" FROM tblBgm WHERE fldPatternNo = ?"),
                   {step.iPatternNo});
    while (rows.next()) {
        const int S = rows.value(0).toInt();
        const int E = rows.value(1).toInt();
        // The replaced period is recognised by both its ends. Without this, shortening 10:00-11:00
        // to 10:00-10:30 would collide with its own stored row.
        if (replacing && S == oldStart && E == oldEnd)
            continue;
        // The strict comparisons let periods touch: against a stored 10:00-11:00, a new
        // 11:00-12:00 fails all three tests. A new 09:00-12:00 has neither end inside the stored
        // period, so only the third test catches it.
        const bool startsInside = S <= s && s < E;
        const bool endsInside = S < e && e <= E;
        const bool encloses = s <= S && E <= e;
        if (startsInside || endsInside || encloses) {
            gfniShowMsg(10);
            return false;
        }
    }
    return true;
}

bool gfnfSaveBgm(Database &db, DayStepHost &host, const BgmIntervalStep &step, bool outside)
{
    const bool overwrite = !step.sOldStartKey.isEmpty() || !step.sOldEndKey.isEmpty();
    qint64 rowId = 0;
    if (overwrite) {
        // Looked up before the question, so the operator is not asked to overwrite a row that is
        // gone.
        rowId = bgmRowId(db, step.iPatternNo, step.sOldStartKey, step.sOldEndKey);
        if (rowId == 0) {
            // The list shows a period the table no longer holds: show the table as it is.
            gsbErrorReport(QStringLiteral("更新なのに登録がない"), false);
            host.reloadBgmIntervalList();
            return false;
        }
    }
    if (!confirmSave(overwrite, outside))
        return false;
    const bool written = DayStepWrite::run(db, [&] { host.reloadBgmIntervalList(); }, [&] {
        QVariantList values = periodValues(step);
        values << step.sComment << step.iMessage;
        if (overwrite) {
            // The rowid goes last, for the WHERE clause; an INSERT needs the pattern number first
            // instead.
            values << rowId;
            db.execute(QStringLiteral("UPDATE tblBgm SET fldStartHour = ?, fldStartMinute = ?, fldStartSecond = ?, "
                                      "fldEndHour = ?, fldEndMinute = ?, fldEndSecond = ?, fldComment = ?, "
                                      "fldMessage = ? WHERE rowid = ?"),
                       values);
        } else {
            values.prepend(step.iPatternNo);
            db.execute(QStringLiteral("INSERT INTO tblBgm (fldPatternNo, fldStartHour, fldStartMinute, "
                                      "fldStartSecond, fldEndHour, fldEndMinute, fldEndSecond, fldComment, "
                                      "fldMessage) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                       values);
        }
        gDayStepState().gfBgmEdited = true;
        return true;
    });
    if (written)
        gsbDrawChartBgm(host, db, step.iPatternNo);
    return written;
}

bool gfnfDeleteBgm(Database &db, DayStepHost &host, int patternNo, const QString &startKey, const QString &endKey)
{
    const qint64 rowId = bgmRowId(db, patternNo, startKey, endKey);
    // The flag is passed by reference, so deleteListedRow raises it in the shared state as part of
    // the same write.
    const bool written = deleteListedRow(db, host, QStringLiteral("tblBgm"), rowId, gDayStepState().gfBgmEdited);
    if (written)
        gsbDrawChartBgm(host, db, patternNo);
    return written;
}

bool gfnfSaveInterval(Database &db, DayStepHost &host, const BgmIntervalStep &step, bool outside)
{
    // The table, not the selected list row, decides whether this overwrites; the old keys in the
    // step are not used here.
    const qint64 rowId = intervalRowId(db, step.iPatternNo);
    if (!confirmSave(rowId != 0, outside))
        return false;
    const bool written = DayStepWrite::run(db, [&] { host.reloadBgmIntervalList(); }, [&] {
        QVariantList values = periodValues(step);
        values << step.iInterval;
        // All six messages are written, zeros included, so a shorter sequence leaves nothing of
        // the longer one it replaces.
        for (int message : step.iBroadcast)
            values << message;
        if (rowId != 0) {
            values << rowId;
            db.execute(QStringLiteral("UPDATE tblInterval SET fldStartHour = ?, fldStartMinute = ?, "
                                      "fldStartSecond = ?, fldEndHour = ?, fldEndMinute = ?, fldEndSecond = ?, "
                                      "fldInterval = ?, fldBroadcast1 = ?, fldBroadcast2 = ?, fldBroadcast3 = ?, "
                                      "fldBroadcast4 = ?, fldBroadcast5 = ?, fldBroadcast6 = ? WHERE rowid = ?"),
                       values);
        } else {
            values.prepend(step.iPatternNo);
            db.execute(QStringLiteral("INSERT INTO tblInterval (fldPatternNo, fldStartHour, fldStartMinute, "
                                      "fldStartSecond, fldEndHour, fldEndMinute, fldEndSecond, fldInterval, "
                                      "fldBroadcast1, fldBroadcast2, fldBroadcast3, fldBroadcast4, fldBroadcast5, "
                                      "fldBroadcast6) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                       values);
        }
        gDayStepState().gfIntervalEdited = true;
        return true;
    });
    if (written)
        gsbDrawChartInterval(host, db, step.iPatternNo);
    return written;
}

bool gfnfDeleteInterval(Database &db, DayStepHost &host, int patternNo)
{
    const qint64 rowId = intervalRowId(db, patternNo);
    const bool written =
        deleteListedRow(db, host, QStringLiteral("tblInterval"), rowId, gDayStepState().gfIntervalEdited);
    if (written)
        gsbDrawChartInterval(host, db, patternNo);
    return written;
}

QString gfnvBgmListText(const QString &comment, int message)
{
    // Thirty blanks are added before the cut, so a short comment fills its field as well and the
    // source after it stays in its column.
    return gfnsLeftB(comment + QString(30, QLatin1Char(' ')), 30) + QString(22, QLatin1Char(' ')) +
           (message != 0 ? twoWide(message) + QStringLiteral("ch") : QStringLiteral("外部"));
}

QString gfnvIntervalListText(int interval, const std::array<int, 6> &messages)
{
    QString text = Cp932::toFullWidth(twoWide(interval)) + QStringLiteral("分間隔 放送 ") + twoWide(messages[0]);
    // Messages are packed from the first, so the first zero ends the sequence: 3, 12, 0 gives "
    // 3ch → 12ch". The first message is shown whatever its value.
    for (std::size_t i = 1; i < messages.size() && messages[i] != 0; ++i)
        text += QStringLiteral("ch → ") + twoWide(messages[i]);
    return text + QStringLiteral("ch");
}
