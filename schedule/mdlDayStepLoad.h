#pragma once
// Loading a day pattern into a step editor: the header, the step list, the BGM/interval list and
// the interval inputs, each read from the tables and drawn into the time chart as it goes.

class Database;
class DayStepHost;

// Number, name, unit label and total time of the pattern; an absent pattern shows empty names
// and a total of 0.
void gsbLoadPatternHeader(DayStepHost &host, Database &db, int patternNo);
// The pattern's steps in time and chain order, and their marks on the chart. A time-signal step
// shows as "時報" where time signals are in use and as an external chime where they are not;
// without seconds in use every step shows second 0.
void gsbLoadBroadcastGrid(DayStepHost &host, Database &db, int patternNo);
// Rows 1-6 the BGM periods in start order, row 7 the interval broadcast, and their bands.
void gsbLoadBgmIntervalGrid(DayStepHost &host, Database &db, int patternNo);
// The interval broadcast into its inputs; none gives all times 0, 15 minutes and no messages.
void gsbShowIntervalInputs(DayStepHost &host, Database &db, int patternNo);
