#pragma once
// The commands of a step editor's buttons: new, join, change and delete of fixed-time steps,
// delete-all, and storing or deleting a BGM period or the interval broadcast. Each checks and
// asks first and then writes through the engine, which keeps the tables, the lists and the chart
// in step. Both editors call them: the offline one with its pattern (1-99), the live one with
// its working copy (above 99), whose steps carry no comment.

class Database;
class DayStepHost;

// mode: dsNew or dsJoin.
void gsbInsertBroadcastStep(DayStepHost &host, Database &db, int patternNo, int mode);
void gsbUpdateBroadcastStep(DayStepHost &host, Database &db, int patternNo);
// The selected steps: one asks before it goes, several ask once for all.
void gsbDeleteBroadcastStep(DayStepHost &host, Database &db, int patternNo);
// Every step of the pattern, on the hidden gesture only: the right button (2) released with
// exactly Shift and Ctrl held (3).
void gsbDeleteAllBroadcastSteps(DayStepHost &host, Database &db, int patternNo, int button, int shift);
void gsbSetBgmIntervalStep(DayStepHost &host, Database &db, int patternNo);
void gsbDeleteBgmIntervalStep(DayStepHost &host, Database &db, int patternNo);

// Mouse buttons and shift states as the commands take them.
namespace DayStepMouse {
constexpr int LeftButton = 1;
constexpr int RightButton = 2;
constexpr int Shift = 1;
constexpr int Ctrl = 2;
}
