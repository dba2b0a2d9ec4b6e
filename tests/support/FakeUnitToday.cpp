// The unit's answers to the today's-schedule commands: the day request 0x41 with the day 0x42
// (whose acknowledgement the session takes), the send request 0x43 and the day 0x44 the PC
// sends after it; and to the shift and pause table's: the request 0x51 with the table 0x52,
// the send request 0x53 and the table 0x54 the PC sends after it. The day's flags follow the
// table, and a day sent for today takes today's records out of it.

#include "core/mdlCodec.h"
#include "devicedata/ScheduleImage.h"
#include "link/LanFrame.h"
#include "tests/support/FakeUnit.h"

#include <memory>
#include <utility>

using namespace LanResult;

namespace {

constexpr int Body = LanFrameLayout::HeaderSize;
constexpr int DayBlockSize = 445;   // the day after the frame header
constexpr int DayFrameSize = Body + DayBlockSize;

// Where a pattern's records stand in the schedule image, and their sizes.
constexpr int StepBytes = 384;
constexpr int IntervalBytes = 13;
constexpr int BgmBytes = 42;
constexpr int DayTableSlots = 3653;

// Where a record dated today may stand in the shift and pause table.
struct TableList {
    int at, size, flag;
};
constexpr TableList Shifts{0, 10, 0x01};
constexpr TableList Pauses{100, 8, 0x02};
constexpr int ShiftFrameSize = Body + FakeUnitState::ShiftPauseSize;

QByteArray bcdDate(const QDate &day)
{
    return QByteArray(1, char(gfnbToBcd(day.year() / 100))) + char(gfnbToBcd(day.year() % 100)) +
           char(gfnbToBcd(day.month())) + char(gfnbToBcd(day.day()));
}

QDate requestedDate(const FakeUnitExchange &ex)
{
    const auto b = [&](int i) { return gfniFromBcd(ex.byteAt(Body + i)); };
    return QDate(b(0) * 100 + b(1), b(2), b(3));
}

// The pattern the schedule gives the day; -1 when the day lies outside its ten years.
int patternOfDay(const QByteArray &schedule, const QDate &day)
{
    constexpr int table = ScheduleImageOffset::YearDays;
    if (schedule.size() < table + 1 + DayTableSlots || !day.isValid())
        return -1;
    const QDate first(2000 + gfniFromBcd(quint8(schedule.at(table))), 1, 1);
    const qint64 slot = first.daysTo(day);
    if (slot < 0 || slot >= DayTableSlots)
        return -1;
    const int pattern = quint8(schedule.at(table + 1 + int(slot)));
    return pattern <= 99 ? pattern : 0;
}

// The date checks of 0x41 and 0x43: no schedule or a day outside it F7, not today FB.
quint8 dateCheck(FakeUnitExchange &ex)
{
    const QDate day = requestedDate(ex);
    if (!ex.state().hasSchedule() || patternOfDay(ex.state().schedule(), day) < 0)
        return resNoSchedule;
    return day == ex.state().today() ? resOK : resDateMismatch;
}

// The flags of records in the shift and pause table dated `day`; with `remove` those records
// leave the table, the others moving up.
int todayRecords(FakeUnitState &state, const QDate &day, bool remove)
{
    QByteArray table = state.shiftPauseTable();
    const QByteArray date = bcdDate(day);
    int flags = 0;
    for (const TableList &list : {Shifts, Pauses}) {
        QByteArray kept;
        for (int n = 0; n < 10; ++n) {
            const QByteArray record = table.mid(list.at + n * list.size, list.size);
            if (quint8(record.at(0)) == 0xFF)
                break;
            if (record.startsWith(date))
                flags |= list.flag;
            else
                kept += record;
        }
        table.replace(list.at, 10 * list.size, kept.leftJustified(10 * list.size, char(0xFF)));
    }
    if (remove && flags)
        state.setShiftPauseTable(table);
    return flags;
}

// The 445-byte day: the one the PC last sent when it is for this day, else the pattern of the
// day from the schedule image.
QByteArray dayBlock(FakeUnitState &state, const QDate &day)
{
    if (state.storedDay().size() == DayBlockSize && state.storedDay().startsWith(bcdDate(day)))
        return state.storedDay();
    const QByteArray &image = state.schedule();
    const int pattern = patternOfDay(image, day);
    QByteArray block = bcdDate(day) + char(pattern) + char(todayRecords(state, day, false));
    if (pattern == 0)
        return block.leftJustified(DayBlockSize, char(0xFF));
    const int p = pattern - 1;
    block += image.mid(ScheduleImageOffset::Steps + StepBytes * p, StepBytes);
    block += image.mid(ScheduleImageOffset::Intervals + IntervalBytes * p, IntervalBytes);
    block += image.mid(ScheduleImageOffset::Bgm + BgmBytes * p, BgmBytes);
    return block;
}

void dayRequest(FakeUnitExchange &ex)
{
    const quint8 r = ex.result(dateCheck(ex));
    ex.reply(r, ex.detail());
    if (r == resOK)
        ex.sendData(LanCommand::cmdTodayRecv, dayBlock(ex.state(), requestedDate(ex)));
}

} // namespace

void addTodayCommands(FakeUnit &unit)
{
    // The date of the last accepted send request, which the day that follows must carry.
    auto sendDate = std::make_shared<QByteArray>();
    unit.setCommand(LanCommand::cmdTodayRecvRq, Body + 4, false, dayRequest);
    unit.setCommand(LanCommand::cmdTodaySendRq, Body + 4, false, [sendDate](FakeUnitExchange &ex) {
        quint8 natural = dateCheck(ex);
        // A day may not replace the running one while a broadcast plays.
        if (natural == resOK)
            natural = ex.state().onAirRefusal();
        const quint8 r = ex.result(natural);
        ex.reply(r, ex.detail());
        *sendDate = r == resOK ? ex.frame().mid(Body, 4) : QByteArray();
    });
    unit.setCommand(LanCommand::cmdTodaySend, DayFrameSize, false, [sendDate](FakeUnitExchange &ex) {
        const QByteArray block = ex.frame().mid(Body);
        const bool dated = !sendDate->isEmpty() && block.startsWith(*sendDate);
        const quint8 r = ex.result(dated ? resOK : resDateMismatch);
        ex.reply(r, ex.detail());
        if (r != resOK)
            return;
        sendDate->clear();
        ex.state().setStoredDay(block);
        todayRecords(ex.state(), requestedDate(ex), true);
    });
}

void addShiftPauseCommands(FakeUnit &unit)
{
    // Whether the last send request was accepted, which the table that follows must have been.
    auto sendAccepted = std::make_shared<bool>(false);
    unit.setCommand(LanCommand::cmdShiftRecvRq, Body, false, [](FakeUnitExchange &ex) {
        const quint8 r = ex.result(ex.state().hasSchedule() ? resOK : resNoSchedule);
        ex.reply(r, ex.detail());
        if (r == resOK)
            ex.sendData(LanCommand::cmdShiftRecv, ex.state().shiftPauseTable());
    });
    unit.setCommand(LanCommand::cmdShiftSendRq, Body, false, [sendAccepted](FakeUnitExchange &ex) {
        const quint8 r = ex.result(ex.state().onAirRefusal());
        ex.reply(r, ex.detail());
        *sendAccepted = r == resOK;
    });
    unit.setCommand(LanCommand::cmdShiftSend, ShiftFrameSize, false, [sendAccepted](FakeUnitExchange &ex) {
        if (!std::exchange(*sendAccepted, false)) {
            ex.protocolError(QStringLiteral("0x54 without an accepted 0x53"));
            ex.reply(ex.result(resDataError), ex.detail());
            return;
        }
        const quint8 r = ex.result(resOK);
        ex.reply(r, ex.detail());
        if (r == resOK)
            ex.state().setShiftPauseTable(ex.frame().mid(Body));
    });
}
