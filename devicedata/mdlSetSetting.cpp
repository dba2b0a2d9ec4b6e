/*
 * Loads, checks and writes the unit-settings rows of tblSetting for an editor, and keeps dependent
 * program flags in gState() in step. A write runs in a fixed order: find the row, check the
 * values, mark the unused bytes, set the flags, then compare with what is stored. The two fnfNo...
 * queries are not consulted by the write, so a caller that wants those couplings respected has to
 * ask them first.
 */
#include "devicedata/mdlSetSetting.h"

#include "core/ProgramState.h"
#include "core/mdlErrorReport.h"
#include "platform/Database.h"
#include "schedule/mdlCalendar.h"

#include <QDir>
#include <QStringList>
#include <algorithm>

namespace {

// A null or non-numeric cell gives 0, and the cast keeps the low eight bits, so a stored 256 would
// read as 0.
std::uint8_t byteOf(const QVariant &value) { return static_cast<std::uint8_t>(value.toInt()); }

// Rows 9, 10 and 11 decide what the day-pattern editors offer; the flags follow what the
// operator chose even when the value was already stored.
void followProgramFlags(int settingNo, int kind, const SettingValues &values)
{
    ProgramState &state = gState();
    switch (kind) {
    case kdPresence:
    case kdCorrection:
    case kdTimeUnit:
    case kdUse:
        // Several rows share these kinds, so the row number picks the flag; the others pass
        // through without effect. Only V1 = 1 turns a flag on: 0 and 2 both turn it off.
        if (settingNo == snTimeSignal)
            state.gfUseTimeSignal = values[0] == 1;
        else if (settingNo == snTimeUnit)
            state.gfUseSecond = values[0] == 1;
        break;
    case kdLevel:
        state.gfUseClockDevice = values[0] != 0;
        break;
    default:
        break;
    }
}

} // namespace

std::vector<SettingRow> gfnLoadSettingRows(Database &gdbSchedule)
{
    std::vector<SettingRow> rows;
    // The limit of 100 keeps the start-year row 101 out of the list. The reads below go by column
    // position, so the order of the SELECT list must not change alone.
    Statement settings(gdbSchedule, QStringLiteral("SELECT fldSettingNo, fldItem, fldValue1, fldValue2, fldValue3, "
                                                   "fldValue4, fldMode FROM tblSetting WHERE fldSettingNo <= 100 "
                                                   "ORDER BY fldSettingNo ASC"));
    while (settings.next()) {
        SettingRow row;
        row.settingNo = settings.value(0).toInt();
        row.item = settings.value(1).toString();
        for (int i = 0; i < 4; ++i)
            row.values[i] = byteOf(settings.value(2 + i));
        row.kind = settings.value(6).toInt();
        rows.push_back(row);
    }
    return rows;
}

bool fnfWriteSetting(Database &gdbSchedule, int settingNo, const QString &item, int kind, SettingValues &values)
{
    Statement stored(gdbSchedule,
                     QStringLiteral("SELECT fldValue1, fldValue2, fldValue3, fldValue4 FROM tblSetting WHERE fldItem = ?"),
                     {item});
    if (!stored.next()) {
        gsbErrorReport(QStringLiteral("初期設定の登録項目（") + item + QStringLiteral("）がない"), true);
        return false;
    }
    // A refusal returns before `values`, the flags or the database have been touched.
    const QString refusal = gfnsSettingCheck(kind, values);
    if (!refusal.isEmpty()) {
        gsbErrorReport(refusal, false);
        return false;
    }
    // Marking has to come before the comparison below. A chime row edited as {5, 0, 0, 0} becomes
    // {5, 255, 255, 255}; without this, leftover bytes would count as a change and be stored.
    gsbMarkUnusedSettingValues(kind, values);
    followProgramFlags(settingNo, kind, values);

    SettingValues before{};
    for (int i = 0; i < 4; ++i)
        before[i] = byteOf(stored.value(i));
    // Equal bytes skip the UPDATE, so saving an unchanged row does not mark the project edited.
    if (before == values)
        return false;
    gdbSchedule.execute(QStringLiteral("UPDATE tblSetting SET fldValue1 = ?, fldValue2 = ?, fldValue3 = ?, "
                                       "fldValue4 = ? WHERE fldItem = ?"),
                        {values[0], values[1], values[2], values[3], item});
    gState().gfEdited = true;
    return true;
}

bool fnfNoStepMatch(Database &gdbSchedule, StepMatch match)
{
    const QString sql = match == StepMatch::WithSeconds
                            ? QStringLiteral("SELECT 1 FROM tblBroadcast WHERE fldSecond > 0 LIMIT 1")
                            : QStringLiteral("SELECT 1 FROM tblBroadcast WHERE fldTimeStamp > 0 LIMIT 1");
    // One matching step settles the question; an invalid result is taken to mean that no row
    // matched.
    return !gdbSchedule.scalar(sql).isValid();
}

bool fnfNoRemoteExternalChime(Database &gdbSchedule, int lastRow)
{
    if (lastRow <= snRemoteCount)
        return true;
    // V3 and V4 are the chimes of a remote row. With lastRow 22, rows 13 to 22 are searched, and
    // rows beyond the count in use may still hold 31 without blocking.
    return !gdbSchedule
                .scalar(QStringLiteral("SELECT 1 FROM tblSetting WHERE fldSettingNo BETWEEN ? AND ? "
                                       "AND (fldValue3 = 31 OR fldValue4 = 31) LIMIT 1"),
                        {static_cast<int>(snFirstRemote), lastRow})
                .isValid();
}

void gsbAdjustTimeRange(SettingValues &values, bool ntp, bool startEdited)
{
    // Hour times 100 plus minute serves for ordering only: 0:50 gives 50 and 1:10 gives 110, but
    // their difference is not a number of minutes.
    const int start = values[0] * 100 + values[1];
    const int end = values[2] * 100 + values[3];
    // NTP copies the start even when the end was the field edited, so an edit of the end alone is
    // undone.
    if (ntp || (startEdited && end < start)) {
        values[2] = values[0];
        values[3] = values[1];
    } else if (!startEdited && end < start) {
        // With a start of 2:00, choosing an end of 1:10 moves the start to 1:10. Equal times count
        // as a valid range and stay.
        values[0] = values[2];
        values[1] = values[3];
    }
}

RemoteRowsLayout gfnRemoteRowsLayout(int countCode)
{
    // Remote rows begin right after row 12, so a count of 50 ends at row 62.
    const int lastRow = snRemoteCount + gfnbRemoteCountOfCode(countCode);
    // Up to 21 rows fit beside the editor; the 31 and 50 remote broadcasts scroll.
    return {lastRow, std::min(lastRow, 21)};
}

QString gfnsSettingHint(const QString &item)
{
    Database master(QDir(gState().gsAppPath).filePath(QStringLiteral("Master.dat")), Database::Mode::ReadOnly);
    const QVariant hint = master.scalar(QStringLiteral("SELECT fldHint FROM tblSetting WHERE fldItem = ?"), {item});
    if (!hint.isValid()) {
        gsbErrorReport(QStringLiteral("初期設定項目に対応したヒントがない"), false);
        return {};
    }
    return hint.toString();
}
