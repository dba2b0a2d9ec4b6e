#pragma once
// The tables of a schedule project database ("QVR-PC.dat", the session copies) and of the
// template copies in "Master.dat": one place that knows their fields, types and keys.
// Widths are declared as SMALLINT (16-bit), TINYINT (byte), BOOLEAN (flag stored 0/1) and
// TEXT; SQLite does not enforce widths, the code that reads a field converts it.

#include <QByteArray>
#include <QStringList>

class Database;

// "Master.dat" keeps the explanation of each unit setting beside its template row; a project's
// tblSetting has every field but that one, so the project columns are a prefix of the template's.
enum class SettingHints { Without, With };

// The project tables in the order the start-up checks open the templates of "Master.dat".
const QStringList &projectTableNames();

// Creates every project table, empty, in db (which must hold none of them yet).
void createProjectTables(Database &db, SettingHints hints = SettingHints::Without);

// Fills every project table of db, empty, with the template rows of the database attached to
// db as `templates` ("Master.dat"): only db's own columns are copied, so the template's setting
// hints stay behind.
void copyProjectTemplates(Database &db, const QString &templates);

// Checks that the file at `path` is a whole, undamaged project database the program can work
// on: every page readable and consistent, the file as long as its pages at least, and every
// project table with the columns and the keys the tables above declare (the program's writes
// rely on those keys). Further tables, columns and indexes are allowed. Throws DbError: 3343
// not a database, 3049 damaged or a key missing, 3078 a table missing, 3265 a column missing.
void verifyProjectDatabase(const QString &path);
// The same check on the bytes of a database file, such as the database part of a schedule file.
void verifyProjectDatabaseImage(const QByteArray &bytes);
