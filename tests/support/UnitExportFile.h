#pragma once
// The unit's exported schedule "SCHEDULE.DAT" as the unit-data views read it, built from the
// program's own new project: everything FF but the header, the image's day table computed from
// that project (a weekday base in March, pattern 5, as of 2024/03/05), the unit's area filled at
// its offsets (its settings, the stored day 2024/03/05 with its shifts and pause, its day table)
// and the altered project appended.

#include <QByteArray>
#include <QDate>
#include <QString>

struct UnitExportFile {
    // From a copy of the project database at `newProject`; the day tables span `firstYear` and
    // the nine years after it.
    explicit UnitExportFile(const QString &newProject, int firstYear = QDate::currentDate().year());

    // The file, of schedule type `type` ("SCHL", "DATA", ...).
    QByteArray bytes(const char *type = "SCHL") const;

    // Writes `b` over `file` at `offset`.
    static void put(QByteArray &file, int offset, const QByteArray &b) { file.replace(offset, b.size(), b); }

    QByteArray imageTable;   // the image's day table
    QByteArray unitTable;    // the unit's own day table (empty: the image's)
    bool withShifts = true;  // the shift records (without: the pause on another day only)
    QByteArray projectBytes; // the appended project
};
