#pragma once
// Raw frame dumps of the link control in debug mode: one file per frame sent or received,
// holding exactly its bytes, in "SocketLog" under the program folder.

#include <QByteArray>
#include <QDateTime>
#include <QString>

// "Log-yyMMdd_HHmmss_zzz_NN-Send-0x41.dat": the time, the dump counter (two digits at least),
// the direction and the frame's command byte.
QString frameDumpName(const QDateTime &at, int counter, bool sent, quint8 command);

// Writes the bytes to the file of that name, creating "SocketLog" when it is missing. A dump
// that cannot be written is skipped: a folder that cannot be made has already been reported
// by the folder helper; any other failure is shown in the standard message box.
void writeFrameDump(const QString &name, const QByteArray &bytes);
