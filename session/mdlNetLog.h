#pragma once
// QVR-PC's texts of the communication log: its command names, the header fields and detail
// column of a frame as it shows them, and the session phase as a word. The layout they share
// with the adapter tool is link/LanLogText.h.

#include "link/LanLogText.h"

#include <QByteArray>
#include <QString>

// The name of a command for the log; "応答" is appended on the answering side of an exchange.
QString gfnsCommandName(quint8 command, bool sent);

NetLogFields msbSplitFrameFields(const QByteArray &frame, bool sent);

// The detail column of a frame line, with " :" and the event name appended when one is given.
QString gfnsFrameDetail(const QByteArray &frame, bool sent, const QString &eventText = {});

// The session phase as a word ("Initialize" for 10); empty for a phase without one.
QString gfnsNetModeWord(qint32 netMode);
