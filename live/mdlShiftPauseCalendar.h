#pragma once
// The shift and pause lists read back as entries, and the month calendar beside them: every day
// of one month with the pattern the unit's schedule gives it, the days of a listed shift or
// pause (and today, when the unit reports one for today) starred, each day's tool tip naming
// its holiday or comment and the kinds that fall on it. The live time-shift screen and the
// unit-data shift view share these; the grid drawing is in ShiftPauseCalendar.h.

#include "live/mdlShiftPause.h"
#include "schedule/mdlMonthCalendar.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <array>
#include <cstdint>
#include <vector>

// The entry of a list row: 0 when the row is not complete (the outputs are left alone);
// otherwise its date-time (the time read with or without seconds), and for the pause list 9
// with 0 minutes, for the shift list its kind 1 or 2 (0 for any other) with the minutes,
// negative for an earlier shift.
std::uint8_t fnbGetListEntry(const ShiftPauseRow &row, ShiftPauseList list, QDateTime &when, int &minutes);

// The first row (1-based) whose date is `date`, not counting `skipRow` (-1 skips none); -1
// when there is none. Empty rows never match.
int fnlFindDateRow(const std::vector<ShiftPauseRow> &rows, const QDate &date, int skipRow);

constexpr int kCalendarRows = 12;   // a day-number row and a pattern row for each of six weeks
constexpr int kCalendarCols = 7;    // Sunday to Saturday

// One drawn month: cell texts and colours (0x00BBGGRR) by grid row 1-12 and column 1-7 (index
// 0 unused), and each day's tool tip (msDayText, by day 1-31).
struct MonthCalendarCells {
    int year = 0;
    int month = 0;
    std::array<std::array<QString, kCalendarCols + 1>, kCalendarRows + 1> text;
    std::array<std::array<std::uint32_t, kCalendarCols + 1>, kCalendarRows + 1> foreColour{};
    std::array<std::array<std::uint32_t, kCalendarCols + 1>, kCalendarRows + 1> backColour{};
    std::array<QString, 32> msDayText;
};

// The remembered month of a calendar: the first of the month as "yyyy/mm/".
QString gfnsCalendarMonthKey(int year, int month);
// "２０２４年　３月": the year, "年 ", the month and "月", in full-width characters.
QString gfnsCalendarMonthCaption(int year, int month);

// The month from the calendar engine: day numbers (Saturday blue, Sunday red, a holiday's flag
// colour), patterns as "OFF", empty or the number, each pattern cell on its source's colour.
MonthCalendarCells gfnMonthCalendarCells(int year, int month, const CalendarSources &sources);

// What marks a month: both lists, and today with its flags (0: today is not marked).
struct CalendarMarkSource {
    const std::vector<ShiftPauseRow> *shifts = nullptr;
    const std::vector<ShiftPauseRow> *pauses = nullptr;
    QDate today;
    int todayFlags = 0;
};

// Stars the pattern cell of each entry's day in the month (only a pattern above 0) and adds the
// entry's word ("繰上げ", "繰下げ", "休止") once to that day's tip; then today's cell when its
// flags are set (no word). An entry of another shift kind is not marked.
void sbMarkCalendar(MonthCalendarCells &cells, const CalendarMarkSource &marks);

// The pattern number the calendar shows for a day of its month (a starred cell read from its
// last three characters); 0 for "OFF", an empty cell or a day outside the month.
int fniCalendarPattern(const MonthCalendarCells &cells, int day);

// The first of the month `step` months from the shown one, held within January of firstYear
// and December of lastYear.
QDate gfndStepCalendarMonth(const QDate &shownFirst, int step, int firstYear, int lastYear);
