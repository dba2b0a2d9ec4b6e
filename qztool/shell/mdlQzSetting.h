#pragma once
// The adapter tool's settings store over "Mastqz.dat": the local-setting rows that hold the
// network and monitoring settings, and the rebuild of the work database "QZTemp.dat" from the
// template tables. The named options are the shared gfnfGetOption/gfnfSetOption
// (core/mdlOption.h), which work on "Mastqz.dat" in the tool. A routine that gives false has
// reported its failure (gsbSettingDbError).

#include <QString>
#include <cstdint>

class DbError;

// Rows of tblLocalSetting in "Mastqz.dat".
enum QzLocalSettingNo : int {
    qlsMonitor = 2,
    qlsNetwork = 4,
    qlsPort = 5,
    qlsMonitorSpan = 6,
    qlsMonitorPort = 7,
    qlsKeepAlive = 8,
    qlsAlarmSound = 9,
    qlsTerminalPopup = 10,
    qlsRetrySpan = 11,
};

// Reads the rows into gQz() (network, unit address and port, monitoring, monitor interval and
// port, keep-alive, alarm, pop-up, re-registration interval; gbLogMode back to 0) and hands
// the stored monitoring choice of row 2 back unchanged, also while the LAN is off. On false,
// rowMissing (when given) tells a missing row apart from a store that could not be read.
bool gfnfGetNetworkSetting(std::uint8_t &storedMonitor, bool *rowMissing = nullptr);

// Writes the rows from gQz() and the option dialog's two check boxes (0 or 1). With the LAN off
// the stored monitoring choice stays as it was. All rows are written, or none.
bool gfnfSetNetworkSetting(std::uint8_t lanFlag, std::uint8_t monitorFlag);

// Deletes "QZTemp.dat" and builds it anew with copies of tblSettingQZ, tblMonitorQZ and
// tblRemoteData from "Mastqz.dat". False when it failed: a failure of the storage (a disk, a
// lock, a damaged file) has been told by its cause and the file; any other is reported as
// fatal, which ends the program.
bool fnfMakeWorkDatabase();

// "QZTemp.dat" in the program folder.
QString gfnsWorkDatabasePath();

// Tells a work database that cannot be opened or read while the tool runs (a failing disk,
// another program's lock, a file that is no database) by its cause and the file, once while the
// fault lasts: the monitor reads the file at each change the unit reports, unasked. The caller
// goes on without what it would have read; the file is built anew at the next start.
void gsbTellWorkDatabaseFault(const DbError &fault);
// The same for a fault a store met, where it is a refusal of the disk or another program's lock;
// false, with nothing told, for a failure of any other kind, which is the caller's to tell.
bool gsbTellWorkDatabaseRefusal(const DbError &fault);
// The work database was built or read again: a later fault is told anew.
void gsbWorkDatabaseRead();
