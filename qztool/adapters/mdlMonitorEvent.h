#pragma once
// What the status monitor shows for the unit's reports, as plain values: the look of a tile
// for an adapter state, the event of an adapter's state (with its category, alarm and pop-up),
// the event of a remote broadcast, the text of a cancellation by the unit, the watchdog's
// timeout text, and the address and log texts of the adapter list.

#include "qztool/adapters/QzMonitorDatagram.h"
#include "qztool/adapters/QzRegistrationFile.h"

#include <QColor>
#include <QString>
#include <cstdint>
#include <optional>

// One monitoring event as msbAddEventLog takes it.
struct QzMonitorNotice {
    QString text;
    int category = 64;
    bool alarm = false;
    bool popup = false;
    bool listed = true; // false: the debug and application logs only
};

// How a tile shows a state; an empty field leaves that part of the tile as it is.
struct QzTileLook {
    std::optional<QColor> back;      // an invalid colour: the system button face
    std::optional<QString> stateText;
    std::optional<int> picture;      // 0: hidden, else the picture of ilsStateIcon
};
QzTileLook qzTileLook(std::uint8_t state, bool designEnv);

// "No." + the adapter number in two full-width places + two blanks ("No.　５  ").
QString qzAdapterLabel(int adapter);

// The event of an adapter's state, given its state before this report; none when nothing is
// reported. A start needs its terminal (parameter 2) and is reported with the remote number of
// parameter 1.
std::optional<QzMonitorNotice> qzAdapterEventNotice(int adapter, std::uint8_t state, std::uint8_t previous,
                                                    std::uint8_t param1, std::uint8_t param2, bool terminalPopup);

// The event of a remote broadcast (state 16): start or stop, the remote number and the source.
QzMonitorNotice qzRemoteEventNotice(const QzStateChange &change, bool terminalPopup);

// "… ため、監視解除します。" for a cancellation by the unit.
QString qzCancelText(std::uint8_t reason);

// "監視タイムアウト  （無通信：３２秒間）".
QString qzTimeoutText(int seconds);

// The address as a tile shows it in address mode: each octet with one leading blank (" 192. 168. 0. 10").
QString qzTileIpText(const Ipv4Bytes &ip);

// The application-log line of one registered adapter: tab, "No.", the number in two full-width
// places, the comment in 30 bytes, the MAC address.
QString qzAdapterListLogLine(int number, const QString &comment, const std::array<std::uint8_t, 6> &mac);
