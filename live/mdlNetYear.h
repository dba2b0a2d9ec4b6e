#pragma once
// What the live annual screen sends the unit beside its requests: the changed days (the 0x64
// body) and the rebuilt schedule file "Work.dat", and what it keeps once the unit has taken
// them. The files lie in the program folder: "network.tmp" (the unit's schedule file as the
// session downloaded it), "QVR-NET.dat" (its database), "TempNET.dat" (the screen's working
// copy), "Work.dat".

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QString>

class Database;
struct LiveYearDays;

// The body of 0x64: BCD(startYear - 2000) and the days changed since the last load (every
// other day 0xFF), 3,654 bytes whatever the span's length.
QByteArray gfnYearSendBody(Database &schedule, int startYear, const QDate &today, const LiveYearDays &days);

// The schedule image of "Work.dat" before its header is stamped: the unit's image as
// `unitImage` holds it (its first 65,536 bytes), with the time of making at 24, the span at 56
// and 58, and at 52640 BCD(startYear - 2000) and `dayTable`, 0xFF filling its 3,653 slots.
// Throws QvrError when `unitImage` is shorter than an image.
QByteArray gfnWorkImage(const QByteArray &unitImage, const QByteArray &dayTable, int startYear,
                        const QDateTime &made);

// Rebuilds "Work.dat" in `folder` from "network.tmp" and the working database `schedule`
// ("TempNET.dat", open): its day table of startYear .. startYear + 9 with today's real pattern,
// then the database compacted and appended. `schedule` is closed on the way (the file is
// compacted closed). The file is made under a scratch name and takes the name "Work.dat" only
// when whole; an older "Work.dat" is gone either way. Throws QvrError or DbError on any
// failure.
void gsbMakeWorkFile(Database &schedule, const QString &folder, int startYear, const QDateTime &made,
                     const QDate &today);

// After the unit took "Work.dat": "TempNET.dat" becomes "QVR-NET.dat", "Work.dat" becomes
// "network.tmp" and the session's file information, and "Work.dat" goes. Each copy replaces
// its target whole or not at all; a failed one throws QvrError before the file information
// is stored, so that the next load downloads the unit's file afresh.
void gsbAdoptSentSchedule(const QString &folder);
