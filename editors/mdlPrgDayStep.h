#pragma once
// The step editor's own rule: committing its pattern's row of tblDayPattern (name, unit label,
// content flag, total on-air minutes) when the operator leaves or prints. Steps, BGM periods
// and the interval broadcast are already stored by the day-pattern engine as they are edited;
// only this row waits for the commit.

#include <QString>
#include <optional>

class Database;

struct PatternNames {
    QString name;
    QString label;
};

// Commits the row of `pattern` from what the editor shows. A row is added only when there is
// something to store (a name, a label or content); a changed name overwrites the stored one
// after message 21, and emptied names with no content left remove the row (after message 32
// when the names were changed in the editor). The content flag is rewritten after any edit of
// the content, the total only after an edit of the fixed-time steps. The engine's edit flags
// are cleared once the row is committed; a database error leaves them set and reaches the
// caller.
//
// Returns the stored names when the operator kept them (No to either question): the editor
// shows them again.
std::optional<PatternNames> gfnSavePatternHeader(Database &gdbSchedule, int pattern, const PatternNames &shown,
                                                 int totalMinutes, bool nameEdited);
