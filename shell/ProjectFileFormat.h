#pragma once
// The bytes of a project file (".qvp": the 64-byte header, then the compacted project
// database) and the checks a file must pass before it is taken as the project: a project file,
// or a schedule file "SCHEDULE.DAT", whose database starts at 65536.

#include <QByteArray>
#include <QByteArrayView>
#include <QDateTime>
#include <QString>

namespace ProjectFileFormat {

constexpr int kHeaderSize = 64;
constexpr qint64 kScheduleDatabaseOffset = 65536;
constexpr int kScheduleNameBytes = 20;

// The 20 bytes of the header's schedule name: the name in code page 932, padded with blanks and
// cut at 20 bytes (a double-byte character the cut would split is left out whole).
QByteArray scheduleNameField(const QString &scheduleName);

// The whole file as written before its header is stamped: "ERROR!  " as the model tag (an
// interrupted save is refused when opened), "SCHL" or "DATA", the program's version, the BCD
// time, the schedule name, then the database.
QByteArray projectFileImage(const QByteArray &database, bool schoolMode, const QDateTime &written,
                            const QString &scheduleName);

// What the checks found. On success databaseOffset says where the database starts.
struct SourceCheck {
    bool accepted = false;
    qint64 databaseOffset = 0;
    QString detail;   // why it was refused
    QString fileType; // the four type characters read (for the edition box)
};

// Checks a file by its lower-case extension, its size and its first bytes (fewer than 64 count
// as zeros) against the edition.
SourceCheck checkProjectSource(const QString &extension, qint64 fileSize, QByteArrayView head, bool schoolMode);

// The box that tells the operator a file of the other edition, or a firmware file, was chosen;
// empty for any other type.
QString editionBoxText(const QString &fileType, const QString &path);

// The header's BCD time as "yyyy/MM/dd HH:mm:ss", empty when it is no time.
QString headerTimeText(QByteArrayView head);

} // namespace ProjectFileFormat
