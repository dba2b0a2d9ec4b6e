#pragma once
// The lock that lets one instance of a program run on its program folder. It lies in that
// folder, so every account that shares the folder sees it (an account that keeps a folder of
// its own runs its own instance), and the lock of an instance that died is taken over whoever
// ran it; a running instance's lock never goes stale, however long it has run.

#include <QString>

#include <memory>

class QLockFile;

// False when a running instance holds the lock: `lock` is empty then. A folder in which no lock
// can be made does not keep the program from running.
bool gfnfLockInstance(std::unique_ptr<QLockFile> &lock, const QString &programFolder, const QString &fileName);
