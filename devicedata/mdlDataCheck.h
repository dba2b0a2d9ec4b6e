#pragma once
// The check of a project before its schedule file is made: data the unit cannot use (a blocking
// "警告") and data the operator may have forgotten (an advisory "注意"). The findings become the
// lines of the warning list; the result says whether that list has to be shown at all.

#include <QString>
#include <functional>
#include <vector>

class Database;

struct DataCheckLine {
    QString text;
    bool warning = false; // "警告": the schedule file cannot be made until it is put right
};

struct DataCheckResult {
    std::vector<DataCheckLine> lines;
    // False when the list must be shown. Some advisory lines do not mark it (no patterns at
    // all, no unit labels of any chime or message, no national holidays): alone they stay
    // unseen.
    bool fResult = true;

    bool hasWarning() const;
};

// "警告" and "注意": the kind column of the warning list.
QString gfnsDataCheckKindText(bool warning);

// What a write into the unit adds to the check: the sounds the unit would lack. A used chime
// 16-30 or message whose channel has no WAV file assigned and whose sound the unit does not hold
// is told (the unit would play nothing there).
struct UnitSoundState {
    // Whether a WAV file is assigned to a channel (grid 0: chimes 16-30, grid 1: messages 1-99).
    std::function<bool(int grid, int channel)> fnfIsSoundAssigned;
    // The unit's sample bytes of a sound id (chime channel, or 100 + message channel); 0 when it
    // holds none.
    std::function<qint32(int id)> mlUnitSoundLength;
};

// Checks the open project on the program's edition (gState().gfSchoolMode), rebuilding its usage
// tables on the way; with `unitSounds` (a write into the unit) also the sounds the unit would
// lack. Reports progress 11, 18, 19, 20 and 21 to the progress dialog; a cancel
// there throws InternalCancel. A project that uses the external chime in the general edition but
// lacks the clock-device setting is told with message 139 and ends in InternalCancel too.
// Database errors reach the caller.
DataCheckResult gfnCheckScheduleData(Database &project, const UnitSoundState *unitSounds = nullptr);

// The day patterns with a fixed-time step on the external chime (31), each once, ascending.
std::vector<int> gfnExternalChimePatterns(Database &project);

// False when every interval time of the pattern's interval broadcast (start, start + interval,
// ... while before its end) falls on one of its fixed-time steps; True otherwise, and for a
// pattern without an interval broadcast or without steps.
bool gfnfCheckIntervalSteps(Database &project, int pattern);
