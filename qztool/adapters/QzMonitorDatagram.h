#pragma once
// The status datagrams between the main unit and the adapter tool. The unit sends a monitor
// information (the state of all 50 adapters) and state changes; the tool answers each with a
// 9-byte acknowledgement. Everything here is a pure function of the bytes.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QTime>
#include <array>
#include <cstdint>
#include <optional>

namespace QzMonitorLayout {
constexpr int Magic = 0;         // "QVRQZ"
constexpr int MagicSize = 5;
constexpr int Version = 5;       // major in the high four bits, minor in the low four
constexpr int Command = 6;
constexpr int DataLength = 7;
constexpr int Data = 8;
constexpr int HeaderSize = 8;
constexpr int AckSize = 9;
constexpr int MonitorInfoSize = 50;

// Within a state change record.
constexpr int AdapterLow = 0;    // adapter number = high × 16 + low
constexpr int AdapterHigh = 1;
constexpr int Sequence = 2;
constexpr int State = 3;
constexpr int Param1 = 4;
constexpr int Param2 = 5;
constexpr int Originator = 6;    // IPv4 address, state 16 from sources 2 and 3
constexpr int StateChangeSize = 10;
constexpr int StateChangeMinSize = 6;
constexpr int AdapterCount = 50;
}

enum QzMonitorCommand : std::uint8_t {
    qmMonitorInfo = 0x21,  // "監視情報"
    qmStateChange = 0x22,  // "状態変化"
};

enum QzAdapterState : std::uint8_t {
    qasNone = 0,
    qasNormal = 1,
    qasStartDetected = 2,
    qasIpDuplicate = 11,
    qasMacChanged = 12,
    qasConnectError = 14,
    qasBroadcast = 16,
    qasScheduleChanged = 177,
    qasSoundChanged = 178,
    qasMonitorCancelled = 255,
};

enum QzCancelReason : std::uint8_t {
    qcrRegisterMode = 160,
    qcrCheckMode = 161,
    qcrSettingChanged = 176,
    qcrRemoteOptionChanged = 177,
    qcrUnitOperated = 192,
};

// Broadcast sources (parameter 2 of state 16); 2 and 3 carry the originator's address.
namespace QzBroadcastSource {
constexpr std::uint8_t RemoteTerminal = 0;
constexpr std::uint8_t RemoteDevice = 1;
constexpr std::uint8_t LanManual = 2;
constexpr std::uint8_t Adapter = 3;
}

struct QzMonitorFrame {
    std::uint8_t version = 0;
    std::uint8_t command = 0;
    QByteArray data;
};

struct QzStateChange {
    int adapter = 0;              // 0: no adapter
    std::uint8_t sequence = 0;
    std::uint8_t state = 0;
    std::uint8_t param1 = 0;
    std::uint8_t param2 = 0;
    std::array<std::uint8_t, 4> originator{}; // only for state 16 from sources 2 and 3
};

// The outcome of checking one received datagram: the frame, or the error text to log.
struct QzDatagramCheck {
    std::optional<QzMonitorFrame> frame;
    QString errorText;
};

// Checks magic, length and command, then that the data fit the command: 50 bytes of monitor
// information, a state change of at least 6 bytes (10 for a broadcast with an originator) whose
// adapter number is at most 50. Never reads past the bytes given.
QzDatagramCheck qzCheckDatagram(QByteArrayView datagram);

// The record of a state change whose data passed qzCheckDatagram.
QzStateChange qzReadStateChange(QByteArrayView data);

// The program's version as the acknowledgement carries it: major × 16 + minor (1.00 gives 0x10).
std::uint8_t qzVersionByte(int major, int minor);

// The acknowledgement of a received command: "QVRQZ", version, command | 0x80, 1, 0x55.
QByteArray qzBuildMonitorAck(std::uint8_t command, std::uint8_t versionByte);

// "監視情報" for 0x21, "状態変化" for 0x22 (bit 7 ignored), else empty.
QString qzMonitorCommandLabel(std::uint8_t command);

// The datagram-log line (tab-separated, without line end) of a datagram in either direction;
// a short datagram gives the fields it has.
QString qzUdpLogLine(QByteArrayView datagram, const QTime &time);

// The debug-log line that follows it: direction, the command in hexadecimal and its label.
QString qzUdpDebugLine(QByteArrayView datagram);
