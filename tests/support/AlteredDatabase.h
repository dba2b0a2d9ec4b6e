#pragma once
// Project databases whose structure was changed behind the program's back, for the tests of
// the check every opened or received project passes.

#include <QByteArray>
#include <QString>

// `database` (the bytes of a database file) after `script` has run on it.
QByteArray alteredDatabase(const QByteArray &database, const QString &script);

// tblChime without its column fldCommentQVR.
inline const QString kChimeWithoutColumn = QStringLiteral("ALTER TABLE tblChime DROP COLUMN fldCommentQVR;");
// tblYear with every column and row but without its key (fldYear, fldMonth, fldDay).
inline const QString kYearWithoutKey = QStringLiteral(
    "CREATE TABLE tblYearLoose (fldYear SMALLINT, fldMonth SMALLINT, fldDay SMALLINT, fldComment TEXT, fldPattern TINYINT);"
    "INSERT INTO tblYearLoose SELECT fldYear, fldMonth, fldDay, fldComment, fldPattern FROM tblYear;"
    "DROP TABLE tblYear;"
    "ALTER TABLE tblYearLoose RENAME TO tblYear;");
