#pragma once
// BGM periods (tblBgm, at most six a pattern, never overlapping) and the interval broadcast
// (tblInterval, at most one a pattern) of a day pattern in the general edition, and the texts
// by which the host's BGM/interval list shows them.

#include <QString>
#include <array>

class Database;
class DayStepHost;

// One BGM period or the interval broadcast as the host's entry point gathers it.
struct BgmIntervalStep {
    int iPatternNo = 0;
    int iStartHour = 0, iStartMinute = 0, iStartSecond = 0;
    int iEndHour = 0, iEndMinute = 0, iEndSecond = 0;
    QString sOldStartKey;   // the selected list row's period (empty for an empty row)
    QString sOldEndKey;
    QString sComment;
    int iMessage = 0;       // BGM source; 0 is the unit's external input
    int iInterval = 0;
    std::array<int, 6> iBroadcast{};   // interval messages, packed from the first
};

// False, after message 10, when the period overlaps another of the pattern (the one it
// replaces excluded); periods may touch.
bool gfnfCheckBgmOverlap(Database &db, const BgmIntervalStep &step);
bool gfnfSaveBgm(Database &db, DayStepHost &host, const BgmIntervalStep &step, bool outside);
bool gfnfDeleteBgm(Database &db, DayStepHost &host, int patternNo, const QString &startKey,
                   const QString &endKey);
bool gfnfSaveInterval(Database &db, DayStepHost &host, const BgmIntervalStep &step, bool outside);
bool gfnfDeleteInterval(Database &db, DayStepHost &host, int patternNo);

QString gfnvBgmListText(const QString &comment, int message);
QString gfnvIntervalListText(int interval, const std::array<int, 6> &messages);
