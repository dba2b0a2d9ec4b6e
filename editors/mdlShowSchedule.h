#pragma once
// The rules of the read-only schedule view: one month of the calendar with its totals of
// broadcast days and on-air minutes, the texts the view shows for them, and the four-month
// steps through the ten-year span.

#include "schedule/mdlMonthCalendar.h"
#include "schedule/mdlUsage.h"

#include <QString>
#include <cstdint>

// Months shown side by side; the last window of the span starts in September of its last year.
constexpr int kShownMonths = 4;
constexpr int kLastShownFirstMonth = 9;

struct ShownMonth {
    int year = 0;
    int month = 0;
    int days = 0;                 // length of the month
    MonthCalendar calendar;
    int dayCount = 0;             // days whose pattern has on-air time
    std::int32_t minutes = 0;     // the on-air minutes of those days
};

// totals[p] = the on-air minutes of pattern p (0 for a pattern without a row).
PatternTotals gfnShowPatternTotals(Database &gdbSchedule);

// The month `offset` months after year/month, composed from the sources, with its totals. A day
// counts when its pattern has on-air minutes; a day without a pattern (255) never does.
ShownMonth gfnShowMonth(int year, int month, int offset, const CalendarSources &sources,
                        const PatternTotals &totals);

// "２０２４年　１１月"
QString gfnsShowYearMonth(int year, int month);
// The weekday of a date as its one-character Japanese name ("日" ... "土").
QString gfnsShowWeekday(int year, int month, int day);
// "21日"
QString gfnsShowDayCount(int days);
// Hours, "時間 ", the minutes right-aligned in two places and "分": 725 gives "12時間  5分".
QString gfnsShowTotalTime(std::int32_t minutes);
// The row captions of the totals by edition: class days and time in the school edition,
// operating days and time in the general edition.
QString gfnsShowDayCaption(bool schoolMode);
QString gfnsShowTimeCaption(bool schoolMode);

// The first month of the window four months on (forward) or back from year/month, clamped with
// a beep into the span: never before January of the first year, never after September of the
// last.
void gsbShowStepMonths(int year, int month, bool forward, int &toYear, int &toMonth);
