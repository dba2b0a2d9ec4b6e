#pragma once
// The rules of the start-of-setting dialog (frmSettingNew), apart from its widgets: how each
// way fills the work tables and the registration values before the list editor opens, and the
// conversion between the registration values of the program state and those the file writer
// and readers take.

#include "qztool/adapters/QzRegistrationFile.h"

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

// Opens a registration file the operator chose: it is read and checked whole first, so a file
// that cannot be read, is too short or is no registration file ("QZRG") throws QvrError (53,
// 70, 75, or 321) with the tables, "QZ-NET.DAT" and the values untouched. Otherwise the file
// becomes "QZ-NET.DAT", tblSettingQZ and the values are read from it and tblRemoteData is
// emptied.
void qzOpenRegFile(Database &work, const QString &chosenFile);
