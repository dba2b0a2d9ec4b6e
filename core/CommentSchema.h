#pragma once
// The preset-comment tables of "Comment.dat": sixteen tables of one form, a school and a
// general one for each kind of name the screens offer presets for.

#include <QStringList>

class Database;

// The table names in the order the start-up checks open them.
const QStringList &commentTableNames();

// Creates the sixteen tables, empty, in db.
void createCommentTables(Database &db);
