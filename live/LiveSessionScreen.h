#pragma once
// What the live screens share around their session: where the session database lies, and the
// communicating dialog while they wait for the unit.

#include <QString>

// "QVR-NET.dat" in the program folder: the unit's project database as the session fetched it.
QString gfnsSessionDatabasePath();
// The communicating dialog shown while a live screen waits for the unit, or hidden.
void gsbShowConnecting(bool shown);
