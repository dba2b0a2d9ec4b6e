// The unit's answers to the annual-schedule commands: the request for its annual table 0x61
// with the table 0x62 (whose acknowledgement the session takes), the send request 0x63 and the
// changed days 0x64 after it, and the rebuilt schedule file, requested with 0x73 and sent in
// 0x74 chunks.

#include "core/FileHeader.h"
#include "core/mdlCodec.h"
#include "link/LanFrame.h"
#include "tests/support/FakeUnit.h"

#include <QtEndian>

using namespace LanCommand;
using namespace LanResult;

namespace {

constexpr int Body = LanFrameLayout::HeaderSize;
constexpr int TableSize = 3654;   // BCD first year and 3,653 day slots
constexpr int ImageSize = 65536;

void tableRequest(FakeUnitExchange &ex)
{
    const QByteArray table = ex.state().yearTable();
    const quint8 r = ex.result(table.isEmpty() ? resNoSchedule : resOK);
    ex.reply(r, ex.detail());
    if (r == resOK && !table.isEmpty())
        ex.sendData(cmdYearRecv, table);
}

// A request that changes what the unit runs is refused while a broadcast plays.
quint8 answerOnAir(FakeUnitExchange &ex)
{
    const quint8 r = ex.result(ex.state().onAirRefusal());
    ex.reply(r, ex.detail());
    return r;
}

// Every day byte but 0xFF is a day the PC changed, dated from the frame's first year.
void changedDays(FakeUnitExchange &ex)
{
    const quint8 r = ex.result(ex.state().hasSchedule() ? resOK : resNoSchedule);
    ex.reply(r, ex.detail());
    if (r != resOK)
        return;
    const QDate first(2000 + gfniFromBcd(ex.byteAt(Body)), 1, 1);
    for (int slot = 0; slot < TableSize - 1; ++slot) {
        const quint8 pattern = ex.byteAt(Body + 1 + slot);
        const QDate day = first.addDays(slot);
        if (pattern != 0xFF && day.year() < first.year() + 10)
            ex.state().setChangedDay(day, pattern);
    }
}

// The unit takes a schedule file whose image is whole: its tag, its edition and the byte sum
// of the image after the header.
bool isWholeSchedule(const QByteArray &file)
{
    if (!FakeUnitState::isScheduleFile(file) || file.size() < ImageSize)
        return false;
    quint16 sum = 0;
    for (int i = FileHeaderOffset::Size; i < ImageSize; ++i)
        sum = quint16(sum + quint8(file.at(i)));
    return qFromLittleEndian<quint32>(file.constData() + FileHeaderOffset::SumOrDuration) == sum;
}

void fileUpload(FakeUnitExchange &ex)
{
    if (answerOnAir(ex) != resOK)
        return;
    FakeUnitState *state = &ex.state();
    ex.expectUpload(cmdScheduleSendYear, -1, [state](const QByteArray &file) {
        if (!isWholeSchedule(file))
            return resDataError;
        // The file already carries the changed days.
        state->setSchedule(file);
        return resOK;
    });
}

void takeChunk(FakeUnitExchange &ex)
{
    ex.takeUploadChunk();
}

} // namespace

void addYearCommands(FakeUnit &unit)
{
    unit.setCommand(cmdYearRecvRq, Body, false, tableRequest);
    unit.setCommand(cmdYearSendRq, Body, false, [](FakeUnitExchange &ex) { answerOnAir(ex); });
    unit.setCommand(cmdYearSend, Body + TableSize, false, changedDays);
    unit.setCommand(cmdScheduleSendRqYear, Body, false, fileUpload);
    unit.setCommand(cmdScheduleSendYear, LanFrameLayout::ChunkHeaderSize, true, takeChunk);
}
