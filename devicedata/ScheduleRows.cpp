#include "devicedata/ScheduleRows.h"

#include "platform/Database.h"

namespace {

int intField(const Statement &row, const char *field) { return row.intValue(QLatin1String(field)); }

ClockTime timeFields(const Statement &row, const char *hour, const char *minute, const char *second)
{
    return {intField(row, hour), intField(row, minute), intField(row, second)};
}

} // namespace

StepRecord gfnStepRecordOfRow(const Statement &row)
{
    StepRecord step;
    step.time = timeFields(row, "fldHour", "fldMinute", "fldSecond");
    step.joinSeq = intField(row, "fldJoinSeq");
    step.chime = intField(row, "fldChime");
    step.message = intField(row, "fldMessage");
    step.repeat = intField(row, "fldMesRepeat");
    step.timeSignal = isTimeSignalStamp(intField(row, "fldTimeStamp"));
    return step;
}

IntervalRecord gfnIntervalRecordOfRow(const Statement &row)
{
    IntervalRecord interval;
    interval.start = timeFields(row, "fldStartHour", "fldStartMinute", "fldStartSecond");
    interval.end = timeFields(row, "fldEndHour", "fldEndMinute", "fldEndSecond");
    interval.interval = intField(row, "fldInterval");
    for (int i = 0; i < 6; ++i)
        interval.messages[i] = row.value(QStringLiteral("fldBroadcast%1").arg(i + 1)).toInt();
    return interval;
}

BgmRecord gfnBgmRecordOfRow(const Statement &row)
{
    return {timeFields(row, "fldStartHour", "fldStartMinute", "fldStartSecond"),
            timeFields(row, "fldEndHour", "fldEndMinute", "fldEndSecond"), intField(row, "fldMessage")};
}
