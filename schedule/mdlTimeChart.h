#pragma once
// The time chart of a day pattern: a one-day strip in the host's picTimeChart with a band for
// chimes, one for messages and, in the general edition, one each for BGM periods and the
// interval broadcast. Each band is redrawn from the database when its part of the pattern
// changes.

#include <QColor>

class Database;
class DayStepHost;

namespace TimeChart {
constexpr int DayLeft = 1230;     // x of 00:00, in twips
constexpr int TwipsPerHour = 360;
constexpr int TwipsPerMinute = 6;
constexpr int BandHeight = 240;
constexpr int ChimeTop = 360;
constexpr int MessageTop = 600;
constexpr int BgmTop = 840;
constexpr int IntervalTop = 1080;
inline const QColor ChimeColour{255, 0, 0};
inline const QColor MessageColour{0, 0, 255};
inline const QColor BgmColour{255, 192, 160};
inline const QColor IntervalColour{160, 255, 160};

// x of h:m in twips; seconds do not count, 24:00 gives the right end of the day.
constexpr int x(int hour, int minute) { return DayLeft + TwipsPerHour * hour + TwipsPerMinute * minute; }
constexpr int DayRight = x(24, 0);
}

void gsbDrawChartFrame(DayStepHost &host);
void gsbDrawChartSteps(DayStepHost &host, Database &db, int patternNo);
void gsbDrawChartBgm(DayStepHost &host, Database &db, int patternNo);
void gsbDrawChartInterval(DayStepHost &host, Database &db, int patternNo);
// The whole chart of a pattern: frame, steps and, outside the school edition, the interval
// broadcast and the BGM periods.
void gsbDrawTimeChart(DayStepHost &host, Database &db, int patternNo);
