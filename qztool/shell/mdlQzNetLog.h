#pragma once
// The adapter tool's texts of the communication log: its command names (the shared ones and
// its adapter commands), the header fields and detail column of a frame, and the session
// phase as a word. Kept apart from QVR-PC's, which knows no adapter command.

#include "link/LanLogText.h"

namespace qz {

// The name of a command for the log; "応答" is appended on the answering side of an exchange.
QString gfnsCommandName(quint8 command, bool sent);

NetLogFields msbSplitFrameFields(const QByteArray &frame, bool sent);

// The detail column of a frame line; a received 0x82 or 0xD2 carries data, never a result.
QString gfnsFrameDetail(const QByteArray &frame, bool sent, const QString &eventText = {});

// "None", "Initialize", "Send", "Receive", "Change", "MonitorCancel"; empty for any other.
QString gfnsNetModeWord(qint32 netMode);

} // namespace qz
