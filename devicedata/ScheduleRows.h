#pragma once
// A day pattern's stored rows as records: a row of tblBroadcast, tblInterval or tblBgm read
// from a statement that selects all of its fields.

#include "devicedata/ScheduleRecords.h"

class Statement;

StepRecord gfnStepRecordOfRow(const Statement &row);
IntervalRecord gfnIntervalRecordOfRow(const Statement &row);
BgmRecord gfnBgmRecordOfRow(const Statement &row);
