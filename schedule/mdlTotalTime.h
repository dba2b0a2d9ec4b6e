#pragma once
// The total on-air time of a day pattern ("稼動時間", "総授業時間" in the school edition): spans
// opened by a step whose comment contains "開始" and closed by the next one containing "終了".

#include <QString>
#include <vector>

class Database;
class DayStepHost;

struct TotalTimeStep {
    int hour = 0;
    int minute = 0;
    QString comment;
};

// Minutes on air (0-1440) from the steps of one pattern, in any order; seconds do not count.
int totalOnAirMinutes(std::vector<TotalTimeStep> steps);
// Computes the pattern's total from tblBroadcast, shows it in lblTotalHour and lblTotalMinute
// and returns it.
int gfniShowTotalTime(Database &db, DayStepHost &host, int patternNo);
