#pragma once
// The texts of the communication log: command names, the header fields of a frame, its detail
// column, the session phase as a word and the line layouts. Widget-free; the session hub adds
// the lines to its list and to "TcpLog.log".

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTime>

// The name of a command for the log; "応答" is appended on the answering side of an exchange:
// data commands (low nibble 2) when the PC sent the frame, every other command when received.
QString gfnsCommandName(quint8 command, bool sent);

// Header fields of a frame as the log shows them (fields 4 to 9 of a frame line).
struct NetLogFields {
    QString code;        // first 12 characters of the frame as text
    QString version;     // a blank for a frame shorter than 16 bytes
    qint32 length = 0;   // the length field; 0 for a frame shorter than 21 bytes
    qint32 size = 0;     // the bytes actually in the frame
    QString command;     // "0xFB"; a blank for a frame shorter than 21 bytes
    QString commandName; // a blank for a frame shorter than 21 bytes
};
NetLogFields msbSplitFrameFields(const QByteArray &frame, bool sent);

// The detail column of a frame line, with " :" and the event name appended when one is given.
QString gfnsFrameDetail(const QByteArray &frame, bool sent, const QString &eventText = {});

// The session phase as a word ("Initialize" for 10); empty for a phase without one.
QString gfnsNetModeWord(qint32 netMode);

// "HH:mm:ss.zzz" of a time of day.
QString gfnsLogTime(const QTime &time);

// The twelve fields of a frame or error line, each followed by a TAB.
QString gfnsLogLineText(const QStringList &fields);
