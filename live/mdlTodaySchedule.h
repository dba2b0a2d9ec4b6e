#pragma once
// The unit's day as a working day pattern in the session database: a received day is written
// under the pattern number of the day + 100, taking the comments of the stored pattern where
// its steps and BGM periods are unchanged; the working pattern is turned back into a day to
// send. Widget-free: the screen shows the message a read returns.

#include "live/TodayScheduleData.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QDate>
#include <QString>

class Database;

constexpr int kEditPatternOffset = 100;

// What the screen keeps of the last received day.
struct TodayDayState {
    int ShowPatternNo = 0;    // the pattern the unit reported (0 none)
    int EditPatternNo = 0;    // the working copy, ShowPatternNo + 100 (0 none)
    int miTodayFlags = 0;     // the received flags byte
    bool mfDayChanged = false;
};

// Deletes every row of the pattern from tblBroadcast, tblInterval and tblBgm.
void sbDeletePatternRows(Database &schedule, int patternNo);

// True when the pattern has a step; in the general edition also when it has an interval
// broadcast or a BGM period.
bool fnfPatternHasData(Database &schedule, int patternNo, bool schoolMode);

// Reads a received 0x42 frame (the block from offset 21) into the working pattern. A day
// without a pattern sets only the two pattern numbers and leaves the database alone.
// The first step or BGM period with no counterpart in the stored rows marks the day changed
// and returns its message ("定時放送が編集されています。" or "ＢＧＭ放送が編集されています。")
// for the screen to show once; otherwise the result is empty. A frame the decoder refuses
// throws before anything is written, and the rows are replaced in one transaction, so a
// failure leaves the earlier working pattern as it was.
QString sbReadTodaySchedule(Database &schedule, QByteArrayView frame, TodayDayState &state);

// The 466-byte 0x44 frame (header bytes left zero for the session hub) of the working pattern
// for the day; its flags byte is 4 when the steps were edited or the day was received changed.
QByteArray gfnBuildTodayFrame(Database &schedule, const QDate &day, const TodayDayState &state, bool stepEdited);
