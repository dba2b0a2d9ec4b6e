#pragma once
// Where a program keeps its files. It reads what it was shipped with in the folder it was
// installed in, the folder of its executable. Its own files (the master database, the working
// project, the lock, the logs, the working copies) it writes into the program folder,
// gsAppPath: a build folder serves as it is where the account may write it. An installed copy
// (a folder holding kInstalledMarker, which the install writes) is never written, whoever runs
// it, root included: each account, and a build folder it may not write, gets a folder of its own
// under its data folder, one per program, to which the start checks copy the shipped master
// database at the first start (masterDatabaseToCheck). So an administrator installs the programs
// once for every account, and each account keeps its own settings.

#include <QString>

// The file the install puts beside a program's shipped files.
inline const QString kInstalledMarker = QStringLiteral("INSTALLED");

// Settles gsAppPath and shippedFolder for a program installed in `installedFolder`, the
// account's data folder being `dataFolder` (empty only for a build folder: no account folder
// then). True when the program may go on; false once it was told, in one message naming the
// cause and the file, that it has no folder it may write.
bool settleProgramFolder(const QString &installedFolder, const QString &dataFolder);

// The path of a file the program only reads, in the folder it was installed in.
QString shippedFilePath(const QString &name);

// Whether the developer's marker "frmMain.frm" lies beside the program.
bool hasDeveloperMarker();

// Whether `folder` is the account's own program folder, one the clerk never sees.
bool isAccountProgramFolder(const QString &folder);

// Where a dialog for the clerk's own files (projects, sounds) starts when nothing better is
// known: the program folder of a build folder; with an account's own program folder, the
// account's documents folder, where the school's files are found again.
QString clerkFilesFolder();

// Whether the account's own program folder has no master database yet (its first start): the
// start checks then read the shipped one, which becomes the account's only once it passed them
// (adoptShippedMaster), so a damaged one is never copied.
bool awaitsShippedMaster();

// The master database the start checks: the program folder's own, or the shipped one while the
// account awaits it.
QString masterDatabaseToCheck();

// Copies the shipped master database into the account's program folder. Throws QvrError,
// naming the cause and the file, when it cannot.
void adoptShippedMaster();

// The text of a program folder the account may not write; `cause` names the cause and the file.
QString programFolderRefusedText(const QString &cause);
