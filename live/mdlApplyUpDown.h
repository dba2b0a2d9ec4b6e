#pragma once
// A day pattern of the session database under a time shift and a pause: the source pattern is
// copied into a target pattern with every step, BGM period and interval broadcast moved, cut
// back or dropped by the rules of mdlUpDownRule, and the source rows that changed are
// described, so the screen that shows the source can re-time and colour them. Widget-free.

#include "live/mdlUpDownRule.h"

#include <QString>
#include <cstdint>
#include <utility>
#include <vector>

class Database;

// How one list row shows after the rules: new cell texts and back colours (0x00BBGGRR) by
// column.
struct UpDownRowMark {
    int row = 0;
    std::vector<std::pair<int, QString>> texts;
    std::vector<std::pair<int, std::uint32_t>> colours;
};

struct UpDownResult {
    bool mfUpDownMarked = false;            // at least one row moved, was cut or dropped
    std::vector<UpDownRowMark> broadcast;   // the step list, rows in source order from 1
    std::vector<UpDownRowMark> step;        // the BGM periods (rows 1-6) and the interval (row 7)
};

// Rebuilds the target pattern from the source pattern in one transaction (a failure leaves the
// target as it was) and returns the marks of the source's rows: a moved step shows its new
// time ("↓　" for a joined follower) in column 1 in the shift's colour, a dropped one is grey
// in columns 1-5; every period shows its start and end as the rules left them in columns 1
// and 2, coloured as gfnPeriodMarks says. The school edition copies the steps only.
UpDownResult sbApplyUpDown(Database &schedule, const UpDownSetting &setting, int sourcePatternNo, int targetPatternNo,
                           bool schoolMode, bool useSecond);
