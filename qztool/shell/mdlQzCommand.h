#pragma once
// The adapter tool's own frames: the registration file as one 0x84 frame, and the monitoring
// registration or cancel 0x8A with its log line, both sent through the program's session.

#include "qztool/shell/QzProgramState.h"

#include <QByteArray>
#include <QString>

namespace qz {

// The 28-byte 0x8A frame (header left for the sender): the PC's address, the monitor port
// (little-endian) and the monitor interval when registering; seven zero bytes when cancelling.
QByteArray qzMonitorEntryFrame(bool fEntry, const IpBytes &localIp, quint16 port, quint8 span);

// The log line of a 0x8A: "ＱＺ監視登録：192.168.  1. 20-56011" or "ＱＺ監視解除".
QString qzMonitorEntryText(bool fEntry, const IpBytes &localIp, int port);

// A dotted IPv4 address as four bytes (the parts that do not read as a number give 0).
IpBytes qzIpBytes(const QString &dotted);

// Sends the file as one 0x84 frame; false when it cannot be read (a file the system refuses told
// by its cause and the file, any other failure reported as not fatal) or sent.
bool gfnfSendRegFile(const QString &path);

// Sends 0x8A, registering (true) or cancelling (false); gfMonitorEntry follows at once, and a
// cancel stops the monitor's watchdog.
void gsbSendMonitorEntry(bool fEntry);

} // namespace qz
