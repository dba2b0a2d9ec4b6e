#pragma once
// Where a make writes its files: the folder the operator picked (or the private folder the
// files for the unit are built in) and the drive that folder lies on, decided once from the
// pick. Every check and write of the make takes this one value, so the readiness, the write
// protection and the room are those of the folder's own drive, whatever the drive box shows.

#include <QString>

struct MakeTarget {
    QString folder;  // "/" separators, ending in the separator
    QString root;    // the root of the drive holding the folder; empty when it lies on none
};

// The target of a folder as picked, in either separator form.
MakeTarget makeTargetOf(const QString &folder);
