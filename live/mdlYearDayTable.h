#pragma once
// The annual day tables: which pattern runs on each day of a span of years, computed from the
// project database; the merge of the unit's ten-year table into the special days (tblYear);
// the days that changed since the last merge; and the marks string the annual calendar draws
// its shift, pause and today marks from.
//
// A day table is one byte a day (a pattern number 0-99, or 0xFF) from 1 January of its first
// year. Where it travels (schedule image, year frames, the unit's export) one BCD byte, the
// first year - 2000, stands before 3,653 day slots.

#include <QByteArray>
#include <QByteArrayView>
#include <QDate>
#include <array>
#include <cstdint>
#include <functional>

class Database;

constexpr int kYearDayTableSize = 3654;   // the BCD first year and 3,653 day slots
constexpr int kYearDayTableFrameOffset = 21;   // where the table stands in the 0x62 frame
constexpr std::uint8_t kUnchangedDay = 0xFF;

// The day table of firstYear .. lastYear from the database. Unless realToday is set, today's
// byte is 0xFF.
QByteArray fnsMakeDayTable(Database &schedule, int firstYear, int lastYear, bool realToday, const QDate &today);

// Writes the unit's days into tblYear where they differ from the image's: imageTable and
// unitTable are each a BCD first year and day bytes. Days before 1 January of startYear are not
// compared when both tables start in the same year; when the unit's table starts later, the
// image's is lengthened by the computed days of the unit's last year. A differing day gets
// the unit's pattern and an empty comment. `yield` runs after every day compared. All or
// nothing: false, with tblYear as it was, on any failure (a table too short for its span too).
bool fnfMergeDayTables(Database &schedule, QByteArrayView imageTable, QByteArrayView unitTable, int startYear,
                       const QDate &today, const std::function<void()> &yield = {});

// The live annual screen's side of it: the table it loaded after its last merge and whether
// the operator changed today's special day since.
struct LiveYearDays {
    QByteArray loaded;
    bool todayChanged = false;
};

// The merge with the unit's 0x62 frame; on success the loaded table becomes that of startYear
// .. startYear + 9 and today counts as unchanged again.
bool fnfMergeUnitDayTable(Database &schedule, QByteArrayView imageTable, QByteArrayView unitFrame, int startYear,
                          const QDate &today, LiveYearDays &days, const std::function<void()> &yield = {});

// The unit-data annual view's merge: the image's and the unit's tables of an exported schedule
// file; on success `yearMarkData` becomes the marks of the file's shift and pause table and
// its today (its flags byte from the stored day).
bool fnfMergeExportDayTable(Database &schedule, QByteArrayView exportFile, int startYear, const QDate &today,
                            QByteArray &yearMarkData, const std::function<void()> &yield = {});

// The day bytes to send as 0x64: the computed table of startYear .. startYear + 9 with every
// day equal to the loaded table's turned 0xFF. Today is sent only when it was changed.
QByteArray fnsChangedDayTable(Database &schedule, int startYear, const QDate &today, const LiveYearDays &days);

// YearMarkData (210 bytes): 0-20 zero, 21-200 the shift and pause table, 201-204 today in BCD,
// 205-208 zero, 209 today's flags byte (0 no mark). A short table leaves the rest end marks.
constexpr int kYearMarkDataSize = 210;
QByteArray gfnYearMarkData(QByteArrayView shiftPauseTable, const std::array<std::uint8_t, 4> &todayBcd,
                           std::uint8_t todayFlags);
