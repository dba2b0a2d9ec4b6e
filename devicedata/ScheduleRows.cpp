/*
 * Reads the stored rows of a day pattern into step, interval and BGM records, one row a call. The
 * enum values are positions in each reader's m_fields list, so the enums and the field names in
 * the header must keep the same order.
 */
#include "devicedata/ScheduleRows.h"

namespace {

enum StepField { Hour, Minute, Second, JoinSeq, Chime, Message, MesRepeat, TimeStamp };
// The start and end times lead the interval and BGM fields alike.
enum PeriodField { StartHour, StartMinute, StartSecond, EndHour, EndMinute, EndSecond, PeriodRest };
// PeriodRest is 6, the first position after both times, so Broadcast1 is 7 and the six messages
// end at 12, the last of 13 fields.
enum IntervalField { Interval = PeriodRest, Broadcast1 };
enum BgmField { BgmMessage = PeriodRest };

// Takes the hour's position and expects minute and second right behind it.
template <std::size_t N>
ClockTime timeFields(FieldColumns<N> &fields, const Statement &row, std::size_t hour)
{
    return {fields.intValue(row, hour), fields.intValue(row, hour + 1), fields.intValue(row, hour + 2)};
}

} // namespace

StepRecord StepRowReader::operator()(const Statement &row)
{
    StepRecord step;
    step.time = timeFields(m_fields, row, Hour);
    step.joinSeq = m_fields.intValue(row, JoinSeq);
    step.chime = m_fields.intValue(row, Chime);
    step.message = m_fields.intValue(row, Message);
    step.repeat = m_fields.intValue(row, MesRepeat);
    step.timeSignal = isTimeSignalStamp(m_fields.intValue(row, TimeStamp));
    return step;
}

IntervalRecord IntervalRowReader::operator()(const Statement &row)
{
    IntervalRecord interval;
    interval.start = timeFields(m_fields, row, StartHour);
    interval.end = timeFields(m_fields, row, EndHour);
    interval.interval = m_fields.intValue(row, Interval);
    for (int i = 0; i < 6; ++i)
        interval.messages[i] = m_fields.intValue(row, Broadcast1 + i);
    return interval;
}

BgmRecord BgmRowReader::operator()(const Statement &row)
{
    return {timeFields(m_fields, row, StartHour), timeFields(m_fields, row, EndHour),
            m_fields.intValue(row, BgmMessage)};
}
