#pragma once
// The adapter tables and the files of their exchange with the main unit: the writer of the
// staging file "QZREGIST.tmp", the reader of a registration image "QZ-NET.DAT", and the reader
// of the unit's remote-broadcast registrations. The work database and the program folder come
// from the caller; nothing here reports an error itself, every failure reaches the caller.

#include "qztool/adapters/QzMonitorEvent.h"
#include "qztool/adapters/QzRegistrationFile.h"

#include <QByteArrayView>
#include <QDateTime>
#include <QString>
#include <functional>
#include <vector>

class Database;

namespace QzRegFileName {
inline const QString Staging = QStringLiteral("QZREGIST.tmp");
inline const QString UnitImage = QStringLiteral("QZ-NET.DAT");
}

// A step of a long operation: shows the position and returns true when the operator asked to
// stop (the progress dialog's mfnfWorking with no text).
using QzProgressStep = std::function<bool(int position)>;

// The rows of an adapter list table (tblSettingQZ or tblMonitorQZ) in ascending fldNum.
std::vector<QzAdapterRow> qzReadAdapterRows(Database &work, const QString &table);

// Writes "QZREGIST.tmp" in the program folder from tblSettingQZ and the registration values,
// reporting positions 4, 5, 6, 6, 7 and then 8 onwards one per adapter row (so the caller's
// maximum is the row count + 7). The file appears whole or not at all: a failure or a stop
// leaves an older staging file as it was. A stop throws InternalCancel.
void gsbMakeRegFile(Database &work, const QzRegistrationValues &values, const QString &programFolder,
                    const QzProgressStep &working, const QDateTime &now = QDateTime::currentDateTime());

// Replaces every row of an adapter list table (tblSettingQZ or tblMonitorQZ) by `rows`, inside
// the caller's transaction.
void qzReplaceAdapterRows(Database &work, const QString &table, const std::vector<QzAdapterRow> &rows);

// Reads "QZ-NET.DAT" in the program folder into the table (tblSettingQZ or tblMonitorQZ),
// replacing all its rows, and returns the registration values it carries. A file that is no
// registration image (QvrError 321), a missing file (53) or a database error leaves the table
// as it was.
QzRegistrationValues gsbReadRegFile(Database &work, const QString &programFolder, const QString &table);

// Stores the unit's remote-broadcast registrations (its 0xD2 answer) as the rows of
// tblRemoteData and returns the events to report: the use setting when not all 50 numbers are
// in use, and, in the check session (`remoteCheck`), every number whose state the unit flags,
// or else that nothing was found. A frame too short (QvrError 321) changes nothing.
std::vector<QzMonitorEvent> gsbReadRemoteData(Database &work, QByteArrayView frame, bool remoteCheck);
