#pragma once
// A transaction over several database files (a file with others attached) keeps a master
// journal beside its main file ("<file>-mj…") while it commits, and each file's journal names
// it. A run killed then leaves them all behind. SQLite rolls such a journal back only while
// its master journal is there: without it, it takes the transaction as committed and keeps
// the half-written files.

#include <QString>

// For every master journal left in `folder`: opens for writing each database file of `folder`
// whose journal it names (which rolls that journal back), then removes the master journal
// unless a journal beside one of those files still names it. Journals are taken by their file
// names in `folder`, wherever the master journal says they were (a copied folder's master
// journal names the original's files), and one whose header was never written names nothing,
// as SQLite reads it.
void rollBackInterruptedTransactions(const QString &folder);
