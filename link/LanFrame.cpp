#include "link/LanFrame.h"

#include <QtEndian>
#include <cstring>

using namespace LanCommand;

std::optional<LanGroupRule> lanGroupOf(quint8 command, bool withAdapterCommands)
{
    constexpr LanGroupRule answer{LanFrameGroup::Answer, 23, false};
    switch (command) {
    case cmdScheduleRecvRq: case cmdScheduleSendRq: case cmdSoundRecvRq: case cmdSoundSendRq:
    case cmdSoundDelete: case cmdRemoteLogRecvRq: case cmdRemoteLogDelete: case cmdTodayRecvRq:
    case cmdTodaySendRq: case cmdTodaySend: case cmdShiftRecvRq: case cmdShiftSendRq:
    case cmdShiftSend: case cmdYearRecvRq: case cmdYearSendRq: case cmdYearSend:
    case cmdManualBroadcast: case cmdScheduleSendRqYear: case cmdFileInfoRq: case cmdUnitAuth:
    case cmdActModeChange: case cmdTimeAdjust:
        return answer;
    case cmdScheduleRecv: case cmdSoundRecv: case cmdRemoteLogRecv:
        return LanGroupRule{LanFrameGroup::UnitChunk, 25, true};
    case cmdScheduleSend: case cmdSoundSend: case cmdScheduleSendYear:
        return LanGroupRule{LanFrameGroup::ChunkAck, 25, false};
    case cmdTodayRecv: return LanGroupRule{LanFrameGroup::UnitData, 466, false};
    case cmdShiftRecv: return LanGroupRule{LanFrameGroup::UnitData, 201, false};
    case cmdYearRecv: return LanGroupRule{LanFrameGroup::UnitData, 3675, false};
    case cmdFileInfo: return LanGroupRule{LanFrameGroup::UnitData, 10181, false};
    case cmdConnectAuth: return LanGroupRule{LanFrameGroup::Connection, 24, false};
    case cmdConnKeep: return LanGroupRule{LanFrameGroup::KeepAlive, 24, false};
    case cmdDisconnect: return LanGroupRule{LanFrameGroup::Disconnect, 0, true};
    default: break;
    }
    if (!withAdapterCommands)
        return std::nullopt;
    switch (command) {
    case cmdQzSettingRecvRq: case cmdQzSettingSendRq: case cmdQzSettingSend:
    case cmdQzMonitorEntry: case cmdRemoteEntryRecvRq:
        return answer;
    case cmdQzSettingRecv: return LanGroupRule{LanFrameGroup::UnitData, 6613, false};
    case cmdRemoteEntryRecv: return LanGroupRule{LanFrameGroup::UnitData, 273, false};
    default: return std::nullopt;
    }
}

QString lanErrorText(int number)
{
    switch (number) {
    case LanErrorCode::leNoHost: return QStringLiteral("接続先が正しく設定されていません。");
    case LanErrorCode::leNotConnected: return QStringLiteral("接続されていません。");
    case LanErrorCode::leAlreadyConnected: return QStringLiteral("すでに接続されています。");
    case LanErrorCode::leConnectTimeout: return QStringLiteral("接続タイムアウトしました。");
    case LanErrorCode::leSendTimeout: return QStringLiteral("送信タイムアウトしました。");
    case LanErrorCode::leReceiveTimeout: return QStringLiteral("受信タイムアウトしました。");
    default: return {};
    }
}

int lanErrorSCode(int number)
{
    return number == LanErrorCode::leSendTimeout || number == LanErrorCode::leReceiveTimeout ? 1 : 0;
}

bool lanBeginsFrame(const QByteArray &bytes)
{
    return bytes.size() >= LanFrameLayout::MagicSize && lanIsMagicPrefix(bytes);
}

bool lanIsMagicPrefix(const QByteArray &bytes)
{
    const auto n = std::min<qsizetype>(bytes.size(), LanFrameLayout::MagicSize);
    return std::memcmp(bytes.constData(), LanFrameLayout::Magic, size_t(n)) == 0;
}

quint32 lanTotalLength(const QByteArray &frame)
{
    return qFromLittleEndian<quint32>(frame.constData() + LanFrameLayout::TotalLengthOffset);
}

quint8 lanCommandOf(const QByteArray &frame)
{
    return quint8(frame.at(LanFrameLayout::CommandOffset));
}

quint16 lanSequenceOf(const QByteArray &frame)
{
    return qFromLittleEndian<quint16>(frame.constData() + LanFrameLayout::SequenceOffset);
}

bool lanRequestsData(quint8 command) { return (command & 0x0F) == 1; }

VersionBytes lanVersionOf(const QByteArray &frame)
{
    VersionBytes version;
    std::memcpy(version.data(), frame.constData() + LanFrameLayout::VersionOffset, version.size());
    return version;
}

QByteArray lanBuildFrame(quint8 command, const QByteArray &body)
{
    QByteArray frame(LanFrameLayout::HeaderSize, '\0');
    std::memcpy(frame.data(), LanFrameLayout::Magic, LanFrameLayout::MagicSize);
    const VersionBytes version = gfnbVersionBytes(true);
    std::memcpy(frame.data() + LanFrameLayout::VersionOffset, version.data(), version.size());
    qToLittleEndian<quint32>(quint32(LanFrameLayout::HeaderSize + body.size()),
                             frame.data() + LanFrameLayout::TotalLengthOffset);
    frame[LanFrameLayout::CommandOffset] = char(command);
    return frame + body;
}

QByteArray lanBuildChunk(quint8 command, quint16 sequence, quint8 flag, const QByteArray &payload)
{
    QByteArray head(LanFrameLayout::ChunkHeaderSize - LanFrameLayout::HeaderSize, '\0');
    qToLittleEndian<quint16>(sequence, head.data());
    head[2] = char(flag);
    return lanBuildFrame(command, head + payload);
}

QString lanHex(quint8 value)
{
    return QString::number(value, 16).toUpper();
}
