#pragma once
// What the live screens share around their session: where the session database lies, and the
// communicating dialog while they wait for the unit.

#include <QString>

// "QVR-NET.dat" in the program folder: the unit's project database as the session fetched it.
QString gfnsSessionDatabasePath();
class Database;
class QWidget;

// Opens the session copy into `session` unless it is open, and reads the unit's settings from it.
void gsbOpenSessionCopy(Database &session);
// The communicating dialog shown while a live screen waits for the unit, or hidden.
void gsbShowConnecting(bool shown);
// After a fault caught while the screen loads what it shows (the session copy kept back, a
// cause the clerk can act on): hides the dialog, tells the fault and closes the screen with its
// session, which has nothing left to show.
void gsbCloseOnCaughtError(QWidget *screen);
