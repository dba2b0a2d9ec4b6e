#pragma once
// The rules of the start-of-setting dialog (frmSettingNew), apart from its widgets: how each
// way fills the work tables and the registration values before the list editor opens, and the
// conversion between the registration values of the program state and those the file writer
// and readers take.

#include "qztool/adapters/QzRegistrationFile.h"

#include <QByteArray>
#include <QString>

class Database;

// The registration values of gQz(), the one home of them (gsbApplyRegistrationValues takes
// them back).
QzRegistrationValues qzRegistrationValues();

// Empties tblSettingQZ and tblRemoteData.
void qzEmptyListTables(Database &work);

// A new list: empty tables; the unit keeps its network settings, the adapters use the unit's
// address of the network settings and port 56010 (keep-alive and log mode stay).
void qzStartNewList(Database &work);

// Reads a registration file the operator chose and checks it whole: a file that cannot be
// read, is too short or is no registration file ("QZRG") throws QvrError (53, 70, 75, or 321).
// Nothing changes here.
QByteArray qzReadChosenRegFile(const QString &chosenFile);

// Takes a checked registration file as the list to edit: tblSettingQZ is read from it and
// tblRemoteData emptied in one transaction, then it becomes "QZ-NET.DAT" and the values are
// taken from it. A database failure (DbError) leaves the tables, "QZ-NET.DAT" and the values as
// they were; a failed replace of "QZ-NET.DAT" (QvrError) leaves that file and the values.
void qzTakeRegFile(Database &work, const QByteArray &bytes);
