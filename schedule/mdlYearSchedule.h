#pragma once
// The annual-calendar controller behind the offline, live and export calendars: six months
// side by side, one grid each, over the ten-year span from giStartYear. It lays the months out,
// navigates (year and month lists, today, six months on or back), keeps the screen busy while
// it fills the grids, zooms one month, shows each day's text as a tool tip, paints special days
// with the pattern palette, and marks the days the unit has shifted or paused.
//
// Month grids: columns 1-7 Sunday to Saturday, row 0 the header; week w (1-6) takes rows
// 2w - 1 (day numbers) and 2w (the day's pattern). Each grid's Tag holds its month as "yyyy/m/".

#include <QString>

class SpreadGrid;
class YearScreen;

enum YearMoveKind { ymToday = 1, ymNextMonths = 2, ymBeforeMonths = 3 };

// ---- layout and navigation

// Design of one month grid (done once, when the screen is built): 7 day columns with the
// weekday headers, 12 rows, no row headers, read-only.
void gsbSetUpMonthGrid(SpreadGrid &grid);

// Start-up of the offline (schedule mode 4) and live (5) calendars: places the screen beside
// room for the palette and disables it, prepares the palette's mode and place, the legends,
// the rest-day warning flags, the grid metrics and the date on cmdToday. False when the
// non-broadcast-day setting cannot be read (already reported); the screen then cannot open.
bool gsbInitYearForm(YearScreen &screen, int scheduleMode);
// Fills the year list with the span and shows the months around today (drawn afresh).
void gsbFillYearList(YearScreen &screen);
// The operator chose a month or a year in the lists.
void gsbYearMonthChanged(YearScreen &screen);
void gsbYearYearChanged(YearScreen &screen);
// Today, the next or the previous six months (YearMoveKind); draws once.
void gsbShowYearMonths(int kind, YearScreen &screen);
// Lays the six months out from miNowYear / miNowMonth and fills them (refresh).
void gsbDrawYearMonths(YearScreen &screen);
// "前の６ヶ月" and "次の６ヶ月" follow `enabled`, save at the ends of the span: no months
// before January of the first year, none after the six from July of the last.
void gsbEnableSixMonthButtons(YearScreen &screen, bool enabled);
// Begins (false) or ends (true) a busy period: controls, palette and screen follow.
void gsbEnableYearForm(YearScreen &screen, bool enabled);
// Zooms month grid i to twice its size, or back.
void gsbZoomYearMonth(YearScreen &screen, int i);
// On a mouse move over grid i (x, y in the grid's coordinates): the day's text as tool tip.
void gsbShowDayTip(YearScreen &screen, int i, float x, float y);
// Minimises and disables the screen and opens an editor of the recurring schedules (0-2).
void gsbOpenBaseEditors(YearScreen &screen, int index);
void gsbUnloadYearForm(YearScreen &screen);

// ---- painting and storage

// Fills the pattern cells of the six grids from the month-calendar engine.
void gsbRefreshYearSchedule(YearScreen &screen);
// A click on a cell of grid i: registers or deletes the palette's choice on that day.
void gsbPaintYearCell(YearScreen &screen, int i, int col, int row);
// A block selected on grid i (column -1: whole rows; row -1: whole columns).
void gsbPaintYearBlock(YearScreen &screen, int i, int col1, int row1, int col2, int row2);
// The grid selects blocks only while the left button is held down on it.
void gsbYearGridStateOff(SpreadGrid &grid, Qt::MouseButton button);
void gsbYearGridStateOn(SpreadGrid &grid);
// "全て削除": after message 8, every special day.
void gsbDeleteAllSpecialDays(YearScreen &screen);
// Stars and tool-tip words for the days the unit shifted or paused (UnitShiftText). With
// todayChanged, today is no longer marked.
void gsbMarkUnitShiftDays(YearScreen &screen, bool todayChanged);
