#pragma once
// The texts of a session hub's communication log that both programs write alike: the command
// names of the commands both know, the header fields of a frame, the detail column, the time
// of a line and the line layout. Each program keeps its own name table on top of the shared
// one and its own list of data frames whose result byte is data, not a result.

#include <QByteArray>
#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QTime>

using LanCommandNames = QHash<quint8, QString>;

// The names of the commands both programs send or receive.
const LanCommandNames &lanSharedCommandNames();

// The name of a command from `names` ("？？？？" for one it lacks); "応答" is appended on the
// answering side of an exchange: data commands (low nibble 2) when the PC sent the frame,
// every other command when it was received.
QString lanCommandName(const LanCommandNames &names, quint8 command, bool sent);

// Header fields of a frame as the log shows them (fields 4 to 9 of a frame line).
struct NetLogFields {
    QString code;        // first 12 characters of the frame as text
    QString version;     // a blank for a frame shorter than 16 bytes
    qint32 length = 0;   // the length field; 0 for a frame shorter than 21 bytes
    qint32 size = 0;     // the bytes actually in the frame
    QString command;     // "0xFB"; a blank for a frame shorter than 21 bytes
    QString commandName; // a blank for a frame shorter than 21 bytes
};
NetLogFields lanSplitFrameFields(const QByteArray &frame, bool sent, const LanCommandNames &names);

// The detail column of a frame line, with " :" and the event name appended when one is given.
// `dataFrames` are the commands whose received frames carry data where others carry a result.
QString lanFrameDetail(const QByteArray &frame, bool sent, const QString &eventText, const QSet<quint8> &dataFrames);

// "HH:mm:ss.zzz" of a time of day.
QString gfnsLogTime(const QTime &time);

// The twelve fields of a frame or error line, each followed by a TAB.
QString gfnsLogLineText(const QStringList &fields);
