#pragma once
// The day-pattern engine's fixed-time steps: the rules a step must pass, its storage in
// tblBroadcast with joined chains ("連結放送"), the host's sorted step list, the three edit
// flags and the class or business time window. The engine works on the database its caller
// hands it (the project database or the live screen's session copy) and never opens or
// closes it.

#include "schedule/DayStepHost.h"

#include <QString>
#include <cstdint>

class Database;

// One step as the engine gathers it from the host.
struct BroadcastStep {
    int iPatternNo = 0;
    QString sTimeKey;       // key of the selected list row (empty row: empty)
    int iRowJoinSeq = 0;    // list column 7 of the selected row
    int iRowJoinFlg = 0;    // list column 8 of the selected row
    int iHour = 0;
    int iMinute = 0;
    int iSecond = 0;
    int iJoinSeq = 0;
    int iJoinFlg = 0;
    QString sComment;
    int iChime = 0;
    int iMessage = 0;
    int iMesRepeat = 1;
    int iTimeStamp = 0;
};

enum DayStepMode { dsJoin = 0, dsNew = 1, dsUpdate = 2 };

namespace DayStep {
constexpr int MaxSteps = 64;        // positions of the step list
constexpr int MaxChain = 20;        // rows sharing one time
constexpr int MinSpacing = 30;      // seconds between steps at different times
constexpr int DaySeconds = 86400;

// Columns of the step list.
enum Column { colTime = 1, colComment, colChime, colMessage, colRepeat, colKey, colJoinSeq,
              colJoinFlg, colTimeStamp };
}

// Engine-wide state: the time window (loaded when a host loads) and the edit flags.
struct DayStepState {
    std::int16_t gfTimeWindowUse = 0;
    std::int32_t glTimeWindowStart = 0;
    std::int32_t glTimeWindowEnd = 0;
    bool gfBroadcastEdited = false;
    bool gfBgmEdited = false;
    bool gfIntervalEdited = false;
};
DayStepState &gDayStepState();
void resetDayStepState();

// The time key: hour right-aligned in two characters, ":mm:ss". Sorts correctly as text.
QString gfnsTimeKey(int hour, int minute, int second);

// ---- rules ----------------------------------------------------------------------------------
bool gfnfCheckBroadcastStep(Database &db, int mode, DayStepHost &host, int &row, BroadcastStep &step,
                            bool &outside);
// The 30-second spacing as a rule: 0 when the time is free, else the message to show
// (149 within the pattern, 150/151 against another pattern across midnight).
int stepSpacingConflict(Database &db, int patternNo, int hour, int minute, int second,
                        const QString &previousKey);
bool gfnfCheckStepSpacing(Database &db, int patternNo, int hour, int minute, int second,
                          const QString &previousKey);
bool gfnfCheckJoinCount(Database &db, int patternNo, int hour, int minute, int second);
bool gfnfGetStepAtTime(Database &db, int patternNo, int hour, int minute, int second, int &joinFlg);
int gfniFindStepRow(DayStepHost &host, int hour, int minute, int second, int joinSeq);
bool gfnfInTimeWindow(int hour, int minute, int second, int joinSeq);
bool gfnfPeriodInTimeWindow(std::int32_t startSec, std::int32_t endSec);
// Loads the window from the out-of-hours warning of the local settings; false, with the window
// as it was, when the settings cannot be read (the failure has been reported by the store).
bool gfnfLoadTimeWindow();

// ---- storage and chains -------------------------------------------------------------------
// Each of these writes runs with its chain repairs in one transaction: a database error
// leaves the pattern as it was, is reported, and the call answers false.
bool gfnfAddBroadcastStep(Database &db, const BroadcastStep &step, DayStepHost &host);
bool gfnfUpdateBroadcastStep(Database &db, DayStepHost &host, const BroadcastStep &step);
bool gfnfDeleteStepRow(Database &db, DayStepHost &host, int patternNo, const QString &timeKey,
                       int joinSeq, bool ask);
// Deletes one step and repairs the chain it belonged to (gap closed, a lone survivor's flag
// cleared), as the delete command and the full-list insert both need; the list row is emptied.
bool gfnfDeleteStepWithChain(Database &db, DayStepHost &host, int patternNo, int listRow, bool ask);

void gsbSetJoinFlag(Database &db, int patternNo, int hour, int minute, int second, int joinFlg);
void gsbShiftJoinChain(Database &db, DayStepHost &host, const BroadcastStep &step, int delta);
void gsbResetLoneJoinFlag(Database &db, DayStepHost &host, const BroadcastStep &step);

// ---- the step list ------------------------------------------------------------------------
void gsbSetStepRow(DayStepHost &host, int row, const BroadcastStep &step);
// Sorts the list by time key and sequence, selects row (a negative row: the row of the step at
// that time and sequence, row 1 when there is none), shows it and focuses the first input.
void gsbSortStepList(DayStepHost &host, int row, int hour, int minute, int second, int joinSeq);
bool gfnfIsStepRowSelected(DayStepHost &host);
// Empties every cell of a list row.
void gsbClearStepRow(DayStepHost &host, int row);

// ---- edit flags ---------------------------------------------------------------------------
void gsbGetEditFlags(bool &steps, bool &bgm, bool &interval);
bool gfnfIsStepEdited();
void gsbSetEditFlags(bool steps, bool bgm, bool interval);
void gsbClearEditFlags();
