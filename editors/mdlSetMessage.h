#pragma once
// The rules of the chime and message register over the project tables tblChime (one row for
// every channel 0-31, never added or removed) and tblMessage (row 0 and a row for each
// registered message 1-99). Channel 0 of either table is the "none" entry of the pickers and
// is never touched here. Every change sets gfEdited; an overwrite or a deletion is confirmed
// with the operator first (messages 5 and 1), and an answer No writes nothing.
//
// Database errors reach the caller.

#include <QString>

class Database;

namespace SoundRegister {
constexpr int kExternalChime = 31;   // shown as "外部"; its repeat is always 1
constexpr int kLastChime = 31;
constexpr int kLastMessage = 99;
}

// A chime row is empty with repeat 1 and no name and no label.
bool gfnfChimeRowEmpty(int repeat, const QString &name, const QString &label);

// Writes repeat, name and label of the chime, asking message 5 when the row is not empty.
// A missing row is a damaged project: it is reported as fatal, which ends the program.
bool fnfSetChime(Database &gdbSchedule, int channel, const QString &name, const QString &label, int repeat);
// Writes name and label of the message, adding its row when missing and asking message 5 when
// the row holds a name or a label.
bool fnfSetMessage(Database &gdbSchedule, int channel, const QString &name, const QString &label);
// Empties a chime that is not empty, after message 1; an empty chime only beeps.
bool fnfDeleteChime(Database &gdbSchedule, int channel);
// Removes a registered message's row, after message 1; an unregistered one only beeps.
bool fnfDeleteMessage(Database &gdbSchedule, int channel);

// Empties every chime 1-31 that is not empty; returns the number of rows changed.
int gfniClearAllChimes(Database &gdbSchedule);
// Removes every message row but row 0; returns the number of rows removed.
int gfniClearAllMessages(Database &gdbSchedule);
