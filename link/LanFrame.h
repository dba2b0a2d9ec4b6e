#pragma once
// The frame that both programs exchange with the main unit over TCP: a 21-byte header (tag,
// version, total length, command) and a body whose shape the command decides. This file holds
// the byte layout, the command, result and chunk-flag codes, and the table of the length the
// receiver requires of each command the unit may send.

#include "core/mdlCodec.h"

#include <QByteArray>
#include <QString>
#include <QtGlobal>
#include <optional>

namespace LanFrameLayout {
inline constexpr char Magic[] = "QVR-X740 LAN"; // compared byte for byte, case included
inline constexpr int MagicSize = 12;
inline constexpr int VersionOffset = 12;        // four VersionBytes
inline constexpr int TotalLengthOffset = 16;    // unsigned 32-bit, the whole frame
inline constexpr int CommandOffset = 20;
inline constexpr int HeaderSize = 21;           // the body starts here
// Result frame (23 bytes) and mode answer (24 bytes).
inline constexpr int ResultOffset = 21;
inline constexpr int DetailOffset = 22;
inline constexpr int UnitModeOffset = 23;
// Chunk header (24 bytes + payload) and chunk acknowledgement (25 bytes).
inline constexpr int SequenceOffset = 21;       // unsigned 16-bit
inline constexpr int ChunkFlagOffset = 23;
inline constexpr int ChunkHeaderSize = 24;
inline constexpr int AckResultOffset = 23;
inline constexpr int AckDetailOffset = 24;
// Date requests 0x41/0x43: BCD century, year, month, day.
inline constexpr int RequestDayOffset = 24;
}

// Command bytes. The low nibble gives most codes their role: 1 request data, 2 data from the
// unit, 3 request to send, 4 data to the unit, 5 delete.
namespace LanCommand {
inline constexpr quint8 cmdScheduleRecvRq = 0x11;
inline constexpr quint8 cmdScheduleRecv = 0x12;
inline constexpr quint8 cmdScheduleSendRq = 0x13;
inline constexpr quint8 cmdScheduleSend = 0x14;
inline constexpr quint8 cmdSoundRecvRq = 0x21;
inline constexpr quint8 cmdSoundRecv = 0x22;
inline constexpr quint8 cmdSoundSendRq = 0x23;
inline constexpr quint8 cmdSoundSend = 0x24;
inline constexpr quint8 cmdSoundDelete = 0x25;
inline constexpr quint8 cmdRemoteLogRecvRq = 0x31;
inline constexpr quint8 cmdRemoteLogRecv = 0x32;
inline constexpr quint8 cmdRemoteLogDelete = 0x35;
inline constexpr quint8 cmdTodayRecvRq = 0x41;
inline constexpr quint8 cmdTodayRecv = 0x42;
inline constexpr quint8 cmdTodaySendRq = 0x43;
inline constexpr quint8 cmdTodaySend = 0x44;
inline constexpr quint8 cmdShiftRecvRq = 0x51;
inline constexpr quint8 cmdShiftRecv = 0x52;
inline constexpr quint8 cmdShiftSendRq = 0x53;
inline constexpr quint8 cmdShiftSend = 0x54;
inline constexpr quint8 cmdYearRecvRq = 0x61;
inline constexpr quint8 cmdYearRecv = 0x62;
inline constexpr quint8 cmdYearSendRq = 0x63;
inline constexpr quint8 cmdYearSend = 0x64;
inline constexpr quint8 cmdManualBroadcast = 0x6C;
inline constexpr quint8 cmdScheduleSendRqYear = 0x73;
inline constexpr quint8 cmdScheduleSendYear = 0x74;
// Adapter tool only.
inline constexpr quint8 cmdQzSettingRecvRq = 0x81;
inline constexpr quint8 cmdQzSettingRecv = 0x82;
inline constexpr quint8 cmdQzSettingSendRq = 0x83;
inline constexpr quint8 cmdQzSettingSend = 0x84;
inline constexpr quint8 cmdQzMonitorEntry = 0x8A;
inline constexpr quint8 cmdRemoteEntryRecvRq = 0xD1;
inline constexpr quint8 cmdRemoteEntryRecv = 0xD2;
// Both programs.
inline constexpr quint8 cmdFileInfoRq = 0xA1;
inline constexpr quint8 cmdFileInfo = 0xA2;
inline constexpr quint8 cmdUnitAuth = 0xAA;
inline constexpr quint8 cmdActModeChange = 0xAB;
inline constexpr quint8 cmdTimeAdjust = 0xAC;
inline constexpr quint8 cmdConnectAuth = 0xFA;
inline constexpr quint8 cmdConnKeep = 0xFB;
inline constexpr quint8 cmdDisconnect = 0xFE;
}

// The unit's result byte. Anything below resOK is invalid.
namespace LanResult {
inline constexpr quint8 resOK = 0xF0;
inline constexpr quint8 resAbort = 0xF1;
inline constexpr quint8 resUnitBusy = 0xF2;
inline constexpr quint8 resAutoOnAir = 0xF3;
inline constexpr quint8 resManualOnAir = 0xF4;
inline constexpr quint8 resRemoteOnAir = 0xF5;
inline constexpr quint8 resSessionOver = 0xF6;
inline constexpr quint8 resNoSchedule = 0xF7;
inline constexpr quint8 resVersion = 0xF8;
inline constexpr quint8 resWriteError = 0xF9;
inline constexpr quint8 resReadError = 0xFA;
inline constexpr quint8 resDateMismatch = 0xFB;
inline constexpr quint8 resNoClock = 0xFC;
inline constexpr quint8 resInternal = 0xFD;
inline constexpr quint8 resDataError = 0xFE;
inline constexpr quint8 resAlarm = 0xFF;
}

namespace LanChunkFlag {
inline constexpr quint8 cfMore = 0x01;
inline constexpr quint8 cfLast = 0xF0;
inline constexpr quint8 cfAbort = 0xF1;
}

// Numbers of the link control's Error and ReceiveDataError events; any other Error number is
// a socket error passed through or a fault of the control's own handling.
namespace LanErrorCode {
inline constexpr int leNoHost = 1;
inline constexpr int leNotConnected = 2;
inline constexpr int leAlreadyConnected = 3;
inline constexpr int leConnectTimeout = 4;
inline constexpr int leSendTimeout = 5;
inline constexpr int leReceiveTimeout = 6;
inline constexpr int leBadHeader = 11;
inline constexpr int leBadCommand = 12;
inline constexpr int leBadLength = 13;
inline constexpr int leBadOrder = 14;
inline constexpr int leResult = 15;
}

// The fixed text of the link control's own errors 1-6 (empty for any other number), and the
// sCode it raises them with: 1 for the send and receive time-outs, 0 for the others.
QString lanErrorText(int number);
int lanErrorSCode(int number);

// How the receiver reads a frame of one command from the unit: its required length, and where
// its result, detail and sequence number come from.
enum class LanFrameGroup {
    Answer,       // result frame to a request: exactly 23, result/detail at 21/22
    UnitChunk,    // chunk from the unit: 25 or more, sequence = bytes 21-22 minus 1
    ChunkAck,     // unit's acknowledgement of our chunk: exactly 25, sequence 21-22, result 23
    UnitData,     // single data frame: exactly its own length
    Connection,   // answer to 0xFA: exactly 24
    KeepAlive,    // answer to 0xFB: exactly 24
    Disconnect,   // answer to 0xFE: any length
};

struct LanGroupRule {
    LanFrameGroup group;
    quint32 length;  // the required length, or the least one for UnitChunk and Disconnect
    bool atLeast;
    bool accepts(quint32 totalLength) const
    {
        return atLeast ? totalLength >= length : totalLength == length;
    }
};

// The group of a command the unit sends; nothing for a command the program does not list. The
// adapter commands exist only in the adapter tool.
std::optional<LanGroupRule> lanGroupOf(quint8 command, bool withAdapterCommands);

// Frame readers. The caller has checked that the frame is long enough for the field.
bool lanBeginsFrame(const QByteArray &bytes);           // at least 12 bytes, the magic first
bool lanIsMagicPrefix(const QByteArray &bytes);          // the first up to 12 bytes match it
quint32 lanTotalLength(const QByteArray &frame);         // needs 20 bytes
quint8 lanCommandOf(const QByteArray &frame);            // needs 21 bytes
quint16 lanSequenceOf(const QByteArray &frame);          // needs 23 bytes
// The unit answers a request ending in 1 with the data under the code plus one.
bool lanRequestsData(quint8 command);

// The unit's version, bytes 12-15 of its frame.
VersionBytes lanVersionOf(const QByteArray &frame);      // needs 16 bytes

// Frame writers: the header (tag, the fixed link version 1.20, total length, command) and the
// body.
QByteArray lanBuildFrame(quint8 command, const QByteArray &body = {});
// The sequenced form: chunk header (sequence, flag) and payload.
QByteArray lanBuildChunk(quint8 command, quint16 sequence, quint8 flag, const QByteArray &payload);

// Upper-case hexadecimal without leading zeros, as every frame text shows a byte.
QString lanHex(quint8 value);
