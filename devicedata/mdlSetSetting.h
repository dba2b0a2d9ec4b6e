#pragma once
// The rules behind the unit-settings screen, apart from its widgets: reading the rows it lists,
// writing one row with its check and its program-wide flags, the couplings between rows (the
// correction time follows the correction method, seconds and time signals must not be switched
// off under steps that use them, the external chime stays away from remote broadcasts while
// the clock device is in use), the remote-broadcast rows a count code puts in use, and the
// explanation of an item.

#include "devicedata/mdlSetting.h"

#include <QString>
#include <vector>

class Database;

// One row of tblSetting as the screen lists it.
struct SettingRow {
    int settingNo = 0;
    QString item;
    SettingValues values{};
    int kind = 0;
};

// The rows numbered up to 100, in number order.
std::vector<SettingRow> gfnLoadSettingRows(Database &gdbSchedule);

// Writes V1-V4 of the row whose item is `item` as the kind allows: a refused value is reported
// (not fatal) and nothing is written; unused bytes become 255 in `values`. The flags of rows 9,
// 10 and 11 (settingNo is the row being edited) follow V1 whether or not anything changed. True
// when the row was written (and gfEdited set); false when refused or unchanged. A missing item
// is a fatal error.
bool fnfWriteSetting(Database &gdbSchedule, int settingNo, const QString &item, int kind,
                     SettingValues &values);

// Which kind of step a time-unit or time-signal switch must not leave behind.
enum class StepMatch { WithSeconds, TimeSignal };
// True when no step of any day pattern is of that kind.
bool fnfNoStepMatch(Database &gdbSchedule, StepMatch match);

// True when no remote broadcast in use (rows 13..lastRow) starts or ends with the external
// chime (31); always true when none is in use (lastRow 12).
bool fnfNoRemoteExternalChime(Database &gdbSchedule, int lastRow);

// The correction time after one of its four combos was chosen: with NTP the end follows the
// start; otherwise an end before the start is pulled to the start (start edited) or the start
// pushed back to the end (end edited).
void gsbAdjustTimeRange(SettingValues &values, bool ntp, bool startEdited);

// Row 8 when the correction method switches to NTP (a single time 1:00) or away from it
// (the range 0:50-1:10).
constexpr SettingValues kNtpCorrectionTime{1, 0, 1, 0};
constexpr SettingValues kRangeCorrectionTime{0, 50, 1, 10};

// How the settings list shows the remote-broadcast rows of a count code (row 12, V1 0-3):
// the last selectable row and how many rows the list shows at a time.
struct RemoteRowsLayout {
    int lastRow;
    int visibleRows;
};
RemoteRowsLayout gfnRemoteRowsLayout(int countCode);

// The explanation of an item from "Master.dat" in the program folder; a missing item is
// reported (not fatal) and gives an empty text.
QString gfnsSettingHint(const QString &item);
