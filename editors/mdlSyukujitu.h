#pragma once
// The national holidays in tblSyukujitu: one row per holiday, keyed by month and day code
// (1-31 a fixed day, 35 the equinox day, 36 the citizens' holiday rule under month 13, 41-87
// the n-th weekday), with three day patterns: the holiday itself, its substitute holiday and
// its date when it falls on a Sunday (255 not set). "Master.dat" keeps the defaults that a new
// project starts with.

#include <QString>
#include <vector>

class Database;

// The pattern fields a paint writes, added together.
enum SyukujituField { sfHoliday = 1, sfMonday = 2, sfSunday = 4, sfAll = 7 };

struct SyukujituRow {
    int month = 0;
    int code = 0;
    QString name;
    int syukujitu = 255;
    int monday = 255;
    int sunday = 255;
};

// A holiday with no substitute and no Sunday pattern of its own: the citizens' holiday rule
// and the n-th weekdays.
bool gfnfHolidayHasOnlyItsOwnPattern(int code);

// Every holiday in month and code order.
std::vector<SyukujituRow> gfnReadSyukujitu(Database &gdbSchedule);
bool gfnfSyukujituExists(Database &gdbSchedule, int month, int code);

// Register: each field of the mask takes the pattern. False when the holiday has no row.
bool gfnfSetSyukujituPattern(Database &gdbSchedule, int month, int code, int mask, int pattern);
// Erase: each field of the mask that differs takes the value (255). True when anything was
// written; a holiday whose three fields are all 255, or that has no row, is left alone.
bool gfnfClearSyukujituPattern(Database &gdbSchedule, int month, int code, int mask, int pattern);

// A holiday changed in the list: its month, code and name; its patterns stay (an n-th
// weekday's substitute and Sunday patterns become 255). False when the old row is gone.
bool gfnfChangeSyukujitu(Database &gdbSchedule, int oldMonth, int oldCode, const QString &name, int month, int code);
// A holiday entered anew: added with no pattern set, or, when its month and code exist, that
// holiday renamed with its patterns kept (an n-th weekday's substitute and Sunday patterns
// become 255).
void gsbAddSyukujitu(Database &gdbSchedule, const QString &name, int month, int code);
bool gfnfDeleteSyukujitu(Database &gdbSchedule, int month, int code);

// Replaces the project's holidays by the defaults of the master database. The school edition
// then turns the holidays, and the substitute and Sunday patterns of the fixed-day and equinox
// holidays, OFF. All or nothing: a failure leaves the project's list as it was.
void gsbReadSyukujituDefaults(Database &gdbSchedule, const QString &masterPath, bool schoolMode);
// Makes the project's holidays the defaults in the master database, with no pattern set. All
// or nothing: a failure leaves the defaults as they were.
void gsbSaveSyukujituDefaults(const QString &masterPath, const QString &projectPath);
