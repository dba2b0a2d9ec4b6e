#pragma once
// A day pattern's stored rows as records: rows of tblBroadcast, tblInterval or tblBgm read
// from a statement that selects at least the reader's fields (`columns()`). A reader serves
// the rows of one statement, finding the columns by name on the first row.

#include "devicedata/ScheduleRecords.h"
#include "platform/FieldColumns.h"

class StepRowReader {
public:
    QString columns() const { return m_fields.selectList(); }
    StepRecord operator()(const Statement &row);

private:
    FieldColumns<8> m_fields{"fldHour",    "fldMinute",    "fldSecond",    "fldJoinSeq",
                             "fldChime",   "fldMessage",   "fldMesRepeat", "fldTimeStamp"};
};

class IntervalRowReader {
public:
    QString columns() const { return m_fields.selectList(); }
    IntervalRecord operator()(const Statement &row);

private:
    FieldColumns<13> m_fields{"fldStartHour",  "fldStartMinute", "fldStartSecond", "fldEndHour",    "fldEndMinute",
                              "fldEndSecond",  "fldInterval",    "fldBroadcast1",  "fldBroadcast2", "fldBroadcast3",
                              "fldBroadcast4", "fldBroadcast5",  "fldBroadcast6"};
};

class BgmRowReader {
public:
    QString columns() const { return m_fields.selectList(); }
    BgmRecord operator()(const Statement &row);

private:
    FieldColumns<7> m_fields{"fldStartHour", "fldStartMinute", "fldStartSecond", "fldEndHour",
                             "fldEndMinute", "fldEndSecond",   "fldMessage"};
};
