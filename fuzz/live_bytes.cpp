// Drives the readers of the unit's day, shift and pause table and exported schedule area with
// arbitrary bytes, and checks that what is read goes back out in the same shape.
//
// Input: one selector byte, then the bytes for that reader:
//   0  a today's-schedule block (445 bytes and more)
//   1  a shift and pause table frame (the table from byte 21)
//   2  the unit-written area of an exported file, placed at its offset 59400
//   3  the calendar marks string (table frame image, today, flags)

#include "core/QvrError.h"
#include "live/TodayScheduleData.h"
#include "live/UnitExportArea.h"
#include "live/mdlShiftPause.h"
#include "live/mdlUtilDayStep.h"
#include "live/mdlUtilMenu.h"
#include "schedule/UnitShiftMarks.h"

#include <cstdlib>

namespace {

void todayBlock(const QByteArray &bytes)
{
    TodaySchedule day;
    try {
        day = gfnDecodeTodaySchedule(bytes);
    } catch (const QvrError &) {
        return;   // a short block or a sound code that names no channel
    }
    if (day.steps.size() > 64 || day.bgm.size() > 6)
        std::abort();
    QByteArray again;
    try {
        again = gfnEncodeTodaySchedule(day);
    } catch (const QvrError &) {
        return;   // a time that was no BCD does not go back out
    }
    if (again.size() != TodayBlock::Size)
        std::abort();
    const TodaySchedule back = gfnDecodeTodaySchedule(again);
    if (back.steps.size() != day.steps.size() || back.bgm.size() != day.bgm.size() || back.patternNo != day.patternNo
        || back.interval.has_value() != day.interval.has_value())
        std::abort();
}

void shiftPause(const QByteArray &frame)
{
    std::vector<ShiftPauseRow> lists[2];
    try {
        lists[0] = sbReadShiftPauseTable(frame, ShiftPauseList::Shifts);
        lists[1] = sbReadShiftPauseTable(frame, ShiftPauseList::Pauses);
    } catch (const QvrError &) {
        return;   // a date the calendar cannot hold
    }
    if (lists[0].size() > 10 || lists[1].size() > 10)
        std::abort();
    QByteArray sent;
    try {
        sent = sbSendShiftPauseTable(lists[0], lists[1]);
    } catch (const QvrError &) {
        return;   // a year beyond what BCD holds
    }
    if (sent.size() != kShiftPauseFrameSize)
        std::abort();
    if (sbReadShiftPauseTable(sent, ShiftPauseList::Shifts).size() != lists[0].size()
        || sbReadShiftPauseTable(sent, ShiftPauseList::Pauses).size() != lists[1].size())
        std::abort();
}

// The unit-data views read the same table without refusing anything: damaged records are left
// out, and the day's shift and pause are found among the rest.
void shiftPauseView(const QByteArray &frame)
{
    const ShiftPauseReading view{true, true};
    const auto shifts = sbReadShiftPauseTable(frame, ShiftPauseList::Shifts, view);
    const auto pauses = sbReadShiftPauseTable(frame, ShiftPauseList::Pauses, view);
    if (shifts.size() > 10 || pauses.size() > 10)
        std::abort();
    const QByteArrayView table = QByteArrayView(frame).sliced(qMin<qsizetype>(kShiftPauseFrameTable, frame.size()));
    const QDate day = shifts.empty() ? QDate(2024, 3, 5) : QDate::fromString(shifts.front().date, QStringLiteral("yyyy/MM/dd"));
    const DayUpDown upDown = sbReadDayUpDown(table, day);
    if (!shifts.empty() && !upDown.found)
        std::abort();
}

void exportArea(const QByteArray &area)
{
    QByteArray file(UnitExport::Info, char(0xFF));
    file += area;
    if (!gfnfHasUnitInfo(file))
        return;
    const UnitInfoBlock info = gfnReadUnitInfo(file);
    gfnsUnitVersionText(info.version);
    gfnUnitMacTexts(info.mac);
    gfnsKeyLockPasswordText(info.keyLockPassword);
    gfnsUnitListText(gfnVolumeEntries(), info.volume);
    try {
        gfnsUnitUpdateTimeText(info.updateTime);
    } catch (const QvrError &) {
    }
    try {
        todayBlock(gfnExportRange(file, UnitExport::Today, TodayBlock::Size).toByteArray());
    } catch (const QvrError &) {
    }
    // What the view menu shows of it: values, or a QvrError for a field the file cannot give.
    file.replace(0, 8, "QVR-X740");
    if (gfnCheckUnitFile(file) != UnitFileCheck::Accepted)
        std::abort();
    try {
        gfnUnitMenuValues(file);
    } catch (const QvrError &) {
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    const QByteArray bytes(reinterpret_cast<const char *>(data) + 1, qsizetype(size - 1));
    switch (data[0] % 4) {
    case 0: todayBlock(bytes); break;
    case 1:
        shiftPause(bytes);
        shiftPauseView(bytes);
        break;
    case 2: exportArea(bytes); break;
    default:
        for (const UnitShiftMark &mark : gfnUnitShiftMarks(bytes))
            if (!mark.date.isValid())
                std::abort();
    }
    return 0;
}
