#pragma once
// A transaction over several database files (a file with others attached) keeps a master
// journal beside its main file ("<file>-mj…") while it commits, and each file's journal names
// it. A run killed then leaves them all behind. SQLite rolls such a journal back only while
// its master journal is there: without it, it takes the transaction as committed and keeps
// the half-written files.

#include <QString>

// For every master journal left in `folder`: opens for writing each database file it names
// that still exists (which rolls its journal back, after which SQLite usually removes the
// master journal itself), then removes the master journal unless a journal beside one of
// those files still names it.
void rollBackInterruptedTransactions(const QString &folder);
