#pragma once
// The account's documents folder, where the clerk keeps the school's files and the programs
// offer to put what they make for the clerk.

#include <QString>

// The documents folder the account's XDG user directories name, when it is there; otherwise the
// home folder, as the desktop's own tools answer. No folder is ever made for it.
QString documentsFolder();
