#pragma once
// Making the schedule file "SCHEDULE.DAT" from a project database: the 65,536-byte schedule
// image, followed by the whole database so that the file opens again as a project.
//
// The image is made into "Temp.dat" in the program folder; gsbWriteScheduleFile then puts the
// finished file in place under its target name in one rename, with its header stamped and the
// database appended, so a failure at any step leaves an older schedule file as it was.

#include "devicedata/ScheduleImage.h"

#include <QString>

class Database;

// Every row of the project that the image carries.
ScheduleSource gfnReadScheduleSource(Database &project);

// Keeps setting row 101 on the first year of the image's span (gState().giStartYear), so the
// appended database names the same calendar; recreates a missing row. Marks the project
// edited when it changes anything.
void gsbStoreStartYear(Database &project);

// Writes the image of "QVR-PC.dat" in the program folder into "Temp.dat" there, the header
// naming the schedule (its first 15 bytes), the time of making and the ten years from
// gState().giStartYear. Progress goes to the progress dialog (25 to 81), and a cancel there
// throws InternalCancel with nothing written. Database and file errors reach the caller.
void gsbMakeScheduleImage(const QString &scheduleName);

// Writes the whole source file into the schedule file from offset 65536 (cutting whatever
// stood beyond it) and the schedule file's new length at offset 60. A schedule file shorter
// than its image is refused. File errors throw QvrError (70 permission denied, 75 otherwise).
void gsbAppendProjectDatabase(const QString &sourcePath, const QString &schedulePath);

// Makes `target` from a finished image file and the project database: image, stamped header
// (its sum over the image alone), database appended, then one rename over the target. The
// image file is removed once the target is in place.
void gsbWriteScheduleFile(const QString &imagePath, const QString &databasePath, const QString &target);
