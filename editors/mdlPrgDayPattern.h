#pragma once
// The rules of the day-pattern list over tblDayPattern (at most one row per pattern 0-99: its
// name, unit label, content flag and total on-air minutes) and the pattern's content in
// tblBroadcast, tblBgm and tblInterval. Every change sets gfEdited; overwrites and deletions
// are confirmed with the operator first (messages 5, 7 and 1) and a refusal writes nothing.
//
// Database errors reach the caller; a copy is written whole or not at all.

#include <QString>

class Database;

// What fniDeletePattern did.
namespace PatternDeleted {
constexpr int Nothing = 0;
constexpr int NamesCleared = 1;   // name and label emptied, the content kept
constexpr int Removed = 2;        // the row (and its content) removed
}

// Names the pattern: a missing row is added (no content, total 0); a row with a name or a
// label is overwritten only after message 5.
bool fnfSetPattern(Database &gdbSchedule, int pattern, const QString &name, const QString &label);

// Deletes the pattern's row: with content, message 7 offers to delete the content too (Yes),
// to clear only name and label (No) or to stop (Cancel); without content, message 1. A
// pattern without a row only beeps.
int fniDeletePattern(Database &gdbSchedule, int pattern);

// Copies the source's content flag, total time and content to the destination, naming it
// with name and label. Message 22 when the source has no row; message 5 before an existing
// destination row is replaced.
bool fnfCopyPattern(Database &gdbSchedule, int source, int destination, const QString &name, const QString &label);

// The pattern's rows of tblBroadcast, tblBgm and tblInterval.
void sbDeletePatternStep(Database &gdbSchedule, int pattern);
// Replaces the destination's content by an exact copy of the source's, every column included.
// The caller holds the transaction.
void sbCopyPatternStep(Database &gdbSchedule, int source, int destination);

// Empties tblDayPattern (pattern 0 included) and the three content tables.
void gsbDeleteAllPatterns(Database &gdbSchedule);
