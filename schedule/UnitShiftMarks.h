#pragma once
// The days the main unit has moved earlier or later or paused, as the live and the export
// calendars mark them. The screen keeps the unit's shift and pause table with today's flags
// after it (210 bytes, `UnitShiftText`):
//   0-20     not read here (the frame header, or the bytes before the table in an export)
//   21-120   ten shift records of 10 bytes: 0-6 BCD date-time, 7 zero, 8 kind (1 earlier,
//            2 later), 9 minutes
//   121-200  ten pause records of 8 bytes: 0-6 BCD date-time, 7 zero
//   201-209  today: 201-207 BCD date (time 00:00:00), 208 zero, 209 today's flags (0 nothing)
// A record whose first byte is 0xFF ends its list.

#include "schedule/ShiftPauseTable.h"

#include <QByteArray>
#include <QDate>
#include <QString>
#include <vector>

namespace UnitShift {
constexpr int TodayFlagsByte = 209;
}

struct UnitShiftMark {
    QDate date;
    QString word;   // "繰上げ", "繰下げ" or "休止" for the day's tool tip; empty for today
};

// The marks in list order: shifts, pauses, then today when its flags are set. A record whose
// date is no valid BCD date (a damaged table) is skipped.
std::vector<UnitShiftMark> gfnUnitShiftMarks(const QByteArray &text);

// The pattern text of a marked day: a star and the number right-aligned in three places
// ("12" gives "* 12", "5" gives "*  5"). "OFF", an empty cell and a starred one stay as they are.
QString gfnsStarPatternText(const QString &cellText);

// The tool tip of a marked day: the word is added once, after a blank.
QString gfnsAddTipWord(const QString &tip, const QString &word);
