#pragma once
// The account's documents folder, where the clerk keeps the school's files and the programs
// offer to put what they make for the clerk.

#include <QString>

// The documents folder the desktop names (XDG's), made when a fresh account has none yet; the
// home folder when it cannot be made.
QString documentsFolder();
