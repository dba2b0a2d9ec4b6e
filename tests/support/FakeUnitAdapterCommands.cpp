// The unit's answers to the adapter tool's commands: its registration data (0x81/0x82), a new
// registration file (0x83/0x84), the registration for status datagrams (0x8A) and the
// remote-broadcast registrations (0xD1/0xD2).

#include "link/LanFrame.h"
#include "tests/support/FakeUnit.h"

#include <QtEndian>

using namespace LanCommand;
using namespace LanResult;

namespace {

constexpr int Body = LanFrameLayout::HeaderSize;

// The unit's refusal of an adapter request: no schedule (detail 0), remote broadcasts not set
// to all 50 numbers (17); else none.
std::optional<quint8> adapterRefusal(FakeUnitExchange &ex)
{
    if (!ex.state().hasSchedule())
        return 0;
    if (ex.unit().adapters().remoteUseMode() != 3)
        return 17;
    return std::nullopt;
}

void registrationDataRequest(FakeUnitExchange &ex)
{
    FakeUnitAdapters &adapters = ex.unit().adapters();
    std::optional<quint8> refusal = adapterRefusal(ex);
    if (!refusal && !adapters.hasImage())
        refusal = 16;
    const quint8 r = ex.result(refusal ? resNoSchedule : resOK);
    ex.reply(r, ex.detail(refusal.value_or(0)));
    if (r == resOK)
        ex.sendData(cmdQzSettingRecv, adapters.image());
}

// Refused while a broadcast is on air, by the kind the unit mode's high nibble gives.
void registrationSendRequest(FakeUnitExchange &ex)
{
    quint8 natural = resOK;
    switch (ex.state().mode() >> 4) {
    case 1: natural = resAutoOnAir; break;
    case 2: natural = resManualOnAir; break;
    case 3:
    case 4: natural = resRemoteOnAir; break;
    default: break;
    }
    ex.reply(ex.result(natural), ex.detail());
}

void registrationFile(FakeUnitExchange &ex)
{
    const QByteArray file = ex.frame().mid(Body);
    const bool valid = file.size() == FakeUnitAdapters::ImageSize && file.mid(8, 4) == "QZRG";
    const quint8 r = ex.result(valid ? resOK : resDataError);
    ex.reply(r, ex.detail());
    if (r == resOK)
        ex.unit().adapters().setImage(file);
}

void monitorEntry(FakeUnitExchange &ex)
{
    FakeUnitAdapters &adapters = ex.unit().adapters();
    const QByteArray entry = ex.frame().mid(Body, 7);
    if (entry == QByteArray(7, '\0')) {
        const quint8 r = ex.result(resOK);
        ex.reply(r, ex.detail());
        if (r == resOK) {
            adapters.cancelRegistration();
            ex.unit().status().registrationChanged();
        }
        return;
    }
    const QHostAddress address(qFromBigEndian<quint32>(entry.constData()));
    const bool heldElsewhere = adapters.registered() && adapters.registration().address != address;
    const quint8 r = ex.result(heldElsewhere ? resWriteError : resOK);
    ex.reply(r, ex.detail());
    if (r == resOK) {
        adapters.setRegistration({address, qFromLittleEndian<quint16>(entry.constData() + 4), quint8(entry.at(6))});
        ex.unit().status().registrationChanged();
    }
}

void remoteEntryRequest(FakeUnitExchange &ex)
{
    const bool noSchedule = !ex.state().hasSchedule();
    const quint8 r = ex.result(noSchedule ? resNoSchedule : resOK);
    ex.reply(r, ex.detail());
    if (r == resOK)
        ex.sendData(cmdRemoteEntryRecv, ex.unit().adapters().remoteEntryBody());
}

} // namespace

void addAdapterCommands(FakeUnit &unit)
{
    unit.setCommand(cmdQzSettingRecvRq, 21, false, registrationDataRequest);
    unit.setCommand(cmdQzSettingSendRq, 21, false, registrationSendRequest);
    unit.setCommand(cmdQzSettingSend, 21, true, registrationFile);
    unit.setCommand(cmdQzMonitorEntry, 28, false, monitorEntry);
    unit.setCommand(cmdRemoteEntryRecvRq, 21, false, remoteEntryRequest);
}
