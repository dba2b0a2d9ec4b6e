#pragma once
// The named options (tblOption) of the running program's master database ("Master.dat", or
// "Mastqz.dat" in QVR-PCQZ). True when the item was read or written; on false the failure has
// been reported (gsbSettingDbError) and nothing was written.

#include <QString>

bool gfnfGetOption(const QString &item, QString &value);
// Replaces the value of an existing item; never adds one.
bool gfnfSetOption(const QString &item, const QString &value);
