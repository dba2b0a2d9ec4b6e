#pragma once
// Which day patterns, chimes and messages a project uses, and the pattern, chime and message
// grids that show it. The usage tables (tblUsePattern, tblUseChime, tblUseMessage) are rebuilt
// from every place that can refer to a number, so editors can colour their lists and the
// device-data builder knows what the unit needs.
//
// Every routine works on the open project database and lets database errors through to the
// caller's handler.

#include <QString>
#include <array>
#include <cstdint>

class Database;
class SpreadGrid;

// Indexed by pattern number 0-99 or channel; index 0 is never in use.
using PatternUse = std::array<bool, 100>;
using ChimeUse = std::array<std::uint8_t, 32>;
using MessageUse = std::array<std::uint8_t, 100>;
using PatternTotals = std::array<std::int16_t, 100>;

// Bits of a chime's or message's usage byte.
namespace UseBit {
constexpr std::uint8_t Program = 1;   // a fixed-time step (general edition: also BGM, interval)
constexpr std::uint8_t Remote = 2;    // a remote broadcast within the remote-input count
}

// Number-cell colours (0x00BBGGRR) of the filled grids.
namespace UseColour {
constexpr std::uint32_t Grey = 0xE2E2E2;        // every cell first; a number not in use stays so
constexpr std::uint32_t LightRed = 0xC0C0FF;    // pattern a calendar uses
constexpr std::uint32_t LightBlue = 0xFFC0C0;   // pattern with content; sound used by a program
constexpr std::uint32_t LightYellow = 0x80FFFF; // sound used by remote broadcasts only
constexpr std::uint32_t LightGreen = 0xA0FFA0;  // sound used by both
constexpr std::uint32_t GreyText = 0x808080;    // the "none" row of a pick list
}

// The number-cell colour of a chime's or message's usage byte.
std::uint32_t useByteColour(std::uint8_t use);

// Rebuild a usage table and hand its content back. A number whose usage row is missing gets
// its row added.
void gsbGetUsePattern(Database &gdbSchedule, PatternUse &used);
void gsbGetUseChime(Database &gdbSchedule, ChimeUse &used);
void gsbGetUseMessage(Database &gdbSchedule, MessageUse &used);

// Pattern grid: one row per pattern. The full list has pattern p in row p + 1 (column 1 holds
// the grid's own numbering); the content list lists pattern 0 (in row 1, named or not) and
// the patterns with content in rows 1, 2, ... with their number in column 1. The short form shows number and name only;
// the full form adds the unit label, the content flag, the total time and the usage flag
// (columns 4-6 shown in debug mode only).
void gsbFillPatternGrid(Database &gdbSchedule, SpreadGrid *grid, bool shortForm, bool contentList);

// Chime and message grids. List form 0 lists channels 1-31 (1-99) in rows 1-31 (1-99) with
// their usage colours; list form 1 adds channel 0 in row 1 (each channel one row lower), for
// pickers that offer "none". The compact layout shows the unit label in place of the comment.
void gsbFillChimeGrid(Database &gdbSchedule, SpreadGrid *grid, int listForm, int compact);
void gsbFillMessageGrid(Database &gdbSchedule, SpreadGrid *grid, int listForm, int compact);

// totals[p] = the stored total on-air minutes of pattern p; patterns without a row keep the
// caller's value.
void gsbGetPatternTotalTime(Database &gdbSchedule, PatternTotals &totals);

// The year and month of a date text ("yyyy/m/d" or ISO), clamped with a beep into the ten-year
// span from giStartYear: before it gives January of the first year, after it the month
// lastFirstMonth of the last year. Throws QvrError (type mismatch) for a text that is no date.
void gsbClampYearMonth(const QString &dateText, int &year, int &month, int lastFirstMonth);
