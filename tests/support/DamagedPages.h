#pragma once
// A database file damaged as a failing disk damages one: the pages that hold a table's rows
// overwritten with zeros, the file's header, its schema and its indexes intact. It opens, and a
// count of a table's rows is still answered from an index, but the rows themselves cannot be read.

#include <QStringList>

// Zeros the first page of the rows of each of `tables` in the database file `path`.
void zeroTablePages(const QString &path, const QStringList &tables);
