#pragma once
// Where a program keeps its files. It reads what it was shipped with in the folder it was
// installed in, the folder of its executable. Its own files (the master database, the working
// project, the lock, the logs, the working copies) it writes into the program folder,
// gsAppPath: the installed folder where the account may write it; otherwise the account's own
// folder under its data folder, one per program, made at the first start with a copy of the
// shipped master database. So an administrator installs the programs once for every account,
// and each account keeps its own settings.

#include <QString>

// Settles gsAppPath and shippedFolder for a program installed in `installedFolder`, the
// account's data folder being `dataFolder`. True when the program may go on; false once it
// was told, in one message naming the cause and the file, that neither folder can be written.
bool settleProgramFolder(const QString &installedFolder, const QString &dataFolder);

// The path of a file the program only reads, in the folder it was installed in.
QString shippedFilePath(const QString &name);

// Whether the developer's marker "frmMain.frm" lies beside the program.
bool hasDeveloperMarker();
