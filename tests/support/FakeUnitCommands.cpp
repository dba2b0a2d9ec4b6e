// The unit's answers to the session commands (connection, file information, schedule download,
// keep-alive, mode change, broadcast stop, clock, disconnect) and to the transfers of schedule,
// sounds and remote-broadcast history.

#include "core/mdlCodec.h"
#include "link/LanFrame.h"
#include "tests/support/FakeUnit.h"

using namespace LanCommand;
using namespace LanResult;

namespace {

constexpr int Body = LanFrameLayout::HeaderSize;

void takeStreamAck(FakeUnitExchange &ex)
{
    ex.continueStream();
}

void takeUploadChunk(FakeUnitExchange &ex)
{
    ex.takeUploadChunk();
}

// The refusal of a request while a broadcast is on air, by the high four bits of the mode:
// a day-pattern broadcast (1) refuses the schedule and sound requests with 0xF3; a manual (2),
// remote (3) or LAN manual (4) broadcast refuses the uploads and the sound delete with 0xF4 or
// 0xF5, and a remote broadcast also the history requests; 0 when the request passes.
quint8 onAirRefusal(FakeUnitExchange &ex)
{
    const quint8 c = ex.command();
    const bool upload = c == cmdScheduleSendRq || c == cmdSoundSendRq || c == cmdSoundDelete;
    switch (ex.state().mode() >> 4) {
    case 1: return upload || c == cmdSoundRecvRq ? resAutoOnAir : 0;
    case 2: return upload ? resManualOnAir : 0;
    case 3: return upload || c == cmdRemoteLogRecvRq || c == cmdRemoteLogDelete ? resRemoteOnAir : 0;
    case 4: return upload ? resRemoteOnAir : 0;
    default: return 0;
    }
}

// The natural result of a request: its refusal on air, else `otherwise`.
quint8 resultOnAir(FakeUnitExchange &ex, quint8 otherwise)
{
    const quint8 refusal = onAirRefusal(ex);
    return ex.result(refusal ? refusal : otherwise);
}

// A request for data: the answer, then the data as a chunk stream when the unit has some.
void answerWithStream(FakeUnitExchange &ex, quint8 streamCommand, const QByteArray &data)
{
    const quint8 r = resultOnAir(ex, data.isEmpty() ? resNoSchedule : resOK);
    ex.reply(r, ex.detail());
    if (r == resOK && !data.isEmpty())
        ex.startStream(streamCommand, data);
}

// The sound id of a sound request; 0 for one the file information cannot hold.
int soundId(const FakeUnitExchange &ex)
{
    const int id = ex.byteAt(Body);
    return id >= 1 && id <= FakeUnitState::MaxSoundId ? id : 0;
}

void connectAuth(FakeUnitExchange &ex)
{
    ex.setConnectMode(ex.byteAt(Body));
    ex.replyMode(ex.result(resOK), ex.detail());
}

void keepAlive(FakeUnitExchange &ex)
{
    ex.replyMode(ex.result(resOK), ex.detail());
}

void disconnect(FakeUnitExchange &ex)
{
    ex.send(lanBuildFrame(cmdDisconnect));
}

// The unit sends its file information after the answer whether or not it holds a schedule;
// without one, the schedule header in it is blank.
void fileInfo(FakeUnitExchange &ex)
{
    const quint8 r = ex.result(ex.state().hasSchedule() ? resOK : resNoSchedule);
    ex.reply(r, ex.detail());
    if (r == resOK || r == resNoSchedule)
        ex.sendData(cmdFileInfo, ex.state().fileInfoBody());
}

void scheduleDownload(FakeUnitExchange &ex)
{
    answerWithStream(ex, cmdScheduleRecv, ex.state().schedule());
}

// Automatic broadcast (1) or standby (0); automatic broadcast needs a schedule.
void modeChange(FakeUnitExchange &ex)
{
    const quint8 wanted = ex.byteAt(Body);
    if (wanted > 1) {
        ex.protocolError(QStringLiteral("mode change to %1").arg(wanted));
        ex.reply(ex.result(resDataError), ex.detail());
        return;
    }
    const bool refused = wanted == 1 && !ex.state().hasSchedule();
    const quint8 r = ex.result(refused ? resNoSchedule : resOK);
    ex.reply(r, ex.detail());
    if (r != resOK)
        return;
    // Standby ends a day-pattern broadcast, which belongs to the automatic broadcast.
    const quint8 onAir = ex.state().mode() & 0xF0;
    ex.state().setMode(quint8((wanted == 0 && onAir == 0x10 ? 0 : onAir) | wanted));
}

// A start plays a start chime, a message and an end chime the unit must have (0, the built-in
// chimes and the external chime 31 need no recorded sound) unless the unit itself or a remote
// input is playing; a LAN manual broadcast already on the air is replaced. The stop (all four
// bytes 0) ends a manual, remote or LAN manual broadcast. Either leaves automatic broadcast as
// it was.
void manualBroadcast(FakeUnitExchange &ex)
{
    const quint8 mode = ex.state().mode();
    const int onAir = mode >> 4;
    const bool stop = ex.frame().mid(Body) == QByteArray(4, '\0');
    quint8 natural = resOK;
    if (!stop) {
        const auto lacking = [&](quint8 sound, int first, int last) {
            const bool builtIn = sound <= FakeUnitState::BuiltInChimes;
            return sound >= first && sound <= last && !builtIn && !ex.state().hasSound(sound);
        };
        if (lacking(ex.byteAt(Body), 1, 30) || lacking(ex.byteAt(Body + 1), 101, 199) || lacking(ex.byteAt(Body + 3), 1, 30))
            natural = resNoSchedule;
        else if (onAir == 2)
            natural = resManualOnAir;
        else if (onAir == 3)
            natural = resRemoteOnAir;
    }
    const quint8 r = ex.result(natural);
    ex.reply(r, ex.detail());
    if (r != resOK)
        return;
    if (!stop)
        ex.state().setMode(quint8(0x40 | (mode & 0x0F)));
    else if (onAir >= 2 && onAir <= 4)
        ex.state().setMode(mode & 0x0F);
}

void timeAdjust(FakeUnitExchange &ex)
{
    const QDateTime clock = gfndBytesToDate(QByteArrayView(ex.frame()).sliced(Body, 7), true);
    const quint8 r = ex.result(clock.isValid() ? resOK : resDataError);
    ex.reply(r, ex.detail());
    if (r == resOK)
        ex.state().setClock(clock);
}

void scheduleUpload(FakeUnitExchange &ex)
{
    const quint8 r = resultOnAir(ex, resOK);
    ex.reply(r, ex.detail());
    if (r != resOK)
        return;
    FakeUnitState *state = &ex.state();
    ex.expectUpload(cmdScheduleSend, -1, [state](const QByteArray &file) {
        if (!FakeUnitState::isScheduleFile(file))
            return resDataError;
        state->setSchedule(file);
        return resOK;
    });
}

void soundDownload(FakeUnitExchange &ex)
{
    const int id = soundId(ex);
    answerWithStream(ex, cmdSoundRecv, id ? ex.state().sound(id) : QByteArray());
}

// The new sound replaces the old one of the channel, so the old one's memory is free for it.
void soundUpload(FakeUnitExchange &ex)
{
    const int id = soundId(ex);
    const quint8 r = resultOnAir(ex, id ? resOK : resDataError);
    ex.reply(r, ex.detail());
    if (r != resOK)
        return;
    FakeUnitState *state = &ex.state();
    const qint64 limit = state->freeSoundMemory() + FakeUnitState::soundDataSize(state->sound(id))
                         + FakeUnitState::SoundHeaderSize;
    ex.expectUpload(cmdSoundSend, limit, [state, id](const QByteArray &file) {
        if (!FakeUnitState::isSoundFile(file))
            return resDataError;
        state->setSound(id, file);
        return resOK;
    });
}

void soundDelete(FakeUnitExchange &ex)
{
    const int id = soundId(ex);
    const quint8 r = resultOnAir(ex, id ? resOK : resDataError);
    ex.reply(r, ex.detail());
    if (r == resOK)
        ex.state().removeSound(id);
}

void historyDownload(FakeUnitExchange &ex)
{
    answerWithStream(ex, cmdRemoteLogRecv, ex.state().history());
}

void historyDelete(FakeUnitExchange &ex)
{
    const quint8 r = resultOnAir(ex, resOK);
    ex.reply(r, ex.detail());
    if (r == resOK)
        ex.state().setHistory({});
}

} // namespace

void addSessionCommands(FakeUnit &unit)
{
    unit.setCommand(cmdConnectAuth, 22, false, connectAuth);
    unit.setCommand(cmdConnKeep, 21, false, keepAlive);
    unit.setCommand(cmdDisconnect, 21, false, disconnect);
    unit.setCommand(cmdFileInfoRq, 21, false, fileInfo);
    unit.setCommand(cmdScheduleRecvRq, 21, false, scheduleDownload);
    unit.setCommand(cmdScheduleRecv, 25, false, takeStreamAck);
    unit.setCommand(cmdActModeChange, 22, false, modeChange);
    unit.setCommand(cmdManualBroadcast, 25, false, manualBroadcast);
    unit.setCommand(cmdTimeAdjust, 29, false, timeAdjust);
}

void addTransferCommands(FakeUnit &unit)
{
    // An abort frame is a chunk header with no payload: 24 bytes.
    constexpr quint32 chunkHeader = LanFrameLayout::ChunkHeaderSize;
    unit.setCommand(cmdScheduleSendRq, 21, false, scheduleUpload);
    unit.setCommand(cmdScheduleSend, chunkHeader, true, takeUploadChunk);
    unit.setCommand(cmdSoundRecvRq, 22, false, soundDownload);
    unit.setCommand(cmdSoundRecv, 25, false, takeStreamAck);
    unit.setCommand(cmdSoundSendRq, 22, false, soundUpload);
    unit.setCommand(cmdSoundSend, chunkHeader, true, takeUploadChunk);
    unit.setCommand(cmdSoundDelete, 22, false, soundDelete);
    unit.setCommand(cmdRemoteLogRecvRq, 21, false, historyDownload);
    unit.setCommand(cmdRemoteLogRecv, 25, false, takeStreamAck);
    unit.setCommand(cmdRemoteLogDelete, 21, false, historyDelete);
}
