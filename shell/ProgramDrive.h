#pragma once
// The drive the program folder lies on, as the start-up checks need it: its free space and the
// name the operator knows it by. A stand-in over statvfs until the core's drive layer is there.

#include <QString>

// Bytes this process may still write on the file system holding the path; -1 when the path
// cannot be examined.
double programDriveFreeSpace(const QString &path);

// The mount point of the file system holding the path ("/" for the root file system).
QString programDriveRoot(const QString &path);
